#pragma once

// The window's header comes before any other Qt header (see main_window.h).
#include "shell/main_window.h"

#include "korvane-gallery/gallery_camera.h"

#include <ostream>

namespace orv::gallery {

// Writes menu-select-game.png, menu-select-preset.png and
// menu-copy-preset.png: each sidebar menu as it pops up below its button, in
// the window's game, preset and language. False when a picture failed.
bool write_menus(MainWindow& window, const GalleryCamera& camera, std::ostream& out, std::ostream& err);

}  // namespace orv::gallery

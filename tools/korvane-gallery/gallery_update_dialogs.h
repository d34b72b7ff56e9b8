#pragma once

// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_window.h"

#include "korvane-gallery/gallery_camera.h"

#include <ostream>

namespace orv::gallery {

// Writes dialog-update-failed.png, dialog-update-available.png and
// dialog-update-none.png: the window's update check answered by the
// gallery's stand-in release service, once per outcome. False when a picture
// failed.
bool write_update_dialogs(GalleryWindow& gallery_window, const GalleryCamera& camera, std::ostream& out,
                          std::ostream& err);

}  // namespace orv::gallery

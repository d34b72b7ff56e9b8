#pragma once

// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_window.h"

#include "korvane-gallery/gallery_camera.h"
#include "korvane-gallery/gallery_options.h"

#include <ostream>

namespace orv::gallery {

// Writes hud-<name>.png (name in lower case, blanks as "-") for every HUD
// window that paints, after the scenario: the RPM HUD once per style as
// hud-rpm-<style>.png, the Engine HUD with the scenario's turbo car (boost
// meter) and, after a few seconds in a car without a turbo, as
// hud-engine-vacuum.png. A HUD that paints nothing yet is skipped and said
// so. False when a picture could not be written.
bool write_huds(GalleryWindow& gallery_window, const GalleryOptions& options, const GalleryCamera& camera,
                std::ostream& out, std::ostream& err);

}  // namespace orv::gallery

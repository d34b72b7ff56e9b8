#pragma once

#include "korvane-gallery/gallery_options.h"

#include <QString>

#include <ostream>

namespace orv::gallery {

// Exit statuses of korvane-gallery.
inline constexpr int GALLERY_OK = 0;
inline constexpr int GALLERY_RENDER_FAILED = 1;
inline constexpr int GALLERY_BAD_OPTIONS = 2;

// Builds the window over a sandbox made from the package at `package_source`,
// feeds it the scenario and writes every page and every built dialog into
// the output folder. Prints each file written to `out`, and each dialog not
// built yet and each failure to `err`. Needs the QApplication to exist.
int run_gallery(const GalleryOptions& options, const QString& package_source, std::ostream& out, std::ostream& err);

}  // namespace orv::gallery

#pragma once

#include "common/game_mode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::gallery {

// What one gallery run renders: where the pictures go and the window's game,
// languages, scale and the telemetry it has seen.
struct GalleryOptions {
    std::string out_dir;
    GameMode game = GameMode::HORIZON;
    std::string ui_language = "EN";
    std::string tooltip_language = "EN";
    std::int64_t scale_percent = 100;
    std::string scenario = "all";
};

struct GalleryOptionsResult {
    GalleryOptions options;
    std::string error;             // empty when the options are valid
    bool usage_requested = false;  // --help or -h: print the usage, render nothing
};

// The arguments after the program name. "--help" or "-h" anywhere asks for
// the usage alone. Otherwise exactly one OUT_DIR, which cannot start with "-";
// every option at most once, with one of its listed values; the scenario a
// korvane-sim scenario name or "all".
GalleryOptionsResult parse_gallery_options(const std::vector<std::string>& arguments);

std::string gallery_usage();

}  // namespace orv::gallery

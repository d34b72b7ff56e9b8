#pragma once

namespace orv {
class AppState;
}

namespace orv::gallery {

// What a player who has set Korvane up sees on the device pages: a
// registered controller with an earlier one in the history (the candidate
// list comes from the scan over the gallery's stand-in listing), and a
// sound-to-haptic bridge running from a registered playback source. The
// capture list is set as a scan would set it, so no scan runs.
void stage_device_pages(AppState& state);

// The options of a player who uses every output: the relay on towards a
// local simulator, the DSX bridge with audio export to a chosen device at a
// lower volume, and both controller shortcuts set. Only the page's values
// change: no socket opens, so the pictures need no network.
void stage_options_page(AppState& state);

}  // namespace orv::gallery

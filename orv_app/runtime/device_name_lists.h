#pragma once

#include "state/dualsense_device_state.h"
#include "state/option_state.h"

#include <string>
#include <vector>

namespace orv {

// The names a DualSense scan falls back to: the current candidates, then the
// registered ones not yet listed, then the saved device at the front when it
// is not listed.
std::vector<std::string> dualsense_fallback_names(const DualSenseDeviceState& device);

// The names an audio output scan falls back to: the DSX audio device, the
// selected, the highlighted device, every candidate and every registered
// candidate; trimmed, empty ones and repeats dropped, first occurrence kept.
std::vector<std::string> audio_output_fallback_names(const OptionState& options, const DualSenseDeviceState& device);

// Takes in a scan's names: they become the candidates; each one not yet
// registered goes to the front of the registered list in scan order; the
// highlight moves to the saved device or the first candidate when it is no
// longer among them.
void adopt_scanned_candidates(DualSenseDeviceState& device, const std::vector<std::string>& scanned);

}  // namespace orv

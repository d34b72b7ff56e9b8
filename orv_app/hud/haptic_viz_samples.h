#pragma once

#include "hud/haptic_viz_spectrum.h"
#include "state/debug_output_state.h"

#include <string_view>
#include <vector>

namespace orv {

// The frequency an effect is drawn at when its output reports none: each
// effect's typical pitch, 80 Hz for any other.
double haptic_viz_default_frequency(std::string_view effect);

// The spectrum samples of the haptic effects sounding now, in table order:
// each side's strength is its share of the effect's level, and an effect
// with no side share (a mono effect) shows its level on both sides.
// Silent effects and non-finite values give no sample.
std::vector<HapticVizSample> haptic_viz_samples(const HapticDebugState& debug);

}  // namespace orv

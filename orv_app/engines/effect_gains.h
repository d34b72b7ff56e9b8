#pragma once

#include "common/ordered_map.h"

#include <string_view>

namespace orv {

// Per-effect output factors (0 to 1) by effect name, produced each frame by
// the drift rumble fade and read by the engines that an effect's gain scales.
using EffectGainsMap = OrderedMap<double>;

// The gain of `effect_name`, clamped to 0..1. No map, or no entry for the
// name, means the effect is not faded (1.0); a NaN entry silences it, so a
// broken factor can never amplify an effect.
double effect_gain(const EffectGainsMap* gains, std::string_view effect_name);

}  // namespace orv

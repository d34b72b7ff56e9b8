#pragma once

#include "settings_model/detail_value.h"

#include <string_view>

namespace orv {

// The ranges a detail value read from a file is brought into. Both the
// built-in preset loader and the settings snapshot read details through this
// one rule, so a value one of them would clamp cannot survive the other: what
// the window shows and saves stays the same after a restart.
//
// The two slip thresholds are tenths within 0.1..5.0 (numbers and numeric
// texts alike; other values are left as they are). The one exception: an
// older scale stored the predictive brake's slip threshold as 7, which means
// today's default of 1.5 rather than the clamped maximum.
void normalize_loaded_details(std::string_view effect_name, DetailsMap& details);

}  // namespace orv

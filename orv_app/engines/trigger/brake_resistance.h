#pragma once

#include "engines/trigger/brake_slip_response.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_frame_context.h"

namespace orv {

// Where the "Brake Resistance" wall stands, in percent of travel.
inline constexpr IntegerDetail BRAKE_RESISTANCE_START_PERCENT{"start_percent", 0, 0, 100};

// Whether "Brake Resistance" lets go when the front tyres slip: switched on by
// `slip_off`, by any `slip_response_mode` other than "Off", or by the slip
// pulses themselves.
bool brake_slip_release_enabled(const DetailsMap* details);

// "Brake Resistance": a fixed wall at full force whatever the pedal does. With
// slip release on, the pedal at least 10 % down and the car at walking pace or
// faster, the front slip decides through the shared slip response.
BrakeWallTarget brake_resistance_target(const TriggerFrameContext& context, const DetailsMap* details);

}  // namespace orv

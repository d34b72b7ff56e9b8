#pragma once

#include "engines/trigger/trigger_pulse_output.h"
#include "output/event_value_conversion.h"

#include <optional>

namespace orv {

// A wall the debug HUD shows at the end of the travel is no wall at all.
inline constexpr double NO_WALL_PERCENT = 100.0;

// The builder parameters both trigger channels share: the force, the pulse
// and, when a wall is shown, its calibrated start byte. `Params` is the brake
// or the throttle builder's parameter record.
template <typename Params>
Params trigger_channel_params(int force, const TriggerPulseOutput& pulse, std::optional<double> wall_percent)
{
    Params params;
    params.force = static_cast<double>(force);
    params.pulse = static_cast<double>(pulse.pulse);
    params.pulse_rate = static_cast<double>(pulse.pulse_rate);
    params.vibrate_amp = static_cast<double>(pulse.vibrate_amp);
    params.vibrate_freq = static_cast<double>(pulse.vibrate_freq);
    params.vibrate_start_zone = static_cast<double>(pulse.vibrate_start_zone);
    if (wall_percent) {
        params.start = static_cast<double>(wall_position_percent_to_start_byte(*wall_percent));
    }
    return params;
}

}  // namespace orv

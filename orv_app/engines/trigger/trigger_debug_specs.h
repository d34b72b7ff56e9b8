#pragma once

#include "common/ordered_map.h"
#include "engines/trigger/trigger_pulse_output.h"

#include <span>
#include <string_view>

namespace orv {

// What one trigger effect last sent, for the trigger debug HUD: its force,
// the stretch of travel its wall covers and its pulse.
struct TriggerOutputSpec {
    double force = 0.0;  // 0..255
    double wall_start = 0.0;  // percent of travel, 0..100, <= wall_end
    double wall_end = 100.0;  // percent of travel, 0..100
    double pulse_amp = 0.0;
    double pulse_rate = 0.0;
    double pulse_start = 0.0;  // the wall start
    double vibrate_amp = 0.0;
    double vibrate_freq = 0.0;
    double vibrate_start = 0.0;  // the soft pulse start zone x 10, 0..100
    double updated_at = 0.0;  // monotonic seconds of the frame

    friend bool operator==(const TriggerOutputSpec&, const TriggerOutputSpec&) = default;
};

// Trigger effect name -> its spec. Kept between frames: each channel writes
// its own names while it runs and removes them when it lets go.
using TriggerOutputSpecMap = OrderedMap<TriggerOutputSpec>;

// The wall of a spec in percent of travel; the whole travel by default.
struct TriggerWallSpan {
    double start = 0.0;
    double end = 100.0;
};

// The spec of one effect: force and walls clamped (the walls ordered),
// pulse values never negative.
TriggerOutputSpec make_trigger_output_spec(
    double force, TriggerWallSpan wall, const TriggerPulseOutput& pulse, double updated_at);

void remove_trigger_output_specs(TriggerOutputSpecMap& specs, std::span<const std::string_view> names);

}  // namespace orv

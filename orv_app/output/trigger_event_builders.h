#pragma once

#include "common/clock.h"
#include "output/output_event_payload.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orv {

// Builders of the adaptive-trigger events. Every one starts with `ts`, the
// wall-clock milliseconds of `clock`. Parameter records follow the haptic
// builders' conventions: fields in wire order for designated initializers,
// defaults as the output server expects them, "required" fields set by every
// caller. Forces, pulses and positions are bytes the output server writes to
// the trigger as they are, so every value is rounded (halves to even) and
// clamped to its range.

// A parameter the output server takes either as a number or as a word (the
// brake's `mode`, the kick's `side`); it is sent as given, formatted by kind.
using IntOrText = std::variant<std::int64_t, std::string>;

struct TriggerBrakeParams {
    double force = 0.0;  // required; 0..255
    IntOrText mode = std::int64_t{0};
    double pulse = 0.0;  // 0..255
    double pulse_rate = 0.0;  // 0..255
    double vibrate_amp = 0.0;  // 0..8
    double vibrate_freq = 0.0;  // 0..255
    double vibrate_start_zone = 0.0;  // 0..9
    std::optional<double> start = std::nullopt;  // 0..255, sent only when given
    std::optional<double> end = std::nullopt;  // 0..255, sent only when given
};
// TRIGGER_BRAKE|ts|force|mode|pulse|pulseRate|vibrateAmp|vibrateFreq|
// vibrateStartZone[|start][|end]; a start above the end is swapped with it.
OutputEventPayload trigger_brake(const TriggerBrakeParams& params, const WallClock& clock);

struct TriggerThrottleParams {
    double force = 0.0;  // required; 0..255
    double pulse = 0.0;  // 0..255
    double pulse_rate = 0.0;  // 0..255
    double vibrate_amp = 0.0;  // 0..8
    double vibrate_freq = 0.0;  // 0..255
    double vibrate_start_zone = 0.0;  // 0..9
    std::optional<double> start = std::nullopt;  // 0..255, sent only when given
};
// TRIGGER_THROTTLE|ts|force|pulse|pulseRate|vibrateAmp|vibrateFreq|
// vibrateStartZone[|start]
OutputEventPayload trigger_throttle(const TriggerThrottleParams& params, const WallClock& clock);

struct TriggerGearShiftParams {
    IntOrText side = std::string("R");
    double strength = 70.0;  // 0..100
    double duration_ms = 45.0;  // 20..180
    std::int64_t direction = 0;  // -1..1, sent as dir
    double release_strength = 0.0;  // 0..100
    double release_ms = 45.0;  // 0..120
    double softness = 7.0;  // 0..10
    std::optional<double> start = std::nullopt;  // 0..255, sent only when given
};
// TRIGGER_GEAR_SHIFT|ts|side|strength|durationMs|dir|releaseStrength|
// releaseMs|softness[|start]
OutputEventPayload trigger_gear_shift(const TriggerGearShiftParams& params, const WallClock& clock);

// TRIGGER_RESET|ts
OutputEventPayload trigger_reset(const WallClock& clock);

}  // namespace orv

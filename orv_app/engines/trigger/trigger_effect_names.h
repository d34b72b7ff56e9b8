#pragma once

// The haptic engine's header also defines TRANSIENT_GEAR_VALUE, which the
// trigger effects that track gear changes share with it.
#include "engines/haptic/haptic_effect_names.h"
#include "settings_model/detail_tables.h"

#include <string_view>

namespace orv {

// The trigger effects' names as the trigger settings map keys them and the
// trigger debug spec map reports them. They must match the trigger default
// table exactly.
inline constexpr std::string_view BRAKE_PRESSURE = "Brake Pressure";
inline constexpr std::string_view BRAKE_RESISTANCE = "Brake Resistance";
inline constexpr std::string_view BRAKE_RESISTANCE_PREDICTIVE = "Brake Resistance - Predictive";
inline constexpr std::string_view THROTTLE_PRESSURE = "Throttle Pressure";
inline constexpr std::string_view THROTTLE_TRACTION = "Throttle Resistance - Traction";
inline constexpr std::string_view ACCEL_G_PUNCH = "Acceleration G Punch";
inline constexpr std::string_view RPM_REV_LIMIT = "RPM Rev Limit";
inline constexpr std::string_view SHIFT_DOWN_HOWL = "Shift Down Howl";
// Sends nothing itself: its details tune the drift fade of other effects.
inline constexpr std::string_view DRIFT_RUMBLE_FADE = "Drift Rumble Fade";
inline constexpr std::string_view GEAR_SHIFT_KICK = "Gear Shift Kick";
inline constexpr std::string_view COLLISION_KICK = "Collision Kick";
inline constexpr std::string_view KERB_WAVE = "Kerb Wave";
inline constexpr std::string_view IMPACT_TICK = "Impact Tick";

// How far (in percent of pedal travel) a pedal-driven effect's pedal may fall
// back below its start before the effect lets go, so that a foot resting at
// the start does not flicker the resistance on and off.
inline constexpr double TRIGGER_RELEASE_MARGIN_PERCENT = 4.0;

// Below this speed the tyre slip figures are noise (a car at a standstill
// reports large ratios), so the brake walls ignore slip.
inline constexpr double BRAKE_SLIP_RESPONSE_MIN_SPEED_KMH = 8.0;

// The value of `slip_response_mode` that leaves the brake wall's slip release
// off.
inline constexpr std::string_view SLIP_RESPONSE_OFF = "Off";

// The upper bounds of the pulse details the output server can play,
// SLIP_PULSE_RATE_MAX and NATIVE_SOFT_PULSE_FREQUENCY_MAX, are the detail
// tables' own.
inline constexpr int SOFT_PULSE_AMPLITUDE_MAX = 8;

}  // namespace orv

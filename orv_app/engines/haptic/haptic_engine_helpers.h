#pragma once

#include "common/telemetry_scales.h"
#include "settings_model/detail_value.h"
#include "settings_model/effect_setting.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// Rules shared by every haptic effect: how settings and details are read and
// how raw telemetry units are turned into the units the rules speak of.
// Smoothstep is common/numeric.h's `smoothstep`.

// The detail `key` of `details` as a decimal, or `fallback` when the map is
// null, the key is absent or its value is not a finite number (a toggle, a
// text that is not a number, NaN or an infinity). Not clamped: each rule
// clamps where it needs to.
double read_detail(const DetailsMap* details, std::string_view key, double fallback);

// An effect counts as enabled only when its setting exists and is switched on.
bool effect_enabled(const EffectSetting* setting);

// The effect's strength on the 0..10 scale: its value when enabled, 0 when
// disabled or missing.
double effect_strength(const EffectSetting* setting);

// The effect's details, or null for a missing effect (every reader treats a
// null map as empty, so the fallbacks apply).
const DetailsMap* effect_details(const EffectSetting* setting);

// A copy of the effect's details with `volume` set to its strength, the form
// in which the builders take a layer. A missing effect gives a map holding
// only `volume` = 0. Copies, so callers build it only when an event is made.
DetailsMap layer_details_with_volume(const EffectSetting* setting);

// Left and right gains (0..1) of an effect's `pan` detail.
struct PanGains {
    double left = 1.0;
    double right = 1.0;
};

// p = `pan` (fallback 5) rounded half to even and clamped to 0..10; 5 is
// centred, 0 keeps the left side full and silences the right, 10 the reverse.
PanGains effect_pan_gains(const DetailsMap* details);

// A frame field as a double, or `fallback` when the game did not send it or
// sent something that is not a finite number, so that no NaN or infinity from
// a datagram reaches the rules.
double frame_number(const std::optional<float>& field, double fallback = 0.0);

// A pedal byte (0..255) as a fraction 0..1; absent counts as released.
double pedal_fraction(const std::optional<float>& pedal_byte);

// An acceleration in m/s² in g.
double acceleration_in_g(double metres_per_second_squared);

// Gear and fade rules of the acceleration punch, shared by the haptic punch
// and the R2 trigger punch so that both feel the same shift.

// How much of a shift punch a gear keeps: 1.0 up to first gear, then 0.78,
// 0.60, 0.46, 0.36, 0.28 for gears 2 to 6 and 0.22 above.
double shift_gear_factor(std::int64_t gear);

// How much of the launch surge carries into the low gears: 0.58 in second,
// 0.28 in third, none elsewhere.
double low_gear_acceleration_factor(std::int64_t gear);

// The rev ratio (0.35..1.0) where a gear's punch has ended. `max_rpm_offset`
// (0..10) moves every gear's end; `gear_drop_offset` (0..9, 9 = none) pulls
// the higher gears' ends down faster. Both are rounded half to even and
// clamped here, so integer and decimal detail readings give the same result.
double output_end_ratio(std::int64_t gear, double max_rpm_offset, double gear_drop_offset);

// Where the punch starts to fade and where it has faded out, as rev ratios.
struct PunchFadeWindow {
    double start = 0.0;
    double end = 0.0;
};

// The fade inside the rev window `window_start`..`window_end`: it starts
// `wall_fade_percent` (0..90) into the window and lasts `fade_tail_percent`
// (0..100) of what is left. The end stays at least 0.01 above the start.
PunchFadeWindow punch_fade_window(
    double window_start, double window_end, double wall_fade_percent, double fade_tail_percent);

// 0..1 from the forward acceleration (m/s²) under a pedal of
// `pedal_percent`: a car that does not pull still gets up to 0.55 from a deep
// pedal alone, and a lifted pedal gives nothing.
double launch_acceleration_level(double accel_z, double pedal_percent);

// A per-gear scale (0..1.5) from three percents: one for gears up to first,
// one for second, and one for third that decays with the shift gear factor in
// the higher gears.
double gear_scaled_factor(
    std::int64_t gear, double gear_1_percent, double gear_2_percent, double gear_3_percent);

// The point `fraction` (0..1) of the way from `from` to `to`. Weighs the two
// ends rather than scaling their difference, so ends that are each finite
// but far apart (details read unclamped) never give an infinity times 0.
double blend(double from, double to, double fraction);

}  // namespace orv

/*
 * Turns settings details and raw frame fields into plain doubles and computes the gear, rev window
 * and launch curves of the punch from them. Nothing here keeps state, so calls can come in any
 * order and the same input gives the same result. Settings readers take a possibly null pointer
 * and pass it down to `read_detail`, where the caller's fallback takes over. Both gear scalings
 * draw on one integer table, so a change to that table moves them together.
 */
#include "engines/haptic/haptic_engine_helpers.h"

#include "common/numeric.h"
#include "output/event_value_conversion.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double CENTRED_PAN = 5.0;

}  // namespace

double read_detail(const DetailsMap* details, std::string_view key, double fallback)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    if (entry == nullptr) {
        return fallback;
    }
    const std::optional<double> number = detail_as_float(*entry);
    return number && std::isfinite(*number) ? *number : fallback;
}

bool effect_enabled(const EffectSetting* setting)
{
    return setting != nullptr && setting->enabled;
}

double effect_strength(const EffectSetting* setting)
{
    if (!effect_enabled(setting)) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(setting->value), 0.0, 10.0);
}

const DetailsMap* effect_details(const EffectSetting* setting)
{
    return setting != nullptr ? &setting->details : nullptr;
}

DetailsMap layer_details_with_volume(const EffectSetting* setting)
{
    // The stored details are copied even for a disabled effect; only the volume drops to 0. A
    // `volume` already among the details is overwritten, so the strength wins.
    DetailsMap layer = setting != nullptr ? setting->details : DetailsMap{};
    layer.insert_or_assign("volume", effect_strength(setting));
    return layer;
}

PanGains effect_pan_gains(const DetailsMap* details)
{
    // Only the side turned away from loses gain: pan 8 gives left (10 - 8) / 5 = 0.4 and right
    // 1.0, pan 2 gives left 1.0 and right 2 / 5 = 0.4.
    const double pan = std::clamp(round_half_even(read_detail(details, "pan", CENTRED_PAN)), 0.0, 10.0);
    return {
        .left = pan <= CENTRED_PAN ? 1.0 : std::max(0.0, (10.0 - pan) / CENTRED_PAN),
        .right = pan >= CENTRED_PAN ? 1.0 : std::max(0.0, pan / CENTRED_PAN),
    };
}

double frame_number(const std::optional<float>& field, double fallback)
{
    if (!field || !std::isfinite(*field)) {
        return fallback;
    }
    return static_cast<double>(*field);
}

double pedal_fraction(const std::optional<float>& pedal_byte)
{
    return std::clamp(frame_number(pedal_byte) / PEDAL_BYTE_MAX, 0.0, 1.0);
}

double acceleration_in_g(double metres_per_second_squared)
{
    return metres_per_second_squared / STANDARD_GRAVITY;
}

namespace {

// Shift gear factors in hundredths, so that the gear scaling's ratio to third
// gear is exact and its rounding ties fall where the percents say.
std::int64_t shift_gear_factor_hundredths(std::int64_t gear)
{
    // The default serves both ends: gear 1, 0 and negative values keep the full 100, and gears
    // from 7 up share 22.
    switch (gear) {
    case 2:
        return 78;
    case 3:
        return 60;
    case 4:
        return 46;
    case 5:
        return 36;
    case 6:
        return 28;
    default:
        return gear <= 1 ? 100 : 22;
    }
}

constexpr std::int64_t THIRD_GEAR = 3;

// Third gear's percent carries into the higher gears as the shift gear
// factor decays.
double scaled_gear_percent(std::int64_t gear, double gear_1_percent, double gear_2_percent, double gear_3_percent)
{
    if (gear <= 1) {
        return gear_1_percent;
    }
    if (gear == 2) {
        return gear_2_percent;
    }
    // Multiplying before dividing keeps ties exact: 75 percent in fourth gear is 75 * 46 / 60 =
    // 57.5, which rounds to 58. Third gear has ratio 1, so its percent is merely rounded, while
    // the first two gears return theirs unrounded.
    return round_half_even(gear_3_percent * static_cast<double>(shift_gear_factor_hundredths(gear)) /
                           static_cast<double>(shift_gear_factor_hundredths(THIRD_GEAR)));
}

}  // namespace

double shift_gear_factor(std::int64_t gear)
{
    return static_cast<double>(shift_gear_factor_hundredths(gear)) / 100.0;
}

double low_gear_acceleration_factor(std::int64_t gear)
{
    switch (gear) {
    case 2:
        return 0.58;
    case 3:
        return 0.28;
    default:
        return 0.0;
    }
}

double output_end_ratio(std::int64_t gear, double max_rpm_offset, double gear_drop_offset)
{
    const double offset = std::clamp(round_half_even(max_rpm_offset), 0.0, 10.0);
    const double drop = std::clamp(round_half_even(gear_drop_offset), 0.0, 9.0);
    double percent = 90.0 + offset;
    if (gear > 1) {
        // In doubles: a datagram's gear can be far beyond any gearbox, and
        // the square of its step must not overflow an integer.
        const double step = std::max(0.0, static_cast<double>(gear) - 2.0);
        // Second gear is step 0. With offset 5 and drop 9 the last term vanishes, so fourth gear
        // gives 80 + 5 - 20 = 65; with drop 7 it loses another 2 * (4 + 4 + 2) = 20 and ends at
        // 45.
        percent = 80.0 + offset - 10.0 * step - (9.0 - drop) * (step * step + 2.0 * step + 2.0);
    }
    return std::clamp(percent / 100.0, 0.35, 1.0);
}

PunchFadeWindow punch_fade_window(
    double window_start, double window_end, double wall_fade_percent, double fade_tail_percent)
{
    const double wall = std::clamp(round_half_even(wall_fade_percent), 0.0, 90.0);
    const double tail = std::clamp(round_half_even(fade_tail_percent), 0.0, 100.0);
    // For a window 0.5..0.9 with wall 50 and tail 50, the span of 0.4 puts the start at 0.7, and
    // half of the remaining 0.2 puts the end at 0.8. An empty or reversed window counts as 0.01
    // wide: the start stays at `window_start` and the end falls 0.01 later, past `window_end`.
    const double span = std::max(0.01, window_end - window_start);
    const double start = std::max(window_start, std::min(window_end - 0.01, window_start + span * wall / 100.0));
    const double end =
        std::max(start + 0.01, std::min(window_end, start + std::max(0.01, window_end - start) * tail / 100.0));
    // Taken from the end once more, since adding 0.01 in floating point may leave the gap a hair
    // too small.
    return {.start = std::min(start, end - 0.01), .end = end};
}

double launch_acceleration_level(double accel_z, double pedal_percent)
{
    const double pull_g = std::max(0.0, acceleration_in_g(accel_z));
    const double throttle_gate = smoothstep(6.0, 62.0, pedal_percent);
    // The throttle gate acts twice on the pedal-only part: a gate of 0.5 without any pull gives
    // 0.55 * 0.5 * 0.5 = 0.1375. Real pull is gated once, and deceleration was already floored to
    // 0.
    const double level = std::max(smoothstep(0.03, 0.72, pull_g), 0.55 * throttle_gate) * throttle_gate;
    return clamp_finite(level, 0.0, 1.0);
}

double gear_scaled_factor(
    std::int64_t gear, double gear_1_percent, double gear_2_percent, double gear_3_percent)
{
    const double percent = scaled_gear_percent(gear, gear_1_percent, gear_2_percent, gear_3_percent);
    return clamp_finite(percent / 100.0, 0.0, 1.5);
}

double blend(double from, double to, double fraction)
{
    // `fraction` is not clamped here, so a value outside 0..1 lands beyond the ends.
    return from * (1.0 - fraction) + to * fraction;
}

}  // namespace orv

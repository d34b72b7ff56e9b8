/*
 * Turns one repaint's telemetry into the numbers, texts and colours the RPM gauges draw. The work
 * has two halves: read_rpm_hud collects raw and filtered readings into a plain struct, and
 * rpm_hud_values derives from that struct alone, without touching the telemetry. The derivation
 * fixes the maximum and the scale first, because ratios, zones and the gear colour all divide by
 * or compare with them. Zones and texts are filled last from those results.
 */
#include "hud/rpm_hud_values.h"

#include "common/numeric.h"
#include "hud/rpm_hud_overlay.h"
#include "state/gear_display.h"
#include "state/hud_readings.h"
#include "state/hud_state.h"
#include "state/hud_units.h"
#include "state/rpm_hud_derivation.h"
#include "state/telemetry_display_ranges.h"
#include "state/telemetry_state.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double SHIFT_SHARE = 0.85;
constexpr double CLASSIC_RED_SHARE = 0.96;
constexpr double HUD_TICK_STEP_RPM = 1000.0;
// No car revs past the shown rpm range; beyond it a corrupt maximum would
// otherwise ask for billions of ticks.
constexpr int MAX_TICK_THOUSANDS = static_cast<int>(ENGINE_RPM_RANGE.high / HUD_TICK_STEP_RPM);
// Without a believable maximum the bar still shows a red part, at 85 %.
constexpr double DIGITAL_MIN_KNOWN_MAX_RPM = 1000.0;
constexpr double MAX_SPEED_SHOWN = 999.0;
// A ratio a hair above a segment boundary must not light the next segment.
constexpr double SEGMENT_EPSILON = 1e-9;

double share_of_scale(double rpm, double scale_max_rpm)
{
    // Readings past either end of the scale pin to it: 9000 rpm on an 8000 scale gives 1, not
    // 1.125.
    return clamp_finite(rpm / scale_max_rpm, 0.0, 1.0);
}

QString integer_text(double value)
{
    return QString::number(round_half_even_to_int(value));
}

int tick_count(double scale_max_rpm)
{
    // The extra one counts the tick at 0, so a scale of 8500 gives floor(8.5) + 1 = 9 ticks, 0 to
    // 8000. The clamp comes before the cast, which would be undefined for a double outside the int
    // range.
    const double thousands = std::floor(scale_max_rpm / HUD_TICK_STEP_RPM);
    return static_cast<int>(clamp_finite(thousands, 0.0, MAX_TICK_THOUSANDS)) + 1;
}

int digital_red_start_index(double raw_max_rpm, double shift_share)
{
    const double red_start = raw_max_rpm > DIGITAL_MIN_KNOWN_MAX_RPM ? shift_share : SHIFT_SHARE;
    const int segments = RpmHudOverlay::DIGITAL_SEGMENT_COUNT;
    // Rounded down, so the segment containing the shift point is already red: a share of 0.68
    // gives 27.2 and red from index 27, while 0.85 gives 34.
    return static_cast<int>(clamp_finite(std::floor(red_start * segments), 0.0, segments));
}

int digital_lit_segments(double ratio)
{
    // Must return before the clamp below, whose lower limit of 1 would light a segment at
    // standstill.
    if (ratio <= 0.0) {
        return 0;
    }
    const int segments = RpmHudOverlay::DIGITAL_SEGMENT_COUNT;
    // Rounded up, so a partly reached segment is lit whole: 0.51 × 40 = 20.4 lights 21, but
    // exactly 0.5 lights 20.
    return static_cast<int>(clamp_finite(std::ceil(ratio * segments - SEGMENT_EPSILON), 1.0, segments));
}

void fill_texts(RpmHudValues& values, const RpmHudReadings& readings)
{
    const bool mph = readings.speed_unit == "mph";
    const double speed = convert_hud_speed(readings.speed_kmh, readings.speed_unit);
    values.gear_text = QString::fromStdString(format_gear_for_hud(readings.gear));
    values.gear_color = QString::fromStdString(rpm_gear_color(readings.rpm, values.max_rpm, readings.idle_rpm));
    // The number follows the raw RPM, not the filtered one behind the needle, so the two can
    // differ briefly.
    values.rpm_text = integer_text(clamp_finite(finite_or_zero(readings.rpm), 0.0, ENGINE_RPM_RANGE.high));
    values.speed_text = integer_text(clamp_finite(round_half_even(speed), 0.0, MAX_SPEED_SHOWN));
    values.speed_label = QString::fromStdString(hud_speed_unit_label(readings.speed_unit));
    values.short_speed_label = mph ? QStringLiteral("mph") : QStringLiteral("km");
}

void fill_zones(RpmHudValues& values, double raw_max_rpm)
{
    const double shift_share = share_of_scale(values.max_rpm * SHIFT_SHARE, values.scale_max_rpm);
    values.classic_shift_start = shift_share;
    // For a maximum of 8000 on a scale of 10000 the shift zone starts at 0.68 and red at 0.768.
    // The outer max keeps red from starting before the shift zone, the inner min keeps it on the
    // scale.
    values.classic_red_start =
        std::max(shift_share, std::min(1.0, values.max_rpm * CLASSIC_RED_SHARE / values.scale_max_rpm));
    values.red_start = shift_share;
    values.digital_red_start_index = digital_red_start_index(raw_max_rpm, shift_share);
    values.tick_count = tick_count(values.scale_max_rpm);
}

}  // namespace

RpmHudReadings read_rpm_hud(TelemetryState& telemetry, const HudState& hud)
{
    RpmHudReadings readings;
    readings.max_rpm = hud_number(telemetry.last_max_rpm);
    readings.displayed_rpm = stable_rpm_hud_value(telemetry);
    readings.guide_rpm = current_rpm_hud_peak_guide(telemetry);
    readings.rpm = hud_number(telemetry.last_rpm);
    readings.idle_rpm = hud_number(telemetry.last_idle_rpm);
    readings.gear = telemetry.last_gear;
    readings.speed_kmh = hud_number(telemetry.last_speed);
    readings.speed_unit = hud.speed_unit;
    return readings;
}

RpmHudValues rpm_hud_values(const RpmHudReadings& readings)
{
    RpmHudValues values;
    const double raw_max_rpm = finite_or_zero(readings.max_rpm);
    // Lifts a zero or negative maximum to 1 before the scale is derived from it.
    values.max_rpm = std::max(1.0, raw_max_rpm);
    values.scale_max_rpm = rpm_display_max_rpm(values.max_rpm);
    values.ratio = share_of_scale(readings.displayed_rpm, values.scale_max_rpm);
    values.guide_ratio = share_of_scale(readings.guide_rpm, values.scale_max_rpm);
    values.digital_lit_segments = digital_lit_segments(values.ratio);
    // The marker disappears once the bar reaches the shift point, and a guide of 0 means there is
    // none to show.
    values.digital_marker_visible = values.guide_ratio > 0.0 && values.ratio < values.guide_ratio;
    // Both helpers read max_rpm from `values`, and the zones also need scale_max_rpm, so they run
    // after those are set.
    fill_zones(values, raw_max_rpm);
    fill_texts(values, readings);
    return values;
}

}  // namespace orv

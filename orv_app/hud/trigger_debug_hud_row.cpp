/*
 * Turns one effect's raw trigger output into bounded values, then into the text of its debug row
 * and the offset of its pulse marker. trigger_debug_row does the clamping, and the text and marker
 * functions work on its result rather than on the raw spec. Nothing is kept between calls, so the
 * marker moves only because the caller passes a later time.
 */
#include "hud/trigger_debug_hud_row.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double MAX_FORCE = 255.0;
constexpr double MAX_STRONG_PULSE_AMP = 255.0;
constexpr double MAX_SOFT_PULSE_AMP = 8.0;
constexpr double MAX_PERCENT = 100.0;
// Beyond any real pulse rate; keeps the marker's wobble finite.
constexpr double MAX_RATE = 1.0e6;

constexpr double MARKER_BASE_SPEED = 3.0;
constexpr double MARKER_SPEED_PER_RATE = 0.12;
constexpr double MARKER_MAX_SWING = 3.0;
constexpr double MARKER_PERCENT_PER_UNIT = 35.0;

double percent_of(double value, double full_scale)
{
    // Scaling comes before clamping, so an overshoot stops at full scale: a force of 510 out of
    // 255 gives 200, shown as 100.
    return clamp_finite(value * MAX_PERCENT / full_scale, 0.0, MAX_PERCENT);
}

double travel_percent(double value)
{
    return clamp_finite(value, 0.0, MAX_PERCENT);
}

TriggerDebugPulse pulse_of(const TriggerDebugSpec& spec)
{
    const double soft = percent_of(spec.vibrate_amp, MAX_SOFT_PULSE_AMP);
    const double strong = percent_of(spec.pulse_amp, MAX_STRONG_PULSE_AMP);
    // The amplitudes have different scales, so they are compared as percents: a soft 4 of 8 (50)
    // beats a strong 102 of 255 (40). Without the test against 0, two silent pulses would tie and
    // be tagged 'S'.
    if (soft > 0.0 && soft >= strong) {
        return {soft, travel_percent(spec.vibrate_start), clamp_finite(spec.vibrate_freq, 0.0, MAX_RATE), u'S'};
    }
    return {strong, travel_percent(spec.pulse_start), clamp_finite(spec.pulse_rate, 0.0, MAX_RATE),
            strong > 0.0 ? u'H' : u'-'};
}

QString two_digit_percent(double percent)
{
    return QString::number(round_half_even_to_int(percent)).rightJustified(2, u'0');
}

}  // namespace

TriggerDebugRow trigger_debug_row(const TriggerDebugSpec& spec)
{
    const double start = travel_percent(spec.wall_start);
    const double end = travel_percent(spec.wall_end);
    return {percent_of(spec.force, MAX_FORCE), std::min(start, end), std::max(start, end), pulse_of(spec)};
}

QString trigger_debug_row_text(const TriggerDebugRow& row)
{
    // Without a pulse, the tag "-" before "00" would read as a negative zero.
    const QString pulse = row.pulse.tag == u'-'
        ? QStringLiteral("--")
        : QString(row.pulse.tag) + two_digit_percent(row.pulse.percent);
    return QStringLiteral("%1% %2").arg(two_digit_percent(row.force_percent), pulse);
}

int trigger_debug_marker_offset(const TriggerDebugPulse& pulse, double now_seconds)
{
    // Even the weakest pulse swings 1 unit; 35 percent gives 2, and from 70 percent on the limit
    // of 3 holds.
    const double swing = std::min(MARKER_MAX_SWING, 1.0 + pulse.percent / MARKER_PERCENT_PER_UNIT);
    const double wobble = std::sin(now_seconds * (MARKER_BASE_SPEED + pulse.rate * MARKER_SPEED_PER_RATE));
    if (!std::isfinite(wobble)) {
        return 0;  // a clock reading too large for sin
    }
    return static_cast<int>(round_half_even_to_int(wobble * swing));
}

bool is_brake_trigger_effect(std::string_view effect)
{
    return effect.starts_with("Brake ");
}

}  // namespace orv

/*
 * Turns the gear and engine speed into the text and colour of a gear readout. The text depends on
 * the gear alone, the colour on RPM as a share of the maximum.
 */
#include "state/gear_display.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "state/telemetry_display_ranges.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double SHIFT_RATIO = 0.85;
constexpr double LOW_LIMIT_ABOVE_IDLE = 0.11;
constexpr double LOW_LIMIT_MIN = 0.22;
constexpr double LOW_LIMIT_MAX = 0.36;

}  // namespace

std::string format_gear_for_hud(std::optional<std::int64_t> gear)
{
    if (!gear || *gear == 0) {
        return "R";
    }
    // Tested before the range, so this value gets its own sign whether or not the range includes
    // it.
    if (*gear == TRANSIENT_GEAR_VALUE) {
        return "-";
    }
    if (!GEAR_RANGE.contains(static_cast<double>(*gear))) {
        return "--";
    }
    return std::to_string(*gear);
}

std::string rpm_gear_color(double rpm, double max_rpm, double idle_rpm)
{
    // At least 1, so a missing or zero maximum cannot cause a division by zero.
    const double range = std::max(finite_or_zero(max_rpm), 1.0);
    const double ratio = clamp_finite(finite_or_zero(rpm) / range, 0.0, 1.0);
    // The low band ends a little above idle, within sane bounds for odd idles.
    const double low_limit =
        clamp_finite(finite_or_zero(idle_rpm) / range + LOW_LIMIT_ABOVE_IDLE, LOW_LIMIT_MIN, LOW_LIMIT_MAX);
    // With a maximum of 8000 and an idle of 1000, the low band ends at 0.235 (1880 RPM) and the
    // shift colour starts at 6800.
    if (ratio >= SHIFT_RATIO) {
        return GEAR_COLOR_SHIFT;
    }
    return ratio <= low_limit ? GEAR_COLOR_LOW : GEAR_COLOR_NORMAL;
}

}  // namespace orv

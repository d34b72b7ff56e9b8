/*
 * Converts speed, power and boost from km/h, watts and psi into the chosen HUD unit, with matching
 * labels and texts. Each conversion and its label must recognise the same unit names and share a
 * fallback, or the number and its label would disagree. The formatters test the raw reading before
 * converting, because conversion turns a non-finite value into 0 and would hide it.
 */
#include "state/hud_units.h"

#include "common/numeric.h"
#include "state/telemetry_display_ranges.h"
#include "state/telemetry_item_values.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double WATTS_PER_KW = 1000.0;
constexpr double BOOST_METER_MIN_PSI = 1.0;

}  // namespace

double convert_hud_speed(double speed_kmh, std::string_view unit)
{
    const double speed = finite_or_zero(speed_kmh);
    return unit == "mph" ? speed * KMH_TO_MPH : speed;
}

std::string hud_speed_unit_label(std::string_view unit)
{
    return unit == "mph" ? "mph" : "km/h";
}

double convert_hud_power(double watts, std::string_view unit)
{
    const double power = finite_or_zero(watts);
    if (unit == "kW") {
        return power / WATTS_PER_KW;
    }
    // 100000 W gives about 136 PS or 134 hp.
    return power / (unit == "PS" ? WATTS_PER_PS : WATTS_PER_HP);
}

std::string hud_power_unit_label(std::string_view unit)
{
    if (unit == "kW" || unit == "PS") {
        return std::string(unit);
    }
    return "hp";
}

std::string format_hud_power_value(double watts, std::string_view unit)
{
    if (!POWER_WATTS_RANGE.contains(watts)) {
        return "--";
    }
    return format_fixed(convert_hud_power(std::max(0.0, watts), unit), 0);
}

double convert_hud_boost(double psi, std::string_view unit)
{
    const double boost = finite_or_zero(psi);
    return unit == "bar" ? boost * BAR_PER_PSI : boost;
}

std::string hud_boost_unit_label(std::string_view unit)
{
    return unit == "bar" ? "bar" : "psi";
}

std::string format_hud_boost_value(double psi, std::string_view unit)
{
    if (!BOOST_PSI_RANGE.contains(psi)) {
        return "--";
    }
    // One bar is about 14.5 psi, so whole bars would hide most of the change.
    return format_fixed(convert_hud_boost(psi, unit), unit == "bar" ? 1 : 0);
}

double boost_display_positive_max(double peak_psi)
{
    if (!std::isfinite(peak_psi) || peak_psi <= 0.0) {
        return 0.0;
    }
    // A peak of 0.4 psi gives 1, while a peak of 12 gives 12.
    return std::max(BOOST_METER_MIN_PSI, peak_psi);
}

bool engine_hud_should_show_boost_meter(double peak_psi, double boost_psi)
{
    // NaN compares false, so a NaN side never shows the meter on its own.
    return peak_psi >= BOOST_METER_MIN_PSI || boost_psi >= BOOST_METER_MIN_PSI;
}

}  // namespace orv

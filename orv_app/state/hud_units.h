#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr double KMH_TO_MPH = 0.621371;
inline constexpr double WATTS_PER_PS = 735.49875;
inline constexpr double WATTS_PER_HP = 745.699872;
inline constexpr double BAR_PER_PSI = 0.0689475729;

// Speed, power and boost in the unit the user picked. An unknown unit falls
// back to km/h, hp and psi. A non-finite value converts to 0. The `format_`
// texts never show a negative zero, and show "--" for a value that is not
// finite or that no engine produces (telemetry_display_ranges.h).

double convert_hud_speed(double speed_kmh, std::string_view unit);
std::string hud_speed_unit_label(std::string_view unit);

double convert_hud_power(double watts, std::string_view unit);
std::string hud_power_unit_label(std::string_view unit);
// Negative power (engine braking) shows as 0; no decimals.
std::string format_hud_power_value(double watts, std::string_view unit);

// The game's boost is taken as psi.
double convert_hud_boost(double psi, std::string_view unit);
std::string hud_boost_unit_label(std::string_view unit);
// One decimal in bar, none in psi.
std::string format_hud_boost_value(double psi, std::string_view unit);

// The boost meter's positive end: 0 without a positive peak, else at least 1.
double boost_display_positive_max(double peak_psi);
// Cars whose boost never reached 1 psi have no turbo worth a meter.
bool engine_hud_should_show_boost_meter(double peak_psi, double boost_psi);

}  // namespace orv

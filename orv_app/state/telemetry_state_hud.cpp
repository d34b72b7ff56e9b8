// TelemetryState's HUD derivations, each delegating to its derivation's own
// file so the state class stays a record.
#include "state/body_slip_angle.h"
#include "state/engine_hud_smoothing.h"
#include "state/gear_display.h"
#include "state/hud_units.h"
#include "state/pedal_guides.h"
#include "state/rpm_hud_derivation.h"
#include "state/steering_balance.h"
#include "state/telemetry_state.h"

namespace orv {

// The free functions called in these bodies share the members' names, so the orv:: qualifier has
// to stay: inside a member body an unqualified name finds the member first. This method is not
// const, so the derivation gets *this as a mutable object and can update it.
double TelemetryState::stable_rpm_hud_value()
{
    return orv::stable_rpm_hud_value(*this);
}

double TelemetryState::current_rpm_hud_peak_guide()
{
    return orv::current_rpm_hud_peak_guide(*this);
}

double TelemetryState::rpm_display_max_rpm(double max_rpm)
{
    // Without orv:: this line would call the member itself with the same single argument and
    // recurse without end.
    return orv::rpm_display_max_rpm(max_rpm);
}

std::string TelemetryState::format_gear_for_hud(std::optional<std::int64_t> gear)
{
    return orv::format_gear_for_hud(gear);
}

// The three doubles go through in the order rpm, max_rpm, idle_rpm; swapping two of them would
// still compile.
std::string TelemetryState::rpm_gear_color(double rpm, double max_rpm, double idle_rpm)
{
    return orv::rpm_gear_color(rpm, max_rpm, idle_rpm);
}

// The label comes from a separate call, so a caller showing both must pass the same unit to each
// to keep number and text in agreement.
double TelemetryState::convert_hud_speed(double speed_kmh, std::string_view unit)
{
    return orv::convert_hud_speed(speed_kmh, unit);
}

std::string TelemetryState::hud_speed_unit_label(std::string_view unit)
{
    return orv::hud_speed_unit_label(unit);
}

// Takes the state as well as the reading, so the result can depend on more than watts, unlike
// convert_hud_power, which sees only its arguments.
double TelemetryState::smoothed_engine_hud_power(double watts)
{
    return orv::smoothed_engine_hud_power(*this, watts);
}

double TelemetryState::smoothed_engine_hud_boost(double psi)
{
    return orv::smoothed_engine_hud_boost(*this, psi);
}

double TelemetryState::convert_hud_power(double watts, std::string_view unit)
{
    return orv::convert_hud_power(watts, unit);
}

std::string TelemetryState::hud_power_unit_label(std::string_view unit)
{
    return orv::hud_power_unit_label(unit);
}

std::string TelemetryState::format_hud_power_value(double watts, std::string_view unit)
{
    return orv::format_hud_power_value(watts, unit);
}

double TelemetryState::convert_hud_boost(double psi, std::string_view unit)
{
    return orv::convert_hud_boost(psi, unit);
}

std::string TelemetryState::hud_boost_unit_label(std::string_view unit)
{
    return orv::hud_boost_unit_label(unit);
}

std::string TelemetryState::format_hud_boost_value(double psi, std::string_view unit)
{
    return orv::format_hud_boost_value(psi, unit);
}

double TelemetryState::boost_display_positive_max(double peak_psi)
{
    return orv::boost_display_positive_max(peak_psi);
}

// The peak comes first and the present boost second; both are doubles, so a swapped call compiles
// silently.
bool TelemetryState::engine_hud_should_show_boost_meter(double peak_psi, double boost_psi)
{
    return orv::engine_hud_should_show_boost_meter(peak_psi, boost_psi);
}

double TelemetryState::tire_temperature_f(std::string_view corner) const
{
    // The callee takes a const TelemetryLastFields&, so TelemetryState must stay convertible to
    // that type for this call and the two slip calls below.
    return orv::tire_temperature_f(*this, corner);
}

double TelemetryState::recommended_brake_level() const
{
    return orv::recommended_brake_level(*this);
}

double TelemetryState::recommended_throttle_level() const
{
    return orv::recommended_throttle_level(*this);
}

AxleSlip TelemetryState::brake_slip_values() const
{
    return orv::brake_slip_values(*this);
}

AxleSlip TelemetryState::throttle_driven_slip_values() const
{
    return orv::throttle_driven_slip_values(*this);
}

OversteerBalance TelemetryState::raw_oversteer_balance() const
{
    return orv::raw_oversteer_balance(*this);
}

OversteerBalance TelemetryState::current_oversteer_balance()
{
    // The clock is read here and handed over as an argument, while raw_oversteer_balance passes no
    // time and can stay const.
    return orv::current_oversteer_balance(*this, now_seconds());
}

double TelemetryState::hud_slip_angle_value() const
{
    return orv::hud_slip_angle_value(*this);
}

double TelemetryState::hud_slip_angle_degrees() const
{
    return orv::hud_slip_angle_degrees(*this);
}

}  // namespace orv

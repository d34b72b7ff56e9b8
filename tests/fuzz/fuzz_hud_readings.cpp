/*
 * Calls the telemetry and HUD getters on a state and throws the results away. No value is compared
 * with an expected one, so a problem shows only if a call itself crashes or aborts. The readings
 * go from the graph items to the engine values and then the chassis values, all on the same state
 * after telemetry has been fed into it.
 */
#include "fuzz_hud_readings.h"

#include "state/hud_readings.h"
#include "state/telemetry_items.h"

#include <array>
#include <string_view>

namespace orv::fuzz {

namespace {

// The corner names passed to tire_temperature_f, front before rear and left before right.
constexpr std::array<std::string_view, 4> TYRE_CORNERS = {"fl", "fr", "rl", "rr"};
constexpr std::array<std::string_view, 2> SPEED_UNITS = {"km/h", "mph"};
constexpr std::array<std::string_view, 3> POWER_UNITS = {"hp", "kW", "PS"};
constexpr std::array<std::string_view, 2> BOOST_UNITS = {"psi", "bar"};

// Asks for each telemetry item in raw, display, graph and sample form. The time is needed only by
// the output graphs, which are read at a given moment.
void read_items(AppState& state, double now_seconds)
{
    TelemetryState& telemetry = state.telemetry;
    for (const std::string_view item : TELEMETRY_ITEMS) {
        static_cast<void>(telemetry.raw_telemetry_value_for(item));
        static_cast<void>(telemetry.display_value_for(item));
        static_cast<void>(telemetry.graph_value_for(item));
        static_cast<void>(telemetry.samples_for(item));
    }
    for (const std::string& item : output_graph_items()) {
        static_cast<void>(state.output_graph_value_for(item, now_seconds));
        static_cast<void>(state.output_graph_display_value_for(item, now_seconds));
    }
}

// Stored values pass through hud_number first, and the resulting doubles feed the formatting and
// colour helpers.
void read_engine_hud(TelemetryState& telemetry)
{
    const double rpm = hud_number(telemetry.last_rpm);
    const double max_rpm = hud_number(telemetry.last_max_rpm);
    static_cast<void>(telemetry.stable_rpm_hud_value());
    static_cast<void>(telemetry.current_rpm_hud_peak_guide());
    static_cast<void>(TelemetryState::rpm_display_max_rpm(max_rpm));
    static_cast<void>(TelemetryState::format_gear_for_hud(telemetry.last_gear));
    static_cast<void>(TelemetryState::rpm_gear_color(rpm, max_rpm, hud_number(telemetry.last_idle_rpm)));
    // Power and boost are smoothed once per reading, outside the unit loops, so every unit formats
    // the same smoothed number.
    const double watts = telemetry.smoothed_engine_hud_power(hud_number(telemetry.last_power));
    const double psi = telemetry.smoothed_engine_hud_boost(hud_number(telemetry.last_boost));
    for (const std::string_view unit : POWER_UNITS) {
        static_cast<void>(TelemetryState::format_hud_power_value(watts, unit));
    }
    for (const std::string_view unit : BOOST_UNITS) {
        static_cast<void>(TelemetryState::format_hud_boost_value(psi, unit));
    }
    static_cast<void>(TelemetryState::boost_display_positive_max(psi));
    // The one boost value serves as both arguments.
    static_cast<void>(TelemetryState::engine_hud_should_show_boost_meter(psi, psi));
    for (const std::string_view unit : SPEED_UNITS) {
        static_cast<void>(TelemetryState::convert_hud_speed(hud_number(telemetry.last_speed), unit));
    }
}

// These getters work from the telemetry state alone; only the tyre temperature needs an argument,
// the corner.
void read_chassis_hud(TelemetryState& telemetry)
{
    static_cast<void>(telemetry.has_active_hud_telemetry());
    static_cast<void>(telemetry.g_force_values());
    static_cast<void>(telemetry.tire_slip_levels());
    static_cast<void>(telemetry.steer_balance_value());
    for (const std::string_view corner : TYRE_CORNERS) {
        static_cast<void>(telemetry.tire_temperature_f(corner));
    }
    static_cast<void>(telemetry.recommended_brake_level());
    static_cast<void>(telemetry.recommended_throttle_level());
    static_cast<void>(telemetry.brake_slip_values());
    static_cast<void>(telemetry.throttle_driven_slip_values());
    static_cast<void>(telemetry.raw_oversteer_balance());
    static_cast<void>(telemetry.current_oversteer_balance());
    static_cast<void>(telemetry.hud_slip_angle_value());
    static_cast<void>(telemetry.hud_slip_angle_degrees());
}

}  // namespace

// Takes the state by mutable reference, so callers must pass the live one. EngineDrive calls this
// after its datagrams, with the clock's current time, so the graphs are read at the moment of the
// last frame.
void take_hud_readings(AppState& state, double now_seconds)
{
    read_items(state, now_seconds);
    read_engine_hud(state.telemetry);
    read_chassis_hud(state.telemetry);
}

}  // namespace orv::fuzz

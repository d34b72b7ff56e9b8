/*
 * Turns the last_ fields of a parsed frame into display text and normalised graph values for
 * telemetry items. A table row ties each single-field item to its field, text format and graph
 * rule, and one lookup by name serves both paths. Items that combine several fields have no row
 * and are matched by name instead. Text is range checked and falls back to "--", while graph
 * values are clamped and become nullopt when there is nothing to draw. The only thing kept between
 * calls is the name lookup, built on first use.
 */
#include "state/telemetry_item_values.h"

#include "common/numeric.h"
#include "state/hud_units.h"
#include "state/telemetry_display_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>

namespace orv {

namespace {

using L = TelemetryLastFields;

// The format also takes part in the range check: without a physical range of its own, a WHOLE item
// gets WHOLE_RANGE and the others FRACTIONAL_RANGE. Changing a row's format can therefore change
// which values show as "--".
enum class DisplayFormat { FIXED_0, FIXED_2, FIXED_3, WHOLE, SPEED, BOOST, TORQUE, ENGINE_RPM };

// The scaling applied before ruled_graph_value clamps the result. A new shape needs its own case
// in that switch, otherwise its items yield nullopt.
enum class GraphShape {
    NONE,  // the item has no graph
    SCALED,  // value / divisor
    MAGNITUDE,  // |value| / divisor
    TIRE_WEAR,  // percent above a magnitude of 1, a fraction otherwise
    RPM_RATIO,  // rpm / max(maximum rpm, 1)
};

// How one item is graphed. A default-built rule draws nothing.
struct GraphRule {
    GraphShape shape = GraphShape::NONE;
    // The raw value that reaches full scale. It must not be zero, and only SCALED and MAGNITUDE
    // read it.
    double divisor = 1.0;
    // Selects the clamp: -1 to 1 when true, 0 to 1 otherwise, so a negative value on an unsigned
    // graph sits at 0.
    bool is_signed = false;
    // When true, a missing field gives no graph value; when false, it is drawn as 0.
    bool absent_stays_absent = false;
};

// For values that start at zero: Accel at 51 with divisor 255 gives 0.2, and anything above 255
// stays at 1.
constexpr GraphRule unsigned_scaled(double divisor)
{
    return {GraphShape::SCALED, divisor, false, false};
}
// For values with a direction: AccelerationX at -5 with divisor 20 gives -0.25.
constexpr GraphRule signed_scaled(double divisor)
{
    return {GraphShape::SCALED, divisor, true, false};
}
// Folds both directions onto 0 to 1: a slip of -1.5 with divisor 3 gives 0.5, the same as +1.5.
constexpr GraphRule magnitude_scaled(double divisor)
{
    return {GraphShape::MAGNITUDE, divisor, false, false};
}
// For values already on a 0 to 1 scale. Unlike the other scaled rules, it keeps "no data" apart
// from a real 0.
constexpr GraphRule raw_when_present()
{
    return {GraphShape::SCALED, 1.0, false, true};
}
// An item with this rule still has display text; only its graph value is nullopt.
constexpr GraphRule NO_GRAPH{};
// The divisor is not read for this shape, because tire_wear_fraction does the scaling.
constexpr GraphRule TIRE_WEAR_GRAPH{GraphShape::TIRE_WEAR, 1.0, false, false};
// The divisor is not read here either: the scale is the frame's own maximum rpm.
constexpr GraphRule RPM_RATIO_GRAPH{GraphShape::RPM_RATIO, 1.0, false, false};

// The name is both the lookup key and the key passed to physical_item_range, so renaming an item
// here alone would also drop its physical limits.
struct TelemetryItemRule {
    std::string_view name;
    // Names a field rather than holding a value; last_field_number reads it from the frame at
    // hand. Two rows may share a field, as the puddle flag and puddle depth rows do.
    LastFieldMember field;
    DisplayFormat display;
    GraphRule graph;
};

using enum DisplayFormat;

// One row per item that reads a single `last_` field.
const auto kItemRules = std::to_array<TelemetryItemRule>({
    {"Accel", &L::last_throttle, FIXED_0, unsigned_scaled(255)},
    {"AccelerationX", &L::last_accel_x, FIXED_2, signed_scaled(20)},
    {"AccelerationY", &L::last_accel_y, FIXED_2, signed_scaled(20)},
    {"AccelerationZ", &L::last_accel_z, FIXED_2, signed_scaled(20)},
    {"AngularVelocityX", &L::last_angular_velocity_x, FIXED_2, signed_scaled(5)},
    {"AngularVelocityY", &L::last_angular_velocity_y, FIXED_2, signed_scaled(5)},
    {"AngularVelocityZ", &L::last_angular_velocity_z, FIXED_2, signed_scaled(5)},
    {"BestLap", &L::last_best_lap, FIXED_2, unsigned_scaled(600)},
    {"Boost", &L::last_boost, BOOST, signed_scaled(3)},
    {"Brake", &L::last_brake, FIXED_0, unsigned_scaled(255)},
    {"CarClass", &L::last_car_class, WHOLE, unsigned_scaled(10)},
    {"CarGroup", &L::last_car_group, WHOLE, unsigned_scaled(100)},
    {"CarOrdinal", &L::last_car_ordinal, WHOLE, NO_GRAPH},
    {"CarPerformanceIndex", &L::last_car_performance_index, WHOLE, unsigned_scaled(1000)},
    {"Clutch", &L::last_clutch, FIXED_0, unsigned_scaled(255)},
    {"CurrentEngineRpm", &L::last_rpm, ENGINE_RPM, RPM_RATIO_GRAPH},
    {"CurrentLap", &L::last_current_lap, FIXED_2, unsigned_scaled(600)},
    {"CurrentRaceTime", &L::last_current_race_time, FIXED_2, unsigned_scaled(3600)},
    {"DistanceTraveled", &L::last_distance_traveled, FIXED_2, unsigned_scaled(100000)},
    {"Drift", &L::last_drift, FIXED_2, raw_when_present()},
    {"DrivetrainType", &L::last_drive_train, WHOLE, unsigned_scaled(3)},
    {"EngineIdleRpm", &L::last_idle_rpm, FIXED_2, unsigned_scaled(3000)},
    {"EngineMaxRpm", &L::last_max_rpm, FIXED_2, unsigned_scaled(12000)},
    {"Fuel", &L::last_fuel, FIXED_2, raw_when_present()},
    {"Gear", &L::last_gear, WHOLE, unsigned_scaled(10)},
    {"HandBrake", &L::last_handbrake, FIXED_0, unsigned_scaled(255)},
    {"IsRaceOn", &L::last_is_race_on, WHOLE, raw_when_present()},
    {"LapNumber", &L::last_lap_number, WHOLE, unsigned_scaled(100)},
    {"LastLap", &L::last_last_lap, FIXED_2, unsigned_scaled(600)},
    {"NormalizedAIBrakeDifference", &L::last_normalized_ai_brake_difference, WHOLE, signed_scaled(127)},
    {"NormalizedDrivingLine", &L::last_normalized_driving_line, WHOLE, signed_scaled(127)},
    {"NormalizedSuspensionTravelFrontLeft", &L::last_norm_suspension_travel_fl, FIXED_2, raw_when_present()},
    {"NormalizedSuspensionTravelFrontRight", &L::last_norm_suspension_travel_fr, FIXED_2, raw_when_present()},
    {"NormalizedSuspensionTravelRearLeft", &L::last_norm_suspension_travel_rl, FIXED_2, raw_when_present()},
    {"NormalizedSuspensionTravelRearRight", &L::last_norm_suspension_travel_rr, FIXED_2, raw_when_present()},
    {"NumCylinders", &L::last_num_cylinders, WHOLE, unsigned_scaled(16)},
    {"Pitch", &L::last_pitch, FIXED_2, signed_scaled(std::numbers::pi)},
    {"PositionX", &L::last_position_x, FIXED_3, signed_scaled(10000)},
    {"PositionY", &L::last_position_y, FIXED_3, signed_scaled(2000)},
    {"PositionZ", &L::last_position_z, FIXED_3, signed_scaled(10000)},
    {"Power", &L::last_power, FIXED_2, signed_scaled(1000000)},
    {"RacePosition", &L::last_race_position, WHOLE, unsigned_scaled(24)},
    {"Roll", &L::last_roll, FIXED_2, signed_scaled(std::numbers::pi)},
    {"SmashableMass", &L::last_smashable_mass, FIXED_2, unsigned_scaled(500)},
    {"SmashableVelDiff", &L::last_smashable_vel_diff, FIXED_2, magnitude_scaled(120)},
    {"Speed", &L::last_speed, SPEED, unsigned_scaled(350)},
    {"Steer", &L::last_steer, FIXED_0, NO_GRAPH},  // graphs the steering balance instead
    {"SurfaceRumbleFrontLeft", &L::last_surface_rumble_fl, FIXED_2, magnitude_scaled(1)},
    {"SurfaceRumbleFrontRight", &L::last_surface_rumble_fr, FIXED_2, magnitude_scaled(1)},
    {"SurfaceRumbleRearLeft", &L::last_surface_rumble_rl, FIXED_2, magnitude_scaled(1)},
    {"SurfaceRumbleRearRight", &L::last_surface_rumble_rr, FIXED_2, magnitude_scaled(1)},
    {"SuspensionTravelMetersFrontLeft", &L::last_suspension_travel_meters_fl, FIXED_2, unsigned_scaled(1)},
    {"SuspensionTravelMetersFrontRight", &L::last_suspension_travel_meters_fr, FIXED_2, unsigned_scaled(1)},
    {"SuspensionTravelMetersRearLeft", &L::last_suspension_travel_meters_rl, FIXED_2, unsigned_scaled(1)},
    {"SuspensionTravelMetersRearRight", &L::last_suspension_travel_meters_rr, FIXED_2, unsigned_scaled(1)},
    {"TimestampMS", &L::last_timestamp_ms, WHOLE, NO_GRAPH},
    {"TireCombinedSlipFrontLeft", &L::last_tire_combined_slip_fl, FIXED_2, magnitude_scaled(3)},
    {"TireCombinedSlipFrontRight", &L::last_tire_combined_slip_fr, FIXED_2, magnitude_scaled(3)},
    {"TireCombinedSlipRearLeft", &L::last_tire_combined_slip_rl, FIXED_2, magnitude_scaled(3)},
    {"TireCombinedSlipRearRight", &L::last_tire_combined_slip_rr, FIXED_2, magnitude_scaled(3)},
    {"TireSlipAngleFrontLeft", &L::last_tire_slip_angle_fl, FIXED_2, magnitude_scaled(3)},
    {"TireSlipAngleFrontRight", &L::last_tire_slip_angle_fr, FIXED_2, magnitude_scaled(3)},
    {"TireSlipAngleRearLeft", &L::last_tire_slip_angle_rl, FIXED_2, magnitude_scaled(3)},
    {"TireSlipAngleRearRight", &L::last_tire_slip_angle_rr, FIXED_2, magnitude_scaled(3)},
    {"TireSlipRatioFrontLeft", &L::last_tire_slip_ratio_fl, FIXED_2, magnitude_scaled(3)},
    {"TireSlipRatioFrontRight", &L::last_tire_slip_ratio_fr, FIXED_2, magnitude_scaled(3)},
    {"TireSlipRatioRearLeft", &L::last_tire_slip_ratio_rl, FIXED_2, magnitude_scaled(3)},
    {"TireSlipRatioRearRight", &L::last_tire_slip_ratio_rr, FIXED_2, magnitude_scaled(3)},
    {"TireTempFrontLeft", &L::last_tire_temp_fl, FIXED_2, unsigned_scaled(200)},
    {"TireTempFrontRight", &L::last_tire_temp_fr, FIXED_2, unsigned_scaled(200)},
    {"TireTempRearLeft", &L::last_tire_temp_rl, FIXED_2, unsigned_scaled(200)},
    {"TireTempRearRight", &L::last_tire_temp_rr, FIXED_2, unsigned_scaled(200)},
    {"TireWearFrontLeft", &L::last_tire_wear_fl, FIXED_2, TIRE_WEAR_GRAPH},
    {"TireWearFrontRight", &L::last_tire_wear_fr, FIXED_2, TIRE_WEAR_GRAPH},
    {"TireWearRearLeft", &L::last_tire_wear_rl, FIXED_2, TIRE_WEAR_GRAPH},
    {"TireWearRearRight", &L::last_tire_wear_rr, FIXED_2, TIRE_WEAR_GRAPH},
    {"Torque", &L::last_torque, TORQUE, signed_scaled(1200)},
    {"TrackOrdinal", &L::last_track_ordinal, WHOLE, unsigned_scaled(1000)},
    {"VelocityX", &L::last_velocity_x, FIXED_2, signed_scaled(100)},
    {"VelocityY", &L::last_velocity_y, FIXED_2, signed_scaled(100)},
    {"VelocityZ", &L::last_velocity_z, FIXED_2, signed_scaled(100)},
    // Horizon's puddle flags and Motorsport's puddle depths arrive in the same field.
    {"WheelInPuddleFrontLeft", &L::last_wheel_in_puddle_fl, WHOLE, unsigned_scaled(1)},
    {"WheelInPuddleFrontRight", &L::last_wheel_in_puddle_fr, WHOLE, unsigned_scaled(1)},
    {"WheelInPuddleRearLeft", &L::last_wheel_in_puddle_rl, WHOLE, unsigned_scaled(1)},
    {"WheelInPuddleRearRight", &L::last_wheel_in_puddle_rr, WHOLE, unsigned_scaled(1)},
    {"WheelInPuddleDepthFrontLeft", &L::last_wheel_in_puddle_fl, FIXED_2, unsigned_scaled(1)},
    {"WheelInPuddleDepthFrontRight", &L::last_wheel_in_puddle_fr, FIXED_2, unsigned_scaled(1)},
    {"WheelInPuddleDepthRearLeft", &L::last_wheel_in_puddle_rl, FIXED_2, unsigned_scaled(1)},
    {"WheelInPuddleDepthRearRight", &L::last_wheel_in_puddle_rr, FIXED_2, unsigned_scaled(1)},
    {"WheelOnRumbleStripFrontLeft", &L::last_wheel_on_rumble_strip_fl, WHOLE, raw_when_present()},
    {"WheelOnRumbleStripFrontRight", &L::last_wheel_on_rumble_strip_fr, WHOLE, raw_when_present()},
    {"WheelOnRumbleStripRearLeft", &L::last_wheel_on_rumble_strip_rl, WHOLE, raw_when_present()},
    {"WheelOnRumbleStripRearRight", &L::last_wheel_on_rumble_strip_rr, WHOLE, raw_when_present()},
    {"WheelRotationSpeedFrontLeft", &L::last_wheel_rotation_speed_fl, FIXED_2, NO_GRAPH},
    {"WheelRotationSpeedFrontRight", &L::last_wheel_rotation_speed_fr, FIXED_2, NO_GRAPH},
    {"WheelRotationSpeedRearLeft", &L::last_wheel_rotation_speed_rl, FIXED_2, NO_GRAPH},
    {"WheelRotationSpeedRearRight", &L::last_wheel_rotation_speed_rr, FIXED_2, NO_GRAPH},
    {"Yaw", &L::last_yaw, FIXED_2, signed_scaled(std::numbers::pi)},
});

// Returns nullptr for an unknown name and for the combined items, which have no row. The match is
// exact.
const TelemetryItemRule* find_item_rule(std::string_view item)
{
    // Built once, on the first call; the language makes that initialisation thread-safe. The map
    // stores pointers into kItemRules, which stay valid because the table is constant and lives as
    // long as the program.
    static const std::unordered_map<std::string_view, const TelemetryItemRule*> rules_by_name = [] {
        std::unordered_map<std::string_view, const TelemetryItemRule*> rules;
        for (const TelemetryItemRule& rule : kItemRules) {
            // emplace keeps an existing entry, so if a name were repeated the first row would win
            // and the later one would be ignored.
            rules.emplace(rule.name, &rule);
        }
        return rules;
    }();
    const auto found = rules_by_name.find(item);
    return found == rules_by_name.end() ? nullptr : found->second;
}

// Makes absent and zero look the same, so use it only where a missing reading may count as no
// effect.
double value_or_zero(const std::optional<float>& value)
{
    return value ? static_cast<double>(*value) : 0.0;
}

double clamp_to_range(double value, bool is_signed)
{
    return std::clamp(value, is_signed ? -1.0 : 0.0, 1.0);
}

// NaN has no place on a graph: it is dropped; the infinities clamp.
std::optional<double> clamped_graph_value(double value, bool is_signed)
{
    // Tested before clamping because NaN compares false with both bounds, so the clamp could not
    // bring it into range.
    if (std::isnan(value)) {
        return std::nullopt;
    }
    return clamp_to_range(value, is_signed);
}

// Takes the worst corner, not an average: levels 0.1, 0.2, 0.7 and 0.3 give 0.7. The array has
// four entries, so max_element always has one to point at.
double largest_tire_slip_level(const TelemetryLastFields& last)
{
    const std::array<double, 4> levels = tire_slip_levels(last);
    return *std::max_element(levels.begin(), levels.end());
}

// A negative value that rounds to zero prints as "-0.00"; no screen shows that.
bool is_negative_zero_text(std::string_view text)
{
    // The search starts after the minus sign and looks for any character other than a zero or the
    // point: "-0.00" has none, while "-0.01" has a 1 and keeps its sign.
    return text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string_view::npos;
}

// The value when it lies in its range, else nullopt: shown as "--".
std::optional<double> within(std::optional<double> value, DisplayRange range)
{
    return value && range.contains(*value) ? value : std::nullopt;
}

// An item's physical range wins over the general ones. Gear is a WHOLE item but is held to 0 to
// 11, while TimestampMS has no range of its own and may go far beyond the million that
// FRACTIONAL_RANGE allows.
DisplayRange shown_range(std::string_view item, DisplayFormat display)
{
    return physical_item_range(item).value_or(display == WHOLE ? WHOLE_RANGE : FRACTIONAL_RANGE);
}

// The unit is left out when there is no value, so the result is "--" and not "-- Nm". Only
// finiteness is tested here; callers apply the range.
std::string format_with_unit(std::optional<double> value, int decimals, std::string_view unit)
{
    if (!value || !std::isfinite(*value)) {
        return "--";
    }
    return format_fixed(*value, decimals) + std::string(unit);
}

// Within the accelerations a car can report, else "--".
std::string format_signed_g(double g)
{
    // The range is in m/s², so g is converted back before the test. Passing it also bounds the
    // length of the text, which keeps it well inside the buffer below.
    if (!ACCELERATION_RANGE.contains(g * STANDARD_GRAVITY)) {
        return "--";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%+.2f", g);
    // The sign is replaced, not removed, because this format always shows one: -0.001 prints as
    // "-0.00" and becomes "+0.00".
    if (is_negative_zero_text(text)) {
        text[0] = '+';
    }
    return text;
}

std::string format_whole(double value)
{
    // A non-finite value has no integer equivalent, so it must be caught before the conversion
    // below.
    if (!std::isfinite(value)) {
        return "--";
    }
    return std::to_string(truncate_to_int(value));
}

// The game sends boost in psi.
std::string boost_text(std::optional<double> psi)
{
    // The limits are in psi, so the check has to precede the conversion to bar.
    const std::optional<double> shown = within(psi, BOOST_PSI_RANGE);
    return format_with_unit(shown ? std::optional(convert_hud_boost(*shown, "bar")) : std::nullopt, 2, " bar");
}

// Each half falls back on its own: a missing boost with a torque of 300 gives "-- / 300 Nm".
std::string boost_torque_text(const TelemetryLastFields& last)
{
    return boost_text(raw_item_value(last, "Boost")) + " / "
        + format_with_unit(within(raw_item_value(last, "Torque"), TORQUE_NM_RANGE), 0, " Nm");
}

// Lateral comes first, then longitudinal, with one shared unit at the end. Absent accelerations
// count as 0, so a frame without them reads "+0.00 / +0.00 g" and not "--".
std::string g_force_text(const TelemetryLastFields& last)
{
    const GForceValues g = g_force_values(last);
    return format_signed_g(g.lateral) + " / " + format_signed_g(g.longitudinal) + " g";
}

// Current over maximum revolutions, without a unit: 7000 with no maximum reported gives "7000/--".
std::string engine_rpm_text(const TelemetryLastFields& last, double rpm)
{
    const std::optional<double> max_rpm = raw_item_value(last, "EngineMaxRpm");
    return format_with_unit(within(rpm, ENGINE_RPM_RANGE), 0, "") + "/"
        + format_with_unit(within(max_rpm, ENGINE_RPM_RANGE), 0, "");
}

std::string formatted_item_value(const TelemetryLastFields& last, const TelemetryItemRule& rule, double value)
{
    const DisplayFormat display = rule.display;
    // Must stay ahead of the range check: otherwise a bad current rpm would reduce the whole text
    // to "--" and hide a good maximum.
    if (display == ENGINE_RPM) {
        return engine_rpm_text(last, value);  // each side on its own
    }
    // Tests the raw value, before any unit conversion. NaN and the infinities fail here too, so
    // the formats below receive finite numbers.
    if (!shown_range(rule.name, display).contains(value)) {
        return "--";
    }
    switch (display) {
    case FIXED_0:
        return format_fixed(value, 0);
    case FIXED_2:
        return format_fixed(value, 2);
    case FIXED_3:
        return format_fixed(value, 3);
    case WHOLE:
        return format_whole(value);
    case SPEED:
        return format_with_unit(value, 1, " km/h");
    case BOOST:
        return boost_text(value);
    case TORQUE:
        return format_with_unit(value, 0, " Nm");
    // Already answered above; listing it keeps the switch complete over the enumeration.
    case ENGINE_RPM:
        break;
    }
    return "--";
}

// Graph values of the items without a table row. Reached only after find_item_rule has failed, so
// an unknown name ends here as nullopt.
std::optional<double> combined_item_graph_value(const TelemetryLastFields& last, std::string_view item)
{
    if (item == "Boost / Torque") {
        // Both parts are brought to 0 to 1 before they are compared, since their units differ.
        // Boost 1.5 gives 0.5 and torque 900 gives 0.75, so 0.75 is drawn; negative readings count
        // as 0.
        const double boost_part = clamp_to_range(value_or_zero(last.last_boost) / 3.0, false);
        const double torque_part = clamp_to_range(value_or_zero(last.last_torque) / 1200.0, false);
        return clamped_graph_value(std::max(boost_part, torque_part), false);
    }
    if (item == "Drift / Slip") {
        // Drift values come from no parser, so this graph stays empty today.
        return last.last_drift ? clamped_graph_value(*last.last_drift, false) : std::nullopt;
    }
    if (item == "G-force") {
        // Only the longitudinal part is graphed, although the text shows both: 1.25 g gives 0.5,
        // and beyond 2.5 g either way the graph stays at its limit.
        return clamped_graph_value(g_force_values(last).longitudinal / 2.5, true);
    }
    if (item == "Wheel Slip") {
        return clamped_graph_value(largest_tire_slip_level(last), false);
    }
    return std::nullopt;
}

// A wear of 45 becomes 0.45, while 0.45 is kept. Exactly 1 counts as a fraction, that is, full
// scale.
double tire_wear_fraction(double wear)
{
    // Games report wear either as a fraction or in percent.
    return std::abs(wear) > 1.0 ? wear / 100.0 : wear;
}

std::optional<double> ruled_graph_value(const TelemetryLastFields& last, const TelemetryItemRule& rule)
{
    const GraphRule& graph = rule.graph;
    const std::optional<double> raw = last_field_number(last, rule.field);
    // Past this point an absent field is drawn as 0, so an item such as Speed gives 0 rather than
    // no value when its field is missing.
    if (graph.shape == GraphShape::NONE || (!raw && graph.absent_stays_absent)) {
        return std::nullopt;
    }
    const double value = raw.value_or(0.0);
    switch (graph.shape) {
    case GraphShape::SCALED:
        return clamped_graph_value(value / graph.divisor, graph.is_signed);
    case GraphShape::MAGNITUDE:
        return clamped_graph_value(std::abs(value) / graph.divisor, graph.is_signed);
    case GraphShape::TIRE_WEAR:
        return clamped_graph_value(tire_wear_fraction(value), graph.is_signed);
    case GraphShape::RPM_RATIO:
        // Rpm 6000 with a maximum of 8000 gives 0.75. The floor of 1 prevents a division by zero
        // when the maximum is absent or 0; nearly any running engine then reads as 1.
        return clamped_graph_value(value / std::max(value_or_zero(last.last_max_rpm), 1.0), graph.is_signed);
    case GraphShape::NONE:
        break;
    }
    return std::nullopt;
}

// Uses the magnitude so that slip in either direction counts alike: -1.0 against a full scale of
// 2.0 gives 0.5. An absent slip counts as 0.
double capped_slip(const std::optional<float>& slip, double full_scale)
{
    return clamp_finite(std::abs(value_or_zero(slip)) / full_scale, 0.0, 1.0);
}

// The strongest of the three measures decides. A ratio of 0.5 gives 0.25, an angle of 0.81 gives
// 0.6 and a combined slip of 1.1 gives 0.5, so the corner's level is 0.6.
double corner_slip_level(const std::optional<float>& ratio, const std::optional<float>& angle,
    const std::optional<float>& combined)
{
    return std::max({capped_slip(ratio, 2.0), capped_slip(angle, 1.35), capped_slip(combined, 2.2)});
}

}  // namespace

GForceValues g_force_values(const TelemetryLastFields& last)
{
    // An absent acceleration reads as +0 so that a car at rest shows "+0.00".
    const auto g_of = [](const std::optional<float>& acceleration) {
        // Negating a plain 0.0 would give -0.0, hence the separate branch for an absent value. An
        // acceleration of one STANDARD_GRAVITY reads as -1 g.
        return acceleration ? -static_cast<double>(*acceleration) / STANDARD_GRAVITY : 0.0;
    };
    return {g_of(last.last_accel_x), g_of(last.last_accel_z)};
}

std::array<double, 4> tire_slip_levels(const TelemetryLastFields& last)
{
    // The position in the array is the only thing that tells the corners apart, so this order must
    // not change.
    return {
        corner_slip_level(last.last_tire_slip_ratio_fl, last.last_tire_slip_angle_fl, last.last_tire_combined_slip_fl),
        corner_slip_level(last.last_tire_slip_ratio_fr, last.last_tire_slip_angle_fr, last.last_tire_combined_slip_fr),
        corner_slip_level(last.last_tire_slip_ratio_rl, last.last_tire_slip_angle_rl, last.last_tire_combined_slip_rl),
        corner_slip_level(last.last_tire_slip_ratio_rr, last.last_tire_slip_angle_rr, last.last_tire_combined_slip_rr),
    };
}

// Gives the number as received, with no range check and no unit conversion: Boost is still in psi.
// Code that displays it must apply the limits itself.
std::optional<double> raw_item_value(const TelemetryLastFields& last, std::string_view item)
{
    const TelemetryItemRule* rule = find_item_rule(item);
    return rule ? last_field_number(last, rule->field) : std::nullopt;
}

// Combined items are matched first because they have no table row and would otherwise show "--".
std::string item_display_text(const TelemetryLastFields& last, std::string_view item)
{
    if (item == "Boost / Torque") {
        return boost_torque_text(last);
    }
    if (item == "G-force") {
        return g_force_text(last);
    }
    if (item == "Wheel Slip" || item == "Drift / Slip") {
        // Levels run from 0 to 1, so 0.374 shows as "37%". Absent slips count as 0, which gives
        // "0%" and not "--". For "Drift / Slip" the text comes from tire slip, whereas its graph
        // reads last_drift.
        return format_with_unit(largest_tire_slip_level(last) * 100.0, 0, "%");
    }
    const TelemetryItemRule* rule = find_item_rule(item);
    const std::optional<double> raw = rule ? last_field_number(last, rule->field) : std::nullopt;
    if (!raw) {
        return "--";
    }
    return formatted_item_value(last, *rule, *raw);
}

// Must agree with the NO_GRAPH rule in the Steer row: item_graph_value returns nullopt for that
// item, and the caller has to get the balance elsewhere.
bool item_graphs_steer_balance(std::string_view item)
{
    return item == "Steer";
}

std::optional<double> item_graph_value(const TelemetryLastFields& last, std::string_view item)
{
    // A table row settles the matter even when its rule draws nothing; the combined items are
    // tried only for names without a row.
    if (const TelemetryItemRule* rule = find_item_rule(item)) {
        return ruled_graph_value(last, *rule);
    }
    return combined_item_graph_value(last, item);
}

// Rounds to the requested decimals and applies no range limit, so a huge finite value is printed
// in full.
std::string format_fixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return "--";
    }
    // The largest double has 309 digits before the point; with sign, point and terminator that
    // leaves room for 72 decimals, and snprintf cuts off anything longer.
    char text[384];  // the widest double in fixed notation fits
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // Skips the minus sign by starting one character later: -0.004 to two decimals gives "0.00",
    // while -0.006 remains "-0.01". The returned string copies the characters, so it does not
    // depend on the local buffer.
    return is_negative_zero_text(text) ? text + 1 : text;
}

}  // namespace orv

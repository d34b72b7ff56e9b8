/*
 * Gives access to a frame's telemetry fields by name through one table that pairs each name with a
 * pointer to its member. Callers can walk the table themselves through a span, or ask for one
 * field as a double. A lookup finds the descriptor, applies its member pointer to the given frame
 * and converts whatever type is stored there. The table holds no frame data and is constant, so
 * the same descriptors serve every frame.
 */
#include "telemetry/telemetry_frame.h"

#include <array>
#include <type_traits>

namespace orv {

// Visits whichever alternative is held. A float widens to double exactly, and an integer is exact
// up to 2^53 in magnitude, well beyond the 32-bit values found on the wire.
double telemetry_number_as_double(const TelemetryNumber& number)
{
    return std::visit([](auto value) { return static_cast<double>(value); }, number);
}

namespace {

// A field added to TelemetryFrame stays invisible to lookups and table walks until it gets a row
// here. The array size follows from the rows, but nothing checks that a name matches its member:
// pairing "rpm" with another float member would compile. Keep the rows in the frame's order, which
// the header promises, and the names unique, since a lookup stops at the first match. The member
// pointers have four different types, which is why the descriptor holds them in a variant.
const std::array kTelemetryFields = std::to_array<TelemetryFieldDescriptor>({
    {"is_race_on", &TelemetryFrame::is_race_on},
    {"timestamp_ms", &TelemetryFrame::timestamp_ms},
    {"max_rpm", &TelemetryFrame::max_rpm},
    {"idle_rpm", &TelemetryFrame::idle_rpm},
    {"accel_x", &TelemetryFrame::accel_x},
    {"accel_y", &TelemetryFrame::accel_y},
    {"accel_z", &TelemetryFrame::accel_z},
    {"velocity_x", &TelemetryFrame::velocity_x},
    {"velocity_y", &TelemetryFrame::velocity_y},
    {"velocity_z", &TelemetryFrame::velocity_z},
    {"angular_velocity_x", &TelemetryFrame::angular_velocity_x},
    {"angular_velocity_y", &TelemetryFrame::angular_velocity_y},
    {"angular_velocity_z", &TelemetryFrame::angular_velocity_z},
    {"yaw", &TelemetryFrame::yaw},
    {"pitch", &TelemetryFrame::pitch},
    {"roll", &TelemetryFrame::roll},
    {"norm_suspension_travel_fl", &TelemetryFrame::norm_suspension_travel_fl},
    {"norm_suspension_travel_fr", &TelemetryFrame::norm_suspension_travel_fr},
    {"norm_suspension_travel_rl", &TelemetryFrame::norm_suspension_travel_rl},
    {"norm_suspension_travel_rr", &TelemetryFrame::norm_suspension_travel_rr},
    {"wheel_rotation_speed_fl", &TelemetryFrame::wheel_rotation_speed_fl},
    {"wheel_rotation_speed_fr", &TelemetryFrame::wheel_rotation_speed_fr},
    {"wheel_rotation_speed_rl", &TelemetryFrame::wheel_rotation_speed_rl},
    {"wheel_rotation_speed_rr", &TelemetryFrame::wheel_rotation_speed_rr},
    {"speed", &TelemetryFrame::speed},
    {"rpm", &TelemetryFrame::rpm},
    {"gear", &TelemetryFrame::gear},
    {"throttle", &TelemetryFrame::throttle},
    {"brake", &TelemetryFrame::brake},
    {"clutch", &TelemetryFrame::clutch},
    {"handbrake", &TelemetryFrame::handbrake},
    {"steer", &TelemetryFrame::steer},
    {"wheel_on_rumble_strip_fl", &TelemetryFrame::wheel_on_rumble_strip_fl},
    {"wheel_on_rumble_strip_fr", &TelemetryFrame::wheel_on_rumble_strip_fr},
    {"wheel_on_rumble_strip_rl", &TelemetryFrame::wheel_on_rumble_strip_rl},
    {"wheel_on_rumble_strip_rr", &TelemetryFrame::wheel_on_rumble_strip_rr},
    {"wheel_in_puddle_fl", &TelemetryFrame::wheel_in_puddle_fl},
    {"wheel_in_puddle_fr", &TelemetryFrame::wheel_in_puddle_fr},
    {"wheel_in_puddle_rl", &TelemetryFrame::wheel_in_puddle_rl},
    {"wheel_in_puddle_rr", &TelemetryFrame::wheel_in_puddle_rr},
    {"surface_rumble_fl", &TelemetryFrame::surface_rumble_fl},
    {"surface_rumble_fr", &TelemetryFrame::surface_rumble_fr},
    {"surface_rumble_rl", &TelemetryFrame::surface_rumble_rl},
    {"surface_rumble_rr", &TelemetryFrame::surface_rumble_rr},
    {"tire_slip_ratio_fl", &TelemetryFrame::tire_slip_ratio_fl},
    {"tire_slip_ratio_fr", &TelemetryFrame::tire_slip_ratio_fr},
    {"tire_slip_ratio_rl", &TelemetryFrame::tire_slip_ratio_rl},
    {"tire_slip_ratio_rr", &TelemetryFrame::tire_slip_ratio_rr},
    {"tire_slip_angle_fl", &TelemetryFrame::tire_slip_angle_fl},
    {"tire_slip_angle_fr", &TelemetryFrame::tire_slip_angle_fr},
    {"tire_slip_angle_rl", &TelemetryFrame::tire_slip_angle_rl},
    {"tire_slip_angle_rr", &TelemetryFrame::tire_slip_angle_rr},
    {"tire_combined_slip_fl", &TelemetryFrame::tire_combined_slip_fl},
    {"tire_combined_slip_fr", &TelemetryFrame::tire_combined_slip_fr},
    {"tire_combined_slip_rl", &TelemetryFrame::tire_combined_slip_rl},
    {"tire_combined_slip_rr", &TelemetryFrame::tire_combined_slip_rr},
    {"suspension_travel_meters_fl", &TelemetryFrame::suspension_travel_meters_fl},
    {"suspension_travel_meters_fr", &TelemetryFrame::suspension_travel_meters_fr},
    {"suspension_travel_meters_rl", &TelemetryFrame::suspension_travel_meters_rl},
    {"suspension_travel_meters_rr", &TelemetryFrame::suspension_travel_meters_rr},
    {"tire_temp_fl", &TelemetryFrame::tire_temp_fl},
    {"tire_temp_fr", &TelemetryFrame::tire_temp_fr},
    {"tire_temp_rl", &TelemetryFrame::tire_temp_rl},
    {"tire_temp_rr", &TelemetryFrame::tire_temp_rr},
    {"boost", &TelemetryFrame::boost},
    {"power", &TelemetryFrame::power},
    {"torque", &TelemetryFrame::torque},
    {"smashable_vel_diff", &TelemetryFrame::smashable_vel_diff},
    {"smashable_mass", &TelemetryFrame::smashable_mass},
    {"car_ordinal", &TelemetryFrame::car_ordinal},
    {"car_class", &TelemetryFrame::car_class},
    {"car_performance_index", &TelemetryFrame::car_performance_index},
    {"drive_train", &TelemetryFrame::drive_train},
    {"num_cylinders", &TelemetryFrame::num_cylinders},
    {"car_group", &TelemetryFrame::car_group},
    {"position_x", &TelemetryFrame::position_x},
    {"position_y", &TelemetryFrame::position_y},
    {"position_z", &TelemetryFrame::position_z},
    {"fuel", &TelemetryFrame::fuel},
    {"distance_traveled", &TelemetryFrame::distance_traveled},
    {"best_lap", &TelemetryFrame::best_lap},
    {"last_lap", &TelemetryFrame::last_lap},
    {"current_lap", &TelemetryFrame::current_lap},
    {"current_race_time", &TelemetryFrame::current_race_time},
    {"lap_number", &TelemetryFrame::lap_number},
    {"race_position", &TelemetryFrame::race_position},
    {"normalized_driving_line", &TelemetryFrame::normalized_driving_line},
    {"normalized_ai_brake_difference", &TelemetryFrame::normalized_ai_brake_difference},
    {"tire_wear_fl", &TelemetryFrame::tire_wear_fl},
    {"tire_wear_fr", &TelemetryFrame::tire_wear_fr},
    {"tire_wear_rl", &TelemetryFrame::tire_wear_rl},
    {"tire_wear_rr", &TelemetryFrame::tire_wear_rr},
    {"track_ordinal", &TelemetryFrame::track_ordinal},
    {"drift", &TelemetryFrame::drift},
});

}  // namespace

// The span refers to a namespace-scope array, so it stays valid after the call and copies nothing.
// The metadata fields, such as game_mode and source_note, are not in it.
std::span<const TelemetryFieldDescriptor> telemetry_frame_fields()
{
    return kTelemetryFields;
}

// Absent fields and unknown names both give nullopt, so a caller that must tell a misspelt name
// from a missing value has to check the name against telemetry_frame_fields().
std::optional<double> telemetry_field_value(const TelemetryFrame& frame, std::string_view name)
{
    // The search is linear and compares whole names with case, so code that reads many fields per
    // frame does less work by walking the descriptors once.
    for (const TelemetryFieldDescriptor& field : kTelemetryFields) {
        if (field.name != name) {
            continue;
        }
        // The visit selects the member pointer's type, and the lambda is instantiated once for
        // each of the four. Its explicit return type is needed because the branches return nullopt
        // and double, from which no common type could be deduced.
        return std::visit(
            [&frame](auto member) -> std::optional<double> {
                // Bound by reference, so the optional is inspected inside the caller's frame
                // without a copy.
                const auto& value = frame.*member;
                // This tests presence, not the value: a stored 0 or false passes and is returned
                // as 0.0.
                if (!value) {
                    return std::nullopt;
                }
                using Stored = std::decay_t<decltype(*value)>;
                // A TelemetryNumber is itself a variant and cannot be cast to double directly, so
                // it needs a second visit. The check must be if constexpr, because the plain cast
                // below would not compile for that type.
                if constexpr (std::is_same_v<Stored, TelemetryNumber>) {
                    return telemetry_number_as_double(*value);
                } else {
                    // Covers bool, integer and float members; a true is_race_on reads as 1.0 and
                    // gear 3 as 3.0.
                    return static_cast<double>(*value);
                }
            },
            field.member);
    }
    // Reached only when no row has the name, since a match returns from inside the loop even when
    // its field is empty.
    return std::nullopt;
}

}  // namespace orv

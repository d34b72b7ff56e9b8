/*
 * Builds one table per datagram layout that ties a byte offset and a wire kind to a member of the
 * telemetry frame. A table is put together from a shared front block, a dashboard block that can
 * be shifted as a whole, and a few fields of the game's own. The tables are built on the first
 * request and afterwards only viewed, never changed. Datagram sizes are stated apart from the
 * offsets, so a field that is added or moved has to be followed through both.
 */
#include "telemetry/telemetry_layout.h"

#include <vector>

namespace orv {

namespace {

using F = TelemetryFrame;

// Offsets 0 to 231 are the same in both games but for the puddle depth, an
// integer in Horizon datagrams and a float in Motorsport ones.
void append_shared_block(std::vector<WireField>& fields, WireKind puddle_kind)
{
    // Offsets rise from 0 to 228 in steps of four without a gap, so the block ends at 232, where
    // the next one begins. That holds only while puddle_kind is a four-byte kind; a narrower one
    // would leave part of bytes 132 to 147 uncovered.
    const std::vector<WireField> shared = {
        {0, WireKind::INT32, &F::is_race_on},
        {4, WireKind::UINT32, &F::timestamp_ms},
        {8, WireKind::FLOAT32, &F::max_rpm},
        {12, WireKind::FLOAT32, &F::idle_rpm},
        {16, WireKind::FLOAT32, &F::rpm},
        {20, WireKind::FLOAT32, &F::accel_x},
        {24, WireKind::FLOAT32, &F::accel_y},
        {28, WireKind::FLOAT32, &F::accel_z},
        {32, WireKind::FLOAT32, &F::velocity_x},
        {36, WireKind::FLOAT32, &F::velocity_y},
        {40, WireKind::FLOAT32, &F::velocity_z},
        {44, WireKind::FLOAT32, &F::angular_velocity_x},
        {48, WireKind::FLOAT32, &F::angular_velocity_y},
        {52, WireKind::FLOAT32, &F::angular_velocity_z},
        {56, WireKind::FLOAT32, &F::yaw},
        {60, WireKind::FLOAT32, &F::pitch},
        {64, WireKind::FLOAT32, &F::roll},
        {68, WireKind::FLOAT32, &F::norm_suspension_travel_fl},
        {72, WireKind::FLOAT32, &F::norm_suspension_travel_fr},
        {76, WireKind::FLOAT32, &F::norm_suspension_travel_rl},
        {80, WireKind::FLOAT32, &F::norm_suspension_travel_rr},
        {84, WireKind::FLOAT32, &F::tire_slip_ratio_fl},
        {88, WireKind::FLOAT32, &F::tire_slip_ratio_fr},
        {92, WireKind::FLOAT32, &F::tire_slip_ratio_rl},
        {96, WireKind::FLOAT32, &F::tire_slip_ratio_rr},
        {100, WireKind::FLOAT32, &F::wheel_rotation_speed_fl},
        {104, WireKind::FLOAT32, &F::wheel_rotation_speed_fr},
        {108, WireKind::FLOAT32, &F::wheel_rotation_speed_rl},
        {112, WireKind::FLOAT32, &F::wheel_rotation_speed_rr},
        {116, WireKind::INT32, &F::wheel_on_rumble_strip_fl},
        {120, WireKind::INT32, &F::wheel_on_rumble_strip_fr},
        {124, WireKind::INT32, &F::wheel_on_rumble_strip_rl},
        {128, WireKind::INT32, &F::wheel_on_rumble_strip_rr},
        {132, puddle_kind, &F::wheel_in_puddle_fl},
        {136, puddle_kind, &F::wheel_in_puddle_fr},
        {140, puddle_kind, &F::wheel_in_puddle_rl},
        {144, puddle_kind, &F::wheel_in_puddle_rr},
        {148, WireKind::FLOAT32, &F::surface_rumble_fl},
        {152, WireKind::FLOAT32, &F::surface_rumble_fr},
        {156, WireKind::FLOAT32, &F::surface_rumble_rl},
        {160, WireKind::FLOAT32, &F::surface_rumble_rr},
        {164, WireKind::FLOAT32, &F::tire_slip_angle_fl},
        {168, WireKind::FLOAT32, &F::tire_slip_angle_fr},
        {172, WireKind::FLOAT32, &F::tire_slip_angle_rl},
        {176, WireKind::FLOAT32, &F::tire_slip_angle_rr},
        {180, WireKind::FLOAT32, &F::tire_combined_slip_fl},
        {184, WireKind::FLOAT32, &F::tire_combined_slip_fr},
        {188, WireKind::FLOAT32, &F::tire_combined_slip_rl},
        {192, WireKind::FLOAT32, &F::tire_combined_slip_rr},
        {196, WireKind::FLOAT32, &F::suspension_travel_meters_fl},
        {200, WireKind::FLOAT32, &F::suspension_travel_meters_fr},
        {204, WireKind::FLOAT32, &F::suspension_travel_meters_rl},
        {208, WireKind::FLOAT32, &F::suspension_travel_meters_rr},
        {212, WireKind::INT32, &F::car_ordinal},
        {216, WireKind::INT32, &F::car_class},
        {220, WireKind::INT32, &F::car_performance_index},
        {224, WireKind::INT32, &F::drive_train},
        {228, WireKind::INT32, &F::num_cylinders},
    };
    fields.insert(fields.end(), shared.begin(), shared.end());
}

// The dashboard block starts at 232 in Motorsport datagrams; Horizon puts
// twelve bytes of its own in front, so its offsets are shifted by 12.
void append_dashboard_block(std::vector<WireField>& fields, std::size_t shift)
{
    // Offsets are written for a shift of 0. Up to 296 the fields take four bytes, then lap_number
    // takes 300 and 301 and single bytes follow up to 310, so the unshifted block ends at 311 and
    // a tyre-wear block may start there at the earliest.
    const std::vector<WireField> dashboard = {
        {232, WireKind::FLOAT32, &F::position_x},
        {236, WireKind::FLOAT32, &F::position_y},
        {240, WireKind::FLOAT32, &F::position_z},
        {244, WireKind::SPEED_MPS, &F::speed},
        {248, WireKind::FLOAT32, &F::power},
        {252, WireKind::FLOAT32, &F::torque},
        {256, WireKind::FLOAT32, &F::tire_temp_fl},
        {260, WireKind::FLOAT32, &F::tire_temp_fr},
        {264, WireKind::FLOAT32, &F::tire_temp_rl},
        {268, WireKind::FLOAT32, &F::tire_temp_rr},
        {272, WireKind::FLOAT32, &F::boost},
        {276, WireKind::FLOAT32, &F::fuel},
        {280, WireKind::FLOAT32, &F::distance_traveled},
        {284, WireKind::FLOAT32, &F::best_lap},
        {288, WireKind::FLOAT32, &F::last_lap},
        {292, WireKind::FLOAT32, &F::current_lap},
        {296, WireKind::FLOAT32, &F::current_race_time},
        {300, WireKind::UINT16, &F::lap_number},
        {302, WireKind::UINT8, &F::race_position},
        {303, WireKind::UINT8, &F::throttle},
        {304, WireKind::UINT8, &F::brake},
        {305, WireKind::UINT8, &F::clutch},
        {306, WireKind::UINT8, &F::handbrake},
        {307, WireKind::UINT8, &F::gear},
        {308, WireKind::INT8, &F::steer},
        {309, WireKind::INT8, &F::normalized_driving_line},
        {310, WireKind::INT8, &F::normalized_ai_brake_difference},
    };
    // Each entry is copied by value because the table is const and the shift applies to the copy
    // alone. With a shift of 12, speed moves from 244 to 256.
    for (WireField field : dashboard) {
        field.offset += shift;
        fields.push_back(field);
    }
}

// Covers bytes 0 to 322: the shared block, three fields at 232 to 243, then the dashboard from
// 244. The last dashboard byte lands at 310 + 12 = 322, so byte 323 of the 324-byte datagram
// belongs to no field.
std::vector<WireField> build_horizon_fields()
{
    std::vector<WireField> fields;
    append_shared_block(fields, WireKind::INT32);
    fields.push_back({232, WireKind::UINT32, &F::car_group});
    fields.push_back({236, WireKind::FLOAT32, &F::smashable_vel_diff});
    fields.push_back({240, WireKind::FLOAT32, &F::smashable_mass});
    // The shift equals the size of the three four-byte fields pushed above; adding or removing one
    // there changes it too.
    append_dashboard_block(fields, 12);
    return fields;
}

// tire_wear_start must be at least 311, or the first wear value would overlap the dashboard's last
// byte at 310.
std::vector<WireField> build_motorsport_fields(std::size_t tire_wear_start)
{
    std::vector<WireField> fields;
    append_shared_block(fields, WireKind::FLOAT32);
    append_dashboard_block(fields, 0);
    // Five four-byte fields take 20 bytes from the start offset, which gives the datagram sizes:
    // 311 + 20 = 331 and 312 + 20 = 332.
    fields.push_back({tire_wear_start + 0, WireKind::FLOAT32, &F::tire_wear_fl});
    fields.push_back({tire_wear_start + 4, WireKind::FLOAT32, &F::tire_wear_fr});
    fields.push_back({tire_wear_start + 8, WireKind::FLOAT32, &F::tire_wear_rl});
    fields.push_back({tire_wear_start + 12, WireKind::FLOAT32, &F::tire_wear_rr});
    fields.push_back({tire_wear_start + 16, WireKind::INT32, &F::track_ordinal});
    return fields;
}

}  // namespace

// The size must reach past the end of the layout's last field, because the packet writer allocates
// this many bytes and then stores at the table's offsets.
std::size_t telemetry_packet_size(TelemetryPacketLayout layout)
{
    switch (layout) {
    case TelemetryPacketLayout::HORIZON_DASH:
        return 324;
    case TelemetryPacketLayout::MOTORSPORT_DASH:
        return 331;
    case TelemetryPacketLayout::MOTORSPORT_DASH_PADDED:
        return 332;
    }
    // Reached only for a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new layout is not handled.
    return 0;
}

// The returned span points into function-local statics, so it stays valid after the call and
// callers need not copy it. The first call builds all three tables, whichever layout is asked for,
// and the language makes that initialisation safe across threads.
std::span<const WireField> telemetry_wire_fields(TelemetryPacketLayout layout)
{
    static const std::vector<WireField> horizon = build_horizon_fields();
    static const std::vector<WireField> motorsport = build_motorsport_fields(311);
    // Starting one byte later than the plain layout leaves byte 311 out of the table.
    static const std::vector<WireField> motorsport_padded = build_motorsport_fields(312);
    switch (layout) {
    case TelemetryPacketLayout::HORIZON_DASH:
        return horizon;
    case TelemetryPacketLayout::MOTORSPORT_DASH:
        return motorsport;
    case TelemetryPacketLayout::MOTORSPORT_DASH_PADDED:
        return motorsport_padded;
    }
    // An empty span goes with the size of 0 for the same input, so the writer produces an empty
    // packet.
    return {};
}

}  // namespace orv

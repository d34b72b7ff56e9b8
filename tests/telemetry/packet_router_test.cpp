/*
 * Checks how telemetry datagrams are accepted and decoded according to the selected game and their
 * exact size in bytes. Most tests build a datagram by hand, poking little-endian values at literal
 * offsets, pass it through the router and compare the fields of the resulting frame. The last test
 * goes the other way round: the packet writer turns a sample frame into bytes and the router must
 * read the same values back.
 */
#include "telemetry/packet_router.h"
#include "telemetry/telemetry_packet_writer.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace orv {
namespace {

// Stores the lowest byte first whatever the host's byte order, so 0x1234 becomes 34 12 00 00. The
// offset need not be aligned, but all four bytes must lie inside the packet.
void poke_u32(QByteArray& packet, int offset, std::uint32_t bits)
{
    for (int index = 0; index < 4; ++index) {
        packet[offset + index] = static_cast<char>((bits >> (8 * index)) & 0xFFU);
    }
}

void poke_float(QByteArray& packet, int offset, float value)
{
    // Copies the bit pattern instead of converting the number, so 1.0F is stored as 00 00 80 3F,
    // and NaN and infinities can be written too.
    poke_u32(packet, offset, std::bit_cast<std::uint32_t>(value));
}

struct SizeCase {
    GameMode mode;
    qsizetype size;
    bool parsed;
    const char* details;
};

// The cases pair each mode with the sizes it accepts, the sizes of the other formats, which get a
// message of their own, and sizes that match nothing: empty, one byte off, and 65507, the largest
// UDP payload over IPv4.
TEST(PacketRouter, DispatchesOnDatagramSize)
{
    const SizeCase cases[] = {
        {GameMode::HORIZON, 324, true, "Horizon parser selected. Core telemetry fields parsed."},
        {GameMode::HORIZON, 331, false, "Motorsport Dash packet detected while Horizon is selected."},
        {GameMode::HORIZON, 332, false, "Motorsport Dash packet detected while Horizon is selected."},
        {GameMode::HORIZON, 232, false, "Motorsport Sled packet detected. Select Motorsport and use Dash format."},
        {GameMode::HORIZON, 0, false, "Expected Horizon 324 bytes, got 0."},
        {GameMode::HORIZON, 323, false, "Expected Horizon 324 bytes, got 323."},
        {GameMode::HORIZON, 65507, false, "Expected Horizon 324 bytes, got 65507."},
        {GameMode::MOTORSPORT, 331, true, "Motorsport parser selected. Core telemetry fields parsed."},
        {GameMode::MOTORSPORT, 332, true, "Motorsport parser selected. Core telemetry fields parsed."},
        {GameMode::MOTORSPORT, 324, false, "Horizon-size packet received while Motorsport is selected."},
        {GameMode::MOTORSPORT, 232, false, "Motorsport Sled packet detected. Set Data Out Packet Format to Dash."},
        {GameMode::MOTORSPORT, 0, false, "Expected Motorsport Dash 331 or 332 bytes, got 0."},
        {GameMode::MOTORSPORT, 333, false, "Expected Motorsport Dash 331 or 332 bytes, got 333."},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(game_mode_value(c.mode)) + " " + std::to_string(c.size));
        // The same filler is used at every size, so only the size can explain why 324 bytes are
        // parsed and 323 refused.
        const QByteArray datagram(c.size, '\x7f');
        const TelemetryRouteResult result = route_telemetry_packet(c.mode, datagram);
        const bool motorsport = c.mode == GameMode::MOTORSPORT;
        // The result and the frame inside it both carry the outcome, size, mode and parser name;
        // the two copies must agree, also for a refused packet.
        EXPECT_EQ(result.parsed, c.parsed);
        EXPECT_EQ(result.frame.parsed, c.parsed);
        EXPECT_EQ(result.details, c.details);
        EXPECT_EQ(result.packet_size, c.size);
        EXPECT_EQ(result.frame.packet_size, c.size);
        EXPECT_EQ(result.game_mode, c.mode);
        EXPECT_EQ(result.frame.game_mode, c.mode);
        EXPECT_EQ(result.parser_name, motorsport ? "Forza Motorsport Dash" : "Forza Horizon Dash");
        EXPECT_EQ(result.frame.parser_name, result.parser_name);
        EXPECT_FALSE(result.frame.drift.has_value());
        if (c.parsed) {
            EXPECT_EQ(result.frame.source_note,
                      motorsport ? "Motorsport Dash core fields parsed." : "Horizon Dash core fields parsed.");
        } else {
            // A refused packet still yields a frame, which carries the reason as its note and has
            // no field set. Walking the descriptor table means a field added there is checked here
            // without changing the test.
            EXPECT_EQ(result.frame.source_note, c.details);
            for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
                EXPECT_FALSE(telemetry_field_value(result.frame, field.name).has_value()) << field.name;
            }
        }
    }
}

// Offsets written by hand, independently of the layout table the parser uses.
struct OffsetCase {
    TelemetryPacketLayout layout;
    int offset;
    float value;
    const char* field;
};

// Covers offsets on both sides of the places where the layouts part. For example, position_x is at
// 244 in Horizon but at 232 in Motorsport, and tire_wear_fl moves from 311 to 312 with the padding
// byte.
TEST(PacketRouter, ReadsFloatFieldsAtTheirOffsets)
{
    const OffsetCase cases[] = {
        {TelemetryPacketLayout::HORIZON_DASH, 8, 8000.0F, "max_rpm"},
        {TelemetryPacketLayout::HORIZON_DASH, 16, 4321.5F, "rpm"},
        {TelemetryPacketLayout::HORIZON_DASH, 28, -9.5F, "accel_z"},
        {TelemetryPacketLayout::HORIZON_DASH, 208, 0.125F, "suspension_travel_meters_rr"},
        {TelemetryPacketLayout::HORIZON_DASH, 236, 3.5F, "smashable_vel_diff"},
        {TelemetryPacketLayout::HORIZON_DASH, 240, 900.0F, "smashable_mass"},
        {TelemetryPacketLayout::HORIZON_DASH, 244, 11.0F, "position_x"},
        {TelemetryPacketLayout::HORIZON_DASH, 260, 250.0F, "power"},
        {TelemetryPacketLayout::HORIZON_DASH, 284, 1.5F, "boost"},
        {TelemetryPacketLayout::HORIZON_DASH, 308, 61.25F, "current_race_time"},
        {TelemetryPacketLayout::MOTORSPORT_DASH, 132, 0.75F, "wheel_in_puddle_fl"},
        {TelemetryPacketLayout::MOTORSPORT_DASH, 232, 11.0F, "position_x"},
        {TelemetryPacketLayout::MOTORSPORT_DASH, 268, 90.0F, "tire_temp_rr"},
        {TelemetryPacketLayout::MOTORSPORT_DASH, 311, 0.25F, "tire_wear_fl"},
        {TelemetryPacketLayout::MOTORSPORT_DASH, 323, 0.5F, "tire_wear_rr"},
        {TelemetryPacketLayout::MOTORSPORT_DASH_PADDED, 312, 0.25F, "tire_wear_fl"},
        {TelemetryPacketLayout::MOTORSPORT_DASH_PADDED, 324, 0.5F, "tire_wear_rr"},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " at " + std::to_string(c.offset));
        // Everything but the poked field is zero, so a read from the wrong place does not give the
        // expected value.
        QByteArray datagram(static_cast<qsizetype>(telemetry_packet_size(c.layout)), '\0');
        poke_float(datagram, c.offset, c.value);
        // Both Motorsport layouts share one mode; the router tells them apart by the datagram's
        // size.
        const GameMode mode =
            c.layout == TelemetryPacketLayout::HORIZON_DASH ? GameMode::HORIZON : GameMode::MOTORSPORT;
        const TelemetryFrame frame = route_telemetry_packet(mode, datagram).frame;
        // The lookup returns a double, and every float converts to double exactly, so comparing
        // for equality is sound.
        EXPECT_EQ(telemetry_field_value(frame, c.field), std::optional<double>(c.value));
    }
}

// Integers with the top bit set show whether a field is read as signed or unsigned: 0xFFFFFFF0
// must come out as 4294967280, where a signed read would give -16.
TEST(PacketRouter, HorizonIntegerBlockAndGameSpecificFields)
{
    QByteArray datagram(324, '\0');
    poke_u32(datagram, 0, 1);                 // is_race_on
    poke_u32(datagram, 4, 0xFFFFFFF0U);       // timestamp_ms, unsigned
    poke_u32(datagram, 116, 1);               // wheel_on_rumble_strip_fl
    poke_u32(datagram, 132, 0xFFFFFFFFU);     // wheel_in_puddle_fl, signed integer in Horizon
    poke_u32(datagram, 232, 0x80000001U);     // car_group, unsigned
    poke_float(datagram, 256, 10.0F);         // speed in m/s
    // The low byte comes first, so 34 12 reads as 0x1234, which is 4660.
    datagram[312] = '\x34';
    datagram[313] = '\x12';                   // lap_number 0x1234
    datagram[314] = '\x03';                   // race_position
    datagram[315] = '\xff';                   // throttle
    datagram[319] = '\x07';                   // gear
    // Steer is a signed byte, so 0x80 is -128, while the throttle byte 0xff above is unsigned and
    // gives 255.
    datagram[320] = '\x80';                   // steer -128
    datagram[322] = '\x7f';                   // normalized_ai_brake_difference

    const TelemetryFrame frame = route_horizon_packet(datagram).frame;
    EXPECT_EQ(frame.is_race_on, true);
    EXPECT_EQ(frame.timestamp_ms, 0xFFFFFFF0LL);
    EXPECT_EQ(frame.wheel_on_rumble_strip_fl, 1);
    ASSERT_TRUE(frame.wheel_in_puddle_fl.has_value());
    // Asking for the integer alternative checks the stored type as well as the value; std::get
    // throws if the field holds a float.
    EXPECT_EQ(std::get<std::int64_t>(*frame.wheel_in_puddle_fl), -1);
    EXPECT_EQ(frame.car_group, 0x80000001LL);
    // The frame holds km/h: 10 m/s times 3.6 is 36.
    EXPECT_EQ(frame.speed, 36.0F);
    EXPECT_EQ(frame.lap_number, 0x1234);
    EXPECT_EQ(frame.race_position, 3);
    EXPECT_EQ(frame.throttle, 255.0F);
    EXPECT_EQ(frame.gear, 7);
    EXPECT_EQ(frame.steer, -128.0F);
    EXPECT_EQ(frame.normalized_ai_brake_difference, 127);
    // Fields that only Motorsport sends must be absent here, not zero, so that a reader can tell
    // "not sent" from a real zero.
    EXPECT_FALSE(frame.tire_wear_fl || frame.tire_wear_fr || frame.tire_wear_rl || frame.tire_wear_rr);
    EXPECT_FALSE(frame.track_ordinal.has_value());
}

// Four wear floats and the track number take 20 bytes and end exactly at the end of the packet:
// 311 + 20 = 331 and 312 + 20 = 332. Only this tail moves with the padding byte.
TEST(PacketRouter, MotorsportTyreWearAndTrackFollowThePadding)
{
    for (const qsizetype size : {qsizetype{331}, qsizetype{332}}) {
        SCOPED_TRACE(size);
        const int wear_start = size == 331 ? 311 : 312;
        QByteArray datagram(size, '\0');
        poke_float(datagram, wear_start + 4, 0.4F);
        // The track number is signed, so 0xFFFFFFFE reads as -2.
        poke_u32(datagram, wear_start + 16, 0xFFFFFFFEU);
        poke_float(datagram, 136, 0.5F);  // puddle depth is a float here
        poke_float(datagram, 244, 10.0F);  // speed in m/s
        // Gear and speed sit 12 bytes earlier than in Horizon (307 against 319, 244 against 256)
        // and stay put for both sizes, as they come before the padding.
        datagram[307] = '\x0b';           // gear

        const TelemetryFrame frame = route_motorsport_packet(datagram).frame;
        EXPECT_EQ(frame.tire_wear_fr, 0.4F);
        EXPECT_EQ(frame.track_ordinal, -2);
        ASSERT_TRUE(frame.wheel_in_puddle_fr.has_value());
        EXPECT_EQ(std::get<float>(*frame.wheel_in_puddle_fr), 0.5F);
        EXPECT_EQ(frame.speed, 36.0F);
        EXPECT_EQ(frame.gear, 11);
        // The smash fields are reported as zero although Motorsport does not send them, whereas
        // the car group is left absent.
        EXPECT_EQ(frame.smashable_vel_diff, 0.0F);
        EXPECT_EQ(frame.smashable_mass, 0.0F);
        EXPECT_FALSE(frame.car_group.has_value());
        EXPECT_FALSE(frame.drift.has_value());
    }
}

// Non-finite values must reach the frame as they are, neither dropped nor replaced. NaN is unequal
// even to itself, hence the isnan check in place of a comparison.
TEST(PacketRouter, NonFiniteFloatsPassThrough)
{
    QByteArray datagram(324, '\0');
    poke_float(datagram, 16, std::numeric_limits<float>::quiet_NaN());
    poke_float(datagram, 20, std::numeric_limits<float>::infinity());
    poke_float(datagram, 24, -std::numeric_limits<float>::infinity());
    const TelemetryFrame frame = route_horizon_packet(datagram).frame;
    EXPECT_TRUE(std::isnan(*frame.rpm));
    EXPECT_EQ(*frame.accel_x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(*frame.accel_y, -std::numeric_limits<float>::infinity());
}

TEST(PacketRouter, GarbageOfEveryLengthNeverBreaksTheRouter)
{
    // Read-outside-the-buffer faults show up under the address sanitizer build.
    std::mt19937 random(1234);
    // The fixed seed gives the same bytes on every run, so a failure at some size can be repeated.
    // The range runs well past the largest accepted size, 332.
    for (qsizetype size = 0; size <= 1600; ++size) {
        QByteArray datagram(size, '\0');
        for (char& byte : datagram) {
            byte = static_cast<char>(random() & 0xFFU);
        }
        for (const GameMode mode : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
            const TelemetryRouteResult result = route_telemetry_packet(mode, datagram);
            const bool accepted = mode == GameMode::HORIZON ? size == 324 : (size == 331 || size == 332);
            // A fatal assertion ends the test at the first wrong size, instead of reporting up to
            // 3202 combinations of size and mode.
            ASSERT_EQ(result.parsed, accepted) << size;
            ASSERT_EQ(result.packet_size, size);
        }
    }
    const QByteArray largest(65507, '\xff');
    EXPECT_FALSE(route_telemetry_packet(GameMode::HORIZON, largest).parsed);
}

// Sets fields that only some layouts carry, such as the car group for Horizon and the tyre wear
// and track for Motorsport, so the round trip can check both what survives and what is lost.
TelemetryFrame sample_frame()
{
    TelemetryFrame frame;
    frame.is_race_on = true;
    frame.timestamp_ms = 123456;
    frame.max_rpm = 8000.0F;
    frame.idle_rpm = 900.0F;
    frame.rpm = 6543.25F;
    frame.accel_x = 1.5F;
    frame.velocity_z = 30.0F;
    frame.tire_slip_ratio_rl = 0.3F;
    frame.wheel_on_rumble_strip_rr = 1;
    // The puddle value is an integer here, although Motorsport packets store it as a float; the
    // round trip covers both forms.
    frame.wheel_in_puddle_rl = TelemetryNumber(std::int64_t{2});
    frame.car_ordinal = 1234;
    frame.car_group = 5;
    frame.smashable_vel_diff = 2.0F;
    frame.speed = 108.0F;
    frame.gear = 4;
    frame.throttle = 200.0F;
    frame.brake = 10.0F;
    frame.steer = -20.0F;
    frame.lap_number = 3;
    frame.tire_wear_rr = 0.9F;
    frame.track_ordinal = 77;
    return frame;
}

TEST(TelemetryPacketWriter, RoundTripsThroughTheParser)
{
    const TelemetryFrame original = sample_frame();
    struct LayoutCase {
        TelemetryPacketLayout layout;
        GameMode mode;
    };
    const LayoutCase cases[] = {
        {TelemetryPacketLayout::HORIZON_DASH, GameMode::HORIZON},
        {TelemetryPacketLayout::MOTORSPORT_DASH, GameMode::MOTORSPORT},
        {TelemetryPacketLayout::MOTORSPORT_DASH_PADDED, GameMode::MOTORSPORT},
    };
    for (const LayoutCase& c : cases) {
        const QByteArray datagram = write_telemetry_packet(original, c.layout);
        // The size is checked first because the router chooses the parser by it; a wrong length
        // would only surface later as a refused packet.
        ASSERT_EQ(static_cast<std::size_t>(datagram.size()), telemetry_packet_size(c.layout));
        const TelemetryFrame parsed = route_telemetry_packet(c.mode, datagram).frame;
        ASSERT_TRUE(parsed.parsed);
        EXPECT_EQ(parsed.rpm, original.rpm);
        EXPECT_EQ(parsed.gear, original.gear);
        EXPECT_EQ(parsed.throttle, original.throttle);
        EXPECT_EQ(parsed.steer, original.steer);
        EXPECT_EQ(parsed.lap_number, original.lap_number);
        // Speed travels as m/s, 108 km/h being 30 m/s, so converting there and back may round; the
        // fields above are compared exactly.
        EXPECT_NEAR(*parsed.speed, 108.0F, 1e-4);
        // The lookup gives a double for either stored type, so one check serves the integer of
        // Horizon and the float of Motorsport.
        EXPECT_EQ(telemetry_field_value(parsed, "wheel_in_puddle_rl"), 2.0);
        // Fields this layout does not carry stay absent (or zero for the smash block).
        if (c.mode == GameMode::HORIZON) {
            EXPECT_EQ(parsed.car_group, 5);
            EXPECT_FALSE(parsed.track_ordinal.has_value());
        } else {
            EXPECT_EQ(parsed.track_ordinal, 77);
            EXPECT_EQ(parsed.tire_wear_rr, 0.9F);
            // The original had 2.0; the zero shows that the value was not carried over.
            EXPECT_EQ(parsed.smashable_vel_diff, 0.0F);
        }
    }
}

}  // namespace
}  // namespace orv

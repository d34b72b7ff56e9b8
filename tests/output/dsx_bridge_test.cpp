/*
 * Runs a DsxUdpBridge against a real loopback socket and compares the JSON datagrams it sends with
 * expected text. Payloads go in through send(), are turned into a lasting base state or a timed
 * overlay for a trigger, and come out as one datagram describing both triggers. The bridge keeps
 * this state between sends, so the order of sends within a test matters. Time comes from a manual
 * clock, which lets overlay expiry be checked to the millisecond. The first tests check the
 * message text and number conversions without a socket.
 */
#include "common/clock.h"
#include "output/dsx_field_reading.h"
#include "output/dsx_udp_bridge.h"
#include "output/dsx_wire_message.h"
#include "output/event_builders.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QUdpSocket>

#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

// A loopback UDP socket on a free port (or the one given) standing in for DSX.
class DsxListener {
public:
    explicit DsxListener(std::int64_t port = 0)
    {
        // Port 0 lets the system pick a free port, which port() then reports. DontShareAddress
        // keeps another socket from binding the same port and taking the datagrams.
        bound_ = socket_.bind(QHostAddress::LocalHost, static_cast<quint16>(port), QAbstractSocket::DontShareAddress);
    }
    bool bound() const { return bound_; }
    std::int64_t port() const { return socket_.localPort(); }

    // The next datagram within the wait, or nothing.
    std::optional<std::string> receive(int wait_ms = 2000)
    {
        // A datagram that is already queued is returned at once; the wait applies when the queue
        // is empty. Tests that expect silence pass a short wait, since they always sit it out in
        // full.
        if (!socket_.hasPendingDatagrams() && !socket_.waitForReadyRead(wait_ms)) {
            return std::nullopt;
        }
        // The buffer takes the size of the waiting datagram, so nothing is cut off. Reading
        // removes that one datagram, and the next call sees the one after it.
        QByteArray datagram(socket_.pendingDatagramSize(), '\0');
        socket_.readDatagram(datagram.data(), datagram.size());
        return datagram.toStdString();
    }

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

// Builds the expected message from the part of each parameter list that varies. With left "13,0,5"
// the first list becomes [0,1,13,0,5]; the second number is 1 for the left trigger and 2 for the
// right.
std::string wire(const std::string& left, const std::string& right)
{
    return R"({"instructions":[{"type":1,"parameters":[0,1,)" + left + R"(]},{"type":1,"parameters":[0,2,)" +
           right + "]}]}";
}

// The parameter tail of DsxTriggerState::normal(), a trigger with no effect on it.
const std::string FREE = "0";

std::string loopback_target(std::int64_t port)
{
    return "127.0.0.1:" + std::to_string(port);
}

// Gives every test a new listener and bridge, so totals, base states and overlays start empty. The
// clock is declared before the bridge because the bridge is built with it and follows its later
// changes; swapping the two would hand over a clock that is not yet constructed.
class DsxBridgeTest : public ::testing::Test {
protected:
    DsxBridgeResult send(const std::vector<OutputEventPayload>& payloads, const std::string& host = "127.0.0.1")
    {
        return bridge.send(payloads, host, listener.port());
    }

    // A brake of `force` (up to 8: sent as that strength) to any target.
    DsxBridgeResult brake_to(int force, const std::string& host, std::int64_t port)
    {
        return bridge.send(std::vector{trigger_brake({.force = static_cast<double>(force)}, wall)}, host, port);
    }

    // Stands still unless a test moves it, so time spent waiting on the socket cannot expire an
    // overlay.
    ManualMonotonicClock clock{100.0};
    ManualWallClock wall{1'700'000'000'000};
    DsxListener listener;
    DsxUdpBridge bridge{clock};
};

TEST(DsxWireMessage, CompactJsonLeftThenRight)
{
    // The JSON is written out in full here, which ties down the format that wire() repeats for the
    // other tests. Resistance gives 13, zone, strength; vibration gives 23, zone, amplitude,
    // frequency.
    EXPECT_EQ(dsx_wire_message(DsxTriggerState::resistance(4, 5), DsxTriggerState::normal()),
        R"({"instructions":[{"type":1,"parameters":[0,1,13,4,5]},{"type":1,"parameters":[0,2,0]}]})");
    EXPECT_EQ(dsx_wire_message(DsxTriggerState::normal(), DsxTriggerState::vibration(1, 8, 40)),
        wire(FREE, "23,1,8,40"));
}

TEST(DsxFieldReading, ConversionsAtTheirEdges)
{
    // A start byte is scaled from 0..255 to zones 0..9 and rounded: 128 * 9 / 255 = 4.518 gives 5.
    // The optional second argument is the lowest zone allowed, which raises byte 0 to zone 1.
    EXPECT_EQ(dsx_start_zone_from_byte(0), 0);
    EXPECT_EQ(dsx_start_zone_from_byte(0, 1), 1);
    EXPECT_EQ(dsx_start_zone_from_byte(14), 0);  // 0.494
    EXPECT_EQ(dsx_start_zone_from_byte(128), 5);  // 4.518
    EXPECT_EQ(dsx_start_zone_from_byte(255), 9);
    // Forces up to 8 pass through and larger ones are scaled by 8 / 255. Strength therefore drops
    // between 8 and 9: 9 * 8 / 255 = 0.28 rounds to 0, while 200 gives 6.27 and so 6.
    EXPECT_EQ(dsx_strength_from_force(8), 8);  // small forces are already strengths
    EXPECT_EQ(dsx_strength_from_force(9), 0);  // 0.28 once scaled
    EXPECT_EQ(dsx_strength_from_force(200), 6);
    EXPECT_EQ(dsx_strength_from_force(255), 8);
    // Percentages scale to 0..8, so 70 gives 5.6 and rounds to 6. Zero stays zero, but a nonzero
    // input yields at least 1, so a faint effect is still felt.
    EXPECT_EQ(dsx_amplitude_from_percent(0), 0);
    EXPECT_EQ(dsx_amplitude_from_percent(1), 1);  // never scaled down to nothing
    EXPECT_EQ(dsx_amplitude_from_percent(70), 6);
    EXPECT_EQ(dsx_amplitude_from_percent(100), 8);
    EXPECT_EQ(dsx_amplitude_from_byte(0), 0);
    EXPECT_EQ(dsx_amplitude_from_byte(1), 1);
    EXPECT_EQ(dsx_amplitude_from_byte(128), 4);
    EXPECT_EQ(dsx_amplitude_from_byte(255), 8);
}

TEST(DsxFieldReading, SidesAndFieldTexts)
{
    struct SideCase {
        std::optional<std::string_view> text;
        bool left;
        bool right;
    };
    // Side texts are trimmed and compared without regard to case. Words, single letters and the
    // numbers -1, 1 and 0 are accepted; a missing text means both sides, just like "both".
    for (const SideCase& c : std::vector<SideCase>{{" Left ", true, false}, {"L", true, false},
             {"-1", true, false}, {"RIGHT", false, true}, {"r", false, true}, {" 1", false, true},
             {"both", true, true}, {"0", true, true}, {std::nullopt, true, true}}) {
        const DsxSides sides = dsx_sides_from_text(c.text);
        EXPECT_EQ(sides.left, c.left) << c.text.value_or("(missing)");
        EXPECT_EQ(sides.right, c.right) << c.text.value_or("(missing)");
    }

    // The values cover a fraction, a number above the range, a word, padding and the non-finite
    // forms.
    const OutputEventPayload payload{"X", {{"half", "2.5"}, {"big", "300"}, {"word", "abc"}, {"padded", " 7 "},
                                              {"inf", "-inf"}, {"nan", "nan"}}};
    // The field's numbers are lowest value, highest value and default, in that order.
    struct FieldCase {
        DsxIntField field;
        std::int64_t expected;
    };
    // The default serves a missing key alone: "missing" gives 3. A key that is present but
    // unreadable gives the low bound here, so "abc" with range 1..40 and default 40 becomes 1.
    // Numbers outside the range are clamped, as 300 becomes 255.
    for (const FieldCase& c : std::vector<FieldCase>{{{"half", 0, 9, 5}, 2}, {{"big", 0, 255, 5}, 255},
             {{"word", 1, 40, 40}, 1}, {{"padded", 0, 9, 0}, 7}, {{"missing", 1, 9, 3}, 3},
             {{"inf", 0, 8, 4}, 0}, {{"nan", 1, 9, 4}, 1}}) {
        EXPECT_EQ(read_dsx_int_field(payload, c.field), c.expected) << c.field.key;
    }
}

// Each case starts from a fresh bridge and checks the one datagram it sends.
TEST_F(DsxBridgeTest, TranslatesEachTriggerEvent)
{
    struct Case {
        std::string label;
        std::vector<OutputEventPayload> payloads;
        std::string expected;
    };
    // The brake cases show the order of choice: vibration needs both amplitude and frequency, then
    // pulse needs a rate, and what remains is plain resistance from the force. For example, force
    // 100 with frequency 0 gives 100 * 8 / 255 = 3.14, so "13,0,3". Pulse 128 becomes amplitude 4,
    // and its rate of 100 is capped at 40. Effects that vibrate start at zone 1 or higher, while
    // resistance may start at zone 0.
    const std::vector<Case> cases = {
        {"small brake force is the strength", {trigger_brake({.force = 5}, wall)}, wire("13,0,5", FREE)},
        {"large brake force is scaled, start byte to zone",
            {trigger_brake({.force = 200, .start = 128}, wall)}, wire("13,5,6", FREE)},
        {"vibration frequency capped at 40, start zone at least 1",
            {trigger_brake({.force = 200, .vibrate_amp = 3, .vibrate_freq = 60}, wall)}, wire("23,1,3,40", FREE)},
        {"vibration needs a frequency, else resistance",
            {trigger_brake({.force = 100, .vibrate_amp = 3, .vibrate_freq = 0}, wall)}, wire("13,0,3", FREE)},
        {"pulse becomes vibration", {trigger_brake({.force = 200, .pulse = 128, .pulse_rate = 100}, wall)},
            wire("23,1,4,40", FREE)},
        {"pulse without rate falls through", {trigger_brake({.force = 0, .pulse = 128}, wall)}, wire(FREE, FREE)},
        {"throttle drives the right trigger", {trigger_throttle({.force = 255, .start = 255}, wall)},
            wire(FREE, "13,9,8")},
        {"gear shift on R overlays only the right trigger",
            {trigger_brake({.force = 5}, wall), trigger_gear_shift({.side = "R", .strength = 70, .duration_ms = 45}, wall)},
            wire("13,0,5", "23,1,6,40")},
        {"gear shift on L with a start byte",
            {trigger_gear_shift({.side = "L", .strength = 100, .start = 255}, wall)}, wire("23,9,8,40", FREE)},
        {"gear shift of strength 0 changes nothing",
            {trigger_throttle({.force = 5}, wall), trigger_gear_shift({.strength = 0}, wall)}, wire(FREE, "13,0,5")},
        {"collision kick without a side hits both",
            {trigger_event("TRIGGER_COLLISION_KICK", {{"strength", std::int64_t{50}}, {"durationMs", std::int64_t{90}}},
                wall)},
            wire("23,1,4,40", "23,1,4,40")},
        {"impact tick on the right only",
            {trigger_event("TRIGGER_IMPACT_TICK", {{"amp", std::int64_t{5}}, {"freq", std::int64_t{25}},
                                                      {"startZone", std::int64_t{3}}, {"durationMs", std::int64_t{60}}},
                wall)},
            wire(FREE, "23,3,5,25")},
        {"impact tick defaults",
            {trigger_event("TRIGGER_IMPACT_TICK", {{"amp", std::int64_t{2}}}, wall)}, wire(FREE, "23,1,2,40")},
        {"kerb buzz per side",
            {trigger_event("TRIGGER_KERB_BUZZ",
                {{"left", std::int64_t{1}}, {"right", std::int64_t{0}}, {"leftAmp", std::int64_t{4}},
                    {"leftFreq", std::int64_t{30}}, {"leftStartZone", std::int64_t{2}}, {"rightAmp", std::int64_t{8}},
                    {"rightFreq", std::int64_t{30}}, {"rightStartZone", std::int64_t{2}}},
                wall)},
            wire("23,2,4,30", FREE)},
        {"name compared trimmed and in any case",
            {OutputEventPayload{" trigger_brake ", {{"force", "7"}}}}, wire("13,0,7", FREE)},
        {"unreadable force is no force", {OutputEventPayload{"TRIGGER_BRAKE", {{"force", "strong"}}}},
            wire(FREE, FREE)},
        {"later brake replaces the earlier one",
            {trigger_brake({.force = 5}, wall), trigger_brake({.force = 0}, wall)}, wire(FREE, FREE)},
    };
    for (const Case& c : cases) {
        // A shared bridge would carry the brake or overlay of one case into the next and change
        // its expected text. The clock can be shared because this test never moves it.
        DsxUdpBridge fresh(clock);
        const DsxBridgeResult result = fresh.send(c.payloads, "127.0.0.1", listener.port());
        EXPECT_TRUE(result.sent) << c.label << ": " << result.details;
        // The listener is shared by the cases, so this read also empties it for the next one. A
        // second datagram from one case would turn up as a mismatch in the case after it.
        EXPECT_EQ(listener.receive(), c.expected) << c.label;
    }
}

TEST_F(DsxBridgeTest, ResultTextsAndCounts)
{
    const std::string target = loopback_target(listener.port());
    // Neither payload is translated by send(). That includes the one from trigger_reset():
    // clearing the triggers goes through the bridge's own reset() instead.
    const std::vector<OutputEventPayload> unhandled = {road_bumps({.left = 0.5, .right = 0.5}), trigger_reset(wall)};

    const DsxBridgeResult nothing = send(unhandled);
    EXPECT_FALSE(nothing.sent);
    EXPECT_EQ(nothing.details, "no DSX-compatible payloads; ignored=2");
    EXPECT_EQ(nothing.sent_count, 0);
    EXPECT_EQ(nothing.ignored_count, 2);
    // When no payload is handled, not even the unchanged state is sent.
    EXPECT_EQ(listener.receive(150), std::nullopt);

    // A gear shift of strength 0 still counts as handled although it changes nothing, so the text
    // says 2 payloads and one is ignored. sent_count and total count datagrams instead, hence 1
    // for both.
    const DsxBridgeResult mixed =
        send({road_bumps({.left = 0.5, .right = 0.5}), trigger_gear_shift({.strength = 0}, wall),
            trigger_throttle({.force = 0}, wall)});
    EXPECT_TRUE(mixed.sent);
    EXPECT_EQ(mixed.details, "DSX UDP 2 payload(s) sent to " + target + " total=1");
    EXPECT_EQ(mixed.sent_count, 1);
    EXPECT_EQ(mixed.ignored_count, 1);
    EXPECT_EQ(listener.receive(), wire(FREE, FREE));

    const DsxBridgeResult blank_host = send({trigger_brake({.force = 1}, wall)}, "   ");
    EXPECT_EQ(blank_host.details, "DSX UDP 1 payload(s) sent to " + target + " total=2");
    const DsxBridgeResult padded_host = send({trigger_brake({.force = 1}, wall)}, " 127.0.0.1 ");
    EXPECT_EQ(padded_host.details, "DSX UDP 1 payload(s) sent to " + target + " total=3");
    EXPECT_EQ(bridge.total_sent(), 3);
}

TEST_F(DsxBridgeTest, BaseStatesPersistAcrossSendsUntilReset)
{
    send({trigger_brake({.force = 5}, wall)});
    EXPECT_EQ(listener.receive(), wire("13,0,5", FREE));
    // The throttle payload says nothing about the brake, yet the left trigger keeps its 5: each
    // datagram carries the full state of both triggers.
    send({trigger_throttle({.force = 3}, wall)});
    EXPECT_EQ(listener.receive(), wire("13,0,5", "13,0,3"));

    // The overlay hides the base states of both triggers without replacing them. Strength 100
    // gives amplitude 8.
    send({trigger_gear_shift({.side = "both", .strength = 100}, wall)});
    EXPECT_EQ(listener.receive(), wire("23,1,8,40", "23,1,8,40"));

    // Reset clears base states and overlays and sends the result as a datagram of its own. It
    // counts in the total, so three sends and one reset make 4.
    const DsxBridgeResult reset = bridge.reset("", listener.port());
    EXPECT_TRUE(reset.sent);
    EXPECT_EQ(reset.details, "DSX UDP reset sent to " + loopback_target(listener.port()) + " total=4");
    EXPECT_EQ(reset.sent_count, 1);
    EXPECT_EQ(listener.receive(), wire(FREE, FREE));

    // The clock has not moved, so the gear shift would still show if reset had left it in place.
    // The left trigger stays free because the earlier brake is gone as well.
    send({trigger_throttle({.force = 3}, wall)});
    EXPECT_EQ(listener.receive(), wire(FREE, "13,0,3"));
}

TEST_F(DsxBridgeTest, ResetOfAFreshBridgeStillSends)
{
    // There is no state to clear, but the datagram must go out anyway: the receiver may still hold
    // an effect that this bridge knows nothing about.
    const DsxBridgeResult reset = bridge.reset("127.0.0.1", listener.port());
    EXPECT_TRUE(reset.sent);
    EXPECT_EQ(listener.receive(), wire(FREE, FREE));
}

TEST_F(DsxBridgeTest, OverlayEndsAtTheFirstSendAfterItsExpiry)
{
    // The overlay starts at 100.000 s and lasts 45 ms, so it ends at 100.045 s.
    send({trigger_brake({.force = 5}, wall), trigger_gear_shift({.side = "R", .strength = 70, .duration_ms = 45}, wall)});
    EXPECT_EQ(listener.receive(), wire("13,0,5", "23,1,6,40"));

    // At 100.040 s the overlay has 5 ms left. A new brake value changes the left trigger and
    // leaves the right one's overlay alone.
    clock.advance_seconds(0.040);
    send({trigger_brake({.force = 6}, wall)});
    EXPECT_EQ(listener.receive(), wire("13,0,6", "23,1,6,40"));

    // Nothing is sent when it expires; the overlay lingers until the next send.
    clock.advance_seconds(0.010);
    // The clock now reads 100.050 s, past the end of the overlay, but the bridge has no timer that
    // would send by itself.
    EXPECT_EQ(listener.receive(150), std::nullopt);
    EXPECT_TRUE(bridge.board().overlay(DsxTrigger::right).has_value());
    // This send drops the expired overlay before it builds the message, so the right trigger goes
    // back to its free base state.
    send({trigger_brake({.force = 6}, wall)});
    EXPECT_EQ(listener.receive(), wire("13,0,6", FREE));
    EXPECT_FALSE(bridge.board().overlay(DsxTrigger::right).has_value());
}

TEST_F(DsxBridgeTest, OverlayDurationsAreBounded)
{
    struct Case {
        std::string label;
        OutputEventPayload payload;
        double still_on_at;  // seconds after the send
        // This is the exact duration, so an overlay must count as over when the clock reaches its
        // end, not just once it has passed it.
        double off_at;
    };
    // Kick durations are held to 20..300 ms, with 80 ms when none is given. The kerb event carries
    // no duration and gets a fixed 180 ms.
    const std::vector<Case> cases = {
        {"kick capped at 300 ms",
            trigger_event("TRIGGER_COLLISION_KICK",
                {{"side", "right"}, {"strength", std::int64_t{50}}, {"durationMs", std::int64_t{5000}}}, wall),
            0.299, 0.300},
        {"kick at least 20 ms",
            trigger_event("TRIGGER_COLLISION_KICK",
                {{"side", "right"}, {"strength", std::int64_t{50}}, {"durationMs", std::int64_t{1}}}, wall),
            0.019, 0.020},
        {"kick defaults to 80 ms",
            trigger_event("TRIGGER_COLLISION_KICK", {{"side", "right"}, {"strength", std::int64_t{50}}}, wall), 0.079,
            0.080},
        {"kerb lasts 180 ms",
            trigger_event("TRIGGER_KERB_BUZZ",
                {{"right", std::int64_t{1}}, {"rightAmp", std::int64_t{3}}, {"rightFreq", std::int64_t{20}}}, wall),
            0.179, 0.180},
    };
    for (const Case& c : cases) {
        // A clock per case lets the times below be set as absolute values, 50 s plus the offset.
        // It is declared before the bridge so that it outlives it.
        ManualMonotonicClock case_clock(50.0);
        DsxUdpBridge fresh(case_clock);
        fresh.send(std::vector{c.payload}, "127.0.0.1", listener.port());
        // Takes the datagram that started the overlay off the queue; otherwise the checks below
        // would read it in place of their own.
        ASSERT_TRUE(listener.receive().has_value()) << c.label;

        case_clock.set_seconds(50.0 + c.still_on_at);
        // A throttle of force 0 makes the bridge send without putting anything on either trigger.
        // What differs from two free triggers must then come from the overlay.
        fresh.send(std::vector{trigger_throttle({.force = 0}, wall)}, "127.0.0.1", listener.port());
        EXPECT_NE(listener.receive(), wire(FREE, FREE)) << c.label;

        case_clock.set_seconds(50.0 + c.off_at);
        fresh.send(std::vector{trigger_throttle({.force = 0}, wall)}, "127.0.0.1", listener.port());
        EXPECT_EQ(listener.receive(), wire(FREE, FREE)) << c.label;
    }
}

TEST_F(DsxBridgeTest, KerbOffRemovesOnlyKerbOverlays)
{
    // Amplitude, frequency and zone are the same for both sides, so the two arguments alone decide
    // which trigger buzzes.
    const auto kerb = [this](std::int64_t left, std::int64_t right) {
        return trigger_event("TRIGGER_KERB_BUZZ",
            {{"left", left}, {"right", right}, {"leftAmp", std::int64_t{4}}, {"leftFreq", std::int64_t{30}},
                {"leftStartZone", std::int64_t{1}}, {"rightAmp", std::int64_t{4}}, {"rightFreq", std::int64_t{30}},
                {"rightStartZone", std::int64_t{1}}},
            wall);
    };
    // The kerb payload follows the kick in the same send and has its left side off. That must not
    // remove the kick from the left trigger.
    send({trigger_event("TRIGGER_COLLISION_KICK",
              {{"side", "left"}, {"strength", std::int64_t{100}}, {"durationMs", std::int64_t{200}}}, wall),
        kerb(0, 1)});
    EXPECT_EQ(listener.receive(), wire("23,1,8,40", "23,1,4,30"));

    // The clock has not moved, so the right overlay vanishes because the kerb was turned off and
    // not because it ran out. The kick on the left survives, as it did not come from a kerb event.
    send({kerb(0, 0)});
    EXPECT_EQ(listener.receive(), wire("23,1,8,40", FREE));

    // A kerb turning on replaces whatever overlay the trigger had.
    send({kerb(1, 0)});
    EXPECT_EQ(listener.receive(), wire("23,1,4,30", FREE));
    // The overlay now on the left trigger has sequence 0, although two others were set before it.
    EXPECT_EQ(bridge.board().overlay(DsxTrigger::left)->sequence, 0);
}

TEST_F(DsxBridgeTest, FailuresAreResultsAndTheNextSendRecovers)
{
    const std::vector<OutputEventPayload> brake = {trigger_brake({.force = 5}, wall)};
    struct Case {
        std::string label;
        std::string host;
        std::int64_t port;
    };
    // Port 70000 has to be refused before it is narrowed to 16 bits, where it would become 4464
    // and look valid. Names under .invalid are reserved and never resolve. The IPv6 loopback
    // address is a failure too, even though it names this machine.
    for (const Case& c : std::vector<Case>{{"unresolvable host", "no-such-host.invalid", listener.port()},
             {"IPv6 host", "::1", listener.port()}, {"port out of range", "127.0.0.1", 70000},
             {"port zero", "127.0.0.1", 0}}) {
        const DsxBridgeResult result = bridge.send(brake, c.host, c.port);
        EXPECT_FALSE(result.sent) << c.label;
        EXPECT_EQ(result.sent_count, 0) << c.label;
        // rfind with position 0 tests whether the text starts with the prefix. The next check asks
        // for some reason after it, whose wording may depend on the system.
        EXPECT_EQ(result.details.rfind("DSX UDP send failed: ", 0), 0u) << c.label << ": " << result.details;
        EXPECT_GT(result.details.size(), std::string("DSX UDP send failed: ").size()) << c.label;
    }
    // Failed sends leave the total alone, so the first success below reports total=1.
    EXPECT_EQ(bridge.total_sent(), 0);

    // The same bridge is used again on purpose: a failure must not leave it unable to reach a good
    // target.
    const DsxBridgeResult recovered = send(brake);
    EXPECT_TRUE(recovered.sent) << recovered.details;
    EXPECT_EQ(recovered.details, "DSX UDP 1 payload(s) sent to " + loopback_target(listener.port()) + " total=1");
    EXPECT_EQ(listener.receive(), wire("13,0,5", FREE));
}

TEST_F(DsxBridgeTest, EachSendGoesToTheTargetItNames)
{
    DsxListener other;
    struct Case {
        std::string host;
        std::int64_t port;
        // Points to one of the two listeners above, which outlive the table.
        DsxListener* receiver;
    };
    // Back and forth between ports, and between the names of one target.
    const std::vector<Case> cases = {{"127.0.0.1", listener.port(), &listener}, {"127.0.0.1", other.port(), &other},
        {"", listener.port(), &listener}, {"localhost", listener.port(), &listener},
        {" localhost ", other.port(), &other}, {"127.0.0.1", listener.port(), &listener}};
    // Each case sends a different force, so a late or misdirected datagram cannot pass for the
    // right one. The six cases use 1 to 6; beyond 8 the force would be scaled and no longer match
    // the expected text.
    int force = 0;
    for (const Case& c : cases) {
        ++force;
        const DsxBridgeResult result = brake_to(force, c.host, c.port);
        EXPECT_TRUE(result.sent) << c.host << ":" << c.port << ": " << result.details;
        EXPECT_EQ(c.receiver->receive(), wire("13,0," + std::to_string(force), FREE)) << c.host << ":" << c.port;
    }
    // Both queues must be empty by now. A leftover would mean that some state went to more than
    // one target.
    EXPECT_EQ(listener.receive(150), std::nullopt);
    EXPECT_EQ(other.receive(150), std::nullopt);
}

// DSX not running yet is no failure: the state goes out and is counted as
// before, and once DSX listens the next state reaches it.
TEST_F(DsxBridgeTest, ADsxNobodyRunsIsNoFailureAndALateOneGetsTheNextState)
{
    std::int64_t port = 0;
    {
        // The listener exists just long enough to find a free port. Leaving the block closes its
        // socket, so nobody listens there during the sends that follow.
        const DsxListener gone;
        port = gone.port();
    }
    // One send would not be enough: on some systems the "port unreachable" answer to a datagram is
    // reported as an error on a later call of the same socket. Four in a row check that it does
    // not fail a later send.
    for (int force = 1; force <= 4; ++force) {
        const DsxBridgeResult result = brake_to(force, "127.0.0.1", port);
        EXPECT_TRUE(result.sent) << result.details;
        EXPECT_EQ(result.details, "DSX UDP 1 payload(s) sent to " + loopback_target(port) +
                                      " total=" + std::to_string(force));
    }
    // Binds the very port the bridge has been sending to. The assertion below stops the test if
    // the port could not be bound again.
    DsxListener late(port);
    ASSERT_TRUE(late.bound());
    EXPECT_TRUE(brake_to(7, "127.0.0.1", port).sent);
    EXPECT_EQ(late.receive(), wire("13,0,7", FREE));
    // The four datagrams that nobody received count just like the fifth.
    EXPECT_EQ(bridge.total_sent(), 5);
}

TEST_F(DsxBridgeTest, CloseDropsTheSocketAndSendingReopensIt)
{
    send({trigger_brake({.force = 5}, wall)});
    EXPECT_TRUE(listener.receive().has_value());
    // The second call finds the socket already closed and must do no harm.
    bridge.close();
    bridge.close();
    // No reopening call is needed, since send() opens a socket again when it has none.
    const DsxBridgeResult again = send({trigger_brake({.force = 4}, wall)});
    EXPECT_TRUE(again.sent);
    EXPECT_EQ(listener.receive(), wire("13,0,4", FREE));
}

}  // namespace
}  // namespace orv

/*
 * Exercises the event sender and the output runtime with real UDP sockets on the loopback address
 * and a small child program in place of the output server. The sender turns payloads into ASCII
 * datagrams, or only describes them in a dry run, and has to recover after a failed send. The
 * runtime sits above it: it sends live only while a server it started is running, restarts that
 * server when the settings change, and resets the triggers on close. The event port always belongs
 * to the test's own listener, so the datagrams can be read back. Clock and pauses are injected,
 * which keeps times predictable and the tests quick.
 */
#include "common/clock.h"
#include "common/platform_paths.h"
#include "common/sleeper.h"
#include "output/haptic_event_builders.h"
#include "output/output_event_sender.h"
#include "output/output_runtime.h"
#include "output_service_test_package.h"
#include "support/process_udp_sockets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>

#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::TestPackage;

// Records the pauses instead of taking them.
class RecordingSleeper final : public Sleeper {
public:
    void sleep_seconds(double seconds) override { pauses.push_back(seconds); }
    // Kept in call order, so a test can check both the lengths and the sequence of the pauses.
    std::vector<double> pauses;
};

// A UDP socket on a free loopback port standing in for the output server's
// event port.
class EventListener {
public:
    explicit EventListener(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost),
                           std::uint16_t port = 0)
    {
        // Port 0 lets the system pick a free one. Refusing to share the address keeps another
        // socket from binding the same port and taking datagrams meant for this listener. A failed
        // bind is not reported here but shows up as port 0.
        socket_.bind(address, port, QAbstractSocket::DontShareAddress);
    }
    explicit EventListener(std::uint16_t port) : EventListener(QHostAddress(QHostAddress::LocalHost), port) {}
    // 0 when the socket could not be bound.
    std::uint16_t port() const { return socket_.localPort(); }

    // Every datagram that arrives within the wait, as text.
    std::vector<std::string> receive(std::size_t expected, int wait_ms = 2000)
    {
        std::vector<std::string> messages;
        // The wait starts afresh for each arrival, so it limits the silence between datagrams and
        // not the total time. When it runs out the list is simply shorter, and the caller's
        // comparison fails.
        while (messages.size() < expected && socket_.waitForReadyRead(wait_ms)) {
            // One wake-up can stand for several datagrams, so everything pending is read at once.
            // The result may therefore hold more than was expected, which lets exact comparisons
            // catch surplus events.
            while (socket_.hasPendingDatagrams()) {
                // The buffer gets the size of the next datagram, because a read into a smaller one
                // would drop the rest of it.
                QByteArray datagram(socket_.pendingDatagramSize(), '\0');
                socket_.readDatagram(datagram.data(), datagram.size());
                messages.push_back(datagram.toStdString());
            }
        }
        return messages;
    }

private:
    QUdpSocket socket_;
};

std::string name_of(const std::string& message)
{
    // With no bar in the message, find gives npos and substr returns the whole text, which is
    // right for events without parameters.
    return message.substr(0, message.find('|'));
}

std::vector<std::string> names_of(const std::vector<std::string>& messages)
{
    std::vector<std::string> names;
    for (const std::string& message : messages) {
        names.push_back(name_of(message));
    }
    return names;
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

TEST(OutputEventSender, DryRunEmptyAndLiveSends)
{
    EventListener listener;
    OutputEventSender sender("127.0.0.1", listener.port());
    const std::vector<OutputEventPayload> payloads = {
        road_bumps({.left = 0.25, .right = 0.5}),
        OutputEventPayload{"NOTE", {{"text", "caf\xc3\xa9 \xed\x95\x9c"}}},
    };

    // The live flag is set, yet an empty list has its own result and leaves nothing for the
    // listener to receive.
    const OutputEventSendResult empty = sender.send({}, true);
    EXPECT_EQ(empty.message, "No output event payloads to send.");
    EXPECT_EQ(empty.details, "Payload list is empty.");

    // A dry run reports the count, the target and the first message only. Had it sent anything,
    // the exact comparison at the end of this test would find extra datagrams.
    const OutputEventSendResult dry = sender.send(payloads, false);
    EXPECT_EQ(dry.message, "Output event UDP send ready.");
    EXPECT_EQ(dry.details, "Dry-run only. 2 payload(s) prepared for UDP. First target: 127.0.0.1:" +
                               std::to_string(listener.port()) + ". First: ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10");
    EXPECT_EQ(dry.sent_count, 0);

    const OutputEventSendResult live = sender.send(payloads, true);
    EXPECT_EQ(live.message, "Output event UDP payloads sent.");
    EXPECT_EQ(live.details, "2 payload(s) sent to 127.0.0.1.");
    EXPECT_EQ(live.sent_count, 2);
    // One '?' per non-ASCII character, not per byte.
    EXPECT_EQ(listener.receive(2), (std::vector<std::string>{"ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10",
                                                             "NOTE|text=caf? ?"}));
}

TEST(OutputEventSender, AFailedSendIsReportedAndTheNextSendWorks)
{
    EventListener listener;
    OutputEventSender sender("127.0.0.1", listener.port());
    // A UDP datagram over IPv4 holds at most 65507 bytes of data, so the system refuses the
    // 70000-byte text. The valid event behind it is there to show that the batch stops at the
    // failure.
    const std::vector<OutputEventPayload> oversized = {
        OutputEventPayload{"BIG", {{"blob", std::string(70000, 'x')}}},
        road_bumps({.left = 0.0, .right = 0.0}),
    };
    const OutputEventSendResult failed = sender.send(oversized, true);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, "Output event UDP send failed.");
    EXPECT_FALSE(failed.details.empty());
    // The count stays 0, so the second event was not sent after the first one failed.
    EXPECT_EQ(failed.sent_count, 0);

    const std::vector<OutputEventPayload> small = {road_bumps({.left = 0.0, .right = 0.0})};
    EXPECT_TRUE(sender.send(small, true).ok);
    // The listener has not been read until now, so an event that slipped out of the failed batch
    // would be waiting here as a second name.
    EXPECT_EQ(names_of(listener.receive(1)), (std::vector<std::string>{"ROAD_BUMPS"}));
}

TEST(OutputEventSender, SendingToAPortNobodyListensOnNeverBreaksTheNextSend)
{
    std::uint16_t closed_port = 0;
    {
        // The socket closes at the end of this block, which leaves a port number that was free a
        // moment ago and has no listener.
        EventListener gone;
        closed_port = gone.port();
    }
    OutputEventSender sender("127.0.0.1", closed_port);
    const std::vector<OutputEventPayload> payloads = {road_bumps({.left = 0.0, .right = 0.0})};
    // The system may report the refused datagram on a later send; either way
    // the result says so and the sender recovers.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const OutputEventSendResult result = sender.send(payloads, true);
        EXPECT_TRUE(result.ok || result.message == "Output event UDP send failed.") << result.details;
    }
}

// The sockets opened since `before` are the listener's and the sender's, both
// on `loopback`.
void expect_listener_and_sender_on(const std::vector<test::OpenUdpSocket>& before, const QHostAddress& loopback)
{
    // The result is used without a check, so callers must first have found that this system can
    // list sockets; they do so when they take their own list. A count other than two also reveals
    // a socket left over from an earlier failure.
    const std::vector<test::OpenUdpSocket> added = test::sockets_added(before, *test::own_open_udp_sockets());
    EXPECT_EQ(added.size(), 2U) << "the listener and the sender";
    for (const test::OpenUdpSocket& socket : added) {
        EXPECT_EQ(socket.address, loopback) << socket.text();
    }
}

// The output server is on this machine, and so is the socket the sender
// opens to reach it: nothing of it can be reached from the network.
TEST(OutputEventSender, ItsSocketIsOnTheLoopbackAddressOnly)
{
    // Taken before the listener and the sender exist, so that both count as added later.
    const std::optional<std::vector<test::OpenUdpSocket>> before = test::own_open_udp_sockets();
    if (!before) {
        GTEST_SKIP() << "this system does not list a program's sockets";
    }
    EventListener listener;
    OutputEventSender sender("127.0.0.1", listener.port());
    const std::vector<OutputEventPayload> payloads = {road_bumps({.left = 0.0, .right = 0.0})};
    // Sending and receiving once makes sure that the sender's socket is open by the time the
    // sockets are listed.
    ASSERT_TRUE(sender.send(payloads, true).ok);
    ASSERT_EQ(listener.receive(1).size(), 1U);
    expect_listener_and_sender_on(*before, QHostAddress(QHostAddress::LocalHost));
}

// ASCII text goes out as it is, anything else through UTF-8 decoding: both
// ways give the same bytes, here and on the wire.
TEST(OutputEventSender, WireBytesOfAsciiAndNonAsciiText)
{
    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    // The NUL case gives its length of 5, since the text would otherwise end at the NUL. The euro
    // sign is split from the 5 because a hex escape would take that digit in. A whole character
    // gives one question mark, even the four-byte one that needs two UTF-16 units, while broken
    // input gives one for each bad byte, as in the three for the surrogate.
    const std::vector<Case> cases = {
        {"plain", "ROAD_BUMPS 0.25", "ROAD_BUMPS 0.25"},
        {"empty", "", ""},
        {"control bytes, NUL and DEL are ASCII", std::string("a\0b\t\x7f", 5), std::string("a\0b\t\x7f", 5)},
        {"two-byte character", "caf\xc3\xa9", "caf?"},
        {"three-byte character", "\xe2\x82\xac" "5", "?5"},
        {"four-byte character", "\xf0\x9f\x8f\x8e!", "?!"},
        {"stray byte", "\xff" "x", "?x"},
        {"character cut short at the end", "x\xc3", "x?"},
        {"character cut short inside", "ab\xe2\x82z", "ab??z"},
        {"encoded surrogate", "\xed\xa0\x80", "???"},
        {"overlong NUL", "\xc0\x80", "??"},
    };
    EventListener listener;
    OutputEventSender sender("127.0.0.1", listener.port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The conversion is checked by itself first, so a failure only in the comparison below
        // points to the sending and not to the text.
        EXPECT_EQ(ascii_datagram(c.text).toStdString(), c.expected);
        const std::vector<OutputEventPayload> note = {OutputEventPayload{"NOTE", {{"text", c.text}}}};
        ASSERT_TRUE(sender.send(note, true).ok);
        EXPECT_EQ(listener.receive(1), (std::vector<std::string>{"NOTE|text=" + c.expected}));
    }
}

// The output server not running (not started yet, restarting) is no failure,
// and once it listens again the next events reach it.
TEST(OutputEventSender, AServerNotListeningIsNoFailureAndALateOneGetsTheNextEvents)
{
    std::uint16_t port = 0;
    {
        // Closing this listener at the end of the block frees its port for the one that binds it
        // again later.
        const EventListener gone;
        port = gone.port();
    }
    OutputEventSender sender("127.0.0.1", port);
    const std::vector<OutputEventPayload> payloads = {road_bumps({.left = 0.0, .right = 0.0}),
                                                      road_bumps({.left = 0.5, .right = 0.5})};
    // A refusal can reach the socket only after the send that caused it, so a single attempt could
    // pass by luck; the later rounds meet the errors of the earlier ones.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const OutputEventSendResult result = sender.send(payloads, true);
        EXPECT_TRUE(result.ok) << result.details;
        // The count means datagrams handed to the system, not datagrams received, since there is
        // no listener yet.
        EXPECT_EQ(result.sent_count, 2);
    }
    // Takes the very port the sender has been aiming at, while the sender object stays the same.
    EventListener late(port);
    const std::vector<OutputEventPayload> later = {OutputEventPayload{"HAPTIC_TEST", {}}};
    ASSERT_TRUE(sender.send(later, true).ok);
    // Only the new event arrives: UDP does not keep earlier datagrams for a listener that comes
    // later.
    EXPECT_EQ(late.receive(1), (std::vector<std::string>{"HAPTIC_TEST"}));
}

// A socket made again after a failed send, and one for a server on the IPv6
// loopback address, are on the loopback address as well.
TEST(OutputEventSender, ItsSocketStaysOnTheLoopbackAddressAfterAFailureAndOnIpv6)
{
    // One list serves both rounds, because each round's listener and sender are destroyed when the
    // round ends and the next one again adds exactly two sockets.
    const std::optional<std::vector<test::OpenUdpSocket>> before = test::own_open_udp_sockets();
    if (!before) {
        GTEST_SKIP() << "this system does not list a program's sockets";
    }
    struct Case {
        const char* host;
        QHostAddress loopback;
    };
    for (const Case& c : {Case{"127.0.0.1", QHostAddress(QHostAddress::LocalHost)},
                          Case{"::1", QHostAddress(QHostAddress::LocalHostIPv6)}}) {
        SCOPED_TRACE(c.host);
        EventListener listener(c.loopback);
        // A system without IPv6 can't bind ::1, which leaves port 0. The skip ends the whole test,
        // so the IPv4 case comes first and has been checked by then.
        if (listener.port() == 0) {
            GTEST_SKIP() << "no " << c.host << " on this system";
        }
        OutputEventSender sender(c.host, listener.port());
        // The oversized event forces a failure before the good send, so the sockets listed
        // afterwards include whatever the sender uses once it has recovered.
        const std::vector<OutputEventPayload> oversized = {OutputEventPayload{"BIG", {{"blob", std::string(70000, 'x')}}}};
        EXPECT_FALSE(sender.send(oversized, true).ok);
        const std::vector<OutputEventPayload> payloads = {road_bumps({.left = 0.0, .right = 0.0})};
        ASSERT_TRUE(sender.send(payloads, true).ok);
        ASSERT_EQ(listener.receive(1).size(), 1U);
        expect_listener_and_sender_on(*before, c.loopback);
    }
}

// Gives each runtime test its own package folder, listener, clock and sleeper. The runtimes are
// locals of the test bodies, so they are gone before the clock and the sleeper they were given.
struct RuntimeFixture : ::testing::Test {
    TestPackage package;
    EventListener listener;
    // A fixed time in milliseconds, so the ts value in a message can be compared exactly.
    ManualWallClock wall_clock{1700000000123};
    RecordingSleeper sleeper;

    OutputRuntimeOptions options() const
    {
        OutputRuntimeOptions runtime_options;
        runtime_options.app_root = package.root();
        // Points the runtime at the test's listener and not at the started child, so that live
        // events can be read back here.
        runtime_options.event_port = listener.port();
        return runtime_options;
    }

    // Without this call the runtime finds no output-service assets and stays in dry runs. The
    // program has to lie in the runtime folder under the package root, with the platform's own
    // executable name.
    void install_stand_in_server() const
    {
        const QString path =
            package.path(QStringLiteral("runtime/") + QString::fromStdString(executable_file_name("Ondrel")));
        // QFile::copy does not create missing folders, so this has to come first.
        QDir().mkpath(package.path(QStringLiteral("runtime")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_STAND_IN_CHILD_PATH), path));
        // The copy has to be executable, or starting it as a process would fail on systems that
        // check the permission.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner));
    }

    // Only the device varies, so two requests with the same name are equal settings and a
    // different name is the one change that calls for a restart.
    static OutputServiceRequest request(const std::string& device)
    {
        OutputServiceRequest service_request;
        service_request.device = device;
        service_request.volume_percent = 80;
        return service_request;
    }
};

TEST_F(RuntimeFixture, WithoutAServerEverythingIsADryRun)
{
    OutputRuntime runtime(options(), wall_clock, sleeper);
    const std::vector<OutputEventPayload> events = {road_bumps({.left = 0.1, .right = 0.2}),
                                                    road_bumps({.left = 0.3, .right = 0.4})};

    // The details are put together in two steps: the source and every event name, repeats
    // included, come from the runtime, and the rest is the sender's dry-run text.
    const OutputRuntimeResult staged = runtime.stage_haptic_events(events, "frame");
    EXPECT_EQ(staged.message, "2 haptic event payload(s) staged.");
    EXPECT_TRUE(starts_with(staged.details, "Source: frame. Events: ROAD_BUMPS, ROAD_BUMPS. Dry-run only. 2 payload(s) "
                                            "prepared for UDP. First target: 127.0.0.1:" +
                                                std::to_string(listener.port()) + ". First: ROAD_BUMPS|left=0.1"))
        << staged.details;

    EXPECT_EQ(runtime.stage_trigger_events({}, "frame").message, "No trigger event payloads staged.");
    EXPECT_EQ(runtime.send_haptic_test_event().message, "Haptic test event prepared.");

    // A gain of 14 is cut to 10 in the readable text as well as in the event, so the two can't
    // disagree.
    const OutputRuntimeResult boost = runtime.apply_haptic_low_boost_gain(14);
    EXPECT_TRUE(starts_with(boost.details, "Gain: 10/10. ")) << boost.details;
    EXPECT_NE(boost.details.find("First: HAPTIC_LOW_BOOST|gain=10"), std::string::npos);

    // With no server started there is nothing to reset, so closing takes no pauses and sends no
    // datagrams.
    runtime.close();
    EXPECT_TRUE(sleeper.pauses.empty());
    // Silence can be shown only by waiting it out, so the wait is shorter than the usual two
    // seconds.
    EXPECT_TRUE(listener.receive(1, 200).empty());
}

TEST_F(RuntimeFixture, ResetSequenceCarriesTheWallClock)
{
    OutputRuntime runtime(options(), wall_clock, sleeper);
    const OutputRuntimeResult reset = runtime.reset_triggers();
    EXPECT_EQ(reset.message, "Trigger output reset prepared.");
    // A reset stages three events, and the first carries the time of the injected clock.
    EXPECT_NE(reset.details.find("Source: trigger reset. Dry-run only. 3 payload(s)"), std::string::npos);
    EXPECT_NE(reset.details.find("First: TRIGGER_RESET|ts=1700000000123"), std::string::npos);
}

TEST_F(RuntimeFixture, DeviceTextsAndAMissingServerBlockTheStart)
{
    OutputRuntime runtime(options(), wall_clock, sleeper);
    // A name made only of blanks counts as no device at all.
    const OutputRuntimeResult none = runtime.prepare_device("   ");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "No DualSense audio device selected.");

    // The blanks around the name are trimmed. A missing server does not stop this preparation; it
    // is only mentioned in the details.
    const OutputRuntimeResult prepared = runtime.test_device(" Pad ");
    EXPECT_EQ(prepared.message, "DualSense output test prepared.");
    EXPECT_TRUE(starts_with(prepared.details, "Selected device: Pad. Output-service assets were not found."));
    EXPECT_NE(prepared.details.find("Output-service settings handoff has not been planned yet.. Gear-shift haptic "
                                    "validation will use this output-device profile when real process execution is "
                                    "enabled."),
              std::string::npos);

    // Starting is stricter than preparing: here the missing assets make the result a failure, and
    // the details name the check that failed.
    const OutputRuntimeResult blocked = runtime.start_output_service_if_ready(request("Pad"));
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.message, "DualSense output service start blocked.");
    EXPECT_NE(blocked.details.find("FAIL Output assets: Output-service assets were not found."), std::string::npos);
}

TEST_F(RuntimeFixture, AnUnwritableHandoffBlocksTheStart)
{
    // With the server in place the asset check passes, so the unwritable settings file is the only
    // thing left to block the start.
    install_stand_in_server();
    // A folder where the settings file should be makes the write fail.
    ASSERT_TRUE(QDir().mkpath(package.path(QStringLiteral("runtime/quorlin_settings.json"))));
    OutputRuntime runtime(options(), wall_clock, sleeper);
    const OutputRuntimeResult result = runtime.start_output_service_if_ready(request("Pad"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Output-service settings handoff failed.");
    // The settings are written before the process is started, so a failed write must not leave a
    // running server.
    EXPECT_FALSE(runtime.live());
}

TEST_F(RuntimeFixture, LiveServerReceivesEventsRestartsOnNewSettingsAndIsResetOnClose)
{
    install_stand_in_server();
    OutputRuntime runtime(options(), wall_clock, sleeper);

    const OutputRuntimeResult started = runtime.start_output_service_if_ready(request("Pad A"));
    // Everything below needs a running server, so the test ends here, with the reason, if the
    // start failed.
    ASSERT_TRUE(started.ok) << started.message << " " << started.details;
    EXPECT_EQ(started.message, "DualSense output service started.");
    EXPECT_TRUE(starts_with(started.details, "Settings path: ")) << started.details;
    ASSERT_TRUE(runtime.live());
    ASSERT_TRUE(runtime.active_service_payload().has_value());
    EXPECT_EQ(runtime.active_service_payload()->haptic_audio_device, "Pad A");

    EXPECT_EQ(runtime.send_haptic_test_event().message, "Haptic test event sent.");
    // Reading the event now empties the listener, so the final comparison sees only what comes
    // after it.
    EXPECT_EQ(names_of(listener.receive(1)), (std::vector<std::string>{"HAPTIC_TEST"}));

    // An equal request leaves the running process alone.
    const OutputRuntimeResult same = runtime.start_output_service_if_ready(request("Pad A"));
    EXPECT_EQ(same.message, "DualSense output service already running.");

    // Another device means other settings, which the running server gets through a restart; the
    // active payload below has to follow.
    const OutputRuntimeResult restarted = runtime.start_output_service_if_ready(request("Pad B"));
    EXPECT_EQ(restarted.message, "DualSense output service started.");
    EXPECT_NE(restarted.details.find(" Restarted for updated output settings. pid="), std::string::npos)
        << restarted.details;
    EXPECT_EQ(runtime.active_service_payload()->haptic_audio_device, "Pad B");

    runtime.close();
    // The pauses are recorded and not taken, so the list shows their lengths and order at no cost
    // in time.
    EXPECT_EQ(sleeper.pauses, (std::vector<double>{0.04, 0.16}));
    // Closing sends the three reset events twice. Exactly six in this order also means that
    // neither the repeated request nor the restart sent any events of its own.
    EXPECT_EQ(names_of(listener.receive(6)),
              (std::vector<std::string>{"TRIGGER_RESET", "TRIGGER_BRAKE", "TRIGGER_THROTTLE", "TRIGGER_RESET",
                                        "TRIGGER_BRAKE", "TRIGGER_THROTTLE"}));
    // After closing, neither a running server nor its settings may remain, or a later call would
    // take the output for live.
    EXPECT_FALSE(runtime.live());
    EXPECT_FALSE(runtime.active_service_payload().has_value());
}

}  // namespace
}  // namespace orv

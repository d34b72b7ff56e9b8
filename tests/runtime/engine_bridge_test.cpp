#include "runtime/engine_bridge.h"

#include "telemetry/telemetry_packet_writer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <optional>
#include <string>

namespace orv {
namespace {

// An expected datagram usually ends the wait early, so this limit can be generous. Proving silence
// costs the full wait, so the second one is kept short.
constexpr int RECEIVE_DEADLINE_MS = 2000;
constexpr int SILENCE_WAIT_MS = 200;

// Adds up the requested pauses instead of waiting, so a test can check that none was asked for.
class RecordingSleeper final : public Sleeper {
public:
    void sleep_seconds(double seconds) override { total += seconds; }
    double total = 0.0;
};

// A local UDP endpoint on a port the system chose, standing in for the relay
// target or DSX.
class LocalEndpoint {
public:
    // Binding to port 0 lets the system pick a free port, so parallel runs do not collide. The
    // proxy is switched off to keep local traffic direct. EXPECT is used because a fatal assertion
    // cannot return from a constructor.
    LocalEndpoint()
    {
        socket_.setProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, 0));
    }
    int port() const { return socket_.localPort(); }

    // Returns one datagram, or nullopt on timeout or read error. Datagrams already queued are
    // taken without waiting.
    std::optional<QByteArray> receive(int deadline_ms = RECEIVE_DEADLINE_MS)
    {
        if (!socket_.hasPendingDatagrams() && !socket_.waitForReadyRead(deadline_ms)) {
            return std::nullopt;
        }
        QByteArray bytes(4096, '\0');
        const qint64 size = socket_.readDatagram(bytes.data(), bytes.size());
        if (size < 0) {
            return std::nullopt;
        }
        // Cuts the buffer to the received size, so the result can be compared directly with the
        // bytes sent.
        bytes.truncate(static_cast<qsizetype>(size));
        return bytes;
    }

    void drain()
    {
        while (receive(SILENCE_WAIT_MS)) {
        }
    }

private:
    QUdpSocket socket_;
};

TelemetryFrame racing_frame(double throttle, std::int64_t gear)
{
    TelemetryFrame frame;
    frame.is_race_on = true;
    frame.speed = 100.0F;
    // The fraction is there to show that the summary prints whole revolutions: 5000.4 appears as
    // 5000.
    frame.rpm = 5000.4F;
    frame.max_rpm = 8000.0F;
    frame.idle_rpm = 900.0F;
    frame.gear = gear;
    frame.throttle = static_cast<float>(throttle);
    frame.brake = 0.0F;
    return frame;
}

QByteArray horizon_datagram(double throttle = 255.0, std::int64_t gear = 3)
{
    return write_telemetry_packet(racing_frame(throttle, gear), TelemetryPacketLayout::HORIZON_DASH);
}

// Answers for the output test variable alone and reports no public marker, so the outcome of the
// guard rests on this one value.
GuardEnvironment guard_with(std::optional<std::string> real_output_value)
{
    return GuardEnvironment{[real_output_value](std::string_view name) -> std::optional<std::string> {
                                if (name == REAL_OUTPUT_TEST_ENV) {
                                    return real_output_value;
                                }
                                return std::nullopt;
                            },
                            [] { return false; }};
}

class EngineBridgeTest : public ::testing::Test {
protected:
    EngineBridgeTest() : state(clock) {}

    // The bridge is built here rather than in the constructor so that a failed temporary directory
    // can stop the test before anything uses its path.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        EngineBridgeOptions options;
        options.output.app_root = root.path().toStdString();
        // Events are only prepared while no output server of ours runs; the
        // port is still one nobody else uses.
        options.output.event_port = static_cast<std::uint16_t>(event_sink.port());
        // With the variable unset, the guard refuses real output tests.
        options.guard = guard_with(std::nullopt);
        // The lambda reads library_answer at scan time, so a test can still change the answer
        // after the bridge exists. The system listing always fails, leaving the library as the
        // source of devices.
        options.scan_sources = DeviceScanSources{[this] { return library_answer; },
                                                 [] { return SystemAudioListing{false, {}, "no listing"}; }};
        bridge.emplace(state, clock, wall_clock, sleeper, options);
    }

    // Streams racing frames until the engines stage trigger events.
    BridgeResult stream_until_trigger_events()
    {
        BridgeResult result;
        // Half a second of frames at 60 per second is the limit. If no trigger part appears by
        // then, the last result is returned, so callers must check for the " Trigger: " text
        // themselves.
        for (int frame = 0; frame < 30; ++frame) {
            // The engines work with elapsed time, so both clocks have to move between frames.
            clock.advance_seconds(1.0 / 60.0);
            wall_clock.advance_ms(16);
            result = bridge->receive_telemetry_packet(horizon_datagram());
            if (result.details.find(" Trigger: ") != std::string::npos) {
                break;
            }
        }
        return result;
    }

    // The order of these members matters. The clock must exist before the state built from it, and
    // the bridge comes last so that it is destroyed before the objects it works with.
    ManualMonotonicClock clock{100.0};
    ManualWallClock wall_clock{1'700'000'000'000};
    RecordingSleeper sleeper;
    AppState state;
    QTemporaryDir root;
    LocalEndpoint event_sink;
    AudioDeviceQuery library_answer{AudioDeviceQueryStatus::OK, {}, ""};
    std::optional<EngineBridge> bridge;
};

TEST_F(EngineBridgeTest, ParsedDatagramIsRecordedAndSummarised)
{
    const BridgeResult result = bridge->receive_telemetry_packet(horizon_datagram());
    EXPECT_EQ(result.message, "Telemetry packet routed: Forza Horizon Dash");
    EXPECT_TRUE(result.changed);
    // rfind with position 0 can match just at the start, so this is a prefix test. The text after
    // the prefix may vary.
    EXPECT_EQ(result.details.rfind("Packet size: 324 bytes; parsed. speed=100.0 km/h, rpm=5000/8000, gear=3. ", 0),
              0U)
        << result.details;
    EXPECT_EQ(state.packet_status, PacketStatus::RECEIVING);
    EXPECT_EQ(state.telemetry.packet_count, 1);
    EXPECT_TRUE(state.telemetry.last_parsed);
    EXPECT_EQ(state.telemetry.last_packet_size, 324);
}

TEST_F(EngineBridgeTest, WrongSizeDatagramStillRunsTheRoadAndWaits)
{
    // Starts from RECEIVING so that the change to WAITING is visible.
    state.packet_status = PacketStatus::RECEIVING;
    state.options.telemetry_relay_enabled = true;
    LocalEndpoint target;
    state.options.telemetry_relay_port = target.port();

    // A datagram of this size does not yield a frame, yet it is still counted, explained in
    // last_note and relayed byte for byte. Relaying therefore must not depend on parsing.
    const QByteArray datagram(232, '\x01');
    const BridgeResult result = bridge->receive_telemetry_packet(datagram);
    EXPECT_EQ(state.packet_status, PacketStatus::WAITING);
    EXPECT_FALSE(state.telemetry.last_parsed);
    EXPECT_EQ(state.telemetry.packet_count, 1);
    const std::string expected_start = "Packet size: 232 bytes; frame pending. " + state.telemetry.last_note + ". ";
    EXPECT_EQ(result.details.rfind(expected_start, 0), 0U) << result.details;
    EXPECT_NE(result.details.find(" Relay: "), std::string::npos);
    EXPECT_EQ(target.receive(), datagram);
}

TEST_F(EngineBridgeTest, RacingFramesStageEventsAndFillDebugSpecs)
{
    const BridgeResult result = stream_until_trigger_events();
    ASSERT_NE(result.details.find(" Trigger: Source: telemetry frame. Events: "), std::string::npos)
        << result.details;
    // The DSX bridge is off by default, so staged trigger events add no DSX part.
    EXPECT_EQ(result.details.find(" DSX: "), std::string::npos);
    EXPECT_FALSE(bridge->trigger_engine().last_trigger_output_specs().empty());
    EXPECT_NE(state.trigger_debug, TriggerDebugState{});
}

TEST_F(EngineBridgeTest, GearChangeStagesHapticEvents)
{
    std::string details;
    // The repeated 2 gives the engine a steady gear first. Because details is overwritten on each
    // pass, the checks below look at the frame where the gear becomes 3.
    for (std::int64_t gear : {2, 2, 2, 3}) {
        clock.advance_seconds(1.0 / 60.0);
        details = bridge->receive_telemetry_packet(horizon_datagram(255.0, gear)).details;
    }
    EXPECT_NE(details.find(" Haptic: Source: telemetry frame. Events: "), std::string::npos) << details;
    EXPECT_FALSE(bridge->haptic_engine().last_source_payloads().empty());
    // The bite of that same frame reaches the debug state (Core is enabled at 9 by default).
    const HapticDebugSpec* core = state.haptic_debug.specs.get("Gear Shift Bite - Core");
    ASSERT_NE(core, nullptr);
    EXPECT_DOUBLE_EQ(core->level, 90.0);
}

TEST_F(EngineBridgeTest, ReceiverEventsByKind)
{
    struct Case {
        ReceiverEvent event;
        std::string message;
        PacketStatus status_after;
    };
    // An error alone drops the state to WAITING. A status event, and an event of an unknown kind,
    // keep RECEIVING and pass their text on as details.
    const Case cases[] = {
        {ReceiverEvent::make_error("socket closed", 1.0), "Telemetry receiver error.", PacketStatus::WAITING},
        {ReceiverEvent::make_status("listening", 1.0), "Telemetry receiver status.", PacketStatus::RECEIVING},
        {ReceiverEvent{"other", {}, std::nullopt, "odd", 1.0}, "Telemetry receiver status.", PacketStatus::RECEIVING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.kind);
        state.packet_status = PacketStatus::RECEIVING;
        const BridgeResult result = bridge->handle_receiver_event(c.event);
        EXPECT_EQ(result, (BridgeResult{c.message, c.event.message, true}));
        EXPECT_EQ(state.packet_status, c.status_after);
    }
    // A packet event gives the same message as handing the datagram to the bridge directly.
    const BridgeResult packet =
        bridge->handle_receiver_event(ReceiverEvent::make_packet(horizon_datagram(), std::nullopt, 1.0));
    EXPECT_EQ(packet.message, "Telemetry packet routed: Forza Horizon Dash");
}

TEST_F(EngineBridgeTest, RelayForwardsEveryDatagramToAnotherPort)
{
    LocalEndpoint target;
    // Keeps the input port different from the target, or the loop check would switch the relay
    // off. Adding 1 to 65535 would leave the valid range, so that port uses 65534 instead.
    state.udp_port = target.port() == 65535 ? 65534 : target.port() + 1;
    state.options.telemetry_relay_enabled = true;
    state.options.telemetry_relay_host = "127.0.0.1";
    state.options.telemetry_relay_port = target.port();

    for (std::int64_t gear : {2, 3}) {
        const QByteArray datagram = horizon_datagram(255.0, gear);
        const BridgeResult result = bridge->receive_telemetry_packet(datagram);
        EXPECT_NE(result.details.find(" Relay: "), std::string::npos);
        EXPECT_EQ(target.receive(), datagram);
    }
    EXPECT_TRUE(state.options.telemetry_relay_enabled);
}

TEST_F(EngineBridgeTest, RelayRefusesTheInputPortItself)
{
    // The input port is a real socket here, so a loop would be seen.
    LocalEndpoint input;
    state.udp_port = input.port();
    // Different ways to address this machine: mixed case and blanks, an empty host, the wildcard
    // address and both loopback forms. Together with an equal port, each must count as the input
    // itself.
    for (const char* host : {"localhost", " LOCALHOST ", "", "0.0.0.0", "::1", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        // Both flags are reset on each pass, because the previous one switched the relay off.
        // Refusing a loop must not mark the settings as edited by the user.
        state.unsaved_changes = false;
        state.options.telemetry_relay_enabled = true;
        state.options.telemetry_relay_host = host;
        state.options.telemetry_relay_port = input.port();
        const BridgeResult result = bridge->receive_telemetry_packet(horizon_datagram());
        EXPECT_NE(result.details.find(" Relay: disabled because target matches this app's input port."),
                  std::string::npos);
        EXPECT_FALSE(state.options.telemetry_relay_enabled);
        EXPECT_FALSE(state.unsaved_changes);
    }
    // Checked once after the loop, since a datagram from any of the passes would still be queued.
    EXPECT_EQ(input.receive(SILENCE_WAIT_MS), std::nullopt);
}

TEST_F(EngineBridgeTest, ApplyTelemetryRelay)
{
    struct Case {
        const char* name;
        bool enabled;
        std::string host;
        std::int64_t port;
        BridgeResult expected;
        bool enabled_after;
    };
    // A loop needs both a local host and the same port, so changing either one keeps the relay on.
    // The last field of the expected result is true just for the refusal, where the call itself
    // altered an option. A relay that is already off gets the plain disabled text even when its
    // target matches.
    const Case cases[] = {
        {"loop refused", true, "LocalHost", 8800,
         {"Telemetry UDP relay disabled.",
          "Relay target matches this app's Forza UDP input. Choose a different target port to avoid a packet loop.",
          true},
         false},
        {"other port", true, "127.0.0.1", 8801, {"Telemetry UDP relay enabled.", "Target: 127.0.0.1:8801", false},
         true},
        {"remote host on the same port", true, "192.168.1.5", 8800,
         {"Telemetry UDP relay enabled.", "Target: 192.168.1.5:8800", false}, true},
        {"off, even when matching", false, "localhost", 8800,
         {"Telemetry UDP relay disabled.", "Target: localhost:8800", false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.udp_port = 8800;
        state.options.telemetry_relay_enabled = c.enabled;
        state.options.telemetry_relay_host = c.host;
        state.options.telemetry_relay_port = c.port;
        EXPECT_EQ(bridge->apply_telemetry_relay(), c.expected);
        EXPECT_EQ(state.options.telemetry_relay_enabled, c.enabled_after);
    }
}

TEST_F(EngineBridgeTest, DsxReceivesTriggerEventsOnlyWhenEnabled)
{
    LocalEndpoint dsx;
    state.options.dsx_host = "127.0.0.1";
    state.options.dsx_port = dsx.port();

    state.options.dsx_bridge_enabled = false;
    // The trigger part must be present before silence on the socket means anything; otherwise
    // there would have been nothing to send.
    const BridgeResult off = stream_until_trigger_events();
    ASSERT_NE(off.details.find(" Trigger: "), std::string::npos);
    EXPECT_EQ(dsx.receive(SILENCE_WAIT_MS), std::nullopt);

    state.options.dsx_bridge_enabled = true;
    const BridgeResult on = stream_until_trigger_events();
    const auto trigger_at = on.details.find(" Trigger: ");
    const auto dsx_at = on.details.find(" DSX: ");
    ASSERT_NE(trigger_at, std::string::npos) << on.details;
    ASSERT_NE(dsx_at, std::string::npos) << on.details;
    // The DSX part follows the trigger part in the details.
    EXPECT_LT(trigger_at, dsx_at);
    EXPECT_NE(dsx.receive(), std::nullopt);
}

TEST_F(EngineBridgeTest, ResetTriggersReportsDsxPartWhenEnabled)
{
    LocalEndpoint dsx;
    state.options.dsx_host = "127.0.0.1";
    state.options.dsx_port = dsx.port();

    // The caller's text is repeated as the source at the start of the details. With DSX off the
    // reset is still reported as a change, but nothing is sent.
    const BridgeResult off = bridge->reset_triggers("app request");
    EXPECT_EQ(off.message, "Trigger output reset prepared.");
    EXPECT_EQ(off.details.rfind("Source: app request.", 0), 0U);
    EXPECT_EQ(off.details.find(" DSX: "), std::string::npos);
    EXPECT_TRUE(off.changed);
    EXPECT_EQ(dsx.receive(SILENCE_WAIT_MS), std::nullopt);

    state.options.dsx_bridge_enabled = true;
    // With DSX on, the same call also sends a datagram and adds a DSX part.
    const BridgeResult on = bridge->reset_triggers("app close");
    EXPECT_EQ(on.details.rfind("Source: app close.", 0), 0U);
    EXPECT_NE(on.details.find(" DSX: "), std::string::npos);
    EXPECT_EQ(on.details.back(), '.');
    EXPECT_NE(dsx.receive(), std::nullopt);
}

TEST_F(EngineBridgeTest, CloseShutsTheLinksAndLaterCallsFailQuietly)
{
    LocalEndpoint target;
    // The relay is enabled with a target that differs from the input port, so the silence checked
    // below comes from close() and not from the loop check.
    state.udp_port = target.port() == 65535 ? 65534 : target.port() + 1;
    state.options.telemetry_relay_enabled = true;
    state.options.telemetry_relay_port = target.port();

    bridge->close();
    EXPECT_FALSE(bridge->output_runtime().live());
    // No server of ours ran, so the runtime's reset on close needs no pauses.
    EXPECT_EQ(sleeper.total, 0.0);

    // A closed bridge still parses and summarises a datagram; just the forwarding has stopped.
    const BridgeResult after = bridge->receive_telemetry_packet(horizon_datagram());
    EXPECT_EQ(after.message, "Telemetry packet routed: Forza Horizon Dash");
    EXPECT_EQ(target.receive(SILENCE_WAIT_MS), std::nullopt);
}

TEST_F(EngineBridgeTest, BlankSavedDeviceNeverStartsTheServer)
{
    // A name made of blanks counts as no selection, so the call returns before any server or
    // service payload exists.
    state.dualsense_device.selected_device = "   ";
    const BridgeResult result = bridge->start_output_service_for_selected_device();
    EXPECT_EQ(result, (BridgeResult{"Select DualSense device.",
                                    "No saved DualSense playback endpoint is available for output-service startup.",
                                    false}));
    EXPECT_EQ(state.dualsense_status, DualSenseStatus::NOT_SELECTED);
    EXPECT_FALSE(bridge->output_runtime().live());
    EXPECT_FALSE(bridge->output_runtime().active_service_payload().has_value());
}

TEST_F(EngineBridgeTest, RealOutputTestRefusedByGuardLeavesStatus)
{
    state.dualsense_device.selected_device = "DualSense Wireless Controller";
    // Set to CONNECTED beforehand to show that a refusal by the guard leaves the status alone.
    state.dualsense_status = DualSenseStatus::CONNECTED;
    const BridgeResult result = bridge->start_output_service_real_test();
    EXPECT_EQ(result.message, "Real output test execution is disabled.");
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(state.dualsense_status, DualSenseStatus::CONNECTED);
}

TEST_F(EngineBridgeTest, RefreshCandidates)
{
    // Set after the bridge was built, which works because the scan source reads this member on
    // each call.
    library_answer.devices = {{"Speakers", 2}, {"DualSense Wireless Controller", 2}};
    state.dualsense_device.registered_candidates = {"Old Pad"};
    const BridgeResult found = bridge->refresh_dualsense_candidates();
    EXPECT_EQ(found.message, "DualSense device candidates refreshed.");
    EXPECT_TRUE(found.changed);
    EXPECT_TRUE(state.dualsense_device.refresh_attempted);
    ASSERT_FALSE(state.dualsense_device.candidates.empty());
    // Nothing was highlighted or selected before, so the highlight falls to the first candidate.
    // The older registered name stays at the back because new names are put in front of it.
    EXPECT_EQ(state.dualsense_device.highlighted_device, state.dualsense_device.candidates.front());
    EXPECT_EQ(state.dualsense_device.registered_candidates.back(), "Old Pad");
}

TEST_F(EngineBridgeTest, RefreshWithNothingFoundSelectsNothing)
{
    // An ordinary playback device is not a candidate, so the scan counts as empty and registers
    // nothing.
    library_answer.devices = {{"Speakers", 2}};
    const BridgeResult none = bridge->refresh_dualsense_candidates();
    EXPECT_EQ(none.message, "No DualSense audio device candidates found.");
    EXPECT_TRUE(state.dualsense_device.candidates.empty());
    EXPECT_TRUE(state.dualsense_device.registered_candidates.empty());
    EXPECT_EQ(state.dualsense_status, DualSenseStatus::NOT_SELECTED);
}

TEST_F(EngineBridgeTest, ExternalSettingsOnlyPlannedWhileNoServerRuns)
{
    state.options.dsx_bridge_enabled = true;
    state.options.dsx_audio_device = "Speakers";
    // Without a running server the settings are kept as a plan, which the runtime exposes, and the
    // result reports no change.
    const BridgeResult result = bridge->apply_external_output_settings();
    EXPECT_EQ(result, (BridgeResult{"External output settings prepared.",
                                    "DSX target: 127.0.0.1:6969; audio device: Speakers; DSX bridge=on.", false}));
    EXPECT_TRUE(bridge->output_runtime().settings_plan().has_value());
}

}  // namespace
}  // namespace orv

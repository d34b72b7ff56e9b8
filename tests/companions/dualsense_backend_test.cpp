// The controller backend against a stand-in controller: reports written only
// on change, hot plug, faults, input turned into status datagrams.
#include "common/clock.h"
#include "ondrel/dualsense_backend.h"
#include "ondrel/dualsense_input_report.h"
#include "ondrel/dualsense_link.h"
#include "ondrel/server_log.h"
#include "status_datagram_rule.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the stand-in controller is doing; the links read it.
struct StandInController {
    bool plugged = true;
    ControllerTransport transport = ControllerTransport::Usb;
    bool permission_denied = false;
    int others = 0;
    bool writes_fail = false;
    bool reads_fail = false;
    // Reports waiting to be read, oldest first.
    std::deque<Bytes> input;
    std::vector<Bytes> written;
    // Counts connection attempts, including those that find nothing.
    int connects = 0;
};

// Holds a reference to the shared controller state, so a change made by the test acts at once on a
// link that is already open.
class StandInLink final : public DualSenseLink {
public:
    explicit StandInLink(StandInController& controller) : controller_(controller) {}
    ControllerTransport transport() const override { return controller_.transport; }
    std::string description() const override { return "stand-in controller"; }
    bool write(std::span<const std::uint8_t> report, std::string& error) override
    {
        if (controller_.writes_fail || !controller_.plugged) {
            error = "No such device";
            return false;
        }
        controller_.written.emplace_back(report.begin(), report.end());
        return true;
    }
    int read(std::span<std::uint8_t> buffer, std::string& error) override
    {
        // A vanished device gives GONE with an error text, while an empty queue gives 0: no report
        // for now, but the link is still good.
        if (controller_.reads_fail || !controller_.plugged) {
            error = "No such device";
            return GONE;
        }
        if (controller_.input.empty()) {
            return 0;
        }
        // One call takes one whole report off the queue; what does not fit into the buffer is
        // dropped.
        const Bytes report = controller_.input.front();
        controller_.input.pop_front();
        const std::size_t size = std::min(buffer.size(), report.size());
        std::copy_n(report.begin(), size, buffer.begin());
        return static_cast<int>(size);
    }

private:
    StandInController& controller_;
};

class StandInConnector final : public DualSenseConnector {
public:
    explicit StandInConnector(StandInController& controller) : controller_(controller) {}
    ConnectAttempt connect() override
    {
        ++controller_.connects;
        // Returned as it is, with neither link nor problem, this means that no controller was
        // found.
        ConnectAttempt attempt;
        attempt.other_controllers = controller_.others;
        // Comes before the plugged check, so a controller that is present but may not be opened
        // gives no link.
        if (controller_.permission_denied) {
            attempt.problem = "cannot open the controller at /dev/hidraw7: Permission denied";
            attempt.permission_denied = true;
        } else if (controller_.plugged) {
            attempt.link = std::make_unique<StandInLink>(controller_);
        }
        return attempt;
    }

private:
    StandInController& controller_;
};

class RecordingHaptics final : public HapticOutput {
public:
    std::string description() const override { return "recording"; }
    // Records how many voices were passed, so an empty list is seen as 0; stop() leaves that
    // number alone.
    void play(std::span<const VoiceLevel> voices) override { last_count = voices.size(); ++plays; }
    void stop() override {}
    std::size_t last_count = 0;
    int plays = 0;
};

// Strength 200 from position 100 to 255, clearly different from FREE, which is the default output.
const TriggerOutput WALL{TriggerEffect::Resistance, 200, 100, 255, 0, {}};
const TriggerOutput FREE{};

class DualSenseBackendTest : public testing::Test {
protected:
    DualSenseBackendTest()
    {
        // Port 0 lets the system pick a free one. The socket has to be bound before backend()
        // copies its port into the settings.
        status_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    }

    // Builds the backend on the first call and returns the same one afterwards, so report_input
    // counts only on that first call.
    DualSenseBackend& backend(bool report_input = true)
    {
        if (!backend_) {
            backend_ = std::make_unique<DualSenseBackend>(
                clock, connector, log,
                DualSenseBackendSettings{.status_port = status_socket.localPort(),
                                         .report_input = report_input,
                                         .haptics = &haptics});
        }
        return *backend_;
    }

    // Searches both log streams together, so a test need not know which one a line goes to.
    std::size_t log_count(const std::string& text) const
    {
        const std::string all = out.str() + err.str();
        std::size_t count = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    // Moves the clock in steps of 10 ms with a poll after each, so timed retries happen without
    // real waiting. The step 0.01 is not exact in binary, so a wait for the 2 s retry needs a
    // margin, such as 2.1.
    void poll_for(double seconds)
    {
        for (double waited = 0.0; waited < seconds; waited += 0.01) {
            clock.advance_seconds(0.01);
            backend().poll();
        }
    }

    std::vector<QByteArray> status_datagrams()
    {
        std::vector<QByteArray> datagrams;
        // Waits at most 200 ms for the first datagram; a test that expects none gets an empty list
        // after that.
        status_socket.waitForReadyRead(200);
        while (status_socket.hasPendingDatagrams()) {
            datagrams.push_back(status_socket.receiveDatagram().data());
        }
        return datagrams;
    }

    ManualMonotonicClock clock{100.0};
    StandInController controller;
    StandInConnector connector{controller};
    std::ostringstream out;
    std::ostringstream err;
    ServerLog log{out, err};
    RecordingHaptics haptics;
    QUdpSocket status_socket;
    // The last member, so it is destroyed first, while the clock, connector, log and haptics it
    // was given still exist.
    std::unique_ptr<DualSenseBackend> backend_;
};

TEST_F(DualSenseBackendTest, WritesAReportOnlyWhenABlockChanges)
{
    backend().start();
    backend().write_triggers(WALL, FREE);
    backend().write_triggers(WALL, FREE);
    TriggerOutput slightly_stronger = WALL;
    slightly_stronger.strength = 201;  // the same level on the controller
    backend().write_triggers(slightly_stronger, FREE);
    backend().write_triggers(FREE, FREE);
    // Four calls but two reports: the repeat and the step from 200 to 201 encode to the same
    // blocks as the first call.
    ASSERT_EQ(controller.written.size(), 2u);
    EXPECT_EQ(controller.written[0],
              encode_usb_trigger_report(encode_trigger_effect(WALL), encode_trigger_effect(FREE)));
    EXPECT_EQ(controller.written[1], encode_usb_trigger_report(trigger_effect_off(), trigger_effect_off()));
    backend().stop();
}

TEST_F(DualSenseBackendTest, NoControllerAtStartIsLookedForEveryTwoSecondsAndGetsTheLastState)
{
    controller.plugged = false;
    backend().start();
    backend().write_triggers(WALL, FREE);
    poll_for(5.0);
    EXPECT_EQ(controller.connects, 3) << "at the start, after 2 s and after 4 s";
    EXPECT_EQ(log_count("no controller found"), 1u);
    EXPECT_TRUE(controller.written.empty());

    controller.plugged = true;
    // Attempts come at 0, 2, 4 and 6 s, so the one at 6 s falls within this wait, which runs from
    // 5 to 7 s.
    poll_for(2.0);
    ASSERT_TRUE(backend().connected());
    ASSERT_EQ(controller.written.size(), 1u) << "the last state is written again";
    EXPECT_EQ(controller.written[0],
              encode_usb_trigger_report(encode_trigger_effect(WALL), encode_trigger_effect(FREE)));
    EXPECT_EQ(log_count("controller connected: stand-in controller"), 1u);
    backend().stop();
}

TEST_F(DualSenseBackendTest, UnplugMidRaceIsLoggedOnceAndRecovered)
{
    backend().start();
    backend().write_triggers(WALL, FREE);
    controller.plugged = false;
    // No trigger changes here, so the loss has to be noticed by polling, where a read returns
    // GONE.
    poll_for(1.0);
    EXPECT_FALSE(backend().connected());
    EXPECT_EQ(log_count("controller disconnected"), 1u);
    backend().write_triggers(FREE, WALL);  // changes while away are kept
    poll_for(3.0);
    EXPECT_EQ(log_count("no controller found"), 0u) << "the disconnect already said it";

    controller.plugged = true;
    poll_for(2.1);
    ASSERT_TRUE(backend().connected());
    // One report from before the unplug and one after the reconnect, carrying the triggers as they
    // were swapped while away.
    ASSERT_EQ(controller.written.size(), 2u);
    EXPECT_EQ(controller.written[1],
              encode_usb_trigger_report(encode_trigger_effect(FREE), encode_trigger_effect(WALL)));
}

TEST_F(DualSenseBackendTest, AFailedWriteCountsAsAnUnplug)
{
    backend().start();
    controller.writes_fail = true;
    // The link is dropped within this call, before any poll.
    backend().write_triggers(WALL, FREE);
    EXPECT_FALSE(backend().connected());
    EXPECT_EQ(log_count("controller disconnected (write failed: No such device)"), 1u);
    controller.writes_fail = false;
    // The state whose write failed is sent after the reconnect without another write_triggers()
    // call.
    poll_for(2.1);
    EXPECT_EQ(controller.written.size(), 1u);
}

TEST_F(DualSenseBackendTest, PermissionProblemNamesTheFixOnce)
{
    controller.permission_denied = true;
    backend().start();
    // Long enough for several failed attempts, of which only the first may explain the problem.
    poll_for(6.0);
    EXPECT_EQ(log_count("Permission denied"), 1u);
    EXPECT_EQ(log_count("udev rule"), 1u);
    EXPECT_EQ(log_count("70-korvane-dualsense.rules"), 1u);
}

TEST_F(DualSenseBackendTest, ASecondControllerIsMentionedOnce)
{
    controller.others = 1;
    backend().start();
    controller.plugged = false;
    // Lets a poll notice the loss. Without it there would be no second connection, and the count
    // below would not show that the message is held back.
    poll_for(0.1);
    controller.plugged = true;
    poll_for(2.1);
    EXPECT_EQ(log_count("1 more controller(s) found; only the first one is driven"), 1u);
}

// Builds a full-size USB report in which only the left trigger position varies; the cross button
// is held down in each one.
Bytes usb_input_with_left_trigger(std::uint8_t left)
{
    Bytes report(USB_INPUT_REPORT_SIZE, 0);
    report[0] = 0x01;
    report[5] = left;
    report[8] = 0x08 | 0x20;  // hat released, cross
    return report;
}

TEST_F(DualSenseBackendTest, InputBecomesStatusDatagramsAndBadReportsAreIgnored)
{
    backend().start();
    // One poll reads the whole queue: 255 replaces 51, and the two-byte report between them is
    // skipped.
    controller.input = {usb_input_with_left_trigger(51), Bytes{0x01, 0x02}, usb_input_with_left_trigger(255)};
    backend().poll();
    // Nothing valid arrives here, yet the poll sends a datagram with the values kept from the one
    // before.
    controller.input = {Bytes(64, 0xEE)};
    backend().poll();
    const std::vector<QByteArray> datagrams = status_datagrams();
    ASSERT_EQ(datagrams.size(), 2u) << "one per poll";
    for (const QByteArray& datagram : datagrams) {
        const auto fields = test::read_status_datagram(datagram);
        ASSERT_TRUE(fields);
        EXPECT_EQ(std::get<double>(fields->at("left")), 255.0) << "the newest valid report";
        EXPECT_EQ(std::get<double>(fields->at("leftPct")), 100.0);
        EXPECT_EQ(std::get<double>(fields->at("cross")), 1.0);
    }
}

TEST_F(DualSenseBackendTest, SimulatedInputKeepsTheRealOneQuiet)
{
    backend(false).start();
    controller.input = {usb_input_with_left_trigger(51)};
    backend().poll();
    EXPECT_TRUE(status_datagrams().empty());
}

TEST_F(DualSenseBackendTest, HapticsReachNobodyOverBluetooth)
{
    VoiceLevel bumps;
    bumps.name = "ROAD_BUMPS";
    bumps.left = 0.5;
    bumps.right = 0.5;
    const std::vector<VoiceLevel> voices{bumps};
    backend().start();
    backend().play_haptics(voices);
    EXPECT_EQ(haptics.last_count, 1u);

    // The unplug, a poll and the replug make the backend open a new connection, this time over
    // Bluetooth.
    controller.transport = ControllerTransport::Bluetooth;
    controller.plugged = false;
    backend().poll();
    controller.plugged = true;
    poll_for(2.1);
    backend().play_haptics(voices);
    // The count falls from 1 to 0 only if play() is called with an empty list, so the output is
    // told to go silent and does not keep the old voices.
    EXPECT_EQ(haptics.last_count, 0u);
    EXPECT_EQ(log_count("haptics need a USB connection"), 1u);
    backend().write_triggers(WALL, FREE);
    ASSERT_FALSE(controller.written.empty());
    EXPECT_EQ(controller.written.back().size(), BLUETOOTH_OUTPUT_REPORT_SIZE) << "the triggers still work";
}

}  // namespace
}  // namespace orv::ondrel

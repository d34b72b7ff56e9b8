/*
 * Drives a real main window from start to close, by calling its underscore methods and reading its
 * public state, footer, timers and widgets. A test sets up the harness's saved state, fake HUDs,
 * page builder or option changes first, and then calls create(), which builds the window from
 * them. Timeouts and throttles follow the harness's manual clock, while sockets and the receiving
 * thread run in real time, so the helpers poll or process events against real deadlines. Telemetry
 * enters either as UDP datagrams to the local host or through push_test_packet, and shows up in
 * the window's state after a poll tick or a wake-up. The later tests cover settings failures, the
 * first start, which sockets are open, and the order of work when the window closes.
 */
#include "main_window_fixture.h"

#include "hud/hud_factory.h"
#include "persistence/scratch_file_system.h"
#include "shell/main_window_quit_rule.h"
#include "shell/nav_button.h"
#include "shell/page_ids.h"
#include "shell/udp_port_dialog.h"
#include "support/process_udp_sockets.h"
#include "telemetry/telemetry_packet_writer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

// The tests compare this text with the footer as a whole, so it must match the window's wording
// exactly. It is also the message a first start begins with, which the first-start test relies on
// as its "before" value.
const std::string TIMEOUT_MESSAGE =
    "Waiting for Forza UDP packets. Check Forza Data Out IP/port and Windows Firewall.";
// Used both as a message to wait for and, in the first-start test, as the sign that the default
// port could not be taken.
const std::string RECEIVER_ERROR_MESSAGE = "Telemetry receiver error.";

// A packet in the layout that the footer names "Forza Horizon Dash". Tests that check that name or
// the packet count depend on the window accepting this datagram as valid telemetry.
QByteArray horizon_datagram()
{
    TelemetryFrame frame;
    frame.is_race_on = true;
    frame.speed = 120.0F;
    frame.rpm = 5000.0F;
    frame.max_rpm = 8000.0F;
    frame.gear = 3;
    return write_telemetry_packet(frame, TelemetryPacketLayout::HORIZON_DASH);
}

// Ticks the telemetry poll until the footer shows `message` or two seconds pass.
bool poll_until_footer_message(MainWindow& window, const std::string& message)
{
    // The limit runs on real time, not on the harness's manual clock, because the receiving thread
    // does its work in real time and the manual clock stands still while this loop waits.
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        // The tick is called directly and the loop runs no event processing, so neither the poll
        // timer nor a queued wake-up handles events in between. The message is read after a whole
        // tick: one that is replaced by a later event within the same tick goes unseen.
        window._poll_telemetry_receiver();
        if (window.state.footer.message == message) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// Ticks the telemetry poll until the footer's message is no longer `before`
// or two seconds pass.
bool poll_until_footer_message_changes(MainWindow& window, const std::string& before)
{
    // Suits waits where the next message is not known in advance. The caller must pass the message
    // that is showing now; with some other text the first tick already counts as a change.
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        window._poll_telemetry_receiver();
        if (window.state.footer.message != before) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a caller
// comparing contents should first check that it really read something.
QByteArray file_bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a folder its owner's full rights back when the test ends, so that the
// temporary folders can be removed after a test made one read-only.
class WritableFolderAtEnd {
public:
    explicit WritableFolderAtEnd(QString folder) : folder_(std::move(folder)) {}
    // Removing files from a folder needs write and execute rights on it, so this has to run before
    // the harness's temporary folder is destroyed. Locals are destroyed in reverse order, so
    // declare the guard after the harness.
    ~WritableFolderAtEnd() { QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    // A copy would restore the rights when it is destroyed, possibly while the test still needs
    // the folder read-only.
    WritableFolderAtEnd(const WritableFolderAtEnd&) = delete;
    WritableFolderAtEnd& operator=(const WritableFolderAtEnd&) = delete;

private:
    QString folder_;
};

// The first widget of the content area.
QWidget* first_content_widget(MainWindow& window)
{
    // Handles an empty content area (null), a widget placed directly in the layout, and a widget
    // that sits first in a nested layout. It looks one layout deep and gives null beyond that.
    QLayoutItem* item = window.content_layout->itemAt(0);
    if (item == nullptr) {
        return nullptr;
    }
    if (item->widget()) {
        return item->widget();
    }
    return item->layout() && item->layout()->itemAt(0) ? item->layout()->itemAt(0)->widget() : nullptr;
}

// A default saved state holds no selected controller, which decides both the first page and the
// NOT_SELECTED status. The checks before process_events_for see the window as create() left it,
// with its poll timer started but no event loop pass made by the test.
TEST(MainWindowStartTest, WithoutASavedControllerTheDeviceSelectionComesFirst)
{
    MainWindowHarness harness;
    harness.create();
    MainWindow& window = harness.window();
    EXPECT_EQ(window.current_page, QLatin1String(PAGE_SELECT_DUALSENSE));
    EXPECT_EQ(window.state.dualsense_status, DualSenseStatus::NOT_SELECTED);
    EXPECT_EQ(window.telemetry_receiver->port(), harness.saved_state().udp_port) << "the saved input port";
    EXPECT_TRUE(window.telemetry_poll_timer.isActive());
    EXPECT_EQ(window.telemetry_poll_timer.timerType(), Qt::PreciseTimer);
    EXPECT_EQ(window.telemetry_poll_timer.interval(), 16);
    EXPECT_FALSE(window.debug_hud_timer.isActive()) << "debug HUDs only in developer mode";

    // The device list is scanned once the event loop runs, and the 350 ms
    // output server request leaves the start-up footer alone.
    const FooterStatus before = window.state.footer;
    // Called directly instead of waiting for the start-up timer, with the footer compared as a
    // whole before and after, so a change to its details would fail too.
    window._request_output_service_startup();
    EXPECT_EQ(window.state.footer, before);
    process_events_for(60);
    EXPECT_TRUE(window.state.dualsense_device.refresh_attempted);
}

// The saved device name alone is enough for the CONNECTED status here: the test runs no event loop
// pass, so no scan result is needed for it.
TEST(MainWindowStartTest, WithASavedControllerTheHapticPageComesFirst)
{
    MainWindowHarness harness;
    harness.saved_state().dualsense_device.selected_device = "DualSense Wireless Controller";
    harness.create();
    EXPECT_EQ(harness.window().current_page, QLatin1String(PAGE_HAPTIC));
    EXPECT_EQ(harness.window().state.dualsense_status, DualSenseStatus::CONNECTED);
    EXPECT_EQ(harness.window().minimumSize(), QSize(790, 544));
    EXPECT_EQ(harness.window().windowTitle(), QStringLiteral("Korvane"));
}

// Group membership follows from the HUD's name. The five names here split into two fast, two
// normal and one event HUD, with Pedal among the fast ones, Tire outside them and Preset as the
// event HUD.
TEST(MainWindowStartTest, HudWindowsAreGroupedByRefreshRate)
{
    MainWindowHarness harness;
    for (const char* name : {"Pedal", "Tire", "Preset", "Drift", "Engine"}) {
        harness.add_fake_hud(QString::fromLatin1(name));
    }
    harness.create();
    MainWindow& window = harness.window();
    EXPECT_EQ(window.fast_hud_overlays.size(), 2U);
    EXPECT_EQ(window.normal_hud_overlays.size(), 2U);
    ASSERT_EQ(window.event_hud_overlays.size(), 1U);
    EXPECT_EQ(window.event_hud_overlays.front()->hud_name(), QStringLiteral("Preset"));

    // Group timers redraw only while packets arrive.
    const int pedal_syncs = harness.huds()[0]->syncs;
    // The records are kept in creation order, so index 0 is Pedal and index 1 is Tire. The counts
    // are taken after create(), because building the window may already have synced them.
    const int tire_syncs = harness.huds()[1]->syncs;
    window._sync_fast_hud_overlays();
    EXPECT_EQ(harness.huds()[0]->syncs, pedal_syncs);
    // The first sync ran before any packet and must leave the count alone. Setting the status by
    // hand is enough to let the second one through, which adds exactly one sync to Pedal and none
    // to Tire.
    window.state.packet_status = PacketStatus::RECEIVING;
    window._sync_fast_hud_overlays();
    EXPECT_EQ(harness.huds()[0]->syncs, pedal_syncs + 1);
    EXPECT_EQ(harness.huds()[1]->syncs, tire_syncs) << "the tire HUD is not in the fast group";
}

// Shared base for tests that feed telemetry: a started window plus a socket that sends to its
// input port. The harness is created in SetUp, so a derived fixture must call this SetUp before it
// touches window().
class MainWindowTelemetryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.create();
        // A proxy configured on the machine could otherwise be applied to the socket and keep the
        // datagrams from going straight to the local host.
        sender.setProxy(QNetworkProxy::NoProxy);
    }

    MainWindow& window() { return harness.window(); }

    void send_datagrams(int count)
    {
        const QByteArray datagram = horizon_datagram();
        for (int index = 0; index < count; ++index) {
            // The port is read from the receiver for each datagram, so sending still reaches the
            // window after a test has changed the input port.
            sender.writeDatagram(datagram, QHostAddress::LocalHost,
                                 static_cast<quint16>(window().telemetry_receiver->port()));
        }
    }

    MainWindowHarness harness;
    QUdpSocket sender;
};

// The 100 datagrams need two ticks: the first takes 64, the second the remaining 36. The packets
// must be counted tick by tick, so the test sleeps instead of processing events, which would let
// wake-ups and the poll timer take some of them first.
TEST_F(MainWindowTelemetryTest, ABurstIsHandledAtMostSixtyFourPerTick)
{
    // Let the receiver's listening notice through first.
    ASSERT_TRUE(poll_until_footer_message(window(), "Telemetry receiver status."));
    send_datagrams(100);
    // The receiving thread queues them without the event loop; give it time.
    QThread::msleep(400);

    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.telemetry.packet_count, 64);
    EXPECT_EQ(window().state.packet_status, PacketStatus::RECEIVING);
    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.telemetry.packet_count, 100);
    EXPECT_EQ(window().state.footer.message, "Telemetry packet routed: Forza Horizon Dash");
}

TEST_F(MainWindowTelemetryTest, StatusReturnsToWaitingAfterPacketsStop)
{
    // Puts the datagram into the receiver's queue without the network, so the next tick handles it
    // at a known reading of the manual clock.
    window().telemetry_receiver->push_test_packet(horizon_datagram());
    window()._poll_telemetry_receiver();
    while (!window().telemetry_receiver->poll(64).empty()) {
    }  // drop the listening notice, so later ticks find no events
    ASSERT_EQ(window().state.packet_status, PacketStatus::RECEIVING);
    // The packet time comes from the harness's clock, which starts at 1000 s. The timeout below is
    // therefore exact and does not depend on how fast the test runs.
    EXPECT_DOUBLE_EQ(window()._last_packet_event_at, harness.clock.now_seconds());

    harness.clock.advance_seconds(1.2);
    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.packet_status, PacketStatus::RECEIVING) << "1.2 s is not yet a timeout";

    // Together with the 1.2 s above this makes 1.25 s since the packet, and the tick now reports
    // the timeout. The limit thus lies at or above 1.2 s and below 1.25 s.
    harness.clock.advance_seconds(0.05);
    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.packet_status, PacketStatus::WAITING);
    EXPECT_EQ(window().state.footer.message, TIMEOUT_MESSAGE);
    // The details keep the packet count and the last parser after the timeout; what goes back is
    // the status, not the telemetry counters.
    EXPECT_EQ(window().state.footer.details,
              "Packets: 1   Last parser: Forza Horizon Dash   UDP receiver: listening on " +
                  std::to_string(window().state.udp_port));
}

// The receiver wakes the window when datagrams arrive; the poll timer is set
// to an hour here, so anything handled was handled by a wake-up.
class MainWindowWakeTest : public MainWindowTelemetryTest {
protected:
    void SetUp() override
    {
        // The base creates the window and so starts the poll timer. The interval can be stretched
        // only afterwards, and a running timer restarts with the new interval.
        MainWindowTelemetryTest::SetUp();
        window().telemetry_poll_timer.setInterval(3'600'000);
        // The receiving thread may still be binding: probe until one arrives,
        // then let any probe still on its way land before counting starts.
        for (int attempt = 0; attempt < 100 && window().state.telemetry.packet_count == 0; ++attempt) {
            // Probes carry time stamp 0 and the tests number theirs from 1, so a probe cannot be
            // mistaken for a test's datagram.
            send_numbered_datagrams(0, 1);
            process_events_until([&] { return window().state.telemetry.packet_count > 0; }, 20);
        }
        ASSERT_GT(window().state.telemetry.packet_count, 0) << "the receiver never woke the window";
        // The condition is never true, so this processes events for the full 200 ms. The count is
        // taken after that, since a late probe would otherwise be added to packets() in the test.
        process_events_until([] { return false; }, 200);
        counted_from_ = window().state.telemetry.packet_count;
    }

    // The condition is checked once more after the deadline, so one that became true in the last
    // round of events still counts as success. The limit is real time, as the datagrams travel
    // through a real socket and thread.
    static bool process_events_until(const std::function<bool()>& done, int limit_ms = 2000)
    {
        const QDeadlineTimer deadline(limit_ms);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done();
    }

    // Datagram `index` carries `index` as its game time stamp.
    void send_numbered_datagrams(int first, int count)
    {
        for (int index = first; index < first + count; ++index) {
            TelemetryFrame frame;
            frame.is_race_on = true;
            // With datagrams numbered from 1, last_timestamp_ms tells which one was handled last,
            // and comparing it with the count shows whether the order was kept.
            frame.timestamp_ms = static_cast<std::uint32_t>(index);
            sender.writeDatagram(write_telemetry_packet(frame, TelemetryPacketLayout::HORIZON_DASH),
                                 QHostAddress::LocalHost, static_cast<quint16>(window().telemetry_receiver->port()));
        }
    }

    // Packets handled since the probes.
    std::int64_t packets() { return window().state.telemetry.packet_count - counted_from_; }

    // What telemetry.packet_count stood at when SetUp finished; the number of probes it took
    // varies from run to run.
    std::int64_t counted_from_ = 0;
};

TEST_F(MainWindowWakeTest, ADatagramReachesTheEngineBridgeWithoutWaitingForTheTimer)
{
    // With the poll timer an hour away, the count can reach 1 within the two second limit only if
    // the receiver's wake-up ran a tick.
    send_numbered_datagrams(1, 1);
    EXPECT_TRUE(process_events_until([&] { return packets() == 1; }));
    EXPECT_EQ(window().state.packet_status, PacketStatus::RECEIVING);
}

TEST_F(MainWindowWakeTest, ABurstIsStillHandledSixtyFourPerTickInOrder)
{
    send_numbered_datagrams(1, 100);
    // All of them queue while the window is busy elsewhere; one wake-up waits.
    QThread::msleep(400);
    // One pass delivers the waiting wake-up and its tick takes the first 64 datagrams. The last
    // time stamp is then also 64, so they came off the queue in the order sent.
    QCoreApplication::processEvents();
    EXPECT_EQ(packets(), 64);
    EXPECT_EQ(window().state.telemetry.last_timestamp_ms, 64);
    QCoreApplication::processEvents();
    EXPECT_EQ(packets(), 64) << "the rest waits for the timer, as a burst did before";
    // Stands in for the timer's next tick and takes the remaining 36, ending at count and time
    // stamp 100.
    window()._poll_telemetry_receiver();
    EXPECT_EQ(packets(), 100);
    EXPECT_EQ(window().state.telemetry.last_timestamp_ms, 100);
}

TEST_F(MainWindowWakeTest, ThrottledRefreshesRunNoMoreOftenThanTheirIntervals)
{
    // Telemetry page refreshes are counted below, so that page has to be the one shown. Its
    // interval is read from the window instead of being written into the test.
    window()._set_page(QString::fromLatin1(PAGE_TELEMETRY));
    const double page_interval = window()._telemetry_page_render_interval;
    constexpr double STEP_SECONDS = 0.01;
    constexpr int DATAGRAMS = 30;
    int shell_renders = 0;
    int page_renders = 0;
    for (int index = 1; index <= DATAGRAMS; ++index) {
        // The window's clock moves by exactly 10 ms per datagram, however long the datagram takes
        // to arrive, so the number of refreshes depends on the throttle and not on the machine's
        // speed.
        harness.clock.advance_seconds(STEP_SECONDS);
        const double shell_before = window()._last_shell_state_render_at;
        const double page_before = window()._last_telemetry_page_render_at;
        send_numbered_datagrams(index, 1);
        // Waits for this datagram before the clock moves on. If two were handled together, they
        // would share one clock reading and the counts below would mean less.
        ASSERT_TRUE(process_events_until([&] { return packets() == index; }));
        // A refresh stores the current clock reading. As the clock has moved since the previous
        // datagram, a changed stamp means that a refresh ran for this one.
        shell_renders += window()._last_shell_state_render_at != shell_before ? 1 : 0;
        page_renders += window()._last_telemetry_page_render_at != page_before ? 1 : 0;
    }
    // The 30 datagrams span 29 steps, 0.29 s. One refresh may come at the start and one more after
    // each full interval: an interval of 0.1 s, for example, would allow 1 + 2 = 3. The lower
    // bounds catch a throttle that stops refreshing altogether.
    const double elapsed = STEP_SECONDS * (DATAGRAMS - 1);
    EXPECT_GE(shell_renders, 2);
    EXPECT_LE(shell_renders, 1 + static_cast<int>(elapsed / MainWindow::SHELL_RENDER_INTERVAL_SECONDS));
    EXPECT_GE(page_renders, 4);
    EXPECT_LE(page_renders, 1 + static_cast<int>(elapsed / page_interval));
}

TEST_F(MainWindowTelemetryTest, APortInUseReportsTheReceiverErrorAndNoTimeoutFollows)
{
    QUdpSocket holder;
    // Port 0 lets the system choose. DontShareAddress keeps the receiver from binding the same
    // port, so its start must fail for as long as the holder lives.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    // A packet first brings the window to RECEIVING with a packet time set; otherwise the checks
    // for WAITING and 0.0 after the error would pass without the error having done anything.
    window().telemetry_receiver->push_test_packet(horizon_datagram());
    window()._poll_telemetry_receiver();
    ASSERT_EQ(window().state.packet_status, PacketStatus::RECEIVING);

    // True means the port number was accepted, not that it could be bound. The failure arrives
    // later as a receiver event, which is why the next line polls for it.
    ASSERT_TRUE(window()._set_udp_input_port(QString::number(holder.localPort())));
    ASSERT_TRUE(poll_until_footer_message(window(), RECEIVER_ERROR_MESSAGE));
    EXPECT_NE(window().state.footer.details.find("failed to start"), std::string::npos)
        << window().state.footer.details;
    // Zero stands for "no packet time" and disarms the timeout. Without the reset, the next ticks
    // would replace the error with the advice to check the Forza settings.
    EXPECT_EQ(window()._last_packet_event_at, 0.0);
    EXPECT_EQ(window().state.packet_status, PacketStatus::WAITING);

    // Well past the 1.25 s that gives a timeout in the other test. The queue is drained first, so
    // the tick has no events and an armed timeout would show itself.
    harness.clock.advance_seconds(5.0);
    while (!window().telemetry_receiver->poll(64).empty()) {
    }
    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.footer.message, RECEIVER_ERROR_MESSAGE) << "no timeout message after an error";

    // A good packet arms the timeout again.
    window().telemetry_receiver->push_test_packet(horizon_datagram());
    // push_test_packet works although the port could not be bound, so the timeout can be armed
    // again while the holder still has the port.
    window()._poll_telemetry_receiver();
    harness.clock.advance_seconds(1.25);
    window()._poll_telemetry_receiver();
    EXPECT_EQ(window().state.footer.message, TIMEOUT_MESSAGE);
}

TEST(MainWindowInputTest, ControllerStatusWritesTheFooterLineAndTriggerReadings)
{
    MainWindowHarness harness;
    harness.create();
    MainWindow& window = harness.window();
    // The event mixes values that need different treatment. 31.5 is shown rounded as 32, the text
    // "n/a" counts as 0, and 130.0 stays as it is in the footer line but is limited to 100 in the
    // device state. The negative receive time is stored as 0.
    DualSenseInputEvent event;
    event.kind = "input";
    event.values.insert_or_assign("leftPct", 12.34);
    event.values.insert_or_assign("left", 31.5);
    event.values.insert_or_assign("rightPct", 130.0);
    event.values.insert_or_assign("right", std::string("n/a"));
    event.received_at = -2.0;
    window._update_dualsense_footer_from_status(event);

    EXPECT_EQ(window.state.footer.primary,
              "DualSense L2 12.3% ( 32)   R2 130.0% (  0)     drift 0.00     pred --");
    EXPECT_DOUBLE_EQ(window.state.dualsense_device.left_trigger_percent, 12.34);
    EXPECT_DOUBLE_EQ(window.state.dualsense_device.right_trigger_percent, 100.0);
    EXPECT_DOUBLE_EQ(window.state.dualsense_device.last_input_at, 0.0);
}

// Pages built by the test: one tall keyed scroll area each, counted.
class MainWindowPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before create(), because the window builds its first page there. The builder
        // returns an area without a parent; the window places it in its content area, where
        // page_area() finds it.
        harness.page_builder = [this](const QString& page_id) -> QWidget* {
            ++builds;
            auto* area = new QScrollArea();
            // The key under which the window remembers a scroll position. Using the page id gives
            // each page its own remembered position.
            area->setProperty("scroll_key", page_id);
            auto* tall = new QWidget();
            // Much taller than the window, so there is enough range to scroll to 400 and 150.
            tall->setFixedSize(200, 3000);
            area->setWidget(tall);
            return area;
        };
        harness.create();
        // The scroll bar has its real range only once the window has been shown and laid out,
        // hence the short run of the event loop.
        window().show();
        process_events_for(50);
    }

    MainWindow& window() { return harness.window(); }

    QScrollArea* page_area()
    {
        // Null when the content area is empty or its first widget is not a scroll area. A page
        // switch builds a new area, so call this again instead of keeping the pointer.
        return qobject_cast<QScrollArea*>(first_content_widget(window()));
    }

    MainWindowHarness harness;
    int builds = 0;
};

TEST_F(MainWindowPagesTest, SwitchingToTheShownPageDoesNotRebuildIt)
{
    // The builder's count and the widget's address are both checked: the count shows that no page
    // was built, the address that the same widget is still in place.
    QWidget* shown = first_content_widget(window());
    const int before = builds;
    window()._set_page(window().current_page);
    EXPECT_EQ(builds, before);
    EXPECT_EQ(first_content_widget(window()), shown);

    window()._set_page(QStringLiteral("options"));
    EXPECT_EQ(builds, before + 1);
    EXPECT_EQ(window().content_layout->count(), 1) << "the previous page is gone";
}

TEST_F(MainWindowPagesTest, ScrollPositionsSurviveVisitsToOtherPages)
{
    ASSERT_NE(page_area(), nullptr);
    ASSERT_GT(page_area()->verticalScrollBar()->maximum(), 400);
    // The start page is left at 400 and the options page at 150. Two different values show that
    // positions are kept per page, as a single shared one would bring back 150 here.
    page_area()->verticalScrollBar()->setValue(400);

    window()._set_page(QStringLiteral("options"));
    // Gives the new page time to be laid out and its position to be restored; a value can be set
    // only within the scroll bar's range at that moment.
    process_events_for(60);
    page_area()->verticalScrollBar()->setValue(150);
    window()._set_page(QStringLiteral("select_dualsense"));
    process_events_for(60);
    EXPECT_EQ(page_area()->verticalScrollBar()->value(), 400);

    // Builds the content again without changing the page, so the position has to survive the loss
    // of the old scroll area even though the player went nowhere.
    window()._render_content();
    process_events_for(60);
    EXPECT_EQ(page_area()->verticalScrollBar()->value(), 400) << "a re-render of the same page";

    window()._set_page(QStringLiteral("options"));
    process_events_for(60);
    EXPECT_EQ(page_area()->verticalScrollBar()->value(), 150);
}

TEST(MainWindowPlaceholderPagesTest, UnknownPagesShowTheHapticPage)
{
    MainWindowHarness harness;
    // No page builder is set, so the window uses its own pages, and the title found below belongs
    // to the real haptic page.
    harness.create();
    MainWindow& window = harness.window();
    window._set_page(QStringLiteral("no_such_page"));
    QWidget* body = first_content_widget(window);
    ASSERT_NE(body, nullptr);
    const QLabel* title = body->findChild<QLabel*>(QStringLiteral("PanelTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Haptic Effects"));
}

TEST(MainWindowGeometryTest, StoredGeometryIsMadeSafeAtStart)
{
    MainWindowHarness harness;
    // A width of 500 is below the minimum and is raised to 790. The position 100000, 100000 is
    // assumed to lie on no screen and is replaced by a spot 40 pixels in from the corner of the
    // primary screen's available area.
    harness.saved_state().window.width = 500;
    harness.saved_state().window.x = 100000;
    harness.saved_state().window.y = 100000;
    harness.create();
    MainWindow& window = harness.window();
    EXPECT_EQ(window.width(), 790);
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.pos(), primary.topLeft() + QPoint(40, 40));
}

class MainWindowPortDialogTest : public ::testing::Test {
protected:
    void SetUp() override { harness.create(); }

    MainWindow& window() { return harness.window(); }

    MainWindowHarness harness;
};

TEST_F(MainWindowPortDialogTest, TextThatIsNotAPortKeepsTheDialogOpen)
{
    UdpPortDialog* dialog = window()._show_udp_port_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("UdpPortDialog"));
    EXPECT_EQ(dialog->port_field()->objectName(), QStringLiteral("OptionField"));
    EXPECT_EQ(dialog->port_field()->text(), QString::number(window().state.udp_port));
    EXPECT_TRUE(dialog->error_label()->text().isEmpty());
    // Kept to show after the loop that none of the refused texts reached the state.
    const std::int64_t port = window().state.udp_port;

    // Covers letters, the values just below and well above the range, an empty field, and digits
    // followed by a letter, which must not be read as 12.
    for (const char* text : {"abc", "0", "70000", "", " 12a"}) {
        dialog->port_field()->setText(QString::fromLatin1(text));
        EXPECT_FALSE(dialog->save()) << text;
        EXPECT_EQ(dialog->error_label()->text(), QStringLiteral("Enter a UDP port from 1 to 65535.")) << text;
        EXPECT_TRUE(dialog->isVisible()) << text;
    }
    EXPECT_EQ(window().state.udp_port, port);
    dialog->reject();
}

TEST_F(MainWindowPortDialogTest, ReturnInTheFieldSavesLikeTheButton)
{
    UdpPortDialog* dialog = window()._show_udp_port_dialog();
    dialog->port_field()->setText(QStringLiteral("0"));
    // Port 0 is refused, so the error text is the proof that the key press ran the save. The
    // dialog must also stay open, meaning that Return did not simply accept it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->port_field(), &press);
    EXPECT_EQ(dialog->error_label()->text(), QStringLiteral("Enter a UDP port from 1 to 65535."));
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

TEST_F(MainWindowPortDialogTest, ANewPortRestartsTheReceiverAndTheSamePortDoesNot)
{
    const int new_port = test::free_udp_port();
    // A marker in place of a real packet time. A restart of the receiver resets it to 0.0, so its
    // value afterwards tells whether a restart took place.
    window()._last_packet_event_at = 5.0;
    UdpPortDialog* dialog = window()._show_udp_port_dialog();
    dialog->port_field()->setText(QString::number(window().state.udp_port));
    EXPECT_TRUE(dialog->save());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window()._last_packet_event_at, 5.0) << "the same port leaves the receiver running as it was";

    // The first dialog was closed by its successful save, so the second part works with the one
    // returned by this call.
    dialog = window()._show_udp_port_dialog();
    dialog->port_field()->setText(QString::number(new_port));
    EXPECT_TRUE(dialog->save());
    EXPECT_EQ(window().state.udp_port, new_port);
    EXPECT_EQ(window().telemetry_receiver->port(), new_port);
    EXPECT_TRUE(window().telemetry_receiver->is_running());
    EXPECT_TRUE(window().telemetry_poll_timer.isActive());
    EXPECT_EQ(window()._last_packet_event_at, 0.0);
}

// Another program holds the input port when the window starts (a second
// telemetry tool, a stale copy of the app). The failure is shown, and once the
// port is free, saving it again in the dialog takes it without a restart.
TEST(MainWindowInputPortTest, APortHeldAtStartIsReportedAndTakenWhenSavedAgainOnceFree)
{
    QUdpSocket holder;
    // The holder takes the port before the window exists, and the saved state then names that same
    // port, so the failure happens during the window's own start.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    const int port = holder.localPort();
    MainWindowHarness harness;
    harness.saved_state().udp_port = port;
    harness.create();
    MainWindow& window = harness.window();

    ASSERT_TRUE(poll_until_footer_message(window, RECEIVER_ERROR_MESSAGE));
    EXPECT_NE(window.state.footer.details.find("failed to start"), std::string::npos) << window.state.footer.details;
    EXPECT_FALSE(window.telemetry_receiver->is_running());

    // Frees the port without the window being told. The receiver stays stopped until the player
    // saves the port again.
    holder.close();
    UdpPortDialog* dialog = window._show_udp_port_dialog();
    EXPECT_EQ(dialog->port_field()->text(), QString::number(port));
    // The number is unchanged, yet the receiver is started again because it was not running. With
    // a running receiver the same save leaves it alone, as the port dialog test checks.
    EXPECT_TRUE(dialog->save());
    EXPECT_EQ(window.state.footer.message, "UDP input port retried: " + std::to_string(port));
    EXPECT_TRUE(window.telemetry_receiver->is_running());
    // The listening notice has to come before the datagram is sent: a datagram to a port that is
    // not bound yet is lost, and it is sent just once.
    ASSERT_TRUE(poll_until_footer_message(window, "Telemetry receiver status."));

    QUdpSocket sender;
    sender.setProxy(QNetworkProxy::NoProxy);
    ASSERT_EQ(sender.writeDatagram(horizon_datagram(), QHostAddress::LocalHost, static_cast<quint16>(port)),
              horizon_datagram().size());
    ASSERT_TRUE(poll_until_footer_message(window, "Telemetry packet routed: Forza Horizon Dash"));
    EXPECT_EQ(window.state.telemetry.packet_count, 1);
    EXPECT_EQ(window.state.udp_port, port);
}

// A save the file system refuses (a full or read-only disk) is shown in the
// footer, keeps the edit pending and leaves the file as it was.
TEST(MainWindowSettingsTest, ASaveTheDiskRefusesIsShownAndTheFileKept)
{
    MainWindowHarness harness;
    const QString settings_folder = QFileInfo(QString::fromStdString(harness.settings_path())).absolutePath();
    // Root may write to a folder whatever its permission bits say, so taking away the write right
    // would not make the save fail. As root the test uses a mount that it can turn read-only.
    const bool root = test::ScratchFileSystem::running_as_root();
    // Unmounted before the harness removes its folders; the window's save at
    // close then goes to the empty folder beneath.
    std::optional<test::ScratchFileSystem> scratch;
    if (root) {
        // Mounted before create(), so the window writes its settings file into the scratch file
        // system and the later switch to read-only applies to that file.
        scratch.emplace(settings_folder, 256);
        if (!scratch->mounted()) {
            GTEST_SKIP() << "as root a read-only folder needs a read-only mount: " << scratch->skip_reason();
        }
    }
    harness.create();
    MainWindow& window = harness.window();
    const QByteArray before = file_bytes(harness.settings_path());
    // An unreadable file also gives an empty array, and the comparison at the end would then hold
    // without proving that the file was kept.
    ASSERT_FALSE(before.isEmpty());
    const WritableFolderAtEnd writable_again(settings_folder);
    if (root) {
        ASSERT_TRUE(scratch->make_read_only());
    } else {
        // Done after create(), which needs to write here. Reading and entering the folder stay
        // allowed, so the file can still be compared at the end.
        ASSERT_TRUE(QFile::setPermissions(settings_folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    window.state.set_haptic_effect_value("Road Bumps", 7);
    window._request_save();
    EXPECT_EQ(window.state.footer.message, "Settings save failed.");
    // rfind with position 0 finds the text only at the very start, so this checks the beginning of
    // the details and leaves the system's own reason after it open.
    EXPECT_EQ(window.state.footer.details.rfind("Could not create settings backup: ", 0), 0u)
        << window.state.footer.details;
    ASSERT_TRUE(window.footer_refs.has_value());
    // The labels are checked as well as the state, with no refresh called in between: the failed
    // save itself must bring the message to the screen.
    EXPECT_EQ(window.footer_refs->message->text(), QStringLiteral("Settings save failed."));
    EXPECT_EQ(window.footer_refs->details->text().toStdString(), window.state.footer.details);
    EXPECT_TRUE(window.state.unsaved_changes);
    EXPECT_EQ(file_bytes(harness.settings_path()), before);
}

// Declines every question of the settings flows, recording the warnings of a
// settings file that failed to load.
class WarningRecordingSettingsDialogs final : public SettingsDialogs {
public:
    QStringList load_failure_warnings;

    bool ask_open_settings_folder_for_newer_file(const QString&) override { return false; }
    void warn_settings_load_failed(const QString& text) override { load_failure_warnings.push_back(text); }
    void inform_no_user_presets_to_recover(const QString&) override {}
    bool confirm_user_preset_recovery(const QString&, const QStringList&) override { return false; }
    std::optional<int> choose_backup(const QStringList&) override { return std::nullopt; }
    bool confirm_load_backup(const QString&) override { return false; }
    bool open_folder(const QString&) override { return false; }
};

// A settings file that fails to load leaves the player on defaults: a warning
// box says so at the first pass of the event loop, and the footer keeps
// "Settings load failed." through the device scan, the receiver's notices and
// the packets, until the player acts in the window.
TEST(MainWindowSettingsTest, AFileThatFailsToLoadIsWarnedAndKeptInTheFooterUntilThePlayerActs)
{
    // Declared before the harness so that it outlives the window, which is given a pointer to it.
    WarningRecordingSettingsDialogs dialogs;
    MainWindowHarness harness;
    // Runs after the harness has prepared the settings file and just before the window is built,
    // so the broken text replaces a good file and is what the window loads. An ASSERT that fails
    // in here leaves the lambda, not the test.
    harness.adjust_options = [&harness, &dialogs](MainWindowOptions& options) {
        QFile file(QString::fromStdString(harness.settings_path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
        options.settings_dialogs = &dialogs;
    };
    harness.create();
    MainWindow& window = harness.window();
    window.show();
    const std::string reason = "Settings file is not valid JSON: " + harness.settings_path();
    // The warning must not appear while the window is still being built; it is due in the event
    // loop run below.
    EXPECT_TRUE(dialogs.load_failure_warnings.isEmpty());

    process_events_for(50);
    ASSERT_EQ(dialogs.load_failure_warnings.size(), 1);
    EXPECT_TRUE(dialogs.load_failure_warnings[0].contains(QString::fromStdString(reason)))
        << dialogs.load_failure_warnings[0].toStdString();

    // The packet is handled, as the count shows, but its "routed" message must not replace the
    // load failure.
    window.telemetry_receiver->push_test_packet(horizon_datagram());
    window._poll_telemetry_receiver();
    ASSERT_EQ(window.state.telemetry.packet_count, 1);
    window.refresh_shell_state(false);
    ASSERT_TRUE(window.footer_refs.has_value());
    EXPECT_EQ(window.footer_refs->message->text(), QStringLiteral("Settings load failed."));
    EXPECT_EQ(window.footer_refs->details->text().toStdString(), reason);
    EXPECT_EQ(window.state.footer.message, "Settings load failed.");

    // A click in the window is the player acting: the footer moves on.
    NavButton* hud_page = window.nav_buttons.at(QString::fromLatin1(PAGE_HUD));
    // Mouse events go to the button itself instead of a call to _set_page, because it is input
    // from the player, not just a page change, that lets the footer move on.
    const QPoint centre = hud_page->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, hud_page->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, hud_page->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hud_page, &press);
    QCoreApplication::sendEvent(hud_page, &release);
    EXPECT_EQ(window.current_page, QString::fromLatin1(PAGE_HUD));
    // The same kind of packet as before the click; this time its message reaches both the state
    // and the label.
    window.telemetry_receiver->push_test_packet(horizon_datagram());
    window._poll_telemetry_receiver();
    window.refresh_shell_state(false);
    EXPECT_EQ(window.state.footer.message, "Telemetry packet routed: Forza Horizon Dash");
    EXPECT_EQ(window.footer_refs->message->text(), QStringLiteral("Telemetry packet routed: Forza Horizon Dash"));
}

// A start without a settings file, the first, names the port Forza must send
// to and where the controller is registered; once, under the receiver's
// notice. With a settings file the notice reads as always.
TEST(MainWindowFirstStartTest, OnlyTheFirstStartNamesThePortAndWhereToRegister)
{
    MainWindowHarness harness;
    harness.first_start = true;
    harness.create();
    MainWindow& window = harness.window();
    // A first start shows the timeout message until the receiver reports, so the first different
    // message is either the first-start hint or the error of a port in use.
    ASSERT_TRUE(poll_until_footer_message_changes(window, TIMEOUT_MESSAGE));
    // The first start uses the default port, which another program on this machine may hold. The
    // harness cannot choose a free one here, so the test is skipped instead of failing.
    if (window.state.footer.message == RECEIVER_ERROR_MESSAGE) {
        GTEST_SKIP() << "the default telemetry port is taken here: " << window.state.footer.details;
    }
    EXPECT_EQ(window.state.footer.message,
              "First start: set Forza's Data Out to this PC's IP and port 8800, then register your DualSense on "
              "SELECT DUALSENSE.");
    EXPECT_EQ(window.state.footer.details.rfind("Telemetry receiver listening on ", 0), 0u)
        << window.state.footer.details;

    // Changing the port restarts the receiver and brings a second listening notice in the same
    // window. It must have the plain wording, which shows that the hint is given once.
    ASSERT_TRUE(window._set_udp_input_port(QString::number(test::free_udp_port())));
    EXPECT_TRUE(poll_until_footer_message(window, "Telemetry receiver status."));

    MainWindowHarness later;
    later.create();
    // The message left by a normal load is read from the window, so the wait does not depend on
    // its wording.
    const std::string loaded = later.window().state.footer.message;
    ASSERT_TRUE(poll_until_footer_message_changes(later.window(), loaded)) << loaded;
    EXPECT_EQ(later.window().state.footer.message, "Telemetry receiver status.");
}

// The telemetry port listens on every address on purpose: the game may run on
// a console or another PC. Every other socket of the window stays on this
// machine, the controller status port included.
TEST(MainWindowNetworkTest, OnlyTheTelemetryPortIsOpenBeyondThisMachine)
{
    // Taken before the window exists, so that sockets the test program already had open are left
    // out of the comparison.
    const std::optional<std::vector<test::OpenUdpSocket>> before = test::own_open_udp_sockets();
    if (!before) {
        GTEST_SKIP() << "this system does not list a program's sockets";
    }
    MainWindowHarness harness;
    harness.create();
    MainWindow& window = harness.window();
    const auto telemetry_port = static_cast<quint16>(window.state.udp_port);
    const auto status_port = static_cast<quint16>(window.dualsense_input_receiver->port());

    std::vector<test::OpenUdpSocket> added;
    const auto holds = [&added](quint16 port) {
        return std::any_of(added.begin(), added.end(), [port](const test::OpenUdpSocket& s) { return s.port == port; });
    };
    const QDeadlineTimer deadline(5000);
    while (!(holds(telemetry_port) && holds(status_port)) && !deadline.hasExpired()) {
        process_events_for(10);
        // If the listing fails in one round, the earlier list is used in its place. That gives no
        // added sockets, and the loop tries again until the deadline.
        added = test::sockets_added(*before, test::own_open_udp_sockets().value_or(*before));
    }
    // Both ports must be present before the addresses are judged; an incomplete list would let the
    // loop below pass without having checked them.
    ASSERT_TRUE(holds(telemetry_port) && holds(status_port));

    // Goes through whatever the window added, not just the two known ports, so a new socket bound
    // to more than the local host fails here too.
    for (const test::OpenUdpSocket& socket : added) {
        SCOPED_TRACE(socket.text());
        if (socket.port == telemetry_port) {
            EXPECT_EQ(socket.address, QHostAddress(QHostAddress::AnyIPv4));
        } else {
            EXPECT_EQ(socket.address, QHostAddress(QHostAddress::LocalHost));
        }
    }
}

TEST(MainWindowCloseTest, ClosingSavesPreferencesThenStopsEverything)
{
    MainWindowHarness harness;
    harness.add_fake_hud(QStringLiteral("Pedal"), QPoint(80, 100));   // never moved
    harness.add_fake_hud(QStringLiteral("Tire"), QPoint(332, 100));   // moved by the user
    harness.add_fake_hud(QStringLiteral("RPM"), QPoint(616, 100));    // moved, but hidden
    harness.create();
    // Moves the fakes behind the window's back, as a user's drag would. The close then compares
    // each shown HUD's place with its default: Tire went from 332, 100 to 400, 220 and is stored,
    // while Pedal still stands at its default.
    harness.huds()[1]->position = QPoint(400, 220);
    harness.huds()[2]->position = QPoint(10, 10);
    harness.huds()[2]->shown = false;
    MainWindow& window = harness.window();
    bool saved_before_huds_closed = false;
    bool receiver_ran_while_huds_closed = false;
    // Runs in the middle of the close and records what is true at that point: the settings file
    // must already be there and the receiver must still be running.
    harness.huds()[0]->on_close = [&] {
        saved_before_huds_closed = QFile::exists(QString::fromStdString(harness.settings_path()));
        receiver_ran_while_huds_closed = window.telemetry_receiver->is_running();
    };
    window.show();
    // create() has already left a settings file. Without removing it, the checks for the file
    // would pass even if the close saved nothing.
    QFile::remove(QString::fromStdString(harness.settings_path()));

    EXPECT_TRUE(window.close());

    const HudState& hud = window.state.hud;
    EXPECT_FALSE(hud.items.find("Pedal")->second.x) << "a HUD at its default keeps no position";
    EXPECT_EQ(hud.items.find("Tire")->second.x, 400);
    EXPECT_EQ(hud.items.find("Tire")->second.y, 220);
    EXPECT_FALSE(hud.items.find("RPM")->second.x) << "hidden HUDs are skipped";

    EXPECT_TRUE(QFile::exists(QString::fromStdString(harness.settings_path()))) << "preferences saved on close";
    EXPECT_FALSE(window.state.unsaved_changes);
    EXPECT_EQ(window.state.window.width, window.width());

    for (const auto& record : harness.huds()) {
        // Exactly one close per HUD, so neither a forgotten window nor a second close passes.
        EXPECT_EQ(record->closes, 1) << record->name.toStdString();
    }
    EXPECT_FALSE(window.telemetry_poll_timer.isActive());
    EXPECT_FALSE(window.fast_hud_timer.isActive());
    EXPECT_FALSE(window.dualsense_input_poll_timer.isActive());
    EXPECT_FALSE(window.telemetry_receiver->is_running());
    EXPECT_FALSE(window.dualsense_input_receiver->is_running());
    EXPECT_TRUE(saved_before_huds_closed);
    EXPECT_TRUE(receiver_ran_while_huds_closed) << "receivers stop after the HUD windows close";
}


// The close order is the end: a refresh, a received datagram's wake-up and the
// HUD timers' ticks that were already due run after it, and another window
// is still open, yet no HUD shows again and the event loop returns.
TEST(MainWindowQuitTest, ClosingWithEveryHudShownEndsTheEventLoop)
{
    MainWindowHarness harness;
    // Turns on the HUDs in the saved state, and the real factory set below replaces the harness's
    // fakes, so actual windows could reappear after the close.
    for (auto& [name, item] : harness.saved_state().hud.items) {
        item.enabled = true;
    }
    harness.adjust_options = [](MainWindowOptions& options) { options.hud_factory = make_hud_windows; };
    harness.create();
    MainWindow& window = harness.window();
    window.show();
    // The fast group's sync does nothing unless packets are being received. With another status,
    // its queued call below would pass without testing anything.
    window.state.packet_status = PacketStatus::RECEIVING;
    window.refresh_shell_state(true);
    for (const std::unique_ptr<HudWindowHandle>& hud : window.hud_overlays) {
        ASSERT_TRUE(hud->is_shown()) << hud->hud_name().toStdString();
    }
    // Qt's own rule ends the loop when the last visible window closes. This window stays open, so
    // only the quit rule made below can end the loop after the main window closes.
    QWidget other_window;
    other_window.show();
    const MainWindowQuitRule quit_rule(window);

    // Differs from the normal exit code 0, so the check on exec() can tell a proper end from the
    // watchdog stopping a loop that ran on for ten seconds.
    constexpr int WATCHDOG_EXIT = 99;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [] { QCoreApplication::exit(WATCHDOG_EXIT); });
    watchdog.start(10000);
    // Starts the sequence once exec() is running; an exit asked for before the loop starts would
    // have no effect. The close itself happens directly inside this call, so the queued calls come
    // after it although they were posted first.
    QTimer::singleShot(0, &window, [&window] {
        // Posted before the close is handled, so they run right after it.
        QMetaObject::invokeMethod(&window, [&window] { window.refresh_shell_state(true); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&window, &MainWindow::_poll_telemetry_receiver, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&window, &MainWindow::_sync_fast_hud_overlays, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&window, &MainWindow::_sync_normal_hud_overlays, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&window, &MainWindow::_sync_debug_hud_overlays, Qt::QueuedConnection);
        window.close();
    });

    EXPECT_EQ(QApplication::exec(), 0) << "the event loop ran on after the main window closed";
    watchdog.stop();
    // Delivers whatever was still queued when the loop returned, so that a late refresh or sync
    // has its chance to show a HUD before the check.
    process_events_for(20);
    for (const std::unique_ptr<HudWindowHandle>& hud : window.hud_overlays) {
        EXPECT_FALSE(hud->is_shown()) << hud->hud_name().toStdString() << " shown again after the close";
    }
    EXPECT_TRUE(other_window.isVisible()) << "the rule ends the loop, it closes no other window";
}


// A HUD whose stored place is on a monitor since unplugged shows on a screen
// that is there, but nobody moved it: the close keeps the stored place, so
// the HUD is back on that monitor once it is plugged in again.
TEST(MainWindowCloseTest, AHudPulledOntoAScreenKeepsItsStoredPosition)
{
    MainWindowHarness harness;
    HudItemState& stored = *harness.saved_state().hud.items.get("Tire");
    stored.enabled = true;
    // Assumed to lie beyond every screen of the test machine. The real HUD windows are needed
    // here, because a fake is not moved onto a screen.
    stored.x = 12000;
    stored.y = 40;
    harness.adjust_options = [](MainWindowOptions& options) { options.hud_factory = make_hud_windows; };
    harness.create();
    MainWindow& window = harness.window();
    window.show();
    window.refresh_shell_state(true);

    EXPECT_TRUE(window.close());

    // Read from the window's own state, which the close has updated. A HUD moved by the user would
    // have its new place here; being pulled onto a screen must not count as such a move.
    const HudItemState& item = *window.state.hud.items.get("Tire");
    EXPECT_EQ(item.x, 12000);
    EXPECT_EQ(item.y, 40);
}

}  // namespace
}  // namespace orv

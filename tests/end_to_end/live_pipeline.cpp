/*
 * Runs packets through a real receiver, the engine bridge and a started output server, with clocks
 * set from a capture timeline. The constructor prepares the package, presets, bridge and receiver
 * in that order; start_output_server() then launches the server and finds where its journal begins
 * to count. The drain and serve calls poll the receiver and pass events to the bridge through
 * handle(). They share handled_count_, which numbers packets over the whole life of the object and
 * picks each one's time stamp.
 */
#include "end_to_end/live_pipeline.h"

#include "common/platform_paths.h"
#include "companions/ondrel_process.h"
#include "end_to_end/ondrel_journal.h"
#include "persistence/preset_loader.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <thread>

namespace orv::test {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view LISTENING_PREFIX = "Telemetry receiver listening on 127.0.0.1:";
constexpr const char* SERVER_LISTENING = "listening for events on";
constexpr const char* JOURNAL_VARIABLE = "ONDREL_JOURNAL";
constexpr const char* MARK_SOURCE = "journal mark";
constexpr auto READY_LIMIT = 10s;

// The value after `key` up to the next ';' or blank, in the process details
// ("pid=123; stdout=...; stderr=...").
std::string detail_value(const std::string& details, std::string_view key)
{
    const std::size_t start = details.find(key);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t value_start = start + key.size();
    // In "pid=123; stdout=x" the key "pid=" puts value_start at 4 and end at 7, giving "123"; a
    // last value without a terminator runs to the end.
    const std::size_t end = details.find_first_of("; ", value_start);
    return details.substr(value_start, end == std::string::npos ? std::string::npos : end - value_start);
}

}  // namespace

// A failed step leaves its reason in setup_error_ and stops there, so bridge_ can still be null.
// Port 0 lets the system choose a free input port, which start_receiver() reads back.
LivePipeline::LivePipeline(LivePipelineOptions options)
    : options_(std::move(options)),
      package_(options_.output_server_program.toStdString()),
      timeline_(options_.rate_hz), state_(clock_), receiver_(0, "127.0.0.1")
{
    if (!prepare_package()) {
        return;
    }
    state_.set_game_mode(options_.game);
    const PresetLoadReport presets = load_builtin_presets_into_state(state_, options_.presets_root);
    if (!presets.missing_files().empty()) {
        setup_error_ = "built-in presets missing below " + presets.source_root();
        return;
    }
    state_.options.telemetry_relay_enabled = false;
    state_.dualsense_device.selected_device = options_.device;

    EngineBridgeOptions bridge_options;
    bridge_options.output.app_root = package_.root();
    bridge_options.output.event_port = event_port_;
    bridge_ = std::make_unique<EngineBridge>(state_, clock_, wall_clock_, sleeper_, bridge_options);
    if (!start_receiver()) {
        setup_error_ = "the telemetry receiver did not report listening";
    }
}

LivePipeline::~LivePipeline()
{
    close();
}

bool LivePipeline::prepare_package()
{
    if (!folder_.isValid()) {
        setup_error_ = "cannot create a temporary folder";
        return false;
    }
    if (!package_.error().empty()) {
        setup_error_ = package_.error();
        return false;
    }
    journal_path_ = folder_.filePath(QStringLiteral("journal.jsonl"));
    event_port_ = ondrel::test::free_udp_ports(1).front();
    return true;
}

// Events met while waiting go to the bridge directly, not through handle(), so they do not advance
// handled_count_ or the clocks.
bool LivePipeline::start_receiver()
{
    receiver_.start();
    const auto deadline = SteadyClock::now() + READY_LIMIT;
    while (SteadyClock::now() < deadline) {
        for (const ReceiverEvent& event : receiver_.poll(1)) {
            bridge_->handle_receiver_event(event);
            if (event.kind == RECEIVER_EVENT_STATUS && event.message.starts_with(LISTENING_PREFIX)) {
                input_port_ = std::stoi(event.message.substr(LISTENING_PREFIX.size()));
                // The relay guard compares its target with the input port.
                state_.udp_port = input_port_;
                return true;
            }
        }
        QThread::msleep(2);
    }
    return false;
}

OutputServerStart LivePipeline::start_output_server()
{
    // The server is a child of this process and inherits its environment.
    qputenv(JOURNAL_VARIABLE, journal_path_.toUtf8());
    OutputServerStart start;
    start.result = bridge_->start_output_service_for_selected_device();
    // Removed at once so that processes started later do not inherit the journal path.
    qunsetenv(JOURNAL_VARIABLE);
    // The details can hold "unknown" instead of a number, which stoll would throw on; pid then
    // keeps its initial value.
    if (const std::string pid = detail_value(start.result.details, "pid="); !pid.empty() && pid != "unknown") {
        start.pid = std::stoll(pid);
    }
    // The mark, sent once the server is seen listening, gives a sure
    // starting line whatever the start itself sent.
    if (start.result.changed && wait_until_listening(start.result.details)) {
        start.journal_start = mark_journal();
    }
    return start;
}

bool LivePipeline::wait_until_listening(const std::string& start_details) const
{
    const std::string log = detail_value(start_details, "stdout=");
    return !log.empty() &&
           wait_for_text_in_file(log, SERVER_LISTENING,
                                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(READY_LIMIT).count()));
}

// Returns the index of the first entry after the mark. The mark takes three entries, so with the
// reset at index 2 it waits until there are 5 and returns 5; the result is empty when the limit
// passes first.
std::optional<std::size_t> LivePipeline::mark_journal()
{
    bridge_->reset_triggers(MARK_SOURCE);
    const auto deadline = SteadyClock::now() + READY_LIMIT;
    while (SteadyClock::now() < deadline) {
        const std::vector<JournalEntry> entries = read_journal(journal_path_);
        // Only the start's low boost and probe can come before the mark: the
        // first reset is the mark, its brake and throttle release follow.
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (entries[index].name == "TRIGGER_RESET" && index + 3 <= entries.size()) {
                return index + 3;
            }
        }
        QThread::msleep(5);
    }
    return std::nullopt;
}

std::size_t LivePipeline::drain_once()
{
    const std::vector<ReceiverEvent> events = receiver_.poll(EVENTS_PER_TICK);
    for (const ReceiverEvent& event : events) {
        handle(event);
    }
    largest_tick_ = std::max(largest_tick_, events.size());
    return events.size();
}

void LivePipeline::handle(const ReceiverEvent& event)
{
    if (event.kind != RECEIVER_EVENT_PACKET) {
        bridge_->handle_receiver_event(event);
        return;
    }
    // The clocks must be set before the bridge gets the packet, so that it works at that packet's
    // time. The first packet has index 0; at 50 Hz index 3 lies 0.06 s after the start.
    const std::size_t index = handled_count_++;
    clock_.set_seconds(timeline_.monotonic_seconds(index));
    wall_clock_.set_ms(timeline_.wall_ms(index));
    if (!options_.record_handled) {
        bridge_->handle_receiver_event(event);
        return;
    }
    HandledDatagram handled;
    handled.result = bridge_->handle_receiver_event(event);
    for (const auto* payloads : {&bridge_->haptic_engine().last_payloads(), &bridge_->trigger_engine().last_payloads()}) {
        for (const OutputEventPayload& payload : *payloads) {
            handled.staged.push_back(payload.to_message());
        }
    }
    handled_.push_back(std::move(handled));
}

// The count is a running total: after 100 packets, waiting for 50 more means passing 150.
bool LivePipeline::drain_until_handled(std::size_t count, std::chrono::milliseconds limit,
                                       const std::function<void()>& between_ticks, std::chrono::milliseconds tick)
{
    return drain_until([this, count] { return handled_count_ >= count; }, limit, between_ticks, tick);
}

// Drains inside a Qt event loop instead of sleeping, so queued Qt work on this thread runs between
// drains. The receiver's wake-up, the timer and one call queued before the loop starts each
// trigger a drain. The result comes from the count, so it holds whether the last packet or the
// limit ended the loop.
bool LivePipeline::serve_until_handled(std::size_t count, std::chrono::milliseconds limit,
                                       std::chrono::milliseconds tick)
{
    QEventLoop loop;
    const auto drain = [&] {
        drain_once();
        if (handled_count_ >= count) {
            loop.quit();
        }
    };
    // Queued, so the drain runs in the loop's thread even if the wake-up comes from another one.
    receiver_.set_wake([&] { QMetaObject::invokeMethod(&loop, drain, Qt::QueuedConnection); });
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &loop, drain);
    ticks.start(tick);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    // Whatever queued before the wake-up was armed.
    QMetaObject::invokeMethod(&loop, drain, Qt::QueuedConnection);
    loop.exec();
    // No wake-up may reach the loop once it is gone.
    receiver_.set_wake({});
    return handled_count_ >= count;
}

bool LivePipeline::drain_until(const std::function<bool()>& done, std::chrono::milliseconds limit,
                               const std::function<void()>& between_ticks, std::chrono::milliseconds tick)
{
    const auto deadline = SteadyClock::now() + limit;
    auto next_tick = SteadyClock::now();
    while (SteadyClock::now() < deadline) {
        drain_once();
        if (between_ticks) {
            between_ticks();
        }
        if (done()) {
            return true;
        }
        // Each tick has its own due time, so a slow tick does not shift the rest.
        next_tick += tick;
        // With a 10 ms tick and a drain that takes 13 ms, the due time of 10 has passed and the
        // sleep returns at once; the next tick is still due at 20.
        std::this_thread::sleep_until(next_tick);
    }
    // With a limit of 0 the loop body is skipped, and this still reports a condition that already
    // holds.
    return done();
}

// Can be called more than once, as the destructor calls it again. The receiver stops before the
// bridge it feeds is closed, and bridge_ is null when the constructor gave up early.
void LivePipeline::close()
{
    if (closed_) {
        return;
    }
    closed_ = true;
    receiver_.stop();
    if (bridge_) {
        bridge_->close();
    }
}

}  // namespace orv::test

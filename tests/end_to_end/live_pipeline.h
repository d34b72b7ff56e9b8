#pragma once

// The bridge header comes first: see the note on Qt's keyword macros there.
#include "runtime/engine_bridge.h"

#include "common/clock.h"
#include "common/game_mode.h"
#include "common/sleeper.h"
#include "end_to_end/capture_timeline.h"
#include "end_to_end/live_output_package.h"
#include "state/app_state.h"
#include "telemetry/telemetry_receiver.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

using namespace std::chrono_literals;

struct LivePipelineOptions {
    GameMode game = GameMode::HORIZON;
    // The rate the datagrams were made for: the bridge's clocks advance by
    // 1/rate per datagram, as in a replay of the same datagrams.
    double rate_hz = 60.0;
    std::string presets_root = KORVANE_CONFIG_PRESETS_DIR;
    QString output_server_program = QStringLiteral(ONDREL_PATH);
    std::string device = "DualSense Wireless Controller";
    // Keep each datagram's bridge result and staged wire texts (`handled`).
    // Off, only the count is kept: a cost measurement then sees the road alone.
    bool record_handled = true;

    static LivePipelineOptions for_game(GameMode game, double rate_hz)
    {
        LivePipelineOptions options;
        options.game = game;
        options.rate_hz = rate_hz;
        return options;
    }
};

// What the bridge did with one received datagram.
struct HandledDatagram {
    BridgeResult result;
    // The wire texts of the events staged for it, haptic then trigger, in
    // the order they went to the output runtime.
    std::vector<std::string> staged;
};

// The output server as the bridge started it.
struct OutputServerStart {
    BridgeResult result;
    std::optional<qint64> pid;
    // The journal line where events sent after the start begin, once the
    // server was seen listening and a mark sent through the bridge arrived.
    std::optional<std::size_t> journal_start;
};

// The application's telemetry road with real processes: a receiver thread on
// 127.0.0.1 (system-chosen port), an engine bridge on built-in presets whose
// output runtime finds a copy of the built Ondrel in a temp package folder,
// and a drain that hands the queued events to the bridge as the window does
// (every 16 ms, at most 64 per tick). The bridge's clocks are set per
// datagram from the capture timeline, so a live run and a replay of the same
// datagrams produce the same events.
// Threading: one thread (the test's), like the window.
class LivePipeline {
public:
    static constexpr int EVENTS_PER_TICK = 64;
    static constexpr std::chrono::milliseconds TICK = 16ms;

    explicit LivePipeline(LivePipelineOptions options = {});
    ~LivePipeline();
    LivePipeline(const LivePipeline&) = delete;
    LivePipeline& operator=(const LivePipeline&) = delete;

    // Empty when the package, the presets and the receiver are ready.
    const std::string& setup_error() const { return setup_error_; }

    AppState& state() { return state_; }
    EngineBridge& bridge() { return *bridge_; }
    int input_port() const { return input_port_; }
    std::uint16_t event_port() const { return event_port_; }
    const QString& journal_path() const { return journal_path_; }

    // Starts the output server for the selected device through the bridge
    // (the server journals to `journal_path`), waits until it listens, then
    // sends a trigger reset as a mark and waits for it in the journal.
    OutputServerStart start_output_server();

    // One tick: at most EVENTS_PER_TICK queued events through the bridge.
    // Returns how many it took.
    std::size_t drain_once();
    // Ticks every `tick` until `count` datagrams were handled in all or the
    // limit passed; calls `between_ticks` after each tick. True when reached.
    bool drain_until_handled(std::size_t count, std::chrono::milliseconds limit,
                             const std::function<void()>& between_ticks = {}, std::chrono::milliseconds tick = TICK);
    // The same until `done` holds (checked after each tick).
    bool drain_until(const std::function<bool()>& done, std::chrono::milliseconds limit,
                     const std::function<void()>& between_ticks = {}, std::chrono::milliseconds tick = TICK);
    // Serves as the window does, on the event loop: the receiver wakes the
    // pipeline when its queue stops being empty and a tick runs at once, and a
    // timer ticks every `tick` as well. Returns when `count` datagrams were
    // handled in all (true) or the limit passed.
    bool serve_until_handled(std::size_t count, std::chrono::milliseconds limit, std::chrono::milliseconds tick = TICK);

    // Datagrams handled so far, recorded or not.
    std::size_t handled_count() const { return handled_count_; }

    const std::vector<HandledDatagram>& handled() const { return handled_; }
    // The most events one tick took.
    std::size_t largest_tick() const { return largest_tick_; }

    // Stops the receiver and closes the bridge (trigger reset, server stop).
    void close();

private:
    bool prepare_package();
    bool start_receiver();
    void handle(const ReceiverEvent& event);
    bool wait_until_listening(const std::string& start_details) const;
    std::optional<std::size_t> mark_journal();

    LivePipelineOptions options_;
    std::string setup_error_;
    QTemporaryDir folder_;  // the journal
    LiveOutputPackage package_;
    QString journal_path_;
    std::uint16_t event_port_ = 0;
    int input_port_ = 0;
    CaptureTimeline timeline_;
    ManualMonotonicClock clock_;
    ManualWallClock wall_clock_;
    SystemSleeper sleeper_;
    AppState state_;
    std::unique_ptr<EngineBridge> bridge_;
    TelemetryReceiver receiver_;
    std::vector<HandledDatagram> handled_;
    std::size_t handled_count_ = 0;
    std::size_t largest_tick_ = 0;
    bool closed_ = false;
};

}  // namespace orv::test

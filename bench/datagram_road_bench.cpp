// The bridge header comes first: see the note on Qt's keyword macros there.
#include "runtime/engine_bridge.h"

#include "common/clock.h"
#include "common/game_mode.h"
#include "common/platform_paths.h"
#include "common/sleeper.h"
#include "korvane-sim/scenarios.h"
#include "output/output_service_process_manager.h"
#include "korvane-sim/sim_output.h"
#include "persistence/preset_loader.h"
#include "state/app_state.h"

#include "companions/ondrel_process.h"
#include "end_to_end/live_output_package.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {
namespace {

// The seed is fixed so that each run builds its packets from the same input and two runs can be
// compared.
constexpr std::uint32_t SCENARIO_SEED = 1;
constexpr double DATAGRAM_RATE_HZ = 60.0;
// Both clocks step by this period, and the packets are built for the same rate, so simulated time
// agrees with the spacing of the datagrams however fast the loop runs.
constexpr double DATAGRAM_PERIOD_SECONDS = 1.0 / DATAGRAM_RATE_HZ;
constexpr double CLOCK_START_SECONDS = 100.0;
constexpr std::int64_t WALL_CLOCK_START_MS = 1700000000000;
constexpr const char* CONTROLLER_DEVICE = "DualSense Wireless Controller";
constexpr double P99_FRACTION = 0.99;
// A minimum, not a fixed length. A longer run gathers more single-call timings, which steadies the
// 99th percentile.
constexpr double MIN_MEASURING_SECONDS = 2.0;
constexpr int SERVER_LISTEN_TIMEOUT_MS = 5000;
// The event port is appended before the log is searched, so the text found names the port this run
// chose.
constexpr const char* SERVER_LISTENING_LOG_TEXT = "listening for events on 127.0.0.1:";

// Every scenario of the simulator in turn, as the game would send them.
std::vector<QByteArray> scenario_datagrams(GameMode game)
{
    std::vector<QByteArray> datagrams;
    for (const sim::SimPacket& packet :
         sim::build_scenario_packets(sim::ALL_SCENARIOS, SCENARIO_SEED, DATAGRAM_RATE_HZ)) {
        datagrams.push_back(sim::encode_sim_packet(packet, game));
    }
    return datagrams;
}

// As at start-up: the game first, then the built-in presets into every slot.
std::string load_presets(AppState& state, GameMode game)
{
    state.set_game_mode(game);
    const PresetLoadReport report = load_builtin_presets_into_state(state, std::string(KORVANE_CONFIG_PRESETS_DIR));
    // Only the first missing file is named. An empty string means success, the convention the
    // other set-up step here follows too.
    if (!report.missing_files().empty()) {
        return "built-in preset missing or unreadable: " + report.missing_files().front();
    }
    return {};
}

EngineBridgeOptions live_options(const test::LiveOutputPackage& package, std::uint16_t event_port)
{
    EngineBridgeOptions options;
    options.output.app_root = package.root();
    options.output.event_port = event_port;
    return options;
}

// The application's telemetry road: its state with the built-in presets, the
// engine bridge and a real output server child receiving the events. Time
// moves one datagram period per datagram.
class LiveDatagramRoad {
public:
    // Members are initialised in the order they are declared, not in the order of this list. The
    // port and the clocks have their values before the bridge's options are built, and the presets
    // are in the state before the bridge first sees it. A constructor cannot return an error, so
    // failures stay in package_ and preset_error_ until start_output_server reports them.
    explicit LiveDatagramRoad(GameMode game)
        : package_(ONDREL_PATH),
          state_(clock_),
          preset_error_(load_presets(state_, game)),
          bridge_(state_, clock_, wall_clock_, sleeper_, live_options(package_, event_port_))
    {
    }
    LiveDatagramRoad(const LiveDatagramRoad&) = delete;
    LiveDatagramRoad& operator=(const LiveDatagramRoad&) = delete;
    // The bridge is closed while the state, clocks and package it was built with still exist.
    ~LiveDatagramRoad() { bridge_.close(); }

    // Starts the output server for a chosen controller and waits until it
    // listens, so that no event of the measured road is lost to a server
    // still coming up; empty when it runs.
    std::string start_output_server()
    {
        // Errors kept from construction come first, so the cause is reported and not a later
        // failure that follows from it.
        if (!package_.error().empty()) {
            return package_.error();
        }
        if (!preset_error_.empty()) {
            return preset_error_;
        }
        // The start call below works for the selected device, so the choice has to be in the state
        // before it.
        state_.dualsense_device.selected_device = CONTROLLER_DEVICE;
        const BridgeResult started = bridge_.start_output_service_for_selected_device();
        // Both are required: the call must report a change and the runtime must be live, otherwise
        // the events would not reach a real server.
        if (!started.changed || !bridge_.output_runtime().live()) {
            return "output server did not start: " + started.message + " " + started.details;
        }
        // A live process may not have bound its socket yet, so its own log line is awaited, for at
        // most SERVER_LISTEN_TIMEOUT_MS.
        if (!test::wait_for_text_in_file(server_log_path(), SERVER_LISTENING_LOG_TEXT + std::to_string(event_port_),
                                          SERVER_LISTEN_TIMEOUT_MS)) {
            return "output server started but never listened on its event port; see " + server_log_path();
        }
        return {};
    }

    // Elapsed time is the count times the period, not a running sum, so rounding errors do not
    // pile up. Datagram 1 gives 16.67 ms, which sets the wall clock to its start plus 17 ms.
    // Datagram 60 gives one second, so the monotonic clock reads 101 and the wall clock its start
    // plus 1000 ms. Call it before handing over the datagram it belongs to.
    void advance_one_datagram()
    {
        ++datagram_count_;
        const double elapsed_seconds = static_cast<double>(datagram_count_) * DATAGRAM_PERIOD_SECONDS;
        clock_.set_seconds(CLOCK_START_SECONDS + elapsed_seconds);
        wall_clock_.set_ms(WALL_CLOCK_START_MS + std::llround(elapsed_seconds * 1000.0));
    }

    EngineBridge& bridge() { return bridge_; }

    // Events both engines staged (and so sent) for the last datagram.
    std::size_t last_event_count() const
    {
        // Read this after each call and before the next one, since it covers the last datagram
        // only.
        return bridge_.haptic_engine().last_payloads().size() + bridge_.trigger_engine().last_payloads().size();
    }

private:
    std::string server_log_path() const
    {
        return join_native_path(bridge_.output_runtime().service_plan().logs_root, OUTPUT_SERVER_STDOUT_LOG);
    }

    // The order of these members matters. Each is built from those above it, and destruction runs
    // the other way, so the bridge goes before the state, clocks and sleeper it was given.
    test::LiveOutputPackage package_;
    // Picked once and stored, so the server's options and the log text waited for use the same
    // port.
    std::uint16_t event_port_ = ondrel::test::free_udp_ports(1).front();
    ManualMonotonicClock clock_{CLOCK_START_SECONDS};
    ManualWallClock wall_clock_{WALL_CLOCK_START_MS};
    NoSleeper sleeper_;
    AppState state_;
    std::string preset_error_;
    EngineBridge bridge_;
    std::int64_t datagram_count_ = 0;
};

// Takes its own copy because the selection reorders the values, and returns 0 for no samples. The
// fraction must be above 0 and at most 1. The rank is rounded up and then made zero-based: 150
// samples at 0.99 give 148.5, so 149, so index 148, while a fraction of 1.0 gives the last index,
// the maximum.
double percentile_microseconds(std::vector<double> nanoseconds, double fraction)
{
    if (nanoseconds.empty()) {
        return 0.0;
    }
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(nanoseconds.size()))) - 1;
    // Puts just the wanted rank in its sorted place, which is enough here and cheaper than a full
    // sort.
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + static_cast<std::ptrdiff_t>(rank), nanoseconds.end());
    return nanoseconds[rank] / 1000.0;
}

// One iteration is one datagram, cycling through every scenario; each call is
// also timed on its own for the tail.
void BM_ReceiveTelemetryPacketLive(benchmark::State& state, GameMode game)
{
    // Encoded before the loop, so the simulator's work is in no timing.
    const std::vector<QByteArray> datagrams = scenario_datagrams(game);
    LiveDatagramRoad road(game);
    if (const std::string error = road.start_output_server(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> call_nanoseconds;
    // Room for every iteration up front keeps the vector from reallocating inside the measured
    // loop.
    call_nanoseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t events = 0;
    std::size_t index = 0;
    for (auto _ : state) {
        // Moving the clocks lies outside the begin and end pair but inside the iteration. The
        // benchmark's mean therefore includes this bookkeeping, while p99_us and max_us cover the
        // bridge call alone.
        road.advance_one_datagram();
        const auto begin = std::chrono::steady_clock::now();
        BridgeResult result = road.bridge().receive_telemetry_packet(QByteArrayView(datagrams[index]));
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        call_nanoseconds.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
        events += road.last_event_count();
        index = index + 1 == datagrams.size() ? 0 : index + 1;
    }
    // Checked after the loop as well as at the start, because a server that died midway would make
    // the figures describe a cheaper road.
    if (!road.bridge().output_runtime().live()) {
        state.SkipWithError("output server exited while measuring: later events were only dry-run");
        return;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p99_us"] = percentile_microseconds(call_nanoseconds, P99_FRACTION);
    state.counters["max_us"] = percentile_microseconds(call_nanoseconds, 1.0);
    // The sum over all iterations is divided by their number when it is reported, giving the mean
    // per datagram.
    state.counters["events_per_datagram"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
    state.counters["scenario_datagrams"] = static_cast<double>(datagrams.size());
}
// The function may be called several times with growing iteration counts until the minimum time is
// reached. Each call builds a new road and starts its own output server, outside the timed loop.
BENCHMARK_CAPTURE(BM_ReceiveTelemetryPacketLive, horizon, GameMode::HORIZON)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(MIN_MEASURING_SECONDS);
BENCHMARK_CAPTURE(BM_ReceiveTelemetryPacketLive, motorsport, GameMode::MOTORSPORT)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(MIN_MEASURING_SECONDS);

}  // namespace
}  // namespace orv

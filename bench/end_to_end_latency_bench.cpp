// The harness header comes first: see the note on Qt's keyword macros in the
// bridge header.
#include "end_to_end/live_pipeline.h"

#include "end_to_end/ondrel_journal.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace orv {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr double RATE_HZ = 60.0;
constexpr std::uint32_t SEED = 1;
constexpr std::size_t LATENCY_DATAGRAMS = 3000;
// The three events the baseline sends per datagram, as the application
// stages them for a launch frame.
constexpr std::array<std::string_view, 3> BASELINE_EVENTS = {
    "ACCEL_G_PUNCH_HAPTIC|left=0.6|right=0.6|hz=48|volume=6",
    "TRIGGER_BRAKE|ts=1718000000000|force=204|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|"
    "vibrateStartZone=0|start=130",
    "TRIGGER_THROTTLE|ts=1718000000000|force=251|pulse=0|pulseRate=0|vibrateAmp=6|vibrateFreq=35|"
    "vibrateStartZone=3|start=204",
};

std::int64_t steady_ns(SteadyClock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// CPU time of the whole process (every thread), in seconds.
double process_cpu_seconds()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

// Every scenario in turn, then the launch again, up to `count` datagrams.
std::vector<QByteArray> scenario_datagrams(std::size_t count)
{
    std::vector<QByteArray> datagrams;
    for (const std::string_view scenario : {sim::ALL_SCENARIOS, std::string_view("launch")}) {
        for (const sim::SimPacket& packet : sim::build_scenario_packets(scenario, SEED, RATE_HZ)) {
            if (datagrams.size() == count) {
                return datagrams;
            }
            datagrams.push_back(sim::encode_sim_packet(packet, GameMode::HORIZON));
        }
    }
    return datagrams;
}

// Sends the datagrams at the game's pace from its own thread, noting the
// steady clock as each one leaves.
std::vector<std::int64_t> send_paced(const std::vector<QByteArray>& datagrams, int port)
{
    std::vector<std::int64_t> sent_ns(datagrams.size(), 0);
    QUdpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    const auto start = SteadyClock::now();
    for (std::size_t index = 0; index < datagrams.size(); ++index) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(
                                                  std::chrono::duration<double>(static_cast<double>(index) / RATE_HZ)));
        sent_ns[index] = steady_ns(SteadyClock::now());
        socket.writeDatagram(datagrams[index], QHostAddress::LocalHost, static_cast<quint16>(port));
    }
    return sent_ns;
}

double percentile_ms(std::vector<std::int64_t> values_ns, double fraction)
{
    if (values_ns.empty()) {
        return 0.0;
    }
    std::sort(values_ns.begin(), values_ns.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values_ns.size() - 1) + 0.5);
    return static_cast<double>(values_ns[index]) / 1e6;
}

struct Latencies {
    std::vector<std::int64_t> values_ns;
    std::size_t events = 0;
    std::size_t unmatched = 0;  // journal lines that were not the expected first event
};

// The journal holds the staged events in staging order from `first_line` on
// (one socket, loopback, one reader), so the first event of datagram i is
// the line after all events of the datagrams before it. Its wire text (time
// stamp included) must match, or the datagram is left out and counted.
Latencies match_first_events(const test::LivePipeline& pipeline, const std::vector<std::int64_t>& sent_ns,
                             const std::vector<test::JournalEntry>& journal, std::size_t first_line)
{
    Latencies latencies;
    std::size_t line = first_line;
    for (std::size_t index = 0; index < pipeline.handled().size() && index < sent_ns.size(); ++index) {
        const std::vector<std::string>& staged = pipeline.handled()[index].staged;
        latencies.events += staged.size();
        if (!staged.empty()) {
            if (line < journal.size() && journal[line].message == staged.front()) {
                latencies.values_ns.push_back(journal[line].monotonic_ns - sent_ns[index]);
            } else {
                ++latencies.unmatched;
            }
        }
        line += staged.size();
    }
    return latencies;
}

// From a datagram leaving the game's socket to its first event arriving at
// the output server: the receiver thread, its wake-up of the draining loop
// (which ticks every 16 ms as well, at most 64 events per tick, as the
// window), the bridge, the send and the server's receipt.
void BM_EndToEndLatency(benchmark::State& state)
{
    const std::vector<QByteArray> datagrams = scenario_datagrams(LATENCY_DATAGRAMS);
    Latencies latencies;
    for (auto _ : state) {
        test::LivePipeline pipeline(test::LivePipelineOptions::for_game(GameMode::HORIZON, RATE_HZ));
        const test::OutputServerStart server = pipeline.start_output_server();
        if (!pipeline.setup_error().empty() || !server.journal_start) {
            state.SkipWithError("the pipeline or its output server did not start");
            return;
        }
        std::vector<std::int64_t> sent_ns;
        std::thread sender([&] { sent_ns = send_paced(datagrams, pipeline.input_port()); });
        pipeline.serve_until_handled(datagrams.size(), 120s);
        sender.join();

        std::size_t staged = 0;
        for (const test::HandledDatagram& handled : pipeline.handled()) {
            staged += handled.staged.size();
        }
        const auto journal = test::wait_for_journal(pipeline.journal_path(), *server.journal_start + staged);
        latencies = match_first_events(pipeline, sent_ns, journal, *server.journal_start);
        state.counters["datagrams_sent"] = static_cast<double>(datagrams.size());
        state.counters["datagrams_handled"] = static_cast<double>(pipeline.handled().size());
        state.counters["largest_tick"] = static_cast<double>(pipeline.largest_tick());
        pipeline.close();
    }
    state.counters["events"] = static_cast<double>(latencies.events);
    state.counters["datagrams_with_events"] = static_cast<double>(latencies.values_ns.size());
    state.counters["unmatched"] = static_cast<double>(latencies.unmatched);
    state.counters["median_ms"] = percentile_ms(latencies.values_ns, 0.5);
    state.counters["p99_ms"] = percentile_ms(latencies.values_ns, 0.99);
    state.counters["max_ms"] = percentile_ms(latencies.values_ns, 1.0);
}

// About fifty seconds of telemetry at 60 Hz.
BENCHMARK(BM_EndToEndLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// korvane-sim sends every scenario at 60 Hz to `port` from its own process,
// so the sender's work is not counted in this one.
std::unique_ptr<QProcess> start_sender(int port)
{
    auto sender = std::make_unique<QProcess>();
    sender->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender->start(QStringLiteral(KORVANE_SIM_PATH),
                  {QStringLiteral("--game"), QStringLiteral("horizon"), QStringLiteral("--scenario"),
                   QStringLiteral("all"), QStringLiteral("--rate"), QString::number(RATE_HZ), QStringLiteral("--send"),
                   QStringLiteral("127.0.0.1:%1").arg(port)});
    return sender->waitForStarted(5000) ? std::move(sender) : nullptr;
}

std::size_t sender_datagram_count()
{
    return sim::build_scenario_packets(sim::ALL_SCENARIOS, SEED, RATE_HZ).size();
}

// Seconds of this process's CPU while `serve` runs.
template <typename Serve>
double cpu_seconds_of(Serve&& serve)
{
    const double before = process_cpu_seconds();
    serve();
    return process_cpu_seconds() - before;
}

// The smallest road that does the same outward work: one socket read on the
// event loop as each datagram arrives, three events sent on a connected
// socket to the same running output server (so each send wakes a reader, as
// the road's do).
std::optional<std::size_t> serve_loopback_baseline(std::size_t count, std::uint16_t event_port,
                                                   std::chrono::milliseconds limit)
{
    QUdpSocket input;
    QUdpSocket output;
    for (QUdpSocket* socket : {&input, &output}) {
        socket->setProxy(QNetworkProxy::NoProxy);
    }
    if (!input.bind(QHostAddress::LocalHost, 0)) {
        return std::nullopt;
    }
    output.connectToHost(QHostAddress::LocalHost, event_port);
    std::size_t received = 0;
    QEventLoop loop;
    QObject::connect(&input, &QUdpSocket::readyRead, &loop, [&] {
        while (input.hasPendingDatagrams()) {
            QByteArray datagram(static_cast<qsizetype>(input.pendingDatagramSize()), Qt::Uninitialized);
            input.readDatagram(datagram.data(), datagram.size());
            for (const std::string_view event : BASELINE_EVENTS) {
                output.write(event.data(), static_cast<qint64>(event.size()));
            }
            if (++received >= count) {
                loop.quit();
            }
        }
    });
    const std::unique_ptr<QProcess> sender = start_sender(input.localPort());
    if (!sender) {
        return std::nullopt;
    }
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    sender->waitForFinished(5000);
    return received;
}

// The CPU this process spends per datagram on the whole road (receiver
// thread, wake-up, tick, bridge and engines, real sends to a running output
// server) next to the loopback baseline, both fed the same datagrams by the
// same sender at the game's pace in the same run.
void BM_RoadCpuAgainstLoopbackBaseline(benchmark::State& state)
{
    const std::size_t count = sender_datagram_count();
    for (auto _ : state) {
        test::LivePipelineOptions options = test::LivePipelineOptions::for_game(GameMode::HORIZON, RATE_HZ);
        options.record_handled = false;
        test::LivePipeline pipeline(options);
        const test::OutputServerStart server = pipeline.start_output_server();
        if (!pipeline.setup_error().empty() || !server.journal_start) {
            state.SkipWithError("the pipeline or its output server did not start");
            return;
        }
        std::unique_ptr<QProcess> sender;
        const double road_cpu = cpu_seconds_of([&] {
            sender = start_sender(pipeline.input_port());
            if (sender) {
                pipeline.serve_until_handled(count, 120s);
            }
        });
        if (!sender || pipeline.handled_count() != count) {
            state.SkipWithError("the road did not handle every datagram the sender sent");
            return;
        }
        sender->waitForFinished(5000);

        std::optional<std::size_t> received;
        const double baseline_cpu =
            cpu_seconds_of([&] { received = serve_loopback_baseline(count, pipeline.event_port(), 120s); });
        pipeline.close();
        if (received != count) {
            state.SkipWithError("the baseline did not receive every datagram the sender sent");
            return;
        }
        const double datagrams = static_cast<double>(count);
        state.counters["datagrams"] = datagrams;
        state.counters["road_cpu_us_per_datagram"] = road_cpu / datagrams * 1e6;
        state.counters["baseline_cpu_us_per_datagram"] = baseline_cpu / datagrams * 1e6;
        state.counters["road_to_baseline"] = road_cpu / baseline_cpu;
    }
}

// Two passes of about fifty seconds each.
BENCHMARK(BM_RoadCpuAgainstLoopbackBaseline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orv

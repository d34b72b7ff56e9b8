// The harness header comes first: see the note on Qt's keyword macros in the
// bridge header.
#include "end_to_end/live_pipeline.h"

#include "end_to_end/ondrel_journal.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"

#include <benchmark/benchmark.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr double RATE_HZ = 60.0;
constexpr std::uint32_t SEED = 7;
// Ten seconds of launch and upshifts: hundreds of datagrams with events.
constexpr const char* SCENARIO = "launch";

std::int64_t steady_ns(SteadyClock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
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
// the output server: the receiver thread, the window's 16 ms drain (at most
// 64 events per tick), the bridge, the send and the server's receipt.
void BM_EndToEndLatency(benchmark::State& state)
{
    std::vector<QByteArray> datagrams;
    for (const sim::SimPacket& packet : sim::build_scenario_packets(SCENARIO, SEED, RATE_HZ)) {
        datagrams.push_back(sim::encode_sim_packet(packet, GameMode::HORIZON));
    }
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
        pipeline.drain_until_handled(datagrams.size(), 60s);
        sender.join();

        std::size_t staged = 0;
        for (const test::HandledDatagram& handled : pipeline.handled()) {
            staged += handled.staged.size();
        }
        const auto journal = test::wait_for_journal(pipeline.journal_path(), *server.journal_start + staged);
        latencies = match_first_events(pipeline, sent_ns, journal, *server.journal_start);
        state.counters["datagrams_sent"] = static_cast<double>(datagrams.size());
        state.counters["datagrams_handled"] = static_cast<double>(pipeline.handled().size());
        pipeline.close();
    }
    state.counters["events"] = static_cast<double>(latencies.events);
    state.counters["datagrams_with_events"] = static_cast<double>(latencies.values_ns.size());
    state.counters["unmatched"] = static_cast<double>(latencies.unmatched);
    state.counters["median_ms"] = percentile_ms(latencies.values_ns, 0.5);
    state.counters["p99_ms"] = percentile_ms(latencies.values_ns, 0.99);
    state.counters["max_ms"] = percentile_ms(latencies.values_ns, 1.0);
}

// One pass of the scenario is about ten seconds of real time.
BENCHMARK(BM_EndToEndLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orv

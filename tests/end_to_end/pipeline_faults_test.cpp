// The harness header comes first: see the note on Qt's keyword macros in the
// bridge header.
#include "end_to_end/live_pipeline.h"

#include "end_to_end/ondrel_journal.h"
#include "end_to_end/pipeline_programs.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QThread>
#include <QUdpSocket>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace orv::test {
namespace {

constexpr std::size_t BURST_SIZE = 10'000;
// Shorter than any telemetry datagram, so the pipeline can tell it apart.
const QByteArray SENTINEL("sentinel");

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::vector<QByteArray> scenario_datagrams(const char* scenario, GameMode game)
{
    std::vector<QByteArray> datagrams;
    for (const sim::SimPacket& packet : sim::build_scenario_packets(scenario, SCENARIO_SEED, RATE_HZ)) {
        datagrams.push_back(sim::encode_sim_packet(packet, game));
    }
    return datagrams;
}

// Sends to the pipeline's input port from a socket of its own.
class InputSender {
public:
    explicit InputSender(int port) : port_(static_cast<quint16>(port)) { socket_.setProxy(QNetworkProxy::NoProxy); }

    bool send(const QByteArray& datagram)
    {
        return socket_.writeDatagram(datagram, QHostAddress::LocalHost, port_) == datagram.size();
    }

private:
    QUdpSocket socket_;
    quint16 port_;
};

bool is_sentinel(const HandledDatagram& handled)
{
    return handled.result.details.starts_with("Packet size: " + std::to_string(SENTINEL.size()) + " bytes;");
}

bool events_staged(const HandledDatagram& handled)
{
    return !handled.staged.empty();
}

// A flood far beyond the game's rate: the receiver queues what the system
// delivers (the rest is dropped by the system), and the drain still takes at
// most 64 per tick, so the bridge works through the backlog tick by tick.
TEST(PipelineFaults, BurstOfTenThousandDatagramsIsWorkedOffWithoutHarm)
{
    const std::vector<QByteArray> datagrams = scenario_datagrams("launch", GameMode::HORIZON);
    LivePipeline pipeline;
    ASSERT_EQ(pipeline.setup_error(), "");
    InputSender sender(pipeline.input_port());

    std::size_t sent = 0;
    for (std::size_t index = 0; index < BURST_SIZE; ++index) {
        sent += sender.send(datagrams[index % datagrams.size()]) ? 1 : 0;
    }
    // The sentinel marks the end of the burst; it is sent again whenever the
    // queue has run dry without it, in case the system dropped it with the
    // flood.
    sender.send(SENTINEL);
    std::size_t handled_before_tick = 0;
    const bool drained = pipeline.drain_until(
        [&pipeline] { return !pipeline.handled().empty() && is_sentinel(pipeline.handled().back()); }, 60s,
        [&] {
            if (pipeline.handled().size() == handled_before_tick) {
                sender.send(SENTINEL);
            }
            handled_before_tick = pipeline.handled().size();
        });
    ASSERT_TRUE(drained) << pipeline.handled().size() << " handled";

    std::size_t burst_handled = 0;
    for (const HandledDatagram& handled : pipeline.handled()) {
        burst_handled += is_sentinel(handled) ? 0 : 1;
    }
    std::cout << "burst: " << sent << " sent, " << burst_handled << " handled by the bridge, largest tick "
              << pipeline.largest_tick() << " events\n";
    ::testing::Test::RecordProperty("burst_sent", static_cast<int>(sent));
    ::testing::Test::RecordProperty("burst_handled", static_cast<int>(burst_handled));
    EXPECT_GT(burst_handled, 0U);
    EXPECT_LE(burst_handled, sent);
    EXPECT_LE(pipeline.largest_tick(), static_cast<std::size_t>(LivePipeline::EVENTS_PER_TICK));
    EXPECT_EQ(pipeline.state().telemetry.packet_count, static_cast<std::int64_t>(pipeline.handled().size()));

    // Still running: a datagram after the burst takes the whole road.
    const std::size_t before = pipeline.handled().size();
    ASSERT_TRUE(sender.send(datagrams.front()));
    ASSERT_TRUE(pipeline.drain_until_handled(before + 1, STREAM_LIMIT));
    EXPECT_TRUE(pipeline.handled().back().result.details.starts_with("Packet size: 324 bytes; parsed."));
}

// The output server dies mid-stream: staging falls back to dry runs at once,
// and a new start brings events back to the (new) server.
TEST(PipelineFaults, KilledOutputServerTurnsStagingIntoDryRunsUntilStartedAgain)
{
    const GameMode game = GameMode::HORIZON;
    const std::size_t packet_count = sim::build_scenario_packets("kerbs", SCENARIO_SEED, RATE_HZ).size();
    LivePipeline pipeline(LivePipelineOptions::for_game(game, RATE_HZ));
    ASSERT_EQ(pipeline.setup_error(), "");
    const OutputServerStart first = pipeline.start_output_server();
    ASSERT_TRUE(first.journal_start && first.pid) << first.result.message << " / " << first.result.details;

    const auto sim = start_scenario_sender(game, QStringLiteral("kerbs"), RATE_HZ, pipeline.input_port());
    ASSERT_TRUE(pipeline.drain_until_handled(packet_count / 3, STREAM_LIMIT));
    ASSERT_EQ(::kill(static_cast<pid_t>(*first.pid), SIGKILL), 0);
    ASSERT_TRUE(pipeline.drain_until([&pipeline] { return !pipeline.bridge().output_runtime().live(); }, 10s));
    const std::size_t killed_at = pipeline.handled().size();
    ASSERT_TRUE(pipeline.drain_until_handled(packet_count, STREAM_LIMIT));
    EXPECT_TRUE(sim->waitForFinished(SENDER_LIMIT_MS));

    std::size_t dry_runs = 0;
    for (std::size_t index = killed_at; index < pipeline.handled().size(); ++index) {
        const HandledDatagram& handled = pipeline.handled()[index];
        if (events_staged(handled)) {
            EXPECT_TRUE(contains(handled.result.details, "Dry-run only.")) << handled.result.details;
            EXPECT_FALSE(contains(handled.result.details, "payload(s) sent to")) << handled.result.details;
            ++dry_runs;
        }
    }
    EXPECT_GT(dry_runs, 0U) << "the scenario staged nothing after the kill";

    const OutputServerStart second = pipeline.start_output_server();
    ASSERT_TRUE(second.journal_start) << second.result.message << " / " << second.result.details;
    EXPECT_NE(second.pid, first.pid);
    const std::vector<QByteArray> datagrams = scenario_datagrams("kerbs", game);
    const std::size_t resumed_at = pipeline.handled().size();
    // Paced a few per tick, near the game's rate: a flood could lose some to
    // the system, and this test counts on every one.
    InputSender sender(pipeline.input_port());
    std::size_t next = 0;
    const auto send_a_few = [&] {
        for (int count = 0; count < 2 && next < datagrams.size(); ++count) {
            sender.send(datagrams[next++]);
        }
    };
    send_a_few();
    ASSERT_TRUE(pipeline.drain_until_handled(resumed_at + datagrams.size(), STREAM_LIMIT, send_a_few));

    std::vector<std::string> staged;
    for (std::size_t index = resumed_at; index < pipeline.handled().size(); ++index) {
        const HandledDatagram& handled = pipeline.handled()[index];
        staged.insert(staged.end(), handled.staged.begin(), handled.staged.end());
        if (events_staged(handled)) {
            EXPECT_TRUE(contains(handled.result.details, "payload(s) sent to 127.0.0.1")) << handled.result.details;
        }
    }
    ASSERT_FALSE(staged.empty());
    const std::vector<JournalEntry> journal =
        wait_for_journal(pipeline.journal_path(), *second.journal_start + staged.size());
    std::vector<std::string> received;
    for (std::size_t index = *second.journal_start; index < journal.size(); ++index) {
        received.push_back(journal[index].message);
    }
    EXPECT_EQ(received, staged);
}

// A relay aimed at the app's own input would loop every datagram back; the
// first datagram switches it off instead, and nothing comes back.
TEST(PipelineFaults, RelayAimedAtTheInputPortSwitchesItselfOffWithoutLooping)
{
    LivePipeline pipeline;
    ASSERT_EQ(pipeline.setup_error(), "");
    pipeline.state().options.telemetry_relay_enabled = true;
    pipeline.state().options.telemetry_relay_host = "localhost";
    pipeline.state().options.telemetry_relay_port = pipeline.input_port();

    const std::vector<QByteArray> datagrams = scenario_datagrams("wall", GameMode::HORIZON);
    const std::size_t count = 20;
    InputSender sender(pipeline.input_port());
    for (std::size_t index = 0; index < count; ++index) {
        ASSERT_TRUE(sender.send(datagrams[index]));
    }
    ASSERT_TRUE(pipeline.drain_until_handled(count, STREAM_LIMIT));
    // A looped datagram would have been queued before the sentinel sent now.
    ASSERT_TRUE(sender.send(SENTINEL));
    ASSERT_TRUE(pipeline.drain_until_handled(count + 1, STREAM_LIMIT));
    pipeline.drain_once();

    ASSERT_EQ(pipeline.handled().size(), count + 1);
    EXPECT_TRUE(is_sentinel(pipeline.handled().back()));
    EXPECT_TRUE(contains(pipeline.handled().front().result.details,
                         " Relay: disabled because target matches this app's input port."))
        << pipeline.handled().front().result.details;
    for (std::size_t index = 1; index < pipeline.handled().size(); ++index) {
        EXPECT_FALSE(contains(pipeline.handled()[index].result.details, " Relay:"));
    }
    EXPECT_FALSE(pipeline.state().options.telemetry_relay_enabled);
}

}  // namespace
}  // namespace orv::test

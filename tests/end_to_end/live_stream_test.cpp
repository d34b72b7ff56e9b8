// The harness header comes first: see the note on Qt's keyword macros in the
// bridge header.
#include "end_to_end/live_pipeline.h"

#include "end_to_end/ondrel_journal.h"
#include "end_to_end/pipeline_programs.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"
#include "output/trigger_event_builders.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cerrno>
#include <ostream>
#include <csignal>
#include <string>
#include <vector>

namespace orv::test {
namespace {

// The index of the first line where the two lists differ, or their common
// size when one is a prefix of the other; keeps a failure readable.
std::size_t first_difference(const std::vector<std::string>& left, const std::vector<std::string>& right)
{
    std::size_t index = 0;
    // The size checks come before the element access, so neither list is read past its end. For
    // {a, b} against {a, b, c} the loop stops at 2, the length of the shorter list.
    while (index < left.size() && index < right.size() && left[index] == right[index]) {
        ++index;
    }
    return index;
}

// The differing index can lie one past the end of the shorter list; the marker then shows in the
// failure text instead of an out-of-range read.
std::string at_or_end(const std::vector<std::string>& lines, std::size_t index)
{
    return index < lines.size() ? lines[index] : std::string("<end>");
}

std::vector<std::string> messages_from(const std::vector<JournalEntry>& entries, std::size_t first, std::size_t end)
{
    std::vector<std::string> messages;
    // The range is half open and also capped at the journal's length, so a journal that is too
    // short yields fewer messages, and a `first` past its end yields none.
    for (std::size_t index = first; index < end && index < entries.size(); ++index) {
        messages.push_back(message_without_timestamp(entries[index].message));
    }
    return messages;
}

bool process_gone(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. Other errors, such as a
    // lack of permission, do not count as gone, and neither does an ended child that has not been
    // reaped yet, because its pid is still taken.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// What close sends while the server runs: the reset sequence twice.
std::vector<std::string> close_reset_messages()
{
    // The clock's reading does not matter, since the timestamps are stripped from the messages
    // below.
    const ManualWallClock wall_clock;
    // The order counts: the messages are compared with the journal position by position.
    const std::vector<OutputEventPayload> sequence = {
        trigger_reset(wall_clock),
        trigger_brake({.force = 0.0}, wall_clock),
        trigger_throttle({.force = 0.0}, wall_clock),
    };
    std::vector<std::string> messages;
    for (int round = 0; round < 2; ++round) {
        for (const OutputEventPayload& payload : sequence) {
            messages.push_back(message_without_timestamp(payload.to_message()));
        }
    }
    return messages;
}

struct StreamCase {
    const char* label;
    GameMode game;
    const char* scenario;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamCase; without it a failing case would be printed as raw bytes.
void PrintTo(const StreamCase& stream, std::ostream* out)
{
    *out << stream.label;
}

class LiveStreamTest : public ::testing::TestWithParam<StreamCase> {};

// korvane-sim sends the scenario live; every event the bridge stages reaches
// the output server the bridge started, exactly as a replay of the same
// scenario's capture stages them.
TEST_P(LiveStreamTest, OutputServerReceivesWhatTheReplayOfTheSameScenarioStages)
{
    const StreamCase& stream = GetParam();
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString capture = folder.filePath(QStringLiteral("scenario.pcap"));
    const ProgramRun written = write_scenario_capture(stream.game, QString::fromUtf8(stream.scenario), RATE_HZ, capture);
    ASSERT_TRUE(written.finished) << written.err;
    ProgramRun replay;
    const std::vector<std::string> expected = replayed_event_messages(stream.game, capture, replay);
    ASSERT_TRUE(replay.finished) << replay.err;
    // With an empty list the comparison below would pass without having compared anything.
    ASSERT_FALSE(expected.empty());
    // The packets tell how many datagrams to wait for and, index by index, which of them carry a
    // size of their own.
    const std::vector<sim::SimPacket> packets = sim::build_scenario_packets(stream.scenario, SCENARIO_SEED, RATE_HZ);

    LivePipeline pipeline(LivePipelineOptions::for_game(stream.game, RATE_HZ));
    ASSERT_EQ(pipeline.setup_error(), "");
    const OutputServerStart server = pipeline.start_output_server();
    ASSERT_TRUE(server.result.changed) << server.result.message << " / " << server.result.details;
    ASSERT_TRUE(server.journal_start) << "the output server never journaled the mark";

    // The sender starts only after the server is up and its mark has been journaled, so the
    // stream's first event already has a known place in the journal.
    const auto sender = start_scenario_sender(stream.game, QString::fromUtf8(stream.scenario), RATE_HZ,
                                              pipeline.input_port());
    // Draining runs on this thread, so waiting for the sender's exit first would hold back all
    // handling until the stream was over.
    ASSERT_TRUE(pipeline.drain_until_handled(packets.size(), STREAM_LIMIT))
        << pipeline.handled().size() << " of " << packets.size() << " datagrams handled";
    EXPECT_TRUE(sender->waitForFinished(SENDER_LIMIT_MS));
    EXPECT_EQ(sender->exitCode(), 0) << sender->readAllStandardError().toStdString();

    const std::size_t start = *server.journal_start;
    // The entries before `start` belong to the start-up and are skipped. With a start of 3 and 100
    // expected events, the wait is for 103 entries.
    const std::vector<JournalEntry> journal = wait_for_journal(pipeline.journal_path(), start + expected.size());
    const std::vector<std::string> received = messages_from(journal, start, start + expected.size());
    const std::size_t differs = first_difference(received, expected);
    EXPECT_EQ(received.size(), expected.size());
    // If events were lost at the end, `differs` equals the number received and the journal side
    // prints as "<end>".
    EXPECT_EQ(differs, expected.size()) << "journal: " << at_or_end(received, differs)
                                        << "\nreplay:  " << at_or_end(expected, differs);
    // This covers the whole journal, the start-up entries included.
    for (const JournalEntry& entry : journal) {
        EXPECT_TRUE(entry.valid) << entry.message << ": " << entry.error;
    }

    // Malformed datagrams (the wrong-size scenario) still take the whole road
    // and leave the frame pending.
    for (std::size_t index = 0; index < packets.size(); ++index) {
        // Pairing by index relies on the pipeline recording each datagram, which is the default
        // option, and on the wait above having reached the full count.
        const std::string& details = pipeline.handled()[index].result.details;
        if (packets[index].wire_size) {
            // A search backwards from position 0 can match only there, so this tests a prefix: a
            // wire size of 100 needs details that begin with "Packet size: 100 bytes; frame
            // pending."
            EXPECT_EQ(details.rfind("Packet size: " + std::to_string(*packets[index].wire_size) + " bytes; frame pending.", 0),
                      0U)
                << details;
        } else {
            EXPECT_NE(details.find(" bytes; parsed. "), std::string::npos) << details;
        }
    }

    // Nothing beyond the stream arrives before close's resets.
    pipeline.close();
    // The 6 is two rounds of the three messages in close_reset_messages; a stray event after the
    // stream would raise the total.
    const std::vector<JournalEntry> closed = wait_for_journal(pipeline.journal_path(), start + expected.size() + 6);
    EXPECT_EQ(closed.size(), start + expected.size() + 6);
}

// GoogleTest allows only letters, digits and underscores in a case name, so the label is used: a
// scenario such as "wrong-size" has a hyphen.
INSTANTIATE_TEST_SUITE_P(
    ScenariosAndGames, LiveStreamTest,
    ::testing::Values(StreamCase{"HorizonWall", GameMode::HORIZON, "wall"},
                      StreamCase{"MotorsportScrape", GameMode::MOTORSPORT, "scrape"},
                      StreamCase{"MotorsportWrongSize", GameMode::MOTORSPORT, "wrong-size"}),
    [](const ::testing::TestParamInfo<StreamCase>& param_info) { return std::string(param_info.param.label); });

TEST(LivePipelineClose, ResetsTheTriggersTwiceThenEndsTheOutputServer)
{
    LivePipeline pipeline;
    ASSERT_EQ(pipeline.setup_error(), "");
    const OutputServerStart server = pipeline.start_output_server();
    ASSERT_TRUE(server.journal_start) << server.result.message << " / " << server.result.details;
    ASSERT_TRUE(server.pid);
    ASSERT_TRUE(pipeline.bridge().output_runtime().live());

    // An explicit close leaves the bridge object alive, so its runtime can still be queried below.
    pipeline.close();

    const std::vector<std::string> expected = close_reset_messages();
    const std::vector<JournalEntry> journal =
        wait_for_journal(pipeline.journal_path(), *server.journal_start + expected.size());
    // The range runs to the journal's real end, so a message after the resets fails the comparison
    // too.
    EXPECT_EQ(messages_from(journal, *server.journal_start, journal.size()), expected);
    EXPECT_FALSE(pipeline.bridge().output_runtime().live());
    EXPECT_TRUE(process_gone(*server.pid));
}

// The low boost and the probe follow the start at once; the start waits until
// the new server listens, so they arrive first in its journal.
TEST(LivePipelineStart, TheLowBoostAndTheStartupProbeReachTheNewServer)
{
    LivePipeline pipeline;
    ASSERT_EQ(pipeline.setup_error(), "");
    const OutputServerStart server = pipeline.start_output_server();
    ASSERT_TRUE(server.journal_start) << server.result.message << " / " << server.result.details;

    // No wait is needed: the mark was sent after these two events and has already been seen in the
    // journal.
    const std::vector<JournalEntry> journal = read_journal(pipeline.journal_path());
    ASSERT_GE(journal.size(), 2U);
    EXPECT_EQ(journal[0].name, "HAPTIC_LOW_BOOST");
    EXPECT_EQ(journal[1].name, "HAPTIC_TEST");
    pipeline.close();
}

// A UDP endpoint on 127.0.0.1 that the test reads while the pipeline runs.
class RelayTarget {
public:
    RelayTarget()
    {
        // Without this, a proxy set for the application could apply to the socket.
        socket_.setProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system pick a free port, which port() then reports.
        EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, 0));
        // Room for a whole scenario in case the test reads late.
        socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
    }
    int port() const { return socket_.localPort(); }

    void read_available()
    {
        while (socket_.hasPendingDatagrams()) {
            // The buffer takes the size of the next datagram, because a UDP read discards whatever
            // does not fit.
            QByteArray bytes(static_cast<qsizetype>(socket_.pendingDatagramSize()), '\0');
            if (socket_.readDatagram(bytes.data(), bytes.size()) >= 0) {
                received_.push_back(bytes);
            }
        }
    }

    // Waits (bounded) until `count` datagrams arrived in all.
    void wait_for(std::size_t count)
    {
        // The 2000 ms start anew with each arrival, so the wait gives up only after a silence of
        // that length, not after a fixed total.
        while (received_.size() < count && socket_.waitForReadyRead(2000)) {
            read_available();
        }
    }

    const std::vector<QByteArray>& received() const { return received_; }

private:
    QUdpSocket socket_;
    std::vector<QByteArray> received_;
};

TEST(LivePipelineRelay, ForwardsEveryDatagramUnchangedAndInOrder)
{
    const GameMode game = GameMode::HORIZON;
    const std::vector<sim::SimPacket> packets = sim::build_scenario_packets("smash", SCENARIO_SEED, RATE_HZ);
    LivePipeline pipeline(LivePipelineOptions::for_game(game, RATE_HZ));
    ASSERT_EQ(pipeline.setup_error(), "");
    RelayTarget target;
    // The relay is switched on before the sender starts, so that the first datagram is forwarded
    // as well.
    pipeline.state().options.telemetry_relay_enabled = true;
    pipeline.state().options.telemetry_relay_host = "127.0.0.1";
    pipeline.state().options.telemetry_relay_port = target.port();

    const auto sender = start_scenario_sender(game, QStringLiteral("smash"), RATE_HZ, pipeline.input_port());
    // Reading between ticks keeps the target's socket buffer from filling up while the stream
    // runs.
    ASSERT_TRUE(pipeline.drain_until_handled(packets.size(), STREAM_LIMIT, [&target] { target.read_available(); }));
    EXPECT_TRUE(sender->waitForFinished(SENDER_LIMIT_MS));
    // The last forwarded datagrams may arrive after the final tick's read.
    target.wait_for(packets.size());

    ASSERT_EQ(target.received().size(), packets.size());
    for (std::size_t index = 0; index < packets.size(); ++index) {
        // Each packet is encoded again here and compared at its own index, so a changed, swapped
        // or repeated datagram shows up.
        EXPECT_EQ(target.received()[index], sim::encode_sim_packet(packets[index], game)) << "datagram " << index;
    }
    EXPECT_TRUE(pipeline.state().options.telemetry_relay_enabled);
}

}  // namespace
}  // namespace orv::test

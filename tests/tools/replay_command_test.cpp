/*
 * Checks the replay tool at two levels. Argument handling and the frames output are tested by
 * calling run_replay or parse_replay_arguments directly, with string streams as the two outputs;
 * damaged files and the preset lookup are tested by starting the built program as a child process.
 * Both ways look at the exit code, standard output and standard error. The expected codes are 0
 * for success, 1 for a run that fails on its files and 2 for wrong usage. The sample capture comes
 * from one shared path, and changed copies go into temporary directories.
 */
#include "capture_files.h"
#include "program_run.h"
#include "korvane-replay/replay_arguments.h"
#include "korvane-replay/replay_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::read_file_bytes;
using test::SAMPLE_DATAGRAMS;
using test::sample_capture_path;
using test::write_file;

struct RunResult {
    int exit_code;
    std::string out;
    std::string err;
};

// Calls the command in this process, so its text lands in two string streams and no built program
// is needed.
RunResult run_in_process(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exit_code = run_replay(arguments, {out, err});
    return {exit_code, out.str(), err.str()};
}

// std::getline drops the newline and gives no extra empty line for a final one, so two lines that
// both end in a newline yield two entries and the size can be compared with a record count.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ReplayCommandLine, UsageErrorsExitWithTwoAndShowTheUsage)
{
    const std::string sample = sample_capture_path().toStdString();
    // The order of complaints is part of the test: "frames" alone lacks both the file and --game,
    // and the missing file is the one reported. Game names are matched with case, so "Horizon" is
    // refused.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "missing command"},
        {{"replay"}, "unknown command 'replay'"},
        {{"frames"}, "missing capture FILE"},
        {{"frames", sample}, "missing --game horizon|motorsport"},
        {{"frames", "--game"}, "option --game needs a value"},
        {{"frames", "--game", "forza", sample}, "unknown game 'forza': use horizon or motorsport"},
        {{"frames", "--game", "Horizon", sample}, "unknown game 'Horizon'"},
        {{"frames", "--game", "horizon", sample, sample}, "unexpected argument"},
        {{"frames", "--game", "horizon", "--game", "motorsport", sample}, "option --game is given twice"},
        {{"frames", "--preset", "Default", "--game", "horizon", sample}, "unknown option '--preset'"},
        {{"frames", "-g", "horizon", sample}, "unknown option '-g'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult result = run_in_process(c.arguments);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.out, "");
        // rfind from position 0 can match only at the start, so this is a prefix test: a message
        // in the table may stop early, as "unknown game 'Horizon'" does.
        EXPECT_EQ(result.err.rfind(std::string("korvane-replay: ") + c.message, 0), 0U) << result.err;
        EXPECT_NE(result.err.find("usage:\n  korvane-replay frames --game horizon|motorsport FILE"), std::string::npos);
    }
}

TEST(ReplayCommandLine, HelpGoesToStandardOutput)
{
    const RunResult result = run_in_process({"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, replay_usage());
    EXPECT_EQ(result.err, "");
}

TEST(ReplayArguments, FurtherOptionsAreCollectedByName)
{
    const std::vector<std::string> arguments = {"--settings", "mine.json", "capture.pcap", "--game", "motorsport"};
    // An option that is allowed but absent, here --preset, must leave no entry in the map, and
    // --game is kept out of it. The file sits between two options, so its position is free.
    const std::string_view further[] = {"--preset", "--settings"};
    const ParsedReplayArguments parsed = parse_replay_arguments(arguments, further);
    // The lines below dereference the optional, so a failed parse has to end the test here.
    ASSERT_TRUE(parsed.arguments.has_value()) << parsed.error;
    EXPECT_EQ(parsed.arguments->game, GameMode::MOTORSPORT);
    EXPECT_EQ(parsed.arguments->capture_path, "capture.pcap");
    EXPECT_EQ(parsed.arguments->options, (std::map<std::string, std::string, std::less<>>{{"--settings", "mine.json"}}));
}

TEST(FramesCommand, PrintsOneRecordPerDatagram)
{
    const struct {
        const char* game;
        int parsed_records;
    } games[] = {{"horizon", 160}, {"motorsport", 150}};
    for (const auto& game : games) {
        SCOPED_TRACE(game.game);
        const RunResult result = run_in_process({"frames", "--game", game.game, sample_capture_path().toStdString()});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::vector<std::string> lines = lines_of(result.out);
        // Each datagram has its line even when it does not parse as the chosen game. The assertion
        // also guards front() and lines[1] below.
        ASSERT_EQ(lines.size(), SAMPLE_DATAGRAMS);
        int parsed_records = 0;
        // Starts below zero so that the first record, at t = 0.0, passes the strictly-greater
        // check.
        double previous_t = -1.0;
        for (const std::string& line : lines) {
            const nlohmann::json record = nlohmann::json::parse(line);
            parsed_records += record["parsed"].get<bool>() ? 1 : 0;
            EXPECT_EQ(record["frame"]["game_mode"], game.game);
            EXPECT_GT(record["t"].get<double>(), previous_t);
            previous_t = record["t"].get<double>();
        }
        EXPECT_EQ(parsed_records, game.parsed_records);
        EXPECT_EQ(nlohmann::json::parse(lines.front())["t"], 0.0);
        EXPECT_EQ(nlohmann::json::parse(lines[1])["t"], 0.016667) << "exact differences of the stored stamps";
        // The last datagram of the sample is empty and still gets a record.
        EXPECT_EQ(nlohmann::json::parse(lines.back())["size"], 0);
    }
}

QString replay_program()
{
    // The build has to define the macro as a string literal, which QStringLiteral requires.
    return QStringLiteral(KORVANE_REPLAY_PATH);
}

test::ProgramRun run_program(const QStringList& arguments, const QString& program = replay_program())
{
    return test::run_program_to_end(program, arguments);
}

TEST(ReplayProgram, ReadsTheSampleAndReportsBadFiles)
{
    const test::ProgramRun sample = run_program({"frames", "--game", "horizon", sample_capture_path()});
    EXPECT_EQ(sample.exit_code, 0) << sample.err.toStdString();
    EXPECT_EQ(sample.out.count('\n'), static_cast<qsizetype>(SAMPLE_DATAGRAMS));
    EXPECT_TRUE(sample.err.isEmpty());

    QTemporaryDir directory;
    const QString missing = directory.filePath("missing.pcap");
    const test::ProgramRun missing_file = run_program({"frames", "--game", "horizon", missing});
    EXPECT_EQ(missing_file.exit_code, 1);
    EXPECT_TRUE(missing_file.out.isEmpty());
    EXPECT_EQ(missing_file.err.toStdString(),
              "korvane-replay: cannot open capture file " + missing.toStdString() + ": no such file\n");

    const QByteArray whole = read_file_bytes(sample_capture_path());
    // Five bytes less cut into the last record and leave those before it whole, so all datagrams
    // but one are printed before the error.
    const QString cut = write_file(directory, "cut.pcap", whole.left(whole.size() - 5));
    const test::ProgramRun truncated = run_program({"frames", "--game", "motorsport", cut});
    EXPECT_EQ(truncated.exit_code, 1);
    EXPECT_EQ(truncated.out.count('\n'), static_cast<qsizetype>(SAMPLE_DATAGRAMS - 1));
    EXPECT_TRUE(truncated.err.startsWith("korvane-replay: cannot read capture ")) << truncated.err.toStdString();

    // The wrong game name is reported as a usage error although the file is damaged too.
    const test::ProgramRun usage = run_program({"frames", "--game", "gt7", cut});
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_TRUE(usage.err.contains("usage:"));
}

// The tool finds the built-in presets beside itself, from any working folder;
// a copy without them refuses to replay rather than print default events.
TEST(ReplayProgram, EventsNeedTheBuiltInPresetsBesideTheTool)
{
    const test::ProgramRun packaged = run_program({"events", "--game", "horizon", sample_capture_path()});
    EXPECT_EQ(packaged.exit_code, 0) << packaged.err.toStdString();
    EXPECT_FALSE(packaged.out.isEmpty());

    QTemporaryDir directory;
    const QString lonely = directory.filePath(QStringLiteral("korvane-replay"));
    // The executable is copied alone, so the new folder holds no presets beside it.
    ASSERT_TRUE(QFile::copy(replay_program(), lonely));
    const test::ProgramRun bare = run_program({"events", "--game", "horizon", sample_capture_path()}, lonely);
    EXPECT_EQ(bare.exit_code, 1);
    EXPECT_TRUE(bare.out.isEmpty());
    EXPECT_TRUE(bare.err.startsWith("korvane-replay: built-in preset file missing or unreadable: "))
        << bare.err.toStdString();
}

}  // namespace
}  // namespace orv

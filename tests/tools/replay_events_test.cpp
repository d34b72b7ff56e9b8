/*
 * Runs the events command in-process through run_replay and checks its exit code and the text of
 * both streams. run_events gathers these three results for a list of options. The first test reads
 * the output as one JSON object per line and repeats the run to compare the text; the second walks
 * a table of bad options and unreadable paths.
 */
#include "capture_files.h"
#include "korvane-replay/replay_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::sample_capture_path;

struct EventsRun {
    int exit_code;
    std::string out;
    std::string err;
};

EventsRun run_events(const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {"events"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::ostringstream out;
    std::ostringstream err;
    const int exit_code = run_replay(arguments, {out, err});
    return {exit_code, out.str(), err.str()};
}

TEST(ReplayEvents, PrintsStagedEventsAsJsonLinesInTimeOrder)
{
    const std::string sample = sample_capture_path().toStdString();
    for (const char* game : {"horizon", "motorsport"}) {
        SCOPED_TRACE(game);
        const EventsRun first = run_events({"--game", game, sample});
        ASSERT_EQ(first.exit_code, 0) << first.err;
        EXPECT_EQ(first.err, "");
        EXPECT_FALSE(first.out.empty());

        std::istringstream lines(first.out);
        // Starting at zero also rejects a negative first t; equal neighbouring times pass.
        double previous_t = 0.0;
        for (std::string line; std::getline(lines, line);) {
            SCOPED_TRACE(line);
            const nlohmann::json event = nlohmann::json::parse(line);
            ASSERT_TRUE(event.is_object());
            // Together with the three contains checks below, a size of three rules out extra
            // members.
            EXPECT_EQ(event.size(), 3U);
            ASSERT_TRUE(event.contains("t") && event["t"].is_number());
            ASSERT_TRUE(event.contains("channel") && event["channel"].is_string());
            ASSERT_TRUE(event.contains("message") && event["message"].is_string());
            const std::string channel = event["channel"].get<std::string>();
            EXPECT_TRUE(channel == "haptic" || channel == "trigger");
            EXPECT_FALSE(event["message"].get<std::string>().empty());
            const double t = event["t"].get<double>();
            EXPECT_GE(t, previous_t);
            previous_t = t;
        }

        const EventsRun second = run_events({"--game", game, sample});
        EXPECT_EQ(second.exit_code, 0);
        // Compares the text byte for byte, so a change in order or number format between two runs
        // of the same input shows up.
        EXPECT_EQ(second.out, first.out);
    }
}

TEST(ReplayEvents, ErrorsExitWithTheirCodeAndPrintNoEvents)
{
    const std::string sample = sample_capture_path().toStdString();
    // The two wrong-argument cases exit with 2, the two file cases with 1; message is only the
    // start of the expected text.
    const struct {
        std::vector<std::string> options;
        int exit_code;
        const char* message;
    } cases[] = {
        {{"--game", "horizon", "--preset", "No Such Preset", sample}, 2, "korvane-replay: unknown preset 'No Such Preset'"},
        {{"--game", "horizon", "/nonexistent/capture.pcap"}, 1, "korvane-replay: cannot open capture file"},
        {{"--game", "horizon", "--settings", "/nonexistent/settings.json", sample}, 1, "korvane-replay: settings file"},
        {{"--game", "horizon", "--colour", "red", sample}, 2, "korvane-replay: unknown option '--colour'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const EventsRun result = run_events(c.options);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can match only at the start, so 0 means the error text begins with
        // the message and details may follow.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0U) << result.err;
    }
}

}  // namespace
}  // namespace orv

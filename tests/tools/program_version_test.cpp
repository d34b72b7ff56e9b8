/*
 * These tests start each built program with --version and compare its output with the version
 * compiled into the test. They also check the main program's help text, and call the version reply
 * function directly to see which argument lists it declines.
 */
#include "common/app_version.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace orv {
namespace {

// The -1 stands for a run without a normal exit, so a timeout or a crash cannot be taken for
// success.
struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs a built program without any display, so a program that tried to open
// a window could not.
ProgramRun run_program(const char* path, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(path), arguments);
    // After 30 seconds the program is killed and then waited for, so no process outlives the call.
    // Its partial output is dropped.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST(ProgramVersion, EveryProgramReportsTheOneVersion)
{
    const std::vector<std::pair<const char*, const char*>> programs = {
        {"korvane", KORVANE_PATH},           {"Ondrel", ONDREL_PATH},
        {"Sivaron", SIVARON_PATH},           {"korvane-replay", KORVANE_REPLAY_PATH},
        {"korvane-sim", KORVANE_SIM_PATH},
    };
    for (const auto& [name, path] : programs) {
        SCOPED_TRACE(name);
        const ProgramRun run = run_program(path, {QStringLiteral("--version")});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        // The match is exact, so any extra line or missing newline fails.
        EXPECT_EQ(run.out, std::string(name) + " " + std::string(APP_VERSION) + "\n");
    }
}

TEST(ProgramVersion, KorvaneHelpIsAShortUsageWithoutAWindow)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = run_program(KORVANE_PATH, {QString::fromLatin1(option)});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        // Searching backwards from position 0 can only match at the start, so nothing may precede
        // the usage line.
        EXPECT_EQ(run.out.rfind("usage: korvane", 0), 0U) << run.out;
        EXPECT_NE(run.out.find("UDP"), std::string::npos);
        EXPECT_NE(run.out.find("Settings: "), std::string::npos);
    }
}

TEST(ProgramVersion, TheVersionOnlyAnswersWhenAlone)
{
    const std::vector<std::string> alone = {"--version"};
    EXPECT_EQ(version_reply("Ondrel", alone), "Ondrel " + std::string(APP_VERSION) + "\n");
    // Near misses such as --version=1 or a second argument must give no reply at all.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"--version", "--help"}, {"--help"}, {"-v"}, {"--version=1"}}) {
        EXPECT_FALSE(version_reply("Ondrel", arguments).has_value()) << ::testing::PrintToString(arguments);
    }
}

}  // namespace
}  // namespace orv

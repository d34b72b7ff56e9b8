#include "common/child_process.h"
#include "common/platform_paths.h"
#include "output/output_service_plan.h"
#include "output/output_service_process_manager.h"
#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"
#include "output_service_test_package.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <string>

namespace orv {
namespace {

using test::TestPackage;
using Clock = std::chrono::steady_clock;

// Selects the stand-in's behaviour for children started while it lives; the
// process manager's argument list is fixed, so the mode travels in the
// environment the child inherits.
class StandInMode {
public:
    // This changes the environment of the whole test process. A child receives its copy at launch,
    // so the object must exist before the start, and changing the mode later does not reach a
    // child already running.
    explicit StandInMode(const char* mode) { qputenv(VARIABLE, mode); }
    // The variable is removed, not set back to an earlier value, so two of these must not overlap:
    // the first to end would clear the mode for both.
    ~StandInMode() { qunsetenv(VARIABLE); }
    // A copy would clear the variable at its own end while the original still counts on it.
    StandInMode(const StandInMode&) = delete;
    StandInMode& operator=(const StandInMode&) = delete;

private:
    static constexpr const char* VARIABLE = "KORVANE_STAND_IN_MODE";
};

// Waits (bounded) until a child has written `marker` into a log file, so a
// test never races the child's start-up.
bool log_contains_soon(const QString& path, const QByteArray& marker)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        // A log that does not exist yet reads as empty, so a missing file simply means another
        // round of waiting.
        if (TestPackage::read_file(path).contains(marker)) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// The child ends in its own time, so a single check right after the start could still find it
// running. False means that ten seconds passed without an end.
bool stops_running_soon(const OutputServiceProcessManager& manager)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (!manager.running()) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// Members are destroyed in reverse order, so the manager goes before the temporary folder that
// holds its server and logs. Keep `package` declared first.
struct ProcessFixture : ::testing::Test {
    TestPackage package;
    OutputServiceProcessManager manager;

    QString executable_path() const
    {
        return package.path(QStringLiteral("runtime/") + QString::fromStdString(executable_file_name("Ondrel")));
    }
    // Both log names must match the ones the manager picks below the logs root; the first test
    // compares them with the details it reports.
    QString out_log() const { return package.path(QStringLiteral("runtime/logs/haptic_server_latest.out.log")); }
    QString err_log() const { return package.path(QStringLiteral("runtime/logs/haptic_server_latest.err.log")); }

    void install_stand_in() const
    {
        // QFile::copy does not create missing folders.
        QDir().mkpath(package.path(QStringLiteral("runtime")));
        // QFile::copy refuses to overwrite, and a test may have put another file here before. The
        // result is ignored because usually there is nothing to remove.
        QFile::remove(executable_path());
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_STAND_IN_CHILD_PATH), executable_path()));
        ASSERT_TRUE(QFile::setPermissions(executable_path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    OutputServiceProcessResult start_discovered(const OutputServiceSettingsPayload& payload)
    {
        // Discovery runs afresh for each start, so it sees the files the test has installed by
        // then.
        const OutputServicePlan plan = discover_output_service(package.root());
        return manager.start(build_runner_plan(plan), plan.logs_root, plan_output_service_settings(plan, payload));
    }

    OutputServiceProcessResult start_discovered()
    {
        return start_discovered(build_output_service_settings_payload("", 100, false, "", false));
    }
};

TEST_F(ProcessFixture, StartRunsTheServerWithItsSettingsAndLogs)
{
    install_stand_in();
    // With an old log in place, the exact comparison below also proves that a start empties the
    // log: appended output would leave this line at the front.
    ASSERT_TRUE(TestPackage::write_file(out_log(), "output of an older run\n"));
    const StandInMode mode("run");
    const OutputServiceProcessResult started =
        start_discovered(build_output_service_settings_payload("DualSense ñ 한", 80, false, "", true));

    ASSERT_TRUE(started.ok) << started.details;
    // The pid is dereferenced below, so the test must end here if there is none.
    ASSERT_TRUE(started.pid.has_value());
    EXPECT_EQ(started.message, "DualSense output service started.");
    EXPECT_EQ(started.details, "pid=" + std::to_string(*started.pid) + "; stdout=" + TestPackage::native(out_log())
                                   + "; stderr=" + TestPackage::native(err_log()));
    EXPECT_TRUE(manager.running());

    ASSERT_TRUE(log_contains_soon(out_log(), "ready\n"));
    // The working directory comes first, then one argument a line. The options up to "--no-keys"
    // belong to the start command itself; the rest comes from the payload, where volume 80 becomes
    // "--master-gain-percent 80" and the final `true` adds "--no-trigger-hid".
    const QByteArray expected_output = "cwd=" + QDir::toNativeSeparators(package.path(QStringLiteral("runtime"))).toUtf8()
                                       + "\n--event-port\n18801\n--no-keys\n--output-device\nDualSense ñ 한\n"
                                         "--master-gain-percent\n80\n--no-trigger-hid\nready\n";
    EXPECT_EQ(TestPackage::read_file(out_log()), expected_output);
    EXPECT_TRUE(log_contains_soon(err_log(), "stand-in child mode=run"));

    // This start asks for other settings, volume 100 and no device, yet the pid stays the same: a
    // running server is kept and does not take over new settings.
    const OutputServiceProcessResult again = start_discovered();
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.message, "DualSense output service already running.");
    EXPECT_EQ(again.details, "pid=" + std::to_string(*started.pid));
    EXPECT_EQ(again.pid, started.pid);

    const OutputServiceProcessResult stopped = manager.stop();
    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(stopped.message, "DualSense output service stopped.");
    EXPECT_EQ(stopped.details, "pid=" + std::to_string(*started.pid));
    EXPECT_FALSE(manager.running());
#ifndef Q_OS_WIN
    // The server was asked to end rather than killed.
    EXPECT_TRUE(TestPackage::read_file(out_log()).endsWith("end requested\n"));
#endif

    // Stopping with nothing to stop counts as success, so callers need not check `running()`
    // first.
    const OutputServiceProcessResult idle = manager.stop();
    EXPECT_TRUE(idle.ok);
    EXPECT_EQ(idle.message, "DualSense output service is not running.");
    EXPECT_EQ(idle.details, "No owned process is active.");
    EXPECT_FALSE(idle.pid.has_value());
}

TEST_F(ProcessFixture, AServerThatIgnoresTheEndRequestIsKilledAfterTheWait)
{
    install_stand_in();
    const StandInMode mode("ignore-term");
    ASSERT_TRUE(start_discovered().ok);
    ASSERT_TRUE(log_contains_soon(out_log(), "ready\n"));

    const auto before = Clock::now();
    const OutputServiceProcessResult stopped = manager.stop();
    const std::chrono::duration<double> waited = Clock::now() - before;

    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(stopped.message, "DualSense output service stopped.");
    EXPECT_FALSE(manager.running());
    // Only a lower bound is checked: an immediate kill would give a value near zero, while an
    // upper bound would depend on the speed of the machine.
    EXPECT_GE(waited.count(), 1.9);
    EXPECT_FALSE(TestPackage::read_file(out_log()).contains("end requested"));
}

TEST_F(ProcessFixture, AServerThatExitsByItselfIsNoLongerRunningAndCanBeStartedAgain)
{
    install_stand_in();
    const StandInMode mode("exit");
    const OutputServiceProcessResult first = start_discovered();
    ASSERT_TRUE(first.ok) << first.details;
    EXPECT_TRUE(stops_running_soon(manager));

    // Had the manager kept the ended child, this start would be answered with "already running"
    // instead.
    const OutputServiceProcessResult second = start_discovered();
    EXPECT_EQ(second.message, "DualSense output service started.");
    EXPECT_TRUE(stops_running_soon(manager));
    EXPECT_EQ(manager.stop().message, "DualSense output service is not running.");
}

TEST_F(ProcessFixture, LaunchAndLogErrorsComeBackAsFailedResults)
{
    // A server file that cannot be executed.
    ASSERT_TRUE(TestPackage::write_file(executable_path(), "not a program", false));
    // The file has the server's name, so discovery yields a start command and the failure comes
    // only at launch. The details are the system's text, hence no exact comparison.
    const OutputServiceProcessResult launch = start_discovered();
    EXPECT_FALSE(launch.ok);
    EXPECT_EQ(launch.message, "DualSense output service start failed.");
    EXPECT_FALSE(launch.details.empty());
    EXPECT_FALSE(launch.pid.has_value());
    EXPECT_FALSE(manager.running());

    // A logs folder that cannot be created because a file holds its place.
    install_stand_in();
    const OutputServicePlan plan = discover_output_service(package.root());
    const QString blocker = package.path(QStringLiteral("blocker"));
    ASSERT_TRUE(TestPackage::write_file(blocker));
    // `start` is called directly because the helper would take the logs folder from the plan. The
    // program is runnable by now, so the logs path, which leads through a plain file, is what
    // makes this start fail.
    const OutputServiceProcessResult logs =
        manager.start(build_runner_plan(plan), TestPackage::native(blocker + "/logs"), std::nullopt);
    EXPECT_FALSE(logs.ok);
    EXPECT_EQ(logs.message, "DualSense output service start failed.");
    EXPECT_FALSE(logs.details.empty());
    EXPECT_FALSE(manager.running());
}

TEST_F(ProcessFixture, ARunnerPlanThatMayNotExecuteBlocksTheStart)
{
    // This plan has a start command for a program that exists but lacks the permission to execute.
    // The next one has the permission but only a stop command. Each lacks one of the two
    // conditions, and both must give "blocked" rather than "failed".
    OutputServiceRunnerPlan reference_only;
    reference_only.start = OutputServiceCommand{{KORVANE_STAND_IN_CHILD_PATH}, "."};
    reference_only.execution_allowed = false;
    const OutputServiceProcessResult blocked = manager.start(reference_only, package.root(), std::nullopt);
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.message, "DualSense output service start blocked.");
    EXPECT_EQ(blocked.details, "Output-service runner commands prepared: start.");

    OutputServiceRunnerPlan stop_only;
    stop_only.stop = OutputServiceCommand{{"powershell"}, "."};
    stop_only.execution_allowed = true;
    EXPECT_EQ(manager.start(stop_only, package.root(), std::nullopt).message,
              "DualSense output service start blocked.");
    EXPECT_FALSE(manager.running());
}

// Every file under `folder`, relative to it.
QStringList files_under(const QString& folder)
{
    QStringList files;
    // Hidden and system files are listed too, so a file made under a dotted name would not be
    // missed.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        files << QDir(folder).relativeFilePath(entries.next());
    }
    // The iterator promises no order, and the lists are compared element by element.
    files.sort();
    return files;
}

// The device name comes from the system's device list or the settings file,
// so it may hold anything. It reaches the server as one argument and is never
// more than that: it runs nothing, and no file is made from it.
TEST_F(ProcessFixture, ADeviceNameIsOneArgumentThatRunsNothingAndNamesNoFile)
{
    install_stand_in();
    const StandInMode mode("run");
    // Each command hidden in the names below would create this file if something ran it.
    const QString marker = package.outside(QStringLiteral("ran"));
    const std::string marker_path = TestPackage::native(marker);
    // The whole temporary folder, with the package and its surroundings, so a stray file beside
    // the package is noticed too.
    const QString everything = package.outside(QString());
    ASSERT_TRUE(start_discovered(build_output_service_settings_payload("DualSense Wireless Controller", 80, false, "",
                                                                       false))
                    .ok);
    ASSERT_TRUE(log_contains_soon(out_log(), "ready\n"));
    manager.stop();
    // A run with a harmless name shows which files a normal run leaves behind. The list is taken
    // after the stop, when the child writes no more.
    const QStringList plain_run_files = files_under(everything);

    // The first five names carry shell commands in Unix or Windows spelling; the others are paths
    // that climb out of a folder or are absolute.
    const std::string names[] = {
        "$(touch " + marker_path + ")",
        "; touch " + marker_path,
        "`touch " + marker_path + "`",
        "DualSense | touch " + marker_path + " &",
        "& type nul > " + marker_path,
        "../../../escaped.json",
        marker_path,
        "logs/../../settings/../../x",
    };
    for (const std::string& device : names) {
        SCOPED_TRACE(device);
        const OutputServiceProcessResult started =
            start_discovered(build_output_service_settings_payload(device, 80, false, "", false));
        ASSERT_TRUE(started.ok) << started.details;
        // Since each start empties the log, this "ready" comes from the child of this round.
        ASSERT_TRUE(log_contains_soon(out_log(), "ready\n"));
        // The line breaks and the neighbouring options enclose the name, so a name that was split,
        // cut or given extra quotes would not match.
        EXPECT_TRUE(TestPackage::read_file(out_log())
                        .contains("\n--output-device\n" + QByteArray::fromStdString(device) + "\n--master-gain-percent\n"))
            << TestPackage::read_file(out_log()).toStdString();
        // Without this stop the next start would keep the running child, which still has the
        // previous name.
        manager.stop();
        EXPECT_FALSE(QFileInfo::exists(marker));
        EXPECT_EQ(files_under(everything), plain_run_files);
        // Nor beside the server's folder, where a name climbing out of it would land.
        EXPECT_FALSE(QFileInfo::exists(QDir(package.path(QStringLiteral("runtime"))).filePath(QString::fromStdString(device))));
    }
}

// --- The child process wrapper on its own --------------------------------------

TEST(ChildProcess, CapturesOutputAndReportsTheExit)
{
    const StandInMode mode("exit");
    ChildProcess child;
    ChildProcessLaunch launch;
    launch.program = KORVANE_STAND_IN_CHILD_PATH;
    launch.arguments = {"first", "second argument"};
    launch.working_directory = QDir::currentPath().toStdString();
    ASSERT_TRUE(child.start(launch).ok);
    // The exit code and the complete output are only settled once the child has ended.
    EXPECT_TRUE(child.wait_for_exit(10.0));
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.exit_code(), 0);
    // The leading line break makes "first" a line of its own, and "second argument" on one line
    // shows that the blank did not split it.
    EXPECT_TRUE(child.read_standard_output().contains("\nfirst\nsecond argument\nexiting\n"));
    EXPECT_TRUE(child.read_standard_error().contains("mode=exit"));
}

TEST(ChildProcess, AMissingProgramGivesTheSystemsLaunchError)
{
    ChildProcess child;
    ChildProcessLaunch launch;
    // With an absolute path the system does not search its program folders for the name.
    launch.program = TestPackage::native(QDir::current().filePath(QStringLiteral("no-such-program-here")));
    const ChildProcessStartResult started = child.start(launch);
    EXPECT_FALSE(started.ok);
    EXPECT_FALSE(started.error.empty());
    EXPECT_FALSE(child.running());
    EXPECT_FALSE(child.pid().has_value());
}

// Children are started from a program and a list of arguments, never through a
// shell: whatever an argument holds reaches the child whole, as one argument,
// and nothing in it is run.
TEST(ChildProcess, ArgumentsReachTheChildWholeAndNothingInThemRuns)
{
    const StandInMode mode("exit");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string marker = TestPackage::native(folder.filePath(QStringLiteral("ran")));
    ChildProcessLaunch launch;
    launch.program = KORVANE_STAND_IN_CHILD_PATH;
    launch.working_directory = TestPackage::native(folder.path());
    // The first seven would create the marker if a shell saw them. The rest try quoting: inner
    // quotes, a backslash at the end, which Windows command lines treat specially before a quote,
    // variables and wildcards, an empty argument and outer blanks.
    launch.arguments = {
        "; touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "| touch " + marker,
        "&& touch " + marker + " &",
        "& type nul > " + marker,
        "> " + marker,
        "DualSense \"Edge\" 'quoted' \\back\\slash\\",
        "%PATH% $HOME ~ * ?",
        "",
        "  blanks around  ",
    };
    ChildProcess child;
    ASSERT_TRUE(child.start(launch).ok);
    ASSERT_TRUE(child.wait_for_exit(10.0));

    std::string expected = "cwd=" + launch.working_directory + "\n";
    for (const std::string& argument : launch.arguments) {
        // The empty argument adds an empty line here, so a child that never received it would fail
        // the comparison.
        expected += argument + "\n";
    }
    EXPECT_EQ(child.read_standard_output().toStdString(), expected + "exiting\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));
}

}  // namespace
}  // namespace orv

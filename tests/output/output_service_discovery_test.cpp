#include "common/platform_paths.h"
#include "common/writable_location.h"
#include "output/output_service_command.h"
#include "output/output_preflight.h"
#include "output/output_service_package_audit.h"
#include "output/output_service_plan.h"
#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"
#include "output_service_test_package.h"
#include "persistence/read_only_folder.h"
#include "persistence/settings_locations.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::TestPackage;

// Asked of the platform helper so that the shared tests hold on Windows and elsewhere; the
// Windows-only audit test spells out the .exe name instead.
const QString EXECUTABLE = QString::fromStdString(executable_file_name("Ondrel"));

// GoogleTest makes a new fixture object for each test, so every TEST_F begins with its own
// package. Tests that need one package per table row use plain TEST and create them inside the
// loop.
struct PackageFixture : ::testing::Test {
    TestPackage package;

    // A failed ASSERT here leaves only this helper, not the calling test, which then goes on
    // without the file. The content is a single byte because discovery accepts such files; the
    // executable flag matters to the audit outside Windows.
    void put(const QString& relative, bool executable = false) const
    {
        ASSERT_TRUE(TestPackage::write_file(package.path(relative), QByteArray("x"), executable)) << relative.toStdString();
    }
    // The folder must be empty or end in "/", because the name is simply appended: "runtime"
    // without the slash would put the file in the root under a run-together name.
    void put_executable(const QString& folder) const { put(folder + EXECUTABLE, true); }
    // Gives a plan for the files present at the time of the call. A test that changes a file
    // afterwards calls this again instead of reusing the old plan.
    OutputServicePlan discover() const { return discover_output_service(package.root()); }
    // Plans hold their paths as std::string in native form, so an expected path has to take the
    // same conversion before the two can be compared.
    std::string native(const QString& relative) const { return TestPackage::native(package.path(relative)); }
};

// --- Discovery ------------------------------------------------------------

struct PlaceCase {
    QString folder;   // relative to the package root, with a trailing "/" or empty
    std::string source;
    bool execution_allowed;
};

// The executable exists in just one place per row, so the label, the paths and the policy can only
// come from that place.
TEST(OutputServiceDiscovery, EachPlaceIsFoundWithItsLabelAndPolicy)
{
    // The last row leaves the package root through "..". It is the one place whose assets may be
    // found but not run.
    const PlaceCase cases[] = {
        {QStringLiteral("runtime/"), "package runtime folder", true},
        {QString(), "candidate folder", true},
        {QStringLiteral("_internal/runtime/"), "packaged internal runtime folder", true},
        {QStringLiteral("_internal/"), "packaged internal folder", true},
        {QStringLiteral("../Korvane/"), "stable Tavisk sibling folder", false},
    };
    for (const PlaceCase& c : cases) {
        // With one package shared by all rows, a file left by an earlier row could be found in
        // place of the current one.
        TestPackage fresh;
        ASSERT_TRUE(TestPackage::write_file(fresh.path(c.folder + EXECUTABLE), "x", true));
        const OutputServicePlan plan = discover_output_service(fresh.root());
        // Cleaning resolves ".." and drops the trailing slash, which the plan's paths do not have:
        // "/a/root/../Korvane/" becomes "/a/Korvane".
        const std::string runtime_root = TestPackage::native(QDir::cleanPath(fresh.path(c.folder)));
        EXPECT_EQ(plan.source, c.source);
        EXPECT_EQ(plan.runtime_root, runtime_root) << c.source;
        EXPECT_EQ(plan.server_executable, TestPackage::native(QDir::cleanPath(fresh.path(c.folder + EXECUTABLE))));
        EXPECT_EQ(plan.logs_root, TestPackage::native(QDir::cleanPath(fresh.path(c.folder + "logs"))));
        // The application root stays the package root even when the assets lie in a subfolder or
        // in the sibling folder.
        EXPECT_EQ(plan.app_root, fresh.root());
        EXPECT_TRUE(plan.available());
        // Availability and permission are separate answers: the sibling row is available and still
        // not allowed to run.
        EXPECT_EQ(plan.execution_allowed(), c.execution_allowed) << c.source;
        EXPECT_EQ(plan.summary(), "Output-service assets found from " + c.source + ".");
    }
}

// Three places hold usable assets at once, and the winner is written last, so a search that went
// by creation order would give a different result.
TEST_F(PackageFixture, EarlierPlacesWinOverLaterOnes)
{
    put_executable(QStringLiteral("_internal/"));
    put(QStringLiteral("start_haptic_server.ps1"));
    put_executable(QStringLiteral("runtime/"));
    EXPECT_EQ(discover().source, "package runtime folder");
}

// Neither a stop script nor a bare project folder can start a server, so discovery has to pass
// both over and go on to the folder with the DLL.
TEST_F(PackageFixture, AStopScriptOrAnEmptyProjectFolderAloneDoesNotWin)
{
    put(QStringLiteral("runtime/stop_haptic_server.ps1"));
    // The folder exists but holds no project file; the next test adds that file and the root then
    // wins.
    ASSERT_TRUE(QDir().mkpath(package.path(QStringLiteral("ondrel_server"))));
    put(QStringLiteral("_internal/runtime/Ondrel.dll"));
    const OutputServicePlan plan = discover();
    EXPECT_EQ(plan.source, "packaged internal runtime folder");
    EXPECT_EQ(plan.server_dll, native(QStringLiteral("_internal/runtime/Ondrel.dll")));
    EXPECT_FALSE(plan.server_executable.has_value());
    // The stop script lies in the runtime folder that was passed over. Assets of a losing place
    // must not be mixed into the plan of the winner.
    EXPECT_FALSE(plan.stop_script.has_value());
}

// The source is the candidate folder, since the server folder is looked for beneath the root,
// while server_root points at the subfolder itself.
TEST_F(PackageFixture, AProjectInTheServerFolderIsEnough)
{
    put(QStringLiteral("ondrel_server/Ondrel.csproj"));
    const OutputServicePlan plan = discover();
    EXPECT_EQ(plan.source, "candidate folder");
    EXPECT_EQ(plan.server_root, native(QStringLiteral("ondrel_server")));
    EXPECT_EQ(plan.server_project, native(QStringLiteral("ondrel_server/Ondrel.csproj")));
}

TEST_F(PackageFixture, NothingFoundGivesAnEmptyPlanAtTheRoot)
{
    put(QStringLiteral("runtime/stop_haptic_server.ps1"));
    const OutputServicePlan plan = discover();
    EXPECT_EQ(plan.source, "none");
    // The path fields are filled even when nothing is found and fall back to the package root,
    // while the optional asset fields stay empty.
    EXPECT_EQ(plan.runtime_root, package.root());
    EXPECT_EQ(plan.logs_root, native(QStringLiteral("logs")));
    EXPECT_FALSE(plan.stop_script.has_value());
    EXPECT_FALSE(plan.server_root.has_value());
    EXPECT_FALSE(plan.available());
    EXPECT_FALSE(plan.execution_allowed());
    EXPECT_EQ(plan.summary(), "Output-service assets were not found.");
}

// Only app_root is checked, because the rest of the plan depends on what happens to lie in the
// directory the tests are run from.
TEST(OutputServiceDiscovery, ARelativeRootIsMadeAbsolute)
{
    const OutputServicePlan plan = discover_output_service(std::string("."));
    EXPECT_EQ(plan.app_root, TestPackage::native(QDir::currentPath()));
}

// --- Package audit ----------------------------------------------------------

TEST_F(PackageFixture, AuditOfACompletePackage)
{
    put_executable(QStringLiteral("runtime/"));
    const OutputServicePackageAudit audit = audit_output_service_package(discover());
#ifdef Q_OS_WIN
    // One byte is far below the self-contained size.
    EXPECT_FALSE(audit.ok());
#else
    // Outside Windows the one-byte file passes because put_executable gives it execute permission;
    // its size does not count against it.
    EXPECT_TRUE(audit.ok());
    EXPECT_EQ(audit.summary(), "Package-local output runtime is complete: " + native(QStringLiteral("runtime")));
#endif
    // Both lists are the same on every platform: a file that is too small for Windows still counts
    // as present. They hold bare file names, not paths.
    EXPECT_EQ(audit.present_required, std::vector<std::string>{EXECUTABLE.toStdString()});
    EXPECT_TRUE(audit.missing_required.empty());
}

#ifdef Q_OS_WIN
// Discovery accepts the file whatever its size, and only the audit turns it down. Nine mebibytes
// is 9,437,184 bytes, just under the limit.
TEST_F(PackageFixture, AnExecutableBelowTenMebibytesIsNotSelfContained)
{
    ASSERT_TRUE(TestPackage::write_file(package.path("runtime/Ondrel.exe"), QByteArray(9 * 1024 * 1024, 'x')));
    const OutputServicePlan plan = discover();
    EXPECT_EQ(plan.summary(), "Output-service assets found from package runtime folder.");
    const OutputServicePackageAudit audit = audit_output_service_package(plan);
    EXPECT_FALSE(audit.self_contained_executable);
    EXPECT_EQ(audit.summary(),
              "Output runtime is not the self-contained x64 build; a package-local .NET runtime is required.");
    // The file is now exactly the minimum size, which must pass, so the limit itself is included.
    // The fresh discovery and audit below pick up the new file.
    ASSERT_TRUE(TestPackage::write_file(package.path("runtime/Ondrel.exe"),
                                        QByteArray(MINIMUM_SELF_CONTAINED_EXE_BYTES, 'x')));
    EXPECT_TRUE(audit_output_service_package(discover()).ok());
}
#else
// The same single byte passes in the complete-package test; the missing execute permission alone
// makes the difference here.
TEST_F(PackageFixture, ANonExecutableServerFileIsNotSelfContained)
{
    put(QStringLiteral("runtime/") + EXECUTABLE, false);
    const OutputServicePlan plan = discover();
    EXPECT_EQ(plan.summary(), "Output-service assets found from package runtime folder.");
    const OutputServicePackageAudit audit = audit_output_service_package(plan);
    EXPECT_FALSE(audit.self_contained_executable);
    EXPECT_FALSE(audit.ok());
    EXPECT_EQ(audit.summary(),
              "Output runtime is not the self-contained x64 build; a package-local .NET runtime is required.");
}
#endif

// Two reasons apply at once: the executable is missing and the build is not self-contained. The
// summary gives the second, so that check comes before the list of missing files.
TEST_F(PackageFixture, AuditWithOnlyADll)
{
    put(QStringLiteral("runtime/Ondrel.dll"));
    const OutputServicePackageAudit audit = audit_output_service_package(discover());
    EXPECT_EQ(audit.missing_required, std::vector<std::string>{EXECUTABLE.toStdString()});
    EXPECT_FALSE(audit.ok());
    EXPECT_EQ(audit.summary(),
              "Output runtime is not the self-contained x64 build; a package-local .NET runtime is required.");
}

// The fields are set by hand, so no disk is involved and the reasons can be combined freely.
// Together with the DLL-only test this fixes the order: reference-only, not self-contained,
// missing files, complete.
TEST(OutputServicePackageAudit, SummaryPicksTheFirstReasonThatApplies)
{
    OutputServicePackageAudit audit;
    audit.runtime_root = "R";
    // Both flags are false here, so this shows that the reference-only text goes ahead of the one
    // about the build.
    audit.execution_allowed = false;
    audit.self_contained_executable = false;
    EXPECT_EQ(audit.summary(), "Output runtime is reference-only; package-local runtime is required.");
    audit.execution_allowed = true;
    audit.self_contained_executable = true;
    audit.missing_required = {"A", "B"};
    EXPECT_EQ(audit.summary(), "Output runtime is missing: A, B");
    audit.missing_required.clear();
    EXPECT_EQ(audit.summary(), "Package-local output runtime is complete: R");
}

// --- Runner plan -------------------------------------------------------------

TEST_F(PackageFixture, TheStartScriptIsPreferredAndTheStopScriptIsListed)
{
    put(QStringLiteral("runtime/start_haptic_server.ps1"));
    put(QStringLiteral("runtime/stop_haptic_server.ps1"));
    // The executable could start the server by itself; it is there to show that the script is
    // chosen over it.
    put_executable(QStringLiteral("runtime/"));
    const OutputServiceRunnerPlan runner = build_runner_plan(discover());
    const std::string folder = native(QStringLiteral("runtime"));
    ASSERT_TRUE(runner.start.has_value());
    ASSERT_TRUE(runner.stop.has_value());
    // The extra parentheses around the vector are needed because the preprocessor would otherwise
    // split the macro argument at the commas inside the braces.
    EXPECT_EQ(runner.start->command,
              (std::vector<std::string>{"powershell", "-NoProfile", "-ExecutionPolicy", "Bypass", "-File",
                                        native(QStringLiteral("runtime/start_haptic_server.ps1"))}));
    EXPECT_EQ(runner.start->working_directory, folder);
    EXPECT_EQ(runner.stop->command.back(), native(QStringLiteral("runtime/stop_haptic_server.ps1")));
    EXPECT_EQ(runner.summary(), "Output-service runner commands prepared: start, stop.");
    EXPECT_TRUE(runner.executable());
    EXPECT_TRUE(runner.warning.empty());
}

struct StartCommandCase {
    // Relative to the package root, and the only asset in the package for that row.
    QString file;
    std::vector<std::string> expected;   // "{file}" stands for the file's path
    QString working_folder;
};

TEST(OutputServiceRunnerPlan, StartCommandPerAssetKind)
{
    // The executable runs directly, the DLL goes through dotnet, and a project is only built, so
    // its command has no port. The port 18801 is what build_runner_plan uses when the caller gives
    // none.
    const StartCommandCase cases[] = {
        {QStringLiteral("runtime/") + EXECUTABLE, {"{file}", "--event-port", "18801", "--no-keys"},
         QStringLiteral("runtime")},
        {QStringLiteral("runtime/Ondrel.dll"), {"dotnet", "{file}", "--event-port", "18801", "--no-keys"},
         QStringLiteral("runtime")},
        {QStringLiteral("ondrel_server/Ondrel.csproj"), {"dotnet", "build", "{file}", "--nologo", "-v", "minimal"},
         QStringLiteral("ondrel_server")},
    };
    for (const StartCommandCase& c : cases) {
        TestPackage package;
        ASSERT_TRUE(TestPackage::write_file(package.path(c.file), "x", true));
        const OutputServiceRunnerPlan runner = build_runner_plan(discover_output_service(package.root()));
        // The table is const and the package path is known only inside the loop, so the
        // placeholder is filled in on a copy. For the DLL row, {"dotnet", "{file}", ...} becomes
        // "dotnet" followed by the file's native path, with the rest unchanged.
        std::vector<std::string> expected = c.expected;
        for (std::string& part : expected) {
            if (part == "{file}") {
                part = TestPackage::native(package.path(c.file));
            }
        }
        ASSERT_TRUE(runner.start.has_value()) << c.file.toStdString();
        EXPECT_EQ(runner.start->command, expected);
        EXPECT_EQ(runner.start->working_directory, TestPackage::native(package.path(c.working_folder)));
        EXPECT_FALSE(runner.stop.has_value());
        EXPECT_EQ(runner.summary(), "Output-service runner commands prepared: start.");
    }
}

// A port passed as the second argument must reach the server's command line in place of the
// default, or the server would listen where nothing is sent.
TEST(OutputServiceRunnerPlan, ServerListensWhereTheRuntimeSends)
{
    TestPackage package;
    ASSERT_TRUE(TestPackage::write_file(package.path(QStringLiteral("runtime/") + EXECUTABLE), "x", true));
    const OutputServiceRunnerPlan runner = build_runner_plan(discover_output_service(package.root()), 40123);
    ASSERT_TRUE(runner.start.has_value());
    // The first element is the path of the executable, which differs per run, so only the
    // arguments after it are compared.
    const std::vector<std::string> tail(runner.start->command.begin() + 1, runner.start->command.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"--event-port", "40123", "--no-keys"}));
}

// Built by hand, because discovery does not accept a folder that holds only a stop script and so
// gives no such plan.
TEST(OutputServiceRunnerPlan, StopScriptOnlySummary)
{
    OutputServiceRunnerPlan runner;
    runner.stop = OutputServiceCommand{{"powershell"}, "."};
    EXPECT_EQ(runner.summary(), "Output-service runner commands prepared: stop.");
}

TEST_F(PackageFixture, MissingAssetsGiveNoCommands)
{
    const OutputServiceRunnerPlan runner = build_runner_plan(discover());
    EXPECT_FALSE(runner.available());
    EXPECT_FALSE(runner.executable());
    EXPECT_EQ(runner.warning, "Output-service assets are missing, so no runner commands can be prepared.");
    EXPECT_EQ(runner.summary(), "Output-service runner commands are not available.");
}

// --- Settings plan and preflight ---------------------------------------------

const OutputServiceSettingsPayload PAYLOAD =
    build_output_service_settings_payload("DualSense Wireless Controller", 80, false, "", true);

TEST_F(PackageFixture, APackageLocalServerIsReadyToStart)
{
    put_executable(QStringLiteral("runtime/"));
    const OutputServicePlan plan = discover();
    const OutputServiceSettingsPlan settings = plan_output_service_settings(plan, PAYLOAD);
    const std::string settings_path = native(QStringLiteral("runtime/quorlin_settings.json"));
    EXPECT_TRUE(settings.write_allowed);
    EXPECT_EQ(settings.settings_path, settings_path);
    EXPECT_EQ(settings.reason, "package-local output-service settings are writable");
    EXPECT_EQ(settings.summary(), "Output-service settings handoff ready: " + settings_path);

    // The device name has blanks around it, and the expected details show it without them.
    const OutputPreflightResult preflight = run_output_preflight(
        " DualSense Wireless Controller ", plan, build_runner_plan(plan), audit_output_service_package(plan), settings);
#ifndef Q_OS_WIN
    // Left out on Windows, where the one-byte executable fails the audit and the preflight with
    // it.
    EXPECT_TRUE(preflight.ready_to_execute());
    // Each check gives its status, name and message, joined by " | " in a fixed order. There is no
    // "Runner policy" entry because the runner plan has no warning.
    EXPECT_EQ(preflight.details(),
              "OK DualSense device: DualSense Wireless Controller | "
              "OK Output assets: Output-service assets found from package runtime folder. | "
              "OK Package runtime: Package-local output runtime is complete: "
                  + native(QStringLiteral("runtime"))
                  + " | OK Runner: Output-service runner commands prepared: start. | "
                    "OK Settings handoff: Output-service settings handoff ready: "
                  + settings_path);
#endif
}

// The server reads its hand-off beside itself unless told otherwise.
TEST_F(PackageFixture, AWritableRuntimeFolderKeepsTheHandOffBesideTheServer)
{
    put_executable(QStringLiteral("runtime/"));
    const OutputServicePlan plan = discover();
    // State means the logs and the settings hand-off. A writable runtime folder keeps them, so
    // both roots are the same.
    EXPECT_EQ(plan.state_root, plan.runtime_root);
    const OutputServiceSettingsPlan settings = plan_output_service_settings(plan, PAYLOAD);
    EXPECT_FALSE(settings.outside_runtime_folder);
    const OutputServiceCommand start = build_start_command_with_settings(*build_runner_plan(plan).start, settings);
    // The server finds the file beside itself, so the start command must come back without the
    // extra option.
    EXPECT_EQ(std::count(start.command.begin(), start.command.end(), "--settings"), 0);
}

// A system install: the runtime folder cannot be written, so the logs and
// the hand-off go to the player's data location and the server is told where
// its settings are.
TEST_F(PackageFixture, ARuntimeFolderThePlayerCannotWriteSendsLogsAndHandOffToTheirDataLocation)
{
    // Test mode must be on before the data location is asked for. Otherwise the path would be the
    // user's real data folder, which the cleanup below deletes with all its contents.
    QStandardPaths::setTestModeEnabled(true);
    const QString data_location = QString::fromStdString(user_data_location());
    // The guard also runs after a failed ASSERT or a skip, so neither the files nor the test mode
    // reach later tests. It captures data_location by reference, which works because that variable
    // is declared first and outlives it.
    const auto cleanup = qScopeGuard([&] {
        QDir(data_location).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    });
    // The executable is written through the callback because nothing can be added to the folder
    // once it is read-only.
    const test::ReadOnlyFolder runtime(package.path(QStringLiteral("runtime")), [](const QString& folder) {
        TestPackage::write_file(QDir(folder).filePath(EXECUTABLE), "x", true);
    });
    // Where the folder cannot be made read-only the case cannot be set up, so the test is skipped
    // and not counted as a failure.
    if (!runtime.ready()) {
        GTEST_SKIP() << runtime.skip_reason();
    }
    const OutputServicePlan plan = discover();
    ASSERT_EQ(plan.source, "package runtime folder");
    const QString state = QDir(data_location).filePath(QStringLiteral("runtime"));
    // The server still runs from the package; only its state moves to the data location.
    EXPECT_EQ(plan.runtime_root, native(QStringLiteral("runtime")));
    EXPECT_EQ(plan.state_root, TestPackage::native(state));
    EXPECT_EQ(plan.logs_root, TestPackage::native(QDir(state).filePath(QStringLiteral("logs"))));

    const OutputServiceSettingsPlan settings = plan_output_service_settings(plan, PAYLOAD);
    const std::string settings_path = TestPackage::native(QDir(state).filePath(QStringLiteral("quorlin_settings.json")));
    EXPECT_TRUE(settings.write_allowed);
    EXPECT_TRUE(settings.outside_runtime_folder);
    EXPECT_EQ(settings.settings_path, settings_path);
    // The test makes no folder for the settings file itself, so a successful write shows that the
    // production code provides it.
    const OutputServiceSettingsWriteResult written = write_output_service_settings(settings);
    EXPECT_TRUE(written.ok) << written.error;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(settings_path)));

    const OutputServiceCommand start = build_start_command_with_settings(*build_runner_plan(plan).start, settings);
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter command would
    // wrap round to a huge number.
    ASSERT_GE(start.command.size(), 2u);
    // The option and its path are added as the last two elements. With the executable, the port
    // pair and "--no-keys" before them, the command has six elements and these are at 4 and 5.
    EXPECT_EQ(start.command[start.command.size() - 2], "--settings");
    EXPECT_EQ(start.command.back(), settings_path);
}

// The logs and the hand-off follow the settings out of a system install,
// whether or not its folders could be written (as root they can).
TEST(OutputServiceDiscovery, ASystemInstallKeepsLogsAndHandOffWithTheSettings)
{
    QStandardPaths::setTestModeEnabled(true);
    const auto cleanup = qScopeGuard([] { QStandardPaths::setTestModeEnabled(false); });
    const QString state = QDir(QString::fromStdString(user_data_location())).filePath(QStringLiteral("runtime"));
    const std::vector<std::string> prefixes = host_system_prefixes().folders;
    ASSERT_FALSE(prefixes.empty());
    for (const std::string& prefix : prefixes) {
        const std::string root =
            QDir(QString::fromStdString(prefix)).filePath(QStringLiteral("korvane-state-check/lib/korvane")).toStdString();
        const OutputServicePlan plan = discover_output_service(root);
        EXPECT_EQ(plan.state_root, TestPackage::native(state)) << root;
        EXPECT_EQ(plan.logs_root, TestPackage::native(QDir(state).filePath(QStringLiteral("logs")))) << root;
        EXPECT_EQ(settings_root_for(root), user_data_location()) << root;
    }
}

// Covers the failure text of every check at once, using an empty package.
TEST_F(PackageFixture, MissingDeviceAndMissingPlanAreExplained)
{
    const OutputServicePlan plan = discover();
    const OutputServiceSettingsPlan settings = plan_output_service_settings(plan, PAYLOAD);
    EXPECT_FALSE(settings.write_allowed);
    EXPECT_FALSE(settings.settings_path.has_value());
    EXPECT_EQ(settings.summary(), "Output-service settings handoff disabled: output-service assets are missing");

    // A name made only of blanks counts as no device. The settings plan from above is left out on
    // purpose, since std::nullopt gives the separate "was not planned" message.
    const OutputPreflightResult preflight = run_output_preflight(
        "   ", plan, build_runner_plan(plan), audit_output_service_package(plan), std::nullopt);
    EXPECT_FALSE(preflight.ready_to_execute());
    // The runner plan's warning adds its own WARN entry after the failed Runner check. The audit
    // calls an empty plan reference-only because such a plan does not allow execution.
    EXPECT_EQ(preflight.details(),
              "FAIL DualSense device: No selected playback endpoint. | "
              "FAIL Output assets: Output-service assets were not found. | "
              "FAIL Package runtime: Output runtime is reference-only; package-local runtime is required. | "
              "FAIL Runner: Output-service runner commands are not available. | "
              "WARN Runner policy: Output-service assets are missing, so no runner commands can be prepared. | "
              "FAIL Settings handoff: Output-service settings handoff was not planned.");
}

// Sibling assets pass through every step here: they are found and their commands prepared, but
// running them and writing their settings must both be refused.
TEST(OutputServiceSibling, SiblingAssetsAreReportedButNeverRunOrConfigured)
{
    TestPackage package;
    ASSERT_TRUE(TestPackage::write_file(package.outside("Korvane/" + EXECUTABLE), "x", true));
    ASSERT_TRUE(TestPackage::write_file(package.outside(QStringLiteral("Korvane/stop_haptic_server.ps1"))));
    const OutputServicePlan plan = discover_output_service(package.root());
    ASSERT_EQ(plan.source, "stable Tavisk sibling folder");

    const OutputServiceRunnerPlan runner = build_runner_plan(plan);
    const std::string reference_only_warning =
        "Dry-run only: the discovered scripts are reference-only and may read another folder's settings file. "
        "Nerith must use copied/package-local runtime assets before enabling real process execution.";
    // Commands exist so that they can be shown, while executable() stays false; a caller must test
    // the second before starting anything.
    EXPECT_TRUE(runner.available());
    EXPECT_FALSE(runner.executable());
    EXPECT_EQ(runner.warning, reference_only_warning);

    const OutputServiceSettingsPlan settings = plan_output_service_settings(plan, PAYLOAD);
    EXPECT_FALSE(settings.write_allowed);
    EXPECT_FALSE(settings.settings_path.has_value());
    EXPECT_EQ(settings.reason,
              "discovered assets are reference-only; copy output-service assets into the Nerith candidate or "
              "packaged internal folder before writing runtime settings");
    // Writing a refused plan returns the plan's own reason as the error and leaves the sibling
    // folder without a settings file, which the check on the file confirms.
    const OutputServiceSettingsWriteResult write = write_output_service_settings(settings);
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.error, settings.reason);
    EXPECT_FALSE(QFileInfo::exists(package.outside(QStringLiteral("Korvane/quorlin_settings.json"))));

    const OutputPreflightResult preflight = run_output_preflight(
        "DualSense Wireless Controller", plan, runner, audit_output_service_package(plan), settings);
    EXPECT_FALSE(preflight.ready_to_execute());
    const std::string details = preflight.details();
    // This text is the same on every platform, as the reference-only reason comes before any
    // judgement of the file's size or permission.
    EXPECT_NE(details.find("FAIL Package runtime: Output runtime is reference-only; package-local runtime is required."),
              std::string::npos);
    // The searched text runs across three checks, so it also fixes their order: the policy warning
    // stands between the runner and the settings hand-off.
    EXPECT_NE(details.find("FAIL Runner: Output-service runner commands prepared: start, stop. | WARN Runner policy: "
                           + reference_only_warning + " | FAIL Settings handoff: "),
              std::string::npos)
        << details;
}

TEST(OutputPreflightCheck, StatusTexts)
{
    // The second field says whether the check passed. When it did not, the last field decides
    // between WARN for true and FAIL for false.
    EXPECT_EQ((OutputPreflightCheck{"a", true, "m", true}).status(), "OK");
    EXPECT_EQ((OutputPreflightCheck{"a", false, "m", true}).status(), "WARN");
    EXPECT_EQ((OutputPreflightCheck{"a", false, "m", false}).status(), "FAIL");
}

}  // namespace
}  // namespace orv

/*
 * Checks how a runtime finds, launches, watches and stops an external bridge program, and how it
 * turns the program's output into results. Command-line and device-list tests call plain functions
 * with tables of inputs. The fixture tests copy a small child program to the path the search looks
 * at, steer it through environment variables set before the launch, and compare the results the
 * runtime returns. Two clocks are in play: a manual one that the runtime reads to time its watch
 * for early exits, and the real steady clock that bounds the waits for child processes.
 */
#include "common/clock.h"
#include "common/platform_paths.h"
#include "output/sound_to_haptic_command.h"
#include "output/sound_to_haptic_device_list.h"
#include "output/sound_to_haptic_runtime.h"
#include "output_service_test_package.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

using test::TestPackage;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

// Both folders are relative to the package root and end in "/", so a file name can be appended
// directly.
const QString RELEASE_FOLDER = QStringLiteral("sound_to_haptic_bridge/bin/Release/net8.0-windows/");
const QString DEBUG_FOLDER = QStringLiteral("sound_to_haptic_bridge/bin/Debug/net8.0-windows/");

// The search table and the fixture both take the name from here, so the file a test creates and
// the path it expects cannot differ.
QString bridge_file_name()
{
    return QString::fromStdString(executable_file_name("Sivaron"));
}

// Sets environment variables (the stand-in's, or the user's folders) while it
// lives, and puts back what was there before.
class StandInEnvironment {
public:
    // Changes the environment of the whole test process, which a child then inherits at launch, so
    // the object must exist before the runtime starts the bridge. List a name once: a repeated one
    // would record the first new value as its earlier value.
    StandInEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> variables)
    {
        for (const auto& [name, value] : variables) {
            // The old value has to be saved before the overwrite on the next line. qgetenv gives
            // an empty array both for an unset and for an empty variable, hence the separate flag.
            earlier_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value);
        }
    }
    // Nested objects unwind correctly because C++ destroys locals in reverse order: the inner one
    // puts back the outer one's values before the outer one restores the originals.
    ~StandInEnvironment()
    {
        for (const Earlier& earlier : earlier_) {
            if (earlier.was_set) {
                qputenv(earlier.name, earlier.value);
            } else {
                // On Unix a variable set to an empty value still counts as set, so a name that was
                // absent has to be removed instead.
                qunsetenv(earlier.name);
            }
        }
    }
    // A copy would restore the variables a second time, at the end of its own life, and could undo
    // changes made in between.
    StandInEnvironment(const StandInEnvironment&) = delete;
    StandInEnvironment& operator=(const StandInEnvironment&) = delete;

private:
    struct Earlier {
        // The pointer is stored without copying the text, so the name must outlive this object;
        // string literals do.
        const char* name;
        bool was_set;
        QByteArray value;
    };
    std::vector<Earlier> earlier_;
};

// A stand-in bridge that passes the start-up check, then writes `errors` and
// exits with code 1 after `delay_ms`.
class BridgeExitingLater {
public:
    // The delay is text in milliseconds and must outlast the start-up check, or start() itself
    // would report the failure. The tests here use 800 to 1500. The variables stay set as long as
    // this object lives, so keep it in scope across start().
    BridgeExitingLater(const QByteArray& delay_ms, const QByteArray& errors)
        : environment_{{"KORVANE_STAND_IN_MODE", "print-exit"},
                       {"KORVANE_STAND_IN_DELAY_MS", delay_ms},
                       {"KORVANE_STAND_IN_STDERR", errors},
                       {"KORVANE_STAND_IN_EXIT_CODE", "1"}}
    {
    }

private:
    StandInEnvironment environment_;
};

// Polls about every 10 ms for up to 10 real seconds, and returns at once if the condition already
// holds. It uses the steady clock because child processes run in real time, which the manual clock
// does not follow. A time-out is just a false result, so callers have to assert on it.
template <typename Condition>
bool becomes_true_soon(Condition condition)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Executable search and command lines

TEST(SoundToHapticCommand, ExecutableSearchPrefersReleaseAndSkipsFolders)
{
    // Files are created as executables and folders as directories, both relative to the package.
    // An empty expected value means that the search finds nothing.
    struct Case {
        const char* name;
        std::vector<QString> files;
        std::vector<QString> folders;
        std::optional<QString> expected;
    };
    const QString release = RELEASE_FOLDER + bridge_file_name();
    const QString debug = DEBUG_FOLDER + bridge_file_name();
    // The "both" row creates the Debug file first, so creation order cannot be what makes Release
    // win. In the folder row something does exist at the Release path, but it is a directory, so
    // the search has to go on to Debug.
    const std::vector<Case> cases = {
        {"nothing built", {}, {}, std::nullopt},
        {"release only", {release}, {}, release},
        {"debug only", {debug}, {}, debug},
        {"both", {debug, release}, {}, release},
        {"folder named like the program", {debug}, {release}, debug},
        {"program in the wrong folder", {QStringLiteral("sound_to_haptic_bridge/") + bridge_file_name()}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new package for each row keeps files of an earlier row from being found.
        TestPackage package;
        const ManualMonotonicClock clock;
        for (const QString& file : c.files) {
            ASSERT_TRUE(TestPackage::write_file(package.path(file), "x", true));
        }
        for (const QString& folder : c.folders) {
            ASSERT_TRUE(QDir().mkpath(package.path(folder)));
        }
        const SoundToHapticRuntime runtime(clock, {package.root(), package.outside("err.log").toStdString()});
        // The project folder is expected in the "nothing built" row too, so the path is reported
        // whether or not the folder exists.
        EXPECT_EQ(runtime.project_dir(),
                  TestPackage::native(package.path(QStringLiteral("sound_to_haptic_bridge"))));
        // Rows hold relative paths with "/", while the runtime reports full native paths, so the
        // expected value is converted the same way and an absent one stays absent.
        const std::optional<std::string> expected =
            c.expected ? std::optional<std::string>(TestPackage::native(package.path(*c.expected))) : std::nullopt;
        EXPECT_EQ(runtime.executable(), expected);
    }
}

TEST(SoundToHapticCommand, RunArgumentsCarryTheSettingsAndTheOptionalOutputDevice)
{
    SoundToHapticState settings;
    // The padding must be gone from the argument: the expected name has neither the leading spaces
    // nor the trailing space and tab.
    settings.capture_device = "  Speakers (Realtek) \t";
    settings.master_gain = 85;
    // Zero is a real setting: the list below still expects "--low-cut-percent" followed by "0",
    // not a dropped option.
    settings.low_volume_cut = 0;
    settings.high_cut_hz = 24000;
    settings.dynamic_boost = 300;
    const Names common = {"--capture-name", "Speakers (Realtek)", "--gain-percent", "85", "--low-cut-percent", "0",
                          "--low-pass-hz", "24000", "--dynamic-boost-percent", "300"};
    struct Case {
        const char* dualsense_device;
        Names tail;
    };
    // An empty or whitespace-only output device adds no option at all, rather than "--output-name"
    // with an empty value. A real name is trimmed and its pair comes last; the vectors are
    // compared element by element, so order counts.
    for (const Case& c : {Case{"", {}}, Case{"  \t ", {}},
                          Case{" DualSense Wireless Controller ", {"--output-name", "DualSense Wireless Controller"}}}) {
        SCOPED_TRACE(c.dualsense_device);
        Names expected = common;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(sound_to_haptic_run_arguments(settings, c.dualsense_device), expected);
    }
}

// ---------------------------------------------------------------------------
// Device-list answers

TEST(SoundToHapticDeviceList, AnswersBecomeNamesOrFailures)
{
    struct Case {
        const char* name;
        int exit_code;
        QString output;
        QString errors;
        SoundToHapticResult expected;
    };
    // With exit code 0 the output decides and the error text is ignored. Blank names are dropped
    // before counting, so three entries with one empty give "Found 2". With another exit code the
    // trimmed error text comes first, then the trimmed output, then a fixed message: errors of "
    // \n" with output " only output\n" give "only output".
    const std::vector<Case> cases = {
        {"names trimmed, blanks dropped, numbers as text", 0, QStringLiteral("[\" Speakers \", \"\", 3]\n"), {},
         {true, true, "Found 2 playback capture device(s).", {"Speakers", "3"}}},
        {"other values in their JSON spelling", 0, QStringLiteral("[true, null, 2.5, [\"a\"]]"), {},
         {true, true, "Found 4 playback capture device(s).", {"true", "null", "2.5", "[\"a\"]"}}},
        {"non-ASCII names", 0, QStringLiteral("[\"헤드셋 ñ\"]"), {},
         {true, true, "Found 1 playback capture device(s).", {"헤드셋 ñ"}}},
        {"empty output is an empty list", 0, {}, QStringLiteral("warnings are ignored on success"),
         {true, true, "Found 0 playback capture device(s).", {}}},
        {"blank output is an empty list", 0, QStringLiteral(" \r\n"), {},
         {true, true, "Found 0 playback capture device(s).", {}}},
        {"error output wins", 2, QStringLiteral("out"), QStringLiteral("  No WASAPI \n"), {false, false, "No WASAPI", {}}},
        {"output when errors are blank", 1, QStringLiteral(" only output\n"), QStringLiteral(" \n"),
         {false, false, "only output", {}}},
        {"neither", -1, {}, {}, {false, false, "Device scan failed.", {}}},
        {"an object is not a list", 0, QStringLiteral("{\"a\": 1}"), {},
         {false, false, "Device scan returned invalid JSON: expected an array of device names.", {}}},
        {"a text is not a list", 0, QStringLiteral("\"Speakers\""), {},
         {false, false, "Device scan returned invalid JSON: expected an array of device names.", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_sound_to_haptic_device_list(c.exit_code, c.output, c.errors), c.expected);
    }
}

TEST(SoundToHapticDeviceList, MalformedJsonFailsWithTheParserMessage)
{
    const std::string prefix = "Device scan returned invalid JSON: ";
    // The brackets balance, so it is the depth of 100000 nested arrays that has to be refused,
    // with an ordinary failure result and not a crash from deep recursion.
    const QString deep = QString(QStringLiteral("[")).repeated(100000) + QString(QStringLiteral("]")).repeated(100000);
    // These are an array that is not closed, a bare word, and extra text after a complete array.
    for (const QString& output : {QStringLiteral("[\"Speakers\""), QStringLiteral("Speakers"),
                                  QStringLiteral("[1] [2]"), deep}) {
        // Cut to 40 characters, because the deep case would otherwise put 200000 brackets into a
        // failure report.
        SCOPED_TRACE(output.left(40).toStdString());
        const SoundToHapticResult parsed = parse_sound_to_haptic_device_list(output);
        EXPECT_FALSE(parsed.ok);
        EXPECT_FALSE(parsed.changed);
        EXPECT_TRUE(parsed.devices.empty());
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check. The parser's own wording is left open; the size check below just requires that
        // some text follows the prefix.
        EXPECT_EQ(parsed.details.rfind(prefix, 0), 0u) << parsed.details;
        EXPECT_GT(parsed.details.size(), prefix.size());
    }
}

// ---------------------------------------------------------------------------
// The runtime with a stand-in bridge

struct SoundToHapticRuntimeFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so folder, state and clock start fresh every
    // time.
    TestPackage package;
    AppState state;
    // Tests advance this clock after building a runtime and expect the runtime to notice, so it
    // must outlive the runtimes made from it. As locals of the test body they are destroyed before
    // the fixture.
    ManualMonotonicClock clock;

    // The Release path is the one the search prefers, so whatever is installed here is what the
    // runtime launches.
    QString executable_path() const { return package.path(RELEASE_FOLDER + bridge_file_name()); }
    QString error_log() const { return package.outside(QStringLiteral("bridge.err.log")); }

    // The time-out applies to the device list; a test can pass a short one to avoid waiting for
    // the default.
    SoundToHapticRuntime make_runtime(double list_timeout_seconds = SOUND_TO_HAPTIC_LIST_TIMEOUT_SECONDS) const
    {
        return SoundToHapticRuntime(clock, {package.root(), TestPackage::native(error_log()), list_timeout_seconds});
    }

    // A failed ASSERT in this helper returns from the helper alone. The test body carries on, with
    // the failure recorded.
    void install_stand_in() const
    {
        QDir().mkpath(package.path(RELEASE_FOLDER));
        // QFile::copy does not overwrite, so an earlier file has to go first. This matters where a
        // test installs the unrunnable file and then the working program at the same path.
        QFile::remove(executable_path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_STAND_IN_CHILD_PATH), executable_path()));
        // Sets the owner's rights explicitly, so the copy can be run whatever mode the source file
        // had.
        ASSERT_TRUE(QFile::setPermissions(executable_path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // The file sits where the search finds it but has no execute right and no program content.
    // That takes the runtime past its "not built" answer and into a failing launch.
    void install_unrunnable_file() const
    {
        ASSERT_TRUE(TestPackage::write_file(executable_path(), "not a program", false));
    }

    void save_capture_device(const std::string& name) { state.sound_to_haptic.capture_device = name; }
};

TEST_F(SoundToHapticRuntimeFixture, WithoutTheBridgeNothingRuns)
{
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    // Listing and starting must give the same answer when no executable is found. Stopping is
    // different: with nothing to stop it still succeeds, but reports no change.
    const SoundToHapticResult not_built{false, false, "Sound To Haptic bridge executable is not built yet.", {}};

    EXPECT_FALSE(runtime.executable().has_value());
    EXPECT_EQ(runtime.list_capture_devices(), not_built);
    EXPECT_EQ(runtime.start(state), not_built);
    EXPECT_FALSE(runtime.is_running());
    EXPECT_EQ(runtime.stop(), (SoundToHapticResult{true, false, "Sound To Haptic is already stopped.", {}}));
}

TEST_F(SoundToHapticRuntimeFixture, DeviceListRunsTheListCommand)
{
    install_stand_in();
    const SoundToHapticRuntime runtime = make_runtime();
    struct Case {
        const char* name;
        QByteArray output;
        QByteArray errors;
        QByteArray exit_code;
        SoundToHapticResult expected;
    };
    // The row with exit code 3 prints a valid empty list as well, which shows that the exit code
    // is judged before the output. The escaped bytes are UTF-8 for a non-ASCII character and must
    // come back unchanged after decoding and encoding.
    const std::vector<Case> cases = {
        {"list", "[\" Speakers \", \"\", \"Headset \xec\xa0\x84\"]\n", "", "0",
         {true, true, "Found 2 playback capture device(s).", {"Speakers", "Headset \xec\xa0\x84"}}},
        {"failure with a message", "[]", "\n  Audio service unavailable  \n", "3",
         {false, false, "Audio service unavailable", {}}},
        {"failure without a message", "", "", "1", {false, false, "Device scan failed.", {}}},
        // Empty expected details: any "invalid JSON" text, whose tail is the parser's.
        {"garbage", "Speakers\n", "", "0", {false, false, "", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the variables of one row are put back before the next
        // row sets its own.
        const StandInEnvironment environment{{"KORVANE_STAND_IN_MODE", "print-exit"},
                                             {"KORVANE_STAND_IN_STDOUT", c.output},
                                             {"KORVANE_STAND_IN_STDERR", c.errors},
                                             {"KORVANE_STAND_IN_EXIT_CODE", c.exit_code}};
        const SoundToHapticResult listed = runtime.list_capture_devices();
        // The parser's wording is not fixed here, so this row checks the prefix instead of
        // comparing the whole result.
        if (c.expected.details.empty()) {
            EXPECT_FALSE(listed.ok);
            EXPECT_EQ(listed.details.rfind("Device scan returned invalid JSON: ", 0), 0u) << listed.details;
        } else {
            EXPECT_EQ(listed, c.expected);
        }
    }
}

TEST_F(SoundToHapticRuntimeFixture, DeviceListLaunchErrorsAndTimeOutsFail)
{
    install_unrunnable_file();
    // A launch failure uses the prefix "Device scan failed: " plus a reason, unlike the bare
    // "Device scan failed." of a program that ran and said nothing.
    const SoundToHapticResult launch = make_runtime().list_capture_devices();
    EXPECT_FALSE(launch.ok);
    EXPECT_EQ(launch.details.rfind("Device scan failed: ", 0), 0u) << launch.details;
    EXPECT_GT(launch.details.size(), std::string("Device scan failed: ").size());

    install_stand_in();
    const StandInEnvironment environment{{"KORVANE_STAND_IN_MODE", "ignore-term"}};
    const auto before = Clock::now();
    // The real time around the call is measured. At least 0.3 seconds shows that the time-out was
    // waited out; less than 3 seconds shows that ending the child does not hold up the caller for
    // long.
    const SoundToHapticResult timed_out = make_runtime(0.3).list_capture_devices();
    const std::chrono::duration<double> waited = Clock::now() - before;
    EXPECT_EQ(timed_out, (SoundToHapticResult{false, false, "Device scan failed: timed out after 0.3 seconds.", {}}));
    EXPECT_GE(waited.count(), 0.3);
    EXPECT_LT(waited.count(), 3.0);
}

TEST_F(SoundToHapticRuntimeFixture, StartRefusesAnUnsavedCaptureDevice)
{
    // With a working program installed, the refusal can only come from the blank setting and not
    // from a missing executable.
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    for (const char* saved : {"", "  \t "}) {
        save_capture_device(saved);
        EXPECT_EQ(runtime.start(state), (SoundToHapticResult{false, false, "Select and save a capture device first.", {}}));
        EXPECT_FALSE(runtime.is_running());
    }
}

TEST_F(SoundToHapticRuntimeFixture, StartRestartAndStopTwice)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("  Speakers (Realtek) ");
    const StandInEnvironment environment{{"KORVANE_STAND_IN_MODE", "run"}};

    // The message names the trimmed device, although the saved name has spaces around it. The
    // second start below must give this same result, including the change flag, without a stop()
    // in between.
    const SoundToHapticResult started{true, true, "Sound To Haptic started from: Speakers (Realtek)", {}};
    EXPECT_EQ(runtime.start(state), started);
    EXPECT_TRUE(runtime.is_running());
    EXPECT_TRUE(runtime.watching_for_late_exit());
    // The watch is open but the child is alive, so there is nothing to report yet.
    EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
    // Starting again restarts the bridge with the current settings.
    state.sound_to_haptic.master_gain = 40;
    EXPECT_EQ(runtime.start(state), started);
    EXPECT_TRUE(runtime.is_running());

    EXPECT_EQ(runtime.stop(), (SoundToHapticResult{true, true, "Sound To Haptic stopped.", {}}));
    EXPECT_FALSE(runtime.is_running());
    // A bridge ended on request is no failed start.
    EXPECT_FALSE(runtime.watching_for_late_exit());
    EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
    // The first stop() released the child, so the second still succeeds but changes nothing.
    EXPECT_EQ(runtime.stop(), (SoundToHapticResult{true, false, "Sound To Haptic is already stopped.", {}}));
}

TEST_F(SoundToHapticRuntimeFixture, ABridgeThatDiesDuringStartUpFailsWithItsMessage)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    struct Case {
        const char* name;
        QByteArray errors;
        QByteArray exit_code;
        std::string expected;
    };
    // Even exit code 0 is a failed start here, because the bridge is meant to keep running.
    const std::vector<Case> cases = {
        {"message", "\n  Capture device not found: Speakers \xec\xa0\x84 \n", "1",
         "Capture device not found: Speakers \xec\xa0\x84"},
        {"silent failure", "", "2", "Sound To Haptic bridge exited during startup."},
        // A previous run's message in the log must not be taken for this one's.
        {"silent clean exit", "", "0", "Sound To Haptic bridge exited during startup."},
    };
    // Seeds the log before the first start. Later rows also find the text of the row before: the
    // silent row with exit code 2 follows one that wrote "Capture device not found" and must still
    // get the fixed message.
    ASSERT_TRUE(TestPackage::write_file(error_log(), "message of an older run\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInEnvironment environment{{"KORVANE_STAND_IN_MODE", "print-exit"},
                                             {"KORVANE_STAND_IN_STDERR", c.errors},
                                             {"KORVANE_STAND_IN_EXIT_CODE", c.exit_code}};
        EXPECT_EQ(runtime.start(state), (SoundToHapticResult{false, false, c.expected, {}}));
        EXPECT_FALSE(runtime.is_running());
        // "Already stopped", and not "process already exited", shows that the failed start left no
        // child behind for stop() to clear.
        EXPECT_EQ(runtime.stop().details, "Sound To Haptic is already stopped.");
    }
}

TEST_F(SoundToHapticRuntimeFixture, ALaunchErrorLeavesNoChild)
{
    install_unrunnable_file();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    const SoundToHapticResult launch = runtime.start(state);
    EXPECT_FALSE(launch.ok);
    EXPECT_FALSE(launch.changed);
    // The reason after the prefix comes from the failed launch and is not compared; it is printed
    // if the check fails.
    EXPECT_EQ(launch.details.rfind("Sound To Haptic start failed: ", 0), 0u) << launch.details;
    EXPECT_FALSE(runtime.is_running());
    EXPECT_EQ(runtime.stop().details, "Sound To Haptic is already stopped.");
}

TEST_F(SoundToHapticRuntimeFixture, ABridgeThatExitsLaterIsReportedAsAlreadyExited)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    // A second of delay lets start() succeed first, so the exit happens between start() and
    // stop().
    const BridgeExitingLater bridge("1000", "late failure");
    ASSERT_TRUE(runtime.start(state).ok);
    ASSERT_TRUE(becomes_true_soon([&] { return !runtime.is_running(); }));
    // Nobody has taken the exit yet, so stop() is what reports it. It counts as a change because
    // the ended child is cleared, and so the next call finds nothing to stop.
    EXPECT_EQ(runtime.stop(), (SoundToHapticResult{true, true, "Sound To Haptic process already exited.", {}}));
    EXPECT_EQ(runtime.stop().details, "Sound To Haptic is already stopped.");
}

// The bridge finds its devices only once the audio library has started, which
// can outlast the start-up check; its error must still reach the user.
TEST_F(SoundToHapticRuntimeFixture, AFailureAfterTheStartCheckIsReportedOnceWithItsMessage)
{
    install_stand_in();
    // One runtime serves both rows and the clock is not set back, so each start has to time its
    // watch from its own moment, and the first report must leave nothing behind for the second
    // row.
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    struct Case {
        const char* name;
        QByteArray errors;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"message", "\n Sivaron: capture device not found: 'Speakers' \n",
         "Sivaron: capture device not found: 'Speakers'"},
        {"silent", "", "Sound To Haptic bridge exited during startup."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BridgeExitingLater bridge("800", c.errors);
        ASSERT_TRUE(runtime.start(state).ok);
        EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
        // Still inside the watch when the bridge gives up.
        clock.advance_seconds(SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS - 0.5);
        // However long this real wait takes, the manual clock stands still half a second before
        // the end of the watch, so the exit falls inside it.
        ASSERT_TRUE(becomes_true_soon([&] { return !runtime.is_running(); }));
        // The result is a failure and also a change, since a bridge that had been reported as
        // started is now gone. The error text is trimmed, and a silent exit gets the start-up
        // message.
        EXPECT_EQ(runtime.take_late_startup_exit(), (SoundToHapticResult{false, true, c.expected, {}}));
        EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
        EXPECT_FALSE(runtime.watching_for_late_exit());
        // Taking the report also cleared the child, so stop() has nothing left to mention.
        EXPECT_EQ(runtime.stop().details, "Sound To Haptic is already stopped.");
    }
}

TEST_F(SoundToHapticRuntimeFixture, AnExitAfterTheWatchIsNoFailedStart)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    const BridgeExitingLater bridge("800", "stream lost");
    ASSERT_TRUE(runtime.start(state).ok);
    // Moves the clock by exactly the length of the watch, which pins the boundary: at that moment
    // the watch already counts as over.
    clock.advance_seconds(SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS);
    EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
    EXPECT_FALSE(runtime.watching_for_late_exit());
    ASSERT_TRUE(becomes_true_soon([&] { return !runtime.is_running(); }));
    EXPECT_EQ(runtime.take_late_startup_exit(), std::nullopt);
    // The late start-up call gave no report, so the ended child is still held and stop() is the
    // one to mention it.
    EXPECT_EQ(runtime.stop().details, "Sound To Haptic process already exited.");
}

// A bridge that ends by itself once the watch is over (killed, crashed, its
// device gone) is a stop nobody asked for: reported once, with its message.
TEST_F(SoundToHapticRuntimeFixture, AnEndAfterTheWatchIsReportedOnceAsAStop)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    struct Case {
        const char* name;
        QByteArray errors;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"message", "\nSivaron: capture stream failed: device removed\n", "Sivaron: capture stream failed: device removed"},
        {"silent", "", "Sound To Haptic bridge exited unexpectedly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The long delay leaves time for the checks below that need the bridge still running.
        const BridgeExitingLater bridge("1500", c.errors);
        ASSERT_TRUE(runtime.start(state).ok);
        EXPECT_EQ(runtime.take_exit_while_running(), std::nullopt) << "still watched for a failed start";
        clock.advance_seconds(SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS);
        // Once the watch has ended, a later exit belongs to take_exit_while_running(). These two
        // checks confirm the hand-over before the child ends, so the exit cannot be claimed as a
        // failed start.
        ASSERT_EQ(runtime.take_late_startup_exit(), std::nullopt);
        ASSERT_FALSE(runtime.watching_for_late_exit());
        EXPECT_EQ(runtime.take_exit_while_running(), std::nullopt) << "still running";

        ASSERT_TRUE(becomes_true_soon([&] { return !runtime.is_running(); }));
        // Has the same shape as a late start failure, but a silent end reads "exited unexpectedly"
        // instead of "exited during startup".
        EXPECT_EQ(runtime.take_exit_while_running(), (SoundToHapticResult{false, true, c.expected, {}}));
        EXPECT_EQ(runtime.take_exit_while_running(), std::nullopt) << "reported once";
        EXPECT_EQ(runtime.stop().details, "Sound To Haptic is already stopped.");
    }
}

TEST_F(SoundToHapticRuntimeFixture, ARunningBridgeNeverBlocksOnItsErrorOutput)
{
    install_stand_in();
    SoundToHapticRuntime runtime = make_runtime();
    save_capture_device("Speakers");
    const QString marker = package.outside(QStringLiteral("flooded.marker"));
    // The variable holds bytes, so encodeName turns the path into the encoding used for file names
    // on this system.
    const StandInEnvironment environment{{"KORVANE_STAND_IN_MODE", "flood-stderr"},
                                         {"KORVANE_STAND_IN_MARKER", QFile::encodeName(marker)}};
    ASSERT_TRUE(runtime.start(state).ok);
    // Only the file system is watched: polling the runtime could drain a pipe
    // and hide a bridge that would block when nobody polls.
    EXPECT_TRUE(becomes_true_soon([&] { return QFileInfo::exists(marker); }));
    // A live child at this point means that stop() must end it and answer "stopped", not "already
    // exited".
    EXPECT_TRUE(runtime.is_running());
    EXPECT_EQ(runtime.stop().details, "Sound To Haptic stopped.");
}

// Another local user may plant a link at any name in a shared folder that they
// can guess. The log lives in a folder that each runtime makes anew and only
// this user may enter, and a link found where the log goes is replaced, never
// written through.
TEST_F(SoundToHapticRuntimeFixture, TheErrorLogNeverWritesThroughAPlantedLink)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "symbolic links and owner-only modes are checked on Unix";
#else
    install_stand_in();
    save_capture_device("Speakers");
    constexpr QFile::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // The rights are tested with masks below, because on Unix Qt can also report separate rights
    // for the current user, and comparing the whole value would trip over those.
    constexpr QFile::Permissions OTHERS = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString runtime_root = package.outside(QStringLiteral("run-user"));
    const QString shared_temp = package.outside(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(runtime_root));
    // mkpath leaves the mode to the process's umask, so the rights are set explicitly to match a
    // private per-user runtime folder.
    ASSERT_TRUE(QFile::setPermissions(runtime_root, OWNER_ONLY));
    ASSERT_TRUE(QDir().mkpath(shared_temp));
    const QString victim = package.outside(QStringLiteral("victim.txt"));
    // This content is the probe: a write that followed a link to this file would change it.
    ASSERT_TRUE(TestPackage::write_file(victim, "precious\n"));
    // The name the log once had, planted before the application starts.
    const QString guessed = QDir(shared_temp).filePath(
        QStringLiteral("korvane_sound_to_haptic_%1.err.log").arg(QCoreApplication::applicationPid()));
    // QFile::link takes the target first, so this creates the link at the guessed name, pointing
    // to the victim file.
    ASSERT_TRUE(QFile::link(victim, guessed));

    // Set before the runtime is built, so its choice of log folder sees these values whenever it
    // is made.
    const StandInEnvironment folders{{"XDG_RUNTIME_DIR", QFile::encodeName(runtime_root)},
                                     {"TMPDIR", QFile::encodeName(shared_temp)}};
    // No log path is given, which makes the runtime choose one itself; error_log_path() tells the
    // test where it went.
    SoundToHapticRuntimeConfig without_log_path;
    without_log_path.base_dir = package.root();
    SoundToHapticRuntime runtime(clock, without_log_path);
    const StandInEnvironment failing{{"KORVANE_STAND_IN_MODE", "print-exit"},
                                     {"KORVANE_STAND_IN_STDERR", "Capture device not found: Speakers"},
                                     {"KORVANE_STAND_IN_EXIT_CODE", "1"}};
    // The message can be reported only if the log was really written and read back, so the
    // unchanged victim below is not just the result of nothing being logged.
    EXPECT_EQ(runtime.start(state).details, "Capture device not found: Speakers");
    EXPECT_EQ(TestPackage::read_file(victim), "precious\n");

    const QFileInfo log(QString::fromStdString(runtime.error_log_path()));
    const QFileInfo folder(log.absolutePath());
    // The log's folder must sit directly inside the runtime root. Both sides are made canonical
    // because the temporary path may itself contain links.
    EXPECT_EQ(QFileInfo(folder.absolutePath()).canonicalFilePath().toStdString(),
              QFileInfo(runtime_root).canonicalFilePath().toStdString());
    EXPECT_TRUE(folder.isDir());
    EXPECT_FALSE(folder.isSymLink());
    // Both checks are needed: the owner has full rights, and group and others have none.
    EXPECT_EQ(folder.permissions() & OWNER_ONLY, OWNER_ONLY);
    EXPECT_EQ(folder.permissions() & OTHERS, QFile::Permissions());

    // A link found where the log goes, at the next start, is not followed.
    ASSERT_TRUE(QFile::remove(log.filePath()));
    // Puts a link at the exact log path, with the same runtime about to start again, so the
    // folder's privacy cannot be what protects the victim this time.
    ASSERT_TRUE(QFile::link(victim, log.filePath()));
    EXPECT_EQ(runtime.start(state).details, "Capture device not found: Speakers");
    EXPECT_EQ(TestPackage::read_file(victim), "precious\n");
    EXPECT_FALSE(QFileInfo(log.filePath()).isSymLink());
    // An exact match shows that the log is now a file of its own holding just this run's message.
    EXPECT_EQ(TestPackage::read_file(log.filePath()), "Capture device not found: Speakers");
#endif
}

}  // namespace
}  // namespace orv

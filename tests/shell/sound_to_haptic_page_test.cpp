#include "main_window_fixture.h"

#include "common/platform_paths.h"
#include "persistence/settings_store.h"
#include "shell/page_ids.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/no_wheel_slider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/types.h>
#endif

#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

// Begins and ends with a slash, so the package folder goes directly before it and the file name
// directly after it.
const QString BRIDGE_FOLDER = QStringLiteral("/sound_to_haptic_bridge/bin/Release/net8.0-windows/");
// Short, so that the hanging scan costs half a second. The expected time-out message spells out
// "0.5 seconds", so the two must change together.
constexpr double LIST_TIMEOUT_SECONDS = 0.5;
// TearDown clears exactly these names. A variable added to script_bridge belongs here too, or its
// value would reach the children of later tests in the same process.
const char* const STAND_IN_VARIABLES[] = {"KORVANE_STAND_IN_MODE", "KORVANE_STAND_IN_STDOUT", "KORVANE_STAND_IN_STDERR",
                                          "KORVANE_STAND_IN_EXIT_CODE"};

// What the stand-in bridge does when the window starts it next: print a
// device list, fail, hang, or run until asked to end.
struct BridgeScript {
    // "print-exit" goes with an output and an exit code, while "run" and "ignore-term" leave the
    // other fields empty because those children are not expected to finish by themselves.
    QByteArray mode;
    QByteArray output;
    QByteArray errors;
    // Kept as text because it travels through the environment.
    QByteArray exit_code;
};

// The text is passed on unchecked, which lets the "not JSON" case send plain words with a
// successful exit code and so reach the parser's error path.
BridgeScript listing(const QByteArray& json)
{
    return {"print-exit", json, {}, "0"};
}

// Prints nothing on standard output and exits with 2, so the error text alone decides the message.
// Empty errors lead to the general "Device scan failed." text.
BridgeScript failing(const QByteArray& errors)
{
    return {"print-exit", {}, errors, "2"};
}

// Set before a start, and left set for an apply, so that a restarted bridge keeps running as well.
const BridgeScript RUNNING{"run", {}, {}, {}};
// For a scan that has to be ended by the time-out instead of by the child's own exit.
const BridgeScript HANGING{"ignore-term", {}, {}, {}};

// A JSON array of the names in plain ASCII: quotes and backslashes escaped,
// everything else outside ASCII as \u escapes, so that the list reaches the
// stand-in through its environment unchanged whatever the system's code page.
QByteArray json_list(const std::vector<std::string>& names)
{
    QByteArray json = "[";
    for (const std::string& name : names) {
        // The size is 1 while the array holds just its opening bracket, so the first name gets no
        // comma. With no names at all the result is "[]".
        json += json.size() > 1 ? ",\"" : "\"";
        // Walks UTF-16 units, not bytes. A character beyond the basic plane becomes two escapes,
        // which is the surrogate pair that JSON expects.
        for (const QChar c : QString::fromStdString(name)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                json += '\\';
            }
            json += c.unicode() < 0x80 ? QByteArray(1, static_cast<char>(c.unicode()))
                                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
        }
        json += '"';
    }
    return json + ']';
}

// Puts the test program's stand-in child where the runtime looks for the
// bridge in `package_dir`.
void install_bridge_into(const std::string& package_dir)
{
    // A failed assertion here returns from this function alone, and the calling test runs on with
    // the failure recorded.
    const QString folder = QString::fromStdString(package_dir) + BRIDGE_FOLDER;
    ASSERT_TRUE(QDir().mkpath(folder));
    // The process-table search builds the same path from the same parts, so a change of folder or
    // name has to be made there too.
    const QString target = folder + QString::fromStdString(executable_file_name("Sivaron"));
    // QFile::copy refuses to overwrite, so the bridge can be installed once per package folder. A
    // second call would fail this assertion.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_STAND_IN_CHILD_PATH), target));
    // Set explicitly, so that starting the child does not depend on the permissions the copy
    // happened to receive.
    ASSERT_TRUE(
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// The window over temporary folders, with the test program's stand-in child
// as the sound-to-haptic bridge once `install_bridge` has run.
class SoundToHapticPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved values are prepared before the window is created from them. Tests that need a
        // capture device add it at this same stage, ahead of create().
        harness.saved_state().dualsense_device.selected_device = "DualSense Wireless Controller";
        // The hook captures the fixture and reads its log folder, which is fine because the
        // harness is a member of that same fixture.
        harness.adjust_options = [this](MainWindowOptions& options) {
            options.sound_to_haptic.error_log_path = logs.filePath(QStringLiteral("bridge.err.log")).toStdString();
            options.sound_to_haptic.list_timeout_seconds = LIST_TIMEOUT_SECONDS;
        };
    }

    void TearDown() override
    {
        // The environment belongs to the whole process and outlives the fixture.
        for (const char* name : STAND_IN_VARIABLES) {
            qunsetenv(name);
        }
    }

    // Kept out of SetUp so that a test can still change the saved state. window() and state() are
    // for use after this call.
    void create() { harness.create(); }
    MainWindow& window() { return harness.window(); }
    AppState& state() { return harness.window().state; }

    void install_bridge() { install_bridge_into(harness.package_dir()); }

    // Children inherit the environment: the next bridge follows `script`.
    static void script_bridge(const BridgeScript& script)
    {
        // All four variables are written each time, so a field left empty replaces what an earlier
        // script had put there.
        qputenv("KORVANE_STAND_IN_MODE", script.mode);
        qputenv("KORVANE_STAND_IN_STDOUT", script.output);
        qputenv("KORVANE_STAND_IN_STDERR", script.errors);
        qputenv("KORVANE_STAND_IN_EXIT_CODE", script.exit_code);
    }

    // The page, shown first with its automatic scan run.
    void open_page_after_scan(const BridgeScript& script)
    {
        // Comes before the page is shown, since showing it leads to the scan that starts the
        // child.
        script_bridge(script);
        window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
        // The scan runs from the event loop after the page appears, so events are processed in
        // short slices until it has been attempted. The limit turns a scan that never comes into a
        // failed assertion instead of an endless wait.
        const QDeadlineTimer deadline(10000);
        while (!state().sound_to_haptic.refresh_attempted && !deadline.hasExpired()) {
            process_events_for(10);
        }
        ASSERT_TRUE(state().sound_to_haptic.refresh_attempted);
    }

    void call(const QString& key, const QVariant& argument = {})
    {
        // The local map keeps the callback alive while it runs, even if the operation rebuilds the
        // page.
        const PageCallbacks callbacks = window()._sound_to_haptic_callbacks();
        // Checked first because at() throws for an unknown key. The message then names the missing
        // key.
        ASSERT_EQ(callbacks.count(key), 1u) << key.toStdString();
        callbacks.at(key)(argument);
    }

    // Looked up on each call, because a render puts a new widget into the layout. Comparing two
    // results shows whether a rebuild took place.
    QWidget* page() { return window().content_layout->itemAt(0)->widget(); }

    std::vector<QPushButton*> candidate_buttons()
    {
        std::vector<QPushButton*> found;
        for (QPushButton* button : page()->findChildren<QPushButton*>()) {
            // Matches by prefix because the highlighted button is named "DeviceCandidateSelected".
            // An exact name would drop it and shift the positions that tests use as indexes.
            if (button->objectName().startsWith(QStringLiteral("DeviceCandidate"))) {
                found.push_back(button);
            }
        }
        return found;
    }

    QPushButton* button(const QString& text)
    {
        for (QPushButton* candidate : page()->findChildren<QPushButton*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        // A miss is recorded as a failure with the wanted text, and the caller receives null.
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Returns the texts in child order, so tests can compare whole lists. No matching label gives
    // an empty list, not a failure.
    QStringList texts_of(const char* object_name)
    {
        QStringList texts;
        for (const QLabel* label : page()->findChildren<QLabel*>(QString::fromLatin1(object_name))) {
            texts << label->text();
        }
        return texts;
    }

    // Tests rely on the row order: index 0 is the master gain, 2 the high cut and 3 the dynamic
    // boost.
    QList<AdvancedRow*> filter_rows() { return page()->findChildren<AdvancedRow*>(); }

    nlohmann::ordered_json saved_sound_settings()
    {
        // Reads the file again instead of the window's state, which proves that a value was really
        // saved. Without a snapshot or section the result is an empty object, so lookups yield
        // their default, such as -1, and the comparison fails.
        const auto snapshot = load_settings_snapshot(harness.settings_path());
        return snapshot ? snapshot->value("sound_to_haptic", nlohmann::ordered_json::object())
                        : nlohmann::ordered_json::object();
    }

    // The raw bytes reveal any change to the file's content, including one outside the sound
    // section. A file that cannot be opened gives an empty array.
    QByteArray settings_file() const
    {
        QFile file(QString::fromStdString(harness.settings_path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the harness and therefore destroyed after it, so the log folder still exists
    // while the window shuts down.
    QTemporaryDir logs;
    MainWindowHarness harness;
};

TEST_F(SoundToHapticPageTest, EachKeyOfTheCallbackMapDoesItsOperation)
{
    create();
    install_bridge();
    const PageCallbacks callbacks = window()._sound_to_haptic_callbacks();
    std::set<QString> keys;
    for (const auto& [key, callback] : callbacks) {
        keys.insert(key);
    }
    // Comparing complete sets makes an extra key fail as well as a missing one.
    EXPECT_EQ(keys, (std::set<QString>{"refresh", "select_capture", "save_capture", "start", "stop", "apply",
                                       "master_gain", "low_volume_cut", "high_cut_hz_step", "dynamic_boost"}));

    // The automatic scan finds nothing, so the two devices expected below can come only from the
    // explicit refresh.
    open_page_after_scan(listing("[]"));
    script_bridge(listing(R"(["Speakers", "Headset"])"));
    call(QStringLiteral("refresh"));
    EXPECT_EQ(state().sound_to_haptic.capture_candidates, (std::vector<std::string>{"Speakers", "Headset"}));
    call(QStringLiteral("select_capture"), QStringLiteral("Headset"));
    EXPECT_EQ(state().sound_to_haptic.highlighted_capture_device, "Headset");
    call(QStringLiteral("save_capture"));
    EXPECT_EQ(state().sound_to_haptic.capture_device, "Headset");

    // The sliders change the state as they move, without rebuilding the page
    // under the slider.
    const QWidget* before_sliders = page();
    call(QStringLiteral("master_gain"), 55);
    call(QStringLiteral("low_volume_cut"), 9);
    // The slider counts in kilohertz: step 13 is stored as 13 * 1000 = 13000 Hz.
    call(QStringLiteral("high_cut_hz_step"), 13);
    call(QStringLiteral("dynamic_boost"), 250);
    // A reference, not a copy, so the later checks see what start, apply and stop do to the state.
    const SoundToHapticState& sound = state().sound_to_haptic;
    EXPECT_EQ(sound.master_gain, 55);
    EXPECT_EQ(sound.low_volume_cut, 9);
    EXPECT_EQ(sound.high_cut_hz, 13000);
    EXPECT_EQ(sound.dynamic_boost, 250);
    EXPECT_TRUE(sound.settings_dirty);
    EXPECT_EQ(page(), before_sliders);

    script_bridge(RUNNING);
    call(QStringLiteral("start"));
    EXPECT_TRUE(sound.running);
    EXPECT_FALSE(sound.settings_dirty);
    // Makes the settings differ again after the start has cleared the flag, which gives apply
    // something to save. The script still says to run, so a bridge started by apply stays up.
    call(QStringLiteral("master_gain"), 40);
    call(QStringLiteral("apply"));
    EXPECT_TRUE(window().sound_to_haptic_runtime->is_running());
    EXPECT_FALSE(sound.settings_dirty);
    EXPECT_EQ(saved_sound_settings().value("master_gain", -1), 40);
    call(QStringLiteral("stop"));
    EXPECT_FALSE(sound.running);
    EXPECT_EQ(sound.last_result, "Sound To Haptic stopped.");
    EXPECT_FALSE(window().sound_to_haptic_runtime->is_running());
}

TEST_F(SoundToHapticPageTest, TheFirstVisitSaysNotRefreshedOnlyUntilTheAutomaticScan)
{
    create();
    install_bridge();
    script_bridge(listing("[]"));
    // No events are processed between this call and the checks below, so they see the page before
    // its automatic scan.
    window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
    EXPECT_EQ(texts_of("DeviceEmpty"), (QStringList{QStringLiteral("No playback candidates have been refreshed yet."),
                                                    QStringLiteral("No saved capture device")}));
    EXPECT_EQ(texts_of("TelemetryHint"), QStringList{QStringLiteral("Sound to Haptic is off.")});
    EXPECT_NE(button(QStringLiteral("Start Sound Haptic")), nullptr);

    // The page is already open, and this call serves to run the event loop until the pending scan
    // is done.
    open_page_after_scan(listing("[]"));
    EXPECT_EQ(texts_of("DeviceEmpty"), (QStringList{QStringLiteral("No playback candidates found."),
                                                    QStringLiteral("No saved capture device")}));
    EXPECT_EQ(texts_of("TelemetryHint"), QStringList{QStringLiteral("Found 0 playback capture device(s).")});
}

TEST_F(SoundToHapticPageTest, TheHighCutSliderShowsWholeKilohertzWithHalvesToEven)
{
    create();
    struct Case {
        std::int64_t stored_hz;
        int position;
        QString shown;
    };
    // Position is the stored value divided by 1000, with ties going to the even neighbour: 12.5
    // gives 12 and 13.5 gives 14, while 13.501 is past the tie and gives 14. Rounding halves up
    // would turn the first into 13. Zero is shown as a word, not as a frequency.
    const std::vector<Case> cases = {
        {12500, 12, QStringLiteral("12000 Hz")},
        {13500, 14, QStringLiteral("14000 Hz")},
        {13501, 14, QStringLiteral("14000 Hz")},
        {0, 0, QStringLiteral("Off")},
        {24000, 24, QStringLiteral("24000 Hz")},
    };
    window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored_hz);
        // Written past the slider, because a slider cannot produce values between whole kilohertz.
        // The explicit render then brings the value to the page.
        state().sound_to_haptic.high_cut_hz = c.stored_hz;
        window()._render_content();
        ASSERT_EQ(filter_rows().size(), 4);
        // Fetched after the render, as the row from the previous case went with the old page.
        const AdvancedRow* high_cut = filter_rows()[2];
        EXPECT_EQ(high_cut->slider->value(), c.position);
        EXPECT_EQ(high_cut->value_badge->text(), c.shown);
    }

    // Puts the slider at 12, so that moving it to 0 is a real change. A Qt slider emits no value
    // change when it is set to the value it already has.
    state().sound_to_haptic.high_cut_hz = 12500;
    window()._render_content();
    AdvancedRow* high_cut = filter_rows()[2];
    high_cut->slider->setValue(0);
    EXPECT_EQ(state().sound_to_haptic.high_cut_hz, 0);
    // Reads the same row object as before the move: the badge has to follow the slider in place,
    // without a render.
    EXPECT_EQ(high_cut->value_badge->text(), QStringLiteral("Off"));
    high_cut->slider->setValue(9);
    EXPECT_EQ(state().sound_to_haptic.high_cut_hz, 9000);
    EXPECT_EQ(high_cut->value_badge->text(), QStringLiteral("9000 Hz"));
}

TEST_F(SoundToHapticPageTest, SaveCaptureRegistersTheHighlightedSourceOnly)
{
    harness.saved_state().sound_to_haptic.capture_device = "Speakers";
    create();
    install_bridge();
    open_page_after_scan(listing(R"(["Speakers", "Headset"])"));
    // A click only highlights the second device. The registration changes with the save below.
    candidate_buttons()[1]->click();
    button(QStringLiteral("Save Capture"))->click();
    EXPECT_EQ(state().sound_to_haptic.capture_device, "Headset");
    EXPECT_EQ(saved_sound_settings().value("capture_device", ""), "Headset");
    ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(harness.window_dialogs.boxes[0].title, QStringLiteral("Sound To Haptic Capture Saved"));
    EXPECT_EQ(harness.window_dialogs.boxes[0].text,
              QStringLiteral("The following playback capture source has been registered:\n\nHeadset"));
    EXPECT_EQ(texts_of("DeviceSavedBox"), QStringList{QStringLiteral("Headset")});

    // After a scan that found nothing there is no highlighted source: the
    // earlier registration stays, and nothing claims a new one was made.
    script_bridge(listing("[]"));
    button(QStringLiteral("Refresh Capture"))->click();
    // Taken after the refresh, so that just the save click lies between the two readings of the
    // file.
    const QByteArray file_before = settings_file();
    button(QStringLiteral("Save Capture"))->click();
    // Still the one box from the first save.
    EXPECT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(settings_file(), file_before);
    EXPECT_EQ(state().footer.message, "Sound to Haptic capture device was not saved.");
    EXPECT_EQ(state().sound_to_haptic.capture_device, "Headset");
}

TEST_F(SoundToHapticPageTest, StartWithAHighlightedUnregisteredSourceRegistersStartsAndSaves)
{
    harness.saved_state().sound_to_haptic.capture_device = "Speakers";
    create();
    install_bridge();
    open_page_after_scan(listing(R"(["Speakers", "Headset"])"));
    // The registered device is highlighted by the scan. Choosing the other one makes the
    // highlighted and registered sources differ, which is the case under test.
    EXPECT_EQ(state().sound_to_haptic.highlighted_capture_device, "Speakers");
    candidate_buttons()[1]->click();
    ASSERT_EQ(candidate_buttons().size(), 2u);
    EXPECT_EQ(candidate_buttons()[1]->objectName(), QStringLiteral("DeviceCandidateSelected"));
    // Leaves an unsaved filter value, so the start has to write the gain along with the device and
    // clear the flag.
    state().set_sound_to_haptic_master_gain(33);

    script_bridge(RUNNING);
    button(QStringLiteral("Start Sound Haptic"))->click();
    const SoundToHapticState& sound = state().sound_to_haptic;
    EXPECT_EQ(sound.capture_device, "Headset");
    EXPECT_TRUE(sound.running);
    EXPECT_FALSE(sound.settings_dirty);
    EXPECT_EQ(sound.last_result, "Sound To Haptic started from: Headset");
    // rfind with position 0 can match only at the beginning, which makes this a prefix test. The
    // rest of the message is left open.
    EXPECT_EQ(state().footer.message.rfind("Sound to Haptic started: ", 0), 0u) << state().footer.message;
    EXPECT_EQ(saved_sound_settings().value("capture_device", ""), "Headset");
    EXPECT_EQ(saved_sound_settings().value("master_gain", -1), 33);
    QPushButton* stop = button(QStringLiteral("Stop Sound Haptic"));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->objectName(), QStringLiteral("SoundHapticPowerOn"));
    EXPECT_GE(stop->minimumHeight(), 54);
    EXPECT_EQ(texts_of("DeviceSavedBox"), QStringList{QStringLiteral("Headset")});

    stop->click();
    EXPECT_FALSE(sound.running);
    EXPECT_EQ(button(QStringLiteral("Start Sound Haptic"))->objectName(), QStringLiteral("SoundHapticPowerOff"));
}

TEST_F(SoundToHapticPageTest, AFailedStartLeavesStartAndSavesNothing)
{
    struct Case {
        const char* name;
        bool bridge_built;
        BridgeScript script;
        std::string result;
    };
    // The second script surrounds its message with blanks and line breaks, while the expected
    // result has none: the error text is trimmed before it is shown.
    const std::vector<Case> cases = {
        {"bridge not built", false, {}, "Sound To Haptic bridge executable is not built yet."},
        {"bridge exits at start-up", true, {"print-exit", {}, "\n  Capture device not found  \n", "1"},
         "Capture device not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own for each case, so that no state or installed bridge carries over.
        // The fixture's lookup helpers serve its own window and cannot be used here.
        MainWindowHarness local;
        local.saved_state().dualsense_device.selected_device = "DualSense Wireless Controller";
        local.saved_state().sound_to_haptic.capture_device = "Speakers";
        local.saved_state().sound_to_haptic.master_gain = 20;
        local.create();
        MainWindow& failing_window = local.window();
        if (c.bridge_built) {
            install_bridge_into(local.package_dir());
        }
        // Differs from the saved 20, so a file that changed or a flag that was cleared would show
        // that the failed start had saved.
        failing_window.state.set_sound_to_haptic_master_gain(80);
        failing_window._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
        QFile file(QString::fromStdString(local.settings_path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // Set even where no bridge is installed; that start fails before any child could read it.
        script_bridge(c.script);
        failing_window._request_sound_to_haptic_start();
        const SoundToHapticState& sound = failing_window.state.sound_to_haptic;
        EXPECT_FALSE(sound.running);
        EXPECT_EQ(sound.last_result, c.result);
        EXPECT_TRUE(sound.settings_dirty) << "the bridge never took the new gain";
        EXPECT_EQ(failing_window.state.footer.message, "Sound to Haptic stopped.");
        // Opening the file again reads it from the beginning, as it is now on disk.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        const auto power = failing_window.content_layout->itemAt(0)->widget()->findChildren<QPushButton*>(
            QStringLiteral("SoundHapticPowerOff"));
        ASSERT_EQ(power.size(), 1);
        EXPECT_EQ(power[0]->text(), QStringLiteral("Start Sound Haptic"));
    }
}

TEST_F(SoundToHapticPageTest, ApplyWhileStoppedGetsTheSettingsReadyAndSaves)
{
    harness.saved_state().sound_to_haptic.capture_device = "Speakers";
    create();
    // No bridge is installed in this test, so the apply below has to succeed without starting one.
    window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
    filter_rows()[0]->slider->setValue(45);
    // The "unsaved" mark is set when the page is built. It therefore stays "false" after the
    // slider has moved, until the render below.
    EXPECT_EQ(button(QStringLiteral("Apply Settings"))->property("unsaved").toString(), QStringLiteral("false"))
        << "a slider does not rebuild the page";
    window()._render_content();
    QPushButton* apply = button(QStringLiteral("Apply Settings"));
    EXPECT_EQ(apply->property("unsaved").toString(), QStringLiteral("true"));
    // Equal minimum and maximum widths fix the button's size, whichever mark it carries.
    EXPECT_EQ(apply->minimumWidth(), 112);
    EXPECT_EQ(apply->maximumWidth(), 112);

    apply->click();
    const SoundToHapticState& sound = state().sound_to_haptic;
    EXPECT_FALSE(sound.settings_dirty);
    EXPECT_FALSE(sound.running);
    EXPECT_EQ(sound.last_result, "Sound To Haptic settings are ready.");
    EXPECT_EQ(state().footer.message.rfind("Sound to Haptic settings saved: ", 0), 0u) << state().footer.message;
    EXPECT_EQ(state().footer.details.rfind("Start Sound Haptic to use the saved capture source with these filter "
                                           "values. ",
                                           0),
              0u)
        << state().footer.details;
    EXPECT_EQ(saved_sound_settings().value("master_gain", -1), 45);
    EXPECT_EQ(button(QStringLiteral("Apply Settings"))->property("unsaved").toString(), QStringLiteral("false"));
    EXPECT_EQ(texts_of("TelemetryHint"), QStringList{QStringLiteral("Sound To Haptic settings are ready.")});
}

TEST_F(SoundToHapticPageTest, ApplyWhileRunningRestartsTheBridgeAndSaves)
{
    harness.saved_state().sound_to_haptic.capture_device = "Speakers";
    create();
    install_bridge();
    window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
    // Stays in force for both launches: the start here and the restart made by apply.
    script_bridge(RUNNING);
    button(QStringLiteral("Start Sound Haptic"))->click();
    ASSERT_TRUE(window().sound_to_haptic_runtime->is_running());

    filter_rows()[3]->slider->setValue(180);
    button(QStringLiteral("Apply Settings"))->click();
    const SoundToHapticState& sound = state().sound_to_haptic;
    EXPECT_TRUE(window().sound_to_haptic_runtime->is_running());
    EXPECT_TRUE(sound.running);
    EXPECT_FALSE(sound.settings_dirty);
    EXPECT_EQ(saved_sound_settings().value("dynamic_boost", -1), 180);
    EXPECT_EQ(state().footer.message.rfind("Sound to Haptic settings saved: ", 0), 0u) << state().footer.message;
    // A running bridge alone could be the old one. The start message in the details is what shows
    // that apply launched it again.
    EXPECT_EQ(state().footer.details.rfind("Sound To Haptic started from: Speakers ", 0), 0u)
        << state().footer.details;
    EXPECT_NE(button(QStringLiteral("Stop Sound Haptic")), nullptr);
}

#ifdef Q_OS_LINUX
// The processes this test program started that run `program`, found through
// the system's process table.
std::vector<qint64> own_children_running(const QString& program)
{
    // Links are resolved on both sides of the comparison, since /proc gives the executable as a
    // link and the temporary folder may lie behind one too.
    const QString wanted = QFileInfo(program).canonicalFilePath();
    std::vector<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Skips the entries of /proc that are not processes, and processes that ended after the
        // folder was listed.
        if (!numeric || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state parent ...": the name may hold anything, so the
        // fields are read after its last ')'.
        const QByteArray text = stat.readAll();
        // For "42 (a b) S 7 1" the text after the last ')' and its blank is "S 7 1", so field 0 is
        // the state and field 1 the parent, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Parent and program must both match, so a bridge belonging to another run of the tests is
        // not counted.
        if (fields.size() > 1 && fields[1].toLongLong() == QCoreApplication::applicationPid() &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == wanted) {
            found.push_back(pid);
        }
    }
    return found;
}

// The bridge killed long after its start (by the user, the system, a crash):
// the next tick shows it stopped instead of running for ever.
TEST_F(SoundToHapticPageTest, ABridgeKilledWhileRunningShowsAsStopped)
{
    harness.saved_state().sound_to_haptic.capture_device = "Speakers";
    create();
    install_bridge();
    window()._set_page(QString::fromLatin1(PAGE_SOUND_TO_HAPTIC));
    script_bridge(RUNNING);
    button(QStringLiteral("Start Sound Haptic"))->click();
    const SoundToHapticState& sound = state().sound_to_haptic;
    ASSERT_TRUE(sound.running);
    // Moves the harness clock to the end of the watch for early exits. The tick then closes that
    // watch, so the death below has to be noticed by the ordinary tick.
    harness.clock.advance_seconds(SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS);
    window()._poll_dualsense_input_receiver();
    ASSERT_TRUE(sound.running);
    ASSERT_FALSE(window().sound_to_haptic_runtime->watching_for_late_exit());

    const std::vector<qint64> bridges = own_children_running(
        QString::fromStdString(harness.package_dir()) + BRIDGE_FOLDER + QString::fromStdString(executable_file_name("Sivaron")));
    // Exactly one match is required before the kill, so the signal goes to this window's bridge.
    ASSERT_EQ(bridges.size(), 1u);
    // SIGKILL cannot be caught, so the child gets no chance to report or clean up.
    ASSERT_EQ(::kill(static_cast<pid_t>(bridges[0]), SIGKILL), 0);
    // Only the tick runs: the event loop would also run the window's own
    // timers, whose notices would take the footer.
    const QDeadlineTimer deadline(10000);
    // kill() returns before the process is necessarily gone, so the tick is repeated until it
    // notices or ten seconds have passed.
    while (sound.running && !deadline.hasExpired()) {
        window()._poll_dualsense_input_receiver();
        QThread::msleep(10);
    }

    EXPECT_FALSE(sound.running);
    EXPECT_EQ(state().footer.message, "Sound to Haptic stopped.");
    EXPECT_EQ(state().footer.details, sound.last_result);
    EXPECT_EQ(button(QStringLiteral("Start Sound Haptic"))->objectName(), QStringLiteral("SoundHapticPowerOff"));
    EXPECT_EQ(texts_of("TelemetryHint"), QStringList{QString::fromStdString(sound.last_result)});
    // The runtime itself must have let go of the dead child, not just the page: a further stop
    // finds nothing to end.
    EXPECT_EQ(window().sound_to_haptic_runtime->stop().details, "Sound To Haptic is already stopped.");
}
#endif

// ---------------------------------------------------------------------------
// Device lists the page must survive

TEST_F(SoundToHapticPageTest, TwoHundredNamesAreListedAndAnyCanBeChosen)
{
    create();
    install_bridge();
    std::vector<std::string> names;
    for (int index = 0; index < 200; ++index) {
        names.push_back("Speakers " + std::to_string(index));
    }
    open_page_after_scan(listing(json_list(names)));
    EXPECT_EQ(state().sound_to_haptic.capture_candidates, names);
    ASSERT_EQ(candidate_buttons().size(), 200u);
    // An index far down the list, to show that choosing is not limited to the first entries.
    candidate_buttons()[150]->click();
    EXPECT_EQ(state().sound_to_haptic.highlighted_capture_device, "Speakers 150");
    int selected = 0;
    for (const QPushButton* candidate : candidate_buttons()) {
        selected += candidate->objectName() == QStringLiteral("DeviceCandidateSelected") ? 1 : 0;
    }
    // Counting over all buttons proves that the earlier highlight was removed, not only that the
    // new one was added.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(candidate_buttons()[150]->objectName(), QStringLiteral("DeviceCandidateSelected"));
}

TEST_F(SoundToHapticPageTest, OddNamesArriveWholeAndStayInsideTheWindow)
{
    const std::string long_name(500, 'x');
    // Covers quotes, separators, text outside ASCII, shell variables, markup and ampersands. The
    // long name stands last, which the width checks below depend on.
    const std::vector<std::string> names = {
        "Speakers \"Living Room\"", "Line | Out || 2", "헤드셋 (Realtek® Audio) ñ", "Monitor 'A' & <B> %PATH% $HOME", "<b>Speakers</b> && Co",
        long_name,
    };
    harness.saved_state().sound_to_haptic.capture_device = long_name;
    create();
    install_bridge();
    // The window is shown so that the layouts assign real sizes, which the geometry checks at the
    // end need.
    window().show();
    open_page_after_scan(listing(json_list(names)));
    EXPECT_EQ(state().sound_to_haptic.capture_candidates, names);
    ASSERT_EQ(candidate_buttons().size(), names.size());

    for (std::size_t index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index]);
        candidate_buttons()[index]->click();
        EXPECT_EQ(state().sound_to_haptic.highlighted_capture_device, names[index]);
        button(QStringLiteral("Save Capture"))->click();
        EXPECT_EQ(state().sound_to_haptic.capture_device, names[index]);
        EXPECT_EQ(saved_sound_settings().value("capture_device", ""), names[index]);
    }

    // The long name is shortened on its button and in the registered box,
    // and the page keeps the window's width: the power button stays visible.
    process_events_for(50);
    // The last button holds the long name, and the loop saved it last, so the registered box shows
    // it as well.
    QPushButton* long_button = candidate_buttons().back();
    // U+2026 is the ellipsis that marks shortened text. The tooltip checked next still begins with
    // the full name.
    EXPECT_TRUE(long_button->text().endsWith(QChar(0x2026))) << long_button->text().size();
    EXPECT_TRUE(long_button->toolTip().startsWith(QString::fromStdString(long_name)));
    ASSERT_EQ(texts_of("DeviceSavedBox").size(), 1);
    EXPECT_LT(texts_of("DeviceSavedBox")[0].size(), 500);
    QPushButton* power = button(QStringLiteral("Start Sound Haptic"));
    ASSERT_NE(power, nullptr);
    const QScrollArea* scroll = page()->findChild<QScrollArea*>();
    // Maps the button's right edge into the viewport's coordinates. A result beyond the viewport's
    // width would mean that the long name had pushed the button out of view.
    const int power_right = power->mapTo(scroll->viewport(), QPoint(power->width(), 0)).x();
    EXPECT_LE(power_right, scroll->viewport()->width());
    EXPECT_GT(power->width(), 0);
}

TEST_F(SoundToHapticPageTest, AFailedScanEmptiesTheListAndThePageStaysUsable)
{
    struct Case {
        const char* name;
        BridgeScript script;
        std::string details;
    };
    // Empty details stand for a message whose ending comes from the JSON parser, so that case is
    // compared by its beginning only.
    const std::vector<Case> cases = {
        {"error exit", failing("  Audio service unavailable \n"), "Audio service unavailable"},
        {"error exit without a message", failing({}), "Device scan failed."},
        {"hang past the time-out", HANGING, "Device scan failed: timed out after 0.5 seconds."},
        {"not JSON", listing("Speakers | Headset"), ""},
    };
    create();
    install_bridge();
    open_page_after_scan(listing(R"(["Speakers"])"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills the list again before each failure, so that an empty list afterwards is the work
        // of the failed scan and not left from the case before.
        script_bridge(listing(R"(["Speakers", "Headset"])"));
        button(QStringLiteral("Refresh Capture"))->click();
        ASSERT_EQ(candidate_buttons().size(), 2u);

        script_bridge(c.script);
        button(QStringLiteral("Refresh Capture"))->click();
        EXPECT_TRUE(state().sound_to_haptic.capture_candidates.empty());
        EXPECT_TRUE(candidate_buttons().empty());
        // value(0) gives an empty string when there is no such label, so a missing one fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(texts_of("DeviceEmpty").value(0), QStringLiteral("No playback candidates found."));
        EXPECT_EQ(state().footer.message, "Sound to Haptic device scan failed.");
        if (!c.details.empty()) {
            EXPECT_EQ(state().footer.details, c.details);
        } else {
            EXPECT_EQ(state().footer.details.rfind("Device scan returned invalid JSON: ", 0), 0u)
                << state().footer.details;
        }
        EXPECT_EQ(state().sound_to_haptic.last_result, state().footer.details);
    }

    // A successful scan may also find nothing. The page text is the same as after a failure, and
    // the footer is what tells the two apart.
    script_bridge(listing("[]"));
    button(QStringLiteral("Refresh Capture"))->click();
    EXPECT_EQ(state().footer.message, "Sound to Haptic capture devices refreshed.");
    EXPECT_EQ(texts_of("DeviceEmpty").value(0), QStringLiteral("No playback candidates found."));
}

}  // namespace
}  // namespace orv

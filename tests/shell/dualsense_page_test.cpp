/*
 * Drives the DualSense selection page through a real main window whose device scan is replaced by
 * a function from the test. A test first fills the saved state and the guard, then creates the
 * window, processes events so that the automatic scan runs, and clicks widgets found by text, name
 * or object name. Results are read from the window's live state, the widgets, the recorded dialogs
 * and the settings file. Highlighting a device and registering it are separate steps, and many
 * checks make sure that one does not imply the other.
 */
#include "main_window_fixture.h"

#include "persistence/settings_store.h"
#include "shell/pages/dualsense_name_button.h"
#include "shell/pages/dualsense_name_label.h"
#include "shell/pages/dualsense_select_page.h"
#include "shell/texts/tooltips.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

constexpr const char* PAD = "DualSense Wireless Controller";
// This name lacks the word DualSense, yet the page lists it as a candidate, whereas "Speakers" is
// left out.
constexpr const char* SECOND_PAD = "Wireless Controller (2)";

// Builds a scan result and leaves its status at the default. The failing scan test builds its own
// query with an error status instead.
AudioDeviceQuery devices_found(const std::vector<std::string>& names)
{
    AudioDeviceQuery query;
    for (const std::string& name : names) {
        query.devices.push_back({name, 4});
    }
    return query;
}

// Both lambdas capture by copy because they outlive this call. A variable other than
// REAL_OUTPUT_TEST_ENV reads as unset, so the result does not depend on the environment the tests
// run in.
GuardEnvironment guard_with(std::optional<std::string> real_output_test, bool public_release)
{
    return {[real_output_test](std::string_view name) -> std::optional<std::string> {
                return name == REAL_OUTPUT_TEST_ENV ? real_output_test : std::nullopt;
            },
            [public_release] { return public_release; }};
}

// A window on the DualSense page whose device scan answers from `scan`.
class DualSensePageTest : public ::testing::Test {
protected:
    // The window is built here rather than in the fixture's set-up, so that a test can prepare
    // harness.saved_state() and guard beforehand. Changes to either must come before this call to
    // shape the new window.
    void create(std::function<AudioDeviceQuery()> scan)
    {
        harness.adjust_options = [this, scan](MainWindowOptions& options) {
            options.bridge.scan_sources->query_audio_library = scan;
            if (guard) {
                options.bridge.guard = *guard;
            }
        };
        harness.create();
        window().show();
    }

    // Opens the page, lets its automatic scan run and comes back to it.
    void open_page_and_scan()
    {
        window()._set_page(QStringLiteral("select_dualsense"));
        process_events_for(20);
    }

    MainWindow& window() { return harness.window(); }
    // This is the live state of the open window. A write to it takes effect at once, unlike
    // harness.saved_state(), which the tests fill before the window exists.
    AppState& state() { return window().state; }

    // The page's own widget classes have no meta-object of their own, so
    // they are told apart from their Qt bases by dynamic_cast.
    template <typename Widget, typename QtBase = QWidget>
    std::vector<Widget*> shown(const QString& object_name = {})
    {
        // The pointers belong to the window. A click can rebuild the page, so look widgets up
        // again afterwards instead of keeping them.
        std::vector<Widget*> found;
        for (QtBase* widget : window().findChildren<QtBase*>()) {
            if (auto* wanted = dynamic_cast<Widget*>(widget);
                wanted != nullptr && (object_name.isEmpty() || widget->objectName() == object_name)) {
                found.push_back(wanted);
            }
        }
        return found;
    }

    // Returns the texts in the order the labels are found, so comparing the whole list also checks
    // how many there are.
    QStringList label_texts(const char* object_name)
    {
        QStringList texts;
        for (QLabel* label : shown<QLabel>(QString::fromLatin1(object_name))) {
            texts << label->text();
        }
        return texts;
    }

    // Every device entry of the page, in page order, as "name/object name".
    std::vector<std::string> entries()
    {
        std::vector<std::string> found;
        for (DeviceNameButton* button : shown<DeviceNameButton>()) {
            // Uses full_name() because the button's text may be shortened and has its ampersands
            // doubled. The object name tells whether an entry is a plain candidate, highlighted or
            // from the history.
            found.push_back((button->full_name() + QLatin1Char('/') + button->objectName()).toStdString());
        }
        return found;
    }

    // Returns the first match. A device listed both as a candidate and in the history has two
    // entries, and the candidate comes first.
    DeviceNameButton* entry(const QString& name)
    {
        for (DeviceNameButton* button : shown<DeviceNameButton>()) {
            if (button->full_name() == name) {
                return button;
            }
        }
        return nullptr;
    }

    // Matches the visible text exactly, so the caller must use the wording of the window's current
    // language. Null means that no such button exists.
    QPushButton* button(const QString& text)
    {
        for (QPushButton* candidate : window().findChildren<QPushButton*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Reads the file on disk and not the live state, so a match proves that the choice was really
    // written.
    std::string saved_device_in_file()
    {
        const auto snapshot = load_settings_snapshot(harness.settings_path());
        return snapshot ? (*snapshot)["dualsense_device"]["selected_device"].get<std::string>() : "<no file>";
    }

    MainWindowHarness harness;
    // When this is empty, create() leaves the guard in the harness options as it is.
    std::optional<GuardEnvironment> guard;
};

TEST_F(DualSensePageTest, TheFirstVisitSaysNothingWasConfirmedOnlyUntilTheAutomaticScan)
{
    create([] { return devices_found({}); });
    ASSERT_EQ(window().current_page, QStringLiteral("select_dualsense"));
    // No events have been processed since create(), so the scan has not run yet. The three texts
    // belong to the candidates, the registered device and the history, in that order.
    EXPECT_EQ(label_texts("DeviceEmpty"),
              (QStringList{QStringLiteral("No current DualSense candidate has been confirmed yet."),
                           QStringLiteral("No saved device"), QStringLiteral("No registered device history yet.")}));

    process_events_for(20);
    EXPECT_TRUE(state().dualsense_device.refresh_attempted);
    // Only the first text has changed: a scan that found nothing reads differently from no scan at
    // all.
    EXPECT_EQ(label_texts("DeviceEmpty"),
              (QStringList{QStringLiteral("No current DualSense candidate found."), QStringLiteral("No saved device"),
                           QStringLiteral("No registered device history yet.")}));
    EXPECT_EQ(label_texts("TelemetryHint"),
              QStringList{QStringLiteral("Saved device: No saved device\nLast test: Not tested in this session")});
    EXPECT_TRUE(shown<QLabel>(QStringLiteral("DeveloperNotice")).empty());
}

TEST_F(DualSensePageTest, ListsMarkTheHighlightedDeviceAndShowTheRegisteredOne)
{
    harness.saved_state().dualsense_device.selected_device = SECOND_PAD;
    harness.saved_state().dualsense_device.registered_candidates = {SECOND_PAD, "Old Pad", "   "};
    create([] { return devices_found({PAD, SECOND_PAD, "Speakers"}); });
    open_page_and_scan();

    // The scan highlights the registered device; the history keeps the
    // state's order and skips the blank name.
    std::vector<std::string> expected = {"DualSense Wireless Controller/DeviceCandidate",
                                         "Wireless Controller (2)/DeviceCandidateSelected"};
    // The history part is derived from the state because its order and content there can differ
    // from the seeded list.
    for (const std::string& name : state().dualsense_device.registered_candidates) {
        if (name == SECOND_PAD) {
            expected.push_back(name + "/DeviceCandidateSelected");
        } else if (name.find_first_not_of(' ') != std::string::npos) {
            expected.push_back(name + "/DeviceCandidateRegistered");
        }
    }
    // Two candidates plus three history rows. Only two of the seeded names are not blank, so one
    // more has joined the history by now.
    EXPECT_EQ(expected.size(), 5u);
    EXPECT_EQ(entries(), expected);
    const std::vector<DeviceNameLabel*> saved = shown<DeviceNameLabel>(QStringLiteral("DeviceSavedBox"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front()->full_name(), QString::fromLatin1(SECOND_PAD));
    EXPECT_EQ(saved.front()->toolTip(), action_tooltip(QStringLiteral("saved_device")));
    // The candidate rows precede the history, so entry() returns the candidate row here and its
    // tooltip is the one for current candidates.
    EXPECT_EQ(entry(QString::fromLatin1(PAD))->toolTip(), action_tooltip(QStringLiteral("device_current_candidate")));
    EXPECT_EQ(label_texts("TelemetryHint"),
              QStringList{QStringLiteral("Saved device: Wireless Controller (2)\nLast test: Not tested in this session")});
    EXPECT_EQ(label_texts("DeviceSectionLabel"),
              (QStringList{QStringLiteral("Current candidates"), QStringLiteral("Registered device"),
                           QStringLiteral("Saved history")}));
}

TEST_F(DualSensePageTest, TheMainLanguageTranslatesThePageButNotTheNames)
{
    harness.saved_state().options.main_ui_language = "ES";
    create([] { return devices_found({PAD}); });
    process_events_for(20);
    EXPECT_NE(button(QStringLiteral("Guardar dispositivo")), nullptr);
    // The labels and the placeholder for a missing device are translated, while the last test
    // result keeps its English wording.
    EXPECT_EQ(label_texts("TelemetryHint"),
              QStringList{QStringLiteral("Dispositivo guardado: Ningún dispositivo guardado\n"
                                         "Última prueba: Not tested in this session")});
    EXPECT_NE(entry(QString::fromLatin1(PAD)), nullptr);
}

TEST_F(DualSensePageTest, AClickOnAnEntryHighlightsIt)
{
    harness.saved_state().dualsense_device.registered_candidates = {"Old Pad"};
    create([] { return devices_found({PAD, SECOND_PAD}); });
    process_events_for(20);
    // With no registered device to prefer, the scan highlights the first candidate.
    ASSERT_EQ(state().dualsense_device.highlighted_device, PAD);

    entry(QString::fromLatin1(SECOND_PAD))->click();
    EXPECT_EQ(state().dualsense_device.highlighted_device, SECOND_PAD);
    EXPECT_EQ(state().footer.message, "DualSense candidate selected: Wireless Controller (2)");
    EXPECT_EQ(entry(QString::fromLatin1(SECOND_PAD))->objectName(), QStringLiteral("DeviceCandidateSelected"));

    // A history entry can be highlighted even though the scan did not find that device.
    entry(QStringLiteral("Old Pad"))->click();
    EXPECT_EQ(state().dualsense_device.highlighted_device, "Old Pad");
    EXPECT_EQ(entry(QStringLiteral("Old Pad"))->objectName(), QStringLiteral("DeviceCandidateSelected"));
    EXPECT_EQ(state().dualsense_device.selected_device, "") << "a click only highlights";
}

TEST_F(DualSensePageTest, RegisteringSavesTellsTheUserAndThenStartsTheOutputServer)
{
    create([] { return devices_found({PAD, SECOND_PAD}); });
    process_events_for(20);
    entry(QString::fromLatin1(SECOND_PAD))->click();
    // The click runs the whole chain before it returns: register, save, show the dialog, start the
    // output server. That is why the checks follow without processing events.
    button(QStringLiteral("Save Device"))->click();

    EXPECT_EQ(saved_device_in_file(), SECOND_PAD);
    ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(harness.window_dialogs.boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(harness.window_dialogs.boxes[0].title, QStringLiteral("DualSense Device Saved"));
    EXPECT_EQ(harness.window_dialogs.boxes[0].text,
              QStringLiteral("The following device has been registered:\n\nWireless Controller (2)"));
    // The start for the saved device ran last: its result is in the footer and
    // in the page's last test line (this package has no server to start).
    EXPECT_EQ(state().footer.message, state().dualsense_device.last_test_result);
    EXPECT_NE(state().footer.message.find("DualSense output service"), std::string::npos) << state().footer.message;
    EXPECT_EQ(shown<DeviceNameLabel>(QStringLiteral("DeviceSavedBox")).front()->full_name(),
              QString::fromLatin1(SECOND_PAD));
}

TEST_F(DualSensePageTest, ARefusedRegistrationWarnsAndKeepsTheEarlierDevice)
{
    harness.saved_state().dualsense_device.selected_device = "Old Pad";
    create([] { return devices_found({}); });
    window()._set_page(QStringLiteral("select_dualsense"));
    process_events_for(20);
    // Set after the scan so that the scan cannot replace it. A name of spaces counts as no
    // selection, which the dialog reports as "None".
    state().dualsense_device.highlighted_device = "   ";
    const DualSenseStatus status_before = state().dualsense_status;
    // With the file gone, its existence after the click would show that a save took place.
    QFile::remove(QString::fromStdString(harness.settings_path()));

    button(QStringLiteral("Save Device"))->click();

    ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(harness.window_dialogs.boxes[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(harness.window_dialogs.boxes[0].title, QStringLiteral("DualSense Device Not Saved"));
    EXPECT_EQ(harness.window_dialogs.boxes[0].text,
              QStringLiteral("The selected device could not be registered.\n\nSelected device: None\n\n"
                             "Select a DualSense playback endpoint before testing haptics."));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(harness.settings_path()))) << "nothing was saved";
    // The refusal must leave the earlier registration and the status untouched; only the footer
    // and the dialog report it.
    EXPECT_EQ(state().dualsense_device.selected_device, "Old Pad");
    EXPECT_EQ(state().dualsense_status, status_before);
    EXPECT_EQ(state().footer.message, "No DualSense audio device selected.");
}

TEST_F(DualSensePageTest, ARegistrationThatCannotBeWrittenIsNotReportedAsSaved)
{
    create([] { return devices_found({PAD}); });
    process_events_for(20);
    // A folder where the settings file should be: the write fails.
    const QString settings = QString::fromStdString(harness.settings_path());
    // The old file has to go first, because a folder cannot be created where a file of the same
    // name exists. The subfolder keeps the new folder from being empty, so a rename cannot replace
    // it either.
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings + QStringLiteral("/blocked")));

    button(QStringLiteral("Save Device"))->click();

    ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
    EXPECT_EQ(harness.window_dialogs.boxes[0].kind, QStringLiteral("warning"));
    // Only the beginning is compared; what follows the device name is left open.
    EXPECT_TRUE(harness.window_dialogs.boxes[0].text.startsWith(
        QStringLiteral("The following device has been registered for this session, but the settings could not be "
                       "saved:\n\nDualSense Wireless Controller\n\n")));
    // The registration stays valid in memory for this session although it never reached the disk.
    EXPECT_EQ(state().dualsense_device.selected_device, PAD);
    EXPECT_EQ(state().footer.message, state().dualsense_device.last_test_result) << "the server start still ran";
}

TEST_F(DualSensePageTest, TheDeveloperRowNeedsTheRealOutputGuard)
{
    struct Case {
        const char* name;
        std::optional<std::string> variable;
        bool public_release;
        bool row;
    };
    // The variable is read without regard to case or outer spaces, so " TRUE " turns the row on. A
    // public build overrides it: even "1" shows no row there.
    const Case cases[] = {
        {"unset", std::nullopt, false, false},
        {"off", "0", false, false},
        {"on", " TRUE ", false, true},
        {"on in a public build", "1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a window built under its own guard, so the fixture's harness stays
        // unused. The lambda may hold c by reference because this harness ends with the loop pass.
        MainWindowHarness local;
        local.adjust_options = [&c](MainWindowOptions& options) {
            options.bridge.guard = guard_with(c.variable, c.public_release);
        };
        local.create();
        QLabel* notice = local.window().findChild<QLabel*>(QStringLiteral("DeveloperNotice"));
        QPushButton* danger = local.window().findChild<QPushButton*>(QStringLiteral("DangerButton"));
        EXPECT_EQ(notice != nullptr, c.row);
        EXPECT_EQ(danger != nullptr, c.row);
        if (danger != nullptr) {
            EXPECT_EQ(danger->text(), QStringLiteral("Real Output Test"));
            EXPECT_EQ(local.window().findChild<QPushButton*>(QStringLiteral("SecondaryButton"))->text(),
                      QStringLiteral("Stop Test"));
        }
    }
}

TEST_F(DualSensePageTest, ARefusedRealOutputTestSendsNoProbe)
{
    // Must be set before create(), which hands it to the window; without it there would be no
    // button to click.
    guard = guard_with("1", false);
    create([] { return devices_found({PAD}); });
    // The receivers' notices (late under load) never reach the footer read here.
    window().telemetry_poll_timer.stop();
    window().dualsense_input_poll_timer.stop();
    process_events_for(20);
    button(QStringLiteral("Real Output Test"))->click();
    // A copy, since a reference would follow later changes and the comparison below could not
    // fail.
    const std::string started = state().footer.message;
    // A probe would come later from the event loop and change the footer, so events are processed
    // for a while to give it the chance.
    process_events_for(600);
    EXPECT_EQ(state().footer.message, started) << "no probe after a start that did not succeed";
}

TEST_F(DualSensePageTest, CancelPutsTheHighlightBackOnTheRegisteredDevice)
{
    harness.saved_state().dualsense_device.selected_device = PAD;
    create([] { return devices_found({PAD, SECOND_PAD}); });
    open_page_and_scan();
    // Moves the highlight off the registered device, where the scan had put it, so that cancel()
    // has something to undo.
    entry(QString::fromLatin1(SECOND_PAD))->click();
    window()._dualsense_page_operations().cancel();
    EXPECT_EQ(state().dualsense_device.highlighted_device, PAD);
    EXPECT_EQ(state().footer.message, "DualSense device selection cancelled.");
}

// Names from the system are shown, selected and registered exactly as they
// came, and no list length or name length pushes the page out of the window.
TEST_F(DualSensePageTest, OddAndManyNamesLeaveThePageUsable)
{
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        names.push_back("DualSense Wireless Controller " + std::to_string(i));
    }
    // These names cover quotes, shell characters, several scripts, markup and great length. The
    // fourth has 10 + 490 = 500 characters.
    const std::vector<std::string> odd = {
        "DualSense \"Edge\" 'pad'",
        "DualSense | Wireless Controller; echo x > y",
        "DualSense 무선 컨트롤러 – Ünïcødé 控制器",
        "DualSense " + std::string(490, 'x'),
        "Sony Interactive & Co <b>DualSense</b>",
    };
    names.insert(names.end(), odd.begin(), odd.end());
    // The scan function and the test share this list, so replacing its content changes what the
    // next scan finds without a new window.
    auto scanned = std::make_shared<std::vector<std::string>>(std::vector<std::string>{PAD});
    create([scanned] { return devices_found(*scanned); });
    window().resize(MainWindow::DEFAULT_WIDTH, MainWindow::DEFAULT_HEIGHT);
    process_events_for(20);
    // The baseline, taken with a single device. A minimum size that grew with the list or a name
    // would force the window to become larger.
    const QSize plain_minimum = window().centralWidget()->minimumSizeHint();

    *scanned = names;
    button(QStringLiteral("Refresh"))->click();
    // All 200 + 5 = 205 names must arrive, none merged or dropped.
    EXPECT_EQ(state().dualsense_device.candidates.size(), names.size());
    const QSize odd_minimum = window().centralWidget()->minimumSizeHint();
    EXPECT_LE(odd_minimum.width(), plain_minimum.width());
    EXPECT_LE(odd_minimum.height(), plain_minimum.height());

    for (const std::string& name : odd) {
        const QString shown_name = QString::fromStdString(name);
        SCOPED_TRACE(name.substr(0, 40));
        DeviceNameButton* found = entry(shown_name);
        ASSERT_NE(found, nullptr);
        found->click();
        EXPECT_EQ(state().dualsense_device.highlighted_device, name);
        // Dialogs accumulate over the loop; clearing them ties the count of one below to this
        // name.
        harness.window_dialogs.boxes.clear();
        button(QStringLiteral("Save Device"))->click();
        EXPECT_EQ(saved_device_in_file(), name);
        ASSERT_EQ(harness.window_dialogs.boxes.size(), 1u);
        EXPECT_TRUE(harness.window_dialogs.boxes[0].text.endsWith(shown_name));
        // The hint has a second line with the last test result, so only the part before the line
        // break is compared.
        EXPECT_EQ(label_texts("TelemetryHint").front().section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("Saved device: ") + shown_name);
    }
    process_events_for(20);  // the rebuilt page is laid out
    DeviceNameButton* long_entry = entry(QString::fromStdString(odd[3]));
    EXPECT_LT(long_entry->text().size(), 200) << "a long name is shortened on its button";
    // The tooltip still carries the complete name that the button shortens.
    EXPECT_TRUE(long_entry->toolTip().startsWith(QString::fromStdString(odd[3])));
    // Qt takes a single ampersand in a button text as a shortcut marker, so it is doubled to
    // appear as one. The tags stay in the text as ordinary characters.
    EXPECT_EQ(entry(QString::fromStdString(odd[4]))->text(), QStringLiteral("Sony Interactive && Co <b>DualSense</b>"));
}

TEST_F(DualSensePageTest, AFailingScanKeepsTheHistoryAndThePageWorking)
{
    harness.saved_state().dualsense_device.registered_candidates = {"Old Pad"};
    // The device list is empty, so the names on the page can only come from the saved history.
    create([] { return AudioDeviceQuery{AudioDeviceQueryStatus::QUERY_FAILED, {}, "device query exploded"}; });
    process_events_for(20);

    // The saved names stand in for the failed scan.
    EXPECT_EQ(state().dualsense_device.candidates, std::vector<std::string>{"Old Pad"});
    button(QStringLiteral("Refresh"))->click();
    // The count of one matches the single saved name, and the text of the query error is passed on
    // to the footer details.
    EXPECT_NE(state().footer.details.find("PortAudio query failed; kept 1 saved candidate(s). device query exploded"),
              std::string::npos)
        << state().footer.details;
    // A second failure through Refresh must not empty the list or remove the page's controls.
    EXPECT_NE(entry(QStringLiteral("Old Pad")), nullptr);
    EXPECT_NE(button(QStringLiteral("Test Haptic")), nullptr);
}

}  // namespace
}  // namespace orv

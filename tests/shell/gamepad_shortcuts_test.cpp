/*
 * Follows DualSense button combinations from text and controller status to what they set off in
 * the window. The combination functions are tested alone; the window tests then feed statuses to
 * its handler with chosen times, or send them as datagrams through the real receiver. The handler
 * returns true when a status fires a shortcut or enlarges a running capture. A capture only fills
 * a pending combination, which takes effect and is saved when it is applied. The last tests cover
 * the language menus and the restart after a change of scale, with dialogs and restart replaced by
 * fakes.
 */
#include "main_window_fixture.h"

#include "ondrel/controller_status_message.h"
#include "shell/dualsense_combo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

TEST(DualSenseCombo, HandWrittenCombinationsBecomeCanonical)
{
    // Parts may be split by plus or comma and spelled in any case; known buttons come out in one
    // fixed order. Unknown parts stay as typed, behind the known ones and only once: "foo + R1 +
    // foo" becomes "R1+foo". "None", blanks and an absent text all give an empty combination.
    const struct {
        std::optional<QString> text;
        QString combo;
    } cases[] = {
        {QStringLiteral("r3 + r1"), QStringLiteral("R1+R3")},
        {QStringLiteral("R1,R3"), QStringLiteral("R1+R3")},
        {QStringLiteral("R3+R1"), QStringLiteral("R1+R3")},
        {QStringLiteral("D-pad up + cross"), QStringLiteral("Cross+Dpad Up")},
        {QStringLiteral("d-pad left+l1"), QStringLiteral("L1+Dpad Left")},
        {QStringLiteral("DPAD_DOWN, l2_button"), QStringLiteral("Dpad Down+l2_button")},
        {QStringLiteral("dpad   right+PS+touch-pad"), QStringLiteral("Touchpad+PS+Dpad Right")},
        {QStringLiteral("foo + R1 + foo"), QStringLiteral("R1+foo")},
        {QStringLiteral("  None "), QString()},
        {QStringLiteral("   "), QString()},
        {std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_dualsense_combo_text(c.text), c.combo) << c.text.value_or(QStringLiteral("<absent>")).toStdString();
    }
    EXPECT_EQ(dualsense_combo_part_count(QString()), 0);
    EXPECT_EQ(dualsense_combo_part_count(QStringLiteral("R1+R3")), 2);
    // The blank part between the two plus signs does not count, and the space inside "Dpad Up"
    // does not split it: three parts.
    EXPECT_EQ(dualsense_combo_part_count(QStringLiteral("R1+ +Cross+Dpad Up")), 3);
}

TEST(DualSenseCombo, PressedButtonsOfAStatusInCanonicalOrder)
{
    // A button counts as pressed from 0.5 on, so r1 is in and l1 with 0.49 is out. The text "0.7"
    // is read as a number, "pressed" is not one and is dropped, and battery is no button although
    // its value is 1.0.
    DualSenseInputValues status{{"r3", 1.0}, {"cross", std::string("0.7")}, {"r1", 0.5}, {"l1", 0.49},
                                {"square", std::string("pressed")}, {"dpadLeft", 1.0}, {"battery", 1.0}};
    EXPECT_EQ(dualsense_combo_from_status(status), QStringLiteral("R1+R3+Cross+Dpad Left"));
    EXPECT_EQ(dualsense_combo_from_status({}), QString());
}

DualSenseInputValues pressed(std::initializer_list<const char*> keys)
{
    // The battery entry keeps a status with no buttons from being empty, so a release looks like a
    // real status.
    DualSenseInputValues status{{"battery", 80.0}};
    for (const char* key : keys) {
        status.insert_or_assign(key, 1.0);
    }
    return status;
}

class GamepadShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake HUD and the option changes are registered before create(), which is when the
        // window takes them up.
        harness.add_fake_hud(QStringLiteral("Pedal"));
        harness.adjust_options = [this](MainWindowOptions& options) {
            // Notes the port the window will listen on, so that a test can send datagrams to it.
            input_port = static_cast<quint16>(options.dualsense_input_port);
            // Counts the restarts instead of starting a program; restart_starts is the answer the
            // window gets.
            options.restart_app = [this] {
                ++restarts;
                return restart_starts;
            };
        };
        harness.create();
    }

    // Reads the settings file anew on each call, so it shows what has reached the disk and not
    // what the window holds. The open is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    nlohmann::json saved_options() const
    {
        QFile file(QString::fromStdString(harness.settings_path()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false)["options"];
    }

    MainWindow& window() { return harness.window(); }

    MainWindowHarness harness;
    quint16 input_port = 0;
    int restarts = 0;
    bool restart_starts = true;
};

TEST_F(GamepadShortcutsTest, ThePresetShortcutFiresOnceOnTheExactCombinationAndSwitchesBack)
{
    AppState& state = window().state;
    state.set_preset("Soft");
    // Times are seconds passed to the handler, so nothing waits. The switch at 1.10 blocks the
    // press at 1.40, only 0.30 s later, while the one at 2.20 is 1.10 s away and passes. Each new
    // press needs a release before it. R1+R3 and User 2 are not set here; the window starts with
    // them.
    const struct {
        std::initializer_list<const char*> buttons;
        double at;
        bool fires;
        const char* preset;
    } steps[] = {
        {{"r1"}, 1.00, false, "Soft"},
        {{"r1", "r3"}, 1.10, true, "User 2"},
        {{"r1", "r3"}, 1.20, false, "User 2"},          // held: no repeat
        {{}, 1.30, false, "User 2"},                    // released: re-armed
        {{"r1", "r3"}, 1.40, false, "User 2"},          // within 0.55 s of the switch
        {{}, 1.50, false, "User 2"},
        {{"r1", "r3", "cross"}, 2.00, false, "User 2"},  // a superset is another combination
        {{}, 2.10, false, "User 2"},
        {{"r3", "r1"}, 2.20, true, "Soft"},             // back to the preset before
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(window()._handle_dualsense_button_status(pressed(step.buttons), step.at), step.fires);
        EXPECT_EQ(state.selected_preset, step.preset);
    }
    EXPECT_EQ(state.footer.message, "DualSense shortcut preset: User 2 -> Soft");
    EXPECT_EQ(state.footer.details, "Shortcut R1+R3 toggles User 2 for quick tuning.");
}

// The whole input road: status datagrams as the output server writes them,
// through the window's receiver and its input tick, switch the preset and
// switch it back once the guard time has passed. The input timer is set to
// an hour: the receiver's wake-up alone brings each status to the window.
TEST_F(GamepadShortcutsTest, StatusDatagramsFromTheOutputServerFireThePresetShortcut)
{
    // With the poll this slow, a status that arrives in time can only have come through the
    // receiver's wake-up.
    window().dualsense_input_poll_timer.setInterval(3'600'000);
    AppState& state = window().state;
    state.set_preset("Soft");
    QUdpSocket controller;
    // Each status carries its own L2 travel, so the window's reading shows
    // when it has been handled.
    double travel = 0.0;
    const auto handled = [&](std::initializer_list<std::string_view> keys) {
        ondrel::ControllerStatus status;
        // The travel goes up by one with each status, so the value in the window belongs to
        // exactly one of them. Small whole numbers compare exactly as doubles.
        status.left_pct = ++travel;
        for (const std::string_view key : keys) {
            // A button's place in the key list is also its index in the status, so the two must
            // keep the same order.
            const auto* found = std::find(ondrel::DUALSENSE_BUTTON_KEYS.begin(), ondrel::DUALSENSE_BUTTON_KEYS.end(), key);
            status.buttons.at(static_cast<std::size_t>(found - ondrel::DUALSENSE_BUTTON_KEYS.begin())) = true;
        }
        const std::string message = ondrel::controller_status_message(status);
        // The receiver's thread may still be binding when the first one goes.
        for (int attempt = 0; attempt < 40 && state.dualsense_device.left_trigger_percent != travel; ++attempt) {
            // The same status is sent again every 50 ms, for up to 40 tries or about 2 s. Repeats
            // do no harm, since a combination that is held does not fire twice.
            controller.writeDatagram(message.data(), static_cast<qint64>(message.size()), QHostAddress::LocalHost,
                                     input_port);
            process_events_for(50);
        }
        return state.dualsense_device.left_trigger_percent == travel;
    };

    // The first status holds no buttons: it proves that the receiver is listening before any
    // combination counts.
    ASSERT_TRUE(handled({}));
    ASSERT_TRUE(handled({"r1", "r3"}));
    EXPECT_EQ(state.selected_preset, "User 2");
    // The release in between arms the shortcut again.
    ASSERT_TRUE(handled({}));
    // 600 ms is just over the guard time of 0.55 s after a switch.
    QThread::msleep(600);  // the receiver stamps statuses with the real clock
    ASSERT_TRUE(handled({"r3", "r1"}));
    EXPECT_EQ(state.selected_preset, "Soft");
}

TEST_F(GamepadShortcutsTest, AHandWrittenHudShortcutHidesAndShowsTheHuds)
{
    AppState& state = window().state;
    // Written into the options as a user might type it, so the handler has to bring it into
    // canonical form before it compares.
    state.options.hud_shortcut_combo = "d-pad left+l1";
    const int syncs = harness.huds().front()->syncs;
    EXPECT_TRUE(window()._handle_dualsense_button_status(pressed({"l1", "dpadLeft"}), 5.0));
    EXPECT_TRUE(state.hud.shortcut_hidden);
    // Only a rise is checked, since hiding may sync a HUD more than once.
    EXPECT_GT(harness.huds().front()->syncs, syncs);
    EXPECT_FALSE(window()._handle_dualsense_button_status(pressed({}), 5.1));
    // One second after the first press and after a release, so neither the guard time nor the held
    // state stands in the way.
    EXPECT_TRUE(window()._handle_dualsense_button_status(pressed({"dpadLeft", "l1"}), 6.0));
    EXPECT_FALSE(state.hud.shortcut_hidden);
    EXPECT_EQ(state.selected_preset, "Base");
}

TEST_F(GamepadShortcutsTest, ACaptureKeepsTheLargestCombinationAndSettlesAfterItsPause)
{
    OptionState& options = window().state.options;
    // The preset shortcut becomes Cross alone, so that letting go of L1 during the capture leaves
    // exactly its combination pressed.
    options.preset_shortcut_combo = "Cross";
    window()._begin_gamepad_shortcut_capture(QStringLiteral("hud"));
    EXPECT_TRUE(options.hud_shortcut_capture_active);
    EXPECT_EQ(options.hud_shortcut_pending_combo, "Hold DualSense shortcut...");
    EXPECT_EQ(window().state.footer.message, "HUD ON/OFF shortcut capture is waiting.");

    // True here means that the capture grew: from nothing to one button, then from one to two.
    EXPECT_TRUE(window()._handle_dualsense_button_status(pressed({"l1"}), 1.0));
    EXPECT_EQ(options.hud_shortcut_pending_combo, "L1 ...");
    EXPECT_TRUE(window()._handle_dualsense_button_status(pressed({"l1", "cross"}), 1.1));
    // Releasing L1 neither shrinks the capture nor fires the preset shortcut
    // (Cross here): no shortcut fires during a capture.
    EXPECT_FALSE(window()._handle_dualsense_button_status(pressed({"cross"}), 1.2));
    EXPECT_EQ(options.hud_shortcut_pending_combo, "L1+Cross ...");
    EXPECT_EQ(window().state.selected_preset, "Base");

    // Applying is refused while the capture runs, so a half-held combination cannot be stored.
    window()._apply_gamepad_shortcut(QStringLiteral("hud"));
    EXPECT_EQ(window().state.footer.message, "HUD ON/OFF shortcut capture is still active.");
    EXPECT_EQ(options.hud_shortcut_combo, "");

    // The capture ends by a real timer and not by the times given to the handler, so the event
    // loop has to run for a while.
    process_events_for(500);
    EXPECT_FALSE(options.hud_shortcut_capture_active);
    EXPECT_EQ(options.hud_shortcut_pending_combo, "L1+Cross");
    EXPECT_EQ(window().state.footer.message, "Captured HUD ON/OFF shortcut: L1+Cross");
    EXPECT_EQ(options.hud_shortcut_combo, "") << "captured, not yet stored";
    // Still held when the capture ended: it does not fire at once.
    EXPECT_FALSE(window()._handle_dualsense_button_status(pressed({"l1", "cross"}), 3.0));

    window()._apply_gamepad_shortcut(QStringLiteral("hud"));
    EXPECT_EQ(options.hud_shortcut_combo, "L1+Cross");
    // Applying also writes the settings file; the capture alone did not.
    EXPECT_EQ(saved_options()["hud_shortcut_combo"], "L1+Cross");
    // Finding the text backwards from position 0 succeeds only at the very start, so this checks
    // how the details begin.
    EXPECT_EQ(window().state.footer.details.rfind("Shortcut: L1+Cross.", 0), 0U) << window().state.footer.details;
}

TEST_F(GamepadShortcutsTest, ReassigningTheOtherShortcutsCombinationClearsItAndSaysSo)
{
    OptionState& options = window().state.options;
    // Sets the pending combination directly, as if a capture had ended. Its order is not
    // canonical, yet it must be recognised as the R1+R3 that the preset shortcut holds at the
    // start.
    options.hud_shortcut_pending_combo = "r3+r1";
    window().state.hud.shortcut_hidden = true;
    window()._apply_gamepad_shortcut(QStringLiteral("hud"));
    EXPECT_EQ(options.hud_shortcut_combo, "R1+R3");
    // One combination may serve only one shortcut. The loser gives up its stored and its pending
    // text, and the preset shortcut is switched off as well.
    EXPECT_EQ(options.preset_shortcut_combo, "");
    EXPECT_EQ(options.preset_shortcut_pending_combo, "");
    EXPECT_FALSE(options.preset_shortcut_enabled);
    EXPECT_NE(window().state.footer.details.find("The previous Preset assignment was set to None."),
              std::string::npos)
        << window().state.footer.details;
    EXPECT_EQ(saved_options()["preset_shortcut_combo"], "");

    // Reassigning the HUD shortcut's combination to the preset shows the HUDs.
    window().state.hud.shortcut_hidden = true;
    options.preset_shortcut_pending_combo = "R1+R3";
    window()._apply_gamepad_shortcut(QStringLiteral("preset"));
    EXPECT_EQ(options.hud_shortcut_combo, "");
    // With its combination gone, the HUD shortcut could no longer bring hidden HUDs back, so
    // losing it has to show them.
    EXPECT_FALSE(window().state.hud.shortcut_hidden);
    EXPECT_TRUE(options.preset_shortcut_enabled);
}

TEST_F(GamepadShortcutsTest, EmptyApplyDeleteAndUnknownKinds)
{
    OptionState& options = window().state.options;
    // Nothing was captured, so there is nothing to apply and the shortcut stays as it was.
    window()._apply_gamepad_shortcut(QStringLiteral("hud"));
    EXPECT_EQ(window().state.footer.message, "HUD ON/OFF shortcut was not changed.");

    options.hud_shortcut_combo = "L1";
    window().state.hud.shortcut_hidden = true;
    window()._delete_gamepad_shortcut(QStringLiteral("hud"));
    EXPECT_EQ(options.hud_shortcut_combo, "");
    // Deleting shows the HUDs for the same reason as losing the combination does.
    EXPECT_FALSE(window().state.hud.shortcut_hidden);
    EXPECT_EQ(window().state.footer.details.rfind("Shortcut: None.", 0), 0U) << window().state.footer.details;

    const OptionState before = options;
    // The kind is matched exactly: "Preset" with a capital is as unknown as an empty one. None of
    // the three calls may change any option for such a kind.
    for (const QString& kind : {QStringLiteral("Preset"), QStringLiteral(""), QStringLiteral("rpm")}) {
        window()._begin_gamepad_shortcut_capture(kind);
        window()._apply_gamepad_shortcut(kind);
        window()._delete_gamepad_shortcut(kind);
    }
    EXPECT_EQ(options, before);
}

TEST_F(GamepadShortcutsTest, LanguageMenusListTheirLanguagesAndChooseOne)
{
    auto& dialogs = harness.window_dialogs;
    // The fake menus take these answers in order, the first for the main language and the second
    // for the tooltips.
    dialogs.menu_choices = {QStringLiteral("Spanish [ES]"), QStringLiteral("Korean [KR]")};
    window()._show_main_ui_language_menu(nullptr);
    window()._show_tooltip_language_menu(nullptr);
    ASSERT_EQ(dialogs.menus.size(), 2U);
    // The entries are the header, an empty one for the separator, then the languages. The main UI
    // offers two, the tooltips four.
    EXPECT_EQ(dialogs.menus[0].entries, (QStringList{QStringLiteral("Main UI Language"), QString(),
                                                     QStringLiteral("English [EN]"), QStringLiteral("Spanish [ES]")}));
    EXPECT_EQ(dialogs.menus[0].checked, QStringList{QStringLiteral("English [EN]")});
    // The header follows the main language chosen just before.
    EXPECT_EQ(dialogs.menus[1].entries,
              (QStringList{QStringLiteral("Idioma de la ayuda"), QString(), QStringLiteral("English [EN]"),
                           QStringLiteral("Korean [KR]"), QStringLiteral("Chinese [CN]"), QStringLiteral("Spanish [ES]")}));
    EXPECT_EQ(window().state.options.main_ui_language, "ES");
    EXPECT_EQ(window().state.options.tooltip_language, "KR");
}

TEST_F(GamepadShortcutsTest, ScaleChangesAskSaveAndRestart)
{
    auto& dialogs = harness.window_dialogs;
    window().show();
    // Choosing the current scale ends before the question, so no box is recorded.
    window()._set_main_ui_scale(100);
    EXPECT_EQ(window().state.footer.message, "Main UI scale is already 100%.");
    EXPECT_TRUE(dialogs.boxes.empty());

    // No answer has been queued for the question, and the fake then declines: nothing is restarted
    // and the scale stays at 100.
    window()._set_main_ui_scale(125);
    ASSERT_EQ(dialogs.boxes.size(), 1U);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("question_ok_default"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Restart Required"));
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("reopen with Main UI Scale 125%.")));
    EXPECT_EQ(window().state.footer.message, "Main UI scale change cancelled.");
    EXPECT_EQ(window().state.footer.details, "Current Main UI Scale remains 100%.");
    EXPECT_EQ(restarts, 0);

    restart_starts = false;
    dialogs.confirm_answers = {true};
    window()._set_main_ui_scale(111);  // the nearest scale, 110
    EXPECT_EQ(restarts, 1);
    // The scale is saved before the restart is tried, so it stays in the file even when the
    // restart fails. The window then has to stay open, as no new one takes its place.
    EXPECT_EQ(saved_options()["main_ui_scale"], 110);
    EXPECT_EQ(window().state.footer.message, "Main UI scale saved, but restart failed.");
    EXPECT_TRUE(window().isVisible());

    restart_starts = true;
    dialogs.confirm_answers = {true};
    window()._set_main_ui_scale(90);
    EXPECT_EQ(restarts, 2);
    // Once the restart has succeeded, the old window goes away.
    EXPECT_FALSE(window().isVisible());
}

}  // namespace
}  // namespace orv

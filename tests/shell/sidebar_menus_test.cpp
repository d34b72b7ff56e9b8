/*
 * Drives the sidebar's game, preset and copy menus through real button clicks in a main window
 * whose dialogs are scripted. A test queues its answers and clicks through choose(), then reads
 * what the window left behind: the menus and message boxes the script recorded, the application
 * state and the footer text. Answers have to be queued before the click, because the menu and any
 * confirmation run inside it. The recorded menus and boxes pile up in the order they were shown,
 * so tests index them by that order or clear them between steps.
 */
#include "main_window_fixture.h"

#include "shell/nav_button.h"
#include "shell/sidebar_menus.h"
#include "shell/theme.h"
#include "state/state_tables.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <string>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::ScriptedWindowDialogs;

// Both carry a full ff alpha because they are compared with QColor::rgba(), which includes the
// alpha byte.
const QRgb HORIZON_PINK = 0xffe2267d;
const QRgb MOTORSPORT_PURPLE = 0xff8b5cf6;

class SidebarMenusTest : public ::testing::Test {
protected:
    // The window has to be shown, not just created: a child of a hidden window reports isVisible()
    // as false, and sidebar_button() would then find nothing.
    void SetUp() override
    {
        harness.add_fake_hud(QStringLiteral("Pedal"));
        harness.create();
        harness.window().show();
    }

    MainWindow& window() { return harness.window(); }
    ScriptedWindowDialogs& dialogs() { return harness.window_dialogs; }

    // The caption must match in full and the button must be visible. A miss records a non-fatal
    // failure and yields null.
    QPushButton* sidebar_button(const QString& text)
    {
        for (QPushButton* button : window().findChildren<QPushButton*>()) {
            if (button->text() == text && button->isVisible()) {
                return button;
            }
        }
        ADD_FAILURE() << "no sidebar button " << text.toStdString();
        return nullptr;
    }

    // Clicks a sidebar button with the menu's answer (an entry's text, or
    // nothing to dismiss it) and, for a confirmation, its answer.
    void choose(const QString& button, std::optional<QString> entry, std::optional<bool> confirm = std::nullopt)
    {
        // Queued ahead of the click, since click() runs the connected handler before it returns.
        dialogs().menu_choices.push_back(std::move(entry));
        // Tests whether an answer was given, not what it is: false still queues a refusal, while
        // nullopt queues nothing for menus that ask no confirmation.
        if (confirm) {
            dialogs().confirm_answers.push_back(*confirm);
        }
        sidebar_button(button)->click();
    }

    // GoogleTest builds a new fixture for each test, so window, state and scripted answers start
    // afresh every time.
    MainWindowHarness harness;
};

// Keeps the order of PRESET_NAMES. An empty argument equals none of the names, so it returns the
// full list.
QStringList preset_names_but(const QString& excluded)
{
    QStringList names;
    for (const std::string_view name : PRESET_NAMES) {
        // A string_view need not end in a null character, so its length is passed along.
        if (QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) != excluded) {
            names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
    }
    return names;
}

TEST_F(SidebarMenusTest, EachMenuOpensBelowItsButtonWithItsHeaderAndTheCurrentEntryChecked)
{
    window().state.set_preset("Soft");
    // The first entry of each list is the menu's header, followed by an entry without text.
    const struct {
        QString button;
        QStringList entries;
        QStringList checked;
    } cases[] = {
        {QStringLiteral("SELECT GAME"),
         {QStringLiteral("Select Game"), QString(), QStringLiteral("Forza Horizon"), QStringLiteral("Forza Motorsport")},
         {QStringLiteral("Forza Horizon")}},
        {QStringLiteral("SELECT PRESET"),
         QStringList{QStringLiteral("Select Preset"), QString()} + preset_names_but(QString()),
         {QStringLiteral("Soft")}},
    };
    for (const auto& menu_case : cases) {
        SCOPED_TRACE(menu_case.button.toStdString());
        // Forgets the previous case's menu, so the count of one and front() below refer to this
        // click alone.
        dialogs().menus.clear();
        QPushButton* button = sidebar_button(menu_case.button);
        choose(menu_case.button, std::nullopt);
        ASSERT_EQ(dialogs().menus.size(), 1U);
        const ScriptedWindowDialogs::ShownMenu& menu = dialogs().menus.front();
        EXPECT_EQ(menu.entries, menu_case.entries);
        EXPECT_EQ(menu.checked, menu_case.checked);
        EXPECT_EQ(menu.disabled, QStringList{menu_case.entries.front()});
        // QRect::bottomLeft() is the last row inside the button: for a height of 40 it is (0, 39),
        // which is then mapped to screen coordinates.
        EXPECT_EQ(menu.position, button->mapToGlobal(button->rect().bottomLeft()));
    }
}

TEST_F(SidebarMenusTest, TheCopyMenuNeverListsTheCurrentSlot)
{
    window().state.set_preset("User 1");
    choose(QStringLiteral("COPY PRESET"), std::nullopt);
    ASSERT_EQ(dialogs().menus.size(), 1U);
    const QStringList expected = QStringList{QStringLiteral("Copy preset values into User 1"), QString()} +
                                 preset_names_but(QStringLiteral("User 1")) +
                                 QStringList{QString(), QStringLiteral("Restore Original Settings")};
    EXPECT_EQ(dialogs().menus.front().entries, expected);
    // The expectation above is itself built from PRESET_NAMES, so this literal list pins the names
    // and their order: six presets less User 1 leave five.
    EXPECT_EQ(preset_names_but(QStringLiteral("User 1")),
              (QStringList{QStringLiteral("Base"), QStringLiteral("Soft"), QStringLiteral("Semi-Strong"),
                           QStringLiteral("Strong"), QStringLiteral("User 2")}));
}

TEST_F(SidebarMenusTest, SpanishMenusTranslateEverythingButTheGameAndPresetNames)
{
    // Only the language option changes here; choose() still finds the buttons by their English
    // captions.
    window().state.options.main_ui_language = "ES";
    window().state.set_preset("User 2");
    choose(QStringLiteral("SELECT GAME"), std::nullopt);
    // Refusing the confirmation still records its box, so one call covers the translated menu, the
    // question and the cancel message.
    choose(QStringLiteral("COPY PRESET"), QStringLiteral("Base"), false);
    ASSERT_EQ(dialogs().menus.size(), 2U);
    EXPECT_EQ(dialogs().menus[0].entries.first(), QStringLiteral("Seleccionar juego"));
    EXPECT_TRUE(dialogs().menus[0].entries.contains(QStringLiteral("Forza Motorsport")));
    EXPECT_EQ(dialogs().menus[1].entries.first(), QStringLiteral("Copiar valores a User 2"));
    EXPECT_EQ(dialogs().menus[1].entries.last(), QStringLiteral("Restaurar ajustes originales"));
    ASSERT_EQ(dialogs().boxes.size(), 1U);
    EXPECT_EQ(dialogs().boxes[0].title, QStringLiteral("Copiar preset"));
    EXPECT_EQ(dialogs().boxes[0].text,
              QStringLiteral("¿Copiar los ajustes de este preset en el preset actual?\n\nPreset actual: User 2\n"
                             "Copiar desde: Base"));
    EXPECT_EQ(window().state.footer.message, "Copia de preset cancelada.");
}

TEST_F(SidebarMenusTest, ChoosingAGameRethemesPagesIconsAndHudsAtOnceAndBack)
{
    // Motorsport comes first so that the second step has a change to undo; it also leaves the
    // shared accent on Horizon's pink.
    const struct {
        QString game;
        GameMode mode;
        QRgb accent;
    } steps[] = {{QStringLiteral("Forza Motorsport"), GameMode::MOTORSPORT, MOTORSPORT_PURPLE},
                 {QStringLiteral("Forza Horizon"), GameMode::HORIZON, HORIZON_PINK}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.game.toStdString());
        const int repaints_before = harness.huds().front()->repaints;
        choose(QStringLiteral("SELECT GAME"), step.game);
        EXPECT_EQ(window().state.game_mode, step.mode);
        EXPECT_EQ(palette_color("accent").rgba(), step.accent);
        // QColor::name() drops the alpha: 0xff8b5cf6 is looked up as #8b5cf6, in either letter
        // case.
        EXPECT_TRUE(qApp->styleSheet().contains(QColor(step.accent).name(), Qt::CaseInsensitive));
        // The navigation buttons were marked again, which re-tints their
        // icons with the new accent (the icon files are not beside the tests).
        for (const auto& [page_id, button] : window().nav_buttons) {
            EXPECT_EQ(button->is_active(), page_id == window().current_page) << page_id.toStdString();
        }
        EXPECT_GT(harness.huds().front()->repaints, repaints_before);
        EXPECT_EQ(window().state.footer.message, step.game.toStdString() + " selected.");
        EXPECT_TRUE(window().state.unsaved_changes);
    }
}

TEST_F(SidebarMenusTest, ChoosingAPresetSelectsItAndTheSidebarFollows)
{
    choose(QStringLiteral("SELECT PRESET"), QStringLiteral("Strong"));
    EXPECT_EQ(window().state.selected_preset, "Strong");
    EXPECT_TRUE(window().sidebar_refs->selected_preset->text().contains(QStringLiteral("Strong")));
    EXPECT_EQ(window().state.footer.message, "Preset selected: Strong");
}

TEST_F(SidebarMenusTest, ConfirmationsCopyOrRestoreOnlyOnOkAndCancelLeavesTheValues)
{
    AppState& state = window().state;
    state.set_preset("User 1");
    ASSERT_FALSE(state.haptic_effects.empty());
    const std::string effect = state.haptic_effects.begin()->first;
    // Reads through the reference on each call, so it shows the value as it stands after every
    // menu action.
    const auto value = [&state] { return state.haptic_effects.begin()->second.value; };
    const std::int64_t built_in = value();
    // Picks a number sure to differ from the built-in one: 3 becomes 4, and anything else, say 5,
    // becomes 3.
    state.haptic_effects.begin()->second.value = built_in == 3 ? 4 : 3;
    const std::int64_t edited = value();

    // Escape (or Cancel) on either confirmation.
    choose(QStringLiteral("COPY PRESET"), QStringLiteral("Base"), false);
    EXPECT_EQ(state.footer.message, "Copy preset cancelled.");
    EXPECT_EQ(state.footer.details, "Current preset values were not changed.");
    choose(QStringLiteral("COPY PRESET"), QStringLiteral("Restore Original Settings"), false);
    EXPECT_EQ(state.footer.message, "Restore original settings cancelled.");
    // Checked after both refusals, so neither the copy nor the restore may have touched the edited
    // value.
    EXPECT_EQ(value(), edited);
    ASSERT_EQ(dialogs().boxes.size(), 2U);
    EXPECT_EQ(dialogs().boxes[0].title, QStringLiteral("Copy Preset"));
    EXPECT_EQ(dialogs().boxes[0].text,
              QStringLiteral("Copy this preset's settings into the current preset?\n\nCurrent preset: User 1\n"
                             "Copy from: Base"));
    EXPECT_EQ(dialogs().boxes[1].title, QStringLiteral("Restore Original Settings"));
    EXPECT_EQ(dialogs().boxes[1].text,
              QStringLiteral("Restore the current preset to its original built-in settings?\n\nCurrent preset: User 1"));

    choose(QStringLiteral("COPY PRESET"), QStringLiteral("Restore Original Settings"), true);
    // Compared with the value read before the edit, so no built-in number is hard-coded; the
    // effect's key is printed on failure.
    EXPECT_EQ(value(), built_in) << effect;
    EXPECT_EQ(state.selected_preset, "User 1");
    EXPECT_EQ(state.footer.message, "Original settings restored: User 1");
}

TEST_F(SidebarMenusTest, DismissingAnyMenuLeavesStateAndFooterAsTheyWere)
{
    // Known marker values, so that any write to the footer or the unsaved flag would show.
    window().state.footer.message = "before";
    window().state.footer.details = "details before";
    window().state.unsaved_changes = false;
    for (const QString& button :
         {QStringLiteral("SELECT GAME"), QStringLiteral("SELECT PRESET"), QStringLiteral("COPY PRESET")}) {
        choose(button, std::nullopt);
    }
    // Proves that all three menus did open, so the unchanged state below comes from dismissing
    // them.
    EXPECT_EQ(dialogs().menus.size(), 3U);
    EXPECT_TRUE(dialogs().boxes.empty());
    EXPECT_EQ(window().state.footer.message, "before");
    EXPECT_EQ(window().state.footer.details, "details before");
    EXPECT_FALSE(window().state.unsaved_changes);
}

}  // namespace
}  // namespace orv

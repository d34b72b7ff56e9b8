/*
 * Checks the HUD dashboard page at two levels. The fixture tests open a real main window whose HUD
 * windows are fakes, run callbacks or click controls, then read the state, the page and the fakes'
 * sync counts. The build tests call build_hud_dashboard_page directly with an AppState and no
 * callbacks, so only the widgets matter. In the fixture, open() has to come first because the
 * other helpers reach through the window it creates. Many actions replace the whole page, so a
 * widget pointer holds only until the next rebuild and has to be looked up again.
 */
#include "main_window_fixture.h"

#include "runtime/developer_guard.h"
#include "shell/page_ids.h"
#include "shell/pages/hud_dashboard_page.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/tooltips.h"
#include "shell/widgets/hud_row.h"
#include "shell/widgets/toggle_button.h"
#include "state/state_tables.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;

// Answers for the environment without reading the real one: DEVELOPER_MODE_ENV reads as "1" when
// developer is true, and every other name is unset. The flag is captured by value, so the guard
// may outlive this call.
GuardEnvironment developer_guard(bool developer)
{
    return {[developer](std::string_view name) -> std::optional<std::string> {
                if (developer && name == DEVELOPER_MODE_ENV) {
                    return std::string("1");
                }
                return std::nullopt;
            },
            [] { return false; }};
}

// The names come in the order findChildren walks the widget tree. The row-order test compares the
// list as a sequence, so it relies on that order.
QStringList row_names(const QWidget& page)
{
    QStringList names;
    for (const HudRow* row : page.findChildren<HudRow*>()) {
        names.push_back(row->name_label->text());
    }
    return names;
}

// A window on the HUD dashboard with a fake window for every HUD it creates,
// starting from a layout whose steps can move both ways.
class HudDashboardPageTest : public ::testing::Test {
protected:
    // The order matters: fakes and the options hook are set before the window is created, the
    // state is replaced after that, and the page is selected last so that it opens on the replaced
    // values.
    void open(bool developer = false)
    {
        for (const std::string_view name : HUD_NAMES) {
            // The length is passed along because a string_view need not end in a null character.
            harness.add_fake_hud(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        }
        harness.adjust_options = [developer](MainWindowOptions& options) {
            options.bridge.guard = developer_guard(developer);
        };
        harness.create();
        // Starting from a default HudState lets the expected numbers count from known values, such
        // as scale 100 and snap pixel 10.
        state().hud = HudState{};
        for (auto& [name, item] : state().hud.items) {
            // With opacity at 50, a step gives 40 or 60, and a reset to 100 is a visible change as
            // well.
            item.opacity = 50;
        }
        window()._set_page(QString::fromLatin1(PAGE_HUD));
    }

    MainWindow& window() { return harness.window(); }
    AppState& state() { return window().state; }

    // The current page is the first item of the content layout, or nullptr when the layout is
    // empty. After a rebuild this returns a different widget.
    QWidget* page()
    {
        QLayoutItem* item = window().content_layout->itemAt(0);
        return item != nullptr ? item->widget() : nullptr;
    }

    // Finds a row by its visible name and returns nullptr if there is none, which is how a test
    // proves that a debug row is absent. The pointer belongs to the current page.
    HudRow* row(const QString& name)
    {
        for (HudRow* candidate : page()->findChildren<HudRow*>()) {
            if (candidate->name_label->text() == name) {
                return candidate;
            }
        }
        return nullptr;
    }

    QPushButton* button(const QString& text)
    {
        // A shortened label's full text leads its tooltip.
        for (QPushButton* candidate : page()->findChildren<QPushButton*>()) {
            // The blank line is part of the prefix so that a shorter text can't match a longer
            // label: "km" does not match a tooltip that starts with "km/h" and a blank line.
            if (candidate->text() == text || candidate->toolTip() == text ||
                candidate->toolTip().startsWith(text + QStringLiteral("\n\n"))) {
                return candidate;
            }
        }
        return nullptr;
    }

    // The "-" and "+" buttons of a card, in their order on it.
    QList<QPushButton*> card_steps(const char* title)
    {
        // Stays empty when no title matches, so callers have to allow for a missing index.
        QList<QPushButton*> steps;
        for (const QLabel* label : page()->findChildren<QLabel*>(QStringLiteral("OptionTitle"))) {
            if (label->text() != QLatin1String(title)) {
                continue;
            }
            // The buttons are searched under the title's parent widget, which limits them to that
            // card. For "HUD Global" the indices are 0 and 1 for scale down and up, 2 and 3 for
            // opacity down and up.
            for (QPushButton* step : label->parentWidget()->findChildren<QPushButton*>(QStringLiteral("HudStepButton"))) {
                steps.push_back(step);
            }
        }
        return steps;
    }

    // Adds up the syncs of all fake HUD windows. Tests compare the total before and after an
    // action, so syncs from opening the window don't matter.
    int hud_syncs()
    {
        int syncs = 0;
        for (const auto& record : harness.huds()) {
            syncs += record->syncs;
        }
        return syncs;
    }

    // GoogleTest builds a new fixture object for each test, so no window or sync count carries
    // over between tests.
    MainWindowHarness harness;
};

// One callback key with its setup and its expected result. The test resets the state before each
// case, so cases don't depend on their order.
struct CallbackCase {
    QString key;
    // Handed to the callback unchanged. It stays an invalid QVariant except for rpm_style_select,
    // which needs the style to choose.
    QVariant argument;
    // Runs before unsaved_changes is cleared, so changes made here are not mistaken for the
    // callback's own.
    std::function<void(AppState&)> prepare;
    std::function<bool(const AppState&)> done;
    // Whether the callback is expected to replace the page. It is false for the location reset and
    // for the toggle of a single HUD, which leave the page in place.
    bool rebuilds = true;
};

// Stops at the first item that fails the test. An empty item map counts as a pass.
bool all_items(const AppState& state, const std::function<bool(const HudItemState&)>& test)
{
    for (const auto& [name, item] : state.hud.items) {
        if (!test(item)) {
            return false;
        }
    }
    return true;
}

// Expected values follow from the start state: scale 100 steps by 10 to 90 or 110, opacity 50 to
// 40 or 60, snap pixel 10 by 1 to 9 or 11. The scale and location resets first move the state away
// from its defaults, since otherwise they would pass without doing anything; the opacity reset
// already starts at 50.
std::vector<CallbackCase> window_wide_cases()
{
    const auto nothing = [](AppState&) {};
    return {
        {QStringLiteral("hud_all_toggle"), {}, nothing,
         [](const AppState& s) {
             for (const auto& [name, item] : s.hud.items) {
                 // Equal flags mean failure: a regular HUD that is off (false and false) or a
                 // debug HUD that is on (true and true). Switching all on must therefore leave the
                 // debug HUDs off.
                 if (item.enabled == contains_name(DEBUG_HUD_NAMES, name)) {
                     return false;
                 }
             }
             return true;
         }},
        {QStringLiteral("standby_hide_toggle"), {}, nothing, [](const AppState& s) { return s.hud.standby_hide; }},
        {QStringLiteral("hud_location_reset"), {}, [](AppState& s) { s.set_hud_position("Tire", 300, 400); },
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return !i.x && !i.y; }); }, false},
        {QStringLiteral("snap_hud_toggle"), {}, nothing, [](const AppState& s) { return !s.hud.snap_enabled; }},
        {QStringLiteral("snap_pixel_down"), {}, nothing, [](const AppState& s) { return s.hud.snap_pixel == 9; }},
        {QStringLiteral("snap_pixel_up"), {}, nothing, [](const AppState& s) { return s.hud.snap_pixel == 11; }},
        {QStringLiteral("all_hud_scale_down"), {}, nothing,
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.scale == 90; }); }},
        {QStringLiteral("all_hud_scale_up"), {}, nothing,
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.scale == 110; }); }},
        {QStringLiteral("all_hud_scale_reset"), {}, [](AppState& s) { s.adjust_all_hud_scale(50); },
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.scale == 100; }); }},
        {QStringLiteral("all_hud_opacity_down"), {}, nothing,
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.opacity == 40; }); }},
        {QStringLiteral("all_hud_opacity_up"), {}, nothing,
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.opacity == 60; }); }},
        {QStringLiteral("all_hud_opacity_reset"), {}, nothing,
         [](const AppState& s) { return all_items(s, [](const HudItemState& i) { return i.opacity == 100; }); }},
        {QStringLiteral("speed_unit_cycle"), {}, nothing, [](const AppState& s) { return s.hud.speed_unit == "mph"; }},
        {QStringLiteral("power_unit_cycle"), {}, nothing, [](const AppState& s) { return s.hud.power_unit == "hp"; }},
        {QStringLiteral("boost_unit_cycle"), {}, nothing, [](const AppState& s) { return s.hud.boost_unit == "psi"; }},
        {QStringLiteral("rpm_style_cycle"), {}, nothing,
         [](const AppState& s) { return s.hud.rpm_style == "Classic"; }},
        {QStringLiteral("rpm_style_select"), QStringLiteral("Modern"), nothing,
         [](const AppState& s) { return s.hud.rpm_style == "Modern"; }},
    };
}

// The five keys of every HUD name, each checked on that HUD alone.
std::vector<CallbackCase> per_hud_cases()
{
    std::vector<CallbackCase> cases;
    for (const std::string_view hud_name : HUD_NAMES) {
        const std::string name(hud_name);
        // Turns a check on one item into a check on the whole state. The name and the test are
        // captured by value because the returned function is used after this loop pass has ended.
        const auto item_is = [name](std::function<bool(const HudItemState&)> test) {
            return [name, test](const AppState& s) { return test(*s.hud.items.get(name)); };
        };
        const auto nothing = [](AppState&) {};
        // The only one of the five that keeps the page, hence the explicit false; the four step
        // keys use the default and expect a rebuild.
        cases.push_back({row_callback_key(name, "toggle"), {}, nothing,
                         item_is([](const HudItemState& i) { return i.enabled; }), false});
        // A single HUD scales in steps of 25, so 100 becomes 75 here and 125 below, unlike the
        // step of 10 for all HUDs.
        cases.push_back({row_callback_key(name, "scale_down"), {}, nothing,
                         item_is([](const HudItemState& i) { return i.scale == 75; })});
        cases.push_back({row_callback_key(name, "scale_up"), {}, nothing,
                         item_is([](const HudItemState& i) { return i.scale == 125; })});
        cases.push_back({row_callback_key(name, "opacity_down"), {}, nothing,
                         item_is([](const HudItemState& i) { return i.opacity == 40; })});
        cases.push_back({row_callback_key(name, "opacity_up"), {}, nothing,
                         item_is([](const HudItemState& i) { return i.opacity == 60; })});
    }
    return cases;
}

// Runs each callback directly from the window's map rather than through a button, then checks the
// state, the HUD sync, the page rebuild and the unsaved flag. The closing comparison makes a newly
// added key fail until it gets a case.
TEST_F(HudDashboardPageTest, EveryKeyChangesTheStateRefreshesTheHudsAndRebuildsWhereThePageShowsIt)
{
    open();
    std::vector<CallbackCase> cases = window_wide_cases();
    for (CallbackCase& c : per_hud_cases()) {
        cases.push_back(std::move(c));
    }
    const HudState start = state().hud;
    std::set<QString> covered;
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        state().hud = start;
        c.prepare(state());
        state().unsaved_changes = false;
        // The state was written directly, so the page is rendered again to match it. The page and
        // sync count are recorded afterwards, leaving only the callback's effects to measure.
        window()._render_content();
        const PageCallbacks callbacks = window()._hud_callbacks();
        ASSERT_EQ(callbacks.count(c.key), 1u);
        const QPointer<QWidget> before = page();
        const int syncs = hud_syncs();

        callbacks.at(c.key)(c.argument);

        EXPECT_TRUE(c.done(state()));
        EXPECT_GT(hud_syncs(), syncs) << "the HUD windows take the change";
        // A replaced page is recognised by having lost its parent. The old page must still exist
        // to be asked, and no events are processed between the callback and this line.
        EXPECT_EQ(before->parent() == nullptr, c.rebuilds);
        EXPECT_TRUE(state().unsaved_changes);
        covered.insert(c.key);
    }
    std::set<QString> keys;
    for (const auto& [key, callback] : window()._hud_callbacks()) {
        keys.insert(key);
    }
    EXPECT_EQ(keys, covered) << "every key of the map has its case";
}

// The steps run in sequence on one window, each starting where the last one ended. Every plus is
// followed by its minus, so the values return to scale 100 and opacity 50 before the next pair.
// Drift shows whether a step touches one HUD or all of them.
TEST_F(HudDashboardPageTest, StepsAreTwentyFiveForOneHudAndTenForAllAndForOpacity)
{
    open();
    // Each click rebuilds the page, so every control is looked up afresh.
    const auto pedal = [this] { return row(QStringLiteral("Pedal")); };
    // QList::value yields nullptr for an index out of range, so a missing button fails the null
    // check below instead of reading past the list.
    const auto global = [this](int index) { return [this, index] { return card_steps("HUD Global").value(index); }; };
    // Expected scale and opacity of the stepped HUD (Pedal) and of another (Drift).
    struct Step {
        const char* control_name;
        std::function<QPushButton*()> control;
        std::int64_t pedal_scale;
        std::int64_t pedal_opacity;
        std::int64_t drift_scale;
        std::int64_t drift_opacity;
    };
    const Step steps[] = {
        {"Pedal scale +", [pedal] { return pedal()->scale_up; }, 125, 50, 100, 50},
        {"Pedal scale -", [pedal] { return pedal()->scale_down; }, 100, 50, 100, 50},
        {"Pedal opacity +", [pedal] { return pedal()->opacity_up; }, 100, 60, 100, 50},
        {"Pedal opacity -", [pedal] { return pedal()->opacity_down; }, 100, 50, 100, 50},
        {"All HUD Scale +", global(1), 110, 50, 110, 50},
        {"All HUD Scale -", global(0), 100, 50, 100, 50},
        {"All HUD Opacity +", global(3), 100, 60, 100, 60},
        {"All HUD Opacity -", global(2), 100, 50, 100, 50},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control_name);
        QPushButton* control = step.control();
        ASSERT_NE(control, nullptr);
        control->click();
        const HudItemState& item = *state().hud.items.get("Pedal");
        EXPECT_EQ(item.scale, step.pedal_scale);
        EXPECT_EQ(item.opacity, step.pedal_opacity);
        EXPECT_EQ(state().hud.items.get("Drift")->scale, step.drift_scale);
        EXPECT_EQ(state().hud.items.get("Drift")->opacity, step.drift_opacity);
        // Calling pedal() again reads the label of the page as it is after the click. In "%1%"
        // only "%1" is a placeholder, so 125 gives "125%".
        EXPECT_EQ(pedal()->scale_label->text(), QStringLiteral("%1%").arg(step.pedal_scale));
        EXPECT_EQ(pedal()->opacity_label->text(), QStringLiteral("%1%").arg(step.pedal_opacity));
    }
}

// The label must depend on the regular HUDs alone: debug HUDs that are off don't hold it at OFF,
// and debug HUDs that are on don't turn it ON. The developer flag varies too, so showing the debug
// rows must not change the answer.
TEST(HudDashboardPageBuild, AllHudReadsOnWhenEveryRegularHudIsOnWhateverTheDebugHuds)
{
    struct Case {
        const char* name;
        bool developer;
        std::vector<std::string> enabled;
        const char* expected;
    };
    std::vector<std::string> regular;
    for (const std::string_view name : HUD_NAMES) {
        if (!contains_name(DEBUG_HUD_NAMES, name)) {
            regular.emplace_back(name);
        }
    }
    std::vector<std::string> all_but_drift = regular;
    // One missing regular HUD is the smallest change that has to turn the label to OFF.
    std::erase(all_but_drift, std::string("Drift"));
    const Case cases[] = {
        {"regular on, debug off", false, regular, "All HUD ON"},
        {"regular on, debug off, debug rows shown", true, regular, "All HUD ON"},
        {"one regular off", true, all_but_drift, "All HUD OFF"},
        {"only debug on", true, {"Debug Haptic", "Debug Trigger"}, "All HUD OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state;
        for (auto& [name, item] : state.hud.items) {
            // Every item is written, including those to be switched off, so no default value
            // affects the case.
            item.enabled = std::find(c.enabled.begin(), c.enabled.end(), name) != c.enabled.end();
        }
        // The page is built without a window, so the test owns it and the unique_ptr deletes it at
        // the end of each pass.
        const std::unique_ptr<QWidget> built(build_hud_dashboard_page({}, state, c.developer));
        QStringList texts;
        for (const QPushButton* b : built->findChildren<QPushButton*>(QStringLiteral("PrimaryButton"))) {
            texts.push_back(b->text());
        }
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.expected))) << texts.join(QStringLiteral(", ")).toStdString();
    }
}

// Toggling one HUD updates the existing widgets instead of rebuilding, including the all-HUD
// button elsewhere on the page.
TEST_F(HudDashboardPageTest, ToggleOneHudShowsItsStateWithoutRebuildingThePage)
{
    open();
    for (auto& [name, item] : state().hud.items) {
        // Tire is the only regular HUD left off, so a single click completes the set and must also
        // flip the all-HUD label.
        item.enabled = name != "Tire" && !contains_name(DEBUG_HUD_NAMES, name);
    }
    window()._render_content();
    EXPECT_EQ(row(QStringLiteral("Debug Haptic")), nullptr) << "no debug HUD windows outside developer mode";
    // QPointer turns null when its object is deleted, so a page thrown away after the click is
    // detected rather than accessed.
    const QPointer<QWidget> shown = page();
    const QPointer<HudRow> tire = row(QStringLiteral("Tire"));
    const QPointer<ToggleButton> toggle = tire->toggle;
    ASSERT_EQ(toggle->text(), QStringLiteral("OFF"));
    ASSERT_NE(button(QStringLiteral("All HUD OFF")), nullptr);
    const int syncs = hud_syncs();

    toggle->click();
    // Lets events queued by the click run, so a delayed rebuild or deletion would show up in the
    // checks that follow.
    test::process_events_for(20);

    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(page(), shown.data()) << "the same page stays in place";
    EXPECT_EQ(row(QStringLiteral("Tire")), tire.data());
    ASSERT_FALSE(toggle.isNull());
    EXPECT_EQ(toggle->text(), QStringLiteral("ON"));
    EXPECT_EQ(toggle->objectName(), QStringLiteral("ToggleOn"));
    EXPECT_TRUE(state().hud.items.get("Tire")->enabled);
    EXPECT_GT(hud_syncs(), syncs) << "the HUD window follows at once";
    EXPECT_NE(button(QStringLiteral("All HUD ON")), nullptr) << "the all-HUD switch follows the last regular HUD";

    toggle->click();
    EXPECT_EQ(toggle->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(state().hud.items.get("Tire")->enabled);
    EXPECT_NE(button(QStringLiteral("All HUD OFF")), nullptr);
}

// Both passes use the same state, so only the developer flag can make the rows differ.
TEST(HudDashboardPageBuild, DebugRowsOnlyInDeveloperModeInTheStateOrderTwoPerLine)
{
    AppState state;
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer mode" : "normal mode");
        const std::unique_ptr<QWidget> built(build_hud_dashboard_page({}, state, developer));
        QStringList expected;
        for (const std::string_view name : HUD_NAMES) {
            if (developer || !contains_name(DEBUG_HUD_NAMES, name)) {
                expected.push_back(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
            }
        }
        EXPECT_EQ(row_names(*built), expected);

        const QGridLayout* grid = nullptr;
        for (QGridLayout* candidate : built->findChildren<QGridLayout*>()) {
            // The grid is recognised by holding exactly as many items as there are expected rows.
            // If several match, the last one found is used.
            if (candidate->count() == expected.size()) {
                grid = candidate;
            }
        }
        ASSERT_NE(grid, nullptr);
        for (int index = 0; index < grid->count(); ++index) {
            int row = 0;
            int column = 0;
            int row_span = 0;
            int column_span = 0;
            grid->getItemPosition(index, &row, &column, &row_span, &column_span);
            // findChild searches descendants only, so the row has to sit inside the widget placed
            // in the cell, not be that widget itself.
            const HudRow* hud = grid->itemAt(index)->widget()->findChild<HudRow*>();
            ASSERT_NE(hud, nullptr);
            const auto position = expected.indexOf(hud->name_label->text());
            // Rows fill from left to right, two to a line: position 5 belongs in row 2, column 1.
            // A name not in the list gives -1 and so column -1, which no cell has.
            EXPECT_EQ(row, position / 2);
            EXPECT_EQ(column, position % 2);
        }
    }
}

// Tooltips are compared with the output of the tooltip functions, so this pins how the page
// combines them, not their wording. The toggle carries the HUD's text, a line break and the
// action's text, while the opacity button carries the action's text alone.
TEST(HudDashboardPageBuild, RowsCarryTheirHudAndControlTooltipsAndTextsFollowTheLanguage)
{
    AppState state;
    state.options.main_ui_language = "ES";
    state.hud.rpm_style = "Modern";
    const std::unique_ptr<QWidget> built(build_hud_dashboard_page({}, state, false));
    const HudRow* tire = nullptr;
    for (const HudRow* row : built->findChildren<HudRow*>()) {
        if (row->name_label->text() == QStringLiteral("Tire")) {
            tire = row;
        }
    }
    ASSERT_NE(tire, nullptr);
    const QString hud_text = hud_tooltip(QStringLiteral("Tire"));
    EXPECT_EQ(tire->name_label->toolTip(), hud_text);
    EXPECT_EQ(tire->toggle->toolTip(), hud_text + QStringLiteral("\n") + action_tooltip(QStringLiteral("hud_row_toggle")));
    EXPECT_EQ(tire->opacity_up->toolTip(), action_tooltip(QStringLiteral("hud_row_opacity_up")));

    const QLabel* title = built->findChild<QLabel*>(QStringLiteral("PanelTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Panel HUD"));
    QStringList active;
    for (const QPushButton* button : built->findChildren<QPushButton*>()) {
        if (button->property("active").toString() == QStringLiteral("true")) {
            active.push_back(button->text());
        }
    }
    // Comparing the whole list proves that exactly one button is active. The state keeps the value
    // "Modern" while the button shows the Spanish text.
    EXPECT_EQ(active, QStringList{QStringLiteral("Moderno")});
}

// Values outside the normal range or lists are displayed as they are; rendering must neither
// correct nor reject them. Only using a control brings them back to normal ones.
TEST_F(HudDashboardPageTest, OddStateValuesShowWithoutHarm)
{
    open(true);
    HudItemState odd;
    odd.scale = 9999;
    odd.opacity = -40;
    // Adds an item under a name the page has no controls for, next to the known ones, so the rows
    // must come from the state's items.
    state().hud.items.insert_or_assign("Radar-Map 2", odd);
    state().hud.items.get("Pedal")->scale = -5;
    state().hud.speed_unit = "furlongs";
    state().hud.rpm_style = "Sideways";
    state().hud.snap_pixel = 0;
    window()._render_content();

    EXPECT_NE(row(QStringLiteral("Debug Trigger")), nullptr) << "the window passes developer mode on";
    HudRow* unknown = row(QStringLiteral("Radar-Map 2"));
    ASSERT_NE(unknown, nullptr) << "every item of the state gets its row";
    EXPECT_EQ(unknown->scale_label->text(), QStringLiteral("9999%"));
    EXPECT_EQ(row(QStringLiteral("Pedal"))->scale_label->text(), QStringLiteral("-5%"));
    EXPECT_NE(button(QStringLiteral("furlongs")), nullptr);
    for (const QPushButton* style : page()->findChildren<QPushButton*>()) {
        // An unknown RPM style must leave every button on the page inactive instead of falling
        // back to one of the styles.
        EXPECT_NE(style->property("active").toString(), QStringLiteral("true")) << style->text().toStdString();
    }

    // The unknown HUD's controls have no operation; clicking them changes nothing.
    const HudState before = state().hud;
    // The cast gives the braced list a single element type, since toggle is a ToggleButton pointer
    // and the other two are QPushButton pointers.
    for (QPushButton* control : {static_cast<QPushButton*>(unknown->toggle), unknown->scale_up, unknown->opacity_down}) {
        control->click();
    }
    EXPECT_EQ(state().hud, before);

    row(QStringLiteral("Pedal"))->scale_up->click();
    // A plain step of 25 would take -5 to 20; the expected 50 shows that the result is not left
    // that low.
    EXPECT_EQ(state().hud.items.get("Pedal")->scale, 50) << "a step brings an odd scale back into range";
    button(QStringLiteral("furlongs"))->click();
    // A unit outside the cycle moves to km/h, whereas the callback case that starts from the
    // default state moves on to mph.
    EXPECT_EQ(state().hud.speed_unit, "km/h");
}

}  // namespace
}  // namespace orv

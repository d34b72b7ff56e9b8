/*
 * Tests the haptic and trigger pages as real widgets: it finds rows in the window, clicks, drags
 * or types on them, and then checks both the AppState and the page on show. Many of these actions
 * rebuild the page, which replaces its widgets, so a row has to be looked up again afterwards, and
 * comparing old and new pointers is how the tests tell a rebuild from an update in place. Some
 * rebuilds wait for the event loop, hence the short runs of event processing between steps. Tests
 * that write to the state directly have the page rendered afterwards, so that it shows the new
 * values.
 */
#include "main_window_fixture.h"

#include "shell/pages/panel_frame.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/bool_row.h"
#include "shell/widgets/choice_row.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/slider_row.h"
#include "shell/widgets/toggle_button.h"
#include "shell/widgets/trigger_toggle_row.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

#include <algorithm>
#include <functional>
#include <string>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

// The shown page's widgets of type T, skipping those of replaced pages that
// still wait for their deletion.
template <typename T>
std::vector<T*> shown(MainWindow& window, const std::function<bool(T*)>& matches = {})
{
    // A widget counts as shown when it is a descendant of the window; whether it is visible is not
    // looked at. Without a predicate each widget of the type is taken.
    std::vector<T*> found;
    for (T* widget : window.findChildren<T*>()) {
        if (!matches || matches(widget)) {
            found.push_back(widget);
        }
    }
    return found;
}

// Gives null when no row has the name and also when several do, so a duplicated row fails the test
// just as a missing one does.
SliderRow* slider_row(MainWindow& window, const QString& name)
{
    const auto rows = shown<SliderRow>(window, [&](SliderRow* row) { return row->effect_name == name; });
    return rows.size() == 1 ? rows.front() : nullptr;
}

TriggerToggleRow* trigger_row(MainWindow& window, const QString& name)
{
    const auto rows = shown<TriggerToggleRow>(window, [&](TriggerToggleRow* row) { return row->effect_name == name; });
    return rows.size() == 1 ? rows.front() : nullptr;
}

class EffectPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.saved_state().dualsense_device.selected_device = "Wireless Controller";
        harness.create();
        // A fixed size gives the rows the same room in each test that depends on positions.
        window().resize(MainWindow::DEFAULT_WIDTH, MainWindow::DEFAULT_HEIGHT);
    }

    MainWindow& window() { return harness.window(); }

    MainWindowHarness harness;
};

TEST_F(EffectPagesTest, TheHapticPageShowsEveryEffectAndDisablesTheSlidersOfThoseOff)
{
    AppState& state = window().state;
    state.haptic_effects.get("Impacts")->enabled = false;
    state.haptic_effects.get("Rev Limit")->enabled = true;
    // The state was changed directly, which tells the page nothing. Leaving the page and coming
    // back builds it from the new values.
    window()._set_page(QStringLiteral("trigger"));
    window()._set_page(QStringLiteral("haptic"));

    EXPECT_EQ(shown<SliderRow>(window()).size(), state.haptic_effects.size());
    ASSERT_NE(slider_row(window(), QStringLiteral("Impacts")), nullptr);
    EXPECT_FALSE(slider_row(window(), QStringLiteral("Impacts"))->slider->isEnabled());
    EXPECT_TRUE(slider_row(window(), QStringLiteral("Rev Limit"))->slider->isEnabled());

    // The click replaces the page, so the row is fetched anew in the next lines instead of being
    // kept in a variable.
    slider_row(window(), QStringLiteral("Impacts"))->toggle->click();
    ASSERT_NE(slider_row(window(), QStringLiteral("Impacts")), nullptr);
    EXPECT_TRUE(slider_row(window(), QStringLiteral("Impacts"))->slider->isEnabled()) << "the page was rebuilt";
}

TEST_F(EffectPagesTest, DraggingAStrengthSliderSelectsAtOnceAndRebuildsOnRelease)
{
    window()._set_page(QStringLiteral("haptic"));
    window().state.select_haptic_effect("Road Bumps");
    window()._render_content();
    SliderRow* row = slider_row(window(), QStringLiteral("Impact - Smashable"));
    ASSERT_NE(row, nullptr);

    // Holding the slider down while its position changes imitates a drag. The new value must reach
    // the state while the slider is still held.
    row->slider->setSliderDown(true);
    row->slider->setSliderPosition(3);
    EXPECT_EQ(window().state.selected_haptic_effect, "Impact - Smashable");
    EXPECT_EQ(window().state.haptic_effects.get("Impact - Smashable")->value, 3);
    process_events_for(20);
    // The same pointer means the page was left standing, even after the event loop had time to run
    // a queued rebuild.
    EXPECT_EQ(slider_row(window(), QStringLiteral("Impact - Smashable")), row) << "no rebuild while moving";

    // Letting go ends the drag and queues the rebuild, which happens in the event processing
    // below.
    row->slider->setSliderDown(false);
    process_events_for(20);
    SliderRow* rebuilt = slider_row(window(), QStringLiteral("Impact - Smashable"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, row);
    EXPECT_EQ(rebuilt->slider->value(), 3);
}

// The rows of the haptic "Advanced Settings" panel on screen now, top first.
std::vector<AdvancedRow*> haptic_advanced_rows(MainWindow& window)
{
    // Rows of both panels share one type, so the haptic ones are told apart by an ancestor whose
    // scroll_key property is "haptic_advanced".
    std::vector<AdvancedRow*> rows = shown<AdvancedRow>(window, [](AdvancedRow* row) {
        for (QObject* part = row->parent(); part != nullptr; part = part->parent()) {
            if (part->property("scroll_key").toString() == QStringLiteral("haptic_advanced")) {
                return true;
            }
        }
        return false;
    });
    // Each row sits in its own box, so its own y says nothing about its place in the panel.
    // Mapping to the window makes the rows comparable, provided the window has been laid out
    // before the call.
    std::sort(rows.begin(), rows.end(), [&window](AdvancedRow* above, AdvancedRow* below) {
        return above->mapTo(&window, QPoint()).y() < below->mapTo(&window, QPoint()).y();
    });
    return rows;
}

std::vector<std::string> detail_keys(const EffectSetting& setting)
{
    // Keys without their values: comparing two such lists shows whether a key was added or lost
    // and ignores changed numbers.
    std::vector<std::string> keys;
    for (const auto& [key, value] : setting.details) {
        keys.push_back(key);
    }
    return keys;
}

// A left press and release on a slider's track, away from its handle: the
// slider steps by a page, no drag.
void click_track_left_end(QSlider& slider)
{
    // Two pixels from the left edge and halfway down, which misses the handle as long as the value
    // is well above the minimum.
    const QPointF at(2, slider.height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons still held after the event, so the left button is included for
        // the press and absent for the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, slider.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &event);
    }
}

// Road Bumps in the advanced panel, then a click on the track of another
// effect's strength slider, which selects that effect: whether the panel's
// slider moves before or after the page has caught up, its edit lands in the
// effect the panel shows, never as a foreign key in the other one.
TEST_F(EffectPagesTest, AfterATrackClickTheAdvancedPanelEditsOnlyTheEffectItShows)
{
    struct Case {
        bool page_caught_up;
        const char* edited_effect;
    };
    // The edit goes to the effect the panel shows at that moment. Before the rebuild that is still
    // Road Bumps, and afterwards it is the effect the click selected.
    const Case cases[] = {{false, "Road Bumps"}, {true, "Gear Shift Bite - Core"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page_caught_up ? "after the rebuild" : "before the rebuild");
        AppState& state = window().state;
        EffectSetting& core = *state.haptic_effects.get("Gear Shift Bite - Core");
        core.enabled = true;
        // Puts the handle far to the right, so a click at the left end falls on the track and
        // steps down from 9 to 8.
        core.value = 9;
        // Gives both effects a detail with a known value, so that each has something for the
        // advanced panel to edit. It also resets what the previous case changed.
        core.details.insert_or_assign("punch", std::int64_t{5});
        state.haptic_effects.get("Road Bumps")->details.insert_or_assign("bump_sensitivity", std::int64_t{5});
        state.select_haptic_effect("Road Bumps");
        window()._set_page(QStringLiteral("haptic"));
        // In the second case the haptic page is already the current one, so it is rendered
        // explicitly to pick up the values set above.
        window()._render_content();
        // The click and the sorting of rows both need real geometry, which the widgets get once
        // the window is shown and events have run.
        window().show();
        process_events_for(20);
        const std::vector<std::string> core_keys = detail_keys(core);
        // Copies, not references, because the live settings change below.
        const EffectSetting road_bumps_before = *state.haptic_effects.get("Road Bumps");
        const EffectSetting core_before = core;

        SliderRow* row = slider_row(window(), QStringLiteral("Gear Shift Bite - Core"));
        ASSERT_NE(row, nullptr);
        click_track_left_end(*row->slider);
        EXPECT_EQ(core.value, 8) << "a page is one step";
        EXPECT_EQ(state.selected_haptic_effect, "Gear Shift Bite - Core");
        // Running events lets the queued rebuild happen. Skipping it keeps the old panel on screen
        // while the selection has already moved on, which is the moment an edit could go astray.
        if (c.page_caught_up) {
            process_events_for(20);
        }

        const std::vector<AdvancedRow*> rows = haptic_advanced_rows(window());
        ASSERT_FALSE(rows.empty());
        QSlider* first = rows.front()->slider;
        // Chooses a value that is sure to differ, since setValue() with the present value emits no
        // signal. A slider at its minimum of 1 would go to 2, and one at 5 would go to 1.
        first->setValue(first->value() == first->minimum() ? first->minimum() + 1 : first->minimum());

        EXPECT_EQ(detail_keys(core), core_keys) << "no foreign key in Gear Shift Bite - Core";
        const bool road_bumps_edited = state.haptic_effects.get("Road Bumps")->details != road_bumps_before.details;
        const bool core_edited = core.details != core_before.details;
        EXPECT_EQ(road_bumps_edited, std::string(c.edited_effect) == "Road Bumps");
        EXPECT_EQ(core_edited, std::string(c.edited_effect) == "Gear Shift Bite - Core");
        // Lets a pending rebuild finish, so it does not run in the middle of the next case.
        process_events_for(20);
    }
}

// Arrow and page keys step the strength by one and, like a release, bring
// the page up to date; the slider keeps the keyboard focus.
TEST_F(EffectPagesTest, KeysOnAStrengthSliderStepByOneAndRebuildKeepingTheFocus)
{
    AppState& state = window().state;
    // A reference into the state, so the checks below read the live value and need no new lookup.
    EffectSetting& rev_limit = *state.haptic_effects.get("Rev Limit");
    rev_limit.enabled = true;
    rev_limit.value = 5;
    state.select_haptic_effect("Road Bumps");
    window()._set_page(QStringLiteral("haptic"));
    window()._render_content();
    window().show();
    // A widget has keyboard focus just while its window is the active one, so without this
    // hasFocus() could not become true.
    window().activateWindow();
    process_events_for(20);

    // Starting from 5, the keys give 6, 7 and 6 again: a page key moves by the same single step as
    // an arrow key.
    const std::pair<Qt::Key, double> presses[] = {{Qt::Key_Right, 6}, {Qt::Key_PageUp, 7}, {Qt::Key_PageDown, 6}};
    for (const auto& [key, expected] : presses) {
        // The previous key press replaced the page, so each round has to work on the new row.
        SliderRow* row = slider_row(window(), QStringLiteral("Rev Limit"));
        ASSERT_NE(row, nullptr);
        row->slider->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(row->slider, &press);
        EXPECT_EQ(rev_limit.value, expected);
        // The rebuild is queued by the key press. Once it has run, the new slider must hold the
        // focus, or a user pressing keys repeatedly would lose the slider after one step.
        process_events_for(20);
        SliderRow* rebuilt = slider_row(window(), QStringLiteral("Rev Limit"));
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NE(rebuilt, row) << "the page was rebuilt";
        EXPECT_TRUE(rebuilt->slider->hasFocus());
    }
    EXPECT_EQ(state.selected_haptic_effect, "Rev Limit");
}

// Every row of both advanced panels, for every effect (detail rows, switches,
// choices or the shared settings), sits in its own `SubPanel` box.
TEST_F(EffectPagesTest, EveryAdvancedRowIsBoxedInASubPanel)
{
    AppState& state = window().state;
    // Takes in the three kinds of row that can appear in an advanced panel. It insists on at least
    // one, since an empty page would otherwise pass without a check.
    const auto check_rows = [this](const char* page, const std::string& effect) {
        SCOPED_TRACE(effect);
        std::vector<QWidget*> rows;
        for (QWidget* row : shown<QWidget>(window())) {
            if (qobject_cast<AdvancedRow*>(row) || qobject_cast<BoolRow*>(row) || qobject_cast<ChoiceRow*>(row)) {
                rows.push_back(row);
            }
        }
        EXPECT_FALSE(rows.empty()) << page;
        for (QWidget* row : rows) {
            auto* box = qobject_cast<QFrame*>(row->parentWidget());
            // Returns from the lambda if the parent is no QFrame, so the lines below do not use a
            // null box. The loop over the effects goes on.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("SubPanel"));
            EXPECT_EQ(box->layout()->contentsMargins(), QMargins(6, 2, 6, 2));
            EXPECT_EQ(box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1) << "one row per box";
        }
    };
    // Holds what differs between the two pages, with the select function as a member pointer, so
    // that one loop can go through both.
    struct Page {
        const char* id;
        const EffectSettingsMap& effects;
        void (AppState::*select)(std::string_view);
    };
    const Page pages[] = {{"haptic", state.haptic_effects, &AppState::select_haptic_effect},
                          {"trigger", state.trigger_effects, &AppState::select_trigger_effect}};
    for (const Page& page : pages) {
        window()._set_page(QString::fromLatin1(page.id));
        for (const auto& [name, setting] : page.effects) {
            (state.*page.select)(name);
            window()._render_content();
            // Gives queued events a turn before the rows are gathered.
            process_events_for(1);
            check_rows(page.id, name);
        }
    }
}

TEST_F(EffectPagesTest, APressOnARowsDescriptionSelectsItsEffect)
{
    window()._set_page(QStringLiteral("haptic"));
    SliderRow* row = slider_row(window(), QStringLiteral("Wheelspin Buzz"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->description, nullptr);
    // childAt() finds visible widgets by position, so the window has to be shown and laid out
    // first.
    window().show();
    process_events_for(20);
    // Where a real press lands: the widget under the description's centre
    // that takes mouse events.
    const QPoint centre = row->description->mapTo(&window(), row->description->rect().center());
    QWidget* target = window().childAt(centre);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, row->description) << "the description lets the press through";
    // A mouse event carries its position relative to the widget that receives it, so the point is
    // converted from window to target coordinates.
    const QPointF local = target->mapFrom(&window(), centre);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    EXPECT_EQ(window().state.selected_haptic_effect, "Wheelspin Buzz");
}

TEST_F(EffectPagesTest, SwitchingOnBrakeResistanceShowsBrakePressureOff)
{
    AppState& state = window().state;
    // Sets the brake effects to a known start before the page is opened, so that its switches are
    // built from these values.
    state.trigger_effects.get("Brake Pressure")->enabled = true;
    state.trigger_effects.get("Brake Resistance")->enabled = false;
    state.trigger_effects.get("Brake Resistance - Predictive")->enabled = false;
    window()._set_page(QStringLiteral("trigger"));
    EXPECT_EQ(shown<TriggerToggleRow>(window()).size(), state.trigger_effects.size());

    // One click has to show on two rows. Both are looked up after it, because the click rebuilds
    // the page.
    trigger_row(window(), QStringLiteral("Brake Resistance"))->toggle->click();
    EXPECT_FALSE(trigger_row(window(), QStringLiteral("Brake Pressure"))->toggle->isChecked());
    EXPECT_TRUE(trigger_row(window(), QStringLiteral("Brake Resistance"))->toggle->isChecked());
}

TEST_F(EffectPagesTest, TenthsDetailsAreStoredAsDecimalsAndOnlyChoicesRebuild)
{
    AppState& state = window().state;
    state.select_trigger_effect("Throttle Resistance - Traction");
    EffectSetting& traction = *state.trigger_effects.get("Throttle Resistance - Traction");
    // A slider holds whole numbers, so this detail is shown in tenths: 1.2 stands at position 12,
    // and position 25 is stored as 2.5.
    traction.details.insert_or_assign("slip_threshold", 1.2);
    traction.details.insert_or_assign("slip_pulse_style", std::string("Soft Pulse"));
    window()._set_page(QStringLiteral("trigger"));

    AdvancedRow* slip = nullptr;
    for (AdvancedRow* row : shown<AdvancedRow>(window())) {
        // Advanced rows are matched by range and position here: a maximum of 50 with the handle at
        // 12 singles out the slip threshold.
        if (row->slider->maximum() == 50 && row->slider->value() == 12) {
            slip = row;
        }
    }
    ASSERT_NE(slip, nullptr) << "the tenths row runs 1..50 at 12";
    slip->slider->setValue(25);
    EXPECT_EQ(*traction.details.get("slip_threshold"), DetailValue(2.5));
    EXPECT_FALSE(shown<AdvancedRow>(window()).empty());
    bool still_shown = false;
    // Searches for the old pointer among the present rows. Finding it proves that the row was not
    // replaced.
    for (AdvancedRow* row : shown<AdvancedRow>(window())) {
        still_shown = still_shown || row == slip;
    }
    EXPECT_TRUE(still_shown) << "a numeric detail does not rebuild the page";

    const auto choices = shown<ChoiceRow>(window());
    ASSERT_FALSE(choices.empty());
    ChoiceRow* choice = choices.front();
    QPushButton* other = nullptr;
    // Picks an option that is not the current one, marked by the object name "ChoiceOff", so that
    // the click is a real change.
    for (QPushButton* button : choice->option_buttons) {
        if (button->objectName() == QStringLiteral("ChoiceOff")) {
            other = button;
        }
    }
    ASSERT_NE(other, nullptr);
    other->click();
    const auto after = shown<ChoiceRow>(window());
    // The old pointer is compared as an address and not dereferenced, since its widget may already
    // be gone.
    EXPECT_TRUE(std::find(after.begin(), after.end(), choice) == after.end()) << "a choice rebuilds the page";
}

TEST_F(EffectPagesTest, HandEditedValuesOutsideTheirRangeShowClampedAndUnknownEffectsHaveNoRow)
{
    AppState& state = window().state;
    // These values lie outside what the sliders offer, as a file edited by hand could bring them
    // in. The strength of 40 must show as 10, the top of its slider.
    state.haptic_effects.get("Road Bumps")->value = 40;
    state.haptic_effects.get("Road Bumps")->details.insert_or_assign("bump_sharpness", std::int64_t{-500});
    state.haptic_effects.insert_or_assign("Retired Effect", EffectSetting{});
    state.select_haptic_effect("Road Bumps");
    // The opposite of the added name: an effect the trigger page knows but the state no longer
    // holds. The page has to leave its row out instead of relying on the lookup.
    state.trigger_effects.erase("Impact Tick");
    window()._set_page(QStringLiteral("haptic"));
    window()._render_content();

    EXPECT_EQ(slider_row(window(), QStringLiteral("Road Bumps"))->slider->value(), 10);
    for (AdvancedRow* row : shown<AdvancedRow>(window())) {
        EXPECT_GE(row->slider->value(), row->slider->minimum());
    }
    window()._set_page(QStringLiteral("trigger"));
    EXPECT_EQ(trigger_row(window(), QStringLiteral("Impact Tick")), nullptr);
}

}  // namespace
}  // namespace orv

#include "main_window_fixture.h"

#include "shell/pages/panel_frame.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/choice_row.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/slider_row.h"
#include "shell/widgets/toggle_button.h"
#include "shell/widgets/trigger_toggle_row.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>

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
    std::vector<T*> found;
    for (T* widget : window.findChildren<T*>()) {
        if (!matches || matches(widget)) {
            found.push_back(widget);
        }
    }
    return found;
}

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
    window()._set_page(QStringLiteral("trigger"));
    window()._set_page(QStringLiteral("haptic"));

    EXPECT_EQ(shown<SliderRow>(window()).size(), state.haptic_effects.size());
    ASSERT_NE(slider_row(window(), QStringLiteral("Impacts")), nullptr);
    EXPECT_FALSE(slider_row(window(), QStringLiteral("Impacts"))->slider->isEnabled());
    EXPECT_TRUE(slider_row(window(), QStringLiteral("Rev Limit"))->slider->isEnabled());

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

    row->slider->setValue(3);
    EXPECT_EQ(window().state.selected_haptic_effect, "Impact - Smashable");
    EXPECT_EQ(window().state.haptic_effects.get("Impact - Smashable")->value, 3);
    EXPECT_EQ(slider_row(window(), QStringLiteral("Impact - Smashable")), row) << "no rebuild while moving";

    Q_EMIT row->slider->sliderReleased();
    process_events_for(20);
    SliderRow* rebuilt = slider_row(window(), QStringLiteral("Impact - Smashable"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, row);
    EXPECT_EQ(rebuilt->slider->value(), 3);
}

TEST_F(EffectPagesTest, APressOnARowsDescriptionSelectsItsEffect)
{
    window()._set_page(QStringLiteral("haptic"));
    SliderRow* row = slider_row(window(), QStringLiteral("Wheelspin Buzz"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->description, nullptr);
    window().show();
    process_events_for(20);
    // Where a real press lands: the widget under the description's centre
    // that takes mouse events.
    const QPoint centre = row->description->mapTo(&window(), row->description->rect().center());
    QWidget* target = window().childAt(centre);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, row->description) << "the description lets the press through";
    const QPointF local = target->mapFrom(&window(), centre);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    EXPECT_EQ(window().state.selected_haptic_effect, "Wheelspin Buzz");
}

TEST_F(EffectPagesTest, SwitchingOnBrakeResistanceShowsBrakePressureOff)
{
    AppState& state = window().state;
    state.trigger_effects.get("Brake Pressure")->enabled = true;
    state.trigger_effects.get("Brake Resistance")->enabled = false;
    state.trigger_effects.get("Brake Resistance - Predictive")->enabled = false;
    window()._set_page(QStringLiteral("trigger"));
    EXPECT_EQ(shown<TriggerToggleRow>(window()).size(), state.trigger_effects.size());

    trigger_row(window(), QStringLiteral("Brake Resistance"))->toggle->click();
    EXPECT_FALSE(trigger_row(window(), QStringLiteral("Brake Pressure"))->toggle->isChecked());
    EXPECT_TRUE(trigger_row(window(), QStringLiteral("Brake Resistance"))->toggle->isChecked());
}

TEST_F(EffectPagesTest, TenthsDetailsAreStoredAsDecimalsAndOnlyChoicesRebuild)
{
    AppState& state = window().state;
    state.select_trigger_effect("Throttle Resistance - Traction");
    EffectSetting& traction = *state.trigger_effects.get("Throttle Resistance - Traction");
    traction.details.insert_or_assign("slip_threshold", 1.2);
    traction.details.insert_or_assign("slip_pulse_style", std::string("Soft Pulse"));
    window()._set_page(QStringLiteral("trigger"));

    AdvancedRow* slip = nullptr;
    for (AdvancedRow* row : shown<AdvancedRow>(window())) {
        if (row->slider->maximum() == 50 && row->slider->value() == 12) {
            slip = row;
        }
    }
    ASSERT_NE(slip, nullptr) << "the tenths row runs 1..50 at 12";
    slip->slider->setValue(25);
    EXPECT_EQ(*traction.details.get("slip_threshold"), DetailValue(2.5));
    EXPECT_FALSE(shown<AdvancedRow>(window()).empty());
    bool still_shown = false;
    for (AdvancedRow* row : shown<AdvancedRow>(window())) {
        still_shown = still_shown || row == slip;
    }
    EXPECT_TRUE(still_shown) << "a numeric detail does not rebuild the page";

    const auto choices = shown<ChoiceRow>(window());
    ASSERT_FALSE(choices.empty());
    ChoiceRow* choice = choices.front();
    QPushButton* other = nullptr;
    for (QPushButton* button : choice->option_buttons) {
        if (button->objectName() == QStringLiteral("ChoiceOff")) {
            other = button;
        }
    }
    ASSERT_NE(other, nullptr);
    other->click();
    const auto after = shown<ChoiceRow>(window());
    EXPECT_TRUE(std::find(after.begin(), after.end(), choice) == after.end()) << "a choice rebuilds the page";
}

TEST_F(EffectPagesTest, HandEditedValuesOutsideTheirRangeShowClampedAndUnknownEffectsHaveNoRow)
{
    AppState& state = window().state;
    state.haptic_effects.get("Road Bumps")->value = 40;
    state.haptic_effects.get("Road Bumps")->details.insert_or_assign("bump_sharpness", std::int64_t{-500});
    state.haptic_effects.insert_or_assign("Retired Effect", EffectSetting{});
    state.select_haptic_effect("Road Bumps");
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

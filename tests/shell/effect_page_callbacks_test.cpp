/*
 * Tests the callbacks that the haptic and trigger pages hand to their widgets, called by key
 * without building the real pages. A callback changes the window's AppState and may rebuild the
 * page; the fixture swaps in a page builder that counts, so each test can say whether an edit
 * rebuilds at once, later or not at all. Text and key helpers are tested on their own first. The
 * last tests go further, sending telemetry through the engine to see that a switched-off effect
 * stays silent, and driving the low boost dialog from opening to closing.
 */
#include "main_window_fixture.h"

#include "shell/pages/haptic_low_boost_dialog.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/low_boost_texts.h"
#include "telemetry/telemetry_packet_writer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVariantList>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

TEST(RowKeys, NamesBecomeLowerCaseKeysWithoutDashesOrSlashes)
{
    // A dash is dropped but the spaces on both sides of it each become an underscore, which is why
    // " - " leaves two. A slash goes without a trace, so "L2/R2" becomes "l2r2".
    const std::vector<std::pair<std::string, QString>> cases = {
        {"Gear Shift Bite - Core", QStringLiteral("gear_shift_bite__core")},
        {"Throttle Resistance - Traction", QStringLiteral("throttle_resistance__traction")},
        {"Low Bump Hz", QStringLiteral("low_bump_hz")},
        {"Impact - Side", QStringLiteral("impact__side")},
        {"L2/R2 Kick", QStringLiteral("l2r2_kick")},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(row_key(name), key) << name;
    }
    // A row's key is the effect's key followed by the suffix, while a shared setting is wrapped in
    // "advanced_" and "_value". Pages and callbacks have to build the same text, or the lookup
    // finds nothing.
    EXPECT_EQ(row_callback_key("Rev Limit", "value_finished"), QStringLiteral("rev_limit_value_finished"));
    EXPECT_EQ(advanced_value_key("Brake Force Blend"), QStringLiteral("advanced_brake_force_blend_value"));
}

TEST(LowBoostTexts, FollowTheTooltipLanguageWithAShortFallback)
{
    // The language code matches in either case, as "cn" shows. A language without its own texts
    // gets English, but with a shorter description than the one "EN" gives, and an unknown key
    // gives an empty text.
    EXPECT_EQ(low_boost_text(QStringLiteral("KR"), "title"), QStringLiteral("햅틱 로우 부스트 게인"));
    EXPECT_EQ(low_boost_text(QStringLiteral("cn"), "apply"), QStringLiteral("应用"));
    EXPECT_EQ(low_boost_text(QStringLiteral("ES"), "close"), QStringLiteral("Cerrar"));
    EXPECT_EQ(low_boost_text(QStringLiteral("FR"), "description"),
              QStringLiteral("Boosts quieter final haptic waveforms after the haptic mix."));
    EXPECT_EQ(low_boost_text(QStringLiteral("FR"), "title"), QStringLiteral("Haptic Low Boost Gain"));
    EXPECT_TRUE(low_boost_text(QStringLiteral("EN"), "description").startsWith(
        QStringLiteral("Boosts quieter final haptic waveforms before they are sent")));
    EXPECT_TRUE(low_boost_text(QStringLiteral("EN"), "no_such_key").isEmpty());

    // Zero and anything below it read as OFF, and other values as a share of ten. OFF itself stays
    // untranslated, as the Spanish preview shows.
    EXPECT_EQ(low_boost_displayed_value(0, QStringLiteral("EN")), QStringLiteral("OFF"));
    EXPECT_EQ(low_boost_displayed_value(-3, QStringLiteral("EN")), QStringLiteral("OFF"));
    EXPECT_EQ(low_boost_displayed_value(7, QStringLiteral("EN")), QStringLiteral("7/10"));
    EXPECT_EQ(low_boost_preview_text(0, QStringLiteral("ES")), QStringLiteral("Selección actual: OFF / sin aplicar"));
}

TEST(LowBoostTexts, TheStatusLineWeighsSaveThenServerThenDelivery)
{
    struct Case {
        LowBoostApplyOutcome outcome;
        QString expected;
    };
    // The three flags are whether the setting was saved, whether the server runs, and whether the
    // value was delivered. They are judged in that order, so the first row reports the failed save
    // even though the value did reach the server.
    const Case cases[] = {
        {{false, true, true}, QStringLiteral("Applied for this session, but the setting could not be saved.")},
        {{true, true, true}, QStringLiteral("Live applied: 6/10")},
        {{true, true, false}, QStringLiteral("Saved, but it could not be sent to the running output server.")},
        {{true, false, false}, QStringLiteral("Saved: 6/10 / applies automatically when the server starts")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(low_boost_status_text(c.outcome, 6, QStringLiteral("EN")), c.expected);
    }
}

// A window whose pages are counted: every build of a page is a re-render.
class EffectPageCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.saved_state().dualsense_device.selected_device = "Wireless Controller";
        // Installed before create(), so a build made while the window starts is counted too. For
        // that reason the tests compare with a count taken beforehand and not with zero.
        harness.page_builder = [this](const QString&) {
            ++builds;
            return new QWidget();
        };
        harness.create();
    }

    MainWindow& window() { return harness.window(); }

    void call(const PageCallbacks& callbacks, const QString& key, const QVariant& argument = {})
    {
        // A failed ASSERT leaves this helper alone, not the calling test. It is here so that at()
        // below is not reached with a missing key, where it would throw.
        ASSERT_EQ(callbacks.count(key), 1u) << key.toStdString();
        callbacks.at(key)(argument);
    }

    MainWindowHarness harness;
    int builds = 0;
};

TEST_F(EffectPageCallbacksTest, EveryEffectAndSharedSettingHasItsKeys)
{
    const PageCallbacks haptic = window()._haptic_callbacks();
    for (const auto& [name, setting] : window().state.haptic_effects) {
        for (const char* suffix : {"select", "toggle", "value", "value_finished"}) {
            EXPECT_EQ(haptic.count(row_callback_key(name, suffix)), 1u) << name << " " << suffix;
        }
    }
    for (const auto& [name, setting] : window().state.haptic_advanced) {
        EXPECT_EQ(haptic.count(advanced_value_key(name)), 1u) << name;
    }
    EXPECT_EQ(haptic.count(QStringLiteral("eq_boost_gain")), 1u);
    EXPECT_EQ(haptic.count(QStringLiteral("haptic_detail_value")), 1u);
    // The exact size rules out stray keys: four per effect, one per shared setting, and the two
    // single keys checked above. With 3 effects and 2 shared settings that would be 4 * 3 + 2 + 2
    // = 16.
    EXPECT_EQ(haptic.size(), 4 * window().state.haptic_effects.size() + window().state.haptic_advanced.size() + 2);

    const PageCallbacks trigger = window()._trigger_callbacks();
    // A trigger effect has no strength slider, so it has two keys, select and toggle. The one
    // extra key is trigger_detail_value.
    EXPECT_EQ(trigger.size(), 2 * window().state.trigger_effects.size() + window().state.trigger_advanced.size() + 1);
    EXPECT_EQ(trigger.count(QStringLiteral("throttle_resistance__traction_toggle")), 1u);
    EXPECT_EQ(trigger.count(QStringLiteral("advanced_brake_force_blend_value")), 1u);
}

TEST_F(EffectPageCallbacksTest, AStrengthSliderSelectsAtOnceButRebuildsOnlyOnRelease)
{
    const PageCallbacks callbacks = window()._haptic_callbacks();
    const int before = builds;
    // Two values in a row stand for a slider being dragged. Each must reach the state at once, but
    // a rebuild now would replace the very slider that is being held.
    call(callbacks, QStringLiteral("impact__smashable_value"), 3);
    call(callbacks, QStringLiteral("impact__smashable_value"), 4);
    EXPECT_EQ(window().state.selected_haptic_effect, "Impact - Smashable");
    EXPECT_EQ(window().state.haptic_effects.get("Impact - Smashable")->value, 4);
    EXPECT_TRUE(window().state.preset_unsaved_changes);
    EXPECT_EQ(builds, before) << "no rebuild while the slider moves";

    // Two sliders finish before the event loop gets a turn. The rebuild is queued, so the count
    // stays put until events run, and then rises by one for both.
    call(callbacks, QStringLiteral("impact__smashable_value_finished"));
    call(callbacks, QStringLiteral("rev_limit_value_finished"));
    EXPECT_EQ(builds, before) << "the rebuild waits until control has left the slider";
    process_events_for(20);
    EXPECT_EQ(builds, before + 1) << "edits finished before the rebuild share it";
}

TEST_F(EffectPageCallbacksTest, SelectAndToggleRebuildAndSharedValuesDoNot)
{
    PageCallbacks callbacks = window()._haptic_callbacks();
    int before = builds;
    call(callbacks, QStringLiteral("road_bumps_select"));
    EXPECT_EQ(window().state.selected_haptic_effect, "Road Bumps");
    const bool was_on = window().state.haptic_effects.get("Road Bumps")->enabled;
    call(callbacks, QStringLiteral("road_bumps_toggle"));
    EXPECT_NE(window().state.haptic_effects.get("Road Bumps")->enabled, was_on);
    // Select and toggle each rebuild directly, with no need for the event loop to run in between.
    EXPECT_EQ(builds, before + 2);

    before = builds;
    call(callbacks, QStringLiteral("advanced_attack_value"), 9);
    // A detail edit arrives as a list of effect name, detail key and value. An argument of another
    // shape, like the plain text after it, is ignored.
    call(callbacks, QStringLiteral("haptic_detail_value"),
         QVariantList{QStringLiteral("Road Bumps"), QStringLiteral("bump_sharpness"), 7});
    call(callbacks, QStringLiteral("haptic_detail_value"), QStringLiteral("not a detail"));
    EXPECT_EQ(window().state.haptic_advanced.get("Attack")->value, 9);
    // The int inside the QVariant is expected back as a 64-bit integer.
    EXPECT_EQ(*window().state.haptic_effects.get("Road Bumps")->details.get("bump_sharpness"),
              DetailValue(std::int64_t{7}));
    EXPECT_EQ(builds, before);
}

TEST_F(EffectPageCallbacksTest, SwitchingOnOneBrakeEffectSwitchesTheOtherOff)
{
    AppState& state = window().state;
    // Fixes the brake effects to a known start, so the outcome does not depend on their defaults.
    state.trigger_effects.get("Brake Pressure")->enabled = true;
    state.trigger_effects.get("Brake Resistance")->enabled = false;
    state.trigger_effects.get("Brake Resistance - Predictive")->enabled = false;
    const int before = builds;
    call(window()._trigger_callbacks(), QStringLiteral("brake_resistance_toggle"));
    EXPECT_TRUE(state.trigger_effects.get("Brake Resistance")->enabled);
    EXPECT_FALSE(state.trigger_effects.get("Brake Pressure")->enabled);
    // Two effects changed, yet the page is rebuilt once.
    EXPECT_EQ(builds, before + 1);
}

TEST_F(EffectPageCallbacksTest, TriggerDetailsRebuildOnlyForSwitchesAndChoices)
{
    AppState& state = window().state;
    const PageCallbacks callbacks = window()._trigger_callbacks();
    call(callbacks, QStringLiteral("throttle_resistance__traction_select"));
    struct Case {
        const char* key;
        QVariant value;
        DetailValue stored;
        int rebuilds;
    };
    // The last column is the number of rebuilds expected. Numbers come from sliders and leave the
    // page alone, while a switch or a choice rebuilds it. The stored type follows the value: 2.5
    // stays a decimal, 40 becomes a 64-bit integer, and the others a bool and a string.
    const std::vector<Case> cases = {
        {"slip_threshold", 2.5, 2.5, 0},
        {"start_percent", 40, std::int64_t{40}, 0},
        {"slip_pulse_enabled", true, true, 1},
        {"slip_pulse_style", QStringLiteral("Soft Pulse"), std::string("Soft Pulse"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int before = builds;
        call(callbacks, QStringLiteral("trigger_detail_value"),
             QVariantList{QStringLiteral("Throttle Resistance - Traction"), QString::fromLatin1(c.key), c.value});
        EXPECT_EQ(*state.trigger_effects.get("Throttle Resistance - Traction")->details.get(c.key), c.stored);
        EXPECT_EQ(builds, before + c.rebuilds);
    }
}

// An advanced panel names the effect it shows with every edit: the edit goes
// there even when another effect was selected since the panel was built, and
// an edit for an effect the state does not hold, or without its effect,
// changes nothing.
TEST_F(EffectPageCallbacksTest, DetailEditsGoToTheEffectTheirPanelShows)
{
    struct Case {
        const char* callback_key;
        const char* selected;
        QVariantList argument;
        const char* edited_effect;  // empty: nothing changes
        bool haptic;
    };
    // The first and fourth rows edit an effect other than the selected one. The others must change
    // nothing: an unknown effect, a list of two items that lacks the effect name, and an empty
    // effect name.
    const std::vector<Case> cases = {
        {"haptic_detail_value", "Gear Shift Bite - Core",
         {QStringLiteral("Road Bumps"), QStringLiteral("bump_sharpness"), 6}, "Road Bumps", true},
        {"haptic_detail_value", "Road Bumps", {QStringLiteral("No Such Effect"), QStringLiteral("bump_sharpness"), 6},
         "", true},
        {"haptic_detail_value", "Road Bumps", {QStringLiteral("bump_sharpness"), 6}, "", true},
        {"trigger_detail_value", "Kerb Wave",
         {QStringLiteral("Throttle Resistance - Traction"), QStringLiteral("slip_threshold"), 2.5},
         "Throttle Resistance - Traction", false},
        {"trigger_detail_value", "Kerb Wave", {QStringLiteral(""), QStringLiteral("slip_threshold"), 2.5}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.first().toString().toStdString());
        AppState& state = window().state;
        auto& effects = c.haptic ? state.haptic_effects : state.trigger_effects;
        if (c.haptic) {
            state.select_haptic_effect(c.selected);
        } else {
            state.select_trigger_effect(c.selected);
        }
        // A full copy, taken after the selection, so that differences found below come from the
        // callback alone.
        const auto before = effects;
        call(c.haptic ? window()._haptic_callbacks() : window()._trigger_callbacks(),
             QString::fromLatin1(c.callback_key), c.argument);
        // Goes through the whole map and not just the target, so an edit that lands in a wrong
        // effect is caught as well.
        for (const auto& [name, setting] : effects) {
            const bool edited = name == c.edited_effect;
            EXPECT_EQ(setting.details != before.get(name)->details, edited) << name;
        }
        const std::string& selected = c.haptic ? state.selected_haptic_effect : state.selected_trigger_effect;
        EXPECT_EQ(selected, *c.edited_effect != '\0' ? c.edited_effect : c.selected)
            << "the edited effect is the one the panel shows, so it is the selected one";
    }
}

// A frame at the rev limiter in third gear, full throttle.
QByteArray limiter_datagram()
{
    TelemetryFrame frame;
    frame.is_race_on = true;
    frame.speed = 40.0F;
    // 7950 of 8000 is a little over 99 % of the maximum, close enough to count as being at the
    // limiter.
    frame.rpm = 7950.0F;
    frame.max_rpm = 8000.0F;
    frame.gear = 3;
    frame.throttle = 255.0F;
    // Written out as a datagram so that the engine takes it in through receive_telemetry_packet(),
    // as it would a received one.
    return write_telemetry_packet(frame, TelemetryPacketLayout::HORIZON_DASH);
}

bool rev_limit_sent(MainWindow& window)
{
    // Looks at the engine's last payloads, not at a history, so an earlier rev limit event does
    // not count by itself.
    const auto& payloads = window.engine->haptic_engine().last_payloads();
    return std::any_of(payloads.begin(), payloads.end(),
                       [](const OutputEventPayload& event) { return event.name == "REV_LIMIT"; });
}

TEST_F(EffectPageCallbacksTest, AnEffectSwitchedOffOnItsPageStopsItsEventsUntilSwitchedOn)
{
    AppState& state = window().state;
    state.haptic_effects.get("Rev Limit")->enabled = true;
    state.haptic_effects.get("Rev Limit")->value = 8;
    window().engine->receive_telemetry_packet(limiter_datagram());
    // Establishes that this frame triggers the event. Without that, its absence after the toggle
    // would prove nothing.
    ASSERT_TRUE(rev_limit_sent(window())) << "the limiter frame plays the rev limit";

    call(window()._haptic_callbacks(), QStringLiteral("rev_limit_toggle"));
    // Ten frames at 60 per second cover about 0.17 s. The clock moves before each one, so the
    // engine sees time pass as in a running game and not ten frames at the same instant.
    for (int frame = 0; frame < 10; ++frame) {
        harness.clock.advance_seconds(1.0 / 60.0);
        window().engine->receive_telemetry_packet(limiter_datagram());
    }
    EXPECT_FALSE(rev_limit_sent(window()));

    // The same callback switches the effect on again, and a single new frame has to be enough to
    // bring the event back.
    call(window()._haptic_callbacks(), QStringLiteral("rev_limit_toggle"));
    harness.clock.advance_seconds(1.0 / 60.0);
    window().engine->receive_telemetry_packet(limiter_datagram());
    EXPECT_TRUE(rev_limit_sent(window()));
}

TEST_F(EffectPageCallbacksTest, TheLowBoostDialogClampsPreviewsAndAppliesWithoutAServer)
{
    // Above the slider's range on purpose: the dialog shows 10, but the stored 12 stays until an
    // Apply.
    window().state.options.haptic_low_boost_gain = 12;
    HapticLowBoostDialog* dialog = window()._show_haptic_low_boost_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("HapticEqDialog"));
    EXPECT_EQ(dialog->slider()->value(), 10);
    EXPECT_EQ(dialog->value_badge()->text(), QStringLiteral("10/10"));
    EXPECT_EQ(dialog->status_label()->text(), QStringLiteral("Current selection: 10/10 / not applied"));

    dialog->slider()->setValue(0);
    EXPECT_EQ(dialog->value_badge()->text(), QStringLiteral("OFF"));
    EXPECT_EQ(window().state.options.haptic_low_boost_gain, 12) << "moving the slider only previews";

    dialog->slider()->setValue(7);
    // No output server runs in this test, so the status line is the one for a saved value that
    // waits for the server to start.
    dialog->apply();
    EXPECT_EQ(window().state.options.haptic_low_boost_gain, 7);
    EXPECT_EQ(dialog->status_label()->text(),
              QStringLiteral("Saved: 7/10 / applies automatically when the server starts"));
    EXPECT_FALSE(window().state.unsaved_changes) << "the gain was saved with the preferences";

    const int before = builds;
    dialog->close();
    EXPECT_EQ(builds, before + 1) << "closing after an Apply shows the new gain on the page";
}

TEST_F(EffectPageCallbacksTest, TheLowBoostDialogSpeaksTheTooltipLanguage)
{
    window().state.options.tooltip_language = "KR";
    // Zero is the lowest setting, and its badge reads OFF in Korean too.
    window().state.options.haptic_low_boost_gain = 0;
    HapticLowBoostDialog* dialog = window()._show_haptic_low_boost_dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("햅틱 로우 부스트 게인"));
    EXPECT_EQ(dialog->apply_button()->text(), QStringLiteral("적용"));
    EXPECT_EQ(dialog->value_badge()->text(), QStringLiteral("OFF"));
    // Counted after the dialog was opened, so the comparison covers the closing alone.
    const int before = builds;
    dialog->close();
    EXPECT_EQ(builds, before) << "closing without an Apply changes nothing";
}

}  // namespace
}  // namespace orv

/*
 * Checks the small records behind the interface: debug specs refreshed from output specs, status
 * labels and the initial HUD layout. The debug tables have a fixed set of effect names, which
 * updates fill in or reset but do not extend.
 */
#include "state/app_state.h"
#include "state/debug_output_state.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(StateRecords, DebugSpecUpdateResetsAbsentNamesAndIgnoresUnknownOnes)
{
    TriggerDebugState trigger;
    trigger.update_specs({{"Brake Pressure", TriggerOutputSpec{.force = 200.0, .updated_at = 3.0}}});
    // This update leaves out Brake Pressure, so that entry goes back to its defaults instead of
    // keeping force 200.
    trigger.update_specs({{"Kerb Wave", TriggerOutputSpec{.force = 99.0, .updated_at = 9.0}},
                          {"RPM Rev Limit", TriggerOutputSpec{.pulse_amp = 40.0, .updated_at = 5.0}},
                          {"Shift Down Howl", TriggerOutputSpec{.vibrate_amp = 2.0, .updated_at = 7.5}}});
    EXPECT_EQ(*trigger.specs.get("Brake Pressure"), TriggerDebugSpec{});
    EXPECT_FALSE(trigger.specs.contains("Kerb Wave"));
    EXPECT_EQ(trigger.specs.get("RPM Rev Limit")->pulse_amp, 40.0);
    EXPECT_EQ(trigger.specs.get("RPM Rev Limit")->wall_end, 100.0);
    // The newest time among the accepted entries, 5.0 and 7.5. The 9.0 belongs to an unknown name
    // and does not count.
    EXPECT_EQ(trigger.last_updated_at, 7.5);

    // An empty update resets the time to 0 but keeps all eight entries.
    trigger.update_specs({});
    EXPECT_EQ(trigger.last_updated_at, 0.0);
    EXPECT_EQ(trigger.specs.size(), 8U);

    HapticDebugState haptic;
    haptic.update_specs({{"Road Bumps", HapticOutputSpec{.level = 55.0, .left = 0.4, .updated_at = 1.25}}});
    EXPECT_EQ(haptic.specs.get("Road Bumps")->level, 55.0);
    EXPECT_EQ(haptic.specs.get("Road Bumps")->right, 0.0);
    EXPECT_EQ(haptic.last_updated_at, 1.25);
    EXPECT_EQ(haptic.specs.size(), 12U);
}

TEST(StateRecords, LabelsFollowTheEnumerations)
{
    AppState state;
    EXPECT_EQ(state.selected_game_label(), "Forza Horizon");
    EXPECT_EQ(state.packet_status_label(), "Waiting");
    EXPECT_EQ(state.dualsense_status_label(), "DualSense device connected");
    // The fields are set directly, so the labels must be worked out on request rather than stored.
    state.game_mode = GameMode::MOTORSPORT;
    state.packet_status = PacketStatus::RECEIVING;
    state.dualsense_status = DualSenseStatus::SERVER_ERROR;
    EXPECT_EQ(state.selected_game_label(), "Forza Motorsport");
    EXPECT_EQ(state.packet_status_label(), "Receiving");
    EXPECT_EQ(state.dualsense_status_label(), "DualSense server needs attention");
    EXPECT_EQ(dualsense_status_label(DualSenseStatus::NOT_SELECTED), "Select DualSense device");
}

TEST(StateRecords, HudLayoutStartsWithEveryHudSwitchedOff)
{
    const HudState hud;
    // Ends the test on a wrong size, before the first item is read.
    ASSERT_EQ(hud.items.size(), 12U);
    EXPECT_EQ(hud.items.begin()->first, "Preset");
    for (const auto& [name, item] : hud.items) {
        EXPECT_FALSE(item.enabled) << name;
        EXPECT_FALSE(item.x.has_value()) << name;
    }
}

}  // namespace
}  // namespace orv

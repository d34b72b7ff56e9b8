/*
 * Calls AppState mutators and checks their results together: the stored value, the footer text and
 * the unsaved-changes flag. Input is trimmed, clamped or snapped before it is stored, and refused
 * input leaves the value alone, in some cases with a footer that says so and in others silently.
 * Where a test has to show that a call changes nothing, it first copies the footer or clears the
 * flag with mark_settings_saved. The expected numbers and texts include defaults such as port
 * 8800, so changing a default means changing these tables too.
 */
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

struct UdpPortCase {
    std::string text;
    // Serves as the expected return value and the expected unsaved flag, and also picks the
    // expected packet status.
    bool changed;
    std::int64_t port;
    std::string message;  // empty: the footer stays untouched
};

TEST(AppActions, UdpPortIsReadAsTrimmedDecimalTextAndClamped)
{
    // Out-of-range numbers are clamped, but text that is not a whole number is refused: "70000"
    // becomes 65535, while "9001.5" changes nothing. One leading sign is allowed, two are not. The
    // 20-digit texts do not fit 64 bits and must still clamp to the end their sign points to, not
    // count as unreadable. "8800" equals the default, so it is neither a change nor an error and
    // leaves the footer alone.
    const std::vector<UdpPortCase> cases = {
        {" 9001 ", true, 9001, "UDP input port updated: 9001"},
        {"8800", false, 8800, ""},
        {"abc", false, 8800, "UDP input port was not changed."},
        {"9001.5", false, 8800, "UDP input port was not changed."},
        {"", false, 8800, "UDP input port was not changed."},
        {"70000", true, 65535, "UDP input port updated: 65535"},
        {"0", true, 1, "UDP input port updated: 1"},
        {"+9002", true, 9002, "UDP input port updated: 9002"},
        {"+-5", false, 8800, "UDP input port was not changed."},
        {"++5", false, 8800, "UDP input port was not changed."},
        {"99999999999999999999", true, 65535, "UDP input port updated: 65535"},
        {"-99999999999999999999", true, 1, "UDP input port updated: 1"},
    };
    for (const UdpPortCase& test_case : cases) {
        SCOPED_TRACE(test_case.text);
        AppState state;
        // Starting from RECEIVING makes the fall back to WAITING visible, which is expected only
        // when the port really changes.
        state.packet_status = PacketStatus::RECEIVING;
        const FooterStatus footer_before = state.footer;
        EXPECT_EQ(state.set_udp_port(test_case.text), test_case.changed);
        EXPECT_EQ(state.udp_port, test_case.port);
        EXPECT_EQ(state.unsaved_changes, test_case.changed);
        EXPECT_EQ(state.packet_status, test_case.changed ? PacketStatus::WAITING : PacketStatus::RECEIVING);
        EXPECT_EQ(state.footer.message, test_case.message.empty() ? footer_before.message : test_case.message);
    }
    AppState state;
    state.set_udp_port("x");
    EXPECT_EQ(state.footer.details, "Enter a UDP port from 1 to 65535. Current: 8800");
}

TEST(AppActions, TelemetryCardsTakeOnlyTheItemsTheirSlotShows)
{
    struct CardCase {
        std::int64_t index;
        std::string name;
        bool changes;
        std::string message;
    };
    // Slots 0 and 3 take different items: "Speed" fits 0 but not 3, and "Haptic: Road Bumps" the
    // reverse. The footer counts cards from 1, so index 0 reads as card 1, while index 3 is named
    // as the output graph. Indices 4 and -1 lie outside the slots, and an unknown name is refused
    // in silence.
    const CardCase cases[] = {
        {0, "Speed", true, "Telemetry card 1 set to Speed"},
        {3, "Haptic: Road Bumps", true, "Output graph set to Haptic: Road Bumps"},
        {3, "Speed", false, ""},
        {0, "Haptic: Road Bumps", false, ""},
        {4, "Speed", false, ""},
        {-1, "Speed", false, ""},
        {1, "NoSuchItem", false, ""},
    };
    for (const CardCase& c : cases) {
        AppState state;
        const auto cards_before = state.telemetry.cards;
        state.set_telemetry_card(c.index, c.name);
        EXPECT_EQ(state.unsaved_changes, c.changes) << c.index << " " << c.name;
        if (c.changes) {
            // The cast is reached only in rows with `changes` set, whose indices are 0 and 3, so
            // -1 never turns into a huge unsigned index.
            EXPECT_EQ(state.telemetry.cards[static_cast<std::size_t>(c.index)].name, c.name);
            EXPECT_EQ(state.footer.message, c.message);
        } else {
            EXPECT_EQ(state.telemetry.cards, cards_before) << c.index << " " << c.name;
        }
    }
}

TEST(AppActions, ToggleHudAllLeavesDebugHudsAlone)
{
    AppState state;
    // Expected to be on from here to the end, so it has to survive both toggles.
    state.toggle_hud_item("Debug Trigger");
    for (auto& [name, item] : state.hud.items) {
        // Pedal keeps its default, which leaves the regular set incomplete. From such a mix the
        // first toggle_hud_all must switch everything on, and only the second, starting from a
        // complete set, switches it off.
        if (name != "Pedal" && name != "Debug Haptic" && name != "Debug Trigger") {
            item.enabled = true;
        }
    }
    state.toggle_hud_all();
    EXPECT_EQ(state.footer.message, "HUD regular overlays ON");
    EXPECT_TRUE(state.hud.items.get("Pedal")->enabled);
    state.toggle_hud_all();
    EXPECT_EQ(state.footer.message, "HUD regular overlays OFF");
    // Covers both debug items: Debug Haptic must still be off and Debug Trigger still on.
    for (const auto& [name, item] : state.hud.items) {
        EXPECT_EQ(item.enabled, name == "Debug Trigger") << name;
    }
}

TEST(AppActions, AllHudScaleAndOpacityOffsetsClampEachItem)
{
    AppState state;
    // Takes RPM down to the scale floor of 50. The common offset of -10 then leaves it there while
    // Tire goes to 90, which shows that each item is clamped on its own.
    state.adjust_hud_scale("RPM", -75);
    EXPECT_EQ(state.footer.message, "RPM HUD scale: 50%");
    state.adjust_all_hud_scale(-10);
    EXPECT_EQ(state.hud.items.get("RPM")->scale, 50);
    EXPECT_EQ(state.hud.items.get("Tire")->scale, 90);
    EXPECT_EQ(state.footer.message, "All HUD scale offset: -10%");
    // The footer reports the offset asked for, not the one that took effect: Tire stops at 200
    // although the text says +500%.
    state.adjust_all_hud_scale(500);
    EXPECT_EQ(state.hud.items.get("Tire")->scale, 200);
    EXPECT_EQ(state.footer.message, "All HUD scale offset: +500%");
    // Opacity has a floor of its own, 10, where scale stops at 50.
    state.adjust_all_hud_opacity(-200);
    EXPECT_EQ(state.hud.items.get("Tire")->opacity, 10);
    // An unknown name writes no footer, so the text of the opacity call before it must still
    // stand.
    state.adjust_hud_scale("No Such HUD", 25);
    EXPECT_EQ(state.footer.message, "All HUD opacity offset: -200%");
}

TEST(AppActions, MainUiScaleSnapsToTheNearestSupportedScale)
{
    // The expected scales are 90, 100, 110 and 125. Halfway between the last two is 117.5, so 117
    // goes down and 118 up. On a tie the lower scale wins: 95 gives 90 and 105 gives 100.
    const std::vector<std::pair<double, std::int64_t>> numbers = {
        {117, 110}, {118, 125}, {95, 90}, {105, 100}, {-50, 90}, {1000, 125}};
    for (const auto& [input, expected] : numbers) {
        AppState state;
        state.set_main_ui_scale(input);
        EXPECT_EQ(state.options.main_ui_scale, expected) << input;
    }
    const std::vector<std::pair<std::string, std::int64_t>> texts = {
        {"99999999999999999999", 125}, {"-99999999999999999999", 90}, {" +118 ", 125}, {"+-118", 100}};
    for (const auto& [text, expected] : texts) {
        AppState state;
        state.set_main_ui_scale(std::string_view(text));
        EXPECT_EQ(state.options.main_ui_scale, expected) << text;
    }
    AppState state;
    // Unreadable text ends at 100 and still counts as a selection, with footer and flag, unlike an
    // unreadable port, which is refused.
    state.set_main_ui_scale(std::string_view("big"));
    EXPECT_EQ(state.options.main_ui_scale, 100);
    EXPECT_EQ(state.footer.message, "Main UI scale selected: 100%");
    EXPECT_TRUE(state.unsaved_changes);
}

TEST(AppActions, CyclesWrapAndRestartFromUnknownValues)
{
    AppState state;
    state.hud.power_unit = "kW";
    state.cycle_power_unit();
    EXPECT_EQ(state.hud.power_unit, "PS");
    // Written straight into the field, past any setter, so the cycle can be started from an
    // arbitrary text.
    state.hud.speed_unit = "knots";
    state.cycle_speed_unit();
    EXPECT_EQ(state.hud.speed_unit, "km/h");
    EXPECT_EQ(state.footer.message, "HUD speed unit: km/h");
    state.cycle_rpm_style();
    EXPECT_EQ(state.hud.rpm_style, "Classic");

    // Clears the flag, so that one found afterwards could only come from the two calls below: one
    // repeats the current style, the other names a style that is not accepted. Both must be
    // silent.
    state.mark_settings_saved();
    const FooterStatus footer_before = state.footer;
    state.set_rpm_style("Classic");
    state.set_rpm_style("Fancy");
    EXPECT_EQ(state.footer, footer_before);
    EXPECT_FALSE(state.unsaved_changes);
}

TEST(AppActions, CaptureCandidatesAreTrimmedDistinctAndHighlightTheSavedDevice)
{
    AppState state;
    // " A " and "A" are the same device once trimmed, and the empty entry is dropped, so two of
    // four remain in their first order. No saved device matches yet, so the first candidate is
    // highlighted.
    state.set_sound_to_haptic_capture_candidates({" A ", "A", "", "B"});
    EXPECT_EQ(state.sound_to_haptic.capture_candidates, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(state.sound_to_haptic.highlighted_capture_device, "A");
    EXPECT_EQ(state.footer.details, "2 capture device(s) found.");
    state.sound_to_haptic.capture_device = "B";
    // With "B" saved, the highlight passes over the first candidate. The optional second argument
    // ends up in last_result.
    state.set_sound_to_haptic_capture_candidates({"A", "B"}, "scan done");
    EXPECT_EQ(state.sound_to_haptic.highlighted_capture_device, "B");
    EXPECT_EQ(state.sound_to_haptic.last_result, "scan done");
    // A scan only refreshes what can be chosen, so it leaves nothing to save.
    EXPECT_FALSE(state.unsaved_changes);
}

TEST(AppActions, SoundToHapticSettersIgnoreUnchangedValues)
{
    AppState state;
    const FooterStatus footer_before = state.footer;
    // 70 is the default gain, so this call has to be a complete no-op.
    state.set_sound_to_haptic_master_gain(70);
    EXPECT_EQ(state.footer, footer_before);
    EXPECT_FALSE(state.sound_to_haptic.settings_dirty);
    EXPECT_FALSE(state.unsaved_changes);

    state.set_sound_to_haptic_master_gain(150);
    EXPECT_EQ(state.sound_to_haptic.master_gain, 100);
    EXPECT_TRUE(state.sound_to_haptic.settings_dirty);
    EXPECT_EQ(state.footer.message, "Sound to Haptic output gain: 100%");

    // Sets a cut first, so that the negative value in the next call has something to switch off.
    state.set_sound_to_haptic_high_cut_hz(8000);
    state.set_sound_to_haptic_high_cut_hz(-5);
    EXPECT_EQ(state.footer.message, "Sound to Haptic high-frequency cut: Off");
}

struct FooterCase {
    // Goes only into the trace, to tell which row failed.
    std::string label;
    std::function<void(AppState&)> action;
    std::string message;
    std::string details;
    bool unsaved;
};

TEST(AppActions, OptionMutatorsWriteTheirFooterAndFlag)
{
    const std::vector<FooterCase> cases = {
        {"relay host empty", [](AppState& s) { s.set_telemetry_relay_host("  "); },
         "Telemetry UDP relay host updated.", "Target: 127.0.0.1:9000", true},
        {"relay port fraction", [](AppState& s) { s.set_telemetry_relay_port(9100.7); },
         "Telemetry UDP relay port updated.", "Target: 127.0.0.1:9100", true},
        {"relay port bad text", [](AppState& s) { s.set_telemetry_relay_port(std::string_view("x")); },
         "Telemetry UDP relay port was not changed.", "Enter a UDP port from 1 to 65535. Current: 9000", false},
        {"relay port signs", [](AppState& s) { s.set_telemetry_relay_port(std::string_view("+-5")); },
         "Telemetry UDP relay port was not changed.", "Enter a UDP port from 1 to 65535. Current: 9000", false},
        {"relay port too long", [](AppState& s) { s.set_telemetry_relay_port(std::string_view("99999999999999999999")); },
         "Telemetry UDP relay port updated.", "Target: 127.0.0.1:65535", true},
        {"dsx port signs", [](AppState& s) { s.set_dsx_port(std::string_view("+-5")); },
         "DSX UDP port was not changed.", "Enter a UDP port from 1 to 65535. Current: 6969", false},
        {"dsx port too long", [](AppState& s) { s.set_dsx_port(std::string_view(" 99999999999999999999 ")); },
         "DSX UDP port updated.", "Target: 127.0.0.1:65535", true},
        {"dsx toggle", [](AppState& s) { s.toggle_dsx_bridge(); }, "DSX trigger UDP bridge ON",
         "Target: 127.0.0.1:6969", true},
        {"dsx port clamps", [](AppState& s) { s.set_dsx_port(99999.0); }, "DSX UDP port updated.",
         "Target: 127.0.0.1:65535", true},
        {"unsupported language", [](AppState& s) { s.set_main_ui_language("KR"); },
         "Unsupported main UI language: KR", "Choose one of the languages available in the Main UI language menu.",
         false},
        {"tooltip language", [](AppState& s) { s.set_tooltip_language("KR"); }, "Tooltip language selected: KR",
         "Tooltip text tables will use this value after the help engine is connected.", true},
        {"empty dsx device", [](AppState& s) { s.set_dsx_audio_device(" "); },
         "DSX audio output device was not changed.", "The selected playback device name was empty.", false},
        {"low boost gain", [](AppState& s) { s.set_haptic_low_boost_gain(12); },
         "Haptic Low Boost Gain adjusted: 10/10",
         "Click EQ Boost Gain to apply this value to the haptic output server.", true},
        {"hud shortcut", [](AppState& s) { s.toggle_hud_shortcut_visibility(); }, "HUD shortcut: overlays OFF",
         "Individual HUD enable, scale, opacity, and position settings were preserved.", false},
        {"gamepad shortcut", [](AppState& s) { s.apply_gamepad_shortcut("hud", "L1+R1"); },
         "HUD ON/OFF shortcut applied: L1+R1", "The gamepad shortcut was stored for the selected DualSense device.",
         false},
        {"unsaved capture", [](AppState& s) { s.save_sound_to_haptic_capture_device(); },
         "Sound to Haptic capture device was not saved.", "Refresh capture devices and choose a playback source first.",
         false},
    };
    for (const FooterCase& test_case : cases) {
        SCOPED_TRACE(test_case.label);
        AppState state;
        test_case.action(state);
        EXPECT_EQ(state.footer.message, test_case.message);
        EXPECT_EQ(state.footer.details, test_case.details);
        EXPECT_EQ(state.unsaved_changes, test_case.unsaved);
        // Holds for every row: these options are not part of a preset, even where they raise the
        // general flag.
        EXPECT_FALSE(state.preset_unsaved_changes);
    }
}

TEST(AppActions, WindowGeometryIsLimitedAndUnchangedGeometryIsNoChange)
{
    AppState state;
    // All but y lie outside their limits: x is raised to -4000, the width to 790, and the height
    // is cut to 3000.
    state.set_window_geometry(-9000, 20, 500, 5000);
    EXPECT_EQ(state.window.x, -4000);
    EXPECT_EQ(state.window.width, 790);
    EXPECT_EQ(state.window.height, 3000);
    EXPECT_TRUE(state.unsaved_changes);
    state.mark_settings_saved();
    // Repeats the geometry as it was stored after clamping, so it must not raise the flag again.
    state.set_window_geometry(-4000, 20, 790, 3000);
    EXPECT_FALSE(state.unsaved_changes);

    state.set_hud_position("Tire", 10, 20);
    EXPECT_EQ(state.hud.items.get("Tire")->x, 10);
    EXPECT_TRUE(state.unsaved_changes);
}

}  // namespace
}  // namespace orv

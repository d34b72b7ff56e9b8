/*
 * Pins the rules that apply to a single detail key, apart from any effect: its slider range, its
 * label, whether it is the left/right balance, and which offered choice a stored text means. Each
 * rule is a lookup with fallbacks, so the tables mix plain cases with keys that match more than
 * one step. Those rows fix the order of the steps, and reordering the steps in the code would
 * break them.
 */
#include "settings_model/detail_lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace orv {
namespace {

TEST(DetailRange, GeneralRuleByKeyAndValue)
{
    struct Case {
        std::string_view key;
        std::int64_t value;
        DetailRange expected;
    };
    constexpr std::int64_t int_max = std::numeric_limits<std::int64_t>::max();
    // Threshold keys leave headroom above the value: 12 gives a top of 12 + 5 = 17, while 3 stays
    // at the smallest top of 10. Unknown keys follow the value: 7 gives 0..10 and 250 gives
    // 0..250. Negative values open the lower side: -5 gives -20, and -30 lowers it to -30. For the
    // largest integer the top stays at that integer, since adding headroom would overflow.
    const Case cases[] = {
        {"speed_drop_threshold", 12, {0, 17}},
        {"entry_threshold", 3, {0, 10}},
        {"mystery", 250, {0, 250}},
        {"mystery", -5, {-20, 10}},
        {"mystery", 7, {0, 10}},
        {"mystery", -30, {-30, 100}},
        {"slip_pulse_rate", 60, {1, 120}},
        {"Slip_Pulse_Rate", 60, {1, 120}},  // keys compare in lower case
        {"slip_pulse_rate", 200, {1, 200}}, // the top always reaches the value
        {"pulse_rate", 5, {1, 255}},        // exact keys come before the "rate" part
        {"slip_soft_pulse_amplitude", 4, {1, 8}},
        {"slip_soft_pulse_start_zone", 4, {0, 9}},
        {"kerb_r_high_hz", 40, {1, 180}},
        {"slip_pulse_start_percent", 50, {10, 99}},
        {"slip_pulse_end_percent", 120, {100, 150}},
        {"max_rpm_offset", 3, {0, 10}},
        {"gear_drop_offset", 3, {0, 9}},
        {"launch_wall_fade_percent", 30, {0, 90}},
        {"howl_noise_percent", 5, {0, 10}},
        {"wall_percent", 30, {0, 60}},
        {"howl_duration_ms", 300, {40, 1200}},
        {"kick_strong_pulse_duration_ms", 90, {0, 180}},
        {"smooth_start_ms", 90, {0, 300}},
        {"start_percent", 50, {0, 100}},
        {"start_percent", -5, {-20, 100}},
        {"force", 50, {0, 100}},
        {"strength", 5, {0, 100}},
        {"haptic_strength", 5, {0, 10}},  // "strength" counts only as the whole key
        {"buzz_hz", 30, {0, 200}},
        {"repeat_cooldown", 50, {0, 1000}},
        {"shift_delay_ms", 50, {0, 1000}},
        {"vehicle_rpm_scaling", 2, {0, 100}},
        {"rpm_position", 90, {0, 100}},   // "rpm" is tested before "position"
        {"full_load_point", 50, {0, 50}},
        {"full_load_point", 5, {0, 10}},
        {"noise_range", 20, {0, 20}},
        {"kick_strong_pulse_strength", 8, {0, 10}},
        {"kick_strong_pulse_strength", 40, {0, 100}},
        {"g_force_threshold", int_max, {0, int_max}},  // no overflow at the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_range(c.key, c.value), c.expected) << c.key << " = " << c.value;
    }
}

TEST(DetailLabel, OverridesThenTitleCaseWithUnitSpelling)
{
    struct Case {
        std::string_view key;
        std::string expected;
    };
    // Overrides are looked up without regard to case and replace the whole label. Otherwise the
    // key is split at underscores and each word capitalised, with units in their usual spelling.
    // So pulse_gear_3_percent has its own wording, while haptic_gear_3_percent is spelled out. In
    // "3d" the first letter is raised even after a digit.
    const Case cases[] = {
        {"pan", "L/R Balance"},
        {"PAN", "L/R Balance"},
        {"balance", "Up/Down Balance"},
        {"force_percent", "Resistance Strength"},
        {"pulse_gear_3_percent", "Pulse Gear 3+ %"},
        {"howl_duration_ms", "Pulse Length ms"},
        {"rpm_rev_limit", "RPM Rev Limit"},
        {"haptic_gear_3_percent", "Haptic Gear 3 Percent"},
        {"rpm_position", "Rpm Position"},  // a leading Rpm stays
        {"max_gear_rpm", "Max Gear RPM"},
        {"shift_delay_ms", "Shift Delay ms"},
        {"g_force_threshold", "G Force Threshold"},
        {"low_impact_hz", "Low Impact Hz"},
        {"SHOUT_KEY", "Shout Key"},
        {"3d_mode", "3D Mode"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_label(c.key), c.expected) << c.key;
    }
}

TEST(IsLrBalanceKey, OnlyPanInAnyCase)
{
    EXPECT_TRUE(is_lr_balance_key("pan"));
    EXPECT_TRUE(is_lr_balance_key("Pan"));
    EXPECT_FALSE(is_lr_balance_key("balance"));
    // The key is not trimmed, so a trailing space makes it a different key.
    EXPECT_FALSE(is_lr_balance_key("pan "));
}

TEST(NormalizeChoiceValue, MatchesLooselyThenByAliasThenFirstOption)
{
    constexpr std::array<std::string_view, 2> pulse{"Soft Pulse", "Strong Pulse"};
    constexpr std::array<std::string_view, 3> sides{"Left", "Right", "Both"};
    constexpr std::array<std::string_view, 2> kick{"Wave", "Pulse Kick"};
    // The options are a view into the arrays above, which must outlive the cases.
    struct Case {
        std::optional<DetailValue> value;  // nullopt: the key is absent
        std::span<const std::string_view> options;
        std::string expected;
    };
    // Matching ignores case, outer spaces, and the difference between underscore, hyphen and
    // space. An alias counts just when its target is offered: "rumble" means "Strong Pulse" for
    // the pulse list, but falls to the first option, "Left", for the sides. With no options at all
    // the value's own text is returned, so 7 gives "7" and an absent value gives an empty string.
    const Case cases[] = {
        {std::string("strong_pulse"), pulse, "Strong Pulse"},
        {std::string("rumble"), pulse, "Strong Pulse"},
        {std::string(""), pulse, "Soft Pulse"},
        {std::string("both"), sides, "Both"},
        {std::string("  SOFT-PULSE "), pulse, "Soft Pulse"},
        {std::string("Strong Pulse"), pulse, "Strong Pulse"},
        {std::string("wave"), pulse, "Soft Pulse"},
        {std::string("strong"), pulse, "Strong Pulse"},
        {std::string("kick"), pulse, "Soft Pulse"},        // alias not offered
        {std::string("pulse-kick"), kick, "Pulse Kick"},
        {std::string("kick"), kick, "Pulse Kick"},
        {std::string("rumble"), sides, "Left"},
        {std::nullopt, sides, "Left"},
        {true, pulse, "Soft Pulse"},
        {std::int64_t{7}, {}, "7"},
        {std::string("Any Text"), {}, "Any Text"},
        {std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        // A null pointer stands for a key that is not stored; otherwise the pointer refers into
        // the case, which lives through the call.
        const DetailValue* value = c.value ? &*c.value : nullptr;
        EXPECT_EQ(normalize_choice_value(value, c.options), c.expected)
            << (c.value ? detail_value_text(*c.value) : "<absent>");
    }
}

TEST(NormalizeChoiceValue, AcceptsOwnedOptionTexts)
{
    // Options held as std::string must work like the string_view arrays, and the result is the
    // option's spelling, not the stored one.
    const std::vector<std::string> sides{"Left", "Right", "Both"};
    const DetailValue value = std::string("RIGHT");
    EXPECT_EQ(normalize_choice_value(&value, sides), "Right");
}

}  // namespace
}  // namespace orv

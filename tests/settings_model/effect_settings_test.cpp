/*
 * Checks how setting values are brought onto the 0 to 10 scale and how the default effect and
 * advanced tables are built from rows. The make functions clamp each row value and keep the row
 * order, which the default maps then expose through keys() and iteration. Each default map is a
 * fresh object, so an edit to one must not show up in another.
 */
#include "settings_model/effect_defaults.h"
#include "settings_model/effect_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace orv {
namespace {

TEST(ClampSettingValue, TruncatesTowardZeroThenClampsToTheScale)
{
    struct Case {
        double input;
        std::int64_t expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Truncation makes 9.999 a 9, where rounding would give 10. NaN, the infinities and 1e300 need
    // handling before any conversion, because casting a double outside the int64 range is
    // undefined in C++.
    const Case cases[] = {
        {11.0, 10}, {-3.0, 0},      {10.5, 10},      {7.9, 7},    {-0.5, 0},   {0.0, 0},
        {10.0, 10}, {std::nan(""), 0}, {infinity, 10}, {-infinity, 0}, {1e300, 10}, {9.999, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp_setting_value(c.input), c.expected) << c.input;
    }
}

TEST(MakeSettings, KeepsRowOrderAndClampsRowValues)
{
    // Zeta stands before Alpha, so a map that sorted its keys would fail here. The values 42 and
    // -4 end at the limits 10 and 0, and the enabled flag passes through unchanged.
    const EffectSettingRow effect_rows[] = {{"Zeta", 42, false}, {"Alpha", -4, true}};
    const EffectSettingsMap effects = make_effect_settings(effect_rows);
    EXPECT_EQ(effects.keys(), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(*effects.get("Zeta"), (EffectSetting{10, false, {}}));
    EXPECT_EQ(*effects.get("Alpha"), (EffectSetting{0, true, {}}));

    const NumericSettingRow numeric_rows[] = {{"Second", 12}, {"First", 3}};
    const NumericSettingsMap numeric = make_numeric_settings(numeric_rows);
    EXPECT_EQ(numeric.keys(), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(numeric.get("Second")->value, 10);
    EXPECT_EQ(numeric.get("First")->value, 3);
}

TEST(DefaultMaps, AreBuiltAfreshSoPresetsNeverShareDetails)
{
    EffectSettingsMap first = default_haptic_effects();
    const EffectSettingsMap second = default_haptic_effects();
    // get() points into the map, so these edits change the first map in place.
    first.get("Road Bumps")->details.insert_or_assign("attack", std::int64_t{4});
    first.get("Road Bumps")->value = 1;

    EXPECT_TRUE(second.get("Road Bumps")->details.empty());
    EXPECT_EQ(second.get("Road Bumps")->value, 9);

    // A cloned preset map is a deep copy as well.
    EffectSettingsMap clone = first;
    // The clone already holds a copied "attack" of 4. Overwriting it with 9 would also change the
    // original if the two shared their details.
    clone.get("Road Bumps")->details.insert_or_assign("attack", std::int64_t{9});
    EXPECT_EQ(std::get<std::int64_t>(*first.get("Road Bumps")->details.get("attack")), 4);
}

TEST(DefaultMaps, TriggerTableRunsFromDriftFadeToImpactTick)
{
    const EffectSettingsMap trigger = default_trigger_effects();
    // Stops the test on a wrong size, since begin() and std::prev(end()) below need a map that is
    // not empty.
    ASSERT_EQ(trigger.size(), 13u);
    EXPECT_EQ(trigger.begin()->first, "Drift Rumble Fade");
    EXPECT_EQ(std::prev(trigger.end())->first, "Impact Tick");
    for (const auto& [name, setting] : trigger) {
        // The comparison is itself the expected flag: false for the rev limit row and true for the
        // others.
        EXPECT_EQ(setting.enabled, name != "RPM Rev Limit") << name;
        EXPECT_TRUE(setting.details.empty()) << name;
    }
}

TEST(DefaultMaps, OnlyRevLimitStartsDisabledAmongHapticEffects)
{
    const EffectSettingsMap haptic = default_haptic_effects();
    ASSERT_EQ(haptic.size(), 12u);
    EXPECT_EQ(haptic.begin()->first, "Gear Shift Bite - Core");
    EXPECT_EQ(std::prev(haptic.end())->first, "Impact - Smashable");
    for (const auto& [name, setting] : haptic) {
        EXPECT_EQ(setting.enabled, name != "Rev Limit") << name;
    }
}

TEST(DefaultMaps, AdvancedTablesKeepTheirOrderAndValues)
{
    const NumericSettingsMap haptic = default_haptic_advanced();
    // The whole key list is compared in order, so adding, renaming or moving a row means changing
    // this list too.
    EXPECT_EQ(haptic.keys(), (std::vector<std::string>{"Bump Sensitivity", "Low Class Correction",
                                                        "Small Bump Strength", "Large Bump Strength", "Low Bump Hz",
                                                        "High Bump Hz", "Attack", "Decay"}));
    EXPECT_EQ(haptic.get("Bump Sensitivity")->value, 8);
    const NumericSettingsMap trigger = default_trigger_advanced();
    EXPECT_EQ(trigger.keys(), (std::vector<std::string>{"Start Position", "End Position", "Resistance Strength",
                                                         "Slip Release", "Return Delay", "Brake Force Blend"}));
    EXPECT_EQ(trigger.get("Return Delay")->value, 3);
}

}  // namespace
}  // namespace orv

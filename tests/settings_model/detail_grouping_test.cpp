/*
 * Pins how the stored details of an effect become the rows of a settings page.
 * grouped_numeric_details finds a schema by effect name and group map, turns stored finite numbers
 * into integer slider rows, and falls back to one "Additional" group when no schema key gives a
 * row. grouped_option_details does the same kind of work for switches and choices. The formatting
 * helpers then take a row's style and slider position and give back the shown text or the value to
 * store.
 */
#include "settings_model/detail_format.h"
#include "settings_model/detail_schema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orv {
namespace {

using Groups = std::vector<DetailGroupSpec>;

TEST(GroupedNumericDetails, BalanceRowsLeadAndEmptiedGroupsAreDropped)
{
    // Just two keys are stored, so the result holds just the groups that have a row for them. The
    // balance group comes first although the schema is about the rpm window.
    const DetailsMap rev_limit{{"pan", std::int64_t{3}}, {"rpm_position", std::int64_t{96}}};
    const Groups expected{
        {"Balance", {{"L/R Balance", "pan", 3, 0, 10, "lr_balance"}}},
        {"RPM Window", {{"Rpm Position", "rpm_position", 96, 80, 99, ""}}},
    };
    const Groups groups = grouped_numeric_details("Rev Limit", rev_limit, DetailGroupMap::HAPTIC);
    EXPECT_EQ(groups, expected);
    const DetailRowSpec& pan = groups.front().rows.front();
    // The balance style shows both shares of the range: position 3 on 0..10 leaves 10 - 3 = 7 for
    // the left side, hence "7:3".
    EXPECT_EQ(format_detail_value(pan.display_style, pan.value, pan.minimum, pan.maximum), "7:3");
}

TEST(GroupedNumericDetails, ATrailingBalanceGroupOfTheSchemaIsNotDuplicated)
{
    // "Acceleration G Punch - Haptic" lists `pan` in a group of its own.
    const DetailsMap details{{"pan", std::int64_t{8}}, {"start_hz", std::int64_t{50}}};
    // The pan row moves into the leading Balance group, which empties the schema's own group for
    // it. If that group were kept, the same slider would appear twice.
    const Groups expected{
        {"Balance", {{"L/R Balance", "pan", 8, 0, 10, "lr_balance"}}},
        {"Pulse", {{"Start Hz", "start_hz", 50, 1, 120, ""}}},
    };
    EXPECT_EQ(grouped_numeric_details("Acceleration G Punch - Haptic", details, DetailGroupMap::HAPTIC), expected);
}

TEST(GroupedNumericDetails, TenthsKeysUseAOneToFiftySlider)
{
    // These keys are stored as decimals but shown on an integer slider in tenths: 1.6 becomes
    // position 16, and the range 1..50 stands for 0.1 to 5.0.
    const DetailsMap details{{"slip_threshold", 1.6}};
    const Groups groups = grouped_numeric_details("Brake Resistance", details, DetailGroupMap::TRIGGER);
    const Groups expected{{"Slip Release", {{"Slip Threshold", "slip_threshold", 16, 1, 50, "decimal_tenths"}}}};
    ASSERT_EQ(groups, expected);
    const DetailRowSpec& row = groups.front().rows.front();
    EXPECT_EQ(format_detail_value(row.display_style, row.value, row.minimum, row.maximum), "1.6");
    // The way back divides by ten, so position 23 is stored as the decimal 2.3 and not as an
    // integer.
    EXPECT_EQ(detail_value_from_slider(row.display_style, 23), DetailValue{2.3});
}

TEST(GroupedNumericDetails, RowValuesAndRangesPerStoredValue)
{
    // One stored value with the row it should produce; value, minimum and maximum are in slider
    // units, after any scaling to tenths.
    struct Case {
        std::string_view effect;
        DetailGroupMap group_map;
        std::string key;
        DetailValue stored;
        std::int64_t value;
        std::int64_t minimum;
        std::int64_t maximum;
    };
    // Scaling comes before rounding, and ties go to the even number: 1.25 becomes 12.5 and then
    // 12. Without an override the top grows with the value, so 150 gives 0..150. The same key can
    // differ by effect: wall_percent runs to 60 for one and to 40 for another.
    const Case cases[] = {
        {"Brake Pressure", DetailGroupMap::TRIGGER, "force_percent", 62.5, 62, 0, 100},  // half to even
        {"Brake Pressure", DetailGroupMap::TRIGGER, "force_percent", 63.5, 64, 0, 100},
        {"Brake Pressure", DetailGroupMap::TRIGGER, "force_percent", std::int64_t{150}, 150, 0, 150},
        {"Brake Resistance", DetailGroupMap::TRIGGER, "slip_threshold", std::int64_t{2}, 20, 1, 50},
        {"Brake Resistance", DetailGroupMap::TRIGGER, "slip_threshold", 1.25, 12, 1, 50},
        // An override is used as is, even for a value outside it.
        {"Rev Limit", DetailGroupMap::HAPTIC, "rpm_position", std::int64_t{120}, 120, 80, 99},
        {"Throttle Resistance - Traction", DetailGroupMap::TRIGGER, "wall_percent", std::int64_t{30}, 30, 0, 60},
        {"Brake Resistance - Predictive", DetailGroupMap::TRIGGER, "wall_percent", std::int64_t{30}, 30, 0, 40},
        {"Wheelspin Buzz", DetailGroupMap::HAPTIC, "slip_start_offset", std::int64_t{-4}, -4, -10, 10},
    };
    for (const Case& c : cases) {
        DetailsMap details;
        details.insert_or_assign(c.key, c.stored);
        const Groups groups = grouped_numeric_details(c.effect, details, c.group_map);
        // A single stored key must give a single group with a single row; both sizes are asserted
        // before front() is used on them.
        ASSERT_EQ(groups.size(), 1u) << c.effect << " " << c.key;
        ASSERT_EQ(groups.front().rows.size(), 1u);
        const DetailRowSpec& row = groups.front().rows.front();
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.value, c.value) << c.effect << " " << c.key;
        EXPECT_EQ(row.minimum, c.minimum) << c.effect << " " << c.key;
        EXPECT_EQ(row.maximum, c.maximum) << c.effect << " " << c.key;
    }
}

TEST(GroupedNumericDetails, StoredValuesThatAreNotFiniteNumbersGiveNoRow)
{
    // Booleans are not read as 0 or 1, and the text "50" is not parsed. NaN and infinity have no
    // slider position. None of these may come back through the "Additional" fallback either, so
    // the result is empty.
    const DetailValue non_numbers[] = {true, false, std::string("50"), std::nan(""), HUGE_VAL};
    for (const DetailValue& stored : non_numbers) {
        DetailsMap details;
        details.insert_or_assign("force_percent", stored);
        EXPECT_TRUE(grouped_numeric_details("Brake Pressure", details, DetailGroupMap::TRIGGER).empty())
            << detail_value_text(stored);
    }
}

TEST(GroupedNumericDetails, EffectWithoutSchemaShowsStoredNumbersAsAdditional)
{
    // Of these four keys just "curve" gets a slider. The switch and the text are not numbers, and
    // "volume" is left out although it holds one.
    const DetailsMap details{{"enabled", true},
                             {"volume", std::int64_t{7}},
                             {"curve", std::int64_t{3}},
                             {"mode", std::string("x")}};
    const Groups expected{{"Additional", {{"Curve", "curve", 3, 0, 10, ""}}}};
    EXPECT_EQ(grouped_numeric_details("Unknown Effect", details, DetailGroupMap::TRIGGER), expected);
    // Having no group map at all behaves like a map that does not know the effect.
    EXPECT_EQ(grouped_numeric_details("Unknown Effect", details, DetailGroupMap::NONE), expected);
}

TEST(GroupedNumericDetails, AdditionalKeepsTheMapOrderAndAppliesRowRules)
{
    // The expected rows follow the order in which the keys were put in, not the alphabet. Here pan
    // stays in its place within "Additional" and is not moved to a leading Balance group, though
    // it keeps its balance label and style.
    const DetailsMap details{{"slip_threshold", 2.5}, {"pan", std::int64_t{2}}, {"gate_range", std::int64_t{40}}};
    const Groups expected{{"Additional",
                           {{"Slip Threshold", "slip_threshold", 25, 1, 50, "decimal_tenths"},
                            {"L/R Balance", "pan", 2, 0, 10, "lr_balance"},
                            {"Gate Range", "gate_range", 40, 0, 40, ""}}}};
    EXPECT_EQ(grouped_numeric_details("Unknown Effect", details, DetailGroupMap::HAPTIC), expected);
}

TEST(GroupedNumericDetails, SchemaEffectsShowExtraKeysOnlyWhenNoSchemaKeyIsStored)
{
    // With no schema key stored, the fallback shows the extra key so that the page is not left
    // blank.
    const DetailsMap extra_only{{"curve", std::int64_t{3}}};
    const Groups additional{{"Additional", {{"Curve", "curve", 3, 0, 10, ""}}}};
    EXPECT_EQ(grouped_numeric_details("Brake Pressure", extra_only, DetailGroupMap::TRIGGER), additional);

    // One stored schema key is enough to switch the fallback off: "curve" is hidden as soon as
    // force_percent gives a row.
    const DetailsMap mixed{{"curve", std::int64_t{3}}, {"force_percent", std::int64_t{40}}};
    const Groups pedal{{"Pedal Range", {{"Resistance Strength", "force_percent", 40, 0, 100, ""}}}};
    EXPECT_EQ(grouped_numeric_details("Brake Pressure", mixed, DetailGroupMap::TRIGGER), pedal);
}

TEST(GroupedNumericDetails, TheGroupMapDecidesTheSchema)
{
    // A haptic effect looked up in the trigger map has no schema there.
    const DetailsMap details{{"rpm_position", std::int64_t{96}}};
    // Without the haptic schema the override 80..99 is lost as well, and the general rule for the
    // key gives 0..100.
    const Groups expected{{"Additional", {{"Rpm Position", "rpm_position", 96, 0, 100, ""}}}};
    EXPECT_EQ(grouped_numeric_details("Rev Limit", details, DetailGroupMap::TRIGGER), expected);
}

TEST(GroupedNumericDetails, NothingToShowGivesNoGroups)
{
    // The keys "enabled" and "volume" never become rows here, not even through the fallback, so a
    // map holding just these two gives the same empty result as an empty map.
    const DetailsMap mirrored_only{{"enabled", true}, {"volume", std::int64_t{7}}};
    EXPECT_TRUE(grouped_numeric_details("Brake Pressure", mirrored_only, DetailGroupMap::TRIGGER).empty());
    EXPECT_TRUE(grouped_numeric_details("Brake Pressure", DetailsMap{}, DetailGroupMap::TRIGGER).empty());
}

TEST(GroupedOptionDetails, PresentKeysBecomeSwitchesAndNormalisedChoices)
{
    const std::vector<std::string> pulse_types{"Soft Pulse", "Strong Pulse"};
    // The style is stored before the switch, yet the switch is expected first, so row order comes
    // from the schema. The text "rumble" is not an option itself and is mapped to "Strong Pulse".
    const DetailsMap details{{"slip_pulse_style", std::string("rumble")}, {"slip_pulse_enabled", true}};
    const std::vector<DetailOptionGroupSpec> expected{
        {"Slip Pulse Window",
         {{"Enable Slip Pulse", "slip_pulse_enabled", true, "toggle", {}},
          {"Pulse Type", "slip_pulse_style", std::string("Strong Pulse"), "choice", pulse_types}}}};
    EXPECT_EQ(grouped_option_details("Throttle Resistance - Traction", details), expected);
}

TEST(GroupedOptionDetails, GroupsWithoutStoredKeysAreDropped)
{
    // The stored lower-case "left" is matched to the option text "Left", and option groups without
    // a stored key do not appear.
    const DetailsMap details{{"downshift_sides", std::string("left")}};
    const std::vector<DetailOptionGroupSpec> expected{
        {"Downshift",
         {{"Downshift Side", "downshift_sides", std::string("Left"), "choice", {"Left", "Right", "Both"}}}}};
    EXPECT_EQ(grouped_option_details("Gear Shift Kick", details), expected);
    EXPECT_TRUE(grouped_option_details("Brake Pressure", details).empty());
}

TEST(GroupedOptionDetails, ToggleValuesOfAnyKindReadAsSwitches)
{
    struct Case {
        DetailValue stored;
        bool expected;
    };
    // Numbers count as on when they are not zero. The text "false" must read as off, although a
    // plain test for non-empty text would call it on.
    const Case cases[] = {
        {std::int64_t{0}, false}, {std::int64_t{1}, true}, {std::string("false"), false}, {false, false},
    };
    for (const Case& c : cases) {
        DetailsMap details;
        details.insert_or_assign("slip_pulse_enabled", c.stored);
        const auto groups = grouped_option_details("Acceleration G Punch", details);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups.front().title, "Pulse Timing");
        EXPECT_EQ(groups.front().rows.front().label, "Enable Pulse");
        // Building the variant from a bool also checks that the row holds a switch state and not
        // text. The outer parentheses hide the comma in the template arguments from the macro.
        EXPECT_EQ(groups.front().rows.front().value, (std::variant<bool, std::string>{c.expected}))
            << detail_value_text(c.stored);
    }
}

}  // namespace
}  // namespace orv

/*
 * Guards the detail tables in two ways. The first tests walk the tables and check that they agree
 * with each other and with the effect defaults. The last test works from outside: it takes a
 * hand-written listing of trigger rows, stores a value for each listed key, runs
 * grouped_numeric_details, and compares the flattened rows with the listing by position. A
 * deliberate change to a trigger group, its order or a range therefore has to be made in the
 * listing too.
 */
#include "settings_model/detail_schema.h"
#include "settings_model/detail_tables.h"
#include "settings_model/effect_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

// A template because it is used with both the haptic and the trigger defaults; the rows just need
// a `name` that compares with the effect.
template <typename Rows>
bool names_an_effect(const Rows& defaults, std::string_view effect)
{
    return std::any_of(defaults.begin(), defaults.end(), [effect](const auto& row) { return row.name == effect; });
}

// Looks through the groups in turn and through the keys of each; an empty list of groups gives
// false, so an effect without a schema lists no key.
bool group_lists_key(std::span<const DetailGroupEntry> groups, std::string_view key)
{
    return std::any_of(groups.begin(), groups.end(), [key](const DetailGroupEntry& group) {
        return std::find(group.keys.begin(), group.keys.end(), key) != group.keys.end();
    });
}

TEST(DetailTables, EveryEffectNameIsACanonicalEffect)
{
    // Effects are found by name, so a misspelt name in a table would leave its row attached to no
    // effect in the defaults. Haptic tables are checked against the haptic defaults and trigger
    // tables against the trigger ones.
    for (const auto& row : HAPTIC_DETAIL_GROUPS) {
        EXPECT_TRUE(names_an_effect(HAPTIC_EFFECT_DEFAULTS, row.effect)) << row.effect;
    }
    for (const auto& row : HAPTIC_DETAIL_RANGES) {
        EXPECT_TRUE(names_an_effect(HAPTIC_EFFECT_DEFAULTS, row.effect)) << row.effect;
    }
    for (const auto& row : TRIGGER_DETAIL_GROUPS) {
        EXPECT_TRUE(names_an_effect(TRIGGER_EFFECT_DEFAULTS, row.effect)) << row.effect;
    }
    for (const auto& row : TRIGGER_DETAIL_RANGES) {
        EXPECT_TRUE(names_an_effect(TRIGGER_EFFECT_DEFAULTS, row.effect)) << row.effect;
    }
    for (const auto& row : TRIGGER_OPTION_GROUPS) {
        EXPECT_TRUE(names_an_effect(TRIGGER_EFFECT_DEFAULTS, row.effect)) << row.effect;
    }
}

TEST(DetailTables, EveryHapticRowHasItsOwnRange)
{
    // A haptic row must not depend on the general rule, which guesses from the key and the stored
    // value. Whoever adds a key to a haptic group has to add its range for the same effect as
    // well. Trigger rows are not held to this here.
    for (const EffectDetailGroups& effect : HAPTIC_DETAIL_GROUPS) {
        const auto overrides = detail_range_overrides_of(DetailGroupMap::HAPTIC, effect.effect);
        for (const DetailGroupEntry& group : effect.groups) {
            for (const std::string_view key : group.keys) {
                const bool has_range = std::any_of(overrides.begin(), overrides.end(),
                                                   [key](const DetailRangeEntry& entry) { return entry.key == key; });
                EXPECT_TRUE(has_range) << effect.effect << " " << key;
            }
        }
    }
}

TEST(DetailTables, RangeOverridesBelongToTheEffectsGroupsAndAreOrdered)
{
    // This is the opposite direction, for both maps: a range whose key is in none of the effect's
    // groups would have no schema row to apply to.
    const std::pair<DetailGroupMap, std::span<const EffectDetailRanges>> tables[] = {
        {DetailGroupMap::HAPTIC, HAPTIC_DETAIL_RANGES}, {DetailGroupMap::TRIGGER, TRIGGER_DETAIL_RANGES}};
    for (const auto& [group_map, table] : tables) {
        for (const EffectDetailRanges& effect : table) {
            const auto groups = detail_groups_of(group_map, effect.effect);
            for (const DetailRangeEntry& entry : effect.ranges) {
                EXPECT_TRUE(group_lists_key(groups, entry.key)) << effect.effect << " " << entry.key;
                // Strictly less, so that a slider has at least two positions; equal bounds fail.
                EXPECT_LT(entry.minimum, entry.maximum) << effect.effect << " " << entry.key;
            }
        }
    }
}

TEST(DetailTables, LabelOverridesHaveSixtySevenDistinctKeys)
{
    std::set<std::string_view> keys;
    for (const DetailLabelEntry& entry : DETAIL_LABEL_OVERRIDES) {
        // insert() reports false in `second` when the key is already in the set, which is how a
        // duplicate label is found.
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        EXPECT_FALSE(entry.label.empty()) << entry.key;
    }
    // The fixed count makes a label that was added or dropped by accident show up; change it
    // together with the table.
    EXPECT_EQ(keys.size(), 67u);
}

TEST(DetailTables, ChoiceRowsOfferChoicesAndTogglesDoNot)
{
    for (const EffectOptionGroups& effect : TRIGGER_OPTION_GROUPS) {
        for (const DetailOptionGroupEntry& group : effect.groups) {
            for (const DetailOptionEntry& row : group.rows) {
                // Compares two yes/no answers, so it fails both for a choice row with nothing to
                // choose from and for a toggle that carries choices.
                EXPECT_EQ(row.kind == CHOICE_OPTION_KIND, !row.choices.empty()) << effect.effect << " " << row.key;
                // Needed beside the line above, because a row of some unknown kind without choices
                // would pass that comparison.
                EXPECT_TRUE(row.kind == CHOICE_OPTION_KIND || row.kind == TOGGLE_OPTION_KIND);
            }
        }
    }
}

// One shown trigger row: its group, key, label and slider range for a value
// inside that range. This pins the combination of the override table and the
// general range rule to the intended sliders.
struct ShownRow {
    std::string group;
    std::string key;
    std::int64_t minimum;
    std::int64_t maximum;
};

// The expected rows of one effect, in display order; the order counts because the comparison goes
// by index.
struct EffectListing {
    std::string_view effect;
    std::vector<ShownRow> rows;
};

// The rows that Brake Resistance, its Predictive variant and Throttle Resistance - Traction share
// at their end. Other effects with soft or strong pulse rows list them themselves, since they show
// different groups or fewer keys.
const std::vector<ShownRow> SLIP_PULSE_ROWS{
    {"Slip Pulse Window", "slip_pulse_start_percent", 10, 99},
    {"Slip Pulse Window", "slip_pulse_end_percent", 100, 150},
    {"Soft Pulse", "slip_soft_pulse_amplitude", 1, 8},
    {"Soft Pulse", "slip_soft_pulse_frequency", 1, 180},
    {"Soft Pulse", "slip_soft_pulse_start_zone", 0, 9},
    {"Strong Pulse", "slip_strong_pulse_amplitude", 1, 255},
    {"Strong Pulse", "slip_strong_pulse_rate", 1, 255},
};

// Takes the list by value, so it can append to its own copy and return it. The shared rows go last
// because that is where the three effects show them.
std::vector<ShownRow> with_slip_pulse_rows(std::vector<ShownRow> rows)
{
    rows.insert(rows.end(), SLIP_PULSE_ROWS.begin(), SLIP_PULSE_ROWS.end());
    return rows;
}

// The same key can have different bounds from one effect to the next. start_percent is 0..100 for
// Brake Pressure, 40..100 for Brake Resistance - Predictive and 80..99 for RPM Rev Limit;
// smooth_start_ms is 0..300, 40..300 or 0..200. The general rule gives 0..100 and 0..300 for these
// keys, so the narrower ones come from overrides. Bounds of the slip thresholds are in tenths, so
// 1..50 means 0.1 to 5.0.
std::vector<EffectListing> trigger_listings()
{
    return {
        {"Drift Rumble Fade",
         {{"Condition", "condition_strictness", 0, 10},
          {"Fade Amount", "wheelspin_buzz", 0, 10},
          {"Fade Amount", "throttle_pressure", 0, 10},
          {"Fade Amount", "throttle_traction", 0, 10},
          {"Fade Amount", "accel_g_punch", 0, 10},
          {"Fade Amount", "rpm_rev_limit", 0, 10}}},
        {"Brake Pressure",
         {{"Pedal Range", "start_percent", 0, 100},
          {"Pedal Range", "max_percent", 0, 100},
          {"Pedal Range", "force_percent", 0, 100}}},
        {"Brake Resistance",
         with_slip_pulse_rows({{"Resistance", "force_percent", 0, 100},
                               {"Resistance", "start_percent", 0, 100},
                               {"Slip Release", "slip_threshold", 1, 50},
                               {"Slip Release", "slip_drop_low_percent", 0, 100}})},
        {"Brake Resistance - Predictive",
         with_slip_pulse_rows({{"Resistance", "force_percent", 0, 100},
                               {"Resistance", "start_percent", 40, 100},
                               {"Resistance", "max_percent", 30, 95},
                               {"Resistance", "wall_percent", 0, 40},
                               {"Slip Release", "slip_threshold", 1, 50},
                               {"Slip Release", "slip_drop_low_percent", 0, 100}})},
        {"Gear Shift Kick",
         {{"Upshift", "upshift_strength_percent", 0, 100},
          {"Upshift", "upshift_duration_ms", 20, 180},
          {"Downshift", "downshift_strength_percent", 0, 100},
          {"Downshift", "downshift_duration_ms", 20, 180},
          {"Release Shape", "early_input_soft_zone", 0, 60},
          {"Release Shape", "kick_late_position", 0, 100},
          {"Release Shape", "kick_softness", 0, 10},
          {"Release Shape", "release_duration_ms", 0, 120}}},
        {"Collision Kick", {{"Kick", "force_percent", 0, 100}, {"Kick", "smooth_start_ms", 40, 300}}},
        {"Kerb Wave",
         {{"Kerb Output", "kerb_l_start_percent", 0, 100},
          {"Kerb Output", "kerb_low_hz", 1, 180},
          {"Kerb Output", "kerb_high_hz", 1, 180},
          {"Kerb Output", "kerb_l_low_amp", 1, 8},
          {"Kerb Output", "kerb_l_high_amp", 1, 8}}},
        {"Throttle Pressure",
         {{"Pedal Range", "start_percent", 0, 100},
          {"Pedal Range", "max_percent", 0, 100},
          {"Pedal Range", "force_percent", 0, 100},
          {"Response", "smooth_start_ms", 0, 300}}},
        {"Throttle Resistance - Traction",
         with_slip_pulse_rows({{"Resistance", "force_percent", 0, 100},
                               {"Resistance", "max_percent", 20, 95},
                               {"Resistance", "wall_percent", 0, 60},
                               {"Traction Slip", "slip_threshold", 1, 50},
                               {"Traction Slip", "slip_end_threshold", 1, 50},
                               {"Traction Slip", "slip_drop_low_percent", 0, 100}})},
        {"Acceleration G Punch",
         {{"Gear Scaling", "max_rpm_offset", 0, 10},
          {"Gear Scaling", "gear_drop_offset", 0, 9},
          {"Gear Scaling", "pulse_gear_1_percent", 0, 150},
          {"Gear Scaling", "pulse_gear_2_percent", 0, 150},
          {"Gear Scaling", "pulse_gear_3_percent", 0, 150},
          {"Fade", "launch_wall_fade_percent", 0, 90},
          {"Fade", "shift_wall_fade_percent", 0, 90},
          {"Fade", "shift_fade_tail_percent", 0, 100},
          {"Pulse Timing", "smooth_start_ms", 0, 200},
          {"Pulse Timing", "shift_pulse_boost_ms", 0, 200},
          {"Pulse Timing", "pulse_strength", 0, 100},
          {"Soft Pulse", "slip_soft_pulse_frequency", 1, 180},
          {"Soft Pulse", "slip_soft_pulse_start_zone", 0, 9},
          {"Strong Pulse", "slip_strong_pulse_rate", 1, 255}}},
        {"Shift Down Howl",
         {{"Howl", "howl_start_hz", 1, 180},
          {"Howl", "howl_end_hz", 1, 180},
          {"Howl", "howl_duration_ms", 40, 1200},
          {"Howl", "howl_noise_percent", 0, 10},
          {"Howl", "howl_amp", 1, 8},
          {"Howl", "howl_start_zone", 0, 9},
          {"Kick Soft Pulse", "kick_strong_pulse_strength", 0, 10},
          {"Kick Soft Pulse", "kick_strong_pulse_hz", 1, 180},
          {"Kick Soft Pulse", "kick_strong_pulse_duration_ms", 0, 180}}},
        {"RPM Rev Limit",
         {{"RPM Window", "start_percent", 80, 99},
          {"Soft Pulse", "slip_soft_pulse_amplitude", 1, 8},
          {"Soft Pulse", "slip_soft_pulse_frequency", 1, 180},
          {"Soft Pulse", "slip_soft_pulse_start_zone", 0, 9},
          {"Strong Pulse", "slip_strong_pulse_amplitude", 1, 255},
          {"Strong Pulse", "slip_strong_pulse_rate", 1, 255}}},
        {"Impact Tick",
         {{"Soft Pulse Tick", "slip_soft_pulse_amplitude", 1, 8},
          {"Soft Pulse Tick", "slip_soft_pulse_frequency", 1, 180},
          {"Soft Pulse Tick", "slip_soft_pulse_start_zone", 0, 9},
          {"Soft Pulse Tick", "smooth_start_ms", 40, 300}}},
    };
}

// Every listed key stored at its range minimum (1.0 for the tenths keys).
DetailsMap details_for(const std::vector<ShownRow>& rows)
{
    // The stored value has to lie inside the expected range, because the general rule widens a
    // range to reach its value. For example, kick_strong_pulse_strength gets 0..10 at a value of 8
    // but 0..100 at 40; storing the minimum 0 keeps the narrow range.
    DetailsMap details;
    for (const ShownRow& row : rows) {
        // For these keys the listed minimum is a slider position, not a stored value. Storing 1.0
        // gives position 10, well inside 1..50.
        if (is_trigger_tenths_key(row.key)) {
            details.insert_or_assign(row.key, 1.0);
        } else {
            details.insert_or_assign(row.key, row.minimum);
        }
    }
    return details;
}

// Puts the rows of all groups into one list, groups in order and rows in order within them, and
// repeats the group title on each row. Label, value and style are left out because the listing
// does not describe them.
std::vector<ShownRow> flatten(const std::vector<DetailGroupSpec>& groups)
{
    std::vector<ShownRow> rows;
    for (const DetailGroupSpec& group : groups) {
        for (const DetailRowSpec& row : group.rows) {
            rows.push_back({group.title, row.key, row.minimum, row.maximum});
        }
    }
    return rows;
}

TEST(DetailTables, TriggerEffectsShowTheirRowsInOrderWithTheIntendedSliders)
{
    for (const EffectListing& listing : trigger_listings()) {
        // The map holds just the listed keys. A listed key that the schema lacks gives no row
        // beside the others, so it shows up as a wrong size below.
        const auto shown =
            flatten(grouped_numeric_details(listing.effect, details_for(listing.rows), DetailGroupMap::TRIGGER));
        // Asserted rather than expected because the loop indexes both lists by the same number; a
        // shorter listing would be read past its end. A mismatch ends the whole test, so effects
        // further down are not compared in that run.
        ASSERT_EQ(shown.size(), listing.rows.size()) << listing.effect;
        for (std::size_t index = 0; index < shown.size(); ++index) {
            const ShownRow& expected = listing.rows[index];
            EXPECT_EQ(shown[index].group, expected.group) << listing.effect << " " << expected.key;
            // The message gives the position, since a wrong key here usually means that rows are
            // swapped or shifted from that point on.
            EXPECT_EQ(shown[index].key, expected.key) << listing.effect << " #" << index;
            EXPECT_EQ(shown[index].minimum, expected.minimum) << listing.effect << " " << expected.key;
            EXPECT_EQ(shown[index].maximum, expected.maximum) << listing.effect << " " << expected.key;
        }
    }
}

}  // namespace
}  // namespace orv

/*
 * Checks the fixed telemetry and output item names, the lookups that work on them, and how debug
 * specs become graph samples. Item names lead the way: a prefixed name such as "Haptic: Road
 * Bumps" is split into kind and effect, the effect selects a debug spec, and the spec with the
 * current time gives a level from 0 to 1. Recording then appends such levels to bounded histories
 * in TelemetryState. The list tests pin sizes and order, because code that indexes the combined
 * list depends on both.
 */
#include "state/debug_effect_names.h"
#include "state/debug_output_state.h"
#include "state/output_graph_values.h"
#include "state/telemetry_items.h"
#include "state/telemetry_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

std::string lower(std::string_view text)
{
    std::string result(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// Accepts equal neighbours, so it does not rule out duplicates; the caller checks those through a
// set.
bool sorted_case_insensitively(std::span<const std::string_view> names)
{
    return std::is_sorted(names.begin(), names.end(),
        [](std::string_view left, std::string_view right) { return lower(left) < lower(right); });
}

TEST(TelemetryItemLists, GameListsAreSortedAndDistinct)
{
    for (const std::span<const std::string_view> list :
        {std::span<const std::string_view>(HORIZON_TELEMETRY_ITEMS),
            std::span<const std::string_view>(MOTORSPORT_TELEMETRY_ITEMS)}) {
        EXPECT_TRUE(sorted_case_insensitively(list));
        EXPECT_EQ(std::set<std::string_view>(list.begin(), list.end()).size(), list.size());
    }
    EXPECT_EQ(HORIZON_TELEMETRY_ITEMS.size(), 88u);
    EXPECT_EQ(MOTORSPORT_TELEMETRY_ITEMS.size(), 90u);
}

// Builds the expected list from the Horizon one: 88 names less 7 found only there, plus 9
// Motorsport names, gives 90.
TEST(TelemetryItemLists, MotorsportListSwapsTheGameSpecificFields)
{
    const std::set<std::string_view> horizon_only = {"CarGroup", "SmashableMass", "SmashableVelDiff",
        "WheelInPuddleFrontLeft", "WheelInPuddleFrontRight", "WheelInPuddleRearLeft", "WheelInPuddleRearRight"};
    std::vector<std::string_view> expected;
    for (const std::string_view name : HORIZON_TELEMETRY_ITEMS) {
        if (!horizon_only.contains(name)) {
            expected.push_back(name);
        }
    }
    for (const std::string_view name : {"WheelInPuddleDepthFrontLeft", "WheelInPuddleDepthFrontRight",
             "WheelInPuddleDepthRearLeft", "WheelInPuddleDepthRearRight", "TireWearFrontLeft", "TireWearFrontRight",
             "TireWearRearLeft", "TireWearRearRight", "TrackOrdinal"}) {
        expected.push_back(name);
    }
    // The Motorsport names were appended at the end, so the list must be sorted again before it is
    // compared by position.
    std::sort(expected.begin(), expected.end(),
        [](std::string_view left, std::string_view right) { return lower(left) < lower(right); });
    // With both end iterators given, a difference in length fails as well.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), MOTORSPORT_TELEMETRY_ITEMS.begin(),
        MOTORSPORT_TELEMETRY_ITEMS.end()));
}

// The combined list is the 88 Horizon names, the 9 that only Motorsport has, then 10 more, 107 in
// all. A name in both game lists keeps its Horizon place.
TEST(TelemetryItemLists, AllItemsKeepFirstOccurrencesInListOrder)
{
    EXPECT_EQ(TELEMETRY_ITEMS.size(), 107u);
    EXPECT_EQ(std::set<std::string_view>(TELEMETRY_ITEMS.begin(), TELEMETRY_ITEMS.end()).size(), 107u);
    EXPECT_TRUE(std::equal(HORIZON_TELEMETRY_ITEMS.begin(), HORIZON_TELEMETRY_ITEMS.end(), TELEMETRY_ITEMS.begin()));
    // Index 88 is the first place after the Horizon block, whose indices are 0 to 87.
    EXPECT_EQ(TELEMETRY_ITEMS[88], "TireWearFrontLeft");  // first Motorsport-only name in sorted order
    // The legacy names not already listed, then the combined items.
    EXPECT_EQ(std::vector<std::string_view>(TELEMETRY_ITEMS.end() - 10, TELEMETRY_ITEMS.end()),
        (std::vector<std::string_view>{"RPM", "Throttle", "Lateral G", "Longitudinal G", "Wheel Slip", "Drift",
            "Boost / Torque", "Drift / Slip", "G-force", "Tire"}));
}

TEST(TelemetryItemLists, ListForGame)
{
    EXPECT_EQ(telemetry_items_for_game(GameMode::MOTORSPORT).size(), 90u);
    EXPECT_EQ(telemetry_items_for_game(GameMode::HORIZON).size(), 88u);
}

TEST(TelemetryItemNames, CanonicalNames)
{
    // Aliases are matched after trimming and without regard to case, so " RPM " gives
    // "CurrentEngineRpm". Other names are only trimmed and keep their case. An alias can also lead
    // to another display name, as "tire" does to "Wheel Slip".
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"rpm", "CurrentEngineRpm"},
        {" RPM ", "CurrentEngineRpm"},
        {"\tThrottle\n", "Accel"},
        {"HANDBRAKE", "HandBrake"},
        {"g-force", "G-force"},
        {"G Force", "G-force"},
        {"Wheel Slip", "Wheel Slip"},
        {"tire", "Wheel Slip"},
        {"Drift", "Drift"},
        {"  Speed  ", "Speed"},
        {"speed", "speed"},  // not an alias: only trimmed
        {"rpm x", "rpm x"},
        {"CurrentEngineRpm", "CurrentEngineRpm"},
        {"   ", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(canonical_telemetry_name(name), expected) << '"' << name << '"';
    }
}

TEST(TelemetryOutputGraphItems, NamesFollowTheDebugTables)
{
    const std::vector<std::string>& items = output_graph_items();
    // Guards the fixed index used below.
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.front(), "Haptic: Gear Shift Bite - Core");
    // Haptic items come first, so the size of their name table is the index of the first trigger
    // item.
    EXPECT_EQ(items[HAPTIC_DEBUG_EFFECT_NAMES.size()], "Trigger: Brake Pressure");
    EXPECT_EQ(items.back(), "Trigger: Shift Down Howl");
    EXPECT_TRUE(is_output_graph_item(default_output_graph_item()));
    EXPECT_EQ(default_output_graph_item(), "Haptic: Tire Limit Load");
    EXPECT_FALSE(is_output_graph_item("Haptic: Unknown Effect"));
    EXPECT_FALSE(is_output_graph_item("Speed"));
    // Item names are matched with their case, unlike the telemetry aliases.
    EXPECT_FALSE(is_output_graph_item("haptic: Road Bumps"));
}

TEST(TelemetryOutputGraphItems, PartsSplitOnThePrefix)
{
    using Parts = std::optional<OutputGraphItemParts>;
    // Splitting looks at the prefix alone: "Haptic: Anything" splits although no such effect
    // exists. Callers that need a known effect have to check is_output_graph_item. The kind comes
    // back in lower case.
    const std::vector<std::pair<std::string_view, Parts>> cases = {
        {"Haptic: Road Bumps", OutputGraphItemParts{"haptic", "Road Bumps"}},
        {"Trigger: RPM Rev Limit", OutputGraphItemParts{"trigger", "RPM Rev Limit"}},
        {"Haptic: Anything", OutputGraphItemParts{"haptic", "Anything"}},
        {"Haptic:Road Bumps", std::nullopt},  // the prefix ends with a blank
        {"Speed", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(output_graph_item_parts(name), expected) << name;
    }
}

TEST(TelemetryOutputGraphValues, StaleSpecsGraphAsZero)
{
    HapticDebugSpec haptic;
    haptic.level = 60.0;
    haptic.updated_at = 0.0;
    // Levels are percentages, so 60 gives 0.6. The age limit of 0.8 s is inclusive.
    EXPECT_DOUBLE_EQ(haptic_output_graph_level(haptic, 0.8), 0.6);  // 0.8 s old is still fresh
    EXPECT_DOUBLE_EQ(haptic_output_graph_level(haptic, 0.9), 0.0);
    // Levels above 100 are capped at 1, and NaN below counts as 0, so neither reaches the graph.
    haptic.level = 250.0;
    EXPECT_DOUBLE_EQ(haptic_output_graph_level(haptic, 0.0), 1.0);
    haptic.level = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(haptic_output_graph_level(haptic, 0.0), 0.0);

    TriggerDebugSpec trigger;
    trigger.updated_at = 5.0;
    // The strongest of the three parts wins. Force gives 51/255 = 0.2, pulse 102/255 = 0.4 and
    // vibration 2/8 = 0.25, so the result is 0.4. Raising vibration to 6 gives 6/8 = 0.75.
    trigger.force = 51.0;
    trigger.pulse_amp = 102.0;
    trigger.vibrate_amp = 2.0;
    EXPECT_DOUBLE_EQ(trigger_output_graph_level(trigger, 5.0), 0.4);
    trigger.vibrate_amp = 6.0;
    EXPECT_DOUBLE_EQ(trigger_output_graph_level(trigger, 5.0), 0.75);
    // One second old, so the level is 0 whatever the amplitudes are.
    EXPECT_DOUBLE_EQ(trigger_output_graph_level(trigger, 6.0), 0.0);
}

TEST(TelemetryOutputGraphValues, ValueAndDisplayForItems)
{
    HapticDebugState haptic;
    TriggerDebugState trigger;
    haptic.specs.get("Road Bumps")->level = 42.0;
    haptic.specs.get("Road Bumps")->updated_at = 1.0;
    trigger.specs.get("Brake Pressure")->force = 255.0;
    trigger.specs.get("Brake Pressure")->updated_at = 1.0;

    EXPECT_EQ(output_graph_value("Haptic: Road Bumps", haptic, trigger, 1.5), 0.42);
    EXPECT_EQ(output_graph_value("Trigger: Brake Pressure", haptic, trigger, 1.5), 1.0);
    // At 1.9 the spec is 0.9 s old and graphs as 0. A known but stale item is thus distinct from
    // "Speed", which is no output item and gives no value; the texts are "0%" and "--".
    EXPECT_EQ(output_graph_value("Haptic: Road Bumps", haptic, trigger, 1.9), 0.0);
    EXPECT_EQ(output_graph_value("Speed", haptic, trigger, 1.5), std::nullopt);
    EXPECT_EQ(output_graph_display_text(0.42), "42%");
    EXPECT_EQ(output_graph_display_text(0.0), "0%");
    EXPECT_EQ(output_graph_display_text(std::nullopt), "--");
}

TEST(TelemetryOutputGraphValues, SamplesRecordOnePerDebugEffect)
{
    TelemetryState telemetry;
    HapticDebugState haptic;
    haptic.specs.get("Tire Limit Load")->level = 80.0;
    haptic.specs.get("Tire Limit Load")->updated_at = 3.0;
    record_haptic_output_samples(telemetry, haptic, 3.1);
    record_trigger_output_samples(telemetry, TriggerDebugState{}, 3.1);
    // Idle effects are recorded as well, so all output histories advance together, one sample per
    // call.
    for (const std::string& item : output_graph_items()) {
        EXPECT_EQ(telemetry.samples_for(item).size(), 1u) << item;
    }
    // The spec is 0.1 s old at time 3.1, so its level of 80 is recorded as 0.8.
    EXPECT_EQ(telemetry.samples_for("Haptic: Tire Limit Load"), std::vector<float>{0.8f});
}

TEST(TelemetryOutputGraphValues, AppendedSamplesAreFilteredClampedAndBounded)
{
    TelemetryState telemetry;
    telemetry.append_output_sample("Speed", 0.5);
    telemetry.append_output_sample("Haptic: Unknown Effect", 0.5);
    // Names that are not output items are dropped without leaving an empty history behind.
    EXPECT_TRUE(telemetry.output_histories.empty());

    const std::string item = "Trigger: Brake Pressure";
    // Samples are limited to the range -1 to 1 and NaN is skipped, so three calls leave two
    // samples.
    telemetry.append_output_sample(item, 3.0);
    telemetry.append_output_sample(item, -3.0);
    telemetry.append_output_sample(item, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(telemetry.samples_for(item), (std::vector<float>{1.0f, -1.0f}));

    for (int index = 0; index < 300; ++index) {
        telemetry.append_output_sample(item, index / 1000.0);
    }
    const std::vector<float> samples = telemetry.samples_for(item);
    ASSERT_EQ(samples.size(), TelemetryState::HISTORY_LIMIT);
    // The history holds 144 samples. After 300 more, indices 156 to 299 remain, so the oldest is
    // 0.156 and the earlier 1 and -1 are gone.
    EXPECT_FLOAT_EQ(samples.front(), 0.156f);
    EXPECT_FLOAT_EQ(samples.back(), 0.299f);
}

}  // namespace
}  // namespace orv

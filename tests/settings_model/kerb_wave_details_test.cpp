/*
 * Checks how the details of the "Kerb Wave" effect are completed for display when some keys are
 * not stored. Each shown key has an ordered list of source keys; the first one stored supplies the
 * value, and a default steps in when there is none. The grouping functions show the completed
 * values, while the caller's map stays as it was.
 */
#include "settings_model/detail_schema.h"
#include "settings_model/kerb_wave_details.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Flattens the groups into key and value pairs in display order, so one comparison covers the
// order, the values and the number of rows.
std::vector<std::pair<std::string, std::int64_t>> shown_values(const std::vector<DetailGroupSpec>& groups)
{
    std::vector<std::pair<std::string, std::int64_t>> values;
    for (const DetailGroupSpec& group : groups) {
        for (const DetailRowSpec& row : group.rows) {
            values.emplace_back(row.key, row.value);
        }
    }
    return values;
}

TEST(KerbWaveDetails, AbsentSharedKeysComeFromPerTriggerKeysOrDefaults)
{
    // Only the right low amplitude is stored. The row keyed kerb_l_low_amp therefore shows 3, and
    // the other four rows show their defaults.
    const DetailsMap details{{"kerb_r_low_amp", std::int64_t{3}}};
    const auto groups = grouped_numeric_details("Kerb Wave", details, DetailGroupMap::TRIGGER);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().title, "Kerb Output");
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {"kerb_l_start_percent", 20}, {"kerb_low_hz", 10}, {"kerb_high_hz", 40},
        {"kerb_l_low_amp", 3},        {"kerb_l_high_amp", 8}};
    EXPECT_EQ(shown_values(groups), expected);

    const auto options = grouped_option_details("Kerb Wave", details);
    ASSERT_EQ(options.size(), 1u);
    ASSERT_EQ(options.front().rows.size(), 2u);
    EXPECT_EQ(options.front().rows[0].label, "L2 ON");
    EXPECT_EQ(options.front().rows[0].value, (std::variant<bool, std::string>{true}));
    EXPECT_EQ(options.front().rows[1].label, "R2 ON");
    EXPECT_EQ(options.front().rows[1].value, (std::variant<bool, std::string>{true}));

    // Display only: the caller's map keeps exactly its own keys.
    EXPECT_EQ(details.keys(), (std::vector<std::string>{"kerb_r_low_amp"}));
}

TEST(KerbWaveDetails, SourcesArePreferredInListOrder)
{
    struct Case {
        DetailsMap details;
        std::int64_t expected_low_hz;
    };
    // In the first case the right key is inserted first, yet the left value 25 wins: preference
    // follows the source list, not the map's order. In the last case the shared key's 12 beats the
    // left 25.
    const Case cases[] = {
        {{{"kerb_r_low_hz", std::int64_t{30}}, {"kerb_l_low_hz", std::int64_t{25}}}, 25},
        {{{"kerb_r_low_hz", std::int64_t{30}}}, 30},
        {{{"kerb_low_hz", std::int64_t{12}}, {"kerb_l_low_hz", std::int64_t{25}}}, 12},
    };
    for (const Case& c : cases) {
        const DetailsMap completed = complete_kerb_wave_details(c.details);
        // get() returns null for an absent key, so this must stop the test before the pointer is
        // read.
        ASSERT_NE(completed.get("kerb_low_hz"), nullptr);
        EXPECT_EQ(*completed.get("kerb_low_hz"), DetailValue{c.expected_low_hz});
    }
}

TEST(KerbWaveDetails, StoredValuesAreKeptAndOnlyKerbWaveIsCompleted)
{
    const DetailsMap details{{"kerb_l_enabled", false}, {"kerb_r_low_amp", std::int64_t{3}}};
    const DetailsMap completed = complete_kerb_wave_details(details);
    // A stored false counts as present and must not be replaced by the default true, which the
    // absent right switch does receive.
    EXPECT_EQ(*completed.get("kerb_l_enabled"), DetailValue{false});
    EXPECT_EQ(*completed.get("kerb_r_enabled"), DetailValue{true});
    EXPECT_EQ(completed.keys().front(), "kerb_l_enabled");

    // Another effect storing the same keys shows them under its own rules.
    const auto groups = grouped_numeric_details("Collision Kick", details, DetailGroupMap::TRIGGER);
    // Only one of the two stored keys makes a numeric row, since the other is a switch. A second
    // row would mean that defaults had been filled in for this effect as well.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().title, "Additional");
    EXPECT_EQ(groups.front().rows.size(), 1u);
}

TEST(KerbWaveDetails, SourceListsLinkEveryKeyOfARow)
{
    using Keys = std::vector<std::string_view>;
    struct Case {
        std::string_view key;
        Keys expected;
    };
    // Any key of a row returns that row's full list, so kerb_r_low_hz and kerb_low_hz give the
    // same three keys. Each enabled switch lists only itself and never borrows from the other
    // side. An unrelated key gives an empty list.
    const Case cases[] = {
        {"kerb_low_hz", {"kerb_low_hz", "kerb_l_low_hz", "kerb_r_low_hz"}},
        {"kerb_r_low_hz", {"kerb_low_hz", "kerb_l_low_hz", "kerb_r_low_hz"}},
        {"kerb_l_start_percent", {"kerb_l_start_percent", "kerb_r_start_percent"}},
        {"kerb_l_high_amp", {"kerb_l_high_amp", "kerb_r_high_amp"}},
        {"kerb_l_enabled", {"kerb_l_enabled"}},
        {"force_percent", {}},
    };
    for (const Case& c : cases) {
        const auto sources = kerb_wave_source_keys(c.key);
        EXPECT_EQ(Keys(sources.begin(), sources.end()), c.expected) << c.key;
    }
}

}  // namespace
}  // namespace orv

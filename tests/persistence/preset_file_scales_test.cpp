/*
 * Tests that numeric preset details sit on the scale their engines read. A parameterised test
 * first proves the checker on small one-effect documents. The preset files on disk then go through
 * the same checker for each game, the graded slots are compared neighbour by neighbour for growing
 * strengths, and the user slots are compared with Base. The file helpers record a failure without
 * stopping the test, so one bad file can cause further failures after the first.
 */
#include "preset_detail_scales.h"

#include "common/game_mode.h"
#include "common/platform_paths.h"
#include "persistence/preset_loader_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<GameMode, 2> GAMES{GameMode::HORIZON, GameMode::MOTORSPORT};
// The graded slots, gentlest first; each must be stronger than the one before.
constexpr std::array<std::string_view, 4> GRADED_SLOTS{"Soft", "Base", "Semi-Strong", "Strong"};
constexpr std::array<std::string_view, 2> USER_SLOTS{"User 1", "User 2"};

// An unknown slot records a failure and yields an empty name. The caller carries on, so a failed
// open or parse may follow from the same cause.
std::string file_name_of(std::string_view slot)
{
    for (const PresetFileName& row : PRESET_FILE_NAMES) {
        if (row.slot == slot) {
            return std::string(row.file_name);
        }
    }
    ADD_FAILURE() << "no preset file for slot " << slot;
    return {};
}

std::string where(GameMode game, std::string_view slot)
{
    return std::string(game_mode_value(game)) + "/" + file_name_of(slot);
}

// The shipped file as JSON, read directly so that nothing the loader fills
// in from other files can hide a value.
Json read_shipped_file(GameMode game, std::string_view slot)
{
    // Files are laid out as one folder per game below the presets directory, with the file name
    // taken from the slot table.
    const std::string path = join_native_path(
        join_native_path(KORVANE_BUILTIN_PRESETS_DIR, std::string(game_mode_value(game))), file_name_of(slot));
    std::ifstream file(path, std::ios::binary);
    // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(file.is_open()) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // With exceptions off, malformed text gives a discarded value that is not an object, so the
    // check below reports it with its path. That check matters: preset_file_scale_problems finds
    // no sections in such a value and would return an empty list.
    const Json document = Json::parse(bytes.str(), nullptr, false);
    EXPECT_TRUE(document.is_object()) << path;
    return document;
}

// Starts each entry on its own indented line, so the list reads well after a gtest message; an
// empty list adds nothing.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

// --- The check itself, on one-effect fixtures -----------------------------------

struct ScaleCase {
    // Becomes part of the gtest test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* section;
    const char* effect;
    const char* key;
    // Held as JSON so that a row can carry an integer, a decimal or text; the checker looks at
    // numbers only.
    Json value;
    // True when at least one problem is expected. The wording and number of problems are not
    // compared.
    bool off_scale;
};

class PresetFileScaleCheck : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PresetFileScaleCheck, FlagsExactlyTheValuesOffTheirEngineScale)
{
    const ScaleCase& c = GetParam();
    // Nested pairs with a text first element become JSON objects, giving section, effect and then
    // details. The checker skips enabled as a boolean and volume as a slider mirror, so a reported
    // problem can only come from the key under test.
    const Json preset_file{{c.section, {{c.effect, {{"enabled", true}, {"volume", 6}, {c.key, c.value}}}}}};
    const std::vector<std::string> problems = preset_file_scale_problems(preset_file);
    EXPECT_EQ(!problems.empty(), c.off_scale) << joined(problems);
}

// For a percent strength the rows walk the edges of the rule: 0 passes as off, 6 is flagged
// because it lies above 0 and at most 10, 65 passes, and 120 is flagged as above 100. A key
// without a fixed scale is flagged whatever its number, as rumble_level 4 shows.
INSTANTIATE_TEST_SUITE_P(
    PresetFiles, PresetFileScaleCheck,
    ::testing::Values(
        // The slider's open rule offers 0..10 for a stored 6, yet the howl's
        // kick reads a percent: 6 % plays the weakest soft pulse.
        ScaleCase{"KickStrengthOnTheTenPointScale", "trigger_effects", "Shift Down Howl",
                  "kick_strong_pulse_strength", 6, true},
        ScaleCase{"KickStrengthAsAPercent", "trigger_effects", "Shift Down Howl", "kick_strong_pulse_strength", 65,
                  false},
        ScaleCase{"KickStrengthOffIsMeant", "trigger_effects", "Shift Down Howl", "kick_strong_pulse_strength", 0,
                  false},
        ScaleCase{"KickStrengthAboveAPercent", "trigger_effects", "Shift Down Howl", "kick_strong_pulse_strength",
                  120, true},
        ScaleCase{"PulseStrengthOnTheTenPointScale", "trigger_effects", "Acceleration G Punch", "pulse_strength", 7,
                  true},
        ScaleCase{"HapticGearScalingOnTheTenPointScale", "effects", "Acceleration G Punch - Haptic",
                  "haptic_gear_3_percent", 8, true},
        ScaleCase{"HapticGearScalingOffIsMeant", "effects", "Acceleration G Punch - Haptic",
                  "haptic_gear_3_percent", 0, false},
        ScaleCase{"StrongPulseAmplitudeOnTheTenPointScale", "trigger_effects", "Brake Resistance",
                  "slip_strong_pulse_amplitude", 9, true},
        // A small position on a percent scale is a real choice, not a slip of scale.
        ScaleCase{"SmallStartPositionIsMeant", "trigger_effects", "Brake Pressure", "start_percent", 5, false},
        ScaleCase{"TenthsKeyWrittenAsSliderSteps", "trigger_effects", "Brake Resistance", "slip_threshold", 16,
                  true},
        ScaleCase{"TenthsKeyAsADecimal", "trigger_effects", "Brake Resistance", "slip_threshold", 1.6, false},
        ScaleCase{"OverrideRangeExceeded", "trigger_effects", "Gear Shift Kick", "kick_softness", 40, true},
        // Named a percent, but the howl reads its noise on 0..10.
        ScaleCase{"HowlNoiseWrittenAsAPercent", "trigger_effects", "Shift Down Howl", "howl_noise_percent", 30,
                  true},
        ScaleCase{"KeyWithoutAFixedScale", "trigger_effects", "Shift Down Howl", "rumble_level", 4, true},
        ScaleCase{"HapticOverrideRespected", "effects", "Rev Limit", "rpm_position", 79, true},
        ScaleCase{"TogglesAndChoicesAreNoNumbers", "trigger_effects", "Acceleration G Punch", "slip_pulse_style",
                  "Soft Pulse", false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// --- The shipped files ---------------------------------------------------------

TEST(ShippedPresetFileScales, EveryNumericDetailIsOnTheScaleItsEngineReads)
{
    // Walks the whole file name table, not just the graded slots, so the user slots and rows added
    // later are covered too.
    for (const GameMode game : GAMES) {
        for (const PresetFileName& row : PRESET_FILE_NAMES) {
            const std::vector<std::string> problems = preset_file_scale_problems(read_shipped_file(game, row.slot));
            EXPECT_TRUE(problems.empty()) << where(game, row.slot) << joined(problems);
        }
    }
}

// Soft < Base < Semi-Strong < Strong in every percent strength; equal only
// where both already sit at the top of the scale.
TEST(ShippedPresetFileScales, GradedSlotsGrowInEveryPercentStrength)
{
    for (const GameMode game : GAMES) {
        // Runs parallel to GRADED_SLOTS, so index 1 is Base and i - 1 is the next gentler slot.
        // Reordering the slots changes both meanings.
        std::array<Json, GRADED_SLOTS.size()> files;
        for (std::size_t i = 0; i < GRADED_SLOTS.size(); ++i) {
            files[i] = read_shipped_file(game, GRADED_SLOTS[i]);
        }
        for (const std::string_view section : {HAPTIC_EFFECTS_SECTION, TRIGGER_EFFECTS_SECTION}) {
            const DetailGroupMap group_map =
                section == HAPTIC_EFFECTS_SECTION ? DetailGroupMap::HAPTIC : DetailGroupMap::TRIGGER;
            // Base supplies the effects and keys to compare. The other graded files must hold the
            // same percent strengths as numbers, since at() throws on a missing key and get throws
            // on a value of the wrong type.
            for (const auto& [effect, base_object] : files[1].at(std::string(section)).items()) {
                for (const auto& [key, base_value] : base_object.items()) {
                    if (!base_value.is_number() || !is_percent_strength_key(key)) {
                        continue;
                    }
                    // The filter above lets through only percent strengths, and engine_read_scale
                    // returns a scale for each of those, so the zero default is never the one
                    // compared.
                    const double top = engine_read_scale(group_map, effect, key).value_or(DetailScale{}).maximum;
                    for (std::size_t i = 1; i < files.size(); ++i) {
                        const double weaker = files[i - 1].at(std::string(section)).at(effect).at(key).get<double>();
                        const double stronger = files[i].at(std::string(section)).at(effect).at(key).get<double>();
                        // With a top of 100, 60 then 80 passes and 100 then 100 passes, but 80
                        // then 80 fails. Comparing neighbours is enough to order all four slots.
                        EXPECT_TRUE(weaker < stronger || (weaker == top && stronger == top))
                            << game_mode_value(game) << " " << effect << " / " << key << ": " << GRADED_SLOTS[i - 1]
                            << " " << weaker << ", " << GRADED_SLOTS[i] << " " << stronger;
                    }
                }
            }
        }
    }
}

// Changing a Base file means making the same change in both user files of that game.
TEST(ShippedPresetFileScales, UserSlotsStartAsBase)
{
    for (const GameMode game : GAMES) {
        const Json base = read_shipped_file(game, "Base");
        // The comparison covers the entire document, not only numbers. An ordered_json object
        // keeps its keys as a sequence, so a different key order also counts as a difference.
        for (const std::string_view slot : USER_SLOTS) {
            // Compared as a whole; the documents are too long to print usefully.
            EXPECT_TRUE(read_shipped_file(game, slot) == base) << where(game, slot) << " differs from Base";
        }
    }
}

}  // namespace
}  // namespace orv

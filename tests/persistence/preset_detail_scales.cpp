#include "preset_detail_scales.h"

#include "persistence/preset_loader_tables.h"
#include "settings_model/detail_lookup.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Strengths beside the loader's own percent keys that the engines read on a
// percent or byte scale. Their fallbacks: upshift and downshift kick 70, the
// pulse and haptic gear scalings 50 to 100, the strong pulse amplitude 80 of
// 255. A strength of 1..10 on such a scale is barely felt; in a preset it is
// what a value written on the 0..10 slider scale looks like.
constexpr std::array<std::string_view, 9> OTHER_PERCENT_STRENGTH_KEYS{
    "upshift_strength_percent", "downshift_strength_percent", "pulse_gear_1_percent",
    "pulse_gear_2_percent",     "pulse_gear_3_percent",       "haptic_gear_1_percent",
    "haptic_gear_2_percent",    "haptic_gear_3_percent",      "slip_strong_pulse_amplitude",
};

// The highest value the 0..10 slider scale can put into a detail.
constexpr double TEN_POINT_SCALE_TOP = 10.0;
// The first value above it, where the general rule's open case turns into a
// percent range.
constexpr std::int64_t JUST_ABOVE_TEN_POINT_SCALE = 11;
constexpr std::int64_t PERCENT_SCALE_TOP = 100;

bool is_mirrored_setting_key(std::string_view key)
{
    return key == "volume" || key == "value";
}

// The general rule's last case: 0..10 for a small value, 0..100 (or more)
// once the value passes 10, so the slider offers whichever scale the stored
// value already suggests.
bool general_rule_follows_the_value(std::string_view key)
{
    return detail_range(key, 0).maximum <= static_cast<std::int64_t>(TEN_POINT_SCALE_TOP) &&
           detail_range(key, JUST_ABOVE_TEN_POINT_SCALE).maximum >= PERCENT_SCALE_TOP;
}

std::optional<DetailScale> override_scale(DetailGroupMap group_map, std::string_view effect, std::string_view key)
{
    for (const DetailRangeEntry& entry : detail_range_overrides_of(group_map, effect)) {
        if (entry.key == key) {
            return DetailScale{static_cast<double>(entry.minimum), static_cast<double>(entry.maximum)};
        }
    }
    return std::nullopt;
}

DetailGroupMap group_map_of_section(std::string_view section)
{
    return section == HAPTIC_EFFECTS_SECTION ? DetailGroupMap::HAPTIC : DetailGroupMap::TRIGGER;
}

std::string describe(std::string_view section, std::string_view effect, std::string_view key, const Json& value)
{
    std::ostringstream text;
    text << section << " / " << effect << " / " << key << " = " << value.dump();
    return text.str();
}

std::optional<std::string> number_problem(DetailGroupMap group_map, std::string_view effect, std::string_view key,
                                          double number)
{
    const std::optional<DetailScale> scale = engine_read_scale(group_map, effect, key);
    if (!scale) {
        return "the schema fixes no scale for this key; decide which scale its engine reads";
    }
    std::ostringstream text;
    if (number < scale->minimum || number > scale->maximum) {
        text << "outside " << scale->minimum << ".." << scale->maximum << ", the scale its engine reads";
        return text.str();
    }
    if (!is_percent_strength_key(key)) {
        return std::nullopt;
    }
    if (scale->maximum < static_cast<double>(PERCENT_SCALE_TOP)) {
        text << "listed as a percent strength, but its engine reads it on " << scale->minimum << ".."
             << scale->maximum;
        return text.str();
    }
    if (number > 0.0 && number <= TEN_POINT_SCALE_TOP) {
        text << "a 0..10 value on a 0.." << scale->maximum << " scale";
        return text.str();
    }
    return std::nullopt;
}

void collect_section_problems(const Json& preset_file, std::string_view section, std::vector<std::string>& problems)
{
    const auto found = preset_file.find(std::string(section));
    if (found == preset_file.end() || !found->is_object()) {
        return;
    }
    const DetailGroupMap group_map = group_map_of_section(section);
    for (const auto& [effect, effect_object] : found->items()) {
        if (!effect_object.is_object()) {
            continue;
        }
        for (const auto& [key, value] : effect_object.items()) {
            if (!value.is_number() || is_mirrored_setting_key(key)) {
                continue;
            }
            const std::optional<std::string> problem = number_problem(group_map, effect, key, value.get<double>());
            if (problem) {
                problems.push_back(describe(section, effect, key, value) + ": " + *problem);
            }
        }
    }
}

}  // namespace

std::optional<DetailScale> engine_read_scale(DetailGroupMap group_map, std::string_view effect, std::string_view key)
{
    if (is_trigger_tenths_key(key)) {
        return DetailScale{TRIGGER_TENTHS_MIN, TRIGGER_TENTHS_MAX};
    }
    if (const std::optional<DetailScale> scale = override_scale(group_map, effect, key)) {
        return scale;
    }
    if (general_rule_follows_the_value(key)) {
        if (is_percent_strength_key(key)) {
            return DetailScale{0.0, static_cast<double>(PERCENT_SCALE_TOP)};
        }
        return std::nullopt;
    }
    const DetailRange range = detail_range(key, 0);
    return DetailScale{static_cast<double>(range.minimum), static_cast<double>(range.maximum)};
}

bool is_percent_strength_key(std::string_view key)
{
    // The loader's representative keys beyond the mirrored 0..10 ones are the
    // percent strengths it divides by ten.
    const bool loader_percent_key =
        !is_mirrored_setting_key(key) &&
        std::find(REPRESENTATIVE_VALUE_KEYS.begin(), REPRESENTATIVE_VALUE_KEYS.end(), key) !=
            REPRESENTATIVE_VALUE_KEYS.end();
    return loader_percent_key || std::find(OTHER_PERCENT_STRENGTH_KEYS.begin(), OTHER_PERCENT_STRENGTH_KEYS.end(),
                                           key) != OTHER_PERCENT_STRENGTH_KEYS.end();
}

std::vector<std::string> preset_file_scale_problems(const nlohmann::ordered_json& preset_file)
{
    std::vector<std::string> problems;
    collect_section_problems(preset_file, HAPTIC_EFFECTS_SECTION, problems);
    collect_section_problems(preset_file, TRIGGER_EFFECTS_SECTION, problems);
    return problems;
}

}  // namespace orv

/*
 * Works out how a detail key is presented: its label, its slider range and, for a choice, which
 * option its stored text means. Ranges come from a table of exact keys first, then from words
 * inside the key, then from the size of the value, and detail_range finally widens the result.
 * Choices are matched on folded text, then through older names, and fall back to the first option.
 * The functions keep no state; they read constant tables and return their own values.
 */
#include "settings_model/detail_lookup.h"

#include "settings_model/detail_tables.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orv {

namespace {

// A key list with the range it gets; the first list holding the key wins.
struct ExactRangeRule {
    std::span<const std::string_view> keys;
    DetailRange range;
};

constexpr auto PULSE_RATE_KEYS =
    std::to_array<std::string_view>({"slip_strong_pulse_rate", "slip_strong_pulse_amplitude", "pulse_rate"});
constexpr auto SLIP_PULSE_RATE_KEYS = std::to_array<std::string_view>({"slip_pulse_rate"});
constexpr auto SOFT_AMPLITUDE_KEYS = std::to_array<std::string_view>({"kerb_l_low_amp", "kerb_r_low_amp",
    "kerb_l_high_amp", "kerb_r_high_amp", "howl_amp", "slip_soft_pulse_amplitude"});
constexpr auto START_ZONE_KEYS = std::to_array<std::string_view>({"slip_soft_pulse_start_zone", "howl_start_zone"});
constexpr auto SOFT_FREQUENCY_KEYS = std::to_array<std::string_view>({"kerb_low_hz", "kerb_high_hz",
    "kerb_l_low_hz", "kerb_l_high_hz", "kerb_r_low_hz", "kerb_r_high_hz", "kick_strong_pulse_hz",
    "howl_start_hz", "howl_end_hz", "slip_soft_pulse_frequency"});
constexpr auto PULSE_START_KEYS = std::to_array<std::string_view>({"slip_pulse_start_percent"});
constexpr auto PULSE_END_KEYS = std::to_array<std::string_view>({"slip_pulse_end_percent"});
constexpr auto RPM_OFFSET_KEYS = std::to_array<std::string_view>({"max_rpm_offset"});
constexpr auto GEAR_DROP_KEYS = std::to_array<std::string_view>({"gear_drop_offset"});
constexpr auto WALL_FADE_KEYS = std::to_array<std::string_view>({"launch_wall_fade_percent", "shift_wall_fade_percent"});
constexpr auto HOWL_NOISE_KEYS = std::to_array<std::string_view>({"howl_noise_percent"});
constexpr auto WALL_KEYS = std::to_array<std::string_view>({"wall_percent"});
constexpr auto HOWL_DURATION_KEYS = std::to_array<std::string_view>({"howl_duration_ms"});
constexpr auto KICK_DURATION_KEYS = std::to_array<std::string_view>({"kick_strong_pulse_duration_ms"});
constexpr auto SMOOTHING_KEYS = std::to_array<std::string_view>({"shift_pulse_boost_ms", "smooth_start_ms"});

// Keys match as whole names, so "slip_pulse_rate" takes its own row and not the one holding
// "pulse_rate". These limits are a starting point: detail_range raises the maximum to a larger
// stored value.
constexpr auto EXACT_RANGE_RULES = std::to_array<ExactRangeRule>({
    {PULSE_RATE_KEYS, {1, 255}},
    {SLIP_PULSE_RATE_KEYS, {1, SLIP_PULSE_RATE_MAX}},
    {SOFT_AMPLITUDE_KEYS, {1, 8}},
    {START_ZONE_KEYS, {0, 9}},
    {SOFT_FREQUENCY_KEYS, {1, NATIVE_SOFT_PULSE_FREQUENCY_MAX}},
    {PULSE_START_KEYS, {10, 99}},
    {PULSE_END_KEYS, {100, 150}},
    {RPM_OFFSET_KEYS, {0, 10}},
    {GEAR_DROP_KEYS, {0, 9}},
    {WALL_FADE_KEYS, {0, 90}},
    {HOWL_NOISE_KEYS, {0, 10}},
    {WALL_KEYS, {0, 60}},
    {HOWL_DURATION_KEYS, {40, 1200}},
    {KICK_DURATION_KEYS, {0, 180}},
    {SMOOTHING_KEYS, {0, 300}},
});

// Compared with the whole key, unlike the PARTS lists below, which match anywhere inside it:
// "force" gets 100, while "brake_force" falls through to the later tests.
constexpr auto STRENGTH_WORDS = std::to_array<std::string_view>({"force", "amp", "strength", "amplitude"});
constexpr auto FREQUENCY_PARTS = std::to_array<std::string_view>({"hz", "frequency", "rate"});
constexpr auto TIME_PARTS = std::to_array<std::string_view>({"ms", "duration", "delay", "cooldown"});
constexpr auto POSITION_PARTS = std::to_array<std::string_view>({"position", "point", "zone", "range"});

bool contains_any(std::string_view key, std::span<const std::string_view> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [key](std::string_view part) { return key.find(part) != std::string_view::npos; });
}

bool equals_any(std::string_view key, std::span<const std::string_view> words)
{
    return std::find(words.begin(), words.end(), key) != words.end();
}

std::int64_t saturating_add(std::int64_t value, std::int64_t addend)
{
    // Subtracting on the limit's side avoids overflowing in the test itself. This needs an addend
    // of 0 or more; the one call passes 5.
    if (value > std::numeric_limits<std::int64_t>::max() - addend) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value + addend;
}

// The maximum from the key's name when no exact rule applies; the minimum
// stays at min(0, value) in all of these cases.
std::int64_t maximum_by_key_name(std::string_view key, std::int64_t value)
{
    // The order of these tests decides keys with several words: "rate_percent" gets 100 and not
    // 200, and "rpm_threshold" follows the threshold rule and not the rpm one.
    if (key.find("percent") != std::string_view::npos || equals_any(key, STRENGTH_WORDS)) {
        return 100;
    }
    if (contains_any(key, FREQUENCY_PARTS)) {
        return 200;
    }
    if (contains_any(key, TIME_PARTS)) {
        return 1000;
    }
    if (key.find("threshold") != std::string_view::npos) {
        // Leaves room above the current value: 12 gives 17, while 3 gives the floor of 10.
        return std::max<std::int64_t>(10, saturating_add(value, 5));
    }
    if (key.find("rpm") != std::string_view::npos) {
        return 100;
    }
    if (contains_any(key, POSITION_PARTS)) {
        return std::max<std::int64_t>(10, value);
    }
    // With no hint in the name the value's size decides: 7 gives 10, 50 gives 100 and 250 gives
    // 250.
    if (value > 10 || value < -10) {
        return std::max<std::int64_t>(100, value);
    }
    return 10;
}

DetailRange range_before_widening(std::string_view key, std::int64_t value)
{
    for (const ExactRangeRule& rule : EXACT_RANGE_RULES) {
        if (equals_any(key, rule.keys)) {
            return rule.range;
        }
    }
    return {std::min<std::int64_t>(0, value), maximum_by_key_name(key, value)};
}

std::string normalized_choice_text(std::string_view text)
{
    return separators_to_spaces(to_lower_ascii(trim_ascii(text)));
}

std::string_view choice_alias(std::string_view normalized)
{
    // The names returned must be spelled as in the option lists, since the caller compares them
    // with case.
    if (normalized == "rumble" || normalized == "strong") {
        return "Strong Pulse";
    }
    if (normalized == "wave" || normalized == "soft") {
        return "Soft Pulse";
    }
    if (normalized == "pulse kick" || normalized == "kick") {
        return "Pulse Kick";
    }
    return {};
}

}  // namespace

bool is_lr_balance_key(std::string_view key)
{
    return equals_any(to_lower_ascii(key), LR_BALANCE_KEYS);
}

std::string detail_label(std::string_view key)
{
    // Tested before the overrides, so an override for a balance key has no effect.
    if (is_lr_balance_key(key)) {
        return "L/R Balance";
    }
    if (const auto label = detail_label_override(key)) {
        return std::string(*label);
    }
    std::string label = title_case_ascii(replace_all(key, "_", " "));
    // Title-casing has turned "boost_ms" into "Boost Ms". The blank in the pattern leaves a first
    // word alone.
    label = replace_all(label, " Ms", " ms");
    return replace_all(label, " Rpm", " RPM");
}

DetailRange detail_range(std::string_view key, std::int64_t value)
{
    DetailRange range = range_before_widening(to_lower_ascii(key), value);
    // A negative range gets room below the value; the top always reaches
    // the value so that an out-of-range stored value stays on the slider.
    if (range.minimum < 0) {
        // A minimum of -5 becomes -20, while -30 stays.
        range.minimum = std::min<std::int64_t>(range.minimum, -20);
    }
    // A "pulse_rate" stored as 300 gets 1..300 instead of 1..255.
    range.maximum = std::max({range.maximum, value, std::int64_t{1}});
    return range;
}

std::string normalize_choice_value(const DetailValue* value, std::span<const std::string_view> options)
{
    const std::string text = value == nullptr ? std::string() : detail_value_text(*value);
    if (options.empty()) {
        return text;
    }
    const std::string normalized = normalized_choice_text(text);
    for (const std::string_view option : options) {
        // Both sides are folded, so a stored "soft_PULSE" finds "Soft Pulse"; the option's own
        // spelling is returned.
        if (to_lower_ascii(separators_to_spaces(option)) == normalized) {
            return std::string(option);
        }
    }
    const std::string_view alias = choice_alias(normalized);
    // An alias counts only if this list offers it: "wave" becomes "Soft Pulse" where that is an
    // option, else the first option is taken.
    if (!alias.empty() && equals_any(alias, options)) {
        return std::string(alias);
    }
    return std::string(options.front());
}

std::string normalize_choice_value(const DetailValue* value, const std::vector<std::string>& options)
{
    // The views borrow the caller's strings for this call, and the vector of views selects the
    // span overload, so this does not call itself.
    const std::vector<std::string_view> views(options.begin(), options.end());
    return normalize_choice_value(value, views);
}

}  // namespace orv

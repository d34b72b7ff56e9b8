#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv {

// The static schema of the per-effect detail keys: which keys an effect
// offers, in which titled groups, with which slider-range overrides and which
// switch/choice rows, plus the label overrides shared by every effect. The
// tables are constant-initialised data, so they are safe to read from any
// static initialiser.

inline constexpr std::array<std::string_view, 1> LR_BALANCE_KEYS{"pan"};
inline constexpr std::string_view LR_BALANCE_STYLE = "lr_balance";
inline constexpr std::string_view DECIMAL_TENTHS_STYLE = "decimal_tenths";
inline constexpr std::array<std::string_view, 2> TRIGGER_TENTHS_KEYS{"slip_threshold", "slip_end_threshold"};
inline constexpr double TRIGGER_TENTHS_MIN = 0.1;
inline constexpr double TRIGGER_TENTHS_MAX = 5.0;
inline constexpr std::int64_t NATIVE_SOFT_PULSE_FREQUENCY_MAX = 180;
inline constexpr std::int64_t SLIP_PULSE_RATE_MAX = 120;

inline constexpr std::string_view TOGGLE_OPTION_KIND = "toggle";
inline constexpr std::string_view CHOICE_OPTION_KIND = "choice";

// Which group table an effect is looked up in; it also picks the range
// override table. NONE has neither, so every numeric detail is "Additional".
enum class DetailGroupMap { HAPTIC, TRIGGER, NONE };

struct DetailGroupEntry {
    std::string_view title;
    std::span<const std::string_view> keys;
};

struct EffectDetailGroups {
    std::string_view effect;
    std::span<const DetailGroupEntry> groups;
};

struct DetailRangeEntry {
    std::string_view key;
    std::int64_t minimum = 0;
    std::int64_t maximum = 10;
};

struct EffectDetailRanges {
    std::string_view effect;
    std::span<const DetailRangeEntry> ranges;
};

struct DetailOptionEntry {
    std::string_view kind;  // TOGGLE_OPTION_KIND or CHOICE_OPTION_KIND
    std::string_view key;
    std::string_view label;
    std::span<const std::string_view> choices;  // empty for a toggle
};

struct DetailOptionGroupEntry {
    std::string_view title;
    std::span<const DetailOptionEntry> rows;
};

struct EffectOptionGroups {
    std::string_view effect;
    std::span<const DetailOptionGroupEntry> groups;
};

struct DetailLabelEntry {
    std::string_view key;
    std::string_view label;
};

extern const std::span<const EffectDetailGroups> HAPTIC_DETAIL_GROUPS;
extern const std::span<const EffectDetailGroups> TRIGGER_DETAIL_GROUPS;
extern const std::span<const EffectDetailRanges> HAPTIC_DETAIL_RANGES;
extern const std::span<const EffectDetailRanges> TRIGGER_DETAIL_RANGES;
extern const std::span<const EffectOptionGroups> TRIGGER_OPTION_GROUPS;
extern const std::span<const DetailLabelEntry> DETAIL_LABEL_OVERRIDES;

// Lookups by exact effect name or key; an unknown name gives an empty span or
// nothing.
std::span<const DetailGroupEntry> detail_groups_of(DetailGroupMap group_map, std::string_view effect);
std::span<const DetailRangeEntry> detail_range_overrides_of(DetailGroupMap group_map, std::string_view effect);
std::span<const DetailOptionGroupEntry> option_groups_of(std::string_view effect);
std::optional<std::string_view> detail_label_override(std::string_view key);

bool is_trigger_tenths_key(std::string_view key);

}  // namespace orv

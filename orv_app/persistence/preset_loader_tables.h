#pragma once

#include "settings_model/detail_value.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

// The fixed names and keys of the built-in preset files.

// A preset slot and the file that holds its built-in content.
struct PresetFileName {
    std::string_view slot;
    std::string_view file_name;
};

inline constexpr std::array<PresetFileName, 6> PRESET_FILE_NAMES{{
    {"Base", "base.json"},
    {"Soft", "soft.json"},
    {"Semi-Strong", "semi-strong.json"},
    {"Strong", "strong.json"},
    {"User 1", "user_1.json"},
    {"User 2", "user_2.json"},
}};

inline constexpr std::string_view CONFIG_PRESETS_FOLDER_NAME = "config_presets";
inline constexpr std::string_view HAPTIC_EFFECTS_SECTION = "effects";
inline constexpr std::string_view TRIGGER_EFFECTS_SECTION = "trigger_effects";
inline constexpr std::string_view LEGACY_PRESET_SOURCE_SCHEMA = "legacy_config_presets";

// Older files spell a few effects differently. Each row lists the names an
// effect is looked up under, its own name first.
struct EffectSourceAliases {
    std::string_view effect;
    std::span<const std::string_view> source_names;
};

inline constexpr std::array<std::string_view, 2> REV_LIMIT_SOURCE_NAMES{"Rev Limit", "Rev limit"};
inline constexpr std::array<std::string_view, 2> THROTTLE_TRACTION_SOURCE_NAMES{
    "Throttle Resistance - Traction", "Throttle Resistance - Traction Limit"};

inline constexpr std::array<EffectSourceAliases, 1> HAPTIC_SOURCE_ALIASES{{
    {"Rev Limit", REV_LIMIT_SOURCE_NAMES},
}};
inline constexpr std::array<EffectSourceAliases, 1> TRIGGER_SOURCE_ALIASES{{
    {"Throttle Resistance - Traction", THROTTLE_TRACTION_SOURCE_NAMES},
}};

// The keys that may carry an effect's main strength, most direct first. The
// percent-scale keys are divided by ten to reach the 0..10 scale.
inline constexpr std::array<std::string_view, 6> REPRESENTATIVE_VALUE_KEYS{
    "value", "volume", "strength", "force_percent", "pulse_strength", "kick_strong_pulse_strength",
};

// The trigger effect that receives CURRENT_TRIGGER_DEFAULT_DETAILS when no file
// gives it any details: without them the drift detector would have nothing to
// fade.
inline constexpr std::string_view DRIFT_RUMBLE_FADE_EFFECT = "Drift Rumble Fade";

// Its strength and flag come from the same details: `value` 7, `enabled` true.
DetailsMap current_trigger_default_details();
inline constexpr std::int64_t CURRENT_TRIGGER_DEFAULT_VALUE = 7;

}  // namespace orv

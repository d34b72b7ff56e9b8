#pragma once

#include "persistence/preset_loader_tables.h"
#include "settings_model/effect_setting.h"
#include "state/preset_state.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orv {

// Turning one built-in preset file (the older flat form, each effect an
// object of detail values) into a preset.

// The names an effect is looked up under in a file, its own name first.
std::vector<std::string_view> effect_source_names(std::span<const EffectSourceAliases> aliases,
                                                  std::string_view effect);

// The effect's object in a file section (`effects` or `trigger_effects`),
// trying each source name in turn; null when no name holds an object.
const nlohmann::ordered_json* find_effect_payload(const nlohmann::ordered_json& section,
                                                  std::span<const EffectSourceAliases> aliases,
                                                  std::string_view effect);

// The 0..10 strength an effect object stands for, decided by the first
// REPRESENTATIVE_VALUE_KEYS key that holds a number; `fallback` (clamped)
// when none does.
std::int64_t representative_value(const nlohmann::ordered_json& effect_object, std::int64_t fallback);

// The setting of effect `effect_name` from its object, with `previous`
// standing in for a missing strength or `enabled` key. The whole object
// becomes the details, brought into the ranges the settings file's details
// are read with (persistence/loaded_detail_ranges.h).
EffectSetting effect_setting_from_payload(std::string_view effect_name, const nlohmann::ordered_json& effect_object,
                                          const EffectSetting& previous);

// Gives "Drift Rumble Fade" the current default details when it has none.
void apply_current_default_details(PresetState& preset);

// A preset from a file object, starting from a copy of `fallback` (the
// default preset when none is given). Effects the file does not name keep the
// fallback's setting; effects this version does not show are kept aside.
PresetState preset_from_legacy_payload(const nlohmann::ordered_json& file_object,
                                       const PresetState* fallback = nullptr);

}  // namespace orv

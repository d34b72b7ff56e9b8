/*
 * Builds a preset from the parsed JSON of one flat preset file. The preset starts as a copy of a
 * fallback, and each effect it already holds is looked up in the matching file section, whose
 * object then replaces the setting. The preset's own maps drive the lookup, so a file cannot add
 * an effect to them; objects under other names are kept as raw extras instead. Default details for
 * one trigger effect come after both sections, because they may fill only what the file and the
 * fallback left empty.
 */
#include "persistence/preset_loader_payload.h"

#include "common/numeric.h"
#include "persistence/loaded_detail_ranges.h"
#include "persistence/preset_loader_json.h"
#include "persistence/settings_snapshot_values.h"

#include <algorithm>
#include <string>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Keys whose numbers are on a 0..100 scale.
bool is_percent_scale_key(std::string_view key)
{
    return key != "value" && key != "volume";
}

std::int64_t clamp_to_setting_scale(std::int64_t value)
{
    return std::clamp<std::int64_t>(value, 0, 10);
}

// A section that is missing or not an object reads as an empty one, so callers need no check. The
// empty object is static because the result is a reference that outlives the call.
const Json& section_of(const Json& file_object, std::string_view section_key)
{
    static const Json empty_section = Json::object();
    const auto it = file_object.find(section_key);
    if (it == file_object.end() || !it->is_object()) {
        return empty_section;
    }
    return *it;
}

void apply_section(EffectSettingsMap& effects, const Json& section, std::span<const EffectSourceAliases> aliases)
{
    for (auto& [name, setting] : effects) {
        if (const Json* payload = find_effect_payload(section, aliases, name)) {
            // The old setting goes in as `previous` and is overwritten only once the new one has
            // been returned complete.
            setting = effect_setting_from_payload(name, *payload, setting);
        }
    }
}

bool is_shown_source_name(const EffectSettingsMap& effects, std::span<const EffectSourceAliases> aliases,
                          std::string_view source_name)
{
    for (const auto& entry : effects) {
        const std::vector<std::string_view> names = effect_source_names(aliases, entry.first);
        if (std::find(names.begin(), names.end(), source_name) != names.end()) {
            return true;
        }
    }
    return false;
}

// Alternative spellings count as shown too: with "Rev Limit" in `effects`, an object named "Rev
// limit" is not kept as an extra, even when the first spelling supplied the setting.
ExtraEffectPayloads extra_payloads(const Json& section, const EffectSettingsMap& effects,
                                   std::span<const EffectSourceAliases> aliases)
{
    ExtraEffectPayloads extras;
    for (const auto& [name, payload] : section.items()) {
        if (payload.is_object() && !is_shown_source_name(effects, aliases, name)) {
            extras.insert_or_assign(name, kept_json(payload));
        }
    }
    return extras;
}

// A missing key yields a JSON null, so the metadata built from this has the same keys for every
// file.
const Json& metadata_value(const Json& file_object, std::string_view key)
{
    static const Json absent;
    const auto it = file_object.find(key);
    return it == file_object.end() ? absent : *it;
}

KeptJson legacy_metadata(const Json& file_object)
{
    Json metadata = Json::object();
    for (const std::string_view key : {"app_version", "save_version", "telemetry_game"}) {
        metadata[std::string(key)] = metadata_value(file_object, key);
    }
    metadata["source_schema"] = std::string(LEGACY_PRESET_SOURCE_SCHEMA);
    return kept_json(metadata);
}

}  // namespace

std::vector<std::string_view> effect_source_names(std::span<const EffectSourceAliases> aliases,
                                                  std::string_view effect)
{
    for (const EffectSourceAliases& row : aliases) {
        if (row.effect == effect) {
            return {row.source_names.begin(), row.source_names.end()};
        }
    }
    // The result views the caller's text, here and in the alias rows, so `effect` must outlive the
    // returned names.
    return {effect};
}

const nlohmann::ordered_json* find_effect_payload(const nlohmann::ordered_json& section,
                                                  std::span<const EffectSourceAliases> aliases,
                                                  std::string_view effect)
{
    if (!section.is_object()) {
        return nullptr;
    }
    for (const std::string_view name : effect_source_names(aliases, effect)) {
        const auto it = section.find(name);
        if (it != section.end() && it->is_object()) {
            // Points into `section`, so it is valid only while that document lives unchanged.
            return &*it;
        }
    }
    return nullptr;
}

std::int64_t representative_value(const nlohmann::ordered_json& effect_object, std::int64_t fallback)
{
    for (const std::string_view key : REPRESENTATIVE_VALUE_KEYS) {
        const auto it = effect_object.find(key);
        if (it == effect_object.end()) {
            continue;
        }
        // A key holding something other than a number does not end the search: with "value": true
        // and "volume": 6, the strength is 6.
        if (const std::optional<double> number = json_number(*it)) {
            // A "strength" of 64 becomes 6.4 and rounds to 6, whereas a "value" of 64 is not
            // scaled and is clamped to 10.
            const double scaled = is_percent_scale_key(key) ? *number / 10.0 : *number;
            return clamp_to_setting_scale(round_half_even_to_int(scaled));
        }
    }
    return clamp_to_setting_scale(fallback);
}

EffectSetting effect_setting_from_payload(std::string_view effect_name, const nlohmann::ordered_json& effect_object,
                                          const EffectSetting& previous)
{
    // Starts from a fresh setting, so the previous details are dropped rather than merged; only
    // strength and flag can carry over.
    EffectSetting setting;
    setting.value = representative_value(effect_object, previous.value);
    const auto enabled = effect_object.find("enabled");
    setting.enabled = enabled == effect_object.end() ? previous.enabled : json_truth_value(*enabled);
    setting.details = details_from_json_object(effect_object);
    normalize_loaded_details(effect_name, setting.details);
    return setting;
}

void apply_current_default_details(PresetState& preset)
{
    EffectSetting* drift = preset.trigger_effects.get(DRIFT_RUMBLE_FADE_EFFECT);
    // Details from either the file or the fallback block the default. Otherwise strength and flag
    // are overwritten along with the details, so that all three agree.
    if (drift == nullptr || !drift->details.empty()) {
        return;
    }
    drift->details = current_trigger_default_details();
    drift->value = CURRENT_TRIGGER_DEFAULT_VALUE;
    drift->enabled = true;
}

PresetState preset_from_legacy_payload(const nlohmann::ordered_json& file_object, const PresetState* fallback)
{
    PresetState preset = fallback != nullptr ? clone_preset_state(*fallback) : PresetState::defaults();
    const Json& haptic_section = section_of(file_object, HAPTIC_EFFECTS_SECTION);
    const Json& trigger_section = section_of(file_object, TRIGGER_EFFECTS_SECTION);
    apply_section(preset.haptic_effects, haptic_section, HAPTIC_SOURCE_ALIASES);
    apply_section(preset.trigger_effects, trigger_section, TRIGGER_SOURCE_ALIASES);
    apply_current_default_details(preset);
    preset.extra_haptic_effects = extra_payloads(haptic_section, preset.haptic_effects, HAPTIC_SOURCE_ALIASES);
    preset.extra_trigger_effects = extra_payloads(trigger_section, preset.trigger_effects, TRIGGER_SOURCE_ALIASES);
    preset.metadata = legacy_metadata(file_object);
    return preset;
}

}  // namespace orv

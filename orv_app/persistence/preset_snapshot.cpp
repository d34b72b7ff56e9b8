/*
 * Converts effect maps, numeric maps and whole presets to snapshot JSON and applies such JSON back
 * onto existing state. Writing builds fresh objects in map order. Reading is a merge: the target's
 * maps decide which names are accepted, and an entry that is absent or unusable leaves the current
 * value alone. Each apply function also returns the names it restored, which the wider functions
 * gather into one list. Extras and metadata follow another rule, being replaced as a whole.
 */
#include "persistence/preset_snapshot.h"

#include "persistence/loaded_detail_ranges.h"
#include "persistence/settings_snapshot_schema.h"
#include "persistence/settings_snapshot_values.h"

#include <optional>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

Json effect_setting_to_json(const EffectSetting& setting)
{
    Json entry = Json::object();
    entry["value"] = setting.value;
    entry["enabled"] = setting.enabled;
    // Written also when empty: a file without `details` leaves the loading
    // state's details as they are, which after a restart are the built-in
    // preset's, so an emptied map would come back filled.
    Json details = Json::object();
    for (const auto& [key, value] : setting.details) {
        details[key] = snapshot_detail_json(value);
    }
    entry["details"] = std::move(details);
    return entry;
}

Json extras_to_json(const ExtraEffectPayloads& extras)
{
    Json result = Json::object();
    for (const auto& [name, payload] : extras) {
        result[name] = json_from_kept(payload);
    }
    return result;
}

// With `skip_main_keys` the object is a flat payload, where "enabled" and "value" are the
// setting's own fields and not details. Values that have no detail form are left out.
DetailsMap details_from_json(const Json& object, bool skip_main_keys)
{
    DetailsMap details;
    for (const auto& [key, value] : object.items()) {
        if (skip_main_keys && (key == "enabled" || key == "value")) {
            continue;
        }
        if (std::optional<DetailValue> detail = snapshot_detail_value(value)) {
            details.insert_or_assign(key, std::move(*detail));
        }
    }
    return details;
}

// Strength, flag and details are applied independently, so a payload with only "enabled" changes
// the flag and keeps the strength.
void apply_effect_entry(std::string_view effect_name, EffectSetting& setting, const Json& payload)
{
    // "volume" is read only when "value" is absent; a "value" that is present but unusable leaves
    // the strength as it was. The check also matters because the const operator[] requires the key
    // to exist.
    const Json& value = payload.contains("value") ? payload["value"] : snapshot_member(payload, "volume");
    if (const std::optional<std::int64_t> strength = snapshot_setting_value(value)) {
        setting.value = *strength;
    }
    if (payload.contains("enabled")) {
        setting.enabled = snapshot_truth(payload["enabled"]);
    }
    const Json& details = snapshot_member(payload, "details");
    if (details.is_object()) {
        // An object replaces all details, even when it is empty, which is how an emptied map
        // survives a save and a load.
        setting.details = details_from_json(details, false);
    } else {
        // Older files kept the detail values beside `value` and `enabled`.
        DetailsMap flat = details_from_json(payload, true);
        // Finding no flat details means the payload says nothing about them, so the current ones
        // stay.
        if (!flat.empty()) {
            setting.details = std::move(flat);
        }
    }
    // Runs on every path, so details that were kept are brought into range as well.
    normalize_loaded_details(effect_name, setting.details);
}

ExtraEffectPayloads extras_from_json(const Json& object)
{
    ExtraEffectPayloads extras;
    for (const auto& [name, payload] : object.items()) {
        if (payload.is_object()) {
            extras.insert_or_assign(name, kept_json(payload));
        }
    }
    return extras;
}

void append_content_names(std::vector<RestoredContentName>& restored, std::string_view map_key,
                          const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        restored.push_back({std::string(map_key), name});
    }
}

}  // namespace

Json effect_map_to_json(const EffectSettingsMap& effects)
{
    Json result = Json::object();
    for (const auto& [name, setting] : effects) {
        result[name] = effect_setting_to_json(setting);
    }
    return result;
}

// Each setting is written as a bare number, without the object that wraps an effect, and
// apply_numeric_map_snapshot reads that same form.
Json numeric_map_to_json(const NumericSettingsMap& settings)
{
    Json result = Json::object();
    for (const auto& [name, setting] : settings) {
        result[name] = setting.value;
    }
    return result;
}

Json preset_to_json(const PresetState& preset)
{
    Json result = Json::object();
    result["haptic_effects"] = effect_map_to_json(preset.haptic_effects);
    result["haptic_advanced"] = numeric_map_to_json(preset.haptic_advanced);
    result["trigger_effects"] = effect_map_to_json(preset.trigger_effects);
    result["trigger_advanced"] = numeric_map_to_json(preset.trigger_advanced);
    if (!preset.extra_haptic_effects.empty()) {
        result["extra_haptic_effects"] = extras_to_json(preset.extra_haptic_effects);
    }
    if (!preset.extra_trigger_effects.empty()) {
        result["extra_trigger_effects"] = extras_to_json(preset.extra_trigger_effects);
    }
    // empty() is true for a JSON null as well as for an object without keys, so neither writes the
    // key.
    if (Json metadata = json_from_kept(preset.metadata); !metadata.empty()) {
        result["metadata"] = std::move(metadata);
    }
    return result;
}

std::vector<std::string> apply_effect_map_snapshot(EffectSettingsMap& target, const Json& source)
{
    std::vector<std::string> restored;
    if (!source.is_object()) {
        return restored;
    }
    for (const auto& [name, payload] : source.items()) {
        EffectSetting* setting = target.get(name);
        // Names the target does not hold are skipped, never added, so a snapshot cannot grow the
        // map.
        if (setting == nullptr || !payload.is_object()) {
            continue;
        }
        apply_effect_entry(name, *setting, payload);
        // Any object under a known name counts as restored, even if none of its fields changed the
        // setting.
        restored.push_back(name);
    }
    return restored;
}

std::vector<std::string> apply_numeric_map_snapshot(NumericSettingsMap& target, const Json& source)
{
    std::vector<std::string> restored;
    if (!source.is_object()) {
        return restored;
    }
    for (const auto& [name, value] : source.items()) {
        NumericSetting* setting = target.get(name);
        if (setting == nullptr) {
            continue;
        }
        // Unlike an effect, a numeric setting is reported only when its value was usable;
        // otherwise it keeps its old value and its name is left out.
        if (const std::optional<std::int64_t> strength = snapshot_setting_value(value)) {
            setting->value = *strength;
            restored.push_back(name);
        }
    }
    return restored;
}

// The maps are filled in this fixed order whatever the order of keys in `source`, and the returned
// names follow it. `maps` is passed by value but holds references, so the writes reach the
// caller's record.
std::vector<RestoredContentName> apply_content_maps_snapshot(ContentMaps maps, const Json& source)
{
    std::vector<RestoredContentName> restored;
    append_content_names(restored, "haptic_effects",
                         apply_effect_map_snapshot(maps.haptic_effects, snapshot_member(source, "haptic_effects")));
    append_content_names(restored, "haptic_advanced",
                         apply_numeric_map_snapshot(maps.haptic_advanced, snapshot_member(source, "haptic_advanced")));
    append_content_names(restored, "trigger_effects",
                         apply_effect_map_snapshot(maps.trigger_effects, snapshot_member(source, "trigger_effects")));
    append_content_names(
        restored, "trigger_advanced",
        apply_numeric_map_snapshot(maps.trigger_advanced, snapshot_member(source, "trigger_advanced")));
    return restored;
}

std::vector<std::string> apply_preset_snapshot(PresetState& preset, const Json& source)
{
    std::vector<std::string> restored;
    // The map key is dropped here, so the returned list does not tell which map a name came from.
    for (RestoredContentName& entry : apply_content_maps_snapshot(content_maps_of(preset), source)) {
        restored.push_back(std::move(entry.name));
    }
    // A missing key keeps the preset's current extras, while an empty object clears them. Nothing
    // is merged by name.
    if (const Json& extras = snapshot_member(source, "extra_haptic_effects"); extras.is_object()) {
        preset.extra_haptic_effects = extras_from_json(extras);
        restored.emplace_back("extra_haptic_effects");
    }
    if (const Json& extras = snapshot_member(source, "extra_trigger_effects"); extras.is_object()) {
        preset.extra_trigger_effects = extras_from_json(extras);
        restored.emplace_back("extra_trigger_effects");
    }
    if (const Json& metadata = snapshot_member(source, "metadata"); metadata.is_object()) {
        preset.metadata = kept_json(metadata);
        restored.emplace_back("metadata");
    }
    return restored;
}

}  // namespace orv

/*
 * Fills effects that ended up without details by borrowing from related preset files already
 * loaded. complete_missing_details orders the candidate files, gathers their haptic and then their
 * trigger sections, and lets each empty effect take the first payload found. The gathered pointers
 * lead into loaded_files, which must stay unchanged meanwhile.
 */
#include "persistence/preset_loader_completion.h"

#include "persistence/preset_loader_payload.h"
#include "persistence/preset_loader_tables.h"

#include <algorithm>
#include <span>
#include <vector>

namespace orv {

namespace {

using PresetFileKey = std::pair<GameMode, std::string>;

// Nearest source first: the same slot, then "Base", then "User 2", each tried in the given game
// before HORIZON.
std::vector<PresetFileKey> related_file_keys(GameMode game, std::string_view slot)
{
    const std::vector<PresetFileKey> candidates = {
        {game, std::string(slot)},    {GameMode::HORIZON, std::string(slot)},
        {game, "Base"},               {GameMode::HORIZON, "Base"},
        {game, "User 2"},             {GameMode::HORIZON, "User 2"},
    };
    std::vector<PresetFileKey> keys;
    for (const PresetFileKey& key : candidates) {
        // Duplicates are dropped and the first position kept: for HORIZON and "Base" the six
        // candidates shrink to two, "Base" and "User 2".
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    }
    return keys;
}

// Searches per effect, so two effects of one preset may be completed from different files. The
// first payload found wins; later sections are not merged into it.
const nlohmann::ordered_json* first_related_payload(const std::vector<const nlohmann::ordered_json*>& sections,
                                                    std::span<const EffectSourceAliases> aliases,
                                                    std::string_view effect)
{
    for (const nlohmann::ordered_json* section : sections) {
        if (const nlohmann::ordered_json* payload = find_effect_payload(*section, aliases, effect)) {
            return payload;
        }
    }
    return nullptr;
}

std::vector<const nlohmann::ordered_json*> related_sections(const std::vector<PresetFileKey>& keys,
                                                            const LoadedPresetFiles& loaded_files,
                                                            std::string_view section_key)
{
    std::vector<const nlohmann::ordered_json*> sections;
    for (const PresetFileKey& key : keys) {
        const auto file = loaded_files.find(key);
        // A file that is not in the map, or lacks the section, is passed over and the next one in
        // order moves up.
        if (file == loaded_files.end()) {
            continue;
        }
        const auto section = file->second.find(section_key);
        if (section != file->second.end()) {
            sections.push_back(&*section);
        }
    }
    return sections;
}

void complete_effects(EffectSettingsMap& effects, const std::vector<const nlohmann::ordered_json*>& sections,
                      std::span<const EffectSourceAliases> aliases)
{
    for (auto& [name, setting] : effects) {
        // A single detail is enough to leave an effect alone; partial details are not topped up
        // from related files.
        if (!setting.details.empty()) {
            continue;
        }
        if (const nlohmann::ordered_json* payload = first_related_payload(sections, aliases, name)) {
            setting = effect_setting_from_payload(name, *payload, setting);
        }
    }
}

}  // namespace

void complete_missing_details(PresetState& preset, GameMode game, std::string_view slot,
                              const LoadedPresetFiles& loaded_files)
{
    const std::vector<PresetFileKey> keys = related_file_keys(game, slot);
    complete_effects(preset.haptic_effects, related_sections(keys, loaded_files, HAPTIC_EFFECTS_SECTION),
                     HAPTIC_SOURCE_ALIASES);
    complete_effects(preset.trigger_effects, related_sections(keys, loaded_files, TRIGGER_EFFECTS_SECTION),
                     TRIGGER_SOURCE_ALIASES);
    // Follows both passes, so it works on the borrowed details; details put in before them would
    // make an effect look complete and stop the borrowing.
    apply_current_default_details(preset);
}

}  // namespace orv

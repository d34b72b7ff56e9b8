/*
 * Turns the application state into one ordered JSON document. export_app_state syncs the current
 * game's profile, then fills the document key by key, handing the larger sections to converters
 * that each read one state struct and return a fresh JSON value. Only the sync changes the state;
 * the converters take it by const reference. Because ordered_json keeps insertion order, the order
 * of the assignments is the order of the keys in the result.
 */
#include "persistence/settings_snapshot_export.h"

#include "common/app_version.h"
#include "persistence/preset_snapshot.h"
#include "persistence/settings_snapshot_schema.h"
#include "state/app_state.h"
#include "state/state_tables.h"

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// An unset value becomes an explicit null, so the key is still present. On load, null counts as
// missing and the stored position is kept.
Json optional_integer(const std::optional<std::int64_t>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Serves both AppState and GameProfileState, which share these four member names, so the top level
// and the profiles get the same layout. The keys must stay in step with PRESET_CONTENT_KEYS, which
// the audit and the merge of saved presets use to find the maps.
template <typename Holder>
void write_content_maps(Json& target, const Holder& holder)
{
    target["haptic_effects"] = effect_map_to_json(holder.haptic_effects);
    target["haptic_advanced"] = numeric_map_to_json(holder.haptic_advanced);
    target["trigger_effects"] = effect_map_to_json(holder.trigger_effects);
    target["trigger_advanced"] = numeric_map_to_json(holder.trigger_advanced);
}

// The position may be null, the size is written as a plain number in either case.
Json window_to_json(const WindowState& window)
{
    Json result = Json::object();
    result["x"] = optional_integer(window.x);
    result["y"] = optional_integer(window.y);
    result["width"] = window.width;
    result["height"] = window.height;
    return result;
}

// These key strings are the ones the options reader looks up; a key renamed on one side only would
// be skipped on load. The pending combinations and capture flags are left out because loading
// rebuilds them from the two combinations.
Json options_to_json(const OptionState& options)
{
    Json result = Json::object();
    result["main_ui_language"] = options.main_ui_language;
    result["tooltip_language"] = options.tooltip_language;
    result["main_ui_scale"] = options.main_ui_scale;
    result["haptic_low_boost_gain"] = options.haptic_low_boost_gain;
    // The combination is the truth: a cleared combination means no shortcut.
    result["preset_shortcut_enabled"] = !options.preset_shortcut_combo.empty();
    result["preset_shortcut_combo"] = options.preset_shortcut_combo;
    result["preset_shortcut_return_preset"] = options.preset_shortcut_return_preset;
    result["hud_shortcut_combo"] = options.hud_shortcut_combo;
    result["telemetry_relay_enabled"] = options.telemetry_relay_enabled;
    result["telemetry_relay_host"] = options.telemetry_relay_host;
    result["telemetry_relay_port"] = options.telemetry_relay_port;
    result["dsx_bridge_enabled"] = options.dsx_bridge_enabled;
    result["dsx_host"] = options.dsx_host;
    result["dsx_port"] = options.dsx_port;
    result["dsx_audio_export_enabled"] = options.dsx_audio_export_enabled;
    result["dsx_audio_device"] = options.dsx_audio_device;
    result["dsx_audio_volume"] = options.dsx_audio_volume;
    return result;
}

Json hud_item_to_json(const HudItemState& item)
{
    Json result = Json::object();
    result["enabled"] = item.enabled;
    result["scale"] = item.scale;
    result["opacity"] = item.opacity;
    result["x"] = optional_integer(item.x);
    result["y"] = optional_integer(item.y);
    return result;
}

Json hud_to_json(const HudState& hud)
{
    Json result = Json::object();
    // A snapshot without this key is read as layout 1 and its scales and positions are converted.
    // With it they come back as written, apart from the range limits.
    result["layout_version"] = HUD_LAYOUT_VERSION;
    result["standby_hide"] = hud.standby_hide;
    result["snap_enabled"] = hud.snap_enabled;
    result["snap_pixel"] = hud.snap_pixel;
    result["speed_unit"] = hud.speed_unit;
    result["power_unit"] = hud.power_unit;
    result["boost_unit"] = hud.boost_unit;
    result["rpm_style"] = hud.rpm_style;
    Json items = Json::object();
    for (const auto& [name, item] : hud.items) {
        items[name] = hud_item_to_json(item);
    }
    result["items"] = std::move(items);
    return result;
}

Json dualsense_device_to_json(const DualSenseDeviceState& device)
{
    Json result = Json::object();
    result["selected_device"] = device.selected_device;
    result["highlighted_device"] = device.highlighted_device;
    result["last_test_result"] = device.last_test_result;
    result["registered_candidates"] = device.registered_candidates;
    return result;
}

// The running flag is left out; loading resets it to false.
Json sound_to_haptic_to_json(const SoundToHapticState& sound)
{
    Json result = Json::object();
    result["enabled"] = sound.enabled;
    result["capture_device"] = sound.capture_device;
    result["highlighted_capture_device"] = sound.highlighted_capture_device;
    result["master_gain"] = sound.master_gain;
    result["low_volume_cut"] = sound.low_volume_cut;
    result["high_cut_hz"] = sound.high_cut_hz;
    result["dynamic_boost"] = sound.dynamic_boost;
    return result;
}

// A card has no identifier of its own: its place in the array decides which card it is restored
// into, so the order must be kept.
Json telemetry_to_json(const TelemetryState& telemetry)
{
    Json cards = Json::array();
    for (const TelemetryCardState& card : telemetry.cards) {
        Json entry = Json::object();
        entry["name"] = card.name;
        entry["pattern"] = card.pattern;
        entry["color_key"] = card.color_key;
        cards.push_back(std::move(entry));
    }
    Json result = Json::object();
    result["cards"] = std::move(cards);
    return result;
}

// The built-in originals stay out: they are read from the preset files at
// every start.
Json game_profile_to_json(const GameProfileState& profile)
{
    Json result = Json::object();
    result["selected_preset"] = profile.selected_preset;
    write_content_maps(result, profile);
    // Starts as an explicit object because a default Json is null, which the audit would report as
    // missing preset slots when no slot is written.
    Json presets = Json::object();
    for (const auto& [slot_name, preset] : profile.presets) {
        if (is_preset_name(slot_name)) {
            presets[slot_name] = preset_to_json(preset);
        }
    }
    result["presets"] = std::move(presets);
    return result;
}

// The keys come from game_mode_value, the same source as the audit's list of games, so both sides
// agree on the spelling.
Json game_profiles_to_json(const std::map<GameMode, GameProfileState>& profiles)
{
    Json result = Json::object();
    for (const auto& [mode, profile] : profiles) {
        result[std::string(game_mode_value(mode))] = game_profile_to_json(profile);
    }
    return result;
}

}  // namespace

Json export_app_state(AppState& state)
{
    // Must run before anything is read: the current game's maps appear twice in the document, at
    // the top level and in its profile, and without the sync the two copies could differ.
    state.sync_current_game_profile();
    Json snapshot = Json::object();
    snapshot["schema"] = SNAPSHOT_SCHEMA;
    snapshot["app_version"] = std::string(APP_VERSION);
    snapshot["udp_port"] = state.udp_port;
    snapshot["game_mode"] = std::string(game_mode_value(state.game_mode));
    snapshot["selected_preset"] = state.selected_preset;
    Json ui_selection = Json::object();
    ui_selection["selected_haptic_effect"] = state.selected_haptic_effect;
    ui_selection["selected_trigger_effect"] = state.selected_trigger_effect;
    snapshot["ui_selection"] = std::move(ui_selection);
    write_content_maps(snapshot, state);
    snapshot["window"] = window_to_json(state.window);
    snapshot["options"] = options_to_json(state.options);
    snapshot["hud"] = hud_to_json(state.hud);
    snapshot["dualsense_device"] = dualsense_device_to_json(state.dualsense_device);
    snapshot["sound_to_haptic"] = sound_to_haptic_to_json(state.sound_to_haptic);
    snapshot["telemetry"] = telemetry_to_json(state.telemetry);
    snapshot["game_profiles"] = game_profiles_to_json(state.game_profiles);
    return snapshot;
}

}  // namespace orv

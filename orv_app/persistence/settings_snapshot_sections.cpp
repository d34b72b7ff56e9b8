/*
 * Copies the sections of a parsed settings snapshot into the live state records, with one apply
 * function per record. Members are looked up with snapshot_member, which yields null for anything
 * absent, then converted by the lenient snapshot readers, limited to a range or checked against
 * known names, and stored. The small take_... helpers report whether they set a field, and
 * record_if turns that answer into an entry in the shared `restored` list. Fields depend on each
 * other in two places: shortcuts are reconciled after the option fields are read, and HUD numbers
 * are rescaled by a factor worked out before the items are read.
 */
#include "persistence/settings_snapshot_sections.h"

#include "common/numeric.h"
#include "persistence/device_name_bound.h"
#include "persistence/settings_snapshot_schema.h"
#include "persistence/settings_snapshot_values.h"
#include "settings_model/text_case.h"
#include "state/state_tables.h"
#include "state/telemetry_card_state.h"
#include "state/telemetry_items.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 3> SNAPSHOT_RPM_STYLES = {"Classic", "Modern", "Digital Bar"};
// Takes effect whenever the stored style is missing, not a text or not in the list above.
constexpr std::string_view DEFAULT_SNAPSHOT_RPM_STYLE = "Classic";
// Assumed when `layout_version` is missing or unreadable, so such a section is treated as an older
// layout and rescaled.
constexpr std::int64_t LEGACY_HUD_LAYOUT_VERSION = 1;
// These limits apply after the legacy factor: a stored 20000 with factor 0.5 becomes 10000 and is
// not cut.
constexpr std::int64_t HUD_POSITION_MIN = -8000;
constexpr std::int64_t HUD_POSITION_MAX = 16000;

// Tells a member that holds null from one that is absent, which snapshot_member cannot do because
// it gives null for both.
bool has_member(const Json& source, std::string_view key)
{
    return source.is_object() && source.contains(std::string(key));
}

std::string section_name(std::string_view section, std::string_view key)
{
    return std::string(section) + "." + std::string(key);
}

// Sets `field` to the member converted to an integer and limited to low..high;
// false when the member is missing or cannot be read as an integer.
bool take_integer(const Json& source, std::string_view key, std::int64_t low, std::int64_t high,
                  std::int64_t& field)
{
    // Out-of-range numbers are pulled to the nearest limit, not refused: a port of 70000 with
    // limits 1..65535 is stored as 65535 and counts as restored.
    const std::optional<std::int64_t> value = snapshot_integer_in(snapshot_member(source, key), low, high);
    if (value) {
        field = *value;
    }
    return value.has_value();
}

// Null is a value here, unlike in take_text: a member that is present but null sets the field to
// false and returns true. Only an absent member keeps the field.
bool take_truth(const Json& source, std::string_view key, bool& field)
{
    if (!has_member(source, key)) {
        return false;
    }
    field = snapshot_truth(snapshot_member(source, key));
    return true;
}

// A text member sets `field`; null counts as missing and keeps it; any other
// kind of value (a number, a list, ...) cannot be meant as this text and
// resets the field to its default rather than to its JSON spelling.
bool take_text(const Json& source, std::string_view key, std::string& field, const std::string& default_text)
{
    const Json& value = snapshot_member(source, key);
    // An absent member also arrives as null, so this one test covers both cases.
    if (value.is_null()) {
        return false;
    }
    field = value.is_string() ? value.get<std::string>() : default_text;
    return true;
}

// A missing or null position keeps the stored one.
bool take_position(const Json& source, std::string_view key, std::int64_t low, std::int64_t high,
                   std::optional<std::int64_t>& field)
{
    const Json& value = snapshot_member(source, key);
    if (value.is_null()) {
        return false;
    }
    // A value that is present but unreadable as an integer also keeps the stored position and
    // reports false.
    const std::optional<std::int64_t> position = snapshot_integer_in(value, low, high);
    if (position) {
        field = *position;
    }
    return position.has_value();
}

// Callers pass a take_... call as `applied`. It runs before this body, so the field is already set
// when its name is recorded.
void record_if(bool applied, std::string_view section, std::string_view key, RestoredNames& restored)
{
    if (applied) {
        restored.push_back(section_name(section, key));
    }
}

bool same_text_ignoring_case(std::string_view left, std::string_view right)
{
    return to_lower_ascii(left) == to_lower_ascii(right);
}

// The table holds pointers to members rather than to fields, so that one entry can address the
// same field in both `options` and the fresh `defaults`.
void apply_option_texts(OptionState& options, const Json& source, RestoredNames& restored)
{
    const std::array<std::pair<std::string_view, std::string OptionState::*>, 8> text_keys = {{
        {"main_ui_language", &OptionState::main_ui_language},
        {"tooltip_language", &OptionState::tooltip_language},
        {"preset_shortcut_combo", &OptionState::preset_shortcut_combo},
        {"preset_shortcut_return_preset", &OptionState::preset_shortcut_return_preset},
        {"hud_shortcut_combo", &OptionState::hud_shortcut_combo},
        {"telemetry_relay_host", &OptionState::telemetry_relay_host},
        {"dsx_host", &OptionState::dsx_host},
        {"dsx_audio_device", &OptionState::dsx_audio_device},
    }};
    // Supplies the value a field returns to when its member is neither a text nor null.
    const OptionState defaults;
    for (const auto& [key, field] : text_keys) {
        // The test has to come before take_text, which would overwrite the field. Skipping keeps
        // the device already held and records no name.
        if (field == &OptionState::dsx_audio_device && is_overlong_device_name(snapshot_member(source, key))) {
            continue;  // refused: see device_name_bound.h
        }
        record_if(take_text(source, key, options.*field, defaults.*field), "options", key, restored);
    }
    // Runs even when the key was missing, so an unknown preset name already held in the state is
    // replaced as well. The key may then stand in `restored` although the default was stored.
    if (!is_preset_name(options.preset_shortcut_return_preset)) {
        options.preset_shortcut_return_preset = std::string(DEFAULT_PRESET_NAME);
    }
}

// Plain pointers into `options` are enough here, because a switch has no default to fall back on:
// a present member sets it and an absent one leaves it.
void apply_option_switches(OptionState& options, const Json& source, RestoredNames& restored)
{
    const std::array<std::pair<std::string_view, bool*>, 4> bool_keys = {{
        {"preset_shortcut_enabled", &options.preset_shortcut_enabled},
        {"telemetry_relay_enabled", &options.telemetry_relay_enabled},
        {"dsx_bridge_enabled", &options.dsx_bridge_enabled},
        {"dsx_audio_export_enabled", &options.dsx_audio_export_enabled},
    }};
    for (const auto& [key, field] : bool_keys) {
        record_if(take_truth(source, key, *field), "options", key, restored);
    }
}

void apply_option_numbers(OptionState& options, const Json& source, RestoredNames& restored)
{
    // The scale passes through nearest_main_ui_scale instead of a range, so take_integer does not
    // fit, and the stored scale may differ from the number in the file.
    if (const std::optional<std::int64_t> scale = snapshot_integer(snapshot_member(source, "main_ui_scale"))) {
        options.main_ui_scale = nearest_main_ui_scale(*scale);
        restored.emplace_back("options.main_ui_scale");
    }
    record_if(take_integer(source, "telemetry_relay_port", 1, 65535, options.telemetry_relay_port), "options",
              "telemetry_relay_port", restored);
    record_if(take_integer(source, "dsx_port", 1, 65535, options.dsx_port), "options", "dsx_port", restored);
    record_if(take_integer(source, "dsx_audio_volume", 0, 100, options.dsx_audio_volume), "options",
              "dsx_audio_volume", restored);
    record_if(take_integer(source, "haptic_low_boost_gain", 0, 10, options.haptic_low_boost_gain), "options",
              "haptic_low_boost_gain", restored);
}

bool is_none_combo(std::string_view combo)
{
    return same_text_ignoring_case(combo, "none");
}

// A shortcut is off exactly when its combination is empty, and the HUD
// shortcut may never steal the preset shortcut's buttons.
void clean_up_shortcuts(OptionState& options)
{
    // The preset combination must be settled first, because the HUD one is compared with the
    // result. If both are "A+B" but the preset shortcut is disabled, the preset one is emptied and
    // the HUD shortcut keeps "A+B"; if it is enabled, the HUD one is emptied.
    std::string preset_combo = trimmed_text(options.preset_shortcut_combo);
    if (is_none_combo(preset_combo) || !options.preset_shortcut_enabled) {
        preset_combo.clear();
    }
    std::string hud_combo = trimmed_text(options.hud_shortcut_combo);
    if (is_none_combo(hud_combo) || (!preset_combo.empty() && same_text_ignoring_case(hud_combo, preset_combo))) {
        hud_combo.clear();
    }
    options.preset_shortcut_combo = preset_combo;
    options.hud_shortcut_combo = hud_combo;
    // The switch is derived from the combination, so a snapshot that enables the shortcut but
    // stores "none" ends with it off.
    options.preset_shortcut_enabled = !preset_combo.empty();
    // The pending copies follow the stored combinations and both captures end, so a capture under
    // way during a load does not carry on with an old combination.
    options.preset_shortcut_pending_combo = preset_combo;
    options.hud_shortcut_pending_combo = hud_combo;
    options.preset_shortcut_capture_active = false;
    options.hud_shortcut_capture_active = false;
}

// Older layouts stored scales and positions multiplied by the interface scale;
// dividing it back out is done by scaling with the factor and rounding.
std::optional<std::int64_t> layout_number(const Json& value, double legacy_factor)
{
    const std::optional<std::int64_t> number = snapshot_integer(value);
    // The exact comparison works because a current layout passes the literal 1.0, and a legacy one
    // at 100 percent also gives exactly 1.0. Those numbers skip the trip through double; with
    // factor 1.25 a stored 200 becomes 250.
    if (!number || legacy_factor == 1.0) {
        return number;
    }
    return round_half_even_to_int(static_cast<double>(*number) * legacy_factor);
}

// `factor` is 1 for a current layout.
void apply_hud_item(HudItemState& item, const Json& payload, double factor)
{
    // The results of the take_... calls are dropped because the caller records the item as a
    // whole.
    take_truth(payload, "enabled", item.enabled);
    if (const std::optional<std::int64_t> scale = layout_number(snapshot_member(payload, "scale"), factor)) {
        // Limited after the factor is applied, so the range holds for the converted scale, not for
        // the number in the file.
        item.scale = std::clamp(*scale, HUD_SCALE_MIN, HUD_SCALE_MAX);
    }
    // Opacity does not depend on the interface scale, so it is read without the factor.
    take_integer(payload, "opacity", HUD_OPACITY_MIN, HUD_OPACITY_MAX, item.opacity);
    for (const auto& [key, field] : {std::pair{"x", &item.x}, std::pair{"y", &item.y}}) {
        const Json& value = snapshot_member(payload, key);
        // A missing or null coordinate keeps the one the item has, independently of the other
        // coordinate.
        if (value.is_null()) {
            continue;
        }
        if (const std::optional<std::int64_t> position = layout_number(value, factor)) {
            *field = std::clamp(*position, HUD_POSITION_MIN, HUD_POSITION_MAX);
        }
    }
}

void apply_hud_items(HudState& hud, const Json& items, double layout_factor,
                     RestoredNames& restored)
{
    if (!items.is_object()) {
        return;
    }
    // Walks the items the state knows, not those in the file, so unknown names in the file are
    // ignored and no item is added. An item missing from the file keeps its settings.
    for (auto& [name, item] : hud.items) {
        const Json& payload = snapshot_member(items, name);
        if (payload.is_object()) {
            apply_hud_item(item, payload, layout_factor);
            restored.push_back("hud.items." + name);
        }
    }
}

void apply_hud_units(HudState& hud, const Json& source, RestoredNames& restored)
{
    const std::array<std::pair<std::string_view, std::string HudState::*>, 3> unit_keys = {{
        {"speed_unit", &HudState::speed_unit},
        {"power_unit", &HudState::power_unit},
        {"boost_unit", &HudState::boost_unit},
    }};
    // A unit of the wrong kind, such as a number, returns to the value held here; a missing or
    // null one keeps the current unit.
    const HudState defaults;
    for (const auto& [key, field] : unit_keys) {
        record_if(take_text(source, key, hud.*field, defaults.*field), "hud", key, restored);
    }
}

void apply_hud_style(HudState& hud, const Json& source, RestoredNames& restored)
{
    const Json& style = snapshot_member(source, "rpm_style");
    if (style.is_string() && contains_name(SNAPSHOT_RPM_STYLES, style.get_ref<const std::string&>())) {
        hud.rpm_style = style.get<std::string>();
        restored.emplace_back("hud.rpm_style");
    } else {
        // Unlike the units, a missing style does not keep the current one. It resets to the
        // default, and nothing is recorded.
        hud.rpm_style = std::string(DEFAULT_SNAPSHOT_RPM_STYLE);
    }
}

// A name already in the list keeps its place; only a new one goes to the front.
void register_device_first(DualSenseDeviceState& device, const std::string& name)
{
    std::vector<std::string>& registered = device.registered_candidates;
    if (std::find(registered.begin(), registered.end(), name) == registered.end()) {
        registered.insert(registered.begin(), name);
    }
}

// A device name to take: a non-empty text within the bound.
const std::string* device_name_text(const Json& value)
{
    // The kind is tested first because get_ref throws when the value is not a text.
    if (!value.is_string() || value.get_ref<const std::string&>().empty() || is_overlong_device_name(value)) {
        return nullptr;
    }
    // Points into the JSON document, so it is valid only while that document lives unchanged. The
    // callers copy the text right away.
    return &value.get_ref<const std::string&>();
}

// A capture name within the bound, trimmed; a longer one keeps the field.
bool take_capture_name(const Json& source, std::string_view key, std::string& field, const std::string& default_text)
{
    // The length is tested first, since take_text would already have replaced the field.
    if (is_overlong_device_name(snapshot_member(source, key)) || !take_text(source, key, field, default_text)) {
        return false;
    }
    // A name made only of blanks becomes empty here and still counts as restored.
    field = trimmed_text(field);
    return true;
}

// Older versions stored a boost frequency and a boost gain step instead of the
// high cut and the dynamic boost percentage.
void apply_legacy_sound_keys(SoundToHapticState& sound, const Json& source, RestoredNames& restored)
{
    // The old key is read only when the new member is absent. A new member that is present but
    // null still blocks it.
    if (!has_member(source, "high_cut_hz") && has_member(source, "boost_hz")) {
        record_if(take_integer(source, "boost_hz", 0, 24000, sound.high_cut_hz), "sound_to_haptic", "high_cut_hz",
                  restored);
    }
    if (!has_member(source, "dynamic_boost") && has_member(source, "boost_gain")) {
        if (const std::optional<std::int64_t> gain = snapshot_integer(snapshot_member(source, "boost_gain"))) {
            // Each gain step adds 20 to a base of 100: 3 gives 160, 12 gives 340 and is cut to
            // 300, and -5 gives 0. The inner limit keeps the multiplication from overflowing on a
            // huge number; it does not alter the result, because the outer limits are already
            // reached at -5 and 10.
            sound.dynamic_boost = std::clamp<std::int64_t>(100 + 20 * std::clamp<std::int64_t>(*gain, -1000, 1000),
                                                           0, 300);
            restored.emplace_back("sound_to_haptic.dynamic_boost");
        }
    }
}

// Output graph items are accepted only in the last card; telemetry items are accepted in each
// card.
bool is_card_name_allowed(const std::string& name, std::size_t index, std::size_t card_count)
{
    // Adding to the index instead of subtracting from the count avoids wrapping round when the
    // count is zero.
    const bool last_card = index + 1 == card_count;
    return (last_card && is_output_graph_item(name)) || is_telemetry_item(name);
}

// The three parts are judged separately: a refused name leaves the card's old name but does not
// stop the pattern or colour from being taken.
void apply_telemetry_card(TelemetryCardState& card, const Json& payload, std::size_t index, std::size_t card_count)
{
    const Json& name = snapshot_member(payload, "name");
    if (name.is_string() && is_card_name_allowed(name.get<std::string>(), index, card_count)) {
        card.name = name.get<std::string>();
    }
    // Limited rather than refused, so a stored 9 becomes 3; the result then fits the narrower int.
    if (const std::optional<std::int64_t> pattern = snapshot_integer_in(snapshot_member(payload, "pattern"), 0, 3)) {
        card.pattern = static_cast<int>(*pattern);
    }
    const Json& color = snapshot_member(payload, "color_key");
    if (color.is_string() && contains_name(TELEMETRY_COLORS, color.get_ref<const std::string&>())) {
        card.color_key = color.get<std::string>();
    }
}

}  // namespace

void apply_window_snapshot(WindowState& window, const Json& source, RestoredNames& restored)
{
    if (!source.is_object()) {
        return;
    }
    // Positions are optional in the state, so they need take_position. The sizes are plain
    // integers, and a width of 200 is raised to 790.
    record_if(take_position(source, "x", -4000, 8000, window.x), "window", "x", restored);
    record_if(take_position(source, "y", -4000, 8000, window.y), "window", "y", restored);
    record_if(take_integer(source, "width", 790, 4000, window.width), "window", "width", restored);
    record_if(take_integer(source, "height", 544, 3000, window.height), "window", "height", restored);
}

void apply_options_snapshot(OptionState& options, const Json& source, RestoredNames& restored)
{
    if (source.is_object()) {
        apply_option_texts(options, source, restored);
        apply_option_switches(options, source, restored);
        apply_option_numbers(options, source, restored);
    }
    // Must follow the texts and switches, because it reads both combinations and the enabled
    // switch and then overwrites them.
    clean_up_shortcuts(options);
}

void apply_hud_snapshot(HudState& hud, const Json& source, std::int64_t main_ui_scale, RestoredNames& restored)
{
    if (!source.is_object()) {
        return;
    }
    const std::int64_t layout_version =
        snapshot_integer(snapshot_member(source, "layout_version")).value_or(LEGACY_HUD_LAYOUT_VERSION);
    const bool legacy = layout_version < HUD_LAYOUT_VERSION;
    // An interface scale of 125 gives 1.25. The lower limit keeps a zero or negative scale from
    // collapsing the positions to 0 or flipping their sign.
    const double layout_factor = legacy ? std::max(static_cast<double>(main_ui_scale) / 100.0, 0.01) : 1.0;

    record_if(take_truth(source, "standby_hide", hud.standby_hide), "hud", "standby_hide", restored);
    record_if(take_truth(source, "snap_enabled", hud.snap_enabled), "hud", "snap_enabled", restored);
    record_if(take_integer(source, "snap_pixel", HUD_SNAP_PIXEL_MIN, HUD_SNAP_PIXEL_MAX, hud.snap_pixel), "hud",
              "snap_pixel", restored);
    apply_hud_units(hud, source, restored);
    apply_hud_style(hud, source, restored);
    apply_hud_items(hud, snapshot_member(source, "items"), layout_factor, restored);
    // Added for each section that is an object, even if no other field was usable; the name tells
    // whether the legacy path was taken.
    restored.emplace_back(legacy ? "hud.layout_version.migrated" : "hud.layout_version");
}

void apply_dualsense_device_snapshot(DualSenseDeviceState& device, const Json& source, RestoredNames& restored)
{
    if (!source.is_object()) {
        return;
    }
    // The selected device is registered before the highlighted one, so when both are new the
    // highlighted one ends up in front.
    if (const std::string* selected = device_name_text(snapshot_member(source, "selected_device"))) {
        device.selected_device = *selected;
        register_device_first(device, *selected);
        restored.emplace_back("dualsense_device.selected_device");
    }
    if (const std::string* highlighted = device_name_text(snapshot_member(source, "highlighted_device"))) {
        device.highlighted_device = *highlighted;
        register_device_first(device, *highlighted);
        restored.emplace_back("dualsense_device.highlighted_device");
    }
    // Walking backwards while inserting at the front keeps the file's order
    // ahead of the devices registered before.
    if (const Json& registered = snapshot_member(source, "registered_candidates"); registered.is_array()) {
        // With an empty list, selected A, highlighted B and stored candidates C, A, D, the list
        // grows to A, then B A, then D B A; A is already there, and C makes it C D B A.
        for (auto it = registered.rbegin(); it != registered.rend(); ++it) {
            if (const std::string* name = device_name_text(*it)) {
                register_device_first(device, *name);
            }
        }
        // Recorded for any array, even an empty one or one without a usable name.
        restored.emplace_back("dualsense_device.registered_candidates");
    }
    // Another kind of value keeps the previous result, where take_text would have reset it.
    if (const Json& result = snapshot_member(source, "last_test_result"); result.is_string()) {
        device.last_test_result = result.get<std::string>();
        restored.emplace_back("dualsense_device.last_test_result");
    }
}

void apply_sound_to_haptic_snapshot(SoundToHapticState& sound, const Json& source, RestoredNames& restored)
{
    // Stands before the early return so that the flag is cleared even when the section is missing.
    sound.running = false;
    if (!source.is_object()) {
        return;
    }
    const SoundToHapticState defaults;
    record_if(take_capture_name(source, "capture_device", sound.capture_device, defaults.capture_device),
              "sound_to_haptic", "capture_device", restored);
    record_if(take_capture_name(source, "highlighted_capture_device", sound.highlighted_capture_device,
                                defaults.highlighted_capture_device),
              "sound_to_haptic", "highlighted_capture_device", restored);
    record_if(take_truth(source, "enabled", sound.enabled), "sound_to_haptic", "enabled", restored);
    // Converted old keys survive the reads below: they are used only when the new member is
    // absent, and then take_integer finds nothing for that field, so it neither overwrites the
    // value nor records the name twice.
    apply_legacy_sound_keys(sound, source, restored);
    record_if(take_integer(source, "master_gain", 0, 100, sound.master_gain), "sound_to_haptic", "master_gain",
              restored);
    record_if(take_integer(source, "low_volume_cut", 0, 50, sound.low_volume_cut), "sound_to_haptic",
              "low_volume_cut", restored);
    record_if(take_integer(source, "high_cut_hz", 0, 24000, sound.high_cut_hz), "sound_to_haptic", "high_cut_hz",
              restored);
    record_if(take_integer(source, "dynamic_boost", 0, 300, sound.dynamic_boost), "sound_to_haptic",
              "dynamic_boost", restored);
}

void apply_telemetry_snapshot(TelemetryState& telemetry, const Json& source, RestoredNames& restored)
{
    const Json& cards = snapshot_member(source, "cards");
    if (!cards.is_array()) {
        return;
    }
    // The smallest of the three wins: entries beyond the cards held are ignored, and cards beyond
    // the entries in the file stay as they are.
    const std::size_t count = std::min({cards.size(), telemetry.cards.size(), std::size_t{4}});
    for (std::size_t index = 0; index < count; ++index) {
        // An entry that is not an object is passed over but still uses up its index, so later
        // entries reach their own cards.
        if (cards[index].is_object()) {
            // Passes the number of cards held, not `count`: with two entries in the file and four
            // cards, the second entry is not treated as the last card.
            apply_telemetry_card(telemetry.cards[index], cards[index], index, telemetry.cards.size());
            restored.push_back("telemetry.cards." + std::to_string(index));
        }
    }
}

}  // namespace orv

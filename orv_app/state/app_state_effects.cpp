// Effect selection and editing on the working maps of the active preset.

#include "state/app_state.h"

#include "common/numeric.h"
#include "settings_model/detail_format.h"
#include "settings_model/detail_tables.h"
#include "state/state_tables.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace orv {

namespace {

constexpr std::string_view STORED_IN_PRESET = "Stored in the current preset. Use SAVE to persist this change.";
constexpr std::string_view STORED_IN_DETAILS =
    "Stored in the current preset detail payload. Use SAVE to persist this change.";
constexpr std::string_view SELECTION_DETAILS = "Advanced Settings now shows this effect's preserved preset details.";
// These two detail keys duplicate the `enabled` and `value` fields of an effect. Code that writes
// one side has to update the other, or the detail view and the effect would disagree.
constexpr std::string_view KEY_ENABLED = "enabled";
constexpr std::string_view KEY_VOLUME = "volume";

// Without a format argument `to_chars` writes the shortest text that reads back as the same
// double, such as "0.1" or "5" for 5.0. That fits well within 64 characters, so the error code
// needs no check. The text is not null-terminated, hence the end pointer.
std::string shortest_decimal(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Decimals keep at least one digit after the point ("5.0"), so a tenths value
// reads as the decimal it is; integers and toggles read as they are stored.
std::string stored_value_text(const DetailValue& value)
{
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, bool>) {
                return held ? "True" : "False";
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return std::to_string(held);
            } else if constexpr (std::is_same_v<Held, double>) {
                const std::string text = shortest_decimal(held);
                // 5.0 arrives as "5" and becomes "5.0", while "12.5" and "1e+30" already read as
                // decimals and stay. The finite test keeps "inf" and "nan" from gaining a ".0", as
                // they contain neither a point nor an "e" that would exclude them.
                const bool plain_integer = std::isfinite(held) && text.find_first_of(".e") == std::string::npos;
                return plain_integer ? text + ".0" : text;
            } else if constexpr (std::is_same_v<Held, KeptJson>) {
                return held.text;
            } else {
                return held;
            }
        },
        value);
}

std::string on_off(bool enabled)
{
    return enabled ? "ON" : "OFF";
}

// A trigger detail as it is stored: toggles, texts and kept file values
// unchanged, the tenths keys as one-decimal numbers, every other number as a
// truncated integer.
DetailValue stored_trigger_detail(std::string_view key, const DetailValue& value)
{
    if (!detail_number(value).has_value()) {
        return value;
    }
    // Tested before the truncation below, which would cut a tenths value such as 2.5 down to 2.
    if (contains_name(TRIGGER_TENTHS_KEYS, key)) {
        return normalize_trigger_tenths_value(value);
    }
    // The fallback of 0.0 is never used, since values without a number returned above.
    return truncate_to_int(detail_number(value).value_or(0.0));
}

// The stored `volume` detail as the number the effect's value takes: a number
// as it is, a toggle as 1 or 0, a text as the decimal it spells. A text that
// spells no number gives nothing, and the value stays as it was.
std::optional<double> volume_number(const DetailValue& stored)
{
    if (const auto* toggle = std::get_if<bool>(&stored)) {
        return *toggle ? 1.0 : 0.0;
    }
    return detail_number_or_numeric_text(stored);
}

// The mirrored detail is updated only if the effect already has one; the key is not added to
// effects that lack it.
void set_enabled(EffectSetting& setting, bool enabled)
{
    setting.enabled = enabled;
    if (DetailValue* mirrored = setting.details.get(KEY_ENABLED)) {
        *mirrored = enabled;
    }
}

}  // namespace

// Selecting changes no stored setting, so no dirty flag is raised. An unknown name leaves both the
// selection and the footer alone.
void AppState::select_haptic_effect(std::string_view name)
{
    if (!haptic_effects.contains(name)) {
        return;
    }
    selected_haptic_effect = std::string(name);
    write_footer("Haptic effect selected: " + std::string(name), std::string(SELECTION_DETAILS));
}

void AppState::select_trigger_effect(std::string_view name)
{
    if (!trigger_effects.contains(name)) {
        return;
    }
    selected_trigger_effect = std::string(name);
    write_footer("Trigger effect selected: " + std::string(name), std::string(SELECTION_DETAILS));
}

void AppState::set_haptic_effect_value(std::string_view name, double value)
{
    EffectSetting* setting = haptic_effects.get(name);
    if (setting == nullptr) {
        return;
    }
    // Editing an effect also selects it. The footer written here is replaced by the one from
    // `finish_preset_edit`, and `setting` stays valid because selecting does not touch the map.
    select_haptic_effect(name);
    setting->value = clamp_setting_value(value);
    // Takes the clamped value, not the argument, so the detail and the field hold the same number.
    // Effects without a volume detail do not gain one.
    if (DetailValue* volume = setting->details.get(KEY_VOLUME)) {
        *volume = setting->value;
    }
    const std::string stored = std::to_string(setting->value);
    finish_preset_edit("Haptic effect value updated: " + std::string(name) + " = " + stored,
                       std::string(STORED_IN_PRESET));
}

void AppState::toggle_haptic_effect(std::string_view name)
{
    EffectSetting* setting = haptic_effects.get(name);
    if (setting == nullptr) {
        return;
    }
    select_haptic_effect(name);
    set_enabled(*setting, !setting->enabled);
    finish_preset_edit("Haptic effect toggled: " + std::string(name) + " " + on_off(setting->enabled),
                       std::string(STORED_IN_PRESET));
}

// Edits the selected effect, unlike the value setter, which takes a name. A missing key is added,
// and the detail is stored as a truncated integer: 12.7 becomes 12. For `volume` the effect's own
// value follows, through its own clamp.
void AppState::set_haptic_detail_value(std::string_view key, double value)
{
    EffectSetting* setting = haptic_effects.get(selected_haptic_effect);
    if (setting == nullptr) {
        return;
    }
    setting->details.insert_or_assign(key, truncate_to_int(value));
    if (key == KEY_VOLUME) {
        setting->value = clamp_setting_value(value);
    }
    finish_preset_edit("Haptic detail updated: " + selected_haptic_effect + " / " + std::string(key) + " = " +
                           shortest_decimal(value),
                       std::string(STORED_IN_DETAILS));
}

// Advanced values live in a separate map and belong to no single effect, so the selection does not
// move.
void AppState::set_haptic_advanced_value(std::string_view name, double value)
{
    NumericSetting* setting = haptic_advanced.get(name);
    if (setting == nullptr) {
        return;
    }
    setting->value = clamp_setting_value(value);
    finish_preset_edit("Haptic advanced value updated: " + std::string(name) + " = " + std::to_string(setting->value),
                       std::string(STORED_IN_PRESET));
}

void AppState::toggle_trigger_effect(std::string_view name)
{
    EffectSetting* setting = trigger_effects.get(name);
    if (setting == nullptr) {
        return;
    }
    // The selection must move before the edit is finished, because the sync there resolves brake
    // conflicts in favour of the selected effect.
    select_trigger_effect(name);
    set_enabled(*setting, !setting->enabled);
    const bool now_enabled = setting->enabled;
    if (now_enabled) {
        // Passing the name lets the effect just switched on win. With brake A on and B newly
        // enabled, both are found enabled, B is kept and A goes off. Switching an effect off
        // cannot create a conflict, so that case skips the call.
        normalize_trigger_brake_exclusivity(name);
    }
    finish_preset_edit("Trigger effect toggled: " + std::string(name) + " " + on_off(now_enabled),
                       std::string(STORED_IN_PRESET));
}

void AppState::set_trigger_detail_value(std::string_view key, const DetailValue& value)
{
    EffectSetting* setting = trigger_effects.get(selected_trigger_effect);
    if (setting == nullptr) {
        return;
    }
    const DetailValue stored = stored_trigger_detail(key, value);
    // For "Kerb Wave" one edit may stand for several keys. When the lookup returns a list, exactly
    // those keys are written, and `key` itself only if it is among them. An empty list means a
    // plain single write.
    const std::span<const std::string_view> mirrored =
        selected_trigger_effect == "Kerb Wave" ? kerb_wave_mirrored_keys(key) : std::span<const std::string_view>{};
    if (mirrored.empty()) {
        setting->details.insert_or_assign(key, stored);
    }
    for (const std::string_view written_key : mirrored) {
        setting->details.insert_or_assign(written_key, stored);
    }
    if (key == KEY_VOLUME) {
        // Reads the stored form rather than the argument, so the effect's value follows any
        // rounding or truncation already applied to the detail. A text that spells no number
        // updates the detail alone.
        if (const std::optional<double> volume = volume_number(stored)) {
            setting->value = clamp_setting_value(*volume);
        }
    }
    finish_preset_edit("Trigger detail updated: " + selected_trigger_effect + " / " + std::string(key) + " = " +
                           stored_value_text(stored),
                       std::string(STORED_IN_DETAILS));
}

void AppState::set_trigger_advanced_value(std::string_view name, double value)
{
    NumericSetting* setting = trigger_advanced.get(name);
    if (setting == nullptr) {
        return;
    }
    setting->value = clamp_setting_value(value);
    finish_preset_edit("Trigger advanced value updated: " + std::string(name) + " = " + std::to_string(setting->value),
                       std::string(STORED_IN_PRESET));
}

// Leaves at most one brake effect enabled. It runs on every sync and load, so it must be harmless
// when repeated: with zero or one enabled it returns without a change.
void AppState::normalize_trigger_brake_exclusivity(std::optional<std::string_view> preferred)
{
    std::vector<std::string_view> enabled_brakes;
    for (const std::string_view name : BRAKE_TRIGGER_EFFECT_NAMES) {
        // A brake name from the table may be absent from the working map; both loops skip it
        // instead of creating an entry.
        const EffectSetting* setting = trigger_effects.get(name);
        if (setting != nullptr && setting->enabled) {
            enabled_brakes.push_back(name);
        }
    }
    if (enabled_brakes.size() <= 1) {
        return;
    }
    const bool preferred_enabled = preferred.has_value() && contains_name(enabled_brakes, *preferred);
    // The preferred effect wins only if it is itself an enabled brake effect. Otherwise, for
    // example when a non-brake effect is selected, the first enabled one in table order stays on,
    // which makes the table order a priority list.
    const std::string_view kept = preferred_enabled ? *preferred : enabled_brakes.front();
    for (const std::string_view name : BRAKE_TRIGGER_EFFECT_NAMES) {
        EffectSetting* setting = trigger_effects.get(name);
        if (setting != nullptr && name != kept) {
            // Goes through `set_enabled` so that the `enabled` detail of each losing effect is
            // switched off along with the field.
            set_enabled(*setting, false);
        }
    }
}

}  // namespace orv

/*
 * Builds sample output events from a preset's effect settings and describes them as text, without
 * sending anything. Each builder looks effects up by name, skips those that are absent or
 * disabled, and turns the rest into payloads through the shared event builders. Payloads are
 * appended in a fixed order, which both the summary and the messages keep. No state is held
 * between calls; the trigger side also needs a clock, which it hands on to the event builders.
 */
#include "output/output_profile_preview.h"

#include "common/numeric.h"
#include "output/event_value_conversion.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <array>
#include <string_view>

namespace orv {

namespace {

// The order is tied to gear_shift_preview, which passes entries 0, 1 and 2 on as core, high_hz and
// particles; reordering the names would swap the layers.
constexpr std::array<std::string_view, 3> GEAR_SHIFT_LAYER_NAMES = {
    "Gear Shift Bite - Core", "Gear Shift Bite - High Hz", "Gear Shift Bite - Particles"};

bool is_enabled(const EffectSetting* setting)
{
    return setting != nullptr && setting->enabled;
}

// The setting under `preferred`, or under `fallback` when the preset has no
// entry of the preferred name (an absent entry, not a disabled one).
const EffectSetting* preferred_setting(
    const EffectSettingsMap& effects, std::string_view preferred, std::string_view fallback)
{
    const EffectSetting* setting = effects.get(preferred);
    return setting != nullptr ? setting : effects.get(fallback);
}

std::optional<OutputEventPayload> gear_shift_preview(const EffectSettingsMap& effects)
{
    // The three layers share one event, so all of them are filled even if just one is enabled.
    // With the core enabled at value 6, the high layer disabled and the particles absent, their
    // volumes are 6, 0 and 0. Only when none is enabled is there no event.
    std::array<DetailsMap, GEAR_SHIFT_LAYER_NAMES.size()> layers;
    bool any_enabled = false;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const EffectSetting* setting = effects.get(GEAR_SHIFT_LAYER_NAMES[index]);
        any_enabled = any_enabled || is_enabled(setting);
        layers[index] = gear_shift_preview_details(setting);
    }
    if (!any_enabled) {
        return std::nullopt;
    }
    // The pointers refer to the local maps above, which live only until this function returns.
    return gear_shift({.core = &layers[0], .high_hz = &layers[1], .particles = &layers[2]});
}

OutputEventPayload rumble_kerbs_preview(const EffectSetting& setting)
{
    // Both wheel levels and the speed are zero because a preview has no telemetry behind it. The
    // pitch falls back to 24 Hz when the preset stores none, and the full details go along as
    // well.
    return rumble_kerbs({
        .front_left = 0.0,
        .front_right = 0.0,
        .hz = detail_read(&setting.details, "low_speed_hz", 24.0, 1.0, 160.0),
        .speed = 0.0,
        .details = &setting.details,
        .volume = static_cast<double>(setting.value),
    });
}

OutputEventPayload road_bumps_preview(const EffectSetting& setting)
{
    // Unlike the kerbs event, this one takes no details map: just the pitch, 65 Hz by default, and
    // the volume come from the preset.
    return road_bumps({
        .left = 0.0,
        .right = 0.0,
        .hz = detail_read(&setting.details, "low_bump_hz", 65.0, 35.0, 110.0),
        .volume = static_cast<double>(setting.value),
    });
}

// The effect's resistance strength (a percent, by default ten times the
// effect's value) as a force byte.
double force_byte(const EffectSetting& setting)
{
    // A value of 7 gives a fallback of 70 percent. The fallback counts only when the preset has no
    // usable "force_percent" of its own.
    const double fallback = static_cast<double>(setting.value) * 10.0;
    return static_cast<double>(percent_to_byte(detail_read(&setting.details, "force_percent", fallback, 0.0, 100.0)));
}

double start_byte(const EffectSetting& setting)
{
    return static_cast<double>(
        wall_position_percent_to_start_byte(detail_read(&setting.details, "start_percent", 50.0, 0.0, 100.0)));
}

// The kick side as the preset stores it: a word or a number, else "R".
IntOrText stored_side(const DetailsMap& details)
{
    // A stored value of any type other than text or integer ends at the same "R" as a missing
    // entry. The text is passed on as it is, without a check of the word.
    const DetailValue* side = details.get("upshift_sides");
    if (side != nullptr) {
        if (const auto* text = std::get_if<std::string>(side)) {
            return *text;
        }
        if (const auto* number = std::get_if<std::int64_t>(side)) {
            return *number;
        }
    }
    return std::string("R");
}

OutputEventPayload gear_shift_kick_preview(const EffectSetting& setting, const WallClock& clock)
{
    // The same rule as in force_byte: a value of 4 stands for 40 percent unless the preset stores
    // its own strength.
    const double strength_fallback = static_cast<double>(setting.value) * 10.0;
    const double strength = detail_read(&setting.details, "upshift_strength_percent", strength_fallback, 0.0, 100.0);
    const double duration = detail_read(&setting.details, "upshift_duration_ms", 45.0, 20.0, 180.0);
    // Strength and duration go through truncate_to_int first, so the event carries whole numbers
    // although its fields are doubles.
    return trigger_gear_shift(
        {
            .side = stored_side(setting.details),
            .strength = static_cast<double>(truncate_to_int(strength)),
            .duration_ms = static_cast<double>(truncate_to_int(duration)),
        },
        clock);
}

}  // namespace

std::string OutputProfilePreview::summary() const
{
    const std::string prefix = game_label + " / " + preset_name + ": ";
    if (payloads.empty()) {
        return prefix + "no output payloads staged";
    }
    std::string names;
    for (const OutputEventPayload& payload : payloads) {
        if (!names.empty()) {
            names += ", ";
        }
        names += payload.name;
    }
    return prefix + std::to_string(payloads.size()) + " payload(s) staged: " + names;
}

std::vector<std::string> OutputProfilePreview::messages() const
{
    std::vector<std::string> result;
    result.reserve(payloads.size());
    for (const OutputEventPayload& payload : payloads) {
        result.push_back(payload.to_message());
    }
    return result;
}

DetailsMap gear_shift_preview_details(const EffectSetting* setting)
{
    if (setting == nullptr) {
        return DetailsMap{{"volume", std::int64_t{0}}};
    }
    DetailsMap details = setting->details;
    // Overwrites a "volume" already among the details, so the effect's own value decides the
    // level. The change is made on the copy; the preset keeps its map.
    details.insert_or_assign("volume", setting->enabled ? setting->value : std::int64_t{0});
    return details;
}

OutputProfilePreview build_haptic_profile_preview(
    std::string_view game_label, std::string_view preset_name, const EffectSettingsMap& effects)
{
    OutputProfilePreview preview{std::string(game_label), std::string(preset_name), {}};
    // The three bite layers add at most one payload between them, so this preview holds three
    // payloads at the most.
    if (std::optional<OutputEventPayload> gear = gear_shift_preview(effects)) {
        preview.payloads.push_back(std::move(*gear));
    }
    if (const EffectSetting* kerbs = effects.get("Rumble Kerbs"); is_enabled(kerbs)) {
        preview.payloads.push_back(rumble_kerbs_preview(*kerbs));
    }
    if (const EffectSetting* bumps = effects.get("Road Bumps"); is_enabled(bumps)) {
        preview.payloads.push_back(road_bumps_preview(*bumps));
    }
    return preview;
}

OutputProfilePreview build_trigger_profile_preview(std::string_view game_label, std::string_view preset_name,
                                                   const EffectSettingsMap& effects, const WallClock& clock)
{
    OutputProfilePreview preview{std::string(game_label), std::string(preset_name), {}};
    // The choice is made before the enabled test. A disabled "Brake Resistance - Predictive"
    // therefore hides an enabled "Brake Resistance", and no brake event is staged; the throttle
    // pair below works the same way.
    const EffectSetting* brake = preferred_setting(effects, "Brake Resistance - Predictive", "Brake Resistance");
    if (is_enabled(brake)) {
        preview.payloads.push_back(
            trigger_brake({.force = force_byte(*brake), .start = start_byte(*brake)}, clock));
    }
    const EffectSetting* throttle =
        preferred_setting(effects, "Throttle Resistance - Traction", "Throttle Pressure");
    if (is_enabled(throttle)) {
        preview.payloads.push_back(
            trigger_throttle({.force = force_byte(*throttle), .start = start_byte(*throttle)}, clock));
    }
    if (const EffectSetting* kick = effects.get("Gear Shift Kick"); is_enabled(kick)) {
        preview.payloads.push_back(gear_shift_kick_preview(*kick, clock));
    }
    return preview;
}

}  // namespace orv

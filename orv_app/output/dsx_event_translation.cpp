/*
 * Turns one output event into a change on the trigger board. The event's name picks the path:
 * brake and throttle replace a trigger's base state with the result of dsx_continuous_state, while
 * kerb, kick and tick events lay a timed overlay above it. Parameters are clamped to a range as
 * they are read, and bytes and percents are then converted to DSX's zones and amplitudes. Nothing
 * is sent here: the caller supplies board and time, and reads the outcome from the board
 * afterwards.
 */
#include "output/dsx_event_translation.h"

#include "output/dsx_field_reading.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orv {

namespace {

constexpr double KERB_OVERLAY_MS = 180.0;
// Shared by kicks and ticks: a missing duration means 80 ms, one that is not a number means 20 ms.
constexpr DsxIntField SHORT_EFFECT_DURATION{"durationMs", 20, 300, 80};

std::string normalized_event_name(std::string_view name)
{
    std::string upper(trim_ascii(name));
    // toupper is undefined for negative values other than EOF, so the lambda takes each byte as
    // unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::int64_t read(const OutputEventPayload& payload, std::string_view key, std::int64_t lo, std::int64_t hi,
    std::int64_t fallback)
{
    return read_dsx_int_field(payload, {key, lo, hi, fallback});
}

void overlay_sides(DsxTriggerBoard& board, DsxSides sides, double now_seconds, double duration_ms,
    const DsxTriggerState& state, std::string_view tag)
{
    if (sides.left) {
        board.set_overlay(DsxTrigger::left, now_seconds, duration_ms, state, tag);
    }
    if (sides.right) {
        board.set_overlay(DsxTrigger::right, now_seconds, duration_ms, state, tag);
    }
}

struct KerbSideKeys {
    DsxTrigger trigger;
    std::string_view on;
    std::string_view amplitude;
    std::string_view frequency;
    std::string_view start_zone;
};

constexpr KerbSideKeys KERB_LEFT{DsxTrigger::left, "left", "leftAmp", "leftFreq", "leftStartZone"};
constexpr KerbSideKeys KERB_RIGHT{DsxTrigger::right, "right", "rightAmp", "rightFreq", "rightStartZone"};

void apply_kerb_side(const OutputEventPayload& payload, const KerbSideKeys& keys, DsxTriggerBoard& board,
    double now_seconds)
{
    // Text that is not a number reads as 0, so the side counts as off; so does a side whose keys
    // are missing.
    const bool on = read(payload, keys.on, 0, 1, 0) > 0;
    const std::int64_t amplitude = read(payload, keys.amplitude, 0, 8, 0);
    if (!on || amplitude <= 0) {
        // Removal goes by tag because a trigger has a single overlay slot: a kick or tick that has
        // taken it over keeps running.
        board.remove_overlay_tagged(keys.trigger, DSX_KERB_OVERLAY_TAG);
        return;
    }
    const std::int64_t frequency = read(payload, keys.frequency, 1, DSX_VIBRATION_FREQ_MAX, 1);
    const std::int64_t start_zone = read(payload, keys.start_zone, 1, 9, 1);
    // Each kerb event restarts the 180 ms, so a steady buzz needs events closer together than
    // that; when they stop, it expires without an "off" event.
    board.set_overlay(keys.trigger, now_seconds, KERB_OVERLAY_MS,
        DsxTriggerState::vibration(start_zone, amplitude, frequency), DSX_KERB_OVERLAY_TAG);
}

void apply_kick(const OutputEventPayload& payload, std::string_view tag, DsxTriggerBoard& board, double now_seconds)
{
    // For example, strength 50 gives amplitude 4. Strength 0 returns before the board is touched,
    // which leaves a running overlay in place.
    const std::int64_t amplitude = dsx_amplitude_from_percent(read(payload, "strength", 0, 100, 0));
    if (amplitude == 0) {
        return;
    }
    // Vibration zones begin at 1, hence the floor: start 0 becomes zone 1, start 128 zone 5.
    const std::int64_t start_zone = dsx_start_zone_from_byte(read(payload, "start", 0, 255, 0), 1);
    const auto duration_ms = static_cast<double>(read_dsx_int_field(payload, SHORT_EFFECT_DURATION));
    overlay_sides(board, dsx_sides_from_text(dsx_param_text(payload, "side")), now_seconds, duration_ms,
        DsxTriggerState::vibration(start_zone, amplitude, DSX_VIBRATION_FREQ_MAX), tag);
}

void apply_impact_tick(const OutputEventPayload& payload, std::string_view tag, DsxTriggerBoard& board,
    double now_seconds)
{
    const std::int64_t amplitude = read(payload, "amp", 0, 8, 0);
    if (amplitude == 0) {
        return;
    }
    const std::int64_t start_zone = read(payload, "startZone", 1, 9, 1);
    // A missing frequency means the maximum of 40, whereas an unreadable one falls to 1.
    const std::int64_t frequency = read(payload, "freq", 1, DSX_VIBRATION_FREQ_MAX, DSX_VIBRATION_FREQ_MAX);
    const auto duration_ms = static_cast<double>(read_dsx_int_field(payload, SHORT_EFFECT_DURATION));
    board.set_overlay(DsxTrigger::right, now_seconds, duration_ms,
        DsxTriggerState::vibration(start_zone, amplitude, frequency), tag);
}

}  // namespace

DsxTriggerState dsx_continuous_state(const OutputEventPayload& payload)
{
    const std::int64_t vibrate_amplitude = read(payload, "vibrateAmp", 0, 8, 0);
    const std::int64_t vibrate_frequency = read(payload, "vibrateFreq", 0, DSX_VIBRATION_FREQ_MAX, 0);
    // Both fields must be above 0; an amplitude without a frequency falls through to the pulse and
    // force fields.
    if (vibrate_amplitude > 0 && vibrate_frequency > 0) {
        return DsxTriggerState::vibration(
            read(payload, "vibrateStartZone", 1, 9, 1), vibrate_amplitude, vibrate_frequency);
    }
    const std::int64_t start_byte = read(payload, "start", 0, 255, 0);
    const std::int64_t pulse = read(payload, "pulse", 0, 255, 0);
    const std::int64_t pulse_rate = read(payload, "pulseRate", 0, 255, 0);
    if (pulse > 0 && pulse_rate > 0) {
        // The rate may arrive as high as 255 but DSX takes at most 40, so 200 becomes 40. Pulse
        // 128 gives amplitude 4.
        return DsxTriggerState::vibration(dsx_start_zone_from_byte(start_byte, 1), dsx_amplitude_from_byte(pulse),
            std::clamp<std::int64_t>(pulse_rate, 1, DSX_VIBRATION_FREQ_MAX));
    }
    const std::int64_t force = read(payload, "force", 0, 255, 0);
    if (force > 0) {
        // Resistance accepts zone 0, so no floor is passed here, unlike for the pulse.
        return DsxTriggerState::resistance(dsx_start_zone_from_byte(start_byte), dsx_strength_from_force(force));
    }
    return DsxTriggerState::normal();
}

bool apply_dsx_event(const OutputEventPayload& payload, DsxTriggerBoard& board, double now_seconds)
{
    const std::string name = normalized_event_name(payload.name);
    if (name == "TRIGGER_BRAKE") {
        // Only the base changes; an overlay still running on the trigger keeps overriding it until
        // it expires.
        board.set_base(DsxTrigger::left, dsx_continuous_state(payload));
    } else if (name == "TRIGGER_THROTTLE") {
        board.set_base(DsxTrigger::right, dsx_continuous_state(payload));
    } else if (name == "TRIGGER_KERB_BUZZ") {
        // Both sides are applied on every kerb event, so one that names only the left side also
        // ends a kerb buzz on the right.
        apply_kerb_side(payload, KERB_LEFT, board, now_seconds);
        apply_kerb_side(payload, KERB_RIGHT, board, now_seconds);
    } else if (name == "TRIGGER_COLLISION_KICK" || name == "TRIGGER_GEAR_SHIFT") {
        // The normalized name becomes the overlay's tag. It is a local string passed as a view,
        // which is enough because the board stores its own copy.
        apply_kick(payload, name, board, now_seconds);
    } else if (name == "TRIGGER_IMPACT_TICK") {
        apply_impact_tick(payload, name, board, now_seconds);
    } else {
        return false;
    }
    return true;
}

}  // namespace orv

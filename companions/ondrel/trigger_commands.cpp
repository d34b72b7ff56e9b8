/*
 * Translates named trigger events into changes of the trigger model. Brake and throttle events
 * replace the lasting base state of the left and right trigger, while the others add or remove
 * timed overlays or reset both triggers. Field values are read with a fallback and a range, then
 * converted to the model's units: seconds, strengths from 0 to 1 and zones from 0 to 9. The
 * caller's `now` becomes the start time of each overlay, so it must come from the same clock that
 * later asks the model for output.
 */
#include "ondrel/trigger_commands.h"

#include "ondrel/event_fields.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace orv::ondrel {

namespace {

// Every overlay lasts at least this long, so even the shortest kick can be felt,
// and never longer than this, so a mistaken duration cannot hold a trigger.
constexpr int OVERLAY_MIN_MS = 20;
constexpr int OVERLAY_MAX_MS = 1200;

double overlay_seconds(int milliseconds)
{
    // A request of 5 ms becomes 0.02 s and one of 5000 ms becomes 1.2 s.
    return std::clamp(milliseconds, OVERLAY_MIN_MS, OVERLAY_MAX_MS) / 1000.0;
}

TriggerOverlay overlay_starting(TriggerOverlayKind kind, double now)
{
    TriggerOverlay overlay;
    overlay.kind = kind;
    overlay.started_at = now;
    return overlay;
}

// Chooses a single effect when an event carries several: vibration goes before pulse, and pulse
// before plain force. Vibration and pulse need both a strength and a rate, so vibrateAmp 5 with
// vibrateFreq 0 falls through to the next candidate.
TriggerEffect effect_of(const TriggerBaseState& state)
{
    if (state.vibrate_amp > 0 && state.vibrate_freq > 0) {
        return TriggerEffect::Vibration;
    }
    if (state.pulse > 0 && state.pulse_rate > 0) {
        return TriggerEffect::Pulse;
    }
    return state.force > 0 ? TriggerEffect::Resistance : TriggerEffect::Off;
}

// The continuous fields shared by the brake and the throttle; only the brake
// has a mode.
TriggerBaseState base_state_from(const EventFields& fields, bool reads_mode)
{
    TriggerBaseState state;
    if (reads_mode) {
        state.mode = fields.text("mode", "0");
    }
    state.force = fields.integer_in("force", 0, 0, 255);
    state.pulse = fields.integer_in("pulse", 0, 0, 255);
    state.pulse_rate = fields.integer_in("pulseRate", 0, 0, 255);
    state.vibrate_amp = fields.integer_in("vibrateAmp", 0, 0, 8);
    state.vibrate_freq = fields.integer_in("vibrateFreq", 0, 0, 255);
    state.vibrate_start_zone = fields.integer_in("vibrateStartZone", 0, 0, 9);
    state.start = fields.integer_in("start", 0, 0, 255);
    state.end = fields.integer_in("end", 255, 0, 255);
    // Keeps start at or below end whatever order the event used: start 200 with end 100 becomes a
    // wall from 100 to 200.
    if (state.end < state.start) {
        std::swap(state.start, state.end);
    }
    // Must come after the fields are filled in, since the effect is derived from them.
    state.effect = effect_of(state);
    return state;
}

void add_to_sides(TriggerModel& triggers, TriggerSides sides, const TriggerOverlay& overlay)
{
    if (sides.left) {
        triggers.add_overlay(TriggerSide::Left, overlay);
    }
    if (sides.right) {
        triggers.add_overlay(TriggerSide::Right, overlay);
    }
}

void apply_gear_shift_kick(const EventFields& fields, TriggerModel& triggers, double now)
{
    TriggerOverlay kick = overlay_starting(TriggerOverlayKind::GearShiftKick, now);
    kick.strength = fields.integer_in("strength", 70, 0, 100) / 100.0;
    kick.release_strength = fields.integer_in("releaseStrength", 0, 0, 100) / 100.0;
    // A kick with neither phase adds nothing, and an earlier gear-shift kick keeps running. A
    // release strength alone is enough to go on.
    if (kick.strength <= 0.0 && kick.release_strength <= 0.0) {
        return;
    }
    kick.release_after_s = overlay_seconds(fields.integer_in("durationMs", 45, 20, 180));
    // Not passed through overlay_seconds(), so the release may last 0 ms. With releaseStrength 30
    // and default times the push ends after 0.045 s and the kick after 0.09 s; without a release
    // strength both end at 0.045 s.
    const double release_s = kick.release_strength > 0.0 ? fields.integer_in("releaseMs", 45, 0, 120) / 1000.0 : 0.0;
    kick.duration_s = kick.release_after_s + release_s;
    kick.softness = fields.integer_in("softness", 7, 0, 10);
    // The event gives a travel byte here, while the overlay holds a zone: 128 becomes zone 5.
    kick.start_zone = travel_byte_to_zone(fields.integer_in("start", 0, 0, 255));
    add_to_sides(triggers, trigger_sides_from(fields.text("side", "R")), kick);
}

void apply_collision_kick(const EventFields& fields, TriggerModel& triggers, double now)
{
    TriggerOverlay kick = overlay_starting(TriggerOverlayKind::CollisionKick, now);
    kick.strength = fields.integer_in("strength", 0, 0, 100) / 100.0;
    if (kick.strength <= 0.0) {
        return;
    }
    // A duration of 0 is accepted and then raised to the 20 ms minimum.
    kick.duration_s = overlay_seconds(fields.integer_in("durationMs", 80, 0, OVERLAY_MAX_MS));
    // Equal to the duration, which means no release phase; left at its default of 0, the kick
    // would use release_strength, also 0, from the start.
    kick.release_after_s = kick.duration_s;
    add_to_sides(triggers, trigger_sides_from(fields.text("side", "both")), kick);
}

// An impact tick is felt under the throttle finger, the one that stays on its
// trigger through a crash.
void apply_impact_tick(const EventFields& fields, TriggerModel& triggers, double now)
{
    const int amplitude = fields.integer_in("amp", 0, 0, 8);
    if (amplitude == 0) {
        return;
    }
    TriggerOverlay tick = overlay_starting(TriggerOverlayKind::ImpactTick, now);
    // Scales the eight amplitude steps to the model's 0 to 1, so 4 becomes 0.5.
    tick.strength = amplitude / 8.0;
    tick.duration_s = overlay_seconds(fields.integer_in("durationMs", 80, 0, OVERLAY_MAX_MS));
    tick.release_after_s = tick.duration_s;
    tick.frequency_hz = fields.integer_in("freq", 40, 1, 255);
    tick.start_zone = fields.integer_in("startZone", 1, 0, 9);
    triggers.add_overlay(TriggerSide::Right, tick);
}

// Handles one side of a kerb event, which describes both triggers at once. An event that switches
// a side off ends its buzz immediately instead of letting the hold time run out.
void apply_kerb_side(const EventFields& fields, TriggerModel& triggers, double now, TriggerSide side)
{
    // The side's name doubles as the field prefix: the left trigger reads "left", "leftAmp",
    // "leftFreq" and "leftStartZone".
    const std::string prefix(trigger_side_name(side));
    const bool on = fields.number(prefix, 0.0) > 0.0;
    const int amplitude = fields.integer_in(prefix + "Amp", 0, 0, 8);
    if (!on || amplitude == 0) {
        triggers.remove_overlay(side, TriggerOverlayKind::KerbBuzz);
        return;
    }
    TriggerOverlay buzz = overlay_starting(TriggerOverlayKind::KerbBuzz, now);
    // Each further event replaces the running buzz with one that starts at its own `now`, which is
    // how a steady stream extends it.
    buzz.duration_s = KERB_BUZZ_HOLD_SECONDS;
    buzz.strength = amplitude / 8.0;
    buzz.release_after_s = buzz.duration_s;
    buzz.frequency_hz = fields.integer_in(prefix + "Freq", 40, 1, 255);
    buzz.start_zone = fields.integer_in(prefix + "StartZone", 1, 0, 9);
    triggers.add_overlay(side, buzz);
}

}  // namespace

TriggerSides trigger_sides_from(std::string_view side)
{
    const QByteArray word = QByteArray(side.data(), static_cast<qsizetype>(side.size())).trimmed().toLower();
    if (word == "left" || word == "l" || word == "-1") {
        return {.left = true, .right = false};
    }
    if (word == "right" || word == "r" || word == "1") {
        return {.left = false, .right = true};
    }
    // An empty or unknown word lands here too, so a misspelt side is felt on both triggers instead
    // of being lost.
    return {.left = true, .right = true};
}

bool apply_trigger_event(const EventReading& reading, TriggerModel& triggers, double now)
{
    const EventFields fields(reading);
    const std::string& name = reading.name;
    if (name == "TRIGGER_BRAKE") {
        triggers.set_base(TriggerSide::Left, base_state_from(fields, true));
    } else if (name == "TRIGGER_THROTTLE") {
        triggers.set_base(TriggerSide::Right, base_state_from(fields, false));
    } else if (name == "TRIGGER_GEAR_SHIFT") {
        apply_gear_shift_kick(fields, triggers, now);
    } else if (name == "TRIGGER_COLLISION_KICK") {
        apply_collision_kick(fields, triggers, now);
    } else if (name == "TRIGGER_IMPACT_TICK") {
        apply_impact_tick(fields, triggers, now);
    } else if (name == "TRIGGER_KERB_BUZZ") {
        apply_kerb_side(fields, triggers, now, TriggerSide::Left);
        apply_kerb_side(fields, triggers, now, TriggerSide::Right);
    } else if (name == "TRIGGER_RESET") {
        triggers.release_all();
    } else {
        // Reached before the model is touched, so the caller can offer the event to another
        // handler.
        return false;
    }
    return true;
}

}  // namespace orv::ondrel

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::ondrel {

// The two adaptive triggers: L2 carries the brake, R2 the throttle.
enum class TriggerSide { Left, Right };

// What a trigger does to the finger.
enum class TriggerEffect {
    Off,         // free travel
    Resistance,  // a wall from `start` to `end` pushing back with `strength`
    Pulse,       // a wall that pulses at `frequency_hz`
    Vibration,   // a buzz from the start zone on, amplitude `strength`
};

// The short effects that take over a trigger for a moment.
enum class TriggerOverlayKind { GearShiftKick, CollisionKick, ImpactTick, KerbBuzz };

std::string_view trigger_side_name(TriggerSide side);
std::string_view trigger_effect_name(TriggerEffect effect);
std::string_view trigger_overlay_name(TriggerOverlayKind kind);

// The lasting state of one trigger, as the last brake or throttle event set it.
// Threading: a plain value.
struct TriggerBaseState {
    TriggerEffect effect = TriggerEffect::Off;
    std::string mode = "0";  // the brake's mode as sent; kept for the backend
    int force = 0;           // 0..255
    int start = 0;           // wall start, 0..255 of the travel
    int end = 255;           // wall end, 0..255
    int pulse = 0;           // 0..255
    int pulse_rate = 0;      // 0..255, Hz
    int vibrate_amp = 0;     // 0..8
    int vibrate_freq = 0;    // 0..255, Hz
    int vibrate_start_zone = 0;  // 0..9

    bool operator==(const TriggerBaseState&) const = default;
};

// A transient effect on one trigger. Kicks are a firm push (with an optional
// release phase after `release_after_s`); ticks and kerb buzz vibrate.
// Threading: a plain value.
struct TriggerOverlay {
    TriggerOverlayKind kind = TriggerOverlayKind::CollisionKick;
    double started_at = 0.0;  // monotonic seconds
    double duration_s = 0.0;  // whole length, release phase included
    double strength = 0.0;    // 0..1 of the trigger's range
    double release_after_s = 0.0;  // where the release phase begins; = duration_s without one
    double release_strength = 0.0;  // 0..1 during the release phase
    double softness = 0.0;    // 0..10: how gently a kick's edges ramp (a backend's hint)
    int frequency_hz = 0;     // vibration overlays only
    int start_zone = 0;       // 0..9 of the travel

    double ends_at() const { return started_at + duration_s; }
    bool active_at(double now) const { return now >= started_at && now < ends_at(); }
    double strength_at(double now) const;

    bool operator==(const TriggerOverlay&) const = default;
};

// What a backend should make one trigger do right now.
// Threading: a plain value.
struct TriggerOutput {
    TriggerEffect effect = TriggerEffect::Off;
    int strength = 0;      // 0..255: force, pulse depth or vibration amplitude
    int start = 0;         // 0..255 of the travel
    int end = 255;         // 0..255
    int frequency_hz = 0;  // pulse and vibration
    std::optional<TriggerOverlayKind> overlay;  // the transient showing, if any

    bool operator==(const TriggerOutput&) const = default;
};

// A start zone (0..9) as a travel byte (0..255), and back.
int zone_to_travel_byte(int zone);
int travel_byte_to_zone(int travel_byte);

}  // namespace orv::ondrel

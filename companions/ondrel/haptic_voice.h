#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv::ondrel {

// The loudness shape of a one-shot voice: a linear rise over `attack_s`, full
// level for `hold_s`, a linear fall over `release_s`, then silence.
// Threading: a plain value.
struct VoiceEnvelope {
    double attack_s = 0.0;
    double hold_s = 0.0;
    double release_s = 0.0;

    double length_s() const { return attack_s + hold_s + release_s; }
    // 0..1 at `elapsed_s` after the start; 0 before it and after the end.
    double level_at(double elapsed_s) const;

    bool operator==(const VoiceEnvelope&) const = default;
};

// An envelope from the 0..10 shape controls of the effect settings: more
// punch is a sharper attack (30 ms down to 2 ms), more length a longer body
// (20 to 140 ms), more tail a longer fade (20 to 200 ms).
VoiceEnvelope envelope_from_shape(double punch, double length, double tail);

// How a voice moves beyond its pitch and level: a stutter (amplitude pulses),
// the shape of its wave and a random wobble of its pitch. The defaults leave a
// plain, steady sine. Threading: a plain value.
struct VoiceTexture {
    double pulse_hz = 0.0;     // pulses per second; 0: steady
    double pulse_depth = 0.0;  // 0..1: how far each pulse dips (1: to silence)
    double pulse_edge = 0.0;   // 0..1: a round swell (0) to hard on/off edges (1)
    double sharpness = 0.0;    // 0..1: a round sine (0) to a sharp, harmonic-rich wave (1)
    double pitch_noise_hz = 0.0;  // the pitch wanders randomly by up to this many Hz either way

    bool operator==(const VoiceTexture&) const = default;
};

// One sound on the controller's two haptic actuators. Continuous voices follow
// an effect event by event; one-shot voices play their envelope once.
// Threading: a plain value.
struct HapticVoice {
    std::string name;       // the event name, with the layer for gear shifts
    double left = 0.0;      // 0..1 share on the left actuator
    double right = 0.0;     // 0..1 share on the right actuator
    double left_hz = 0.0;
    double right_hz = 0.0;
    double volume = 1.0;    // 0..1, the effect's own volume
    double started_at = 0.0;  // monotonic seconds: a one-shot's start, a continuous voice's last update
    std::optional<VoiceEnvelope> envelope;  // one-shot voices only
    VoiceTexture texture;
    // Tells apart one-shots of the same name that sound together (the model
    // numbers them as they start); 0 for continuous voices, which are one per name.
    std::uint64_t instance = 0;

    bool one_shot() const { return envelope.has_value(); }
    bool silent() const { return volume <= 0.0 || (left <= 0.0 && right <= 0.0); }
};

// A voice's level on each actuator after volume, envelope and gains; what a
// backend plays. Threading: a plain value.
struct VoiceLevel {
    std::string name;
    double left = 0.0;   // 0..1
    double right = 0.0;  // 0..1
    double left_hz = 0.0;
    double right_hz = 0.0;
    VoiceTexture texture;
    std::uint64_t instance = 0;  // as HapticVoice::instance
};

}  // namespace orv::ondrel

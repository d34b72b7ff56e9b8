#pragma once

#include "ondrel/haptic_voice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace orv::ondrel {

// The stream the controller's USB audio interface plays: four interleaved
// channels at 48 kHz, its two haptic actuators on channels 3 and 4.
inline constexpr int HAPTIC_SAMPLE_RATE = 48000;
inline constexpr int HAPTIC_CHANNELS = 4;
inline constexpr int LEFT_ACTUATOR_CHANNEL = 2;   // channel 3
inline constexpr int RIGHT_ACTUATOR_CHANNEL = 3;  // channel 4

// One voice as the audio thread renders it: plain numbers only, so a set of
// them can be copied to the audio thread without allocating. `id` stays the
// same while the voice sounds, so its oscillator keeps its phase from one set
// to the next. Levels already hold volume, envelope and gains.
// Threading: a plain value.
struct RenderVoice {
    std::uint32_t id;
    float left;   // 0..1
    float right;  // 0..1
    float left_hz;
    float right_hz;
    float pulse_hz;
    float pulse_depth;  // 0..1
    float pulse_edge;   // 0..1
    float sharpness;    // 0..1
    float pitch_noise_hz;
};
static_assert(std::is_trivial_v<RenderVoice> && std::is_standard_layout_v<RenderVoice>);

// The voices sounding from one moment on, at most CAPACITY of them: room for
// every one-shot the model keeps plus all the continuous voices.
// Threading: a plain value.
struct RenderVoiceSet {
    static constexpr std::size_t CAPACITY = 48;

    std::array<RenderVoice, CAPACITY> voices;
    std::size_t count;
    // Counts the sets handed over, so a reader can tell a new set from the last.
    std::uint64_t generation;

    std::span<const RenderVoice> active() const { return {voices.data(), count}; }
};
static_assert(std::is_trivially_copyable_v<RenderVoiceSet>);

// The same id for the same voice name and instance, whatever else changes.
std::uint32_t render_voice_id(std::string_view name, std::uint64_t instance);

RenderVoice render_voice_from(const VoiceLevel& level);

// Fills `set` with `levels`, the first CAPACITY of them; keeps its generation.
void fill_render_voice_set(std::span<const VoiceLevel> levels, RenderVoiceSet& set);

}  // namespace orv::ondrel

#pragma once

#include "ondrel/render_voice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::ondrel {

// Renders haptic voices into the controller's four-channel stream: each voice
// a wave at its pitch on the left actuator (channel 3) and the right actuator
// (channel 4), channels 1 and 2 left silent. Every call is given the voices
// that sound from then on; a voice keeps its oscillator (and so its phase)
// for as long as its id comes back, and every change of level, a voice's
// start and its end included, is a ramp over the buffer, so nothing clicks.
// The mix is softly limited below full scale however many voices sound.
// Made for the audio callback: render neither allocates, locks, logs nor
// throws, and any numbers in the voices (NaN, huge, negative) give bounded
// output. Threading: not synchronised; one thread renders.
class HapticRenderer {
public:
    // Room for a full set of voices plus a full set still fading out.
    static constexpr std::size_t OSCILLATORS = 2 * RenderVoiceSet::CAPACITY;
    // Limits on what a voice may ask for; the actuators respond to a few
    // hundred Hz at most, and these stay far below the Nyquist frequency.
    static constexpr float MAX_HZ = 1000.0F;
    static constexpr float MAX_PULSE_HZ = 100.0F;
    static constexpr float MAX_PITCH_NOISE_HZ = 100.0F;
    // The mix is linear up to this level and bends smoothly towards full
    // scale above it.
    static constexpr float LIMITER_KNEE = 0.8F;
    // How often a wandering pitch takes a new random course: 25 times a
    // second, slow enough for the pitch to reach its random targets (a
    // faster wobble would barely move it), fast enough to sound restless.
    static constexpr int PITCH_WANDER_FRAMES = 1920;

    HapticRenderer();

    // Overwrites `out` with out.size() / HAPTIC_CHANNELS interleaved frames
    // in which `voices` (the first RenderVoiceSet::CAPACITY of them) sound.
    void render(std::span<const RenderVoice> voices, std::span<float> out) noexcept;

private:
    struct Oscillator {
        bool active = false;
        bool wanted = false;  // in the voices of this buffer
        std::uint32_t id = 0;
        RenderVoice voice{};  // limited to what the renderer can play
        float left_level = 0.0F;
        float right_level = 0.0F;
        float left_phase = 0.0F;  // in cycles, 0..1
        float right_phase = 0.0F;
        float pulse_phase = 0.0F;
        std::uint32_t random_state = 1;
        float wander = 0.0F;  // -1..1 of the voice's pitch noise
        float wander_step = 0.0F;
        int wander_frames_left = 0;
    };

    void take_voices(std::span<const RenderVoice> voices) noexcept;
    Oscillator* oscillator_for(std::uint32_t id) noexcept;
    void render_oscillator(Oscillator& oscillator, std::span<float> out) const noexcept;
    float next_wander(Oscillator& oscillator) const noexcept;
    float wave(float phase, float drive) const noexcept;
    float pulse_gate(float phase, float depth, float edge_drive) const noexcept;
    static void limit_mix(std::span<float> out) noexcept;

    static constexpr int SINE_TABLE_SIZE = 1024;
    std::array<float, SINE_TABLE_SIZE + 1> sine_table_{};
    std::array<Oscillator, OSCILLATORS> oscillators_{};
};

}  // namespace orv::ondrel

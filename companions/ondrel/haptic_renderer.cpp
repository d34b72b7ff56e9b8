#include "ondrel/haptic_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ondrel {

namespace {

constexpr float SAMPLE_PERIOD_S = 1.0F / static_cast<float>(HAPTIC_SAMPLE_RATE);
// How hard a sharpness (or a pulse edge) of 1 drives the wave shaper: enough
// to bring a sine close to a square wave.
constexpr float FULL_DRIVE = 24.0F;

// `value` limited to lo..hi; NaN becomes lo, so nothing undefined reaches the
// oscillators.
float within(float value, float lo, float hi)
{
    if (!(value >= lo)) {
        return lo;
    }
    return std::min(value, hi);
}

RenderVoice playable(const RenderVoice& voice)
{
    return {
        .id = voice.id,
        .left = within(voice.left, 0.0F, 1.0F),
        .right = within(voice.right, 0.0F, 1.0F),
        .left_hz = within(voice.left_hz, 0.0F, HapticRenderer::MAX_HZ),
        .right_hz = within(voice.right_hz, 0.0F, HapticRenderer::MAX_HZ),
        .pulse_hz = within(voice.pulse_hz, 0.0F, HapticRenderer::MAX_PULSE_HZ),
        .pulse_depth = within(voice.pulse_depth, 0.0F, 1.0F),
        .pulse_edge = within(voice.pulse_edge, 0.0F, 1.0F),
        .sharpness = within(voice.sharpness, 0.0F, 1.0F),
        .pitch_noise_hz = within(voice.pitch_noise_hz, 0.0F, HapticRenderer::MAX_PITCH_NOISE_HZ),
    };
}

// The squared control gives the slider's lower half fine steps near a sine.
float drive_of(float sharpness)
{
    return FULL_DRIVE * sharpness * sharpness;
}

// A wave shaper that keeps -1, 0 and 1 where they are and, the harder it is
// driven, flattens a sine's crests towards a square wave: odd harmonics grow.
float shaped(float value, float drive)
{
    return (1.0F + drive) * value / (1.0F + drive * std::abs(value));
}

// Moves a phase on by `cycles` (either way), keeping it within 0..1.
float advanced(float phase, float cycles)
{
    phase += cycles;
    if (phase >= 1.0F) {
        return phase - 1.0F;
    }
    return phase < 0.0F ? phase + 1.0F : phase;
}

float quarter_cycle_on(float phase)
{
    return advanced(phase, 0.25F);
}

// xorshift32: cheap, and the same seed always wanders the same way, so
// renders can be repeated.
std::uint32_t next_random(std::uint32_t& state)
{
    state ^= state << 13U;
    state ^= state >> 17U;
    state ^= state << 5U;
    return state;
}

float random_between_minus_one_and_one(std::uint32_t& state)
{
    constexpr float SCALE = 2.0F / 16777216.0F;
    return static_cast<float>(next_random(state) >> 8U) * SCALE - 1.0F;
}

float soft_limited(float value)
{
    const float magnitude = std::abs(value);
    if (magnitude <= HapticRenderer::LIMITER_KNEE) {
        return value;
    }
    if (std::isnan(value)) {
        return 0.0F;
    }
    constexpr float KNEE = HapticRenderer::LIMITER_KNEE;
    constexpr float ROOM = 1.0F - KNEE;
    const float bent = KNEE + ROOM * std::tanh((magnitude - KNEE) / ROOM);
    return std::copysign(bent, value);
}

}  // namespace

HapticRenderer::HapticRenderer()
{
    for (int index = 0; index <= SINE_TABLE_SIZE; ++index) {
        sine_table_[static_cast<std::size_t>(index)] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * index / SINE_TABLE_SIZE));
    }
}

void HapticRenderer::render(std::span<const RenderVoice> voices, std::span<float> out) noexcept
{
    std::fill(out.begin(), out.end(), 0.0F);
    const std::size_t frames = out.size() / HAPTIC_CHANNELS;
    if (frames == 0) {
        return;
    }
    const std::span<float> whole_frames = out.first(frames * HAPTIC_CHANNELS);
    take_voices(voices);
    for (Oscillator& oscillator : oscillators_) {
        if (oscillator.active) {
            render_oscillator(oscillator, whole_frames);
            oscillator.active = oscillator.wanted;
        }
    }
    limit_mix(whole_frames);
}

void HapticRenderer::take_voices(std::span<const RenderVoice> voices) noexcept
{
    for (Oscillator& oscillator : oscillators_) {
        oscillator.wanted = false;
    }
    for (const RenderVoice& voice : voices.first(std::min(voices.size(), RenderVoiceSet::CAPACITY))) {
        Oscillator* oscillator = oscillator_for(voice.id);
        // No room (every oscillator still fading) or the same id twice: the
        // voice waits for the next buffer or is played once.
        if (oscillator == nullptr || oscillator->wanted) {
            continue;
        }
        oscillator->wanted = true;
        oscillator->voice = playable(voice);
    }
}

HapticRenderer::Oscillator* HapticRenderer::oscillator_for(std::uint32_t id) noexcept
{
    Oscillator* idle = nullptr;
    for (Oscillator& oscillator : oscillators_) {
        if (oscillator.active && oscillator.id == id) {
            return &oscillator;
        }
        if (!oscillator.active && idle == nullptr) {
            idle = &oscillator;
        }
    }
    if (idle != nullptr) {
        // Starts at a zero crossing and from silence: the ramp brings it in.
        *idle = Oscillator{};
        idle->active = true;
        idle->id = id;
        idle->random_state = id == 0 ? 1U : id;
    }
    return idle;
}

float HapticRenderer::wave(float phase, float drive) const noexcept
{
    const float position = phase * static_cast<float>(SINE_TABLE_SIZE);
    const int index = std::min(static_cast<int>(position), SINE_TABLE_SIZE - 1);
    const float fraction = position - static_cast<float>(index);
    const float below = sine_table_[static_cast<std::size_t>(index)];
    const float sine = below + fraction * (sine_table_[static_cast<std::size_t>(index) + 1] - below);
    return drive > 0.0F ? shaped(sine, drive) : sine;
}

float HapticRenderer::next_wander(Oscillator& oscillator) const noexcept
{
    if (oscillator.wander_frames_left == 0) {
        const float course = random_between_minus_one_and_one(oscillator.random_state);
        oscillator.wander_step = (course - oscillator.wander) / static_cast<float>(PITCH_WANDER_FRAMES);
        oscillator.wander_frames_left = PITCH_WANDER_FRAMES;
    }
    --oscillator.wander_frames_left;
    oscillator.wander += oscillator.wander_step;
    return oscillator.wander;
}

// The pulse swells from its deepest dip to full level and back; its edge
// steepens the swell towards an on/off gate.
float HapticRenderer::pulse_gate(float phase, float depth, float edge_drive) const noexcept
{
    const float swell = 0.5F + 0.5F * wave(quarter_cycle_on(phase), edge_drive);
    return 1.0F - depth * (1.0F - swell);
}

void HapticRenderer::render_oscillator(Oscillator& oscillator, std::span<float> out) const noexcept
{
    const RenderVoice& voice = oscillator.voice;
    const std::size_t frames = out.size() / HAPTIC_CHANNELS;
    const float left_to = oscillator.wanted ? voice.left : 0.0F;
    const float right_to = oscillator.wanted ? voice.right : 0.0F;
    const float left_step = (left_to - oscillator.left_level) / static_cast<float>(frames);
    const float right_step = (right_to - oscillator.right_level) / static_cast<float>(frames);
    const float wave_drive = drive_of(voice.sharpness);
    const float edge_drive = drive_of(voice.pulse_edge);
    const float wander_cycles = voice.pitch_noise_hz * SAMPLE_PERIOD_S;
    float left_level = oscillator.left_level;
    float right_level = oscillator.right_level;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        left_level += left_step;
        right_level += right_step;
        const float wander = voice.pitch_noise_hz > 0.0F ? next_wander(oscillator) * wander_cycles : 0.0F;
        oscillator.left_phase = advanced(oscillator.left_phase, voice.left_hz * SAMPLE_PERIOD_S + wander);
        oscillator.right_phase = advanced(oscillator.right_phase, voice.right_hz * SAMPLE_PERIOD_S + wander);
        const float gate =
            voice.pulse_depth > 0.0F ? pulse_gate(oscillator.pulse_phase, voice.pulse_depth, edge_drive) : 1.0F;
        oscillator.pulse_phase = advanced(oscillator.pulse_phase, voice.pulse_hz * SAMPLE_PERIOD_S);
        float* const sample = &out[frame * HAPTIC_CHANNELS];
        sample[LEFT_ACTUATOR_CHANNEL] += left_level * gate * wave(oscillator.left_phase, wave_drive);
        sample[RIGHT_ACTUATOR_CHANNEL] += right_level * gate * wave(oscillator.right_phase, wave_drive);
    }
    // Exact end levels, so rounding in the ramp never leaves a trace of a
    // voice that has gone.
    oscillator.left_level = left_to;
    oscillator.right_level = right_to;
}

void HapticRenderer::limit_mix(std::span<float> out) noexcept
{
    for (std::size_t at = 0; at < out.size(); at += HAPTIC_CHANNELS) {
        out[at + LEFT_ACTUATOR_CHANNEL] = soft_limited(out[at + LEFT_ACTUATOR_CHANNEL]);
        out[at + RIGHT_ACTUATOR_CHANNEL] = soft_limited(out[at + RIGHT_ACTUATOR_CHANNEL]);
    }
}

}  // namespace orv::ondrel

/*
 * Turns the model's voice levels into the plain float records of a render set. Each voice gets an
 * id hashed from its name and instance, and its numbers are narrowed from double to float.
 */
#include "ondrel/render_voice.h"

#include <algorithm>
#include <limits>

namespace orv::ondrel {

namespace {

constexpr std::uint32_t FNV_OFFSET_BASIS = 2166136261U;
constexpr std::uint32_t FNV_PRIME = 16777619U;

// One FNV-1a step: the byte is mixed in before the multiplication, which wraps modulo 2^32.
std::uint32_t fnv1a(std::uint32_t hash, unsigned char byte)
{
    return (hash ^ byte) * FNV_PRIME;
}

// A double beyond float's range has no float value; the renderer limits every
// value anyway, so the largest float stands in for it. NaN passes through.
float narrowed(double value)
{
    constexpr double LARGEST = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -LARGEST, LARGEST));
}

}  // namespace

std::uint32_t render_voice_id(std::string_view name, std::uint64_t instance)
{
    std::uint32_t hash = FNV_OFFSET_BASIS;
    for (const char letter : name) {
        hash = fnv1a(hash, static_cast<unsigned char>(letter));
    }
    // Feeds all eight instance bytes, lowest first, whatever the machine's byte order: instance
    // 258 adds 2, 1 and then six zeros.
    for (int shift = 0; shift < 64; shift += 8) {
        hash = fnv1a(hash, static_cast<unsigned char>((instance >> shift) & 0xFFU));
    }
    return hash;
}

RenderVoice render_voice_from(const VoiceLevel& level)
{
    const VoiceTexture& texture = level.texture;
    return {
        .id = render_voice_id(level.name, level.instance),
        .left = narrowed(level.left),
        .right = narrowed(level.right),
        .left_hz = narrowed(level.left_hz),
        .right_hz = narrowed(level.right_hz),
        .pulse_hz = narrowed(texture.pulse_hz),
        .pulse_depth = narrowed(texture.pulse_depth),
        .pulse_edge = narrowed(texture.pulse_edge),
        .sharpness = narrowed(texture.sharpness),
        .pitch_noise_hz = narrowed(texture.pitch_noise_hz),
    };
}

void fill_render_voice_set(std::span<const VoiceLevel> levels, RenderVoiceSet& set)
{
    // With 50 levels the first 48 are kept and the last two dropped. Slots past the count keep
    // their old contents, so read the set through active().
    set.count = std::min(levels.size(), RenderVoiceSet::CAPACITY);
    std::transform(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(set.count), set.voices.begin(),
                   render_voice_from);
}

}  // namespace orv::ondrel

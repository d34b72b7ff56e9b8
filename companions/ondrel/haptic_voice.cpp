/*
 * Gives a one-shot voice its loudness at a moment in time, and derives the three durations of that
 * curve from the shape controls.
 */
#include "ondrel/haptic_voice.h"

#include <algorithm>

namespace orv::ondrel {

double VoiceEnvelope::level_at(double elapsed_s) const
{
    if (elapsed_s < 0.0 || elapsed_s >= length_s()) {
        return 0.0;
    }
    // With a zero attack this test fails for every time left, so the division is never by zero.
    if (elapsed_s < attack_s) {
        return elapsed_s / attack_s;
    }
    if (elapsed_s < attack_s + hold_s) {
        return 1.0;
    }
    return 1.0 - (elapsed_s - attack_s - hold_s) / release_s;
}

VoiceEnvelope envelope_from_shape(double punch, double length, double tail)
{
    const auto tenths = [](double value) { return std::clamp(value, 0.0, 10.0) / 10.0; };
    // A punch of 5 gives 0.030 - 0.028 * 0.5 = 0.016 s.
    return {
        .attack_s = 0.030 - 0.028 * tenths(punch),
        .hold_s = 0.020 + 0.120 * tenths(length),
        .release_s = 0.020 + 0.180 * tenths(tail),
    };
}

}  // namespace orv::ondrel

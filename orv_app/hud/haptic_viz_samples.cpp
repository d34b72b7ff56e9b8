/*
 * Turns the haptic debug state into spectrum samples. haptic_viz_samples walks the effect names in
 * table order, scales each side's share by the effect's level, drops what falls below the
 * spectrum's silence threshold, and asks haptic_viz_default_frequency for a pitch where the output
 * reports none.
 */
#include "hud/haptic_viz_samples.h"

#include "common/numeric.h"
#include "state/debug_effect_names.h"

#include <array>
#include <utility>

namespace orv {

namespace {

constexpr double FALLBACK_FREQUENCY = 80.0;

constexpr std::array<std::pair<std::string_view, double>, 12> DEFAULT_EFFECT_FREQUENCIES{{
    {"Gear Shift Bite - Core", 72.0},
    {"Gear Shift Bite - High Hz", 128.0},
    {"Gear Shift Bite - Particles", 96.0},
    {"Rev Limit", 120.0},
    {"Tire Limit Load", 80.0},
    {"Wheelspin Buzz", 92.0},
    {"Rumble Kerbs", 62.0},
    {"Road Bumps", 48.0},
    {"Acceleration G Punch - Haptic", 78.0},
    {"Impacts", 58.0},
    {"Impact - Side", 58.0},
    {"Impact - Smashable", 112.0},
}};

}  // namespace

double haptic_viz_default_frequency(std::string_view effect)
{
    for (const auto& [name, frequency] : DEFAULT_EFFECT_FREQUENCIES) {
        if (name == effect) {
            return frequency;
        }
    }
    return FALLBACK_FREQUENCY;
}

std::vector<HapticVizSample> haptic_viz_samples(const HapticDebugState& debug)
{
    std::vector<HapticVizSample> samples;
    for (const std::string_view effect : HAPTIC_DEBUG_EFFECT_NAMES) {
        const HapticDebugSpec* spec = debug.specs.get(effect);
        if (spec == nullptr) {
            continue;
        }
        // The level is a percentage: 50 with a left share of 0.5 gives 0.5 * 0.5 = 0.25 on the
        // left.
        const double level = clamp_finite(spec->level / 100.0, 0.0, 1.0);
        if (level <= HapticVizSpectrum::SILENT_LEVEL) {
            continue;
        }
        double left = clamp_finite(spec->left, 0.0, 1.0) * level;
        double right = clamp_finite(spec->right, 0.0, 1.0) * level;
        // Both sides must be silent for the fallback, so an effect on one motor keeps its side.
        if (left <= HapticVizSpectrum::SILENT_LEVEL && right <= HapticVizSpectrum::SILENT_LEVEL) {
            left = level;
            right = level;
        }
        // A NaN frequency fails the comparison too and takes the default.
        const double frequency = spec->frequency > 0.0 ? spec->frequency : haptic_viz_default_frequency(effect);
        samples.push_back({frequency, left, right});
    }
    return samples;
}

}  // namespace orv

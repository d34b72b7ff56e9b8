#include "engines/haptic/impact_smashable.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double DEFAULT_REPEAT_COOLDOWN_MS = 65.0;
// Velocity differences at this level and above play at full strength.
constexpr double FULL_VELOCITY_DIFF = 0.2;
// Objects of 80 mass units and more count as heavy: ln(1 + 80) = ln 81.
const double HEAVY_MASS_LOG = std::log(81.0);
// The game often reports a hit without a mass; such a hit plays as a
// light-to-medium object.
constexpr double UNKNOWN_MASS_SHARE = 0.35;

struct SmashHit {
    double velocity_diff = 0.0;  // v
    double mass = 0.0;  // m
    double speed = 0.0;
};

// The game reports a small velocity difference every frame a breakable
// object is touched; th (0.002..0.03) is how much counts as a hit, lower at a
// higher `smash_sensitivity` (0.016 at 0, 0.01 at 5, 0.004 at 10).
double velocity_threshold(const DetailsMap* details)
{
    const double sensitivity = read_detail(details, "smash_sensitivity", 5.0);
    return std::clamp(0.01 * (1.0 - (sensitivity - 5.0) * 0.12), 0.002, 0.03);
}

bool cooling_down(double now_seconds, double last_smashable_impact_at, const DetailsMap* details)
{
    const double cooldown_seconds = read_detail(details, "repeat_cooldown", DEFAULT_REPEAT_COOLDOWN_MS) / 1000.0;
    return now_seconds - last_smashable_impact_at < cooldown_seconds;
}

double smash_power(const SmashHit& hit, double threshold)
{
    const double velocity_gain =
        clamp_finite((hit.velocity_diff - threshold) / std::max(FULL_VELOCITY_DIFF - threshold, 0.000001), 0.0, 1.0);
    const double mass_share =
        hit.mass > 0.0 ? clamp_finite(std::log(1.0 + hit.mass) / HEAVY_MASS_LOG, 0.0, 1.0) : UNKNOWN_MASS_SHARE;
    const double mass_gain = 0.55 + 0.45 * mass_share;
    const double speed_gain = clamp_finite((hit.speed - 20.0) / 120.0, 0.0, 1.0);
    return clamp_finite(velocity_gain * mass_gain * (0.65 + 0.35 * speed_gain), 0.05, 1.0);
}

OutputEventPayload smash_event(const SmashHit& hit, double power, const EffectSetting* setting)
{
    const DetailsMap* details = effect_details(setting);
    return impact_smashable({
        .power = power,
        .mass = hit.mass,
        .smash_vel_diff = hit.velocity_diff,
        .speed = hit.speed,
        .punch = read_detail(details, "smash_punch", 5.0),
        .rattle = read_detail(details, "rattle_strength", 5.0),
        .length = read_detail(details, "smash_length", 5.0),
        .light_hz = read_detail(details, "light_object_hz", 115.0),
        .heavy_hz = read_detail(details, "heavy_object_hz", 58.0),
        .volume = effect_strength(setting),
    });
}

}  // namespace

std::optional<OutputEventPayload> detect_smashable_impact(
    const TelemetryFrame& frame, double now_seconds, const EffectSetting* setting, double& last_smashable_impact_at)
{
    const DetailsMap* details = effect_details(setting);
    if (cooling_down(now_seconds, last_smashable_impact_at, details)) {
        return std::nullopt;
    }
    const SmashHit hit{
        .velocity_diff = std::abs(frame_number(frame.smashable_vel_diff)),
        .mass = std::abs(frame_number(frame.smashable_mass)),
        .speed = frame_number(frame.speed),
    };
    const double threshold = velocity_threshold(details);
    if (hit.velocity_diff <= threshold) {
        return std::nullopt;
    }
    last_smashable_impact_at = now_seconds;
    return smash_event(hit, smash_power(hit, threshold), setting);
}

}  // namespace orv

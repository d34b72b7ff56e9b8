/*
 * Turns two consecutive telemetry frames into at most one wall impact event. A gate on cool-down,
 * frame gap and earlier speed runs first; the pair is then reduced to speed drop, acceleration and
 * slip, and these are scored into one power that decides whether an event is built. No state is
 * kept here: the caller owns the time of the last hit and must pass the same variable on every
 * call for the cool-down to work.
 */
#include "engines/haptic/impact_wall.h"

#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double WALL_IMPACT_COOLDOWN_SECONDS = 0.22;
// Over a longer gap a normal braking loss adds up to a "drop".
constexpr double WALL_IMPACT_MAX_FRAME_GAP_SECONDS = 0.08;
// Bumping into things at walking pace is not a crash.
constexpr double MIN_PREVIOUS_SPEED_KMH = 15.0;

struct WallMeasures {
    double speed_drop_kmh = 0.0;
    double acceleration = 0.0;  // magnitude of the acceleration vector, m/s²
    double slip = 0.0;  // largest combined tyre slip of the four wheels
};

double largest_combined_slip(const TelemetryFrame& frame)
{
    return std::max({std::abs(frame_number(frame.tire_combined_slip_fl)),
                     std::abs(frame_number(frame.tire_combined_slip_fr)),
                     std::abs(frame_number(frame.tire_combined_slip_rl)),
                     std::abs(frame_number(frame.tire_combined_slip_rr))});
}

WallMeasures wall_measures(const ImpactFrames& frames)
{
    const TelemetryFrame& frame = frames.current;
    // Speed that rises between the frames counts as no drop, so accelerating never yields a
    // negative measure.
    return {
        .speed_drop_kmh = std::max(0.0, frame_number(frames.previous.speed) - frame_number(frame.speed)),
        .acceleration =
            std::hypot(frame_number(frame.accel_x), frame_number(frame.accel_y), frame_number(frame.accel_z)),
        .slip = largest_combined_slip(frame),
    };
}

bool detection_possible(const ImpactFrames& frames, double last_impact_at)
{
    // The earlier speed is tested because the hit has already cut the current one: 60 to 5 km/h
    // still passes.
    return frames.now_seconds - last_impact_at >= WALL_IMPACT_COOLDOWN_SECONDS &&
           frames.gap_seconds() <= WALL_IMPACT_MAX_FRAME_GAP_SECONDS &&
           frame_number(frames.previous.speed) >= MIN_PREVIOUS_SPEED_KMH;
}

// 0 when neither the speed drop nor the acceleration reaches its threshold;
// otherwise the strongest of the three hits, the slip one weighted by
// `slip_influence` (5 is neutral).
double wall_power(const WallMeasures& m, const DetailsMap* details)
{
    // Slip is left out on purpose: a slide alone cannot start an impact, it can only strengthen
    // one.
    const bool hit = m.speed_drop_kmh >= read_detail(details, "speed_drop_threshold", 18.0) ||
                     m.acceleration >= read_detail(details, "g_force_threshold", 35.0);
    if (!hit) {
        return 0.0;
    }
    const double speed_hit = std::min(1.0, m.speed_drop_kmh / 80.0);
    // Counts from 25 and is full at 145, so an acceleration just at the default threshold of 35
    // gives a faint 10 / 120, about 0.08.
    const double acceleration_hit = std::min(1.0, std::max(0.0, m.acceleration - 25.0) / 120.0);
    // Slip 24 gives 0.5 at influence 5. The weight comes after the cap, so an influence above 5
    // can lift this hit, and the power, above 1.
    const double slip_hit =
        std::min(1.0, std::max(0.0, m.slip - 8.0) / 32.0) * read_detail(details, "slip_influence", 5.0) / 5.0;
    return std::max({speed_hit, acceleration_hit, slip_hit});
}

OutputEventPayload wall_event(const ImpactFrames& frames, const WallMeasures& m, double power,
                              const EffectSetting* setting)
{
    const DetailsMap* details = effect_details(setting);
    // The strength travels only as volume and does not affect detection or power.
    return impact({
        .power = power,
        .speed_drop = m.speed_drop_kmh,
        .accel_g = m.acceleration,
        .slip = m.slip,
        .mass = std::abs(frame_number(frames.current.smashable_mass)),
        .smash_vel_diff = std::abs(frame_number(frames.current.smashable_vel_diff)),
        .punch = read_detail(details, "impact_punch", 5.0),
        .length = read_detail(details, "impact_length", 5.0),
        .low_hz = read_detail(details, "low_impact_hz", 44.0),
        .high_hz = read_detail(details, "high_impact_hz", 78.0),
        .volume = effect_strength(setting),
    });
}

}  // namespace

std::optional<OutputEventPayload> detect_wall_impact(
    const ImpactFrames& frames, const EffectSetting* setting, double& last_impact_at)
{
    if (!detection_possible(frames, last_impact_at)) {
        return std::nullopt;
    }
    const WallMeasures measures = wall_measures(frames);
    const double power = wall_power(measures, effect_details(setting));
    // Also catches a passed threshold that scores nothing, such as acceleration 22 against a
    // threshold lowered to 20 with no speed drop and little slip. Leaving before the stamp keeps
    // the cool-down from starting.
    if (power <= 0.0) {
        return std::nullopt;
    }
    last_impact_at = frames.now_seconds;
    return wall_event(frames, measures, power, setting);
}

}  // namespace orv

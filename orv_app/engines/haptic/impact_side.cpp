/*
 * Decides from two consecutive frames whether the car was struck from the side, and builds the
 * event if so. Cheap gates run first, then the frame pair becomes one set of measures that all
 * later rules read. A vertical bump ends the search; otherwise a weighted score, a lateral
 * signature, recent steering and a sudden onset must all agree. The score and the sharpness of the
 * onset then set the power. The only state is the caller's time of the last hit, written when a
 * hit is accepted and read by the next call's cooldown.
 */
#include "engines/haptic/impact_side.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// A contact usually spans several frames; this keeps it from producing an event for each of them.
constexpr double SIDE_IMPACT_COOLDOWN_SECONDS = 0.24;
// Longer gaps make every difference between the frames look like a hit.
constexpr double SIDE_IMPACT_MAX_FRAME_GAP_SECONDS = 0.11;
// Also the zero point of the speed part of the score.
constexpr double SIDE_IMPACT_MIN_SPEED_KMH = 12.0;
// Braking shifts the load sideways enough to mimic a contact.
constexpr double BRAKING_PEDAL_BYTE = 20.0;
constexpr double METRES_PER_SECOND_TO_KMH = 3.6;

// What the frame pair shows, every value a magnitude.
struct SideMeasures {
    // Length of the whole velocity difference, vertical part included, so a jolt over a crest
    // raises it too.
    double velocity_change_kmh = 0.0;  // dv
    double accel_x = 0.0;
    double accel_y = 0.0;
    double accel_z = 0.0;
    double accel_x_delta = 0.0;
    double accel_y_delta = 0.0;
    double accel_z_delta = 0.0;
    double angular_y = 0.0;  // yaw rate
    double angular_y_delta = 0.0;
    // Comes from the caller's steering history rather than from the frame pair, so a wheel
    // straightened just before the contact still counts.
    double recent_steer = 0.0;
    double speed = 0.0;
};

// Every threshold moves with the user's sensitivity through one scale s:
// 1.4 at sensitivity 0, 1.0 at 5, 0.6 at 10.
struct SideThresholds {
    double scale = 1.0;
    double lateral = 0.0;
    double edge = 0.0;
    double steering_context = 0.0;
};

double absolute_change(const std::optional<float>& now, const std::optional<float>& before)
{
    // A field missing from one frame reads as 0 there, so its full value in the other frame shows
    // up as the change.
    return std::abs(frame_number(now) - frame_number(before));
}

double velocity_change_kmh(const TelemetryFrame& now, const TelemetryFrame& before)
{
    // Differences of 0.3, 0 and 0.4 m/s have length 0.5 m/s, which is 1.8 km/h. The result is a
    // change per frame pair, not divided by the time between them, which is why the gap has to be
    // limited beforehand.
    return std::hypot(frame_number(now.velocity_x) - frame_number(before.velocity_x),
                      frame_number(now.velocity_y) - frame_number(before.velocity_y),
                      frame_number(now.velocity_z) - frame_number(before.velocity_z)) *
           METRES_PER_SECOND_TO_KMH;
}

SideMeasures side_measures(const ImpactFrames& frames, double recent_steer)
{
    const TelemetryFrame& now = frames.current;
    const TelemetryFrame& before = frames.previous;
    return {
        .velocity_change_kmh = velocity_change_kmh(now, before),
        .accel_x = std::abs(frame_number(now.accel_x)),
        .accel_y = std::abs(frame_number(now.accel_y)),
        .accel_z = std::abs(frame_number(now.accel_z)),
        .accel_x_delta = absolute_change(now.accel_x, before.accel_x),
        .accel_y_delta = absolute_change(now.accel_y, before.accel_y),
        .accel_z_delta = absolute_change(now.accel_z, before.accel_z),
        .angular_y = std::abs(frame_number(now.angular_velocity_y)),
        .angular_y_delta = absolute_change(now.angular_velocity_y, before.angular_velocity_y),
        .recent_steer = recent_steer,
        .speed = frame_number(now.speed),
    };
}

SideThresholds side_thresholds(const DetailsMap* details)
{
    const double sensitivity = read_detail(details, "side_sensitivity", 5.0);
    // Sensitivity 8 gives 1 - 3 * 0.08 = 0.76, so the lateral limit drops from 5.8 to about 4.41
    // and the steering limit from 14 to 10.64. Readings outside 0..10 stop at the clamp, which
    // keeps every threshold positive.
    const double scale = std::clamp(1.0 - (sensitivity - 5.0) * 0.08, 0.6, 1.4);
    return {.scale = scale, .lateral = 5.8 * scale, .edge = 3.8 * scale, .steering_context = 14.0 * scale};
}

// Frames that cannot be judged: too soon after the last side hit, too far
// apart, too slow, or braking.
bool side_detection_possible(const ImpactFrames& frames, double last_side_impact_at)
{
    const TelemetryFrame& frame = frames.current;
    // A missing speed reads as 0 and rules the frame out, while a missing brake reads as released
    // and lets it through.
    return frames.now_seconds - last_side_impact_at >= SIDE_IMPACT_COOLDOWN_SECONDS &&
           frames.gap_seconds() <= SIDE_IMPACT_MAX_FRAME_GAP_SECONDS &&
           frame_number(frame.speed) >= SIDE_IMPACT_MIN_SPEED_KMH &&
           frame_number(frame.brake) < BRAKING_PEDAL_BYTE;
}

double unit_score(double value)
{
    return clamp_finite(value, 0.0, 1.0);
}

double impact_score(const SideMeasures& m, const SideThresholds& t)
{
    const double s = t.scale;
    // Each part starts counting at its offset and saturates after its divisor. At sensitivity 5 a
    // velocity change of 3.8 km/h gives (3.8 - 0.9) / 5.8 = 0.5 and a lateral acceleration of 11
    // gives (11 - 4.5) / 13 = 0.5.
    const double velocity = unit_score((m.velocity_change_kmh - 0.9 * s) / 5.8);
    const double lateral = unit_score((m.accel_x - 4.5 * s) / 13.0);
    const double longitudinal = unit_score((m.accel_z - 3.2 * s) / 15.0);
    const double yaw = unit_score(m.angular_y / std::max(0.85 * s, 0.001));
    // Starts 2 below the steering limit, so a hit that just meets the limit already earns a
    // little: at sensitivity 5 steering counts from 12 and is full at 60.
    const double steer = unit_score((m.recent_steer - std::max(0.0, t.steering_context - 2.0)) / 48.0);
    const double speed = unit_score((m.speed - SIDE_IMPACT_MIN_SPEED_KMH) / 60.0);
    // The weights add up to 1, so the score stays within 0..1. The two halves worked out above
    // would contribute 0.16 and 0.135.
    return 0.32 * velocity + 0.27 * lateral + 0.18 * longitudinal + 0.13 * yaw + 0.07 * steer + 0.03 * speed;
}

// The car is being pushed sideways or turned by something.
bool has_lateral_signature(const SideMeasures& m, const SideThresholds& t)
{
    // Lateral acceleration or yaw rate is enough by itself; at sensitivity 5 the limits are 5.8
    // and 0.18. Working on magnitudes makes left and right hits equal.
    const double s = t.scale;
    return m.accel_x >= t.lateral || m.angular_y >= 0.18 * s ||
           (m.velocity_change_kmh >= 1.4 * s && m.accel_x >= std::max(t.lateral + 0.7, 6.5 * s));
}

// ... and it started this frame: a contact has an onset, a long corner none.
bool has_impact_edge(const SideMeasures& m, const SideThresholds& t)
{
    const double s = t.scale;
    // The last alternative accepts a softer onset, 2.2 instead of 3.8 at sensitivity 5, when the
    // velocity change and the lateral load are both already strong.
    const bool lateral_edge = m.accel_x_delta >= t.edge || m.angular_y_delta >= 0.12 * s ||
                              (m.velocity_change_kmh >= 1.4 * s && m.accel_x >= 7.0 * s && m.accel_x_delta >= 2.2 * s);
    // A yaw onset needs backing from another channel. At sensitivity 5 a yaw change of 0.15 with a
    // velocity change of 0.6 km/h and a lateral change of 2 is refused unless the longitudinal
    // change reaches 5.
    return lateral_edge &&
           (m.velocity_change_kmh >= 1.0 * s || m.accel_x_delta >= t.edge || m.accel_z_delta >= 5.0 * s);
}

// Kerbs and crests jolt the car vertically and rattle the lateral channel
// with it; b (0.5..1.5 from `bump_rejection`) widens what counts as such a
// bump.
bool is_vertical_bump(const SideMeasures& m, const DetailsMap* details)
{
    const double b = std::clamp(1.0 + (read_detail(details, "bump_rejection", 5.0) - 5.0) * 0.1, 0.5, 1.5);
    // With b = 1 a vertical change of 5 beside a lateral change of 4 and a yaw change of 0.1 is a
    // bump, as 5 exceeds 2, 4.4 and 3. With b = 0.5 the lateral comparison asks for 8.8 and the
    // same jolt passes. The final cap keeps a large lateral jump from being dismissed by this
    // rule.
    const bool vertical_dominant_jolt = m.accel_y_delta >= 2.0 / b && m.accel_y_delta >= m.accel_x_delta * 1.1 / b &&
                                        m.accel_y_delta >= m.angular_y_delta * 30.0 / b && m.accel_x_delta < 6.0 * b;
    // Catches a heavy vertical load that barely alters the car's path. It does not look at the
    // lateral change, so it can reject a frame the first rule let through.
    const bool suspension_step = m.accel_y >= 11.0 / b && m.accel_y_delta >= 4.5 / b &&
                                 m.velocity_change_kmh < 2.4 * b && m.angular_y_delta < 0.18 * b;
    return vertical_dominant_jolt || suspension_step;
}

bool is_side_impact(const SideMeasures& m, const SideThresholds& t, double score)
{
    // The score alone never suffices: without enough recent steering even a violent jolt is
    // refused. The score limit is 0.16 at sensitivity 5 and 0.096 at 10.
    return score >= 0.16 * t.scale && has_lateral_signature(m, t) && m.recent_steer >= t.steering_context &&
           has_impact_edge(m, t);
}

// How sharp the onset was, on fixed scales so that the sensitivity changes
// what is detected more than how hard it is felt.
double edge_score(const SideMeasures& m)
{
    // The strongest channel decides, so one sharp onset is not diluted by two quiet ones. A
    // velocity change of 3.75 km/h or a lateral change of 9.8 each gives 0.5.
    return std::max({unit_score((m.velocity_change_kmh - 1.25) / 5.0), unit_score((m.accel_x_delta - 3.8) / 12.0),
                     unit_score((m.angular_y_delta - 0.12) / 0.55)});
}

double side_power(double score, double edge)
{
    // Both inputs lie in 0..1 and the weights add up to 1, so the base of the power is never
    // negative. The exponent lowers middle values slightly, 0.5 to about 0.45, and the floor of
    // 0.04 keeps a detected hit from having no power.
    return clamp_finite(std::pow(0.7 * score + 0.3 * edge, 1.15), 0.04, 1.0);
}

OutputEventPayload side_event(const SideMeasures& m, double power, const EffectSetting* setting)
{
    const DetailsMap* details = effect_details(setting);
    // Power describes the hit and volume the user's setting; they travel separately, so a disabled
    // effect still yields an event with its real power and volume 0.
    return impact_side({
        .power = power,
        .dvel = m.velocity_change_kmh,
        .accel_x = m.accel_x,
        .accel_z = m.accel_z,
        .accel_x_delta = m.accel_x_delta,
        .accel_y_delta = m.accel_y_delta,
        .accel_z_delta = m.accel_z_delta,
        .angular_y_delta = m.angular_y_delta,
        .angular_y = m.angular_y,
        .recent_steer = m.recent_steer,
        .scrape = read_detail(details, "scrape_strength", 5.0),
        .length = read_detail(details, "side_length", 5.0),
        .volume = effect_strength(setting),
    });
}

}  // namespace

std::optional<OutputEventPayload> detect_side_impact(
    const ImpactFrames& frames, double recent_steer, const EffectSetting* setting, double& last_side_impact_at)
{
    if (!side_detection_possible(frames, last_side_impact_at)) {
        return std::nullopt;
    }
    const DetailsMap* details = effect_details(setting);
    const SideMeasures measures = side_measures(frames, recent_steer);
    // Has to come before the score, because a kerb that shakes the lateral channel could otherwise
    // satisfy the side rules.
    if (is_vertical_bump(measures, details)) {
        return std::nullopt;
    }
    const SideThresholds thresholds = side_thresholds(details);
    const double score = impact_score(measures, thresholds);
    if (!is_side_impact(measures, thresholds, score)) {
        return std::nullopt;
    }
    // Stamped only once every test has passed, so a rejected frame does not start a cooldown that
    // could hide a real hit right after it.
    last_side_impact_at = frames.now_seconds;
    return side_event(measures, side_power(score, edge_score(measures)), setting);
}

}  // namespace orv

#include "engines/haptic/road_bumps.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace orv {

namespace {

// The game streams at about 60 Hz; the bounds keep a burst of late or
// bunched datagrams from turning one suspension movement into a huge or a
// vanishing rate.
constexpr double MIN_FRAME_STEP_SECONDS = 0.008;
constexpr double MAX_FRAME_STEP_SECONDS = 0.08;
// Each envelope keeps this share when the first frame back only primes the
// previous frame.
constexpr double PRIMING_LEVEL_KEEP = 0.7;
constexpr double ASPHALT_RUMBLE_BELOW = 0.001;
constexpr std::int64_t DEFAULT_CAR_CLASS = 3;
constexpr double FULL_VOLUME = 10.0;

struct BumpTuning {
    double sensitivity = 5.0;
    double low_class_correction = 3.0;
    double small_bump_strength = 5.0;
    double large_bump_strength = 5.0;
    double low_bump_hz = 34.0;
    double high_bump_hz = 60.0;
    double attack = 5.0;
    double decay = 5.0;
};

BumpTuning read_tuning(const DetailsMap* details)
{
    const BumpTuning fallback;
    return {
        .sensitivity = read_detail(details, "bump_sensitivity", fallback.sensitivity),
        .low_class_correction = read_detail(details, "low_class_correction", fallback.low_class_correction),
        .small_bump_strength = read_detail(details, "small_bump_strength", fallback.small_bump_strength),
        .large_bump_strength = read_detail(details, "large_bump_strength", fallback.large_bump_strength),
        .low_bump_hz = read_detail(details, "low_bump_hz", fallback.low_bump_hz),
        .high_bump_hz = read_detail(details, "high_bump_hz", fallback.high_bump_hz),
        .attack = read_detail(details, "attack", fallback.attack),
        .decay = read_detail(details, "decay", fallback.decay),
    };
}

// How a surface turns suspension rates and jolts into bumps and how fast its
// envelope falls. A rough surface keeps the suspension busy, so it needs
// larger movements before a bump counts and falls silent sooner.
struct SurfaceResponse {
    double jolt_start_per_threshold;  // m/s² per frame, times the threshold scale
    double jolt_full;
    double rate_start_per_threshold;  // travel per second, times the clamped scale
    double rate_full;
    double jolt_share;  // how much of a bump a jolt alone can make
    double keep_per_decay;  // share of the previous level kept, per decay scale
    double keep_min;
    double keep_max;
    double take_per_decay;  // share of the new target taken, per decay scale
    double take_min;
    double take_max;
    double silent_below;  // a falling level below this ends the bump
};

constexpr SurfaceResponse ASPHALT{
    .jolt_start_per_threshold = 0.15,
    .jolt_full = 3.8,
    .rate_start_per_threshold = 1.5,
    .rate_full = 12.2,
    .jolt_share = 0.7,
    .keep_per_decay = 0.62,
    .keep_min = 0.1,
    .keep_max = 0.92,
    .take_per_decay = 0.14,
    .take_min = 0.02,
    .take_max = 0.35,
    .silent_below = 0.018,
};

constexpr SurfaceResponse ROUGH_SURFACE{
    .jolt_start_per_threshold = 0.9,
    .jolt_full = 5.0,
    .rate_start_per_threshold = 2.2,
    .rate_full = 8.5,
    .jolt_share = 0.62,
    .keep_per_decay = 0.48,
    .keep_min = 0.08,
    .keep_max = 0.88,
    .take_per_decay = 0.10,
    .take_min = 0.02,
    .take_max = 0.30,
    .silent_below = 0.035,
};

struct FrontPair {
    double left = 0.0;
    double right = 0.0;

    double larger() const { return std::max(left, right); }
};

struct BumpMotion {
    FrontPair suspension_rates;  // |travel change| per second
    double vertical_jolt = 0.0;  // |accel_y change| per frame, m/s²
};

// Lower car classes get lower thresholds and more gain, so that their bumps
// come through as clearly as those of the fast classes.
struct ClassCorrection {
    double threshold_scale = 1.0;
    double gain = 1.0;
};

const SurfaceResponse& surface_under_front_wheels(const TelemetryFrame& frame)
{
    const bool asphalt = std::abs(frame_number(frame.surface_rumble_fl)) < ASPHALT_RUMBLE_BELOW &&
                         std::abs(frame_number(frame.surface_rumble_fr)) < ASPHALT_RUMBLE_BELOW;
    return asphalt ? ASPHALT : ROUGH_SURFACE;
}

double frame_step_seconds(double now_seconds, double previous_at)
{
    return clamp_finite(now_seconds - previous_at, MIN_FRAME_STEP_SECONDS, MAX_FRAME_STEP_SECONDS);
}

BumpMotion bump_motion(const TelemetryFrame& frame, const TelemetryFrame& previous, double step_seconds)
{
    const auto rate = [&](std::optional<float> TelemetryFrame::*travel) {
        return std::abs(frame_number(frame.*travel) - frame_number(previous.*travel)) / step_seconds;
    };
    return {
        .suspension_rates = {.left = rate(&TelemetryFrame::norm_suspension_travel_fl),
                             .right = rate(&TelemetryFrame::norm_suspension_travel_fr)},
        .vertical_jolt = std::abs(frame_number(frame.accel_y) - frame_number(previous.accel_y)),
    };
}

// No bumps while crawling; they fade out above 230 km/h.
double speed_gate(double speed_kmh)
{
    return smoothstep(8.0, 28.0, speed_kmh) * (1.0 - smoothstep(230.0, 310.0, speed_kmh));
}

// k = `low_class_correction` / 3 (0..10/3); classes 0 and below get the
// most, class 1 less, class 2 only gain, classes from 3 nothing.
ClassCorrection class_correction(const TelemetryFrame& frame, double low_class_correction)
{
    const std::int64_t car_class = frame.car_class.value_or(DEFAULT_CAR_CLASS);
    const double k = clamp_finite(low_class_correction / 3.0, 0.0, 10.0 / 3.0);
    if (car_class <= 0) {
        return {.threshold_scale = std::max(0.55, 1.0 - 0.18 * k), .gain = 1.0 + 0.3 * k};
    }
    if (car_class == 1) {
        return {.threshold_scale = std::max(0.55, 1.0 - 0.10 * k), .gain = 1.0 + 0.2 * k};
    }
    if (car_class == 2) {
        return {.threshold_scale = 1.0, .gain = 1.0 + 0.1 * k};
    }
    return {};
}

// 0 gives 1.45 (coarser), 5 gives 1.0, 10 gives 0.55 (finer).
double sensitivity_scale(double bump_sensitivity)
{
    return clamp_finite(1.0 - (bump_sensitivity - 5.0) * 0.09, 0.55, 1.45);
}

// The jolt part is shared by both sides: the car body moves as one.
FrontPair bump_targets(const BumpMotion& motion, double threshold_scale, double speed_gate_factor,
                       const SurfaceResponse& surface)
{
    const double vertical_gate =
        smoothstep(surface.jolt_start_per_threshold * threshold_scale, surface.jolt_full, motion.vertical_jolt);
    const double rate_start = surface.rate_start_per_threshold * std::clamp(threshold_scale, 0.55, 1.45);
    const auto target = [&](double suspension_rate) {
        const double from_rate = smoothstep(rate_start, surface.rate_full, suspension_rate);
        return clamp_finite(std::max(from_rate, surface.jolt_share * vertical_gate) * speed_gate_factor, 0.0, 1.0);
    };
    return {.left = target(motion.suspension_rates.left), .right = target(motion.suspension_rates.right)};
}

// Small and large bumps have their own strength (5 means unchanged); the
// larger side decides where between the two a frame lies.
FrontPair with_strength_gain(const FrontPair& targets, const BumpTuning& tuning)
{
    const double large_mix = smoothstep(0.35, 0.75, targets.larger());
    const double gain = blend(tuning.small_bump_strength / 5.0, tuning.large_bump_strength / 5.0, large_mix);
    return {.left = clamp_finite(targets.left * gain, 0.0, 1.0),
            .right = clamp_finite(targets.right * gain, 0.0, 1.0)};
}

// 0.42 at 0, 0.82 at 5, 0.95 at 10; unclamped like the detail itself, the
// level is clamped instead.
double attack_share(double attack)
{
    if (attack <= 5.0) {
        return 0.42 + 0.40 * (attack / 5.0);
    }
    return 0.82 + 0.13 * ((attack - 5.0) / 5.0);
}

double fallen_level(double previous, double target, double decay, const SurfaceResponse& surface)
{
    const double decay_scale = 0.6 + 0.08 * decay;  // 0.6 at 0, 1.0 at 5, 1.4 at 10
    const double keep = clamp_finite(surface.keep_per_decay * decay_scale, surface.keep_min, surface.keep_max);
    const double take = clamp_finite(surface.take_per_decay * decay_scale, surface.take_min, surface.take_max);
    const double level = previous * keep + target * take;
    return level < surface.silent_below ? 0.0 : level;
}

// Per frame, not scaled by the frame step: the thud's shape is tuned to the
// game's steady datagram rate.
double next_level(double previous, double target, const BumpTuning& tuning, const SurfaceResponse& surface)
{
    const double level = target > previous ? previous + (target - previous) * attack_share(tuning.attack)
                                           : fallen_level(previous, target, tuning.decay, surface);
    return clamp_finite(level, 0.0, 1.0);
}

OutputEventPayload silent_road_bumps_event()
{
    return road_bumps({.left = 0.0, .right = 0.0, .volume = 0.0});
}

// Off or missing: start over, so that re-enabling only primes the previous
// frame; one silent event if a bump was still sounding.
void switch_off(RoadBumpsState& state, HapticEventSink& out)
{
    const bool was_active = state.active;
    state = {};
    if (was_active) {
        out.emit(silent_road_bumps_event());
    }
}

// Advances both envelopes from this frame's movement against the previous
// frame and stores them in the state.
void advance_envelopes(const TelemetryFrame& frame, const TelemetryFrame& previous, double step_seconds,
                       const BumpTuning& tuning, double class_threshold_scale, RoadBumpsState& state)
{
    const SurfaceResponse& surface = surface_under_front_wheels(frame);
    const double threshold_scale = class_threshold_scale * sensitivity_scale(tuning.sensitivity);
    const FrontPair targets = with_strength_gain(
        bump_targets(bump_motion(frame, previous, step_seconds), threshold_scale,
                     speed_gate(frame_number(frame.speed)), surface),
        tuning);
    state.left_level = next_level(state.left_level, targets.left, tuning, surface);
    state.right_level = next_level(state.right_level, targets.right, tuning, surface);
}

// The effect's strength is carried in the side levels; the volume only says
// whether the event sounds at all.
OutputEventPayload bump_event(const FrontPair& base, double strength, const BumpTuning& tuning)
{
    const FrontPair output{.left = clamp_finite(base.left * strength / 10.0, 0.0, 1.0),
                           .right = clamp_finite(base.right * strength / 10.0, 0.0, 1.0)};
    return road_bumps({
        .left = output.left,
        .right = output.right,
        // Light bumps high, heavy bumps low.
        .hz = blend(tuning.high_bump_hz, tuning.low_bump_hz, base.larger()),
        .volume = output.larger() > 0.0 ? FULL_VOLUME : 0.0,
    });
}

}  // namespace

void append_road_bumps_events(const HapticEffectContext& context, RoadBumpsState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(ROAD_BUMPS);
    if (!effect_enabled(setting)) {
        switch_off(state, out);
        return;
    }

    const double previous_at = std::exchange(state.previous_at, context.now_seconds);
    if (!state.previous_frame) {
        state.previous_frame = context.frame;
        state.left_level *= PRIMING_LEVEL_KEEP;
        state.right_level *= PRIMING_LEVEL_KEEP;
        return;
    }

    const BumpTuning tuning = read_tuning(effect_details(setting));
    const ClassCorrection correction = class_correction(context.frame, tuning.low_class_correction);
    advance_envelopes(context.frame, *state.previous_frame, frame_step_seconds(context.now_seconds, previous_at),
                      tuning, correction.threshold_scale, state);
    // Assigned, not exchanged, so the stored frame keeps its buffers.
    state.previous_frame = context.frame;

    const FrontPair base{.left = clamp_finite(state.left_level * correction.gain, 0.0, 1.0),
                         .right = clamp_finite(state.right_level * correction.gain, 0.0, 1.0)};
    const double severity = base.larger();
    if (severity <= 0.0 && !state.active) {
        return;
    }
    state.active = severity > 0.0;
    out.emit(bump_event(base, effect_strength(setting), tuning));
}

}  // namespace orv

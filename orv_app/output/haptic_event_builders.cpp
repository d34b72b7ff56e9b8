/*
 * Builds the haptic events, from gear shifts and rev limits to impacts, out of raw parameter
 * records. Each builder limits its values while it lists them as key and value pairs, then passes
 * the list to `event`, which formats them in that same order. The order of the lines in a list is
 * therefore the order on the wire. Settings kept in detail maps are read through detail_read,
 * which supplies the fallback and the limits in one call. No state is kept between calls.
 */
#include "output/haptic_event_builders.h"

#include "output/event_builders.h"
#include "output/event_value_conversion.h"

#include <algorithm>

namespace orv {

namespace {

// What one gear-shift layer contributes to the event.
struct GearShiftLayer {
    // Falls back to 10, the top of its range, whereas the other details of a layer fall back to 5,
    // the middle.
    double volume = 0.0;
    // Worked out from the layer's `balance` detail and the shift direction; without a `balance`
    // both sides get 0.5.
    StereoSplit split;
    double punch = 0.0;
    double length = 0.0;
    double tail = 0.0;
    double tone = 0.0;
};

// Reads one layer's map into limited values, so gear_shift can send them without clamping again. A
// null map gives volume 10, an even split and 5 for the rest. The designated initializers must
// stay in the order of the struct's fields, or the code will not compile.
GearShiftLayer read_gear_shift_layer(const DetailsMap* details, std::int64_t direction)
{
    return {
        .volume = detail_read(details, "volume", 10.0, 0.0, 10.0),
        .split = gear_shift_stereo_split(details, direction),
        .punch = detail_read(details, "punch", 5.0, 0.0, 10.0),
        .length = detail_read(details, "length", 5.0, 0.0, 10.0),
        .tail = detail_read(details, "tail", 5.0, 0.0, 10.0),
        .tone = detail_read(details, "tone", 5.0, 0.0, 10.0),
    };
}

// For shares and ratios. As in float_clamp, NaN comes out as the upper limit, here 1, and not as
// 0.
double unit(double value)
{
    return float_clamp(value, 0.0, 1.0);
}

// For values on the 0..10 settings scale: 12 becomes 10, -1 becomes 0 and NaN becomes 10.
double scale_of_ten(double value)
{
    return float_clamp(value, 0.0, 10.0);
}

}  // namespace

OutputEventPayload haptic_low_boost(const HapticLowBoostParams& params)
{
    return event("HAPTIC_LOW_BOOST", {{"gain", scale_of_ten(params.gain)}});
}

// The limits treat NaN differently by kind: `hz` and `amp` go to their upper limits, 200 and 100,
// while `durationMs` goes to its lower one, 40. The duration is rounded to a whole number before
// it is limited, so 100.5 is sent as 100 and 12.4 as 40.
OutputEventPayload haptic_test(const HapticTestParams& params)
{
    return event("HAPTIC_TEST",
                 {
                     {"hz", float_clamp(params.hz, 20.0, 200.0)},
                     {"amp", float_clamp(params.amp, 0.0, 100.0)},
                     {"durationMs", integer_clamp(params.duration_ms, 40, 5000)},
                 });
}

// Reads the three layers first, each with its own map, and then lays their values out grouped by
// kind. The layers do not affect one another, so one map can be null while the others are set.
OutputEventPayload gear_shift(const GearShiftParams& params)
{
    // Reduced to 1 or -1 once, so `dir` and the stereo splits of all three layers rest on the same
    // value. A change of -2 gears sends -1 and uses the mirrored shares.
    const std::int64_t direction = params.direction >= 0 ? 1 : -1;
    const GearShiftLayer core = read_gear_shift_layer(params.core, direction);
    const GearShiftLayer high = read_gear_shift_layer(params.high_hz, direction);
    const GearShiftLayer particles = read_gear_shift_layer(params.particles, direction);
    return event("GEAR_SHIFT",
                 {
                     {"dir", direction},
                     {"rpmRatio", unit(params.rpm_ratio)},
                     {"throttle", unit(params.throttle)},
                     {"torque", unit(params.torque)},
                     {"pi", integer_clamp(params.performance_index, 0, 9999)},
                     {"maxRpm", non_negative(params.max_rpm)},
                     {"coreVolume", core.volume},
                     {"highHzVolume", high.volume},
                     {"particlesVolume", particles.volume},
                     {"coreLeft", core.split.left},
                     {"coreRight", core.split.right},
                     {"highHzLeft", high.split.left},
                     {"highHzRight", high.split.right},
                     {"particlesLeft", particles.split.left},
                     {"particlesRight", particles.split.right},
                     {"corePunch", core.punch},
                     {"coreLength", core.length},
                     {"coreTail", core.tail},
                     {"coreTone", core.tone},
                     {"highHzPunch", high.punch},
                     {"highHzLength", high.length},
                     {"highHzTail", high.tail},
                     {"highHzTone", high.tone},
                     {"particlesPunch", particles.punch},
                     {"particlesLength", particles.length},
                     {"particlesTail", particles.tail},
                     {"particlesTone", particles.tone},
                 });
}

// Combines live values from the record with tuning values from the detail map. The three rpm
// values are limited separately and are not compared with one another. An entry outside its range
// is moved to the nearest limit and does not bring back the fallback: an `rpm_position` of 50 is
// sent as 80, while a missing one is sent as 96.
OutputEventPayload rev_limit(const RevLimitParams& params)
{
    // Borrowed for the length of this call; the numbers read from it are turned into text before
    // `event` returns.
    const DetailsMap* details = params.details;
    return event("REV_LIMIT",
                 {
                     {"rpm", non_negative(params.rpm)},
                     {"maxRpm", non_negative(params.max_rpm)},
                     {"idleRpm", non_negative(params.idle_rpm)},
                     {"volume", scale_of_ten(params.volume)},
                     {"left", unit(params.left)},
                     {"right", unit(params.right)},
                     {"rpmPosition", detail_read(details, "rpm_position", 96.0, 80.0, 99.0)},
                     {"fadeRange", detail_read(details, "fade_range", 10.0, 1.0, 20.0)},
                     {"tone", detail_read(details, "tone", 5.0, 0.0, 10.0)},
                     {"pulseRate", detail_read(details, "pulse_rate", 5.0, 0.0, 10.0)},
                     {"punch", detail_read(details, "punch", 5.0, 0.0, 10.0)},
                     {"vehicleRpmScaling", detail_read(details, "vehicle_rpm_scaling", 1.0, 0.0, 5.0)},
                     {"strengthScale", float_clamp(params.strength_scale, 0.0, 1.2)},
                     {"observedMaxGear", std::clamp<std::int64_t>(params.observed_max_gear, 0, 20)},
                     {"isMaxGear", std::clamp<std::int64_t>(params.is_max_gear, 0, 1)},
                     {"riseKind", std::clamp<std::int64_t>(params.rise_kind, 0, 2)},
                     {"rpmRisePerS", non_negative(params.rpm_rise_per_s)},
                 });
}

// Only the sharpness comes from the detail map; the volume is a field of the record, so a `volume`
// entry in the map has no effect here. `speed` has no upper limit, and a negative or non-finite
// speed is sent as 0.
OutputEventPayload rumble_kerbs(const RumbleKerbsParams& params)
{
    return event("RUMBLE_KERBS",
                 {
                     {"fl", unit(params.front_left)},
                     {"fr", unit(params.front_right)},
                     {"hz", float_clamp(params.hz, 1.0, 160.0)},
                     {"speed", non_negative(params.speed)},
                     {"sharpness", detail_read(params.details, "bump_sharpness", 5.0, 0.0, 10.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// Each side has its own strength and frequency, so the two can differ. A frequency of 0 is raised
// to 1, which means silence has to be asked for through the shares or the volume.
OutputEventPayload tire_limit_load(const TireLimitLoadParams& params)
{
    return event("TIRE_LIMIT_LOAD",
                 {
                     {"left", unit(params.left)},
                     {"right", unit(params.right)},
                     {"leftHz", float_clamp(params.left_hz, 1.0, 160.0)},
                     {"rightHz", float_clamp(params.right_hz, 1.0, 160.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// One frequency serves both sides, and its lower limit is 20, not the 1 used by most other
// builders here: 10 is sent as 20. `noiseRange` may be 0 and stops at 30.
OutputEventPayload wheelspin_buzz(const WheelspinBuzzParams& params)
{
    return event("WHEELSPIN_BUZZ",
                 {
                     {"left", unit(params.left)},
                     {"right", unit(params.right)},
                     {"hz", float_clamp(params.hz, 20.0, 160.0)},
                     {"noiseRange", float_clamp(params.noise_range, 0.0, 30.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// Sends the same keys with the same limits as road_bumps, so the event name is what tells the two
// apart on the wire. The default frequency differs too, 62 here against 65 there.
OutputEventPayload accel_g_punch_haptic(const AccelGPunchHapticParams& params)
{
    return event("ACCEL_G_PUNCH_HAPTIC",
                 {
                     {"left", unit(params.left)},
                     {"right", unit(params.right)},
                     {"hz", float_clamp(params.hz, 1.0, 160.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// Left and right carry the strength of each side, while the frequency and the volume apply to
// both.
OutputEventPayload road_bumps(const RoadBumpsParams& params)
{
    return event("ROAD_BUMPS",
                 {
                     {"left", unit(params.left)},
                     {"right", unit(params.right)},
                     {"hz", float_clamp(params.hz, 1.0, 160.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// `power` is a 0..1 share, whereas the five measurements after it have no upper limit and become 0
// when negative or not finite. The two frequencies are limited independently, the low one to 120
// and the high one to 160.
OutputEventPayload impact(const ImpactParams& params)
{
    return event("IMPACT",
                 {
                     {"power", unit(params.power)},
                     {"speedDrop", non_negative(params.speed_drop)},
                     {"accelG", non_negative(params.accel_g)},
                     {"slip", non_negative(params.slip)},
                     {"mass", non_negative(params.mass)},
                     {"smashVelDiff", non_negative(params.smash_vel_diff)},
                     {"punch", scale_of_ten(params.punch)},
                     {"length", scale_of_ten(params.length)},
                     {"lowHz", float_clamp(params.low_hz, 1.0, 120.0)},
                     {"highHz", float_clamp(params.high_hz, 1.0, 160.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// The motion values must come in as magnitudes. non_negative does not take the absolute value, so
// an `accel_x` of -3 is sent as 0, not 3; the caller has to drop the sign first.
OutputEventPayload impact_side(const ImpactSideParams& params)
{
    return event("IMPACT_SIDE",
                 {
                     {"power", unit(params.power)},
                     {"dVel", non_negative(params.dvel)},
                     {"accelX", non_negative(params.accel_x)},
                     {"accelZ", non_negative(params.accel_z)},
                     {"accelXDelta", non_negative(params.accel_x_delta)},
                     {"accelYDelta", non_negative(params.accel_y_delta)},
                     {"accelZDelta", non_negative(params.accel_z_delta)},
                     {"angularYDelta", non_negative(params.angular_y_delta)},
                     {"angularY", non_negative(params.angular_y)},
                     {"recentSteer", non_negative(params.recent_steer)},
                     {"scrape", scale_of_ten(params.scrape)},
                     {"length", scale_of_ten(params.length)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

// Mass, velocity difference and speed pass through with only a lower limit of 0. The light and
// heavy frequencies share the range 1..160, and `rattle` is limited on the same 0..10 scale as
// `punch` and `length`.
OutputEventPayload impact_smashable(const ImpactSmashableParams& params)
{
    return event("IMPACT_SMASHABLE",
                 {
                     {"power", unit(params.power)},
                     {"mass", non_negative(params.mass)},
                     {"smashVelDiff", non_negative(params.smash_vel_diff)},
                     {"speed", non_negative(params.speed)},
                     {"punch", scale_of_ten(params.punch)},
                     {"rattle", scale_of_ten(params.rattle)},
                     {"length", scale_of_ten(params.length)},
                     {"lightHz", float_clamp(params.light_hz, 1.0, 160.0)},
                     {"heavyHz", float_clamp(params.heavy_hz, 1.0, 160.0)},
                     {"volume", scale_of_ten(params.volume)},
                 });
}

}  // namespace orv

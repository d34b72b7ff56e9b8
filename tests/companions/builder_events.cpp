/*
 * Builds a labelled sample of output events by calling the haptic builders and then the trigger
 * builders. Both groups are appended to one list, so the result has the order of the calls.
 * Designated initializers set just the fields a case is about and leave the others at their
 * defaults. The trigger builders also take the caller's clock; the haptic ones do not.
 */
#include "builder_events.h"

#include "output/event_builders.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <cstdint>

namespace orv::ondrel::test {

namespace {

using I = std::int64_t;

void add_haptic_events(std::vector<BuiltEvent>& events)
{
    // Holds integer, real and text values, so a builder that takes details meets each of these
    // kinds. I{} makes a whole number a 64-bit integer, while 9.5 stays a double.
    const DetailsMap core{{"volume", I{8}}, {"balance", I{10}}, {"punch", 9.5}, {"tone", std::string("x")}};
    const DetailsMap rev_details{{"rpm_position", I{90}}, {"fade_range", I{5}}};
    events.push_back({"haptic_low_boost", haptic_low_boost({.gain = 4.0})});
    events.push_back({"haptic_test defaults", haptic_test({})});
    // A high frequency, a negative amplitude and a short duration in one call, for the limits the
    // label speaks of.
    events.push_back({"haptic_test clamped", haptic_test({.hz = 500.0, .amp = -3.0, .duration_ms = 10.0})});
    events.push_back({"gear_shift defaults", gear_shift({})});
    // The same map goes in by address for core and high_hz, so one event is built from two sets of
    // details.
    events.push_back({"gear_shift downshift with details",
                      gear_shift({.direction = -2, .rpm_ratio = 0.95, .core = &core, .high_hz = &core})});
    events.push_back({"rev_limit", rev_limit({.rpm = 7900.0, .max_rpm = 8000.0, .details = &rev_details})});
    events.push_back({"rumble_kerbs", rumble_kerbs({.front_left = 0.7, .front_right = 0.2, .hz = 30.0, .speed = 41.5})});
    events.push_back({"tire_limit_load", tire_limit_load({.left = 0.4, .right = 0.6, .left_hz = 30.0})});
    events.push_back({"wheelspin_buzz", wheelspin_buzz({.left = 1.0, .right = 0.9, .noise_range = 12.0})});
    events.push_back({"accel_g_punch_haptic", accel_g_punch_haptic({.left = 0.3, .right = 0.3})});
    events.push_back({"road_bumps", road_bumps({.left = 0.25, .right = 0.5, .hz = 65.0, .volume = 10.0})});
    events.push_back({"impact", impact({.power = 0.8, .speed_drop = 12.0, .accel_g = 3.5})});
    events.push_back({"impact_side", impact_side({.power = 0.5, .dvel = 4.0, .recent_steer = 0.3})});
    events.push_back({"impact_smashable", impact_smashable({.power = 0.33333, .mass = 120.0})});
}

void add_trigger_events(std::vector<BuiltEvent>& events, const WallClock& clock)
{
    events.push_back({"trigger_brake defaults", trigger_brake({}, clock)});
    // Start lies above end here, so the builder gets the pair in reversed order, together with a
    // mode given as text.
    events.push_back({"trigger_brake with a text mode, start and end",
                      trigger_brake({.force = 180.0, .mode = std::string("rigid"), .start = 200.0, .end = 100.0}, clock)});
    // Only one of the two optional limits is set, which a builder must tell apart from both or
    // neither.
    events.push_back({"trigger_brake with only an end", trigger_brake({.force = 12.0, .end = 90.0}, clock)});
    events.push_back({"trigger_throttle defaults", trigger_throttle({}, clock)});
    events.push_back({"trigger_throttle with a start",
                      trigger_throttle({.force = 60.0, .vibrate_amp = 3.0, .vibrate_freq = 30.0, .start = 124.0}, clock)});
    events.push_back({"trigger_gear_shift defaults", trigger_gear_shift({}, clock)});
    // The side is a number here, where the collision kick below uses a word.
    events.push_back({"trigger_gear_shift numeric side with a start",
                      trigger_gear_shift({.side = std::int64_t{-1}, .strength = 100.0, .start = 40.0}, clock)});
    events.push_back({"trigger_reset", trigger_reset(clock)});
    events.push_back({"collision kick",
                      trigger_event("TRIGGER_COLLISION_KICK",
                                    {{"side", std::string("left")}, {"strength", I{60}}, {"durationMs", I{120}}}, clock)});
    events.push_back(
        {"impact tick", trigger_event("TRIGGER_IMPACT_TICK",
                                      {{"amp", I{6}}, {"freq", I{35}}, {"startZone", I{2}}, {"durationMs", I{60}}}, clock)});
    // The right side is off, but its keys are passed all the same, with amplitude 0, so the key
    // list does not depend on which side buzzes.
    events.push_back({"kerb buzz", trigger_event("TRIGGER_KERB_BUZZ",
                                                 {{"left", I{1}},
                                                  {"right", I{0}},
                                                  {"leftAmp", I{4}},
                                                  {"leftFreq", I{25}},
                                                  {"leftStartZone", I{3}},
                                                  {"rightAmp", I{0}},
                                                  {"rightFreq", I{25}},
                                                  {"rightStartZone", I{3}}},
                                                 clock)});
}

}  // namespace

std::vector<BuiltEvent> every_builder_event(const WallClock& clock)
{
    std::vector<BuiltEvent> events;
    add_haptic_events(events);
    add_trigger_events(events, clock);
    return events;
}

}  // namespace orv::ondrel::test

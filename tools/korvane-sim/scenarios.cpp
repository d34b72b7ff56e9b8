/*
 * Holds the driving scenarios as a table of names and play functions, each of which scripts a car
 * through timed stages. A stage callback sets the driver's inputs, which persist into later
 * stages, and the effects, which last one frame and must be set again on each. Requested packets
 * come from a single FrameScript, so when the whole table is played the clock and the random
 * sequence run through from one scenario to the next. Speed changes are given per frame, so their
 * total over a stage depends on the frame rate.
 */
#include "korvane-sim/scenarios.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv::sim {

namespace {

constexpr double SCENARIO_GAP_S = 0.5;

// A car in equilibrium: rpm and throttle are derived from speed and gear, so the scenario opens
// without a jump. Speed 0 in first gives idle rpm and no throttle.
CarState cruising(double speed_kmh, int gear)
{
    CarState car;
    car.speed_kmh = speed_kmh;
    car.gear = gear;
    car.rpm = engine_rpm(speed_kmh, gear);
    car.throttle = cruise_throttle(speed_kmh, gear);
    return car;
}

// Recomputes the throttle from the current speed, so the car holds whatever speed it has now
// instead of returning to an earlier one. Steering is left as the previous stage set it.
void cruise(CarState& car, FrameEffects& /*effects*/, double /*elapsed_s*/)
{
    car.throttle = cruise_throttle(car.speed_kmh, car.gear);
    car.brake = 0.0;
}

// 0 → 1 over `ramp_s` from the start and 1 → 0 over `ramp_s` before `length_s`,
// so that slides build up and fade rather than switch.
double envelope(double elapsed_s, double length_s, double ramp_s)
{
    // With a length of 3 s and a ramp of 0.6 s, 0.3 s gives 0.5, 1.5 s gives 1 and 2.7 s gives 0.5
    // again. The ramp must not be 0.
    return std::clamp(std::min(elapsed_s, length_s - elapsed_s) / ramp_s, 0.0, 1.0);
}

void play_launch(FrameScript& script)
{
    script.begin("launch", cruising(0.0, 1));
    script.drive(0.5, [](CarState& car, FrameEffects&, double) { car.throttle = 0.0; });
    // Has to follow begin, which switches it off.
    script.set_auto_upshift(true);
    // Upshifts come at 57, 90.25 and 123.5 km/h; fourth would need 156.75, which nine seconds do
    // not reach, so the run ends in fourth. The wheelspin is only reported and does not slow the
    // car.
    script.drive(9.0, [](CarState& car, FrameEffects& effects, double elapsed) {
        car.throttle = 1.0;
        // The rear tyres spin up off the line, then hook up.
        const double spin = elapsed < 0.9 ? 1.8 : 0.0;
        effects.slip_ratio[2] = effects.slip_ratio[3] = spin;
    });
    script.set_auto_upshift(false);
    script.drive(0.5, [](CarState& car, FrameEffects&, double) { car.throttle = 0.0; });
}

void play_braking(FrameScript& script)
{
    script.begin("braking", cruising(180.0, 5));
    script.drive(0.6, cruise);
    script.drive(3.8, [](CarState& car, FrameEffects& effects, double elapsed) {
        car.throttle = 0.0;
        // The pedal reaches full after a sixth of a second and eases to 0.2 at 30 km/h and below.
        car.brake = car.speed_kmh > 30.0 ? std::min(1.0, elapsed * 6.0) : 0.2;
        // Fifth drops to fourth below about 97 km/h, where the revs go from 3800 to about 4720.
        // The new gear's top speed is well above that, so the shift does not clip the speed.
        if (car.gear > 2 && engine_rpm(car.speed_kmh, car.gear) < 3800.0) {
            --car.gear;  // the revs jump on every downshift
        }
        // The delay lets the pedal build up before the lock. A ratio this far below -1 makes the
        // reported wheel speed 0.
        if (elapsed > 0.35 && car.speed_kmh > 40.0) {
            // Too much pedal: the fronts lock and stop turning.
            effects.slip_ratio[0] = effects.slip_ratio[1] = -2.1;
            effects.combined_slip[0] = effects.combined_slip[1] = 0.3;
        }
    });
}

// Adds kerb effects for the chosen sides to the current frame; the caller sets the pedals. The
// rears get only the strip flag, while the fronts also get surface rumble and suspension movement,
// in opposite directions left and right.
void kerb_contact(FrameEffects& effects, bool left, bool right, double elapsed)
{
    // The rear wheels follow the fronts onto the kerb a wheelbase later.
    const bool rear = elapsed > 0.1;
    // A 22 Hz shake; a frame rate of 44 or less could not follow it.
    const double shake = std::sin(elapsed * 2.0 * std::numbers::pi * 22.0);
    if (left) {
        effects.rumble_strip[0] = true;
        effects.rumble_strip[2] = rear;
        effects.surface_rumble[0] = 0.23;
        effects.suspension[0] = 0.06 * shake;
    }
    if (right) {
        effects.rumble_strip[1] = true;
        effects.rumble_strip[3] = rear;
        effects.surface_rumble[1] = 0.25;
        effects.suspension[1] = -0.06 * shake;
    }
    effects.accel_vert = 2.5 * shake;
}

void play_kerbs(FrameScript& script)
{
    script.begin("kerbs", cruising(110.0, 4));
    script.drive(0.6, cruise);
    script.drive(0.8, [](CarState& car, FrameEffects& effects, double elapsed) {
        cruise(car, effects, elapsed);
        kerb_contact(effects, true, true, elapsed);
    });
    script.drive(0.6, cruise);
    // The second contact touches the right side alone, so the two sides can be told apart.
    script.drive(0.6, [](CarState& car, FrameEffects& effects, double elapsed) {
        cruise(car, effects, elapsed);
        kerb_contact(effects, false, true, elapsed);
    });
    script.drive(0.5, cruise);
}

void play_drift(FrameScript& script)
{
    // Being constexpr, it can be read in the callback without a capture, and the stage length and
    // the fade-out stay tied together.
    constexpr double length = 3.0;
    script.begin("drift", cruising(85.0, 3));
    script.drive(0.5, [](CarState& car, FrameEffects& effects, double elapsed) {
        cruise(car, effects, elapsed);
        car.steer = 0.3;
    });
    script.drive(length, [&script](CarState& car, FrameEffects& effects, double elapsed) {
        // Slow ramps: a slide that builds up, never a jolt the impact detection would take for a hit.
        const double k = envelope(elapsed, length, 0.6);
        // The throttle still feeds torque and rear slip, although the speed change set below
        // overrides its effect on speed.
        car.throttle = 0.95;
        car.steer = -0.45 * k;  // counter-steer
        // The spinning rears push the tail out: speed holds, the car rotates.
        effects.speed_change_kmh = 0.0;
        effects.forced_accel_long = 0.4;
        // The noise is inside the product, so it fades with the slide. Over the stage the car
        // turns about 1.25 * 2.4, or 3 rad.
        effects.yaw_rate = k * (1.25 + script.random().jitter(0.03));
        effects.lateral_speed = k * 8.0;
        effects.accel_lat = k * (7.5 + script.random().jitter(0.3));
        effects.slip_angle[0] = effects.slip_angle[1] = k * 0.35;
        effects.slip_angle[2] = effects.slip_angle[3] = k * 1.1;
        effects.slip_ratio[2] = effects.slip_ratio[3] = k * 2.0;
    });
    script.drive(1.0, cruise);
}

void play_wall(FrameScript& script)
{
    script.begin("wall", cruising(130.0, 4));
    script.drive(1.0, cruise);
    // Exactly one frame: 130 km/h falls to 55. The reported -190 m/s² is set separately and is not
    // derived from that drop.
    script.drive(script.frame_seconds(), [](CarState& car, FrameEffects& effects, double) {
        car.throttle = 0.0;
        effects.speed_change_kmh = -75.0;
        effects.forced_accel_long = -190.0;
        effects.accel_lat = 4.0;
    });
    // The rebound fades from -25 m/s² towards 0 while each frame takes another 2 km/h; at 60 Hz
    // that is six frames, from 55 to 43 km/h.
    script.drive(0.1, [](CarState& car, FrameEffects& effects, double elapsed) {
        car.throttle = 0.0;
        effects.forced_accel_long = -25.0 * (1.0 - elapsed / 0.1);
        effects.speed_change_kmh = -2.0;
    });
    // The throttle is still 0 from the stage before. With no speed change imposed, the brake slows
    // the car through the motion model again.
    script.drive(1.2, [](CarState& car, FrameEffects&, double) {
        car.brake = 0.5;
        if (car.gear > 2 && engine_rpm(car.speed_kmh, car.gear) < 2500.0) {
            --car.gear;
        }
    });
}

void play_scrape(FrameScript& script)
{
    script.begin("scrape", cruising(100.0, 4));
    script.drive(0.6, [](CarState& car, FrameEffects& effects, double elapsed) {
        cruise(car, effects, elapsed);
        car.steer = 0.3;
        effects.accel_lat = 3.0;
        effects.yaw_rate = 0.15;
    });
    // The first contact: a lateral jolt that knocks the nose round.
    script.drive(script.frame_seconds(), [](CarState& car, FrameEffects& effects, double) {
        car.steer = 0.3;
        effects.accel_lat = 15.0;
        effects.lateral_speed = -2.5;
        effects.yaw_rate = 0.6;
        effects.speed_change_kmh = -4.0;
    });
    // The loss is 0.1 km/h per frame, so at 60 Hz the half second of contact costs 3 km/h.
    script.drive(0.5, [&script](CarState& car, FrameEffects& effects, double) {
        car.steer = 0.25;
        effects.accel_lat = 8.0 + script.random().jitter(2.0);
        effects.yaw_rate = 0.3 + script.random().jitter(0.1);
        effects.lateral_speed = -1.0;
        effects.speed_change_kmh = -0.1;
    });
    script.drive(0.6, [](CarState& car, FrameEffects& effects, double elapsed) {
        cruise(car, effects, elapsed);
        car.steer = 0.05;
    });
}

// Meant for a single frame, as the speed loss repeats on each frame it is applied. The reported
// deceleration is twice the loss in km/h: losing 4 gives -8 m/s², far milder than 4 km/h within
// one 60 Hz frame would be.
void smash(FrameEffects& effects, double vel_diff, double mass, double speed_loss_kmh)
{
    effects.smash_vel_diff = vel_diff;
    effects.smash_mass = mass;
    effects.speed_change_kmh = -speed_loss_kmh;
    effects.forced_accel_long = -speed_loss_kmh * 2.0;
}

void play_smash(FrameScript& script)
{
    script.begin("smash", cruising(100.0, 4));
    script.drive(0.8, cruise);
    script.drive(script.frame_seconds(), [](CarState&, FrameEffects& effects, double) {
        smash(effects, 0.12, 40.0, 4.0);  // a fence panel
    });
    // Cruising resumes at the reduced speed, so the car goes from 100 to 96 and, after the second
    // object, to 95 km/h.
    script.drive(0.5, cruise);
    script.drive(script.frame_seconds(), [](CarState&, FrameEffects& effects, double) {
        smash(effects, 0.05, 4.0, 1.0);  // a traffic cone
    });
    script.drive(0.6, cruise);
}

void play_rev_limit(FrameScript& script)
{
    // Starts just below the limiter at 7776 rpm. Net acceleration of about 0.9 m/s² reaches 250
    // km/h after some 2.2 s, which leaves the rest of the stage on the limiter.
    script.begin("rev-limit", cruising(243.0, TOP_GEAR));
    script.drive(6.0, [](CarState& car, FrameEffects&, double) { car.throttle = 1.0; });
}

void play_pause(FrameScript& script)
{
    script.begin("pause", cruising(80.0, 3));
    script.drive(1.0, cruise);
    // The car is not touched during the pause and resumes at 80 km/h, but race time keeps
    // counting, since it is measured on the packet clock.
    script.race_off(2.0);
    script.drive(1.0, cruise);
}

void play_wrong_size(FrameScript& script)
{
    script.begin("wrong-size", cruising(60.0, 2));
    script.drive(0.5, cruise);
    // These packets repeat the frozen car with fresh noise; only the size they are sent at differs
    // from good ones.
    script.wrong_size(232, 15);
    script.drive(0.3, cruise);
    script.wrong_size(100, 15);
    script.drive(0.5, cruise);
}

// The row order is the playing order when all are requested. Names must be unique, as the lookup
// returns the first match, and must differ from ALL_SCENARIOS.
constexpr std::array SCENARIOS{
    Scenario{"launch", "standing start with wheelspin, upshifts from first to fourth gear", play_launch},
    Scenario{"braking", "heavy braking from 180 km/h, front wheels locking, downshifts", play_braking},
    Scenario{"kerbs", "front wheels riding kerbs and rumble strips at 110 km/h", play_kerbs},
    Scenario{"drift", "power-on drift: rear slip angles and yaw on throttle", play_drift},
    Scenario{"wall", "head-on wall hit at 130 km/h, speed collapses in one frame", play_wall},
    Scenario{"scrape", "side scrape along a barrier while steering", play_scrape},
    Scenario{"smash", "driving through breakable objects (Horizon only)", play_smash},
    Scenario{"rev-limit", "flat out in top gear against the rev limiter", play_rev_limit},
    Scenario{"pause", "race paused (race off), then resumed", play_pause},
    Scenario{"wrong-size", "232- and 100-byte datagrams between good ones", play_wrong_size},
};

}  // namespace

// The view refers to a static table and stays valid for the life of the program.
std::span<const Scenario> scenarios()
{
    return SCENARIOS;
}

// Returns a pointer into the static table, which the caller does not own, or null for an unknown
// name.
const Scenario* find_scenario(std::string_view name)
{
    const auto found = std::ranges::find(SCENARIOS, name, &Scenario::name);
    return found == SCENARIOS.end() ? nullptr : &*found;
}

// An unknown name yields an empty list rather than an error. The packets are copied out, because
// the script ends with this call.
std::vector<SimPacket> build_scenario_packets(std::string_view name, std::uint32_t seed, double rate_hz)
{
    FrameScript script(seed, rate_hz);
    if (name != ALL_SCENARIOS) {
        if (const Scenario* scenario = find_scenario(name)) {
            scenario->play(script);
        }
        return script.packets();
    }
    for (std::size_t index = 0; index < SCENARIOS.size(); ++index) {
        // Gaps go only between scenarios, and their packets still carry the name of the one just
        // played, since the next has not begun.
        if (index > 0) {
            // Resets the effects so that the jump to the next car state is not felt as a crash.
            script.race_off(SCENARIO_GAP_S);
        }
        SCENARIOS[index].play(script);
    }
    return script.packets();
}

}  // namespace orv::sim

/*
 * Runs simulated driving scenarios through the effect engines and checks which output events come
 * out. Each scenario's packets are encoded to bytes and routed like received telemetry, and the
 * resulting frame goes through the drift, haptic and trigger engines in that order. Manual clocks
 * follow the packet times, so results do not depend on how fast the test runs. One test compares
 * each scenario with the events it should cause, the other compares the combined scenario with the
 * single ones.
 */
#include "common/clock.h"
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/trigger/trigger_effect_engine.h"
#include "engines/trigger/trigger_effect_names.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Plays the scenarios through the application's own engines, with every
// effect on at its fallback details, to show that each scenario makes the
// player feel what it is named after, and nothing it is not.
namespace orv::sim {
namespace {

// Builds a settings map with the same setting for each name and no details, so the engines use
// their fallbacks. Repeating a name only replaces its entry.
EffectSettingsMap enabled(std::initializer_list<std::string_view> names)
{
    EffectSettingsMap map;
    for (const std::string_view name : names) {
        map.insert_or_assign(name, EffectSetting{10, true, {}});
    }
    return map;
}

struct EngineRun {
    std::map<std::string, int> events;  // event name → count, race-on frames
    std::set<std::string> released;     // event names sent on frames that do not drive
    int drift_fade_frames = 0;
};

EngineRun run_engines(std::string_view scenario, GameMode game)
{
    // Static and const, so the maps are built once and shared by later runs without one run
    // affecting another.
    static const EffectSettingsMap haptic =
        enabled({GEAR_SHIFT_CORE, GEAR_SHIFT_HIGH_HZ, GEAR_SHIFT_PARTICLES, RUMBLE_KERBS, TIRE_LIMIT_LOAD,
                 WHEELSPIN_BUZZ, ACCEL_G_PUNCH_HAPTIC, REV_LIMIT, ROAD_BUMPS, IMPACTS, IMPACT_SIDE, IMPACT_SMASHABLE});
    static const EffectSettingsMap trigger =
        enabled({BRAKE_PRESSURE, BRAKE_RESISTANCE, BRAKE_RESISTANCE_PREDICTIVE, THROTTLE_PRESSURE, THROTTLE_TRACTION,
                 ACCEL_G_PUNCH, RPM_REV_LIMIT, SHIFT_DOWN_HOWL, DRIFT_RUMBLE_FADE, GEAR_SHIFT_KICK, COLLISION_KICK,
                 KERB_WAVE, IMPACT_TICK});
    // The clocks are declared before the engines that take them, so they outlive them.
    ManualMonotonicClock clock(100.0);
    ManualWallClock wall(1'000'000);
    // New engines for each run, since they keep state from packet to packet and a scenario must
    // not inherit it from the one before.
    DriftRumbleFadeEngine drift(clock);
    HapticEffectEngine haptics(clock);
    TriggerEffectEngine triggers(clock, wall);
    EngineRun run;
    for (const SimPacket& packet : build_scenario_packets(scenario, 5, 60.0)) {
        // Both clocks move to the packet's time before any engine sees the frame. A packet at 0.5
        // s sets 100.5 s and 1000500 ms.
        clock.set_seconds(100.0 + packet.time_s);
        wall.set_ms(1'000'000 + static_cast<std::int64_t>(packet.time_s * 1000.0));
        const TelemetryFrame frame = route_telemetry_packet(game, encode_sim_packet(packet, game)).frame;
        // Has to run first, because both other engines take the gains computed here for the same
        // frame.
        const EffectGainsMap& gains = drift.update(frame, trigger);
        run.drift_fade_frames += drift.suppression_active() ? 1 : 0;
        std::vector<OutputEventPayload> events = haptics.process_frame(frame, haptic, &gains);
        // Runs after the haptic engine, as it also takes the payloads that engine has just
        // produced. Swapping the two would pass on those of the previous frame.
        const auto& trigger_events = triggers.process_frame(frame, trigger, haptics.last_source_payloads(), &gains);
        events.insert(events.end(), trigger_events.begin(), trigger_events.end());
        // is_race_on may be unset, and comparing with true counts that as not driving. Unparsed
        // frames count the same way, so their events land in released.
        const bool driving = frame.parsed && frame.is_race_on == true;
        for (const OutputEventPayload& event : events) {
            if (driving) {
                ++run.events[event.name];
            } else {
                run.released.insert(event.name);
            }
        }
    }
    return run;
}

// For these names the tests also check absence, so an impact in a scenario that has none is a
// failure.
const std::set<std::string> IMPACT_EVENTS{"IMPACT", "IMPACT_SIDE", "IMPACT_SMASHABLE", "TRIGGER_COLLISION_KICK",
                                          "TRIGGER_IMPACT_TICK"};

TEST(SimEffects, EachScenarioTriggersItsEffectsAndNoStrayImpact)
{
    // The felt list is a minimum for other events but exact for impacts. The Motorsport "smash"
    // row is empty, so none of the five impact events may occur, while others may.
    const struct {
        const char* scenario;
        GameMode game;
        std::set<std::string> felt;
        std::set<std::string> released;
        bool drift_fade;
    } cases[] = {
        {"launch", GameMode::HORIZON,
         {"WHEELSPIN_BUZZ", "ACCEL_G_PUNCH_HAPTIC", "GEAR_SHIFT", "TRIGGER_GEAR_SHIFT"}, {}, false},
        {"braking", GameMode::MOTORSPORT, {"TIRE_LIMIT_LOAD", "GEAR_SHIFT", "TRIGGER_BRAKE"}, {}, false},
        {"kerbs", GameMode::HORIZON, {"RUMBLE_KERBS", "TRIGGER_KERB_BUZZ", "ROAD_BUMPS"}, {}, false},
        {"drift", GameMode::MOTORSPORT, {"WHEELSPIN_BUZZ"}, {}, true},
        {"wall", GameMode::HORIZON, {"IMPACT", "TRIGGER_COLLISION_KICK"}, {}, false},
        {"scrape", GameMode::MOTORSPORT, {"IMPACT_SIDE", "TRIGGER_COLLISION_KICK"}, {}, false},
        {"smash", GameMode::HORIZON, {"IMPACT_SMASHABLE", "TRIGGER_IMPACT_TICK"}, {}, false},
        {"smash", GameMode::MOTORSPORT, {}, {}, false},
        {"rev-limit", GameMode::HORIZON, {"REV_LIMIT", "TRIGGER_THROTTLE"}, {}, false},
        {"pause", GameMode::HORIZON, {}, {"REV_LIMIT", "TRIGGER_THROTTLE"}, false},
        {"wrong-size", GameMode::MOTORSPORT, {}, {"REV_LIMIT", "TRIGGER_THROTTLE"}, false},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(std::string(expected.scenario) + " " + std::string(game_mode_value(expected.game)));
        const EngineRun run = run_engines(expected.scenario, expected.game);
        for (const std::string& name : expected.felt) {
            EXPECT_TRUE(run.events.contains(name)) << name;
        }
        for (const std::string& name : IMPACT_EVENTS) {
            EXPECT_EQ(run.events.contains(name), expected.felt.contains(name)) << name;
        }
        for (const std::string& name : expected.released) {
            EXPECT_TRUE(run.released.contains(name)) << name;
        }
        // Checked both ways: only the drift scenario may switch the fade on.
        EXPECT_EQ(run.drift_fade_frames > 0, expected.drift_fade);
    }
}

// Playing everything in one go feels each impact exactly as often as the
// scenarios played alone: the switch from one scenario to the next is no crash.
TEST(SimEffects, AllFeelsTheImpactsOfTheSingleScenariosOnly)
{
    const EngineRun all = run_engines(ALL_SCENARIOS, GameMode::HORIZON);
    std::map<std::string, int> single;
    for (const Scenario& scenario : scenarios()) {
        for (const auto& [name, count] : run_engines(scenario.name, GameMode::HORIZON).events) {
            // Other events add 0, which creates unused entries but leaves the impact counts right.
            single[name] += IMPACT_EVENTS.contains(name) ? count : 0;
        }
    }
    for (const std::string& name : IMPACT_EVENTS) {
        // The run is const, so the count is read with at() after a check. On the other side,
        // single[name] gives 0 for an impact that no scenario caused.
        EXPECT_EQ(all.events.contains(name) ? all.events.at(name) : 0, single[name]) << name;
    }
}

}  // namespace
}  // namespace orv::sim

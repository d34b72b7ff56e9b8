#include "output/haptic_event_builders.h"

#include "output/wire_text_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

struct HapticBuilderCase {
    const char* builder;
    std::function<OutputEventPayload()> build;
    const char* expected;
};

TEST(HapticEventBuilders, DefaultsGiveTheFullMessageInKeyOrder)
{
    const HapticBuilderCase cases[] = {
        {"haptic_low_boost", [] { return haptic_low_boost({}); }, "HAPTIC_LOW_BOOST|gain=0"},
        {"haptic_test", [] { return haptic_test({}); }, "HAPTIC_TEST|hz=80|amp=40|durationMs=1500"},
        {"gear_shift", [] { return gear_shift({}); },
         "GEAR_SHIFT|dir=1|rpmRatio=0.6|throttle=0.6|torque=0.5|pi=700|maxRpm=8000"
         "|coreVolume=10|highHzVolume=10|particlesVolume=10"
         "|coreLeft=0.5|coreRight=0.5|highHzLeft=0.5|highHzRight=0.5|particlesLeft=0.5|particlesRight=0.5"
         "|corePunch=5|coreLength=5|coreTail=5|coreTone=5"
         "|highHzPunch=5|highHzLength=5|highHzTail=5|highHzTone=5"
         "|particlesPunch=5|particlesLength=5|particlesTail=5|particlesTone=5"},
        {"rev_limit", [] { return rev_limit({}); },
         "REV_LIMIT|rpm=0|maxRpm=0|idleRpm=800|volume=10|left=1|right=1|rpmPosition=96|fadeRange=10"
         "|tone=5|pulseRate=5|punch=5|vehicleRpmScaling=1|strengthScale=1|observedMaxGear=0|isMaxGear=0"
         "|riseKind=0|rpmRisePerS=0"},
        {"rumble_kerbs", [] { return rumble_kerbs({}); }, "RUMBLE_KERBS|fl=0|fr=0|hz=24|speed=0|sharpness=5|volume=10"},
        {"tire_limit_load", [] { return tire_limit_load({}); },
         "TIRE_LIMIT_LOAD|left=0|right=0|leftHz=35|rightHz=35|volume=10"},
        {"wheelspin_buzz", [] { return wheelspin_buzz({}); },
         "WHEELSPIN_BUZZ|left=0|right=0|hz=70|noiseRange=0|volume=10"},
        {"accel_g_punch_haptic", [] { return accel_g_punch_haptic({}); },
         "ACCEL_G_PUNCH_HAPTIC|left=0|right=0|hz=62|volume=10"},
        {"road_bumps", [] { return road_bumps({}); }, "ROAD_BUMPS|left=0|right=0|hz=65|volume=10"},
        {"impact", [] { return impact({}); },
         "IMPACT|power=0|speedDrop=0|accelG=0|slip=0|mass=0|smashVelDiff=0|punch=5|length=5|lowHz=44"
         "|highHz=78|volume=10"},
        {"impact_side", [] { return impact_side({}); },
         "IMPACT_SIDE|power=0|dVel=0|accelX=0|accelZ=0|accelXDelta=0|accelYDelta=0|accelZDelta=0"
         "|angularYDelta=0|angularY=0|recentSteer=0|scrape=5|length=5|volume=10"},
        {"impact_smashable", [] { return impact_smashable({}); },
         "IMPACT_SMASHABLE|power=0|mass=0|smashVelDiff=0|speed=0|punch=5|rattle=5|length=5|lightHz=115"
         "|heavyHz=58|volume=10"},
    };
    for (const HapticBuilderCase& c : cases) {
        EXPECT_EQ(c.build().to_message(), c.expected) << c.builder;
    }
}

TEST(HapticEventBuilders, ValuesAreClampedToEachParametersRange)
{
    const HapticBuilderCase cases[] = {
        {"road_bumps example", [] { return road_bumps({.left = 0.25, .right = 0.5, .hz = 65.0, .volume = 10.0}); },
         "ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10"},
        {"haptic_test limits", [] { return haptic_test({.hz = 500.0, .amp = -3.0, .duration_ms = 10.0}); },
         "HAPTIC_TEST|hz=200|amp=0|durationMs=40"},
        {"haptic_test rounding", [] { return haptic_test({.hz = 19.0, .amp = 100.5, .duration_ms = 1500.5}); },
         "HAPTIC_TEST|hz=20|amp=100|durationMs=1500"},
        {"haptic_low_boost", [] { return haptic_low_boost({.gain = 14.0}); }, "HAPTIC_LOW_BOOST|gain=10"},
        {"rumble_kerbs",
         [] { return rumble_kerbs({.front_left = 1.4, .front_right = 0.333333, .hz = 0.0, .speed = -12.0,
                                   .volume = 7.0}); },
         "RUMBLE_KERBS|fl=1|fr=0.3333|hz=1|speed=0|sharpness=5|volume=7"},
        {"tire_limit_load",
         [] { return tire_limit_load({.left = 0.5, .right = 0.75, .left_hz = 200.0, .right_hz = 0.5, .volume = 11.0}); },
         "TIRE_LIMIT_LOAD|left=0.5|right=0.75|leftHz=160|rightHz=1|volume=10"},
        {"wheelspin_buzz",
         [] { return wheelspin_buzz({.left = 0.1, .right = 0.2, .hz = 10.0, .noise_range = 31.0, .volume = 5.0}); },
         "WHEELSPIN_BUZZ|left=0.1|right=0.2|hz=20|noiseRange=30|volume=5"},
        {"impact",
         [] { return impact({.power = 0.8, .speed_drop = 14.25, .accel_g = -2.0, .low_hz = 150.0, .high_hz = 200.0}); },
         "IMPACT|power=0.8|speedDrop=14.25|accelG=0|slip=0|mass=0|smashVelDiff=0|punch=5|length=5|lowHz=120"
         "|highHz=160|volume=10"},
        {"impact_side negative magnitudes",
         [] { return impact_side({.power = 0.5, .dvel = 3.0, .accel_x = -4.0, .angular_y = -1.0, .scrape = 12.0}); },
         "IMPACT_SIDE|power=0.5|dVel=3|accelX=0|accelZ=0|accelXDelta=0|accelYDelta=0|accelZDelta=0"
         "|angularYDelta=0|angularY=0|recentSteer=0|scrape=10|length=5|volume=10"},
        {"impact_smashable",
         [] { return impact_smashable({.power = 2.0, .mass = 250.0, .light_hz = 300.0, .heavy_hz = 0.0}); },
         "IMPACT_SMASHABLE|power=1|mass=250|smashVelDiff=0|speed=0|punch=5|rattle=5|length=5|lightHz=160"
         "|heavyHz=1|volume=10"},
    };
    for (const HapticBuilderCase& c : cases) {
        EXPECT_EQ(c.build().to_message(), c.expected) << c.builder;
    }
}

TEST(HapticEventBuilders, RumbleKerbsSharpnessComesFromTheDetails)
{
    // Text without a number and a boolean both leave the default 5, numeric text is read after
    // trimming, and 40 is cut to the top of the range, 10.
    const std::pair<DetailValue, const char*> cases[] = {
        {std::string("sharp"), "sharpness=5"},
        {true, "sharpness=5"},
        {std::int64_t{8}, "sharpness=8"},
        {std::string(" 2.5 "), "sharpness=2.5"},
        {std::int64_t{40}, "sharpness=10"},
    };
    for (const auto& [sharpness, expected] : cases) {
        // The builder receives only a pointer, so the map has to stay alive until the call is
        // done.
        const DetailsMap details{{"bump_sharpness", sharpness}};
        const std::string message = rumble_kerbs({.front_left = 0.5, .front_right = 0.5, .details = &details}).to_message();
        // The bars on both sides make the match cover the whole parameter; without the closing
        // one, sharpness=2 would also be found inside sharpness=2.5. This works because volume
        // follows sharpness in the message.
        EXPECT_NE(message.find(std::string("|") + expected + "|"), std::string::npos) << message;
    }
}

TEST(HapticEventBuilders, GearShiftLayersFollowTheirDetailsAndTheDirection)
{
    // The three layers have separate maps, and the entries differ so that a value read from the
    // wrong map would show up in another layer's keys.
    const DetailsMap core{{"volume", std::int64_t{7}}, {"balance", std::int64_t{10}}, {"punch", std::int64_t{9}}};
    const DetailsMap high{{"volume", std::int64_t{0}}, {"balance", std::int64_t{2}}, {"tone", 12.0}};
    // Unreadable text in tail gives the default 5, while length -1 is a readable number and is
    // clamped to 0.
    const DetailsMap particles{{"tail", std::string("x")}, {"length", -1.0}};

    // Direction 2 is sent as dir=1. Going up, core balance 10 puts everything on the right, and
    // high_hz balance 2 gives 0.8 left and 0.2 right. A volume of 0 is a real setting and must not
    // be replaced by the default 10.
    const std::string up = gear_shift({.direction = 2, .core = &core, .high_hz = &high, .particles = &particles}).to_message();
    EXPECT_EQ(up,
              "GEAR_SHIFT|dir=1|rpmRatio=0.6|throttle=0.6|torque=0.5|pi=700|maxRpm=8000"
              "|coreVolume=7|highHzVolume=0|particlesVolume=10"
              "|coreLeft=0|coreRight=1|highHzLeft=0.8|highHzRight=0.2|particlesLeft=0.5|particlesRight=0.5"
              "|corePunch=9|coreLength=5|coreTail=5|coreTone=5"
              "|highHzPunch=5|highHzLength=5|highHzTail=5|highHzTone=10"
              "|particlesPunch=5|particlesLength=0|particlesTail=5|particlesTone=5");

    // The same maps with a negative direction give mirrored shares: core moves fully to the left
    // and high_hz becomes 0.2 and 0.8. The particles map is left out, which the builder accepts.
    const std::string down = gear_shift({.direction = -1, .core = &core, .high_hz = &high}).to_message();
    EXPECT_NE(down.find("GEAR_SHIFT|dir=-1|"), std::string::npos);
    EXPECT_NE(down.find("|coreLeft=1|coreRight=0|highHzLeft=0.2|highHzRight=0.8|"), std::string::npos) << down;
}

TEST(HapticEventBuilders, GearShiftDirectionAndPerformanceIndex)
{
    // The position is part of the check: dir has to be the first parameter. Zero counts as an
    // upshift, and any size of negative step, such as -5, becomes -1.
    EXPECT_EQ(gear_shift({.direction = 0}).params[0].second, "1");
    EXPECT_EQ(gear_shift({.direction = -5}).params[0].second, "-1");
    // Halves go to the even neighbour, so 700.5 gives 700 and 701.5 gives 702; beyond the limits
    // the value stops at 9999 or 0.
    const std::pair<double, const char*> indexes[] = {{700.5, "700"}, {701.5, "702"}, {12000.0, "9999"}, {-3.0, "0"}};
    for (const auto& [index, expected] : indexes) {
        // Index 4 is pi, after dir, rpmRatio, throttle and torque, so inserting a parameter before
        // it breaks this check.
        EXPECT_EQ(gear_shift({.performance_index = index}).params[4], std::make_pair(std::string("pi"), std::string(expected)));
    }
}

TEST(HapticEventBuilders, RevLimitReadsItsDetailsAndBoundsItsCounters)
{
    // These entries take different paths: 120 is cut to 99, "abc" and false give the defaults 10
    // and 5, and 3.5 and 2.5 pass. The punch key is absent and also gives its default, 5.
    const DetailsMap details{
        {"rpm_position", std::int64_t{120}}, {"fade_range", std::string("abc")}, {"tone", 3.5},
        {"pulse_rate", false},               {"vehicle_rpm_scaling", 2.5},
    };
    // The direct inputs are bounded too: idle_rpm -100 becomes 0, strength_scale 1.5 becomes 1.2,
    // gear 25 becomes 20, is_max_gear 3 becomes 1 and rise_kind -1 becomes 0. The engine speeds
    // and rpm_rise_per_s keep their fractions.
    const std::string message = rev_limit({
                                              .rpm = 7450.25,
                                              .max_rpm = 8000.0,
                                              .idle_rpm = -100.0,
                                              .volume = 6.0,
                                              .left = 0.4,
                                              .right = 0.6,
                                              .details = &details,
                                              .strength_scale = 1.5,
                                              .observed_max_gear = 25,
                                              .is_max_gear = 3,
                                              .rise_kind = -1,
                                              .rpm_rise_per_s = 130.4,
                                          })
                                    .to_message();
    EXPECT_EQ(message,
              "REV_LIMIT|rpm=7450.25|maxRpm=8000|idleRpm=0|volume=6|left=0.4|right=0.6|rpmPosition=99|fadeRange=10"
              "|tone=3.5|pulseRate=5|punch=5|vehicleRpmScaling=2.5|strengthScale=1.2|observedMaxGear=20|isMaxGear=1"
              "|riseKind=0|rpmRisePerS=130.4");
}

// Every builder with every numeric input set to one value.
std::vector<OutputEventPayload> every_haptic_event_with(double x)
{
    // The last three calls fill their structs by position, which is fine only because every value
    // is the same. A field added at the end of one of those structs would keep its default here
    // until another x is added to its list.
    return {
        haptic_low_boost({.gain = x}),
        haptic_test({.hz = x, .amp = x, .duration_ms = x}),
        gear_shift({.rpm_ratio = x, .throttle = x, .torque = x, .performance_index = x, .max_rpm = x}),
        rev_limit({.rpm = x, .max_rpm = x, .idle_rpm = x, .volume = x, .left = x, .right = x, .strength_scale = x,
                   .rpm_rise_per_s = x}),
        rumble_kerbs({.front_left = x, .front_right = x, .hz = x, .speed = x, .volume = x}),
        tire_limit_load({.left = x, .right = x, .left_hz = x, .right_hz = x, .volume = x}),
        wheelspin_buzz({.left = x, .right = x, .hz = x, .noise_range = x, .volume = x}),
        accel_g_punch_haptic({.left = x, .right = x, .hz = x, .volume = x}),
        road_bumps({.left = x, .right = x, .hz = x, .volume = x}),
        impact({x, x, x, x, x, x, x, x, x, x, x}),
        impact_side({x, x, x, x, x, x, x, x, x, x, x, x, x}),
        impact_smashable({x, x, x, x, x, x, x, x, x, x}),
    };
}

TEST(HapticEventBuilders, NonFiniteInputsNeverReachTheWire)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Both infinities are needed beside NaN, since each lands on a different end of a range and so
    // takes a different path through the clamps.
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        for (const OutputEventPayload& payload : every_haptic_event_with(x)) {
            EXPECT_FALSE(test::has_non_finite_text(payload.to_message())) << payload.to_message();
        }
    }
    // Here the bad numbers come from a details map instead of the direct inputs: the NaN volume is
    // unreadable and gives the default 10, while the infinite balance is clamped to 10.
    const DetailsMap poisoned{{"volume", std::numeric_limits<double>::quiet_NaN()}, {"balance", inf}, {"tone", -inf}};
    const std::string message = gear_shift({.core = &poisoned}).to_message();
    EXPECT_FALSE(test::has_non_finite_text(message)) << message;
    EXPECT_NE(message.find("|coreVolume=10|"), std::string::npos) << message;
    // A balance of 10 on an upshift sends the whole core layer to the right.
    EXPECT_NE(message.find("|coreLeft=0|coreRight=1|"), std::string::npos) << message;
}

TEST(HapticEventBuilders, NaNTakesTheTopOfAFloatRangeAndTheBottomOfAnIntegerRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // hz and amp go through the float rule and take their upper limits 200 and 100, while
    // durationMs is a whole number and takes its lower limit 40.
    EXPECT_EQ(haptic_test({.hz = nan, .amp = nan, .duration_ms = nan}).to_message(),
              "HAPTIC_TEST|hz=200|amp=100|durationMs=40");
    // One bad input leaves its neighbours alone: right stays 0.5 while the NaN inputs go to the
    // top of their ranges.
    EXPECT_EQ(road_bumps({.left = nan, .right = 0.5, .hz = nan, .volume = nan}).to_message(),
              "ROAD_BUMPS|left=1|right=0.5|hz=160|volume=10");
}

}  // namespace
}  // namespace orv

/*
 * Checks the previews that turn a stored preset into the events it would stage, without sending
 * anything. A preset is a map from effect names to settings, each with a strength, a switch and a
 * details map; the haptic and the trigger builder look up the names they know and return payloads
 * in a fixed order. Disabled or absent effects stage nothing, except that one active gear-shift
 * layer brings in the whole event with the other layers at volume 0. The trigger events also carry
 * a time, so those tests pass in a manual clock.
 */
#include "output/output_profile_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Shortens the preset tables below; the details are taken by value so they can be moved into the
// setting.
EffectSetting setting(std::int64_t value, bool enabled, DetailsMap details = {})
{
    return EffectSetting{value, enabled, std::move(details)};
}

TEST(OutputProfilePreview, SummaryNamesTheStagedEvents)
{
    // Starts with no payloads, to show that the summary has its own wording for an empty preview.
    OutputProfilePreview preview{"Forza Horizon", "Base", {}};
    EXPECT_EQ(preview.summary(), "Forza Horizon / Base: no output payloads staged");
    EXPECT_TRUE(preview.messages().empty());

    // The same preview object is filled afterwards, so the summary and the messages have to be
    // worked out from the current payloads at each call.
    preview.payloads = {OutputEventPayload{"ROAD_BUMPS", {{"left", "0"}}}, OutputEventPayload{"IMPACT", {}}};
    EXPECT_EQ(preview.summary(), "Forza Horizon / Base: 2 payload(s) staged: ROAD_BUMPS, IMPACT");
    EXPECT_EQ(preview.messages(), (std::vector<std::string>{"ROAD_BUMPS|left=0", "IMPACT"}));
}

TEST(GearShiftPreviewDetails, VolumeFollowsTheSettingsStrengthAndSwitch)
{
    // A null setting stands for an effect the preset lacks. It gives an explicit volume of 0,
    // because a map without a volume would make the gear-shift builder use its default 10.
    EXPECT_EQ(gear_shift_preview_details(nullptr), (DetailsMap{{"volume", std::int64_t{0}}}));

    // The setting's strength wins over a volume stored in its details: 6 replaces 9, and the
    // balance is kept.
    const EffectSetting enabled = setting(6, true, {{"volume", std::int64_t{9}}, {"balance", std::int64_t{3}}});
    EXPECT_EQ(gear_shift_preview_details(&enabled),
              (DetailsMap{{"volume", std::int64_t{6}}, {"balance", std::int64_t{3}}}));

    // Switching the effect off sets the volume to 0 whatever its strength, but the other details
    // survive.
    const EffectSetting disabled = setting(6, false, {{"punch", std::int64_t{2}}});
    EXPECT_EQ(gear_shift_preview_details(&disabled),
              (DetailsMap{{"punch", std::int64_t{2}}, {"volume", std::int64_t{0}}}));
}

TEST(HapticProfilePreview, PresetWithEveryEffectDisabledStagesNothing)
{
    // The strengths are well above zero, so only the switches can be the reason that nothing is
    // staged.
    const EffectSettingsMap effects{
        {"Gear Shift Bite - Core", setting(8, false)},
        {"Gear Shift Bite - High Hz", setting(8, false)},
        {"Gear Shift Bite - Particles", setting(8, false)},
        {"Rumble Kerbs", setting(8, false)},
        {"Road Bumps", setting(8, false)},
        {"Tire Limit Load", setting(8, false)},
    };
    const OutputProfilePreview preview = build_haptic_profile_preview("Forza Horizon", "Soft", effects);
    EXPECT_TRUE(preview.payloads.empty());
    EXPECT_EQ(preview.summary(), "Forza Horizon / Soft: no output payloads staged");
}

TEST(HapticProfilePreview, StagesGearShiftKerbsAndBumpsFromThePreset)
{
    // The preset lists Road Bumps first, yet the summary below expects the gear shift first and
    // the bumps last: the order comes from the builder and not from the preset.
    const EffectSettingsMap effects{
        {"Road Bumps", setting(5, true, {{"low_bump_hz", std::int64_t{20}}})},
        {"Gear Shift Bite - Core", setting(6, true, {{"balance", std::int64_t{10}}, {"tone", std::int64_t{2}}})},
        {"Gear Shift Bite - High Hz", setting(4, false)},
        {"Rumble Kerbs", setting(7, true, {{"low_speed_hz", std::int64_t{30}}, {"bump_sharpness", std::int64_t{8}}})},
    };
    const OutputProfilePreview preview = build_haptic_profile_preview("Forza Horizon", "Strong", effects);
    EXPECT_EQ(preview.summary(), "Forza Horizon / Strong: 3 payload(s) staged: GEAR_SHIFT, RUMBLE_KERBS, ROAD_BUMPS");
    // The disabled High Hz layer and the absent Particles layer both come out with volume 0. Core
    // balance 10 puts that layer fully on the right. The kerbs send their stored 30 as hz, while
    // the stored 20 for the bumps comes out as 35.
    const std::vector<std::string> expected = {
        "GEAR_SHIFT|dir=1|rpmRatio=0.6|throttle=0.6|torque=0.5|pi=700|maxRpm=8000"
        "|coreVolume=6|highHzVolume=0|particlesVolume=0"
        "|coreLeft=0|coreRight=1|highHzLeft=0.5|highHzRight=0.5|particlesLeft=0.5|particlesRight=0.5"
        "|corePunch=5|coreLength=5|coreTail=5|coreTone=2"
        "|highHzPunch=5|highHzLength=5|highHzTail=5|highHzTone=5"
        "|particlesPunch=5|particlesLength=5|particlesTail=5|particlesTone=5",
        "RUMBLE_KERBS|fl=0|fr=0|hz=30|speed=0|sharpness=8|volume=7",
        "ROAD_BUMPS|left=0|right=0|hz=35|volume=5",
    };
    EXPECT_EQ(preview.messages(), expected);
}

TEST(HapticProfilePreview, AnyEnabledBiteLayerStagesTheGearShift)
{
    // Particles is the only layer in the preset, so the event must not depend on the Core layer
    // being there.
    const EffectSettingsMap only_particles{{"Gear Shift Bite - Particles", setting(3, true)}};
    const OutputProfilePreview preview = build_haptic_profile_preview("G", "P", only_particles);
    // The next step indexes the first payload, so a wrong count has to end the test here.
    ASSERT_EQ(preview.payloads.size(), 1U);
    const std::string message = preview.payloads[0].to_message();
    EXPECT_NE(message.find("|coreVolume=0|highHzVolume=0|particlesVolume=3|"), std::string::npos) << message;
}

TEST(TriggerProfilePreview, StagesBrakeThrottleAndKickFromThePreset)
{
    const ManualWallClock clock(42);
    // Both brake effects are enabled with different strengths, so the force tells which one was
    // used: strength 6 is 60 percent, or 153 of 255, while 9 would give a larger force. The kick
    // takes its strength and duration from its details instead of its setting of 8.
    const EffectSettingsMap effects{
        {"Brake Resistance - Predictive", setting(6, true)},
        {"Brake Resistance", setting(9, true)},
        {"Throttle Pressure", setting(3, true, {{"start_percent", std::int64_t{100}}})},
        {"Gear Shift Kick",
         setting(8, true,
                 {{"upshift_sides", std::string("both")},
                  {"upshift_strength_percent", 55.7},
                  {"upshift_duration_ms", 99.9}})},
    };
    const OutputProfilePreview preview = build_trigger_profile_preview("Forza Motorsport", "User 1", effects, clock);
    EXPECT_EQ(preview.summary(),
              "Forza Motorsport / User 1: 3 payload(s) staged: TRIGGER_BRAKE, TRIGGER_THROTTLE, TRIGGER_GEAR_SHIFT");
    // Throttle strength 3 is 30 percent, or 76.5, and goes to the even 76. Its start at 100
    // percent becomes 204, while the brake has no start entry and gets 124, the byte for 50
    // percent. The kick's 55.7 and 99.9 lose their fractions and become 55 and 99, without
    // rounding up.
    const std::vector<std::string> expected = {
        "TRIGGER_BRAKE|ts=42|force=153|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0"
        "|start=124",
        "TRIGGER_THROTTLE|ts=42|force=76|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0"
        "|start=204",
        "TRIGGER_GEAR_SHIFT|ts=42|side=both|strength=55|durationMs=99|dir=0|releaseStrength=0|releaseMs=45"
        "|softness=7",
    };
    EXPECT_EQ(preview.messages(), expected);
}

TEST(TriggerProfilePreview, ThePreferredEffectDecidesEvenWhenDisabled)
{
    const ManualWallClock clock(1);
    // The predictive brake and the traction throttle are looked up first. When they are present
    // but switched off, they still settle the matter, so the enabled second choices are not used
    // and nothing is staged.
    const EffectSettingsMap predictive_off{
        {"Brake Resistance - Predictive", setting(6, false)},
        {"Brake Resistance", setting(9, true)},
        {"Throttle Resistance - Traction", setting(5, false)},
        {"Throttle Pressure", setting(9, true)},
    };
    EXPECT_TRUE(build_trigger_profile_preview("G", "P", predictive_off, clock).payloads.empty());

    // With no predictive brake in the map, the plain one is used. Its force_percent 80 overrides
    // strength 2 and gives 204. The throttle's "abc" can't be read, so its strength 5 counts as 50
    // percent, or 127.5, which goes to the even 128.
    const EffectSettingsMap fallback_only{
        {"Brake Resistance", setting(2, true, {{"force_percent", std::int64_t{80}}, {"start_percent", std::int64_t{0}}})},
        {"Throttle Resistance - Traction", setting(5, true, {{"force_percent", std::string("abc")}})},
    };
    EXPECT_EQ(build_trigger_profile_preview("G", "P", fallback_only, clock).messages(),
              (std::vector<std::string>{
                  "TRIGGER_BRAKE|ts=1|force=204|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0"
                  "|vibrateStartZone=0|start=0",
                  "TRIGGER_THROTTLE|ts=1|force=128|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0"
                  "|vibrateStartZone=0|start=124",
              }));
}

TEST(TriggerProfilePreview, KickSideIsSentAsStored)
{
    const ManualWallClock clock(1);
    // The side is passed on as text without being checked against a list: the number 2 becomes
    // "2", and " Left " is only trimmed. A boolean is not taken, so the default R remains.
    // Strength 140 is cut to 100 and a duration of 5 is raised to 20.
    const std::pair<DetailsMap, const char*> cases[] = {
        {{}, "side=R|strength=80|durationMs=45|"},
        {{{"upshift_sides", std::int64_t{2}}}, "side=2|"},
        {{{"upshift_sides", std::string(" Left ")}}, "side=Left|"},
        {{{"upshift_sides", true}}, "side=R|"},
        {{{"upshift_strength_percent", 140.0}, {"upshift_duration_ms", 5.0}}, "strength=100|durationMs=20|"},
    };
    for (const auto& [details, expected] : cases) {
        const EffectSettingsMap effects{{"Gear Shift Kick", setting(8, true, details)}};
        const OutputProfilePreview preview = build_trigger_profile_preview("G", "P", effects, clock);
        ASSERT_EQ(preview.payloads.size(), 1U);
        // The expected pieces end with a bar, so a longer value that merely begins the same way
        // would not match.
        EXPECT_NE(preview.payloads[0].to_message().find(expected), std::string::npos) << preview.payloads[0].to_message();
    }
}

}  // namespace
}  // namespace orv

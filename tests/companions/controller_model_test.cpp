/*
 * Feeds text events through the real datagram reader into a controller model and checks the
 * trigger outputs and haptic voices that result. Time comes from a manual clock, so an effect ages
 * only when a test advances it, and checks can sit a millisecond either side of an end. Snapshots
 * show what is active at the current clock time, while the trigger and haptic models behind them
 * show what is still stored until expire runs. The gain cases build their own models, because the
 * master gain is fixed at construction.
 */
#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/trigger_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::ondrel {
namespace {

class ControllerModelTest : public ::testing::Test {
protected:
    // Expects the model to accept the event, even one that changes nothing, such as a kick of zero
    // strength. A failed ASSERT leaves only this helper, so the calling test still runs on.
    void apply(const std::string& message)
    {
        const EventReading reading = read_event_datagram(message, EventVocabulary::standard());
        ASSERT_TRUE(reading.valid()) << message << ": " << reading.error;
        EXPECT_TRUE(model.apply(reading)) << message;
    }

    // Takes a new snapshot on each call, so the value follows the clock without a call to expire.
    TriggerOutput left() const { return model.snapshot().left; }
    TriggerOutput right() const { return model.snapshot().right; }

    // Must stay declared before the model, which is constructed with it and reads later advances
    // from it.
    ManualMonotonicClock clock{100.0};
    ControllerModel model{clock, 1.0};
};

// --- Triggers ---------------------------------------------------------------

TEST_F(ControllerModelTest, ResetReleasesBothTriggersAtOnceWhicheverWayItComes)
{
    // Both ways of releasing must clear a base effect and a running kick on the left and right.
    // The clock stands still here, so the 180 ms and 900 ms kicks cannot have ended by themselves.
    for (const bool through_event : {true, false}) {
        apply("TRIGGER_BRAKE|ts=1|force=120|start=124");
        apply("TRIGGER_THROTTLE|ts=1|force=60|vibrateAmp=4|vibrateFreq=30");
        apply("TRIGGER_GEAR_SHIFT|ts=1|side=both|strength=100|durationMs=180");
        apply("TRIGGER_COLLISION_KICK|ts=1|side=left|strength=80|durationMs=900");
        ASSERT_NE(left().effect, TriggerEffect::Off);
        ASSERT_NE(right().effect, TriggerEffect::Off);

        if (through_event) {
            apply("TRIGGER_RESET|ts=2");
        } else {
            model.release_triggers();
        }
        EXPECT_EQ(left(), TriggerOutput{}) << through_event;
        EXPECT_EQ(right(), TriggerOutput{}) << through_event;
        // Looks at the stored base and overlays too, not just at the output worked out from them.
        for (const TriggerSide side : {TriggerSide::Left, TriggerSide::Right}) {
            EXPECT_EQ(model.triggers().base(side), TriggerBaseState{});
            EXPECT_TRUE(model.triggers().overlays(side).empty());
        }
    }
}

struct BaseCase {
    const char* message;
    TriggerSide side;
    TriggerOutput expected;
};

TEST_F(ControllerModelTest, BrakeSetsTheLeftTriggerAndThrottleTheRight)
{
    // Limits in the wrong order are swapped, so start 200 and end 100 become 100 to 200. A missing
    // start counts as 0 and a missing end as 255. Force 999 is capped at 255, and a pulse still
    // works when the force is 0. Amplitude 8 becomes strength 255, and start zone 9 becomes start
    // 255.
    const BaseCase cases[] = {
        {"TRIGGER_BRAKE|ts=1|force=120|start=200|end=100", TriggerSide::Left,
         {.effect = TriggerEffect::Resistance, .strength = 120, .start = 100, .end = 200, .frequency_hz = 0,
          .overlay = std::nullopt}},
        {"TRIGGER_BRAKE|ts=1|force=999", TriggerSide::Left,
         {.effect = TriggerEffect::Resistance, .strength = 255, .start = 0, .end = 255, .frequency_hz = 0,
          .overlay = std::nullopt}},
        {"TRIGGER_BRAKE|ts=1|force=0|pulse=100|pulseRate=12|start=30", TriggerSide::Left,
         {.effect = TriggerEffect::Pulse, .strength = 100, .start = 30, .end = 255, .frequency_hz = 12,
          .overlay = std::nullopt}},
        {"TRIGGER_BRAKE|ts=1|force=0", TriggerSide::Left, {}},
        {"TRIGGER_THROTTLE|ts=1|force=60|vibrateAmp=8|vibrateFreq=30|vibrateStartZone=9", TriggerSide::Right,
         {.effect = TriggerEffect::Vibration, .strength = 255, .start = 255, .end = 255, .frequency_hz = 30,
          .overlay = std::nullopt}},
        // Vibration needs both an amplitude and a frequency; otherwise the force rules.
        {"TRIGGER_THROTTLE|ts=1|force=7|vibrateAmp=8|vibrateFreq=0", TriggerSide::Right,
         {.effect = TriggerEffect::Resistance, .strength = 7, .start = 0, .end = 255, .frequency_hz = 0,
          .overlay = std::nullopt}},
    };
    for (const BaseCase& c : cases) {
        // Clears the base left by the previous case, which would otherwise show up in the check
        // that the other trigger is idle.
        model.release_triggers();
        apply(c.message);
        const TriggerSide other = c.side == TriggerSide::Left ? TriggerSide::Right : TriggerSide::Left;
        EXPECT_EQ(model.triggers().output(c.side, clock.now_seconds()), c.expected) << c.message;
        EXPECT_EQ(model.triggers().output(other, clock.now_seconds()), TriggerOutput{}) << c.message;
    }
}

TEST_F(ControllerModelTest, BrakeKeepsItsModeTextForTheBackend)
{
    apply("TRIGGER_BRAKE|ts=1|force=10|mode=rigid");
    // The mode is read from the base state, as the trigger output has no field for it.
    EXPECT_EQ(model.triggers().base(TriggerSide::Left).mode, "rigid");
}

TEST_F(ControllerModelTest, KickTakesOverForItsDurationThenTheBaseReturns)
{
    apply("TRIGGER_BRAKE|ts=1|force=50");
    apply("TRIGGER_GEAR_SHIFT|ts=1|side=L|strength=100|durationMs=45");
    EXPECT_EQ(left().overlay, TriggerOverlayKind::GearShiftKick);
    EXPECT_EQ(left().strength, 255);
    EXPECT_EQ(right(), TriggerOutput{});

    // The two advances put the clock at 44 ms and then 46 ms, either side of the 45 ms kick. The
    // brake's strength of 50 must come back without a new brake event.
    clock.advance_seconds(0.044);
    EXPECT_EQ(left().overlay, TriggerOverlayKind::GearShiftKick);
    clock.advance_seconds(0.002);
    EXPECT_EQ(left().overlay, std::nullopt);
    EXPECT_EQ(left().strength, 50);
    // The output has already dropped the ended kick by now; after expire it must be gone from the
    // stored overlays as well.
    model.expire();
    EXPECT_TRUE(model.triggers().overlays(TriggerSide::Left).empty());
}

TEST_F(ControllerModelTest, GearShiftKickEndsWithItsReleasePhase)
{
    // The kick lasts 40 ms and its release another 60 ms, so the checks fall at 39, 41 and 101 ms.
    // Release strength 50 is a percentage: half of 255 is 127.5, rounded to 128.
    apply("TRIGGER_GEAR_SHIFT|ts=1|side=R|strength=100|durationMs=40|releaseStrength=50|releaseMs=60");
    clock.advance_seconds(0.039);
    EXPECT_EQ(right().strength, 255);
    clock.advance_seconds(0.002);
    EXPECT_EQ(right().strength, 128);
    clock.advance_seconds(0.060);
    EXPECT_EQ(right(), TriggerOutput{});
}

TEST_F(ControllerModelTest, ZeroStrengthKicksAndTicksChangeNothing)
{
    // The kerb case has its left side switched on but no amplitude, which must also add nothing.
    // Both sides are checked because the kicks name no side.
    for (const char* message : {"TRIGGER_GEAR_SHIFT|ts=1|strength=0", "TRIGGER_COLLISION_KICK|ts=1|strength=0",
                                "TRIGGER_IMPACT_TICK|ts=1|amp=0", "TRIGGER_KERB_BUZZ|ts=1|left=1|leftAmp=0"}) {
        apply(message);
        EXPECT_TRUE(model.triggers().overlays(TriggerSide::Left).empty()) << message;
        EXPECT_TRUE(model.triggers().overlays(TriggerSide::Right).empty()) << message;
    }
}

TEST_F(ControllerModelTest, ImpactTickBuzzesTheRightTriggerOnly)
{
    apply("TRIGGER_IMPACT_TICK|ts=1|amp=4|freq=35|startZone=2|durationMs=60");
    EXPECT_EQ(left(), TriggerOutput{});
    const TriggerOutput tick = right();
    EXPECT_EQ(tick.effect, TriggerEffect::Vibration);
    EXPECT_EQ(tick.overlay, TriggerOverlayKind::ImpactTick);
    EXPECT_EQ(tick.frequency_hz, 35);
    // Amplitude 4 on a scale of 8 gives 127.5, rounded to 128.
    EXPECT_EQ(tick.strength, 128);
    clock.advance_seconds(0.061);
    EXPECT_EQ(right(), TriggerOutput{});
}

TEST_F(ControllerModelTest, KerbBuzzOffRemovesOnlyTheKerbOverlay)
{
    // The one-second kick stays live on both sides throughout, so it can show again on the left as
    // soon as the buzz is switched off. On the right, which the first kerb event does not mention,
    // it is never covered.
    apply("TRIGGER_COLLISION_KICK|ts=1|side=both|strength=60|durationMs=1000");
    apply("TRIGGER_KERB_BUZZ|ts=1|left=1|leftAmp=3|leftFreq=25|leftStartZone=3");
    EXPECT_EQ(left().overlay, TriggerOverlayKind::KerbBuzz);
    EXPECT_EQ(right().overlay, TriggerOverlayKind::CollisionKick);

    apply("TRIGGER_KERB_BUZZ|ts=2|left=0|right=0");
    EXPECT_EQ(left().overlay, TriggerOverlayKind::CollisionKick);
    EXPECT_EQ(right().overlay, TriggerOverlayKind::CollisionKick);
}

TEST_F(ControllerModelTest, KerbBuzzFadesSoonAfterItsEventsStop)
{
    apply("TRIGGER_KERB_BUZZ|ts=1|right=1|rightAmp=8");
    clock.advance_seconds(KERB_BUZZ_HOLD_SECONDS - 0.01);
    // Renews the hold just before it runs out. The next check comes later than the first event
    // alone would have lasted, so it passes only if the second event restarted the time.
    apply("TRIGGER_KERB_BUZZ|ts=2|right=1|rightAmp=8");
    clock.advance_seconds(KERB_BUZZ_HOLD_SECONDS - 0.01);
    EXPECT_EQ(right().overlay, TriggerOverlayKind::KerbBuzz);
    clock.advance_seconds(0.02);
    EXPECT_EQ(right().overlay, std::nullopt);
}

TEST(TriggerSides, NamedByWordLetterOrSign)
{
    struct Case {
        const char* side;
        bool left;
        bool right;
    };
    // Case and surrounding spaces do not matter. Empty text, zero and unknown words select both
    // triggers rather than none.
    const Case cases[] = {
        {"left", true, false}, {"L", true, false},  {" l ", true, false},  {"-1", true, false},
        {"RIGHT", false, true}, {"r", false, true}, {"1", false, true},    {"both", true, true},
        {"", true, true},       {"0", true, true},  {"sideways", true, true},
    };
    for (const Case& c : cases) {
        const TriggerSides sides = trigger_sides_from(c.side);
        EXPECT_EQ(sides.left, c.left) << "'" << c.side << "'";
        EXPECT_EQ(sides.right, c.right) << "'" << c.side << "'";
    }
}

// --- Haptic voices -----------------------------------------------------------

struct OneShotCase {
    const char* message;
    // How many voices the one event starts; a gear shift starts one for each of its three layers.
    std::size_t voices;
    double length_s;
};

TEST_F(ControllerModelTest, OneShotVoicesPlayTheirEnvelopeOnceThenExpire)
{
    const OneShotCase cases[] = {
        {"HAPTIC_TEST|hz=80|amp=40|durationMs=100", 1, 0.100},
        // punch 10, length 0, tail 5: 2 ms + 20 ms + 110 ms.
        {"IMPACT|power=1|punch=10|length=0", 1, 0.132},
        // Every layer at 5/5/5: 16 ms + 80 ms + 110 ms.
        {"GEAR_SHIFT", 3, 0.206},
    };
    for (const OneShotCase& c : cases) {
        apply(c.message);
        ASSERT_EQ(model.haptics().one_shot_voices().size(), c.voices) << c.message;
        // Checks 1 ms before and 1 ms after the end, so at 99 and 101 ms for the 100 ms test tone.
        // The first expire must not remove a voice that is still playing, and the last one leaves
        // the list empty for the next case's count.
        clock.advance_seconds(c.length_s - 0.001);
        model.expire();
        EXPECT_EQ(model.snapshot().voices.size(), c.voices) << c.message;
        clock.advance_seconds(0.002);
        EXPECT_TRUE(model.snapshot().voices.empty()) << c.message;
        model.expire();
        EXPECT_TRUE(model.haptics().one_shot_voices().empty()) << c.message;
    }
}

TEST_F(ControllerModelTest, SilentOneShotsAreNotStarted)
{
    // A gear shift is silent only with all three layer volumes at zero, since each layer is a
    // voice of its own.
    apply("IMPACT|power=0");
    apply("HAPTIC_TEST|amp=0");
    apply("GEAR_SHIFT|coreVolume=0|highHzVolume=0|particlesVolume=0");
    EXPECT_TRUE(model.haptics().one_shot_voices().empty());
}

TEST_F(ControllerModelTest, AFloodOfImpactsKeepsOnlyTheNewestVoices)
{
    for (int index = 0; index < 100; ++index) {
        // Power runs from 0.01 to 1.00, starting above zero because a silent impact adds no voice.
        // The clock does not move, so only the cap can remove voices, and the last one must be the
        // impact at full power.
        apply("IMPACT|power=" + std::to_string((index + 1) / 100.0));
    }
    const auto& voices = model.haptics().one_shot_voices();
    ASSERT_EQ(voices.size(), HapticModel::MAX_ONE_SHOT_VOICES);
    EXPECT_DOUBLE_EQ(voices.back().left, 1.0);
}

TEST_F(ControllerModelTest, ContinuousVoiceFollowsItsEffectAndFallsSilentWhenItStops)
{
    apply("ROAD_BUMPS|left=0.5|right=1|hz=65|volume=10");
    // A repeated effect updates its voice instead of adding another: there is still one voice, now
    // at 0.25.
    apply("ROAD_BUMPS|left=0.25|right=1|hz=70|volume=10");
    ASSERT_EQ(model.haptics().continuous_voices().size(), 1U);
    EXPECT_DOUBLE_EQ(model.haptics().continuous_voices().front().left, 0.25);

    clock.advance_seconds(HapticModel::CONTINUOUS_HOLD_SECONDS - 0.01);
    EXPECT_EQ(model.snapshot().voices.size(), 1U);
    clock.advance_seconds(0.02);
    EXPECT_TRUE(model.snapshot().voices.empty());
    model.expire();
    EXPECT_TRUE(model.haptics().continuous_voices().empty());

    apply("TIRE_LIMIT_LOAD|left=1|right=1|leftHz=30|rightHz=90");
    ASSERT_EQ(model.haptics().continuous_voices().size(), 1U);
    // Zero on both sides ends the voice at once, without waiting for the hold time or for expire.
    apply("TIRE_LIMIT_LOAD|left=0|right=0");
    EXPECT_TRUE(model.haptics().continuous_voices().empty());
}

TEST_F(ControllerModelTest, RevLimiterBuzzOnlyNearTheLimit)
{
    apply("REV_LIMIT|rpm=4000|maxRpm=8000");
    EXPECT_TRUE(model.haptics().continuous_voices().empty());
    // 7900 of 8000 is 98.75 percent, past the position of 96, so the buzz is at full level; the
    // 4000 rpm above is only 50 percent.
    apply("REV_LIMIT|rpm=7900|maxRpm=8000|rpmPosition=96|fadeRange=10");
    ASSERT_EQ(model.haptics().continuous_voices().size(), 1U);
    EXPECT_DOUBLE_EQ(model.haptics().continuous_voices().front().left, 1.0);
    // A maximum of zero gives no usable ratio, and it must also end the buzz that is already
    // running.
    apply("REV_LIMIT|rpm=100|maxRpm=0");
    EXPECT_TRUE(model.haptics().continuous_voices().empty());
}

struct ModelGainCase {
    double master_gain;
    const char* low_boost;  // gain sent with HAPTIC_LOW_BOOST
    const char* bumps;      // ROAD_BUMPS parameters
    double expected_left;
};

TEST(ControllerModelGain, LevelsScaleWithMasterGainVolumeAndLowBoost)
{
    // Level is side level times volume out of ten times master gain: 0.5 * 0.5 * 0.8 = 0.2. Boost
    // 10 doubles the lows, so 0.5 becomes 1.0 at 40 Hz and, with half the lift, 0.75 at 90 Hz.
    // Boost 14 counts as 10, which takes 0.25 to 0.5.
    const ModelGainCase cases[] = {
        {1.0, "0", "left=0.5|hz=150|volume=10", 0.5},
        {0.5, "0", "left=0.5|hz=150|volume=10", 0.25},
        {0.8, "0", "left=0.5|hz=150|volume=5", 0.2},
        {0.0, "10", "left=1|hz=40|volume=10", 0.0},
        // The boost lifts lows fully below 60 Hz, half-way at 90 Hz, not above 120 Hz.
        {1.0, "10", "left=0.5|hz=40|volume=10", 1.0},
        {1.0, "10", "left=0.5|hz=90|volume=10", 0.75},
        {1.0, "5", "left=0.5|hz=40|volume=10", 0.75},
        {1.0, "10", "left=0.5|hz=150|volume=10", 0.5},
        // Beyond full scale the level is limited, and so is the boost gain.
        {1.0, "10", "left=1|hz=40|volume=10", 1.0},
        {1.0, "14", "left=0.25|hz=40|volume=10", 0.5},
    };
    for (const ModelGainCase& c : cases) {
        const ManualMonotonicClock clock(3.0);
        // A new model for each case keeps the boost and voice of one case out of the next.
        ControllerModel model(clock, c.master_gain);
        // The boost goes first, so that it is already set when the bumps start their voice.
        for (const std::string& message : {std::string("HAPTIC_LOW_BOOST|gain=") + c.low_boost,
                                          std::string("ROAD_BUMPS|") + c.bumps}) {
            const EventReading reading = read_event_datagram(message, EventVocabulary::standard());
            ASSERT_TRUE(reading.valid()) << reading.error;
            model.apply(reading);
        }
        const ControllerSnapshot snapshot = model.snapshot();
        // One voice is expected even at master gain 0: the gain brings its level to zero but does
        // not remove it.
        ASSERT_EQ(snapshot.voices.size(), 1U) << c.bumps;
        EXPECT_NEAR(snapshot.voices.front().left, c.expected_left, 1e-9)
            << "gain " << c.master_gain << ", boost " << c.low_boost << ", " << c.bumps;
    }
}

}  // namespace
}  // namespace orv::ondrel

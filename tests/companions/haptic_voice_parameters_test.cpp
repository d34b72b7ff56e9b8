/*
 * Checks how the parameters of an event datagram turn into the pitch and texture of a continuous
 * haptic voice. The table tests append a parameter string to a fixed event, pass it through the
 * datagram reader and then the voice builder by way of one shared helper, and compare the voice
 * with the row. The last test applies readings to a controller model on a hand-moved clock and
 * inspects its snapshot instead.
 */
#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/haptic_voice_builders.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::ondrel {
namespace {

// EXPECT records a failure without ending the test, so a message that gives no continuous voice
// must not reach front() on an empty vector. It yields a default voice, and the caller's table
// goes on with its next row.
HapticVoice only_continuous_voice(const std::string& message)
{
    const EventReading reading = read_event_datagram(message, EventVocabulary::standard());
    EXPECT_TRUE(reading.valid()) << message << ": " << reading.error;
    const HapticEventVoices voices = haptic_voices_from(reading);
    EXPECT_EQ(voices.continuous.size(), 1U) << message;
    return voices.continuous.empty() ? HapticVoice{} : voices.continuous.front();
}

struct StutterCase {
    const char* parameters;
    double pulse_hz;
    double pulse_depth;
    double pulse_edge;
};

TEST(RevLimitVoice, PulseRateAndPunchShapeTheLimiterStutter)
{
    // The rows fit a rate of 4 + 2 x pulseRate, a depth of 0.3 + 0.07 x punch and an edge of punch
    // / 10, with both parameters held to 0..10 and taken as 5 when absent. So pulseRate=40 counts
    // as 10 and gives 24 Hz.
    const StutterCase cases[] = {
        {"", 14.0, 0.65, 0.5},
        {"|pulseRate=0", 4.0, 0.65, 0.5},
        {"|pulseRate=10", 24.0, 0.65, 0.5},
        {"|pulseRate=40", 24.0, 0.65, 0.5},
        {"|punch=0", 14.0, 0.3, 0.0},
        {"|punch=10", 14.0, 1.0, 1.0},
        {"|punch=-3", 14.0, 0.3, 0.0},
    };
    for (const StutterCase& c : cases) {
        const HapticVoice voice = only_continuous_voice(std::string("REV_LIMIT|rpm=8000|maxRpm=8000") + c.parameters);
        EXPECT_DOUBLE_EQ(voice.texture.pulse_hz, c.pulse_hz) << c.parameters;
        EXPECT_DOUBLE_EQ(voice.texture.pulse_depth, c.pulse_depth) << c.parameters;
        EXPECT_DOUBLE_EQ(voice.texture.pulse_edge, c.pulse_edge) << c.parameters;
    }
}

struct PitchCase {
    const char* parameters;
    double hz;
};

// Tone 5 is 80 Hz at the limiter; the rev range above idle is 800..8000 rpm.
TEST(RevLimitVoice, PitchFollowsTheRevsByTheVehicleRpmScaling)
{
    // At 7280 rpm the revs are 720 below the limiter, a tenth of the 7200 rpm range, so a scaling
    // of 5 takes off 25 % and leaves 60 Hz. With idleRpm=0 the same 720 are 9 % of 8000, which
    // takes off 4.5 % and leaves 76.4 Hz.
    const PitchCase cases[] = {
        {"rpm=8000|vehicleRpmScaling=1", 80.0},
        {"rpm=7280|vehicleRpmScaling=0", 80.0},
        // A tenth of the range below the limiter: 5 % lower per unit of scaling.
        {"rpm=7280|vehicleRpmScaling=1", 76.0},
        {"rpm=7280|vehicleRpmScaling=5", 60.0},
        {"rpm=7280", 76.0},
        // Never below a quarter of the pitch, and revs past the limit do not raise it.
        {"rpm=900|vehicleRpmScaling=5|rpmPosition=80|fadeRange=1", 20.0},
        {"rpm=9000|vehicleRpmScaling=5", 80.0},
        // Idle at or above the limiter leaves no range to follow.
        {"rpm=7280|idleRpm=8000|vehicleRpmScaling=5", 80.0},
        {"rpm=7280|idleRpm=0|vehicleRpmScaling=1", 76.4},
    };
    for (const PitchCase& c : cases) {
        const HapticVoice voice = only_continuous_voice(std::string("REV_LIMIT|maxRpm=8000|") + c.parameters);
        EXPECT_NEAR(voice.left_hz, c.hz, 1e-9) << c.parameters;
        EXPECT_DOUBLE_EQ(voice.right_hz, voice.left_hz) << c.parameters;
    }
}

struct KerbCase {
    const char* parameters;
    double pulse_hz;
    double pulse_depth;
    double sharpness;
};

// The speed arrives in km/h; ridges 1.5 m apart.
TEST(RumbleKerbsVoice, SpeedSetsTheRidgePulsesAndSharpnessTheWave)
{
    // 54 km/h is 15 m/s, which crosses ten ridges a second. 1000 km/h would give about 185 Hz and
    // is held at 40. A missing or negative speed leaves both the rate and the depth at zero.
    const KerbCase cases[] = {
        {"", 0.0, 0.0, 0.5},
        {"|speed=54", 10.0, 0.6, 0.5},
        {"|speed=108|sharpness=10", 20.0, 0.6, 1.0},
        {"|speed=1000|sharpness=0", 40.0, 0.6, 0.0},
        {"|speed=-20|sharpness=-1", 0.0, 0.0, 0.0},
    };
    for (const KerbCase& c : cases) {
        const HapticVoice voice = only_continuous_voice(std::string("RUMBLE_KERBS|fl=1|fr=1") + c.parameters);
        EXPECT_NEAR(voice.texture.pulse_hz, c.pulse_hz, 1e-9) << c.parameters;
        EXPECT_DOUBLE_EQ(voice.texture.pulse_depth, c.pulse_depth) << c.parameters;
        EXPECT_DOUBLE_EQ(voice.texture.sharpness, c.sharpness) << c.parameters;
        // Compared with the sharpness column on purpose: the one parameter sets both the wave and
        // the pulse edge.
        EXPECT_DOUBLE_EQ(voice.texture.pulse_edge, c.sharpness) << c.parameters;
    }
}

TEST(WheelspinBuzzVoice, NoiseRangeIsThePitchWanderWithinItsRange)
{
    // Here hz is the width of the pitch wander, not a pitch; it is held to 0..30.
    const PitchCase cases[] = {
        {"", 0.0}, {"|noiseRange=12.5", 12.5}, {"|noiseRange=99", 30.0}, {"|noiseRange=-4", 0.0}};
    for (const PitchCase& c : cases) {
        const HapticVoice voice = only_continuous_voice(std::string("WHEELSPIN_BUZZ|left=1|right=1") + c.parameters);
        EXPECT_DOUBLE_EQ(voice.texture.pitch_noise_hz, c.hz) << c.parameters;
        EXPECT_EQ(voice.texture.pulse_hz, 0.0) << c.parameters;
    }
}

TEST(HapticModelLevels, CarryTheTextureAndTellSimultaneousOneShotsApart)
{
    // This clock moves only when told to, so both impacts below arrive at the same instant and
    // share a name. Only the instance number can tell them apart.
    ManualMonotonicClock clock(5.0);
    ControllerModel model(clock, 1.0);
    for (const char* message : {"WHEELSPIN_BUZZ|left=1|right=1|noiseRange=9", "IMPACT|power=1", "IMPACT|power=1"}) {
        const EventReading reading = read_event_datagram(message, EventVocabulary::standard());
        ASSERT_TRUE(reading.valid()) << reading.error;
        ASSERT_TRUE(model.apply(reading));
    }
    // Past the impacts' first instant, when their envelopes are still at zero.
    clock.advance_seconds(0.010);
    const ControllerSnapshot snapshot = model.snapshot();
    // An ASSERT, because the indexing below needs all three voices.
    ASSERT_EQ(snapshot.voices.size(), 3U);
    EXPECT_DOUBLE_EQ(snapshot.voices[0].texture.pitch_noise_hz, 9.0);
    EXPECT_EQ(snapshot.voices[0].instance, 0U);
    EXPECT_EQ(snapshot.voices[1].name, snapshot.voices[2].name);
    EXPECT_NE(snapshot.voices[1].instance, snapshot.voices[2].instance);
}

}  // namespace
}  // namespace orv::ondrel

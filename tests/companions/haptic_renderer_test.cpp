/*
 * Checks the haptic stream two ways: hand-made voices go straight into a HapticRenderer, or event
 * messages go through a ControllerModel whose snapshot is rendered step by step. Both paths give
 * interleaved float samples, from which a test picks a channel and measures amplitude at a pitch,
 * rms, peak or step size. A renderer carries state from one call to the next, so a test of starts,
 * stops or level changes keeps one renderer throughout. Spectral checks mostly span one second,
 * which holds whole cycles of a whole-number pitch, so one pitch does not leak into the reading of
 * another.
 */
#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/haptic_renderer.h"
#include "ondrel/render_voice.h"
#include "signal_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using test::amplitude_at;
using test::channel_of;
using test::peak_of;
using test::rms_of;

constexpr std::size_t BUFFER_FRAMES = 240;
constexpr std::size_t MODEL_STEP_FRAMES = 480;  // the model's 10 ms frame
constexpr std::size_t ONE_SECOND = 48000;
constexpr std::size_t LEFT = LEFT_ACTUATOR_CHANNEL;
constexpr std::size_t RIGHT = RIGHT_ACTUATOR_CHANNEL;

RenderVoice voice(std::uint32_t id, float hz, float left, float right)
{
    RenderVoice made{};
    made.id = id;
    made.left = left;
    made.right = right;
    made.left_hz = hz;
    made.right_hz = hz;
    return made;
}

// `frames` frames rendered BUFFER_FRAMES at a time with the same voices.
std::vector<float> render(HapticRenderer& renderer, std::span<const RenderVoice> voices, std::size_t frames)
{
    std::vector<float> out(frames * HAPTIC_CHANNELS);
    for (std::size_t done = 0; done < frames; done += BUFFER_FRAMES) {
        // The last buffer may be short: 9700 frames would be 40 full buffers and one of 100. The
        // lengths used by the tests are multiples of 240.
        const std::size_t now = std::min(BUFFER_FRAMES, frames - done);
        renderer.render(voices, std::span<float>(out).subspan(done * HAPTIC_CHANNELS, now * HAPTIC_CHANNELS));
    }
    return out;
}

std::vector<float> render_one(const RenderVoice& only, std::size_t frames = ONE_SECOND)
{
    HapticRenderer renderer;
    return render(renderer, std::span(&only, 1), frames);
}

// The largest change from one sample to the next: a click shows as a jump.
double largest_step(std::span<const float> signal)
{
    double largest = 0.0;
    for (std::size_t at = 1; at < signal.size(); ++at) {
        largest = std::max(largest, static_cast<double>(std::abs(signal[at] - signal[at - 1])));
    }
    return largest;
}

// A model driven at its usual pace: every 10 ms its levels are handed over
// and rendered, then its clock moves on.
class ModelRendering {
public:
    explicit ModelRendering(double master_gain = 1.0) : model_(clock_, master_gain) {}

    // ASSERT_TRUE needs a void function and on failure leaves only this one: the test goes on,
    // with the message not applied to the model.
    void apply(const std::string& message)
    {
        const EventReading reading = read_event_datagram(message, EventVocabulary::standard());
        ASSERT_TRUE(reading.valid()) << message << ": " << reading.error;
        model_.apply(reading);
    }

    // Renders `steps` model frames; continuous voices are kept alive by
    // repeating `repeated` before every frame when it is given.
    std::vector<float> render_steps(std::size_t steps, const std::string& repeated = {})
    {
        std::vector<float> out;
        std::vector<float> step(MODEL_STEP_FRAMES * HAPTIC_CHANNELS);
        for (std::size_t index = 0; index < steps; ++index) {
            // Repeating comes before the snapshot, so that the voice is already there in the first
            // frame and is refreshed at the current clock time.
            if (!repeated.empty()) {
                apply(repeated);
            }
            fill_render_voice_set(model_.snapshot().voices, *set_);
            renderer_.render(set_->active(), step);
            out.insert(out.end(), step.begin(), step.end());
            // The clock moves after the step is rendered, so step 0 shows the model at the moment
            // of the event. expire() then works with the new time, and what it drops is missing
            // from the next snapshot.
            clock_.advance_seconds(0.010);
            model_.expire();
        }
        return out;
    }

private:
    // Declared before model_, whose constructor is given the clock: members are built in this
    // order and destroyed in reverse.
    ManualMonotonicClock clock_{10.0};
    ControllerModel model_;
    HapticRenderer renderer_;
    std::unique_ptr<RenderVoiceSet> set_ = std::make_unique<RenderVoiceSet>();
};

// --- Where the sound goes ----------------------------------------------------

struct ShareCase {
    float hz;
    float left;
    float right;
};

TEST(HapticRenderer, EachActuatorPlaysTheVoicePitchAtItsShareAndChannelsOneAndTwoStaySilent)
{
    const ShareCase cases[] = {{80.0F, 0.6F, 0.2F}, {35.0F, 0.0F, 0.5F}, {150.0F, 0.4F, 0.4F}};
    for (const ShareCase& c : cases) {
        // One buffer extra, so that 48000 settled frames remain: 80, 35 or 150 whole cycles.
        const std::vector<float> out = render_one(voice(7, c.hz, c.left, c.right), BUFFER_FRAMES + ONE_SECOND);
        // The first buffer is the voice's rise; measure whole cycles after it.
        const std::span<const float> settled = std::span(out).subspan(BUFFER_FRAMES * HAPTIC_CHANNELS);
        const std::vector<float> left = channel_of(settled, LEFT);
        const std::vector<float> right = channel_of(settled, RIGHT);
        EXPECT_NEAR(amplitude_at(left, c.hz), c.left, 0.01) << c.hz;
        EXPECT_NEAR(amplitude_at(right, c.hz), c.right, 0.01) << c.hz;
        EXPECT_LT(amplitude_at(left, c.hz + 10.0), 0.01) << c.hz;
        for (const std::size_t silent : {0U, 1U}) {
            EXPECT_EQ(peak_of(channel_of(out, silent)), 0.0) << "channel " << silent + 1;
        }
    }
}

TEST(HapticRenderer, LeftAndRightPitchesMayDiffer)
{
    RenderVoice tyres = voice(3, 30.0F, 0.5F, 0.5F);
    tyres.right_hz = 90.0F;
    const std::vector<float> out = render_one(tyres);
    const std::vector<float> left = channel_of(out, LEFT);
    const std::vector<float> right = channel_of(out, RIGHT);
    EXPECT_GT(amplitude_at(left, 30.0), 0.45);
    EXPECT_LT(amplitude_at(left, 90.0), 0.01);
    EXPECT_GT(amplitude_at(right, 90.0), 0.45);
    EXPECT_LT(amplitude_at(right, 30.0), 0.01);
}

// --- No clicks ---------------------------------------------------------------

TEST(HapticRenderer, VoicesStartStopAndChangeLevelWithoutAJump)
{
    // At 100 Hz and full level a sine moves at most 2*pi*100/48000 (0.013)
    // per sample, a level ramp adds a little; a click would jump far more.
    const double smooth_step = 2.0 * std::numbers::pi * 100.0 / HAPTIC_SAMPLE_RATE * 1.5;
    // The factor 1.5 above lifts the limit to about 0.0196. The steepest part is the first rise:
    // 0.0131 from the sine plus 1/240 (0.0042) from an even ramp over one buffer makes 0.0173.
    HapticRenderer renderer;
    std::vector<float> out;
    const auto play = [&](std::vector<RenderVoice> voices, std::size_t frames) {
        const std::vector<float> part = render(renderer, voices, frames);
        out.insert(out.end(), part.begin(), part.end());
    };
    // In turn, voice 1 starts, changes level, is joined by voice 2 and leaves, then voice 2 leaves
    // as well. All parts land in one stream, so the joins, where a click would sit, are measured
    // too.
    play({voice(1, 100.0F, 1.0F, 1.0F)}, 4800);
    play({voice(1, 100.0F, 0.2F, 0.7F)}, 4800);
    play({voice(1, 100.0F, 0.2F, 0.7F), voice(2, 60.0F, 0.3F, 0.3F)}, 4800);
    play({voice(2, 60.0F, 0.3F, 0.3F)}, 4800);
    play({}, 4800);
    EXPECT_LT(largest_step(channel_of(out, LEFT)), smooth_step);
    EXPECT_LT(largest_step(channel_of(out, RIGHT)), smooth_step);
}

TEST(HapticRenderer, SilenceFollowsOneBufferAfterTheLastVoiceEnds)
{
    HapticRenderer renderer;
    const RenderVoice loud = voice(9, 120.0F, 1.0F, 1.0F);
    render(renderer, std::span(&loud, 1), 2400);
    // An empty voice list does not mute at once: the renderer still has to play the voice down
    // from its last level, which takes this one buffer.
    const std::vector<float> fading = render(renderer, {}, BUFFER_FRAMES);
    EXPECT_GT(peak_of(channel_of(fading, LEFT)), 0.0);
    const std::vector<float> after = render(renderer, {}, 2400);
    EXPECT_EQ(peak_of(after), 0.0);
}

// --- Levels from the model ---------------------------------------------------

TEST(HapticRendererWithModel, AnImpactRisesWithItsEnvelopeAndEndsInSilence)
{
    ModelRendering rendering;
    // Punch 0: a 30 ms rise; length 0: 20 ms held; tail 5: a 110 ms fall.
    rendering.apply("IMPACT|power=1|punch=0|length=0|lowHz=80|highHz=80");
    const std::vector<float> out = channel_of(rendering.render_steps(30), LEFT);
    const auto step_rms = [&out](std::size_t step) {
        return rms_of(std::span(out).subspan(step * MODEL_STEP_FRAMES, MODEL_STEP_FRAMES));
    };
    // Steps 0 to 2 are the rise, steps 3 and 4 the hold, steps 5 to 15 the fall. A held full-level
    // sine has an rms of 0.707, but a step holds only 0.8 of an 80 Hz cycle, so its rms moves with
    // the phase and the bound is kept at 0.5.
    EXPECT_LT(step_rms(0), step_rms(1));
    EXPECT_LT(step_rms(1), step_rms(2));
    EXPECT_GT(step_rms(4), 0.5);
    EXPECT_LT(step_rms(12), step_rms(6));
    // 160 ms of envelope (give or take the clock's rounding), then one
    // buffer of fade: silence from 180 ms on.
    EXPECT_EQ(peak_of(std::span(out).subspan(18 * MODEL_STEP_FRAMES)), 0.0);
}

struct RenderGainCase {
    double master_gain;
    const char* low_boost;
    double amplitude;
};

TEST(HapticRendererWithModel, MasterGainAndLowBoostSetTheRenderedLevel)
{
    // The amplitude is 0.4 times the master gain times the boost, which in these rows is 1 + gain
    // / 10 at 40 Hz: the last row gives 0.4 * 0.5 * 1.5 = 0.3.
    const RenderGainCase cases[] = {{1.0, "0", 0.4}, {0.5, "0", 0.2}, {1.0, "10", 0.8}, {0.5, "5", 0.3}};
    for (const RenderGainCase& c : cases) {
        ModelRendering rendering(c.master_gain);
        rendering.apply(std::string("HAPTIC_LOW_BOOST|gain=") + c.low_boost);
        const std::vector<float> out =
            channel_of(rendering.render_steps(101, "ROAD_BUMPS|left=0.4|right=0.4|hz=40|volume=10"), LEFT);
        // 101 steps make 48480 frames; dropping the first step, with the rise, leaves exactly one
        // second. The tests below cut their output the same way.
        const std::span<const float> settled = std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND);
        EXPECT_NEAR(amplitude_at(settled, 40.0), c.amplitude, 0.01) << c.master_gain << " / " << c.low_boost;
    }
}

// --- The mix stays within full scale ----------------------------------------

TEST(HapticRenderer, ThirtyTwoLoudVoicesStayWithinFullScale)
{
    std::vector<RenderVoice> voices;
    for (std::uint32_t index = 0; index < 32; ++index) {
        RenderVoice loud = voice(100 + index, 30.0F + 4.0F * static_cast<float>(index), 1.0F, 1.0F);
        loud.sharpness = index % 2 == 0 ? 1.0F : 0.0F;
        voices.push_back(loud);
    }
    HapticRenderer renderer;
    const std::vector<float> out = render(renderer, voices, ONE_SECOND);
    for (const std::size_t channel : {LEFT, RIGHT}) {
        const std::vector<float> samples = channel_of(out, channel);
        // The two bounds belong together: passing the knee proves that the mix was loud enough to
        // need limiting, so staying at or below 1.0 is not merely the result of quiet input.
        EXPECT_LE(peak_of(samples), 1.0);
        EXPECT_GT(peak_of(samples), HapticRenderer::LIMITER_KNEE);
        // A NaN compares false with everything, so a peak found by comparisons could pass over it;
        // each sample is therefore tested by itself.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); }));
    }
}

TEST(HapticRenderer, BadNumbersInAnyFieldStillGiveBoundedOutput)
{
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    constexpr float INFINITE = std::numeric_limits<float>::infinity();
    float RenderVoice::*const fields[] = {
        &RenderVoice::left,     &RenderVoice::right,       &RenderVoice::left_hz,
        &RenderVoice::right_hz, &RenderVoice::pulse_hz,    &RenderVoice::pulse_depth,
        &RenderVoice::pulse_edge, &RenderVoice::sharpness, &RenderVoice::pitch_noise_hz,
    };
    for (float RenderVoice::*const field : fields) {
        for (const float bad : {NOT_A_NUMBER, INFINITE, -INFINITE, -5.0F, 1e30F}) {
            // Pulse and pitch noise are switched on first, so that a bad pulse_depth, pulse_edge
            // or pitch_noise_hz meets the code that uses it. Nine fields by five values make 45
            // renders of 0.2 s.
            RenderVoice strange = voice(5, 80.0F, 1.0F, 1.0F);
            strange.pulse_hz = 10.0F;
            strange.pulse_depth = 0.5F;
            strange.pitch_noise_hz = 10.0F;
            strange.*field = bad;
            const std::vector<float> out = render_one(strange, 9600);
            // abs(NaN) <= 1 is false, so this one comparison rejects NaN as well as samples beyond
            // full scale.
            const bool bounded =
                std::all_of(out.begin(), out.end(), [](float sample) { return std::abs(sample) <= 1.0F; });
            EXPECT_TRUE(bounded) << "value " << bad;
        }
    }
}

// --- What the new controls sound like ---------------------------------------

// 80 Hz at the limiter (tone 5, rpm at maxRpm); a stutter at `rate` puts
// side bands at 80 +- rate.
TEST(HapticRendererWithModel, PulseRateStuttersTheLimiterAtItsRate)
{
    struct Case {
        const char* pulse_rate;
        double rate_hz;
        double other_rate_hz;
    };
    // The rate follows 4 + 2 * pulseRate Hz. other_rate_hz is the rate of another row and no
    // multiple of the row's own rate, so harmonics of the stutter cannot land on it.
    const Case cases[] = {{"0", 4.0, 14.0}, {"5", 14.0, 24.0}, {"10", 24.0, 4.0}};
    for (const Case& c : cases) {
        ModelRendering rendering;
        const std::string limiter =
            std::string("REV_LIMIT|rpm=8000|maxRpm=8000|volume=5|punch=0|pulseRate=") + c.pulse_rate;
        const std::vector<float> out = channel_of(rendering.render_steps(101, limiter), LEFT);
        const std::span<const float> settled = std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND);
        EXPECT_GT(amplitude_at(settled, 80.0 + c.rate_hz), 0.02) << c.pulse_rate;
        EXPECT_GT(amplitude_at(settled, 80.0 - c.rate_hz), 0.02) << c.pulse_rate;
        EXPECT_LT(amplitude_at(settled, 80.0 + c.other_rate_hz), 0.005) << c.pulse_rate;
    }
}

TEST(HapticRendererWithModel, KerbSpeedSetsTheRidgePulseRate)
{
    struct Case {
        const char* speed_kmh;
        double ridges_hz;
        double other_hz;
    };
    // 54 km/h is 15 m/s and 108 km/h is 30 m/s, so 10 and 20 ridges a second both mean one ridge
    // every 1.5 m. In the first row other_hz is twice the pulse rate, so the pulse must also have
    // almost no second harmonic.
    const Case cases[] = {{"54", 10.0, 20.0}, {"108", 20.0, 10.0}};
    for (const Case& c : cases) {
        ModelRendering rendering;
        const std::string kerbs = std::string("RUMBLE_KERBS|fl=0.5|fr=0.5|hz=80|sharpness=0|speed=") + c.speed_kmh;
        const std::vector<float> out = channel_of(rendering.render_steps(101, kerbs), LEFT);
        const std::span<const float> settled = std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND);
        EXPECT_GT(amplitude_at(settled, 80.0 + c.ridges_hz), 0.05) << c.speed_kmh;
        EXPECT_LT(amplitude_at(settled, 80.0 + c.other_hz), 0.005) << c.speed_kmh;
    }
}

TEST(HapticRendererWithModel, KerbSharpnessAddsHarmonics)
{
    const auto third_harmonic_share = [](const char* sharpness) {
        ModelRendering rendering;
        const std::vector<float> out = channel_of(
            rendering.render_steps(101, std::string("RUMBLE_KERBS|fl=0.5|fr=0.5|hz=40|sharpness=") + sharpness), LEFT);
        const std::span<const float> settled = std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND);
        return amplitude_at(settled, 120.0) / amplitude_at(settled, 40.0);
    };
    EXPECT_LT(third_harmonic_share("0"), 0.001);
    EXPECT_GT(third_harmonic_share("5"), 0.05);
    EXPECT_GT(third_harmonic_share("10"), third_harmonic_share("5"));
}

TEST(HapticRendererWithModel, NoiseRangeWidensTheWheelspinSpectrum)
{
    // The share of the buzz's power within 2 Hz of its 70 Hz pitch.
    const auto share_near_pitch = [](const char* noise_range) {
        ModelRendering rendering;
        const std::string buzz = std::string("WHEELSPIN_BUZZ|left=0.5|right=0.5|hz=70|noiseRange=") + noise_range;
        const std::vector<float> out = channel_of(rendering.render_steps(101, buzz), LEFT);
        const std::span<const float> settled = std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND);
        // A sine of amplitude a has the power a * a / 2, and the rms squared is the power of the
        // whole signal. The five pitches from 68 to 72 Hz can be summed because whole-number
        // pitches are independent over one second.
        double near = 0.0;
        for (int hz = 68; hz <= 72; ++hz) {
            near += std::pow(amplitude_at(settled, hz), 2) / 2.0;
        }
        return near / std::pow(rms_of(settled), 2);
    };
    EXPECT_GT(share_near_pitch("0"), 0.95);
    EXPECT_LT(share_near_pitch("20"), 0.5);
}

TEST(HapticRendererWithModel, VehicleRpmScalingMovesTheLimiterPitchWithTheRevs)
{
    const auto pitch_at = [](const char* revs) {
        ModelRendering rendering;
        const std::string limiter = std::string("REV_LIMIT|maxRpm=8000|rpmPosition=99|fadeRange=20|pulseRate=0|punch=0|"
                                                "vehicleRpmScaling=5|rpm=") +
                                    revs;
        const std::vector<float> out = channel_of(rendering.render_steps(101, limiter), LEFT);
        // pulseRate=0 still stutters at 4 Hz, as the pulse test shows, so the spectrum has side
        // bands; the pitch itself has to be the loudest part between 20 and 200 Hz.
        return test::loudest_hz(std::span(out).subspan(MODEL_STEP_FRAMES, ONE_SECOND), 20, 200);
    };
    EXPECT_EQ(pitch_at("8000"), 80.0);
    // A tenth of the range below the limiter: a quarter lower at scaling 5.
    EXPECT_EQ(pitch_at("7280"), 60.0);
}

TEST(HapticRenderer, TheSameVoicesRenderTheSameStream)
{
    RenderVoice wandering = voice(42, 70.0F, 0.7F, 0.7F);
    wandering.pitch_noise_hz = 25.0F;
    wandering.pulse_hz = 9.0F;
    wandering.pulse_depth = 0.5F;
    // Each call builds its own renderer, and the two streams must be equal sample for sample. So
    // the pitch noise may not draw on the time, a global generator or anything else that outlives
    // one renderer.
    EXPECT_EQ(render_one(wandering, 9600), render_one(wandering, 9600));
}

// --- Voice identity ----------------------------------------------------------

TEST(RenderVoices, IdsFollowTheNameAndInstanceAndTheSetKeepsItsCapacity)
{
    EXPECT_EQ(render_voice_id("ROAD_BUMPS", 0), render_voice_id("ROAD_BUMPS", 0));
    EXPECT_NE(render_voice_id("ROAD_BUMPS", 0), render_voice_id("RUMBLE_KERBS", 0));
    EXPECT_NE(render_voice_id("IMPACT", 1), render_voice_id("IMPACT", 2));

    VoiceLevel impact;
    impact.name = "IMPACT";
    impact.left = 0.5;
    // Five levels more than the set can hold: the surplus is to be dropped without writing past
    // the last slot.
    const std::vector<VoiceLevel> levels(RenderVoiceSet::CAPACITY + 5, impact);
    auto set = std::make_unique<RenderVoiceSet>();
    // The generation belongs to the caller: filling the set must leave it alone.
    set->generation = 7;
    fill_render_voice_set(levels, *set);
    EXPECT_EQ(set->count, RenderVoiceSet::CAPACITY);
    EXPECT_EQ(set->generation, 7U);
    EXPECT_FLOAT_EQ(set->voices.back().left, 0.5F);
}

}  // namespace
}  // namespace orv::ondrel

// The Haptic Viz HUD: the samples taken from the haptic output, their bands,
// the fall-back between repaints, the bar colours, and the spectrum drawn
// into images, also from broken output.
#include "common/clock.h"
#include "hud/haptic_viz_bar_colors.h"
#include "hud/haptic_viz_hud_overlay.h"
#include "hud/haptic_viz_samples.h"
#include "hud/haptic_viz_spectrum.h"
#include "hud/hud_image_checks.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::BACKGROUND;
using test::INF;
using test::NaN;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// The level is a percentage and the sides are fractions of it: level 50 with a side of 0.5 is
// expected as a sample of 0.25.
HapticDebugSpec haptic_output(double level, double left, double right, double frequency)
{
    return HapticDebugSpec{level, left, right, frequency, 0.0};
}

// ---- samples from the haptic output ----

struct SampleCase {
    const char* name;
    std::string effect;
    HapticDebugSpec spec;
    bool sampled;
    // Compared only when `sampled` is true; the silent cases leave it empty.
    HapticVizSample sample;
};

TEST(HapticVizSamples, SidesShareTheLevelAndMonoEffectsShowOnBoth)
{
    // Each side is level / 100 × side, with both factors held to 0 to 1, so 1e9 counts as full and
    // -1e9 as nothing. When both sides are faint, as at 0.008, the effect counts as mono and shows
    // its level on both; a single side of 0.01 is enough to prevent that. Sides that are not
    // numbers are treated as mono too, but a level that is not a number gives no sample at all.
    const std::vector<SampleCase> cases{
        {"stereo", "Tire Limit Load", haptic_output(50, 1.0, 0.5, 90), true, {90, 0.5, 0.25}},
        {"mono", "Tire Limit Load", haptic_output(50, 0, 0, 90), true, {90, 0.5, 0.5}},
        {"one faint side is not mono", "Tire Limit Load", haptic_output(50, 0.01, 0, 90), true, {90, 0.005, 0}},
        {"both sides faint", "Tire Limit Load", haptic_output(50, 0.008, 0.008, 90), true, {90, 0.5, 0.5}},
        {"silent", "Tire Limit Load", haptic_output(0.4, 1, 1, 90), false, {}},
        {"no frequency: the effect's own", "Rumble Kerbs", haptic_output(100, 1, 1, 0), true, {62, 1, 1}},
        {"negative frequency: the effect's own", "Road Bumps", haptic_output(100, 1, 1, -5), true, {48, 1, 1}},
        {"frequency not a number", "Impact - Smashable", haptic_output(100, 1, 1, NaN), true, {112, 1, 1}},
        {"enormous level and sides", "Impacts", haptic_output(1e9, 1e9, -1e9, 10000), true, {10000, 1, 0}},
        {"level not a number", "Impacts", haptic_output(NaN, 1, 1, 58), false, {}},
        {"sides not a number", "Impacts", haptic_output(100, NaN, NaN, 58), true, {58, 1, 1}},
    };
    for (const SampleCase& c : cases) {
        // A new state for each case: only the effect set below makes any output, so one sample at
        // most can come back.
        HapticDebugState debug;
        *debug.specs.get(c.effect) = c.spec;
        const std::vector<HapticVizSample> samples = haptic_viz_samples(debug);
        // Asserted, not expected, because samples[0] is read next.
        ASSERT_EQ(samples.size(), c.sampled ? 1u : 0u) << c.name;
        if (c.sampled) {
            EXPECT_DOUBLE_EQ(samples[0].frequency, c.sample.frequency) << c.name;
            EXPECT_DOUBLE_EQ(samples[0].left, c.sample.left) << c.name;
            EXPECT_DOUBLE_EQ(samples[0].right, c.sample.right) << c.name;
        }
    }
}

TEST(HapticVizSamples, EffectsWithoutAFrequencyOfTheirOwnUse80Hz)
{
    // A known effect has its own frequency; a name that is not known falls back to 80 Hz instead
    // of failing.
    EXPECT_DOUBLE_EQ(haptic_viz_default_frequency("Gear Shift Bite - High Hz"), 128.0);
    EXPECT_DOUBLE_EQ(haptic_viz_default_frequency("Some New Effect"), 80.0);
}

// ---- bands ----

struct BinCase {
    const char* name;
    // Recorded in this order before the band is asked for; they set the span that the 20 bands are
    // spread over.
    std::vector<double> recorded;
    double frequency;
    std::size_t bin;
};

TEST(HapticVizSpectrum, BandsSpreadOverTheFrequenciesSeen)
{
    // A band is (frequency - low) / (high - low) × 19, with halves rounded to the even number.
    // From 20 to 180 Hz, 100 Hz gives 80 / 160 × 19 = 9.5 and so band 10. From 79.5 to 81.5 Hz, 80
    // Hz gives 4.75 and so 5, and 81 Hz gives 14.25 and so 14. With 80 Hz alone recorded, 100 Hz
    // is first brought back to 80 and lands in the middle, not in the top band.
    const std::vector<BinCase> cases{
        {"before any sample: 20 Hz", {}, 20, 0},
        {"before any sample: 100 Hz is 9.5, to the even 10", {}, 100, 10},
        {"before any sample: 180 Hz", {}, 180, 19},
        {"first sample at 80 Hz", {80}, 80, 10},
        {"80 and 81 Hz span 79.5 to 81.5 Hz: 80 Hz", {80, 81}, 80, 5},
        {"80 and 81 Hz span 79.5 to 81.5 Hz: 81 Hz", {80, 81}, 81, 14},
        {"beyond the span is clamped to what was seen", {80}, 100, 10},
        {"48 to 128 Hz, the low end", {48, 128}, 48, 0},
        {"48 to 128 Hz, the middle", {48, 128}, 88, 10},
        {"48 to 128 Hz, the top", {48, 128}, 128, 19},
        {"a span at the lowest frequency stays above 1 Hz", {0.5}, 1, 0},
        {"10 kHz is taken as 400 Hz", {10000, 200}, 400, 19},
        {"not a number", {80}, NaN, 10},
    };
    for (const BinCase& c : cases) {
        // A new spectrum for each case, since every recorded frequency can widen the span for
        // good.
        HapticVizSpectrum spectrum;
        for (const double frequency : c.recorded) {
            spectrum.record({frequency, 0.5, 0.5});
        }
        EXPECT_EQ(spectrum.bin_index(c.frequency), c.bin) << c.name;
    }
}

TEST(HapticVizSpectrum, SampleRaisesItsBandAndThePeaksWhichNeverFall)
{
    HapticVizSpectrum spectrum;
    spectrum.record({80, 0.5, 0.5});
    // Each side keeps its own larger value: 0.3 does not lower the left 0.5, while 0.8 raises the
    // right.
    spectrum.record({80, 0.3, 0.8});
    EXPECT_DOUBLE_EQ(spectrum.bins()[10].left, 0.5);
    EXPECT_DOUBLE_EQ(spectrum.bins()[10].right, 0.8);
    // The first call only starts the clock. The second comes 0.25 s later, long enough to clear
    // the band, so the 0.1 recorded next stands alone instead of losing to the old 0.5.
    spectrum.decay(0.0);
    spectrum.decay(0.25);
    spectrum.record({80, 0.1, 0.1});
    EXPECT_DOUBLE_EQ(spectrum.bins()[10].left, 0.1);
    EXPECT_DOUBLE_EQ(spectrum.left_peak(), 0.5);
    EXPECT_DOUBLE_EQ(spectrum.right_peak(), 0.8);
}

struct DecayCase {
    const char* name;
    double level;
    double gap_seconds;
    double decayed;
};

TEST(HapticVizSpectrum, BandsFallBackWithTheTimeBetweenRepaints)
{
    // A band is multiplied by 1 - 4.8 × gap, which reaches zero after about 0.208 s; that is why
    // 0.21 s clears it. A gap that is zero, negative or not a number leaves the level as it was. A
    // level of 0.004 is cut to zero, while 0.005 falls to about 0.0046 and stays.
    const std::vector<DecayCase> cases{
        {"one 33 ms repaint", 1.0, 0.033, 1.0 - 4.8 * 0.033},
        {"one 16 ms repaint", 0.5, 0.016, 0.5 * (1.0 - 4.8 * 0.016)},
        {"no time passed", 0.5, 0.0, 0.5},
        {"clock went back", 0.5, -1.0, 0.5},
        {"at the silent level", 0.004, 0.016, 0.0},
        {"just above it", 0.005, 0.016, 0.005 * (1.0 - 4.8 * 0.016)},
        {"a 0.21 s gap clears", 1.0, 0.21, 0.0},
        {"a long pause clears", 1.0, 30.0, 0.0},
        {"clock not a number", 0.5, NaN, 0.5},
    };
    for (const DecayCase& c : cases) {
        HapticVizSpectrum spectrum;
        spectrum.record({80, c.level, c.level});
        spectrum.decay(100.0);  // starts the clock, changes nothing
        spectrum.decay(100.0 + c.gap_seconds);
        // The gap is the difference of two clock readings near 100, so it carries a small rounding
        // error and exact equality would be too strict.
        EXPECT_NEAR(spectrum.bins()[10].left, c.decayed, 1e-12) << c.name;
        EXPECT_NEAR(spectrum.bins()[10].right, c.decayed, 1e-12) << c.name;
    }
}

// ---- bar colours ----

struct BarColorCase {
    HapticVizChannel channel;
    std::size_t row;
    QColor color;
};

TEST(HapticVizBarColors, HueDriftsFromTheBottomRowToTheTop)
{
    // The shift is a fraction of the whole colour circle and runs evenly over the rows: 0.105 is
    // 37.8 degrees, from a hue of about 198 to about 236. Only the hue turns: the largest and
    // smallest channels, 115 and 47 on the left and 241 and 15 on the right, keep their values.
    const std::vector<BarColorCase> cases{
        {HapticVizChannel::LEFT, 0, QColor(47, 51, 115)},    // #2f5e73 turned by +0.105
        {HapticVizChannel::LEFT, 19, QColor(47, 115, 93)},   // by -0.105
        {HapticVizChannel::RIGHT, 0, QColor(241, 88, 15)},   // #f1c40f turned by -0.08
        {HapticVizChannel::RIGHT, 19, QColor(178, 241, 15)}, // by +0.08
    };
    for (const BarColorCase& c : cases) {
        EXPECT_EQ(haptic_viz_bar_color(c.channel, c.row), c.color) << c.row;
    }
    EXPECT_EQ(hue_shifted(QColor("#2f5e73"), 1.0), QColor("#2f5e73")) << "a whole turn";
    EXPECT_EQ(hue_shifted(QColor(128, 128, 128), 0.3), QColor(128, 128, 128)) << "grey has no hue";
}

// ---- drawn spectrum ----

constexpr std::size_t TOP_ROW = 0;
// Rows count from the top but bands from the lowest frequency, so band 0 is drawn in row 19 and
// band 10 in row 9.
constexpr std::size_t BOTTOM_ROW = 19;

class HapticVizHudImage : public ::testing::Test {
protected:
    ~HapticVizHudImage() override { window.close_window(); }

    // The effect must be one the state knows, because the result of get() is dereferenced without
    // a check.
    void report(const std::string& effect, const HapticDebugSpec& spec) { *state.haptic_debug.specs.get(effect) = spec; }

    // The bar's length in design units along the middle of its row,
    // measured from the zero line outward.
    static double bar_length(const QImage& image, HapticVizChannel channel, std::size_t row)
    {
        // Only pixels of exactly this colour are counted, so the frame, the zero lines and blended
        // edges add nothing to the length.
        const QColor color = haptic_viz_bar_color(channel, row);
        const QRectF full = channel == HapticVizChannel::LEFT ? HapticVizHudOverlay::full_left_bar(row)
                                                              : HapticVizHudOverlay::full_right_bar(row);
        const int y = static_cast<int>(full.center().y() * PIXELS_PER_UNIT);
        int pixels = 0;
        for (int x = 0; x < image.width(); ++x) {
            pixels += image.pixelColor(x, y) == color ? 1 : 0;
        }
        // Two pixels make one unit, so lengths come in steps of 0.5: 27 pixels are 13.5 units.
        return pixels / PIXELS_PER_UNIT;
    }

    ManualMonotonicClock clock{5.0};
    ScaledState state{"Haptic Viz"};
    // Declared last because it takes both the state and the clock, which must outlive it.
    HapticVizHudOverlay window{state, clock};
};

TEST_F(HapticVizHudImage, FrameLinesAndEmptySpectrum)
{
    ASSERT_EQ(window.size(), QSize(136, 320));
    const QImage image = window.render_image();
    // These coordinates are pixels, not design units: the centre line at 68 is unit 34, and the
    // zero lines at 60 and 76 are units 30 and 38, four to either side.
    EXPECT_EQ(image.pixelColor(0, 0), QColor("#252c35")) << "frame";
    EXPECT_EQ(image.pixelColor(68, 100), QColor("#3a4652")) << "centre line";
    EXPECT_EQ(image.pixelColor(60, 100), QColor("#252c35")) << "left zero line";
    EXPECT_EQ(image.pixelColor(76, 100), QColor("#252c35")) << "right zero line";
    EXPECT_EQ(image.pixelColor(20, 100), BACKGROUND);
    EXPECT_EQ(image.pixelColor(110, 100), BACKGROUND);
    // The frame's right and bottom edges lie on the last whole design
    // unit but one: the last unit stays background.
    EXPECT_EQ(image.pixelColor(134, 100), QColor("#252c35")) << "frame";
    EXPECT_EQ(image.pixelColor(68, 318), QColor("#252c35")) << "frame";
    EXPECT_EQ(image.pixelColor(135, 100), BACKGROUND);
}

TEST_F(HapticVizHudImage, LowestAndHighestFrequenciesFillTheBottomAndTopRows)
{
    report("Road Bumps", haptic_output(100, 1, 1, 0));                 // 48 Hz, full on both sides
    report("Gear Shift Bite - High Hz", haptic_output(50, 1, 0, 0));   // 128 Hz, half, left only
    // The first repaint bins 128 Hz before 48 Hz widens the range; the
    // second, at the same instant so nothing falls back, bins both ends.
    window.render_image();
    const QImage image = window.render_image();
    // A full bar is 27 units long on the left and 26 on the right. Half a level on the left gives
    // 13.5, and the right side of that effect stays empty because one loud side rules out mono.
    EXPECT_DOUBLE_EQ(bar_length(image, HapticVizChannel::LEFT, BOTTOM_ROW), 27.0);
    EXPECT_DOUBLE_EQ(bar_length(image, HapticVizChannel::RIGHT, BOTTOM_ROW), 26.0);
    EXPECT_DOUBLE_EQ(bar_length(image, HapticVizChannel::LEFT, TOP_ROW), 13.5);
    EXPECT_DOUBLE_EQ(bar_length(image, HapticVizChannel::RIGHT, TOP_ROW), 0.0);
}

struct GapCase {
    const char* name;
    double gap_seconds;
    double left_length;
};

TEST_F(HapticVizHudImage, SilentSpectrumFallsBackAndClearsAfterAGap)
{
    // After 33 ms the factor is 1 - 4.8 × 0.033 = 0.8416, which leaves about 22.7 of the 27 units.
    const std::vector<GapCase> cases{
        {"33 ms later", 0.033, 27.0 * (1.0 - 4.8 * 0.033)},
        {"0.21 s later", 0.21, 0.0},
    };
    for (const GapCase& c : cases) {
        // Each case has its own state and window, so no band or span is left from the case before.
        // The clock is shared and simply runs on, since only the gap counts.
        ScaledState fresh("Haptic Viz");
        HapticVizHudOverlay viz(fresh, clock);
        *fresh.haptic_debug.specs.get("Tire Limit Load") = haptic_output(100, 1, 1, 80);
        viz.render_image();
        // Silences the effect, so the second repaint has nothing to record and shows only what is
        // left after the fall-back.
        fresh.haptic_debug.specs = HapticDebugState::default_specs();
        clock.advance_seconds(c.gap_seconds);
        const QImage image = viz.render_image();
        // 80 Hz alone is band 10, drawn in row 9.
        EXPECT_NEAR(bar_length(image, HapticVizChannel::LEFT, 9), c.left_length, 0.5) << c.name;
        // The fixture's destructor closes only its own window.
        viz.close_window();
    }
}

// Whether a pixel lies where some bar may be drawn at full level.
bool inside_a_bar_area(int x, int y)
{
    const QPointF point((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
    for (std::size_t row = 0; row < HapticVizSpectrum::BIN_COUNT; ++row) {
        if (HapticVizHudOverlay::full_left_bar(row).contains(point) ||
            HapticVizHudOverlay::full_right_bar(row).contains(point)) {
            return true;
        }
    }
    return false;
}

int bar_pixels_outside_the_bar_areas(const QImage& image)
{
    // The colours of all rows on both sides, collected once so that each pixel needs one lookup.
    // The slower area test then runs only for pixels that have a bar's colour.
    std::set<QRgb> bar_colors;
    for (std::size_t row = 0; row < HapticVizSpectrum::BIN_COUNT; ++row) {
        bar_colors.insert(haptic_viz_bar_color(HapticVizChannel::LEFT, row).rgba());
        bar_colors.insert(haptic_viz_bar_color(HapticVizChannel::RIGHT, row).rgba());
    }
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (bar_colors.contains(image.pixel(x, y)) && !inside_a_bar_area(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(HapticVizHudImage, BrokenOutputDrawsBarsOnlyWhereBarsBelong)
{
    // The specs cover levels, sides and frequencies that are too large, negative, tiny or not
    // finite.
    const std::vector<HapticDebugSpec> broken{
        haptic_output(1e9, 1e9, 1e9, 0),      haptic_output(100, 1, 1, 10000), haptic_output(NaN, NaN, NaN, NaN),
        haptic_output(INF, INF, -INF, -INF), haptic_output(100, -1, 2, 1e-9), haptic_output(-1e9, 1, 1, 80),
    };
    for (const HapticDebugSpec& spec : broken) {
        for (auto& [effect, reported] : state.haptic_debug.specs) {
            reported = spec;
        }
        // A normal frame, a repaint at the same instant and a gap long enough to clear the bands.
        // The window is kept throughout, so a span widened by one broken spec is still in use for
        // the next.
        for (const double step : {0.033, 0.0, 0.3}) {
            clock.advance_seconds(step);
            ASSERT_EQ(bar_pixels_outside_the_bar_areas(window.render_image()), 0);
        }
    }
    // Ends with a finite time again, and an earlier one than the clock had reached, so the window
    // must get through both a broken clock and one that went back.
    for (const double time : {NaN, INF, -INF, 5.0}) {
        clock.set_seconds(time);
        EXPECT_EQ(bar_pixels_outside_the_bar_areas(window.render_image()), 0) << "clock at " << time;
    }
    for (const HapticVizBin& bin : window.spectrum().bins()) {
        // Comparisons with NaN are false, so a band that is not a number fails here as well.
        EXPECT_TRUE(bin.left >= 0.0 && bin.left <= 1.0 && bin.right >= 0.0 && bin.right <= 1.0);
    }
}

}  // namespace
}  // namespace orv

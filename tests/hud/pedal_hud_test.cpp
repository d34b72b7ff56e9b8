// The Pedal HUD: pedal levels from raw and broken readings, and the bars
// drawn into images: base colour up to the recommended level, amber beyond
// it under a white mark, nothing outside the two bars.
#include "hud/hud_image_checks.h"
#include "hud/pedal_hud_bar.h"
#include "hud/pedal_hud_overlay.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace orv {
namespace {

using test::BACKGROUND;
using test::INF;
using test::NaN;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// Both sample columns run through the middle of a bar, well away from its side frames, so
// antialiasing at the edges cannot mix into a sampled colour.
constexpr double BRAKE_MIDDLE_X = PedalHudOverlay::BRAKE_BAR_LEFT + PEDAL_BAR_WIDTH / 2.0;
constexpr double THROTTLE_MIDDLE_X = PedalHudOverlay::THROTTLE_BAR_LEFT + PEDAL_BAR_WIDTH / 2.0;

// The bar samples are compared for exact equality, with no tolerance per channel, so a colour
// changed in the painter has to be changed here as well.
const QColor BRAKE_RED("#BD1051");
const QColor THROTTLE_TEAL("#13AC96");
const QColor AMBER("#AD8300");
const QColor WHITE_MARK("#eef3f4");
const QColor FRAME("#252c35");

// Scales a design point to image pixels and floors it, which picks the pixel containing the point.
// Fractions such as 35.25 or 158.75 therefore land inside that design unit and not on its
// neighbour.
QColor pixel_at(const QImage& image, double design_x, double design_y)
{
    return image.pixelColor(static_cast<int>(std::floor(design_x * PIXELS_PER_UNIT)),
                            static_cast<int>(std::floor(design_y * PIXELS_PER_UNIT)));
}

// ---- levels ----

struct LevelCase {
    const char* name;
    double pedal_byte;
    double recommended;
    double value;
    double shown_recommended;
};

TEST(PedalHudLevels, PedalBytesAndRecommendationsStayWithinTheBar)
{
    // Each level is limited to 0..1 on its own. The pedal is divided by 255 first, so 200 gives
    // about 0.784, while the recommendation already is a fraction. NaN becomes 0 and an infinity
    // goes to the end of the range on its side. The window test below expects infinite readings to
    // draw no pedal, so that choice is made outside this function.
    const std::vector<LevelCase> cases{
        {"200 of 255", 200.0, 0.5, 200.0 / 255.0, 0.5},
        {"full pedal", 255.0, 1.0, 1.0, 1.0},
        {"negative pedal", -40.0, -0.2, 0.0, 0.0},
        {"huge pedal", 1e9, 1e9, 1.0, 1.0},
        {"not a number", NaN, NaN, 0.0, 0.0},
        {"infinities", INF, -INF, 1.0, 0.0},
    };
    for (const LevelCase& c : cases) {
        const PedalBarLevels levels = pedal_bar_levels(c.pedal_byte, c.recommended);
        EXPECT_DOUBLE_EQ(levels.value, c.value) << c.name;
        EXPECT_DOUBLE_EQ(levels.recommended, c.shown_recommended) << c.name;
    }
}

// ---- one bar drawn ----

// A design-unit point in the middle column of the brake bar and the colour
// expected there.
struct Sample {
    const char* what;
    double y;
    QColor color;
};

struct PedalBarCase {
    const char* name;
    PedalBarLevels levels;
    std::vector<Sample> samples;
};

// Paints one bar without a window or telemetry, so a case can set both levels directly. The image
// starts out transparent, which means that a sample expecting BACKGROUND also proves that the bar
// paints its own empty part.
QImage painted_brake_bar(const PedalBarLevels& levels)
{
    QImage image(static_cast<int>(PedalHudOverlay::WIDTH * PIXELS_PER_UNIT),
                 static_cast<int>(PedalHudOverlay::HEIGHT * PIXELS_PER_UNIT), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here the painter works in design units. pixel_at multiplies by the same factor, so the
    // two have to stay in step.
    painter.scale(PIXELS_PER_UNIT, PIXELS_PER_UNIT);
    paint_pedal_bar(painter, PedalHudOverlay::BRAKE_BAR_LEFT, levels, BRAKE_RED);
    return image;
}

TEST(PedalHudBar, PedalBeyondTheRecommendationShowsInAmberAboveAWhiteMark)
{
    const double brake_200 = 200.0 / 255.0;  // fill up to 159 - 124 = 35
    // Amber and the white mark appear only where the pedal exceeds the recommendation; with equal
    // levels the line at 80 keeps the frame colour. In the third case the excess is 0.001 of a bar
    // that ends at 159, about 0.16 of a unit, which would round to no height, yet one unit of
    // amber must still show above the mark.
    const std::vector<PedalBarCase> cases{
        {"brake 200 recommended 0.5",
         {brake_200, 0.5},
         {{"base colour below the recommendation", 120.0, BRAKE_RED},
          {"white mark at half height, over the half line", 80.0, WHITE_MARK},
          {"amber between", 56.0, AMBER},
          {"amber up to the pedal", 35.25, AMBER},
          {"empty above the pedal", 20.0, BACKGROUND}}},
        {"recommendation equal to the pedal",
         {brake_200, brake_200},
         {{"base colour low", 120.0, BRAKE_RED},
          {"base colour high", 56.0, BRAKE_RED},
          {"no white mark at the pedal's level", 35.25, BRAKE_RED},
          {"half line", 80.0, FRAME},
          {"empty above the pedal", 20.0, BACKGROUND}}},
        {"amber one unit high where rounding leaves none",
         {0.5 + 0.001, 0.5},
         {{"amber above the mark", 79.25, AMBER}, {"white mark", 80.0, WHITE_MARK}}},
        {"nothing recommended",
         {brake_200, 0.0},
         {{"amber from the bottom", 120.0, AMBER}, {"white mark on the bottom edge", 158.75, WHITE_MARK}}},
        {"no pedal", {0.0, 0.0}, {{"empty", 120.0, BACKGROUND}, {"frame, no mark, on the bottom edge", 158.75, FRAME}}},
    };
    for (const PedalBarCase& c : cases) {
        const QImage image = painted_brake_bar(c.levels);
        for (const Sample& sample : c.samples) {
            EXPECT_EQ(pixel_at(image, BRAKE_MIDDLE_X, sample.y), sample.color) << c.name << ": " << sample.what;
        }
    }
}

// ---- the window ----

class PedalHudImage : public ::testing::Test {
protected:
    // Closes the window while both members still exist. The window is declared after the state it
    // refers to, so it is also destroyed first.
    ~PedalHudImage() override { window.close_window(); }

    // An empty optional stands for a reading that the telemetry lacks. Other telemetry fields keep
    // what the test gave them, so slip and speed must be set before this call.
    QImage paint(std::optional<float> brake, std::optional<float> throttle)
    {
        state.telemetry.last_brake = brake;
        state.telemetry.last_throttle = throttle;
        return window.render_image();
    }

    ScaledState state{"Pedal"};
    PedalHudOverlay window{state};
};

TEST_F(PedalHudImage, WindowHasThePedalHudsSize)
{
    EXPECT_EQ(window.size(), QSize(136, 320));
}

TEST_F(PedalHudImage, BrakeLeftAndThrottleRightFromTheTelemetry)
{
    // Standing still: nothing can slip, so each recommendation is the pedal.
    const QImage image = paint(200.0f, 255.0f);
    // A brake of 200 fills up to 35, so 40 is inside the fill and 30 is above it. Red at 40 also
    // shows that nothing counts as beyond the recommendation.
    EXPECT_EQ(pixel_at(image, BRAKE_MIDDLE_X, 40.0), BRAKE_RED);
    EXPECT_EQ(pixel_at(image, BRAKE_MIDDLE_X, 30.0), BACKGROUND);
    // 255 is the full pedal, so the throttle colour has to reach from near the top edge down to
    // near the bottom edge.
    EXPECT_EQ(pixel_at(image, THROTTLE_MIDDLE_X, 2.0), THROTTLE_TEAL);
    EXPECT_EQ(pixel_at(image, THROTTLE_MIDDLE_X, 157.0), THROTTLE_TEAL);
}

// Whether any pixel is painted between the two bars or beyond their outer
// frames (antialiasing of the frames included).
int pixels_off_the_bars(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The pixel's centre decides which column of the design it belongs to. The limits
            // leave the gap from 30.5 to 36.5 and everything outside 0.5 to 66.5 as places where
            // no paint may appear.
            const double design_x = (x + 0.5) / PIXELS_PER_UNIT;
            const bool on_brake = design_x > 0.5 && design_x < 30.5;
            const bool on_throttle = design_x > 36.5 && design_x < 66.5;
            if (qAlpha(image.pixel(x, y)) != 0 && !on_brake && !on_throttle) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(PedalHudImage, BrokenPedalsDrawWithinTheBars)
{
    const float nan = std::nanf("");
    const std::vector<std::optional<float>> readings{nan, INFINITY, -INFINITY, 1e9f, -1e9f, -1.0f, std::nullopt};
    for (const std::optional<float>& reading : readings) {
        state.telemetry.last_speed = 120.0f;  // fast enough for the recommendations to work
        // The slip values take the same broken reading as the pedals, so the recommendation is
        // computed from bad input too.
        state.telemetry.last_tire_slip_ratio_fl = reading;
        state.telemetry.last_tire_combined_slip_rr = reading;
        const QImage image = paint(reading, reading);
        EXPECT_EQ(pixels_off_the_bars(image), 0) << (reading ? *reading : -0.0f);
        // The infinities read as no pedal, like a missing value.
        const bool full = reading && std::isfinite(*reading) && *reading > 255.0f;
        // Of these readings only 1e9 is finite and above 255, so it alone fills the bar. The
        // sample at 120 lies low in the bar. In the failure message a missing reading prints as
        // -0.
        EXPECT_EQ(pixel_at(image, BRAKE_MIDDLE_X, 120.0), full ? BRAKE_RED : BACKGROUND)
            << (reading ? *reading : -0.0f);
    }
}

}  // namespace
}  // namespace orv

// The RPM HUD: the values all three styles draw from, and each style drawn
// into an image and sampled where its geometry puts the zones, segments,
// needles and markers.
#include "hud/rpm_digital_bar_painter.h"
#include "hud/rpm_hud_overlay.h"
#include "hud/rpm_hud_values.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>

namespace orv {
namespace {

using test::INF;
using test::NaN;

// Any value would do, as long as the current car and the learned guide carry the same one.
constexpr std::int64_t CAR = 1234;

// Builds input in which the raw and the displayed rpm agree; tests that need them to differ, or
// need an idle speed or a road speed, set those fields afterwards. A guide of 0 means that there
// is none, so no shift marker is expected.
RpmHudReadings readings(double max_rpm, double displayed_rpm, double guide_rpm = 0.0)
{
    RpmHudReadings each;
    each.max_rpm = max_rpm;
    each.displayed_rpm = displayed_rpm;
    each.guide_rpm = guide_rpm;
    each.rpm = displayed_rpm;
    each.gear = 3;
    each.speed_unit = "km/h";
    return each;
}

// Allows 3 steps per channel for blending and rounding, but demands full opacity. The tolerance is
// narrow enough to keep the closest dark tones apart: #151a20 and #20272f differ by at least 11 in
// each channel.
bool same_colour(const QColor& actual, const char* expected)
{
    const QColor wanted(expected);
    return actual.alpha() == 255 && std::abs(actual.red() - wanted.red()) <= 3 &&
           std::abs(actual.green() - wanted.green()) <= 3 && std::abs(actual.blue() - wanted.blue()) <= 3;
}

// The pixel holding a design point (at scale 1 a pixel covers x to x + 1).
QPoint pixel_at(double x, double y)
{
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

// A point of the round gauges' 160 × 160 design: degrees counter-clockwise
// from +x with y up, around the centre (80, 80).
QPoint on_gauge(double degrees, double radius)
{
    // The sine is subtracted because image rows count downwards. For example, 90° at radius 30
    // gives (80, 50), straight above the centre.
    const double radians = degrees * std::numbers::pi / 180.0;
    return pixel_at(80.0 + radius * std::cos(radians), 80.0 - radius * std::sin(radians));
}

// The angles in the samples follow from the scale: 0 rpm lies at 240° and the maximum at 0°,
// running clockwise. An rpm therefore sits at 240 - 240 × rpm / maximum, which puts 6000 of 8000
// at 60°.
struct GaugeSample {
    double degrees;
    double radius;
    const char* color;  // nullptr: fully transparent
    const char* what;
};

void expect_gauge_shows(const QImage& image, std::initializer_list<GaugeSample> samples)
{
    for (const GaugeSample& each : samples) {
        const QColor actual = image.pixelColor(on_gauge(each.degrees, each.radius));
        if (each.color == nullptr) {
            EXPECT_EQ(actual.alpha(), 0) << each.what;
        } else {
            EXPECT_TRUE(same_colour(actual, each.color)) << each.what << ": " << actual.name().toStdString();
        }
    }
}

// The middle of bar segment `index` in the Digital Bar's 500 × 96 design.
QPoint segment_middle(int index)
{
    // Segments repeat every 8.2 units from 58, so 40 of them span 328. The 3.6 is half of a
    // segment's painted width, which leaves a gap of 1 before the next. Index 34 gives x = 340.4,
    // hence pixel 340.
    return pixel_at(58.0 + index * 8.2 + 3.6, 48.0);
}

int pixels_of(const QImage& image, const QRect& area, const char* color)
{
    int count = 0;
    // QRect's bottom() and right() name the last row and column inside the rectangle, so both
    // loops include them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += same_colour(image.pixelColor(x, y), color) ? 1 : 0;
        }
    }
    return count;
}

// Goes straight from readings to values to painter, without the window's rpm filter or scaling.
// One design unit is one pixel here, so segment_middle can be used on the image as it is.
QImage digital_bar_image(const RpmHudReadings& input)
{
    QImage image(500, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_rpm_digital_bar(painter, rpm_hud_values(input));
    return image;
}

TEST(RpmHudValues, EightThousandRpmZones)
{
    // The expected zones are fixed shares of the maximum: 0.85 × 8000 = 6800 for the shift and red
    // starts, and 0.96 × 8000 = 7680 for the classic red zone. On the bar, 0.85 × 40 segments
    // gives index 34.
    const RpmHudValues values = rpm_hud_values(readings(8000.0, 0.0));
    EXPECT_DOUBLE_EQ(values.scale_max_rpm, 8000.0);
    EXPECT_EQ(values.tick_count, 9) << "ticks 0 to 8";
    EXPECT_DOUBLE_EQ(values.classic_shift_start * 8000.0, 6800.0);
    EXPECT_DOUBLE_EQ(values.classic_red_start * 8000.0, 7680.0);
    EXPECT_DOUBLE_EQ(values.red_start * 8000.0, 6800.0);
    EXPECT_EQ(values.digital_red_start_index, 34);
}

TEST(RpmHudValues, WithoutAMaximumTheZonesComeFromOneRpm)
{
    // The scale never gets shorter than 1000 rpm here, even for a maximum of 900. The segment
    // index still comes out as 34, so it cannot be derived from red_start, which for a maximum of
    // 0 is only 0.00085 of the scale.
    for (const double unknown : {0.0, -5000.0, NaN, 900.0}) {
        const RpmHudValues values = rpm_hud_values(readings(unknown, 0.0));
        EXPECT_EQ(values.digital_red_start_index, 34) << unknown;
        EXPECT_DOUBLE_EQ(values.scale_max_rpm, 1000.0) << unknown;
    }
    const RpmHudValues values = rpm_hud_values(readings(0.0, 0.0));
    EXPECT_DOUBLE_EQ(values.max_rpm, 1.0);
    EXPECT_DOUBLE_EQ(values.classic_shift_start, 0.85 / 1000.0);
    EXPECT_DOUBLE_EQ(values.classic_red_start, 0.96 / 1000.0);
    EXPECT_DOUBLE_EQ(values.red_start, 0.85 / 1000.0);
}

TEST(RpmHudValues, LitSegmentsAndTheShiftMarker)
{
    // At 8000 rpm each of the 40 segments stands for 200 rpm and a started segment counts as lit:
    // 200 lights one, 201 lights two. The marker needs a guide above 0 and a displayed rpm
    // strictly below it, so at exactly 6000 it is already hidden.
    const struct {
        double displayed;
        double guide;
        int lit;
        bool marker;
    } cases[] = {
        {0.0, 0.0, 0, false},     {1.0, 0.0, 1, false},     {200.0, 0.0, 1, false},  {201.0, 0.0, 2, false},
        {4000.0, 0.0, 20, false}, {8000.0, 0.0, 40, false}, {9e9, 0.0, 40, false},   {NaN, 0.0, 0, false},
        {-50.0, 0.0, 0, false},   {5000.0, 6000.0, 25, true}, {6000.0, 6000.0, 30, false},
        {7000.0, 6000.0, 35, false},
    };
    for (const auto& each : cases) {
        const RpmHudValues values = rpm_hud_values(readings(8000.0, each.displayed, each.guide));
        EXPECT_EQ(values.digital_lit_segments, each.lit) << each.displayed;
        EXPECT_EQ(values.digital_marker_visible, each.marker) << each.displayed << " against " << each.guide;
    }
}

TEST(RpmHudValues, GearTextAndColour)
{
    // Gear 0 and a missing gear both read as reverse, and 11 as a dash. Yellow includes the limit
    // itself, so 6800 of 8000 already has it.
    const struct {
        std::optional<std::int64_t> gear;
        double rpm;
        const char* text;
        const char* color;
    } cases[] = {
        {0, 3000.0, "R", "#eef3f4"},
        {std::nullopt, 3000.0, "R", "#eef3f4"},
        {11, 3000.0, "-", "#eef3f4"},
        {4, 6800.0, "4", "#f1c40f"},
        {4, 6790.0, "4", "#eef3f4"},
    };
    for (const auto& each : cases) {
        RpmHudReadings input = readings(8000.0, each.rpm);
        input.gear = each.gear;
        // The idle speed must not shift the yellow limit. Measured from idle, 85 % would lie at
        // 800 + 0.85 × 7200 = 6920, and the case at 6800 would fail.
        input.idle_rpm = 800.0;
        const RpmHudValues values = rpm_hud_values(input);
        EXPECT_EQ(values.gear_text, QString::fromUtf8(each.text));
        EXPECT_EQ(values.gear_color, QString::fromUtf8(each.color)) << each.rpm;
    }
}

TEST(RpmHudValues, SpeedAndRpmTexts)
{
    // Exact halves round to the even number: 6543.5 becomes 6544, but 6542.5 becomes 6542. Finite
    // speeds are held between 0 and 999, while NaN and infinity read as 0 and not as the upper
    // limit.
    const struct {
        const char* unit;
        double speed_kmh;
        double rpm;
        const char* speed;
        const char* label;
        const char* short_label;
        const char* rpm_text;
    } cases[] = {
        {"km/h", 123.4, 6543.5, "123", "km/h", "km", "6544"},
        {"mph", 100.0, 6542.5, "62", "mph", "mph", "6542"},
        {"km/h", 5000.0, -20.0, "999", "km/h", "km", "0"},
        {"km/h", -30.0, NaN, "0", "km/h", "km", "0"},
        {"mph", INF, INF, "0", "mph", "mph", "0"},
    };
    for (const auto& each : cases) {
        RpmHudReadings input = readings(8000.0, 0.0);
        input.speed_unit = each.unit;
        input.speed_kmh = each.speed_kmh;
        input.rpm = each.rpm;
        const RpmHudValues values = rpm_hud_values(input);
        EXPECT_EQ(values.speed_text, QString::fromUtf8(each.speed)) << each.speed_kmh;
        EXPECT_EQ(values.speed_label, QString::fromUtf8(each.label));
        EXPECT_EQ(values.short_speed_label, QString::fromUtf8(each.short_label));
        EXPECT_EQ(values.rpm_text, QString::fromUtf8(each.rpm_text)) << each.rpm;
    }
}

TEST(RpmHudValues, CorruptTelemetryStaysWithinTheScale)
{
    // 3.4e38 is close to the largest float, so it stands for a reading that is finite and still
    // absurd. The limit of 31 ticks fits a scale of 30 000 rpm with one tick per thousand plus the
    // one at 0.
    for (const double bad : {NaN, INF, -INF, -1e9, 1e30, 3.4e38}) {
        RpmHudReadings input = readings(bad, bad, bad);
        input.rpm = bad;
        input.idle_rpm = bad;
        input.speed_kmh = bad;
        const RpmHudValues values = rpm_hud_values(input);
        EXPECT_TRUE(std::isfinite(values.scale_max_rpm)) << bad;
        EXPECT_GE(values.ratio, 0.0);
        EXPECT_LE(values.ratio, 1.0);
        EXPECT_GE(values.guide_ratio, 0.0);
        EXPECT_LE(values.guide_ratio, 1.0);
        EXPECT_LE(values.tick_count, 31) << "no more ticks than any engine needs";
        EXPECT_LE(values.speed_text.size(), 3);
        EXPECT_LE(values.rpm_text.size(), 5) << "no engine revs past 30 000";
        EXPECT_GE(values.classic_red_start, values.classic_shift_start);
        EXPECT_LE(values.classic_red_start, 1.0);
    }
}

class RpmHudWindowTest : public testing::Test {
protected:
    // The window member has already been built when this body runs, so these settings reach it
    // only through the later sync_to_state and render_image calls.
    RpmHudWindowTest()
    {
        state.hud.items.get("RPM")->enabled = true;
        state.telemetry.last_max_rpm = 8000.0F;
        state.telemetry.last_gear = 3;
    }

    ~RpmHudWindowTest() override { window.close_window(); }

    // One repaint in `style`, after the window took that style's size.
    QImage paint(const char* style)
    {
        state.hud.rpm_style = style;
        window.sync_to_state();
        return window.render_image();
    }

    // Sets both car ordinals to the same value, so that the learned peak belongs to the car being
    // driven.
    void learn_shift_guide(double rpm)
    {
        state.telemetry.last_car_ordinal = CAR;
        state.telemetry.rpm_hud_peak_guide_car_ordinal = CAR;
        state.telemetry.rpm_hud_peak_guide_rpm = rpm;
    }

    AppState state;
    RpmHudOverlay window{state};
};

TEST_F(RpmHudWindowTest, TheStyleChoosesTheWindowSize)
{
    paint(RpmHudOverlay::DIGITAL_BAR_STYLE);
    // The 500 × 96 design is drawn 240 wide, a factor of 0.48, which makes 46.08 and so 46 pixels
    // of height. A scale of 200 doubles both sides.
    EXPECT_EQ(window.size(), QSize(240, 46));
    paint(RpmHudOverlay::CLASSIC_STYLE);
    EXPECT_EQ(window.size(), QSize(160, 160));
    paint(RpmHudOverlay::MODERN_STYLE);
    EXPECT_EQ(window.size(), QSize(160, 160));
    state.hud.items.get("RPM")->scale = 200;
    paint(RpmHudOverlay::DIGITAL_BAR_STYLE);
    EXPECT_EQ(window.size(), QSize(480, 92));
}

TEST_F(RpmHudWindowTest, EachRepaintAdvancesTheRpmFilterOnce)
{
    state.telemetry.rpm_hud_display_rpm = 1000.0;
    state.telemetry.last_rpm = 3000.0F;
    paint(RpmHudOverlay::CLASSIC_STYLE);
    // 1000 + 0.45 × (3000 - 1000) = 1900. A second step within the same repaint would give 2395,
    // so syncing and rendering together may advance the filter only once.
    EXPECT_DOUBLE_EQ(*state.telemetry.rpm_hud_display_rpm, 1900.0) << "one step of 45 % toward the reading";
}

TEST_F(RpmHudWindowTest, ClassicZonesAndSeeThroughCentre)
{
    const QImage image = paint(RpmHudOverlay::CLASSIC_STYLE);
    ASSERT_EQ(image.size(), QSize(160, 160));
    // With 8000 rpm at 0°, the shift zone starts at 36° (6800) and the red zone at 9.6° (7680),
    // running on to -7°. The low band likewise begins a little before 0 rpm, beyond 240°. The last
    // sample falls on pixel (2, 2), in the window's corner.
    expect_gauge_shows(image, {{20.0, 72.0, "#805200", "shift zone, 6800 to 7680"},
                               {5.0, 74.0, "#8C0437", "red zone from 7680"},
                               {-4.0, 74.0, "#8C0437", "red zone 7° past the end"},
                               {-10.0, 74.0, "#151a20", "face beyond the red zone"},
                               {100.0, 72.0, "#20272f", "low band"},
                               {243.0, 72.0, "#20272f", "low band before 0"},
                               {90.0, 30.0, nullptr, "the centre is erased"},
                               {135.0, 110.0, nullptr, "outside the face"}});
}

TEST_F(RpmHudWindowTest, ClassicNeedleAndShiftGuide)
{
    state.telemetry.last_rpm = 4000.0F;
    learn_shift_guide(6000.0);
    const QImage image = paint(RpmHudOverlay::CLASSIC_STYLE);
    // The first repaint has no earlier displayed rpm and must show the reading in full. A 45 %
    // step up from 0 would leave the needle at 1800 rpm, or 186°, and not at 120°.
    expect_gauge_shows(image, {{120.0, 45.0, "#f1c40f", "needle at half the scale"},
                               {60.0, 45.0, "#ff304f", "guide at 6000 of 8000"}});
}

TEST_F(RpmHudWindowTest, ClassicGearTurnsYellowFromEightyFivePercent)
{
    // Covers columns 70 to 90 and rows 66 to 94 around the gauge's centre. Counting pixels over an
    // area avoids depending on the exact shape of the font's digit.
    const QRect gear_middle(70, 66, 21, 29);
    state.telemetry.last_rpm = 4000.0F;
    const QImage normal = paint(RpmHudOverlay::CLASSIC_STYLE);
    EXPECT_GT(pixels_of(normal, gear_middle, "#eef3f4"), 20);
    EXPECT_EQ(pixels_of(normal, gear_middle, "#f1c40f"), 0);

    // One filter step from 4000 brings the displayed rpm only to 5350, still below 6800. The gear
    // must turn yellow all the same, so its colour follows the raw reading and not the needle.
    state.telemetry.last_rpm = 7000.0F;
    const QImage shifting = paint(RpmHudOverlay::CLASSIC_STYLE);
    EXPECT_GT(pixels_of(shifting, gear_middle, "#f1c40f"), 20);
}

TEST_F(RpmHudWindowTest, ClassicTrailKeepsOnlyFortyTwoDegrees)
{
    state.telemetry.last_max_rpm = 20000.0F;
    state.telemetry.last_rpm = 0.0F;
    // This repaint is needed for its effect on the state: it puts the needle at 240°, where the
    // trail of the next one starts. With the needle then at 156°, a trail of 42° ends at 198°,
    // between the samples at 195° and 205°.
    paint(RpmHudOverlay::CLASSIC_STYLE);
    // A jump of more than 6000 rpm is shown at once: the needle moves 84°,
    // from 240° to 156°.
    state.telemetry.last_rpm = 7000.0F;
    const QImage image = paint(RpmHudOverlay::CLASSIC_STYLE);
    // Sampled inside the ring of tick labels, so no label decides the colour.
    expect_gauge_shows(image, {{170.0, 45.0, "#f1c40f", "inside the trail"},
                               {195.0, 45.0, "#f1c40f", "42° behind the needle"},
                               {205.0, 45.0, "#151a20", "beyond 42°"}});
}

TEST_F(RpmHudWindowTest, ModernBandRedEndAndMarker)
{
    state.telemetry.last_rpm = 4000.0F;
    learn_shift_guide(6000.0);
    const QImage image = paint(RpmHudOverlay::MODERN_STYLE);
    // The samples lie on both sides of each border: 150° is 3000 rpm and 100° about 4667, around
    // the needle's 4000; 40° is about 6667 and 20° about 7333, around the red start at 6800.
    expect_gauge_shows(image, {{150.0, 67.0, "#F5F5F5", "lit below 4000"},
                               {100.0, 67.0, "#050608", "unlit above 4000"},
                               {20.0, 67.0, "#960D52", "red from 6800"},
                               {40.0, 67.0, "#050608", "not red below 6800"},
                               {60.0, 67.0, "#DD3739", "marker across the band"},
                               {60.0, 78.0, "#DD3739", "marker beyond the band"}});
}

TEST(RpmDigitalBar, RedPartStartsAtSegmentThirtyFour)
{
    // A maximum of 0 has to give the same picture as 8000. Nothing is lit at 0 rpm, so segment 33
    // shows the plain unlit colour right beside the first red one.
    for (const double max_rpm : {8000.0, 0.0}) {
        const QImage image = digital_bar_image(readings(max_rpm, 0.0));
        EXPECT_TRUE(same_colour(image.pixelColor(segment_middle(33)), "#050608")) << max_rpm;
        EXPECT_TRUE(same_colour(image.pixelColor(segment_middle(34)), "#960D52")) << max_rpm;
        EXPECT_TRUE(same_colour(image.pixelColor(segment_middle(39)), "#960D52")) << max_rpm;
    }
}

TEST(RpmDigitalBar, LightsSegmentsUpToTheRpm)
{
    const struct {
        double displayed;
        int first_unlit;
    } cases[] = {{0.0, 0}, {1.0, 1}, {4000.0, 20}};
    for (const auto& each : cases) {
        const QImage image = digital_bar_image(readings(8000.0, each.displayed));
        // With no segment lit there is no last lit one to sample; index -1 would lie left of the
        // track.
        if (each.first_unlit > 0) {
            EXPECT_TRUE(same_colour(image.pixelColor(segment_middle(each.first_unlit - 1)), "#F5F5F5"))
                << each.displayed;
        }
        EXPECT_TRUE(same_colour(image.pixelColor(segment_middle(each.first_unlit)), "#050608")) << each.displayed;
    }
}

TEST(RpmDigitalBar, ShiftMarkerHidesOnceTheBarReachesIt)
{
    const QPoint above_track(304, 28);  // 58 + 328 × 0.75
    const QImage below = digital_bar_image(readings(8000.0, 5000.0, 6000.0));
    EXPECT_TRUE(same_colour(below.pixelColor(above_track), "#DD3739"));
    const QImage reached = digital_bar_image(readings(8000.0, 6000.0, 6000.0));
    // Full transparency shows that only the marker ever paints this point above the track. At 6000
    // of 6000 the bar has reached the guide and the marker is gone.
    EXPECT_EQ(reached.pixelColor(above_track).alpha(), 0);
}

TEST_F(RpmHudWindowTest, DigitalBarScalesToItsWindow)
{
    state.telemetry.last_rpm = 8000.0F;
    const QImage image = paint(RpmHudOverlay::DIGITAL_BAR_STYLE);
    ASSERT_EQ(image.size(), QSize(240, 46));
    const QPoint first = segment_middle(0);
    // Multiplying before dividing keeps the integer arithmetic useful: 61 × 240 / 500 gives 29,
    // whereas 240 / 500 on its own would be 0. The row becomes 48 × 46 / 96 = 23.
    EXPECT_TRUE(same_colour(image.pixelColor(first.x() * 240 / 500, first.y() * 46 / 96), "#F5F5F5"));
}

TEST_F(RpmHudWindowTest, CorruptTelemetryDrawsABoundedPicture)
{
    // One window goes through all the values and styles in turn, so whatever a broken reading
    // leaves in the displayed rpm or the trail is carried into the following repaints.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -5000.0F, 3.4e38F}) {
        state.telemetry.last_max_rpm = bad;
        state.telemetry.last_rpm = bad;
        state.telemetry.last_idle_rpm = bad;
        state.telemetry.last_speed = bad;
        state.telemetry.last_gear = std::numeric_limits<std::int64_t>::max();
        learn_shift_guide(bad);
        for (const char* style : {RpmHudOverlay::CLASSIC_STYLE, RpmHudOverlay::MODERN_STYLE,
                                  RpmHudOverlay::DIGITAL_BAR_STYLE}) {
            const QImage image = paint(style);
            // The bottom left corner lies outside the round faces and outside the bar's artwork,
            // so any paint there means that a shape has run out of its bounds.
            EXPECT_EQ(image.pixelColor(0, image.height() - 1).alpha(), 0) << style << " with " << bad;
        }
    }
}

}  // namespace
}  // namespace orv

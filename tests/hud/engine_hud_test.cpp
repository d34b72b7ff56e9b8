// The Engine HUD: the power meter's per-car scale, the choice between the
// boost and the vacuum meter, the needle angles, and the meters drawn into
// images, also from broken telemetry.
#include "hud/engine_hud_overlay.h"
#include "hud/engine_hud_readings.h"
#include "state/engine_hud_smoothing.h"
#include "hud/hud_image_checks.h"
#include "hud/hud_paint_tools.h"
#include "state/app_state.h"
#include "state/hud_units.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::FLOAT_MAX;
using test::INF;
using test::looks_like;
using test::NaN;
using test::pixel_of;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// ---- needle angles ----

// A reading against the value that ends its scale, and where the needle goes.
struct NeedleCase {
    const char* name;
    double reading;
    // The car's peak in watts for the power meter, the positive maximum in psi for the boost
    // meter.
    double scale_end;
    double degrees;
};

TEST(EngineHudReadings, PowerNeedleFollowsTheCarsPeak)
{
    // The needle sweeps 120 degrees from zero to the peak: 50000 / 200000 * 120 = 30. The scale
    // ends at 1000 W at least, so 500 W without a peak gives 60, and a NaN peak falls back to the
    // same floor. An infinite peak gives 0, and readings outside the scale stop at its ends.
    const std::vector<NeedleCase> cases{  // smoothed watts against the peak
        {"50 kW of a 200 kW peak", 50000.0, 200000.0, 30.0},
        {"the scale never shrinks below 1000 W", 500.0, 0.0, 60.0},
        {"at the peak", 200000.0, 200000.0, 120.0},
        {"beyond a stale peak", 300000.0, 200000.0, 120.0},
        {"engine braking", -4000.0, 200000.0, 0.0},
        {"not a number", NaN, 200000.0, 0.0},
        {"infinite peak", 50000.0, INF, 0.0},
        {"not a number as peak", 500.0, NaN, 60.0},
    };
    for (const NeedleCase& c : cases) {
        EXPECT_DOUBLE_EQ(power_needle_degrees(power_meter_ratio(c.reading, c.scale_end)), c.degrees) << c.name;
    }
}

TEST(EngineHudReadings, BoostNeedleSweepsBothWaysFromStraightUp)
{
    // The two halves have separate scales. Below zero it is fixed at -18 psi, so -9 gives -60
    // whatever the maximum is; above zero it follows the positive maximum, so 10 of 20 gives 60.
    // With no maximum yet, or an infinite one, positive boost leaves the needle straight up.
    const std::vector<NeedleCase> cases{  // psi against the positive maximum
        {"-9 psi of -18", -9.0, 20.0, -60.0},
        {"below -18 psi", -40.0, 20.0, -120.0},
        {"half the positive maximum", 10.0, 20.0, 60.0},
        {"beyond the positive maximum", 30.0, 20.0, 120.0},
        {"no positive maximum yet", 5.0, 0.0, 0.0},
        {"not a number", NaN, 20.0, 0.0},
        {"infinite positive maximum", 5.0, INF, 0.0},
    };
    for (const NeedleCase& c : cases) {
        EXPECT_DOUBLE_EQ(boost_needle_degrees(c.reading, c.scale_end), c.degrees) << c.name;
    }
}

struct VacuumCase {
    const char* name;
    double boost_psi;
    // The reading held to the range from -15 to 0 psi, with NaN shown as 0.
    double shown_psi;
    double degrees;
};

TEST(EngineHudReadings, VacuumNeedleRisesToStraightUpAtZero)
{
    // The needle covers 150 degrees, from 210 at -15 psi to 360 at 0, so -9 psi gives 210 + 150 *
    // 6 / 15 = 270. Straight up is written as 360 and not 0, which keeps the angle rising over the
    // whole scale.
    const std::vector<VacuumCase> cases{
        {"-9 psi", -9.0, -9.0, 270.0},
        {"no vacuum", 0.0, 0.0, 360.0},
        {"full vacuum", -15.0, -15.0, 210.0},
        {"beyond full vacuum", -40.0, -15.0, 210.0},
        {"some boost", 0.8, 0.0, 360.0},
        {"not a number", NaN, 0.0, 360.0},
        {"minus infinity", -INF, -15.0, 210.0},
    };
    for (const VacuumCase& c : cases) {
        EXPECT_DOUBLE_EQ(vacuum_psi(c.boost_psi), c.shown_psi) << c.name;
        EXPECT_DOUBLE_EQ(vacuum_needle_degrees(vacuum_ratio(c.boost_psi)), c.degrees) << c.name;
    }
}

// ---- peaks and the meter choice ----

TEST(EngineHudReadings, PowerPeakIsKeptPerCarIncludingTheUnknownCar)
{
    AppState state;
    TelemetryState& telemetry = state.telemetry;
    telemetry.last_car_ordinal = 7;
    // The call stores the higher of the old peak and the new reading and returns it, so 90 kW
    // after 150 kW still gives 150 kW.
    EXPECT_DOUBLE_EQ(raise_power_peak(telemetry, 150000.0), 150000.0);
    EXPECT_DOUBLE_EQ(raise_power_peak(telemetry, 90000.0), 150000.0);
    // A missing ordinal is filed under key 0. Its lower peak of 60 kW shows that car 7's peak does
    // not leak into it.
    telemetry.last_car_ordinal.reset();
    EXPECT_DOUBLE_EQ(raise_power_peak(telemetry, 60000.0), 60000.0);
    // The extra parentheses keep the commas in the map's type and braces from splitting the
    // macro's arguments.
    EXPECT_EQ(telemetry.engine_hud_power_peak_by_car, (std::map<std::int64_t, double>{{0, 60000.0}, {7, 150000.0}}));
}

TEST(EngineHudReadings, BoostPeakOfTheUnknownCarIsNotStored)
{
    AppState state;
    TelemetryState& telemetry = state.telemetry;
    telemetry.last_car_ordinal = 0;
    EXPECT_DOUBLE_EQ(raise_boost_peak(telemetry, 12.0), 12.0);
    // With nothing stored for car 0, the earlier 12 psi is forgotten and a negative reading gives
    // a maximum of 0. Car 7 below gets the same two readings and keeps its 12.
    EXPECT_DOUBLE_EQ(raise_boost_peak(telemetry, -5.0), 0.0);
    EXPECT_TRUE(telemetry.engine_hud_boost_peak_by_car.empty());
    telemetry.last_car_ordinal = 7;
    EXPECT_DOUBLE_EQ(raise_boost_peak(telemetry, 12.0), 12.0);
    EXPECT_DOUBLE_EQ(raise_boost_peak(telemetry, -5.0), 12.0);
    EXPECT_EQ(telemetry.engine_hud_boost_peak_by_car, (std::map<std::int64_t, double>{{7, 12.0}}));
}

struct MeterStep {
    // Both 0 and no value stand for the unknown car.
    std::optional<std::int64_t> car;
    float boost_psi;
    bool shows_boost_meter;
};

TEST(EngineHudReadings, OnePsiOfBoostKeepsTheBoostMeterForThatCar)
{
    AppState state;
    // The steps build on each other through one shared state, so their order matters. The choice
    // goes by the current reading and the stored peak, not by a smoothed value: 1.0 psi right
    // after 0.5 switches at once, and for car 0 a fall from 1.5 to 0.5 switches back at once.
    const std::vector<MeterStep> steps{
        {12, 0.5f, false},   // never 1 psi yet: a vacuum meter
        {12, 1.0f, true},    // one repaint at 1 psi
        {12, -10.0f, true},  // stays for the rest of the run
        {13, -10.0f, false}, // another car has its own history
        {12, -10.0f, true},
        {0, 1.5f, true},     // the unknown car shows boost while it lasts...
        {0, 0.5f, false},    // ...but remembers nothing
        {std::nullopt, -3.0f, false},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        state.telemetry.last_car_ordinal = steps[index].car;
        state.telemetry.last_boost = steps[index].boost_psi;
        EXPECT_EQ(read_boost_meter(state.telemetry).shows_boost_meter, steps[index].shows_boost_meter)
            << "step " << index;
    }
}

TEST(EngineHudReadings, BrokenReadingsHoldTheNeedlesAndSpareThePeaks)
{
    AppState state;
    TelemetryState& telemetry = state.telemetry;
    telemetry.last_car_ordinal = 4;
    telemetry.last_power = 80000.0f;
    telemetry.last_boost = 6.0f;
    // One good repaint gives both meters a value to hold. The first reading is taken over
    // unsmoothed, so exactly 80000 W and 6 psi are expected later.
    read_power_meter(telemetry);
    read_boost_meter(telemetry);
    // The three kinds of broken reading follow each other on the same state, so the held values
    // must survive repeated failures and not just one.
    for (const std::optional<float> broken :
         {std::optional<float>(std::nanf("")), std::optional<float>(INFINITY), std::optional<float>()}) {
        telemetry.last_power = broken;
        telemetry.last_boost = broken;
        const PowerMeterReading power = read_power_meter(telemetry);
        const BoostMeterReading boost = read_boost_meter(telemetry);
        EXPECT_DOUBLE_EQ(power.smoothed_watts, 80000.0);
        EXPECT_DOUBLE_EQ(boost.smoothed_psi, 6.0);
        // Car 4 has reached 6 psi, so it keeps the boost meter even without a usable reading.
        EXPECT_TRUE(boost.shows_boost_meter);
    }
    // Checked after the loop, since an infinite reading taken as a peak would have replaced these
    // values for good.
    EXPECT_DOUBLE_EQ(telemetry.engine_hud_power_peak_by_car.at(4), 80000.0);
    EXPECT_DOUBLE_EQ(telemetry.engine_hud_boost_peak_by_car.at(4), 6.0);
}

// A sender naming a new car in every datagram must not grow the Engine HUD's
// memory without end: it keeps the cars seen most recently, and a car that
// keeps coming back keeps its peaks and its smoothing.
TEST(EngineHudReadings, OnlyTheMostRecentlySeenCarsAreRemembered)
{
    AppState state;
    TelemetryState& telemetry = state.telemetry;
    const auto repaint = [&telemetry](std::int64_t car, float watts, float psi) {
        telemetry.last_car_ordinal = car;
        telemetry.last_power = watts;
        telemetry.last_boost = psi;
        read_power_meter(telemetry);
        read_boost_meter(telemetry);
    };
    repaint(7, 300000.0f, 20.0f);
    for (std::int64_t car = 1000; car < 3000; ++car) {
        repaint(car, 100000.0f, 5.0f);
        if (car % 10 == 0) {
            repaint(7, 100000.0f, 5.0f);
        }
        repaint(-car, 100000.0f, 5.0f);  // a broken ordinal: the unknown car
    }
    const std::map<std::int64_t, double>* maps[] = {
        &telemetry.engine_hud_power_peak_by_car, &telemetry.engine_hud_boost_peak_by_car,
        &telemetry.engine_hud_power_display_by_car, &telemetry.engine_hud_boost_display_by_car};
    for (const std::map<std::int64_t, double>* cars : maps) {
        EXPECT_LE(cars->size(), ENGINE_HUD_REMEMBERED_CARS);
        EXPECT_TRUE(cars->count(2999)) << "the newest car";
        EXPECT_TRUE(cars->count(7)) << "a car that keeps coming back";
        EXPECT_FALSE(cars->count(1000)) << "an early car long gone";
    }
    EXPECT_DOUBLE_EQ(telemetry.engine_hud_power_peak_by_car.at(7), 300000.0);
    EXPECT_DOUBLE_EQ(telemetry.engine_hud_boost_peak_by_car.at(7), 20.0);
}

// ---- drawn meters ----

// The meters' outer radius in design units: a 76 square less 3 % padding.
constexpr double METER_RADIUS = (76.0 - 2.0 * 76.0 * 0.03) / 2.0;
// About 30.7 units from the centre, where the scale's arc is sampled.
constexpr double TRACK_RADIUS = METER_RADIUS * 0.86;
constexpr double NEEDLE_SAMPLE_RADIUS = METER_RADIUS * 0.4;  // within the needle, clear of the labels

const QColor METER_FACE("#151a20");
const QColor POWER_NEEDLE("#13C9B4");
const QColor POWER_ARC("#119C8E");
const QColor BOOST_YELLOW("#f1c40f");
const QColor VACUUM_BLUE("#2ea8ff");
const QColor VACUUM_ARC("#2f5e73");

// The image pixel under a point of a meter, at an angle clockwise from
// straight up.
QPoint pixel_at(const QRectF& square, double degrees, double radius)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const QPointF design(square.center().x() + radius * std::sin(radians),
                         square.center().y() - radius * std::cos(radians));
    return pixel_of(design);
}

class EngineHudImage : public ::testing::Test {
protected:
    // The window is closed here, before the members are destroyed and while its state still
    // exists.
    ~EngineHudImage() override { window.close_window(); }

    // Repaints once from the given frame.
    QImage paint(std::optional<std::int64_t> car, std::optional<float> power_watts, std::optional<float> boost_psi)
    {
        // All three inputs are set on each call, so none lingers from an earlier frame. Peaks and
        // smoothing do carry over in the state, which is why tests use another car or a new state
        // when they need a clean start.
        state.telemetry.last_car_ordinal = car;
        state.telemetry.last_power = power_watts;
        state.telemetry.last_boost = boost_psi;
        return window.render_image();
    }

    QColor at(const QImage& image, const QRectF& square, double degrees, double radius) const
    {
        return image.pixelColor(pixel_at(square, degrees, radius));
    }

    ScaledState state{"Engine"};
    EngineHudOverlay window{state};
};

TEST_F(EngineHudImage, WindowHasTheEngineHudsSizeAndSquares)
{
    // Two squares of 76 units with a gap of 8 make 76 by 160 units, drawn at two pixels per unit.
    EXPECT_EQ(window.size(), QSize(152, 320));
    EXPECT_EQ(EngineHudOverlay::power_meter_square(), QRectF(0, 0, 76, 76));
    EXPECT_EQ(EngineHudOverlay::lower_meter_square(), QRectF(0, 84, 76, 76));
}

TEST_F(EngineHudImage, PowerNeedleAndActiveArcShowAQuarterOfThePeak)
{
    // Without a stored peak, the first reading would be the peak itself and the needle would stand
    // at 120 degrees and not at 30.
    state.telemetry.engine_hud_power_peak_by_car[5] = 200000.0;
    const QImage image = paint(5, 50000.0f, 0.0f);
    const QRectF power = EngineHudOverlay::power_meter_square();
    EXPECT_TRUE(looks_like(at(image, power, 30.0, NEEDLE_SAMPLE_RADIUS), POWER_NEEDLE)) << "needle at 30 degrees";
    // 15 degrees is halfway along the active arc; the sample at 60 lies past the needle, where the
    // arc must have ended.
    EXPECT_TRUE(looks_like(at(image, power, 15.0, TRACK_RADIUS), POWER_ARC)) << "active arc up to the needle";
    EXPECT_FALSE(looks_like(at(image, power, 60.0, TRACK_RADIUS), POWER_ARC)) << "track beyond the needle";
}

struct LowerMeterCase {
    const char* name;
    // With no value the car has no boost history, and a reading below 1 psi then brings up the
    // vacuum meter.
    std::optional<double> stored_peak_psi;
    float boost_psi;
    double needle_degrees;
    QColor needle_color;
    double active_arc_degrees;
    QColor active_arc_color;
};

TEST_F(EngineHudImage, LowerMeterNeedleAndArcByBoostAndPeak)
{
    // The needles follow from 5 / 10 * 120 = 60, -9 / 18 * 120 = -60 and 210 + 150 * 6 / 15 = 270.
    // Each arc is sampled halfway between its start and the needle, clear of both: at 30, -30 and
    // 240, the last between 210 and 270.
    const std::vector<LowerMeterCase> cases{
        {"boost meter at half its peak", 10.0, 5.0f, 60.0, BOOST_YELLOW, 30.0, BOOST_YELLOW},
        {"boost meter below zero", 10.0, -9.0f, -60.0, VACUUM_BLUE, -30.0, VACUUM_ARC},
        {"vacuum meter", std::nullopt, -9.0f, 270.0, VACUUM_BLUE, 240.0, VACUUM_ARC},
    };
    const QRectF lower = EngineHudOverlay::lower_meter_square();
    std::int64_t car = 20;
    for (const LowerMeterCase& c : cases) {
        ++car;  // a fresh car each: no smoothing history, no trail
        if (c.stored_peak_psi) {
            state.telemetry.engine_hud_boost_peak_by_car[car] = *c.stored_peak_psi;
        }
        const QImage image = paint(car, 0.0f, c.boost_psi);
        EXPECT_TRUE(looks_like(at(image, lower, c.needle_degrees, NEEDLE_SAMPLE_RADIUS), c.needle_color)) << c.name;
        EXPECT_TRUE(looks_like(at(image, lower, c.active_arc_degrees, TRACK_RADIUS), c.active_arc_color))
            << c.name;
    }
}

// At high boost the needle and the active arc pass where the boost value is
// written. The value must read the same as with both far away: with the same
// boost against a larger peak, the needle stands at 30 degrees instead.
TEST_F(EngineHudImage, TheBoostValueStaysReadableOverTheNeedleAndArc)
{
    constexpr float BOOST_PSI = 16.0f;  // "1.1" bar
    const QRectF lower = EngineHudOverlay::lower_meter_square();
    const auto value_pixels = [&](std::int64_t car, double peak_psi) {
        state.telemetry.engine_hud_boost_peak_by_car[car] = peak_psi;
        const QImage image = paint(car, 0.0f, BOOST_PSI);
        // The value's text: right-aligned at centre + radius x 0.92 in a box
        // 14 high whose top is centre + radius x 0.05 - 10.
        const QString text = QString::fromStdString(format_hud_boost_value(BOOST_PSI, "bar"));
        const double width = QFontMetricsF(hud_mono_font(7)).horizontalAdvance(text);
        const double right = lower.center().x() + METER_RADIUS * 0.92;
        const double middle = lower.center().y() + METER_RADIUS * 0.05 - 3.0;
        const QPoint top_left = pixel_of({right - width + 0.5, middle - 3.0});
        const QPoint bottom_right = pixel_of({right - 0.5, middle + 3.0});
        return image.copy(QRect(top_left, bottom_right));
    };
    ASSERT_EQ(state.hud.boost_unit, "bar");
    const QImage crossed = value_pixels(31, BOOST_PSI * 120.0 / 95.0);  // needle at 95 degrees
    const QImage clear = value_pixels(32, BOOST_PSI * 4.0);             // needle at 30 degrees
    EXPECT_EQ(crossed, clear) << "the needle or the arc covers part of the value";
}

struct VacuumTrailCase {
    const char* name;
    std::vector<float> boosts_psi;  // the unknown car shows boost only while it lasts
    bool trail_drawn;
};

TEST_F(EngineHudImage, VacuumTrailStartsAfreshAfterTheBoostMeter)
{
    // Smoothed -15 then -12 psi: needle 210° then 240°, the trail between.
    // Through a boost frame the needle comes back at about 231°.
    const std::vector<VacuumTrailCase> cases{
        {"vacuum only", {-15.0f, 0.0f}, true},
        {"through the boost meter", {-15.0f, 1.5f, -15.0f}, false},
    };
    const QRectF lower = EngineHudOverlay::lower_meter_square();
    for (const VacuumTrailCase& c : cases) {
        ScaledState fresh("Engine");
        EngineHudOverlay engine(fresh);
        QImage image;
        for (const float boost : c.boosts_psi) {
            fresh.telemetry.last_boost = boost;
            image = engine.render_image();
        }
        const QColor behind_needle = image.pixelColor(pixel_at(lower, 218.0, NEEDLE_SAMPLE_RADIUS));
        EXPECT_EQ(looks_like(behind_needle, VACUUM_ARC), c.trail_drawn) << c.name;
        EXPECT_EQ(looks_like(behind_needle, METER_FACE), !c.trail_drawn) << c.name;
        engine.close_window();
    }
}

// Whether a pixel lies on one of the two meter discs (antialiasing included).
bool on_a_meter(int x, int y)
{
    // Half a pixel is added to test the pixel's centre and not its corner.
    const QPointF point((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
    for (const QRectF& square : {EngineHudOverlay::power_meter_square(), EngineHudOverlay::lower_meter_square()}) {
        const QPointF offset = point - square.center();
        // The extra unit, two pixels at this scale, leaves room for the blended rim.
        if (std::hypot(offset.x(), offset.y()) <= METER_RADIUS + 1.0) {
            return true;
        }
    }
    return false;
}

int pixels_off_the_meters(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The window is transparent outside the discs, so any alpha there counts as stray
            // drawing, however faint.
            if (qAlpha(image.pixel(x, y)) != 0 && !on_a_meter(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

struct BrokenFrame {
    const char* name;
    std::optional<std::int64_t> car;
    // Fed to the power and the boost field alike.
    std::optional<float> value;
};

TEST_F(EngineHudImage, BrokenTelemetryDrawsWithinTheMeters)
{
    // Most frames use car 3, so its peaks and smoothing carry from one extreme to the next,
    // including the jump from the largest float to the most negative one. The other ordinals try a
    // missing, a negative and the largest possible car number.
    const std::vector<BrokenFrame> frames{
        {"not a number", 3, std::nanf("")},
        {"infinity", 3, INFINITY},
        {"minus infinity", 3, -INFINITY},
        {"enormous", 3, FLOAT_MAX},
        {"enormous negative", 3, -FLOAT_MAX},
        {"enormous without a car", std::nullopt, FLOAT_MAX},
        {"negative car ordinal", -1, FLOAT_MAX},
        {"largest car ordinal", std::numeric_limits<std::int64_t>::max(), -FLOAT_MAX},
        {"missing fields", 3, std::nullopt},
    };
    // The state is kept between the units, so the psi round starts with the peaks left by the bar
    // round.
    for (const std::string unit : {"bar", "psi"}) {
        state.hud.boost_unit = unit;
        for (const BrokenFrame& frame : frames) {
            // The first repaint takes in the value; the next two draw from the smoothing and
            // needle history it left behind.
            for (int repaint = 0; repaint < 3; ++repaint) {
                const QImage image = paint(frame.car, frame.value, frame.value);
                // Stops at the first failure, so one fault is not reported for up to 54 images.
                ASSERT_EQ(pixels_off_the_meters(image), 0) << frame.name << " in " << unit;
            }
        }
    }
}

}  // namespace
}  // namespace orv

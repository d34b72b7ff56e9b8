/*
 * Checks the values a racing HUD derives from telemetry: rpm, gear text and colour, power, boost,
 * pedal guides, tyre temperature, steering balance, body slip and drift components. Small builders
 * make a plausible frame, a test changes the fields it cares about, and record_frame passes it to
 * a TelemetryState whose getters are then compared with hand-worked numbers. Several getters ease
 * toward the reading and keep their last output, so the order and number of calls is part of what
 * is tested. The steering tests also drive a manual clock, because a change of side depends on
 * time. The last test feeds non-finite and huge floats through the same getters and expects finite
 * results.
 */
#include "state/gear_display.h"
#include "state/hud_units.h"
#include "state/rpm_hud_derivation.h"
#include "state/telemetry_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace orv {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A parsed race frame of a moving car with no slip anywhere.
TelemetryFrame race_frame(float speed_kmh = 60.0f)
{
    // Fields not set here, such as gear, slip and pedals, keep their defaults, so a test sets the
    // ones it needs. The 8000 maximum and 800 idle are the basis of the expected shift guide, and
    // car 100 is the key of the per-car values.
    TelemetryFrame frame;
    frame.parser_name = "test";
    frame.parsed = true;
    frame.is_race_on = true;
    frame.max_rpm = 8000.0f;
    frame.idle_rpm = 800.0f;
    frame.car_ordinal = 100;
    frame.drive_train = 1;
    frame.speed = speed_kmh;
    return frame;
}

// The default car matches race_frame, so successive frames count as one car unless a test passes
// another ordinal. Passing nullopt as gear leaves the gear unknown.
TelemetryFrame rpm_frame(float rpm, std::optional<std::int64_t> gear, std::int64_t car_ordinal = 100)
{
    TelemetryFrame frame = race_frame();
    frame.rpm = rpm;
    frame.gear = gear;
    frame.car_ordinal = car_ordinal;
    return frame;
}

// Front and rear slip angles set per axle; at 70 km/h the balance magnitude
// is smoothstep(0.04, 0.85, |rear - front|), so a difference of 0.445 gives 0.5.
TelemetryFrame balance_frame(float front_angle, float rear_angle)
{
    TelemetryFrame frame = race_frame(70.0f);
    frame.tire_slip_angle_fl = front_angle;
    frame.tire_slip_angle_fr = front_angle;
    frame.tire_slip_angle_rl = rear_angle;
    frame.tire_slip_angle_rr = rear_angle;
    return frame;
}

// Midpoint of the two smoothstep edges, (0.04 + 0.85) / 2, where the curve gives exactly one half.
// The steering tests work out their fades from that 0.5, so changing it changes their expected
// values.
constexpr float HALF_BALANCE_DIFFERENCE = 0.445f;

// Rear sliding more than front reads as a positive balance, front sliding more as a negative one.
TelemetryFrame oversteer_half() { return balance_frame(0.0f, HALF_BALANCE_DIFFERENCE); }
TelemetryFrame understeer_half() { return balance_frame(HALF_BALANCE_DIFFERENCE, 0.0f); }

// Both wheels of the axle get the same ratio, so the result does not depend on how left and right
// are combined. The conditional yields the field itself, not a copy, which is why it can be
// assigned to.
void set_axle_slip_ratio(TelemetryFrame& frame, bool front, float ratio)
{
    (front ? frame.tire_slip_ratio_fl : frame.tire_slip_ratio_rl) = ratio;
    (front ? frame.tire_slip_ratio_fr : frame.tire_slip_ratio_rr) = ratio;
}

// --- RPM HUD ---------------------------------------------------------------

TEST(StableRpmHud, FirstCallShowsTheReadingAndDropoutsAreHeldForTwoCalls)
{
    // Each stable_rpm_hud_value call moves the display on, even without a new frame, so the four
    // calls after the zero frame are four separate steps. Two hold 5000, then each keeps 70 %:
    // 3500, then 2450.
    TelemetryState state;
    state.record_frame(rpm_frame(5000.0f, 3));
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 5000.0);

    state.record_frame(rpm_frame(0.0f, 3));
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 5000.0);
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 5000.0);
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 3500.0);
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 2450.0);

    // A real reading ends the dropout run; the display eases up at 0.45.
    state.record_frame(rpm_frame(4450.0f, 3));
    // The gap is 4450 - 2450 = 2000, and 45 % of it is added, giving 3350.
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 2450.0 + 2000.0 * 0.45);
    EXPECT_EQ(state.rpm_hud_zero_dropouts, 0);
}

// A zero is held back as a dropout only when the car is racing, moving and was showing real revs.
// Breaking any one of these conditions makes the very first call ease down, without the two held
// calls.
TEST(StableRpmHud, ZeroIsEasedAtOnceWhenItCannotBeADropout)
{
    struct Case {
        const char* name;
        bool race_on;
        float speed_kmh;
        float previous_rpm;
    };
    // Each row breaks one condition and leaves the others met. The last row starts from 450 rpm,
    // below the 800 idle of the frame, and so drops to 315 on the first call.
    const std::vector<Case> cases = {
        {"race off", false, 50.0f, 5000.0f},
        {"standing", true, 1.0f, 5000.0f},
        {"previous at idle floor", true, 50.0f, 450.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryState state;
        TelemetryFrame frame = rpm_frame(c.previous_rpm, 3);
        state.record_frame(frame);
        // Called for its effect: it seeds the display with the previous rpm. Without it the zero
        // would be the first reading and there would be nothing to ease from.
        state.stable_rpm_hud_value();
        frame.rpm = 0.0f;
        frame.is_race_on = c.race_on;
        frame.speed = c.speed_kmh;
        state.record_frame(frame);
        EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), c.previous_rpm * 0.70);
    }
}

TEST(StableRpmHud, JumpsAboveSixThousandAreShownAtOnce)
{
    TelemetryState state;
    state.record_frame(rpm_frame(1000.0f, 1));
    state.stable_rpm_hud_value();
    state.record_frame(rpm_frame(7500.0f, 1));
    // The rise from 1000 is 6500, above the limit, so easing is skipped.
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 7500.0);
    state.record_frame(rpm_frame(1500.0f, 1));
    // A fall of exactly 6000 is still eased, which pins the limit as exclusive. Falling uses the
    // slower rate of 0.30: 7500 - 1800 = 5700.
    EXPECT_DOUBLE_EQ(state.stable_rpm_hud_value(), 7500.0 - 6000.0 * 0.30);
}

TEST(RpmShiftGuide, LearnsNinetyNinePercentOfTheHighestUpshiftPerCar)
{
    TelemetryState state;
    // An upshift is seen as two successive frames, the last one in the old gear and the first in
    // the new. The guide learns from the rpm of the old gear, not from the lower rpm after the
    // shift.
    const auto shift = [&state](std::int64_t from, float at_rpm, std::int64_t to, float after_rpm,
                           std::int64_t car = 100) {
        state.record_frame(rpm_frame(at_rpm, from, car));
        state.record_frame(rpm_frame(after_rpm, to, car));
    };
    // Zero means that nothing has been learned for the current car yet.
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 0.0);

    shift(3, 7200.0f, 4, 5200.0f);
    // 7200 * 0.99 = 7128.
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 7128.0);
    // This shift would give 6435, which is lower, so the learned value stays.
    shift(3, 6500.0f, 4, 4600.0f);
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 7128.0);
    // Downshifts teach nothing.
    shift(5, 3000.0f, 4, 7900.0f);
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 7128.0);
    // Capped at 99 % of the maximum.
    shift(4, 8500.0f, 5, 6000.0f);
    // 99 % of 8500 would be 8415, but the maximum of 8000 limits the guide to 7920.
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 7920.0);

    // A single frame from another car is enough to drop the guide, as a value learned for car 100
    // says nothing about car 200.
    state.record_frame(rpm_frame(3000.0f, 2, 200));
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 0.0);
    EXPECT_EQ(state.rpm_hud_peak_guide_car_ordinal, 200);
}

TEST(RpmShiftGuide, TransientGearBetweenTwoGearsIsOneUpshiftFromTheFirst)
{
    TelemetryState state;
    state.record_frame(rpm_frame(6000.0f, 3));
    // Gear 11 is the state between gears, shown as a dash on the HUD. It must not replace gear 3
    // as the start of the shift, or the 6000 rpm would be lost; the result is 6000 * 0.99 = 5940.
    state.record_frame(rpm_frame(4000.0f, 11));
    state.record_frame(rpm_frame(4500.0f, 4));
    EXPECT_DOUBLE_EQ(state.current_rpm_hud_peak_guide(), 5940.0);
}

TEST(RpmShiftGuide, FramesThatCannotTeachLeaveTheGuideAlone)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(TelemetryFrame&);
    };
    const std::vector<Case> cases = {
        {"race off", [](TelemetryFrame& f) { f.is_race_on = false; }},
        {"unparsed", [](TelemetryFrame& f) { f.parsed = false; }},
        {"no gear", [](TelemetryFrame& f) { f.gear.reset(); }},
        {"unknown car", [](TelemetryFrame& f) { f.car_ordinal.reset(); }},
        {"maximum at most 1000", [](TelemetryFrame& f) { f.max_rpm = 1000.0f; }},
        {"non-finite maximum", [](TelemetryFrame& f) { f.max_rpm = static_cast<float>(INF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryState state;
        // Unspoiled, this pair is an upshift from 2 to 3 at 7000 rpm and would teach 6930. Both
        // frames are spoiled, so a guide of zero shows that the fault kept it from being learned.
        for (auto [rpm, gear] : {std::pair{7000.0f, 2}, std::pair{5000.0f, 3}}) {
            TelemetryFrame frame = rpm_frame(rpm, gear);
            c.spoil(frame);
            state.record_frame(frame);
        }
        EXPECT_DOUBLE_EQ(state.rpm_hud_peak_guide_rpm, 0.0);
    }
}

TEST(RpmHudDisplay, ScaleEndGearTextAndGearColour)
{
    // The scale end is rounded up to the next full thousand, so 8001 gives 9000 while 8000 stays.
    // Results below 1000 and non-finite input fall back to 1000, which keeps the scale from being
    // empty.
    for (auto [max_rpm, expected] : std::vector<std::pair<double, double>>{
             {800.0, 1000.0}, {8000.0, 8000.0}, {8001.0, 9000.0}, {-5.0, 1000.0}, {NaN, 1000.0}, {INF, 1000.0}}) {
        EXPECT_DOUBLE_EQ(rpm_display_max_rpm(max_rpm), expected) << max_rpm;
    }
    // A missing gear and gear 0 both read as reverse, 11 is the state between gears, and 1 to 10
    // print as numbers.
    for (auto [gear, expected] : std::vector<std::pair<std::optional<std::int64_t>, std::string>>{
             {std::nullopt, "R"}, {0, "R"}, {11, "-"}, {5, "5"}, {10, "10"},
             // No gearbox has these: a broken sender's value is no gear to show.
             {12, "--"}, {255, "--"}, {-1, "--"}}) {
        EXPECT_EQ(format_gear_for_hud(gear), expected);
    }
    struct ColourCase {
        double rpm;
        double max_rpm;
        double idle_rpm;
        const char* expected;
    };
    // The bands are shares of the maximum: 7000 of 8000 is 87.5 % and calls for a shift, 1200 is
    // 15 % and low. With an idle of 4000 the low band ends at 36 %, which is 2880 rpm, so 2800 is
    // low and 3000 is normal. Non-finite rpm counts as low, not as a shift signal.
    for (const ColourCase& c : std::vector<ColourCase>{
             {7000.0, 8000.0, 800.0, GEAR_COLOR_SHIFT},
             {1200.0, 8000.0, 800.0, GEAR_COLOR_LOW},
             {4000.0, 8000.0, 800.0, GEAR_COLOR_NORMAL},
             // A high idle lifts the low band, but never past 36 %.
             {2800.0, 8000.0, 4000.0, GEAR_COLOR_LOW},
             {3000.0, 8000.0, 4000.0, GEAR_COLOR_NORMAL},
             {NaN, NaN, NaN, GEAR_COLOR_LOW},
             {INF, 8000.0, 800.0, GEAR_COLOR_LOW},
         }) {
        EXPECT_EQ(rpm_gear_color(c.rpm, c.max_rpm, c.idle_rpm), c.expected) << c.rpm << " " << c.idle_rpm;
    }
}

// --- Engine HUD --------------------------------------------------------------

TEST(HudUnits, ConvertLabelAndFormat)
{
    // Power comes in as watts and is printed without decimals. Negative power, as under engine
    // braking, shows as 0.
    EXPECT_EQ(format_hud_power_value(100000.0, "PS"), "136");
    EXPECT_EQ(format_hud_power_value(100000.0, "hp"), "134");
    EXPECT_EQ(format_hud_power_value(100000.0, "kW"), "100");
    EXPECT_EQ(format_hud_power_value(-20000.0, "kW"), "0");
    // Boost comes in as psi: 14.6 psi is about 1.007 bar. Bar is shown with one decimal, psi with
    // none.
    EXPECT_EQ(format_hud_boost_value(14.6, "bar"), "1.0");
    EXPECT_EQ(format_hud_boost_value(14.6, "psi"), "15");
    EXPECT_EQ(format_hud_boost_value(-0.3, "psi"), "0");
    EXPECT_EQ(format_hud_boost_value(-0.3, "bar"), "0.0");
    EXPECT_EQ(format_hud_boost_value(-10.0, "psi"), "-10");
    // Rounding halves to even must not leave a minus before the zero.
    EXPECT_EQ(format_hud_boost_value(-0.5, "psi"), "0");
    // -0.725 psi is just under 0.05 bar below zero, so one decimal rounds it to a negative zero
    // whose sign has to be removed.
    EXPECT_EQ(format_hud_boost_value(-0.725, "bar"), "0.0");
    // What no engine produces is no reading.
    EXPECT_EQ(format_hud_boost_value(1e30, "psi"), "--");
    EXPECT_EQ(format_hud_boost_value(-40.0, "bar"), "--");
    EXPECT_EQ(format_hud_power_value(2196508283764736.0, "hp"), "--");
    // The range check comes before negative power is raised to zero; otherwise this would print 0
    // instead of the placeholder.
    EXPECT_EQ(format_hud_power_value(-1e30, "hp"), "--");
    EXPECT_NEAR(convert_hud_speed(100.0, "mph"), 62.1371, 1e-9);
    EXPECT_DOUBLE_EQ(convert_hud_speed(100.0, "km/h"), 100.0);

    struct LabelCase {
        std::string_view unit;
        const char* speed;
        const char* power;
        const char* boost;
    };
    // One unit setting feeds all three labels, and each label reacts just to the names it knows
    // and otherwise keeps its default of km/h, hp or psi. Matching is case-sensitive, so MPH is
    // not taken as mph.
    for (const LabelCase& c : std::vector<LabelCase>{
             {"mph", "mph", "hp", "psi"},
             {"kW", "km/h", "kW", "psi"},
             {"PS", "km/h", "PS", "psi"},
             {"bar", "km/h", "hp", "bar"},
             {"MPH", "km/h", "hp", "psi"},
             {"", "km/h", "hp", "psi"},
         }) {
        SCOPED_TRACE(std::string(c.unit));
        EXPECT_EQ(hud_speed_unit_label(c.unit), c.speed);
        EXPECT_EQ(hud_power_unit_label(c.unit), c.power);
        EXPECT_EQ(hud_boost_unit_label(c.unit), c.boost);
    }
}

TEST(HudUnits, BoostMeterRules)
{
    // A positive peak below 1 is raised to 1 so that the meter has a usable range; zero, negative
    // and NaN peaks give no positive range at all.
    for (auto [peak, expected] :
        std::vector<std::pair<double, double>>{{0.0, 0.0}, {-3.0, 0.0}, {0.4, 1.0}, {18.0, 18.0}, {NaN, 0.0}}) {
        EXPECT_DOUBLE_EQ(boost_display_positive_max(peak), expected) << peak;
    }
    // Either argument reaching 1.0 is enough to show the meter, and the limit itself counts. NaN
    // reaches nothing, so the meter stays hidden.
    EXPECT_FALSE(engine_hud_should_show_boost_meter(0.9, 0.5));
    EXPECT_TRUE(engine_hud_should_show_boost_meter(1.0, -12.0));
    EXPECT_TRUE(engine_hud_should_show_boost_meter(0.0, 1.0));
    EXPECT_FALSE(engine_hud_should_show_boost_meter(NaN, NaN));
}

TEST(EngineHudSmoothing, EasesPerCarAndShowsLargeJumpsAtOnce)
{
    TelemetryState state;
    state.record_frame(race_frame());
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(100000.0), 100000.0);
    // Rising values take 35 % of the gap: 100000 + 0.35 * 100000.
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(200000.0), 135000.0);
    // Falling values take 20 %: 135000 - 0.20 * 100000.
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(35000.0), 115000.0);
    // A NaN reading leaves the display where it was and is not stored, so the next call still has
    // a finite starting point.
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(NaN), 115000.0);
    // The gap of 305000 is too large to ease, so the reading is taken over directly.
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(420000.0), 420000.0);
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_boost(10.0), 10.0);
    // Equal magnitude with the opposite sign uses the slower rate: 10 - 0.20 * 20 = 6. The next
    // reading is 36 away and is shown at once.
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_boost(-10.0), 6.0);  // same magnitude shrinks
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_boost(-30.0), -30.0);

    // Another car starts fresh; the first keeps its last value.
    TelemetryFrame other = race_frame();
    other.car_ordinal = 7;
    state.record_frame(other);
    EXPECT_DOUBLE_EQ(state.smoothed_engine_hud_power(50000.0), 50000.0);
    // Read from the map directly, since the getter would work on car 7, the current one.
    EXPECT_DOUBLE_EQ(state.engine_hud_power_display_by_car.at(100), 420000.0);
}

// --- Tyres and pedals --------------------------------------------------------

TEST(PedalGuides, RecommendedBrakeCutsOnlyWhenTheFrontTyresLock)
{
    struct Case {
        const char* name;
        float brake_byte;
        float speed_kmh;
        float front_ratio;
        double expected;
    };
    // The pedal level is the brake byte divided by 255. Reaching a ratio of 1.4 costs 0.46, and
    // going far beyond costs at most another 0.16, leaving 0.38. At 7.9 km/h or with the pedal at
    // 7 the same slip of 5.0 cuts nothing.
    const std::vector<Case> cases = {
        {"below the ratio start", 255.0f, 100.0f, 0.2f, 1.0},
        {"at the threshold", 255.0f, 100.0f, 1.4f, 1.0 - 0.46},
        {"far past it", 255.0f, 100.0f, 5.0f, 1.0 - 0.46 - 0.16},
        {"locking while rolling slowly", 255.0f, 7.9f, 5.0f, 1.0},
        {"pedal barely pressed", 7.0f, 100.0f, 5.0f, 7.0 / 255.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryState state;
        TelemetryFrame frame = race_frame(c.speed_kmh);
        frame.brake = c.brake_byte;
        set_axle_slip_ratio(frame, true, -c.front_ratio);  // locking reads negative
        // The expected values are decimal while the frame holds floats, so the comparison needs a
        // small tolerance.
        state.record_frame(frame);
        EXPECT_NEAR(state.recommended_brake_level(), c.expected, 1e-6);
    }
}

TEST(PedalGuides, RecommendedThrottleReadsTheDrivenAxleOnlyAndIgnoresNegativeRatios)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> drive_train;
        bool slip_on_front;
        float ratio;
        double expected;
    };
    // Drivetrain 0 drives the front and 1 the rear. At full throttle a driven ratio of 1.4 cuts
    // 0.45, leaving 0.55. Unlike the brake guide, where a negative ratio means locking, a negative
    // ratio here means the wheel is not spinning up.
    const std::vector<Case> cases = {
        {"rear drive, rear spins", 1, false, 1.4f, 0.55},
        {"absent drivetrain counts as rear", std::nullopt, false, 1.4f, 0.55},
        {"rear drive ignores the front", 1, true, 1.4f, 1.0},
        {"front drive, front spins", 0, true, 1.4f, 0.55},
        {"front drive ignores the rear", 0, false, 1.4f, 1.0},
        {"negative rear ratio is no wheelspin", 1, false, -3.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TelemetryState state;
        TelemetryFrame frame = race_frame(100.0f);
        frame.throttle = 255.0f;
        frame.drive_train = c.drive_train;
        set_axle_slip_ratio(frame, c.slip_on_front, c.ratio);
        state.record_frame(frame);
        EXPECT_NEAR(state.recommended_throttle_level(), c.expected, 1e-6);
    }
}

TEST(TireHudValues, TemperaturePerCorner)
{
    TelemetryState state;
    TelemetryFrame frame = race_frame();
    frame.tire_temp_fl = 180.0f;
    frame.tire_temp_rr = static_cast<float>(NaN);
    state.record_frame(frame);
    // The set corner reads back unchanged. An unset corner, a NaN reading and an unknown corner
    // name all give 0; names are case-sensitive.
    EXPECT_DOUBLE_EQ(state.tire_temperature_f("fl"), 180.0);
    EXPECT_DOUBLE_EQ(state.tire_temperature_f("fr"), 0.0);
    EXPECT_DOUBLE_EQ(state.tire_temperature_f("rr"), 0.0);
    EXPECT_DOUBLE_EQ(state.tire_temperature_f("FL"), 0.0);
}

// --- Steering balance ----------------------------------------------------------

class SteeringBalance : public ::testing::Test {
protected:
    // The clock must be declared before the state, because members are built in declaration order
    // and the state is built from the clock.
    ManualMonotonicClock clock{10.0};
    TelemetryState state{clock};

    // The clock is set first so that the frame is handled at the given time. Reading the balance
    // is what advances the filter, so a frame recorded without that read would not count as a
    // step.
    double record_at(double seconds, const TelemetryFrame& frame)
    {
        clock.set_seconds(seconds);
        state.record_frame(frame);
        return state.steer_balance_value();
    }

    // Settles the display on the oversteer side at about +0.5.
    void settle_oversteer()
    {
        for (int i = 0; i < 20; ++i) {
            record_at(10.0 + i * 0.016, oversteer_half());
        }
        ASSERT_NEAR(state.steer_hud_stable_balance, 0.5, 1e-4);
    }
};

TEST_F(SteeringBalance, RawBalanceSignFollowsWhichAxleSlidesMore)
{
    state.record_frame(oversteer_half());
    // The raw value has no memory: it changes sign on the very next frame, without the fade and
    // hold that the displayed value goes through.
    EXPECT_NEAR(state.raw_oversteer_balance().balance, 0.5, 1e-5);
    state.record_frame(understeer_half());
    EXPECT_NEAR(state.raw_oversteer_balance().balance, -0.5, 1e-5);
    EXPECT_DOUBLE_EQ(state.raw_oversteer_balance().grip_loss, 0.0);
}

TEST_F(SteeringBalance, OneOppositeFrameFadesTheSecondFlips)
{
    settle_oversteer();
    const double settled = state.steer_hud_stable_balance;

    // The first opposite frame comes long after the last change, so the hold plays no part. The
    // filter only fades the old side to 80 %, from 0.5 to 0.4, and keeps its sign.
    EXPECT_NEAR(record_at(20.0, understeer_half()), settled * 0.8, 1e-9);
    EXPECT_EQ(state.steer_hud_last_sign, 1);
    // The second opposite frame flips the side and blends 25 % of the faded value with 75 % of the
    // new reading: 0.4 * 0.25 - 0.5 * 0.75 = -0.275.
    EXPECT_NEAR(record_at(20.016, understeer_half()), settled * 0.8 * 0.25 - 0.5 * 0.75, 1e-5);
    EXPECT_EQ(state.steer_hud_last_sign, -1);
    EXPECT_DOUBLE_EQ(state.steer_hud_last_sign_changed_at, 20.016);
}

TEST_F(SteeringBalance, HighSlipNeedsAThirdOppositeFrameAndFadesSlower)
{
    struct Case {
        const char* name;
        bool high_slip;
        int frames_to_flip;
        double fade;
    };
    for (const Case& c : std::vector<Case>{{"normal", false, 2, 0.80}, {"high slip", true, 3, 0.92}}) {
        SCOPED_TRACE(c.name);
        // A fresh state drops the side, the counts and the times of the previous case. This
        // matters because that case left the clock at 30 and the next frames go back to 10.
        state = TelemetryState(clock);
        // High slip here means full throttle together with a large combined slip on all four
        // tyres. The slip angles are left alone, so both cases give the same raw balance.
        const auto with_slip = [&c](TelemetryFrame frame) {
            if (c.high_slip) {
                frame.throttle = 255.0f;
                for (auto member : {&TelemetryFrame::tire_combined_slip_fl, &TelemetryFrame::tire_combined_slip_fr,
                         &TelemetryFrame::tire_combined_slip_rl, &TelemetryFrame::tire_combined_slip_rr}) {
                    frame.*member = 3.0f;
                }
            }
            return frame;
        };
        for (int i = 0; i < 20; ++i) {
            record_at(10.0 + i * 0.016, with_slip(oversteer_half()));
        }
        double expected = state.steer_hud_stable_balance;
        // Checks each frame before the flip. Normally that is one, 0.5 to 0.4; with high slip it
        // is two, 0.5 to 0.46 to 0.4232. The frames are a second apart, so the hold cannot be what
        // delays the flip.
        for (int frame = 1; frame < c.frames_to_flip; ++frame) {
            expected *= c.fade;
            EXPECT_NEAR(record_at(20.0 + frame, with_slip(understeer_half())), expected, 1e-9);
            EXPECT_EQ(state.steer_hud_last_sign, 1);
        }
        record_at(30.0, with_slip(understeer_half()));
        EXPECT_EQ(state.steer_hud_last_sign, -1);
    }
}

TEST_F(SteeringBalance, NoFlipWithinTheHoldAfterTheLastChange)
{
    record_at(10.0, oversteer_half());
    ASSERT_DOUBLE_EQ(state.steer_hud_last_sign_changed_at, 10.0);
    // Strong and persistent, but only 0.05 s after the side was taken.
    record_at(10.02, understeer_half());
    record_at(10.04, understeer_half());
    // The third opposite frame in a row would be enough to flip by count alone, so the unchanged
    // sign shows that the time condition is separate.
    record_at(10.05, understeer_half());
    EXPECT_EQ(state.steer_hud_last_sign, 1);
    // 0.09 s after the side was taken the hold is over, and the side changes.
    record_at(10.09, understeer_half());
    EXPECT_EQ(state.steer_hud_last_sign, -1);
}

TEST_F(SteeringBalance, NeutralReadingsDecayToZeroAndClearTheSide)
{
    settle_oversteer();
    double shown = state.steer_hud_stable_balance;
    // Each neutral frame keeps 72 %. From 0.5 the tenth step gives about 0.0187 and the eleventh
    // 0.0135, which is below 0.015 and snaps to 0. The twelfth checks that it stays there.
    for (int i = 0; i < 12; ++i) {
        shown *= 0.72;
        const double expected = std::abs(shown) < 0.015 ? 0.0 : shown;
        EXPECT_NEAR(record_at(11.0 + i * 0.016, balance_frame(0.0f, 0.0f)), expected, 1e-9);
        shown = expected;
    }
    EXPECT_EQ(state.steer_hud_last_sign, 0);
}

TEST_F(SteeringBalance, AdvancesOncePerDatagramAndUnparsedReadsZero)
{
    record_at(10.0, oversteer_half());
    // record_at has already read the balance for this frame, so this read and the next must return
    // the same value. Several HUD parts can then ask for it without speeding up the filter.
    const double after_frame = state.steer_balance_value();
    EXPECT_DOUBLE_EQ(state.steer_balance_value(), after_frame);
    EXPECT_DOUBLE_EQ(state.current_oversteer_balance().balance, after_frame);

    TelemetryFrame unparsed;
    unparsed.parser_name = "test";
    state.record_frame(unparsed);
    EXPECT_DOUBLE_EQ(state.steer_balance_value(), 0.0);
    // Only the returned value is zero; the stored filter value survives an unparsed datagram.
    EXPECT_DOUBLE_EQ(state.steer_hud_stable_balance, after_frame);
}

// --- Body slip angle and drift components --------------------------------------

TEST(BodySlipAngle, DeadBandAndLowSpeed)
{
    struct Case {
        float speed_kmh;
        float mean_angle;
        double expected;
    };
    // Below the speed limit a large angle still gives 0, and 0.02 lies inside the dead band on
    // both sides. Beyond it the sign is inverted: a mean of 0.25 gives -0.25.
    for (const Case& c : std::vector<Case>{{2.9f, 0.5f, 0.0}, {50.0f, 0.02f, 0.0}, {50.0f, -0.02f, 0.0},
             {50.0f, 0.25f, -0.25}, {50.0f, -0.25f, 0.25}}) {
        TelemetryState state;
        TelemetryFrame frame = race_frame(c.speed_kmh);
        for (auto member : {&TelemetryFrame::tire_slip_angle_fl, &TelemetryFrame::tire_slip_angle_fr,
                 &TelemetryFrame::tire_slip_angle_rl, &TelemetryFrame::tire_slip_angle_rr}) {
            frame.*member = c.mean_angle;
        }
        state.record_frame(frame);
        EXPECT_NEAR(state.hud_slip_angle_value(), c.expected, 1e-6) << c.speed_kmh << " " << c.mean_angle;
        // The degrees are the same value scaled by 20, so 0.25 shows as 5 degrees.
        EXPECT_NEAR(state.hud_slip_angle_degrees(), c.expected * 20.0, 1e-5);
    }
}

// A car sliding sideways with the rear out and the driven wheels spinning.
TelemetryFrame drifting_frame(float speed_kmh)
{
    // The axle difference of 1.2 is past the upper smoothstep edge of 0.85, so the balance is
    // fully saturated. The spin is put on the rear axle because race_frame describes a rear-driven
    // car.
    TelemetryFrame frame = balance_frame(0.6f, 1.8f);
    frame.speed = speed_kmh;
    frame.throttle = 255.0f;
    frame.steer = 127.0f;
    set_axle_slip_ratio(frame, false, 2.0f);
    frame.tire_combined_slip_rl = 3.0f;
    frame.tire_combined_slip_rr = 3.0f;
    frame.angular_velocity_y = 1.2f;
    return frame;
}

TEST(DriftHudComponents, RiseWhileDriftingAndStayZeroBelowEighteenKmh)
{
    TelemetryState state;
    // The components are updated by record_frame itself, without a getter call. The limit counts
    // as too slow, so 18 km/h exactly still gives zeros, and the frame at 80 starts from nothing.
    state.record_frame(drifting_frame(18.0f));
    for (const auto& [name, value] : state.drift_hud.components) {
        EXPECT_DOUBLE_EQ(value, 0.0) << name;
    }

    state.record_frame(drifting_frame(80.0f));
    EXPECT_NEAR(state.drift_hud.oversteer_component, 0.34, 1e-9);  // first step toward a full signal
    const std::vector<std::string> order = {"over", "angle", "drive", "wheel", "grip"};
    std::vector<std::string> names;
    for (const auto& [name, value] : state.drift_hud.components) {
        names.push_back(name);
        EXPECT_GT(value, 0.0) << name;
        EXPECT_LE(value, 1.0) << name;
    }
    // The order of the components is part of the contract, not just their names.
    EXPECT_EQ(names, order);
    EXPECT_DOUBLE_EQ(*state.drift_hud.components.get("over"), state.drift_hud.oversteer_component);

    state.record_frame(drifting_frame(80.0f));
    // The second frame takes 34 % of the remaining 0.66: 0.34 + 0.2244 = 0.5644.
    EXPECT_NEAR(state.drift_hud.oversteer_component, 0.34 + 0.66 * 0.34, 1e-9);
}

TEST(DriftHudComponents, RaceOffAndUnparsedFramesResetTheDriftHud)
{
    for (const bool parsed : {true, false}) {
        TelemetryState state;
        state.record_frame(drifting_frame(80.0f));
        // Set by hand so that the comparison below covers fields that must be cleared, not just
        // ones that still hold their defaults.
        state.drift_hud.active = true;
        state.drift_hud.score = 0.7;
        TelemetryFrame frame = drifting_frame(80.0f);
        frame.is_race_on = false;
        frame.parsed = parsed;
        state.record_frame(frame);
        EXPECT_EQ(state.drift_hud, DriftHudState{}) << parsed;
    }
}

// --- Hostile telemetry -----------------------------------------------------------

template <typename Field>
void make_hostile(std::optional<Field>& field, float value)
{
    // Decided at compile time: float fields take the value, while fields of other types could not
    // hold NaN or infinity and stay as they are. The casts in the other branch just mark the
    // parameters as used.
    if constexpr (std::is_same_v<Field, float>) {
        field = value;
    } else {
        static_cast<void>(field);
        static_cast<void>(value);
    }
}

TelemetryFrame hostile_frame(float value)
{
    TelemetryFrame frame = race_frame();
// The field list calls this macro once per telemetry field, so a field added to the list is
// covered here without further changes.
#define ORV_MAKE_HOSTILE(type, name) make_hostile(frame.name, value);
    ORV_TELEMETRY_LAST_FIELDS(ORV_MAKE_HOSTILE)
#undef ORV_MAKE_HOSTILE
    frame.gear = 3;
    return frame;
}

// Looks for the text that formatting a non-finite number would leave behind. The placeholder for
// an unusable reading passes.
bool shows_number_text(const std::string& text)
{
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

TEST(HudDerivations, NonFiniteAndHugeTelemetryNeverYieldNonFiniteValues)
{
    // The two largest finite floats are included because they pass a finiteness check and can
    // still overflow in later arithmetic.
    const float hostile_values[] = {static_cast<float>(NaN), static_cast<float>(INF), static_cast<float>(-INF),
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const float hostile : hostile_values) {
        SCOPED_TRACE(hostile);
        ManualMonotonicClock clock(5.0);
        TelemetryState state(clock);
        // One normal frame and two reads give the smoothers a finite history, so the hostile
        // frames meet stored values and not just a first call.
        state.record_frame(race_frame());
        state.smoothed_engine_hud_power(1000.0);
        state.stable_rpm_hud_value();
        // Several rounds are needed because a bad value could be stored in one frame and show up
        // only when a later one builds on it.
        for (int i = 0; i < 4; ++i) {
            clock.advance_seconds(0.5);
            state.record_frame(hostile_frame(hostile));
            // An absent reading is replaced by 0, so the getters are still exercised.
            const double power = state.last_power ? static_cast<double>(*state.last_power) : 0.0;
            const double boost = state.last_boost ? static_cast<double>(*state.last_boost) : 0.0;
            const std::vector<double> values = {
                state.stable_rpm_hud_value(),
                state.current_rpm_hud_peak_guide(),
                state.smoothed_engine_hud_power(power),
                state.smoothed_engine_hud_boost(boost),
                state.convert_hud_power(power, "PS"),
                state.convert_hud_boost(boost, "bar"),
                state.convert_hud_speed(state.last_speed ? static_cast<double>(*state.last_speed) : 0.0, "mph"),
                state.tire_temperature_f("fl"),
                state.recommended_brake_level(),
                state.recommended_throttle_level(),
                state.brake_slip_values().ratio,
                state.brake_slip_values().combined,
                state.throttle_driven_slip_values().ratio,
                state.throttle_driven_slip_values().combined,
                state.raw_oversteer_balance().balance,
                state.raw_oversteer_balance().grip_loss,
                state.current_oversteer_balance().grip_loss,
                state.steer_balance_value(),
                state.hud_slip_angle_degrees(),
                state.drift_hud.oversteer_component,
            };
            for (std::size_t index = 0; index < values.size(); ++index) {
                EXPECT_TRUE(std::isfinite(values[index])) << "value " << index;
            }
            for (const auto& [name, value] : state.drift_hud.components) {
                EXPECT_TRUE(std::isfinite(value)) << name;
            }
            EXPECT_TRUE(shows_number_text(state.format_hud_power_value(power, "hp")));
            EXPECT_TRUE(shows_number_text(state.format_hud_boost_value(boost, "bar")));
        }
    }
}

}  // namespace
}  // namespace orv

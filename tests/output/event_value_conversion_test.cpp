/*
 * Checks how loosely typed effect values become bounded numbers ahead of being put into event
 * text: clamping, rounding, reading from a details map, and the conversions to percent bytes and
 * stereo shares built on those rules. Each test walks a table and prints the failing row's input.
 * The float and integer clamps treat NaN in opposite ways, and the later tables rely on that
 * difference. Infinity goes to an end of the range in both clamps, but gives zero in non_negative.
 */
#include "output/event_value_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orv {
namespace {

// NaN compares unequal even to itself, so in these tables it stands only as an input; as an
// expected value it would fail every comparison.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct FloatClampCase {
    double value;
    double lo;
    double hi;
    double expected;
};

TEST(FloatClamp, LimitsToTheRangeAndSendsNaNToTheTop)
{
    // NaN lands on hi whatever the range, so 1..160 gives 160, while the infinities go to the end
    // on their own side.
    const FloatClampCase cases[] = {
        {0.5, 0.0, 1.0, 0.5},  {-0.1, 0.0, 1.0, 0.0}, {1.7, 0.0, 1.0, 1.0},   {500.0, 20.0, 200.0, 200.0},
        {NaN, 0.0, 1.0, 1.0},  {NaN, 1.0, 160.0, 160.0}, {INF, 0.0, 10.0, 10.0}, {-INF, 0.0, 10.0, 0.0},
    };
    for (const FloatClampCase& c : cases) {
        EXPECT_EQ(float_clamp(c.value, c.lo, c.hi), c.expected) << c.value << " in " << c.lo << ".." << c.hi;
    }
}

TEST(NonNegative, KeepsPositiveValuesAndGivesZeroForTheRest)
{
    // With no upper bound to fall back to, positive infinity gives 0 here, while a finite 1e300
    // passes unchanged.
    const std::pair<double, double> cases[] = {
        {3.5, 3.5}, {0.0, 0.0}, {-2.0, 0.0}, {NaN, 0.0}, {INF, 0.0}, {-INF, 0.0}, {1e300, 1e300},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(non_negative(value), expected) << value;
    }
}

struct IntegerClampCase {
    double value;
    std::int64_t lo;
    std::int64_t hi;
    std::int64_t expected;
};

TEST(IntegerClamp, RoundsHalvesToEvenThenClamps)
{
    // Rounding comes before clamping: 255.5 becomes 256 and is then cut to 255, while 254.5 goes
    // to the even 254. The 1e30 rows lie far outside std::int64_t, where a plain cast is
    // undefined, so the bounds have to act before the conversion. NaN takes lo here, the opposite
    // end from float_clamp.
    const IntegerClampCase cases[] = {
        {2.5, 0, 10, 2},    {3.5, 0, 10, 4},      {2.6, 0, 10, 3},     {-0.5, -1, 1, 0},
        {-1.5, -1, 1, -1},  {255.5, 0, 255, 255}, {254.5, 0, 255, 254}, {10.0, 40, 5000, 40},
        {9999.4, 0, 9999, 9999}, {1e30, 0, 255, 255}, {-1e30, 0, 255, 0},
        {NaN, 0, 255, 0},   {NaN, 20, 180, 20},   {INF, 0, 8, 8},      {-INF, 0, 8, 0},
    };
    for (const IntegerClampCase& c : cases) {
        EXPECT_EQ(integer_clamp(c.value, c.lo, c.hi), c.expected) << c.value << " in " << c.lo << ".." << c.hi;
    }
}

TEST(DetailAsFloat, ReadsNumbersAndNumericTextsOnly)
{
    // A text must be a number from end to end once its outer blanks are gone, with at most one
    // sign. Booleans give no number, so true is not read as 1, and NaN is refused both as a double
    // and as text.
    const std::pair<DetailValue, std::optional<double>> cases[] = {
        {std::int64_t{7}, 7.0},
        {2.5, 2.5},
        {std::string(" 7 "), 7.0},
        {std::string("+2.5e1"), 25.0},
        {std::string("-3"), -3.0},
        {std::string(".5"), 0.5},
        {std::string("abc"), std::nullopt},
        {std::string("7abc"), std::nullopt},
        {std::string(""), std::nullopt},
        {std::string("+"), std::nullopt},
        {std::string("+-3"), std::nullopt},
        {std::string("0x10"), std::nullopt},
        {std::string("nan"), std::nullopt},
        {NaN, std::nullopt},
        {true, std::nullopt},
        {false, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(detail_as_float(value), expected) << detail_value_text(value);
    }
}

TEST(DetailAsFloat, InfiniteTextsAreNumbersForTheClampToBound)
{
    // Unlike NaN, an infinity has an order against both ends of a range, so a later clamp can turn
    // it into a definite bound.
    EXPECT_EQ(detail_as_float(std::string("inf")), INF);
    EXPECT_EQ(detail_as_float(std::string("-Infinity")), -INF);
}

TEST(DetailRead, FallsBackForMissingOrUnreadableEntriesAndClamps)
{
    // One entry for each way a read can go: usable numbers, numeric text, plain text, a boolean,
    // NaN, and values beyond either end of 0..10.
    const DetailsMap details{
        {"count", std::int64_t{12}},
        {"ratio", 0.25},
        {"text_number", std::string(" 7 ")},
        {"word", std::string("sharp")},
        {"toggle", true},
        {"not_a_number", NaN},
        {"huge", INF},
        {"low", -4.0},
    };
    struct Case {
        const char* key;
        double fallback;
        double expected;
    };
    // The fallback is clamped as well: a missing key with fallback 40 gives 10, and with a NaN
    // fallback also 10, by the float rule. A NaN entry instead counts as unreadable and takes the
    // fallback 5.
    const Case cases[] = {
        {"count", 5.0, 10.0},      {"ratio", 5.0, 0.25},  {"text_number", 5.0, 7.0}, {"word", 5.0, 5.0},
        {"toggle", 5.0, 5.0},      {"not_a_number", 5.0, 5.0}, {"huge", 5.0, 10.0}, {"low", 5.0, 0.0},
        {"missing", 5.0, 5.0},     {"missing", 40.0, 10.0},   {"missing", NaN, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_read(&details, c.key, c.fallback, 0.0, 10.0), c.expected) << c.key;
    }
    // A null map acts like a map without the key, so the fallback 3 comes back.
    EXPECT_EQ(detail_read(nullptr, "count", 3.0, 0.0, 10.0), 3.0);
}

TEST(GearShiftStereoSplit, BalanceSwapsSidesWithTheDirection)
{
    struct Case {
        DetailValue balance;
        std::int64_t direction;
        double left;
        double right;
    };
    // Balance runs from 0 to 10, and a tenth of it is the right share for direction zero or above:
    // 3 gives 0.7 and 0.3. A negative direction swaps the sides, 25 is cut to 10, and an
    // unreadable balance gives an even split.
    const Case cases[] = {
        {std::int64_t{10}, 1, 0.0, 1.0},  {std::int64_t{10}, -1, 1.0, 0.0}, {std::int64_t{0}, 1, 1.0, 0.0},
        {std::int64_t{0}, -2, 0.0, 1.0},  {std::int64_t{3}, 0, 0.7, 0.3},   {std::int64_t{25}, 1, 0.0, 1.0},
        {std::string("x"), 1, 0.5, 0.5},  {NaN, -1, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        const DetailsMap details{{"balance", c.balance}};
        const StereoSplit split = gear_shift_stereo_split(&details, c.direction);
        // The shares come from decimal fractions, so the comparison allows the last few bits to
        // differ.
        EXPECT_DOUBLE_EQ(split.left, c.left) << detail_value_text(c.balance) << " dir " << c.direction;
        EXPECT_DOUBLE_EQ(split.right, c.right) << detail_value_text(c.balance) << " dir " << c.direction;
    }
    const StereoSplit centred = gear_shift_stereo_split(nullptr, 1);
    EXPECT_EQ(centred.left, 0.5);
    EXPECT_EQ(centred.right, 0.5);
}

TEST(PercentToByte, ScalesClampsAndRoundsHalvesToEven)
{
    // 10 percent of 255 is 25.5 and goes up to the even 26, while 30 percent is 76.5 and goes down
    // to the even 76.
    const std::pair<double, std::int64_t> cases[] = {
        {0.0, 0},    {10.0, 26},  {50.0, 128}, {100.0, 255}, {150.0, 255},
        {-5.0, 0},   {30.0, 76},  {NaN, 0},    {INF, 255},   {-INF, 0},
    };
    for (const auto& [percent, expected] : cases) {
        EXPECT_EQ(percent_to_byte(percent), expected) << percent;
    }
}

TEST(WallPositionPercentToStartByte, FollowsTheCalibrationTable)
{
    // The mapping is not one straight line: 31 percent already gives 102, half of the final 204,
    // while 50 percent gives only 124. Inputs outside 0..100 stop at the end values.
    const std::pair<double, std::int64_t> cases[] = {
        {0.0, 0},     {10.0, 33},  {31.0, 102}, {50.0, 124}, {53.0, 128}, {80.0, 166},
        {100.0, 204}, {120.0, 204}, {-10.0, 0}, {NaN, 0},    {INF, 204},  {-INF, 0},
    };
    for (const auto& [percent, expected] : cases) {
        EXPECT_EQ(wall_position_percent_to_start_byte(percent), expected) << percent;
    }
}

TEST(WallPositionPercentToStartByte, NeverDecreasesAlongTheTravel)
{
    std::int64_t previous = 0;
    // Counting whole tenths and dividing keeps rounding error from building up over the 1001
    // steps. Neighbouring steps may share a byte, so equality is allowed.
    for (int tenth = 0; tenth <= 1000; ++tenth) {
        const std::int64_t start = wall_position_percent_to_start_byte(tenth / 10.0);
        EXPECT_GE(start, previous) << tenth / 10.0;
        EXPECT_LE(start, 204);
        previous = start;
    }
}

}  // namespace
}  // namespace orv

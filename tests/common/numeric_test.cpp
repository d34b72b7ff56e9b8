/*
 * Pins down the rounding, truncation and easing helpers at their edge cases: ties, NaN, values
 * beyond the integer range, and edges that coincide or are reversed.
 */
#include "common/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

struct RoundCase {
    double input;
    double expected;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // Ties go to the even side, so 1.5 and 2.5 both give 2. The comparison treats -0.0 and 0.0 as
    // equal, so the sign of a zero is not checked.
    const RoundCase cases[] = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-0.5, -0.0}, {-1.5, -2.0},
        {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {-2.6, -3.0}, {7.0, 7.0},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(round_half_even(c.input), c.expected) << c.input;
    }
}

TEST(RoundHalfEven, NonFiniteInputIsKeptOrSaturated)
{
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
    EXPECT_EQ(round_half_even_to_int(std::nan("")), 0);
    // Converting a double that does not fit the integer type is undefined in C++, so such inputs
    // need a fixed result: the nearest limit, or 0 for NaN.
    EXPECT_EQ(round_half_even_to_int(std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(round_half_even_to_int(-1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(Truncate, GoesTowardZero)
{
    EXPECT_EQ(truncate_to_int(7.9), 7);
    EXPECT_EQ(truncate_to_int(-0.5), 0);
    EXPECT_EQ(truncate_to_int(-7.9), -7);
    EXPECT_EQ(truncate_to_int(std::nan("")), 0);
}

TEST(Smoothstep, ClampsAndEases)
{
    EXPECT_DOUBLE_EQ(smoothstep(0.0, 1.0, -1.0), 0.0);
    EXPECT_DOUBLE_EQ(smoothstep(0.0, 1.0, 0.5), 0.5);
    // With t = 0.25, t * t * (3 - 2 * t) is 0.0625 * 2.5 = 0.15625.
    EXPECT_DOUBLE_EQ(smoothstep(0.0, 1.0, 0.25), 0.15625);
    EXPECT_DOUBLE_EQ(smoothstep(0.0, 1.0, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(smoothstep(0.0, 1.0, std::nan("")), 0.0);
}

TEST(Smoothstep, DegenerateEdgesAreAStepAtTheUpperEdge)
{
    EXPECT_DOUBLE_EQ(smoothstep(2.0, 2.0, 1.9), 0.0);
    EXPECT_DOUBLE_EQ(smoothstep(2.0, 2.0, 2.0), 1.0);
    // The second argument decides even when it is the smaller one: 1.0 has reached it, 0.5 has
    // not.
    EXPECT_DOUBLE_EQ(smoothstep(5.0, 1.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(smoothstep(5.0, 1.0, 0.5), 0.0);
}

}  // namespace
}  // namespace orv

/*
 * Rounding, truncation, clamping and a smooth ramp that give a defined result for every double,
 * NaN and the infinities included. Both integer conversions first make the value integral and then
 * share one saturating cast. The ramp sends its ratio through the NaN-proof clamp before shaping
 * it.
 */
#include "common/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

std::int64_t saturate_to_int(double integral)
{
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(integral)) {
        return 0;
    }
    if (integral >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Strict, unlike the upper test: -2^63 itself fits in an int64, while 2^63 is one past the
    // maximum.
    if (integral < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(integral);
}

}  // namespace

double round_half_even(double value)
{
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor_value = std::floor(value);
    const double fraction = value - floor_value;
    if (fraction < 0.5) {
        return floor_value;
    }
    if (fraction > 0.5) {
        return floor_value + 1.0;
    }
    // An exact tie takes the even neighbour: for -2.5 the floor is -3, the remainder -1, so the
    // result is -2.
    return std::fmod(floor_value, 2.0) == 0.0 ? floor_value : floor_value + 1.0;
}

std::int64_t round_half_even_to_int(double value)
{
    return saturate_to_int(round_half_even(value));
}

std::int64_t truncate_to_int(double value)
{
    return saturate_to_int(std::trunc(value));
}

double smoothstep(double edge0, double edge1, double x)
{
    // Equal edges must not reach the division below, where they would divide by zero.
    if (edge0 >= edge1) {
        return x >= edge1 ? 1.0 : 0.0;
    }
    const double t = clamp_finite((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double clamp_finite(double value, double low, double high)
{
    if (std::isnan(value)) {
        return low;
    }
    return std::clamp(value, low, high);
}

double finite_or_zero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace orv

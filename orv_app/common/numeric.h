#pragma once

#include <cstdint>

namespace orv {

// Nearest integer with halves to even (2.5 -> 2, 3.5 -> 4), independent of the
// floating-point environment's rounding mode. Non-finite input is returned as is.
double round_half_even(double value);

// round_half_even as an integer; NaN gives 0 and the infinities saturate.
std::int64_t round_half_even_to_int(double value);

// Truncation toward zero as an integer (7.9 -> 7, -0.5 -> 0); NaN gives 0 and
// the infinities saturate.
std::int64_t truncate_to_int(double value);

// t = (x - edge0) / (edge1 - edge0) clamped to 0..1, result t * t * (3 - 2t).
// When edge0 >= edge1 it is a step at edge1 (0 below, 1 at or above).
double smoothstep(double edge0, double edge1, double x);

// Clamp that also maps NaN to the lower bound, so no NaN leaks out of it.
double clamp_finite(double value, double low, double high);

// The value, or 0 for NaN and the infinities: a broken reading shows and
// counts as nothing rather than spreading.
double finite_or_zero(double value);

}  // namespace orv

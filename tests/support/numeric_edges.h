#pragma once

#include <cstdint>
#include <limits>

namespace orv::test {

// The numbers at the edges of what a frame, a detail or a gain can hold. A
// game may send any float, a settings file any number: the tests feed them to
// the engines and the HUDs to see that none of them reaches the wire or the
// screen.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr float FLOAT_NAN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float FLOAT_INF = std::numeric_limits<float>::infinity();
inline constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
inline constexpr std::int64_t INT_MAX64 = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t INT_MIN64 = std::numeric_limits<std::int64_t>::min();

}  // namespace orv::test

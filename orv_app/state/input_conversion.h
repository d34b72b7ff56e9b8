#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::int64_t PORT_MIN = 1;
inline constexpr std::int64_t PORT_MAX = 65535;

// The trimmed text read as a whole decimal integer with an optional sign;
// absent for anything else ("9001.5", "abc", "", "+-5"). Digits beyond the
// 64-bit range give the largest (or smallest) integer.
std::optional<std::int64_t> parse_decimal_integer(std::string_view text);

// Truncated toward zero, then limited to low..high; NaN gives low.
std::int64_t clamp_to_integer_range(double value, std::int64_t low, std::int64_t high);

// The number as an integer when it is finite (truncated toward zero).
std::optional<std::int64_t> finite_integer(double value);

std::string on_off_text(bool on);

}  // namespace orv

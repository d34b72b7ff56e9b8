#include "state/input_conversion.h"

#include "common/numeric.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {

std::optional<std::int64_t> parse_decimal_integer(std::string_view text)
{
    std::string_view trimmed = trim_ascii(text);
    if (!trimmed.empty() && trimmed.front() == '+') {
        trimmed.remove_prefix(1);
    }
    std::int64_t parsed = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, parsed);
    if (trimmed.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return parsed;
}

std::int64_t clamp_to_integer_range(double value, std::int64_t low, std::int64_t high)
{
    if (std::isnan(value)) {
        return low;
    }
    return std::clamp(truncate_to_int(value), low, high);
}

std::optional<std::int64_t> finite_integer(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return truncate_to_int(value);
}

std::string on_off_text(bool on)
{
    return on ? "ON" : "OFF";
}

}  // namespace orv

#include "state/input_conversion.h"

#include "common/numeric.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orv {

std::optional<std::int64_t> parse_decimal_integer(std::string_view text)
{
    std::string_view digits = trim_ascii(text);
    // from_chars takes a '-' but no '+'; one '+' is as valid, and a sign after
    // it ("+-5") is not.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t parsed = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, parsed);
    if (digits.empty() || stop != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // A whole number too long for 64 bits is still a number: it saturates
        // and the caller's clamp takes it to its limit.
        return digits.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max();
    }
    if (error != std::errc()) {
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

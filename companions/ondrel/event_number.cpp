/*
 * Parses whole texts into numbers with std::from_chars, which ignores the locale and reports
 * failure without throwing.
 */
#include "ondrel/event_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orv::ondrel {

std::optional<double> parse_event_number(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Comparing stop with end refuses trailing text such as "12ms". The finite check is needed
    // because from_chars itself accepts "inf" and "nan".
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parse_event_integer(std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace orv::ondrel

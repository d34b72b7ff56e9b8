/*
 * Gives each kind of event value its text form. format_event_value picks the formatter by the type
 * the variant holds, so the type a builder passes decides how the value is written. The functions
 * keep no state and do not depend on the locale.
 */
#include "output/event_value_format.h"

#include "settings_model/text_case.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace orv {

namespace {

// The widest fixed text of a double: 309 integer digits, a sign, the point
// and 4 decimals.
constexpr std::size_t FIXED_BUFFER_SIZE = 330;
constexpr int FLOAT_DECIMALS = 4;

// The text must contain a point: "100.0000" shrinks to "100." and then "100", but a bare "100"
// would lose its own zeros and become "1".
std::string_view strip_fraction_zeros(std::string_view fixed)
{
    while (fixed.back() == '0') {
        fixed.remove_suffix(1);
    }
    if (fixed.back() == '.') {
        fixed.remove_suffix(1);
    }
    return fixed;
}

}  // namespace

std::string format_event_bool(bool value)
{
    return value ? "1" : "0";
}

std::string format_event_integer(std::int64_t value)
{
    return std::to_string(value);
}

std::string format_event_float(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    std::array<char, FIXED_BUFFER_SIZE> buffer{};
    const auto [end, error] = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, FLOAT_DECIMALS);
    if (error != std::errc()) {
        return "0";
    }
    // With 4 decimals the text always holds a point, so stripping stops there.
    return std::string(strip_fraction_zeros(std::string_view(buffer.data(), end)));
}

std::string format_event_text(std::string_view value)
{
    // Trimming touches only the ends; white space inside the text stays. "a|b=c" becomes "a/b-c",
    // with its length unchanged.
    std::string text(trim_ascii(value));
    for (char& character : text) {
        if (character == '|') {
            character = '/';
        } else if (character == '=') {
            character = '-';
        }
    }
    return text;
}

std::string format_event_value(const EventValue& value)
{
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            // The types are compared exactly, so a bool is not taken for an integer. The last
            // branch handles std::string, and a new alternative in EventValue needs its own branch
            // before it.
            if constexpr (std::is_same_v<Held, bool>) {
                return format_event_bool(held);
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return format_event_integer(held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return format_event_float(held);
            } else {
                return format_event_text(held);
            }
        },
        value);
}

}  // namespace orv

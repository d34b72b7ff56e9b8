/*
 * Converts a detail value between its stored type and the number, text or switch state a caller
 * needs. Each conversion branches on the type the variant holds, and text is trimmed before it is
 * interpreted. Values that cannot be read as a number come back as an absent optional, so zero
 * stays a real value.
 */
#include "settings_model/detail_value.h"

#include "settings_model/text_case.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace orv {

namespace {

std::string decimal_text(double value)
{
    // Shortest representation that parses back to the same double.
    std::array<char, 64> buffer{};
    // Without a format argument to_chars picks the shortest exact form, independent of the locale:
    // 0.1 gives "0.1" and 5.0 gives "5". It writes no terminating null, so the string is built
    // from the returned end pointer.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        return {};
    }
    return std::string(buffer.data(), end);
}

bool text_as_bool(const std::string& text)
{
    static constexpr std::array<std::string_view, 5> off_words = {"", "false", "0", "no", "off"};
    // Trimming and lowering come first so that " False " meets the lower-case word list. A text of
    // blanks only becomes "" and counts as off.
    const std::string normalized = to_lower_ascii(trim_ascii(text));
    for (const std::string_view word : off_words) {
        if (normalized == word) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<double> detail_number(const DetailValue& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (const auto* decimal = std::get_if<double>(&value)) {
        return *decimal;
    }
    return std::nullopt;
}

std::optional<double> detail_number_or_numeric_text(const DetailValue& value)
{
    // Stored numbers win; a boolean falls through both type checks and stays absent.
    if (const std::optional<double> number = detail_number(value)) {
        return number;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view digits = trim_ascii(*text);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // Requiring `end` at the last character rejects partly numeric text: "1.5x" parses 1.5 but
    // stops at the x, so the result is absent.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return parsed;
}

std::string detail_value_text(const DetailValue& value)
{
    return std::visit(
        [](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, bool>) {
                return held ? "true" : "false";
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return std::to_string(held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return decimal_text(held);
            } else if constexpr (std::is_same_v<Held, KeptJson>) {
                return held.text;
            } else {
                return held;
            }
        },
        value);
}

bool detail_as_bool(const DetailValue& value)
{
    return std::visit(
        [](const auto& held) -> bool {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::string>) {
                return text_as_bool(held);
            } else if constexpr (std::is_same_v<Held, KeptJson>) {
                return held.text != "null" && held.text != "[]" && held.text != "{}";
            } else {
                // Held{} is false or zero, so 0 and 0.0 are off while -1 and 0.1 are on.
                return held != Held{};
            }
        },
        value);
}

}  // namespace orv

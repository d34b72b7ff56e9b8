/*
 * Turns stored tuning details into values the trigger rules can use directly. The two numeric
 * readers share one lookup that folds every unusable entry into "no number", then apply the
 * fallback and the clamp. The switch and text readers look the entry up themselves, because for
 * them the stored type decides the result. Nothing is cached, so each call sees the map as it is.
 */
#include "engines/trigger/trigger_detail_reading.h"

#include "common/numeric.h"
#include "output/event_value_conversion.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

namespace orv {

namespace {

constexpr std::array<std::string_view, 4> ON_WORDS{"yes", "1", "on", "true"};

std::optional<double> finite_detail_number(const DetailsMap* details, std::string_view key)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    if (entry == nullptr) {
        return std::nullopt;
    }
    const std::optional<double> number = detail_as_float(*entry);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

// Compares without building a lower-case copy: switch texts are read on
// every frame.
bool equals_ignoring_case(std::string_view text, std::string_view lower_word)
{
    // The size test must come first: std::equal takes its length from `text` alone and would read
    // past a shorter `lower_word`.
    return text.size() == lower_word.size()
        && std::equal(text.begin(), text.end(), lower_word.begin(), [](char left, char right) {
               // std::tolower is undefined for negative char values, hence the cast. Only the left
               // side is lowered.
               return std::tolower(static_cast<unsigned char>(left)) == right;
           });
}

bool text_is_on_word(std::string_view text)
{
    const std::string_view trimmed = trim_ascii(text);
    return std::any_of(
        ON_WORDS.begin(), ON_WORDS.end(), [trimmed](std::string_view word) { return equals_ignoring_case(trimmed, word); });
}

}  // namespace

std::int64_t read_integer_detail(const DetailsMap* details, const IntegerDetail& detail)
{
    const double value = finite_detail_number(details, detail.key).value_or(static_cast<double>(detail.fallback));
    // Rounding precedes the clamp: with a range of 20 to 95, 20.5 gives 20 and 97.2 becomes 97,
    // then 95.
    return std::clamp(round_half_even_to_int(value), detail.minimum, detail.maximum);
}

double read_detail_number(const DetailsMap* details, const IntegerDetail& detail)
{
    return static_cast<double>(read_integer_detail(details, detail));
}

double read_decimal_detail(const DetailsMap* details, const DecimalDetail& detail)
{
    const double value = finite_detail_number(details, detail.key).value_or(detail.fallback);
    return clamp_finite(value, detail.minimum, detail.maximum);
}

bool read_boolean_detail(const DetailsMap* details, std::string_view key, bool fallback)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    if (entry == nullptr) {
        return fallback;
    }
    // A text never reaches the fallback: "2" or an empty text is off, though the number 2 is on.
    if (const auto* text = std::get_if<std::string>(entry)) {
        return text_is_on_word(*text);
    }
    if (const auto* toggle = std::get_if<bool>(entry)) {
        return *toggle;
    }
    const std::optional<double> number = detail_number(*entry);
    if (!number || std::isnan(*number)) {
        return fallback;
    }
    return *number != 0.0;
}

std::string_view read_text_detail(const DetailsMap* details, std::string_view key, std::string_view fallback)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    if (entry == nullptr) {
        // The fallback's characters must outlive the returned view, as a string literal's do.
        return fallback;
    }
    if (const auto* text = std::get_if<std::string>(entry)) {
        return *text;
    }
    return {};
}

}  // namespace orv

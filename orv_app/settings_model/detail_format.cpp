/*
 * Converts between stored detail values, slider positions and the text shown beside them. The
 * display style chooses the path: tenths are shown with integer arithmetic and stored as decimals,
 * balances become two shares of 10, and other styles keep the plain integer. Decimals from files
 * or widgets come in through normalize_trigger_tenths_value, which replaces unusable input, clamps
 * it and rounds it with the same helper as slider values.
 */
#include "settings_model/detail_format.h"

#include "common/numeric.h"
#include "settings_model/detail_tables.h"
#include "settings_model/text_case.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace orv {

namespace {

// Rounds to one decimal, halves to even, judged on the exact binary value:
// 0.35 is stored slightly below 0.35 and so rounds to 0.3, although the
// product 0.35 * 10 rounds up to exactly 3.5 in floating point.
double round_to_tenths(double value)
{
    const double scaled = value * 10.0;
    double rounded = round_half_even(scaled);
    const bool looks_like_tie = std::abs(scaled - rounded) == 0.5;
    // fma yields what the product lost to rounding. 0.35 gives a negative error, so the apparent
    // tie at 3.5 goes down to 3; 0.25 gives exactly 2.5 with no error and keeps the even result,
    // 2.
    const double product_error = std::fma(value, 10.0, -scaled);
    if (looks_like_tie && product_error != 0.0) {
        rounded = product_error > 0.0 ? std::ceil(scaled) : std::floor(scaled);
    }
    return rounded / 10.0;
}

std::optional<double> parse_decimal(std::string_view text)
{
    text = trim_ascii(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Stopping short of the end means trailing text, so "1.5x" is rejected rather than read as
    // 1.5.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<double> tenths_candidate(const DetailValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return parse_decimal(*text);
    }
    return detail_number(value);
}

std::string tenths_text(std::int64_t tenths)
{
    // Integer arithmetic on the magnitude, so no value can print as "-0.0"
    // by rounding and the most negative integer cannot overflow.
    const bool negative = tenths < 0;
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    return (negative ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

}  // namespace

std::string format_detail_value(std::string_view display_style, std::int64_t value, std::int64_t minimum,
                                std::int64_t maximum)
{
    if (display_style == LR_BALANCE_STYLE) {
        return format_lr_balance_value(static_cast<double>(value), static_cast<double>(minimum),
                                       static_cast<double>(maximum));
    }
    if (display_style == DECIMAL_TENTHS_STYLE) {
        return tenths_text(value);
    }
    return std::to_string(value);
}

DetailValue detail_value_from_slider(std::string_view display_style, std::int64_t slider_value)
{
    if (display_style == DECIMAL_TENTHS_STYLE) {
        return round_to_tenths(static_cast<double>(slider_value) / 10.0);
    }
    return slider_value;
}

double normalize_trigger_tenths_value(const DetailValue& value, double fallback)
{
    std::optional<double> candidate = tenths_candidate(value);
    // The text "nan" parses as a number, so NaN needs its own test.
    if (!candidate || std::isnan(*candidate)) {
        candidate = fallback;
    }
    return round_to_tenths(clamp_finite(*candidate, TRIGGER_TENTHS_MIN, TRIGGER_TENTHS_MAX));
}

std::string format_lr_balance_value(double value, double minimum, double maximum)
{
    std::int64_t right = 0;
    // Handled apart because equal limits would divide by zero below; a value of 7 gives "3:7".
    if (maximum <= minimum) {
        right = round_half_even_to_int(clamp_finite(round_half_even(value), 0.0, 10.0));
    } else {
        // For 5 on 0..20 the share is 0.25, and 2.5 rounds to the even 2, giving "8:2".
        const double share = clamp_finite((value - minimum) / (maximum - minimum), 0.0, 1.0);
        right = round_half_even_to_int(share * 10.0);
    }
    return std::to_string(10 - right) + ":" + std::to_string(right);
}

}  // namespace orv

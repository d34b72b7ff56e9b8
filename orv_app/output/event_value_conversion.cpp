/*
 * Brings raw numbers and stored detail values into the ranges that events may carry. A detail
 * passes from detail_read through detail_as_float to raw_detail_float, and whatever number comes
 * out, or the fallback, is limited by float_clamp. Wall positions take another path: they are
 * interpolated in a calibration table and then scaled to a byte by percent_to_byte. The functions
 * share no mutable state, so they can be called in any order.
 */
#include "output/event_value_conversion.h"

#include "common/numeric.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace orv {

namespace {

struct CalibrationPoint {
    double perceived = 0.0;
    double raw = 0.0;
};

// Measured perceived wall position (percent of travel) against the raw
// percent the trigger needs for it.
constexpr std::array<CalibrationPoint, 10> WALL_CALIBRATION = {{
    {0.0, 0.0},
    {31.0, 40.0},
    {42.0, 45.0},
    {53.0, 50.0},
    {65.0, 55.0},
    {69.0, 60.0},
    {80.0, 65.0},
    {88.0, 70.0},
    {96.0, 75.0},
    {100.0, 80.0},
}};

// Matches the raw value of the last calibration row; raise both together, or the clamp in
// wall_position_percent_to_start_byte will cut the table short.
constexpr double MAX_RAW_WALL_PERCENT = 80.0;

std::optional<double> parse_decimal_text(std::string_view text)
{
    text = trim_ascii(text);
    // from_chars takes a leading '-' but not a '+'; a single '+' is as valid.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        // Not done for "+-5", which would otherwise lose its plus and read as -5.
        text.remove_prefix(1);
    }
    double parsed = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // The stop check rejects trailing text such as "7 mm". Empty text and numbers too large for a
    // double, such as "1e999", arrive here as errors.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<double> raw_detail_float(const DetailValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return parse_decimal_text(*text);
    }
    return detail_number(value);
}

double interpolate_raw_wall_percent(double perceived)
{
    for (std::size_t index = 1; index < WALL_CALIBRATION.size(); ++index) {
        const CalibrationPoint& lower = WALL_CALIBRATION[index - 1];
        const CalibrationPoint& upper = WALL_CALIBRATION[index];
        // The first row at or above the position closes the segment. For 50 that is the 53 row,
        // with 42 below it: the fraction is 8/11 and the result 45 + 5 x 8/11, about 48.6.
        // Perceived values must rise strictly from row to row, or the division could be by zero.
        if (upper.perceived >= perceived) {
            const double fraction = (perceived - lower.perceived) / (upper.perceived - lower.perceived);
            return lower.raw + (upper.raw - lower.raw) * fraction;
        }
    }
    return WALL_CALIBRATION.back().raw;
}

}  // namespace

double float_clamp(double value, double lo, double hi)
{
    // Tested first because std::clamp compares with '<', which is false for NaN, and would hand
    // the NaN back.
    if (std::isnan(value)) {
        return hi;
    }
    return std::clamp(value, lo, hi);
}

double non_negative(double value)
{
    if (!std::isfinite(value)) {
        return 0.0;
    }
    return std::max(0.0, value);
}

std::int64_t integer_clamp(double value, std::int64_t lo, std::int64_t hi)
{
    if (std::isnan(value)) {
        return lo;
    }
    return std::clamp(round_half_even_to_int(value), lo, hi);
}

std::optional<double> detail_as_float(const DetailValue& value)
{
    const std::optional<double> number = raw_detail_float(value);
    // from_chars accepts the text "nan". Dropping it here lets detail_read use its fallback;
    // otherwise float_clamp would turn it into the upper limit.
    if (!number || std::isnan(*number)) {
        return std::nullopt;
    }
    return number;
}

double detail_read(const DetailsMap* details, std::string_view key, double fallback, double lo, double hi)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    const std::optional<double> number = entry != nullptr ? detail_as_float(*entry) : std::nullopt;
    return float_clamp(number.value_or(fallback), lo, hi);
}

StereoSplit gear_shift_stereo_split(const DetailsMap* details, std::int64_t direction)
{
    // The two shares add up to 1. A balance of 7 gives a mix of 0.7, so an upshift plays 0.3 left
    // and 0.7 right, and a downshift 0.7 left and 0.3 right.
    const double mix = std::clamp(detail_read(details, "balance", 5.0, 0.0, 10.0) / 10.0, 0.0, 1.0);
    if (direction >= 0) {
        return {1.0 - mix, mix};
    }
    return {mix, 1.0 - mix};
}

std::int64_t percent_to_byte(double percent)
{
    const double bounded = clamp_finite(percent, 0.0, 100.0);
    return std::clamp<std::int64_t>(round_half_even_to_int(bounded / 100.0 * 255.0), 0, 255);
}

std::int64_t wall_position_percent_to_start_byte(double perceived_percent)
{
    const double perceived = clamp_finite(perceived_percent, 0.0, 100.0);
    const double raw = std::clamp(interpolate_raw_wall_percent(perceived), 0.0, MAX_RAW_WALL_PERCENT);
    return percent_to_byte(raw);
}

}  // namespace orv

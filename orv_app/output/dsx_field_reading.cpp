/*
 * Reads numbers and sides out of an event's text parameters and rescales them to DSX's units.
 * Reading comes first and clamps to the field's own range; the conversions then scale, round and
 * clamp again to zones or strengths. The functions keep no state, and bad text yields a usable
 * value instead of an error.
 */
#include "output/dsx_field_reading.h"

#include "common/numeric.h"
#include "output/event_value_conversion.h"
#include "settings_model/detail_value.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <string>

namespace orv {

namespace {

constexpr std::int64_t MAX_START_ZONE = 9;
constexpr std::int64_t MAX_STRENGTH = 8;
constexpr std::int64_t MAX_AMPLITUDE = 8;

std::int64_t scaled_and_clamped(double value, std::int64_t lo, std::int64_t hi)
{
    // Rounding comes before the clamp, so a small value that rounds to 0 is still lifted to a
    // lower bound of 1.
    return std::clamp(round_half_even_to_int(value), lo, hi);
}

}  // namespace

std::optional<std::string_view> dsx_param_text(const OutputEventPayload& payload, std::string_view key)
{
    // Keys must match exactly, case included. The returned view points into the payload and is
    // valid only while that string lives unchanged.
    const auto found = std::find_if(payload.params.begin(), payload.params.end(),
        [key](const auto& param) { return param.first == key; });
    if (found == payload.params.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

std::int64_t read_dsx_int_field(const OutputEventPayload& payload, const DsxIntField& field)
{
    const std::optional<std::string_view> text = dsx_param_text(payload, field.key);
    if (!text) {
        // The fallback is returned as it stands, without clamping, so a field's definition must
        // keep it sensible.
        return field.fallback;
    }
    // The same decimal reading as detail texts: surrounding blanks allowed,
    // NaN refused; an infinity goes to its bound through the clamp.
    const std::optional<double> number = detail_as_float(DetailValue{std::string(*text)});
    if (!number) {
        return field.lo;
    }
    return integer_clamp(*number, field.lo, field.hi);
}

std::int64_t dsx_start_zone_from_byte(std::int64_t start_byte, std::int64_t lowest_zone)
{
    // Byte 128 gives 128 / 255 x 9 = 4.52, hence zone 5.
    const double zone = static_cast<double>(start_byte) / 255.0 * static_cast<double>(MAX_START_ZONE);
    return scaled_and_clamped(zone, lowest_zone, MAX_START_ZONE);
}

std::int64_t dsx_strength_from_force(std::int64_t force)
{
    if (force >= 0 && force <= MAX_STRENGTH) {
        return force;
    }
    return scaled_and_clamped(static_cast<double>(force) * 8.0 / 255.0, 0, MAX_STRENGTH);
}

std::int64_t dsx_amplitude_from_percent(std::int64_t percent)
{
    // Zero must leave before the scaling, whose lower bound of 1 would turn "no effect" into a
    // weak one. Percent 1 gives 0.08, rounds to 0 and is raised to 1.
    if (percent == 0) {
        return 0;
    }
    return scaled_and_clamped(static_cast<double>(percent) * 8.0 / 100.0, 1, MAX_AMPLITUDE);
}

std::int64_t dsx_amplitude_from_byte(std::int64_t byte)
{
    if (byte == 0) {
        return 0;
    }
    return scaled_and_clamped(static_cast<double>(byte) * 8.0 / 255.0, 1, MAX_AMPLITUDE);
}

DsxSides dsx_sides_from_text(std::optional<std::string_view> side)
{
    if (!side) {
        // An empty initializer takes the struct's defaults, so both triggers are addressed.
        return {};
    }
    const std::string word = to_lower_ascii(trim_ascii(*side));
    if (word == "left" || word == "l" || word == "-1") {
        return {true, false};
    }
    if (word == "right" || word == "r" || word == "1") {
        return {false, true};
    }
    return {};
}

}  // namespace orv

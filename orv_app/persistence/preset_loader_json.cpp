/*
 * Converts parsed JSON values into details, truth values and numbers for the preset loader. Values
 * that do not fit are skipped or give false or an empty result, so callers can go on to another
 * key or a fallback. Scalars go through snapshot_detail_value, the conversion shared by details
 * and truth values.
 */
#include "persistence/preset_loader_json.h"

#include "persistence/settings_snapshot_values.h"
#include "settings_model/text_case.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace orv {

namespace {

std::optional<double> number_from_text(std::string_view text)
{
    const std::string_view digits = trim_ascii(text);
    double number = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be used up, so "7.5" gives 7.5 but "7.5x" gives nothing. The finite
    // check is needed because from_chars also accepts "inf" and "nan".
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

DetailsMap details_from_json_object(const nlohmann::ordered_json& effect_object)
{
    DetailsMap details;
    if (!effect_object.is_object()) {
        return details;
    }
    for (const auto& [key, value] : effect_object.items()) {
        if (auto detail = snapshot_detail_value(value)) {
            details.insert_or_assign(key, std::move(*detail));
        }
    }
    return details;
}

bool json_truth_value(const nlohmann::ordered_json& value)
{
    if (value.is_null()) {
        return false;
    }
    // An object or array counts by its size, so {} and [] are false; scalars go on to the detail
    // conversion.
    if (value.is_object() || value.is_array()) {
        return !value.empty();
    }
    const std::optional<DetailValue> detail = snapshot_detail_value(value);
    return detail.has_value() && detail_as_bool(*detail);
}

std::optional<double> json_number(const nlohmann::ordered_json& value)
{
    // JSON booleans are not numbers to this test, so true is not read as 1.
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value.is_string()) {
        return number_from_text(value.get_ref<const std::string&>());
    }
    return std::nullopt;
}

}  // namespace orv

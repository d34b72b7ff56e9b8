/*
 * Reads loosely typed JSON values as the integers, booleans, texts and detail values that the
 * program works with. The integer readings build on each other: snapshot_setting_value narrows
 * snapshot_integer_in, which clamps what snapshot_integer could read. Detail values travel both
 * ways, in through snapshot_detail_value and out through snapshot_detail_json, with nulls, arrays
 * and objects carried as text by kept_json and json_from_kept. No state is shared, so the calls
 * need no particular order.
 */
#include "persistence/settings_snapshot_values.h"

#include "common/numeric.h"
#include "state/input_conversion.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// Caps instead of casting directly: 18446744073709551615 becomes 9223372036854775807, where a
// plain cast would wrap it to -1. The JSON parser stores non-negative whole numbers as unsigned,
// so ordinary values such as 5 also pass through here, unchanged.
std::int64_t unsigned_to_int(std::uint64_t value)
{
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::min(value, largest));
}

}  // namespace

std::optional<std::int64_t> snapshot_integer(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return unsigned_to_int(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return finite_integer(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        return parse_decimal_integer(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> snapshot_integer_in(const Json& value, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> number = snapshot_integer(value);
    if (!number) {
        return std::nullopt;
    }
    // An out-of-range number is pulled to the nearest bound rather than rejected: with 0..10, 15
    // gives 10 and -3 gives 0. std::clamp requires low <= high.
    return std::clamp(*number, low, high);
}

std::optional<std::int64_t> snapshot_setting_value(const Json& value)
{
    return snapshot_integer_in(value, 0, 10);
}

bool snapshot_truth(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return false;
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
        // Negative zero counts as false here, while NaN compares unequal to zero and so counts as
        // true.
        return value.get<double>() != 0.0;
    case Json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
        return !value.empty();
    default:
        return true;
    }
}

std::string snapshot_text(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Texts have returned already because dump would put quotes around them. The replace handler
    // substitutes invalid UTF-8 bytes; the library's default handler would throw on them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool is_json_integer(const Json& value)
{
    // True for signed and unsigned storage alike, but false for 1.0, which is held as a float.
    return value.is_number_integer();
}

std::string trimmed_text(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    // A non-blank character exists by now, so last is valid and at least first. For two blanks,
    // "ab" and one blank, first is 2 and last is 3, giving length 2.
    return text.substr(first, last - first + 1);
}

Json snapshot_detail_json(const DetailValue& value)
{
    return std::visit(
        [](const auto& held) -> Json {
            // Kept text must be parsed back into its structure; converted as it stands, it would
            // not come out as the list or object it was made from.
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, KeptJson>) {
                return json_from_kept(held);
            } else {
                return Json(held);
            }
        },
        value);
}

std::optional<DetailValue> snapshot_detail_value(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return DetailValue(value.get<bool>());
    case Json::value_t::number_integer:
        return DetailValue(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return DetailValue(unsigned_to_int(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return DetailValue(value.get<double>());
    case Json::value_t::string:
        return DetailValue(value.get<std::string>());
    case Json::value_t::null:
    case Json::value_t::array:
    case Json::value_t::object:
        // A null is held as the four-letter text "null", so it stays distinct from the absent
        // result below.
        return DetailValue(kept_json(value));
    default:
        return std::nullopt;
    }
}

KeptJson kept_json(const Json& value)
{
    return KeptJson{value.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

Json json_from_kept(const KeptJson& kept)
{
    if (kept.empty()) {
        return nullptr;
    }
    // Kept texts are written by kept_json and parse back; anything else
    // (a hand-built record) reads as null rather than throwing.
    Json value = Json::parse(kept.text, nullptr, false);
    // A discarded value must not leave this function, since it is no valid JSON and would spoil
    // any document it was put into.
    return value.is_discarded() ? Json(nullptr) : value;
}

}  // namespace orv

/*
 * Formats single values as JSON text and joins them into objects by plain appending, with no
 * document tree in between.
 */
#include "korvane-replay/json_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace orv {

namespace {

template <typename Number>
std::string shortest_number_text(Number value)
{
    if (std::isnan(value)) {
        return "\"nan\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the conversion cannot run out of room.
    std::array<char, 64> buffer{};
    const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), written.ptr);
    // 3.0 is written as "3" and becomes "3.0", while 0.5 and 1e+20 stay as they are. Infinity has
    // to be gone by now, or it would turn into "inf.0".
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

std::string json_float(float value)
{
    return shortest_number_text(value);
}

std::string json_double(double value)
{
    return shortest_number_text(value);
}

std::string json_integer(std::int64_t value)
{
    return std::to_string(value);
}

std::string json_bool(bool value)
{
    return value ? "true" : "false";
}

std::string json_string(std::string_view text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonObjectText& JsonObjectText::add(std::string_view key, std::string_view json_value)
{
    if (!members_.empty()) {
        members_ += ',';
    }
    members_ += json_string(key);
    members_ += ':';
    // Appended verbatim: plain text must pass through json_string first, or the object is no
    // longer valid JSON.
    members_ += json_value;
    return *this;
}

std::string JsonObjectText::finish() const
{
    return '{' + members_ + '}';
}

}  // namespace orv

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace orv {

// A raw parameter value handed to the generic event builders before it is
// turned into text.
using EventValue = std::variant<bool, std::int64_t, double, std::string>;

// "1" for true, "0" for false.
std::string format_event_bool(bool value);

// Decimal digits with a leading "-" when negative.
std::string format_event_integer(std::int64_t value);

// Fixed notation with 4 correctly rounded decimals, then trailing zeros and a
// trailing "." removed (0.6 -> "0.6", 100.0 -> "100", -0.00001 -> "-0").
// A non-finite value has no meaningful text on the wire and gives "0", so an
// event can never carry "nan" or "inf".
std::string format_event_float(double value);

// Surrounding white space removed, then '|' -> '/' and '=' -> '-' so a text
// can never split a parameter or a key from its value.
std::string format_event_text(std::string_view value);

// The text of any value, by its kind.
std::string format_event_value(const EventValue& value);

}  // namespace orv

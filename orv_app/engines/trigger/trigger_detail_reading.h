#pragma once

#include "settings_model/detail_value.h"

#include <cstdint>
#include <string_view>

namespace orv {

// How the trigger effects read their tuning details. Every reader takes the
// effect's details map by pointer (null for a missing effect, read as empty)
// and never fails: a value that cannot be used takes the fallback.

// A detail read as a whole number: key, fallback and the clamping range.
struct IntegerDetail {
    std::string_view key;
    std::int64_t fallback = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
};

// A detail read as a decimal.
struct DecimalDetail {
    std::string_view key;
    double fallback = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
};

// The value as a decimal (a number, or a text that reads as one), rounded
// half to even and clamped to the range. An absent key, a toggle, a text that
// is not a number and a non-finite value take the fallback (clamped too), so
// a broken preset can never push NaN or an infinity into a force.
std::int64_t read_integer_detail(const DetailsMap* details, const IntegerDetail& detail);

// read_integer_detail as a double, for the rules' arithmetic.
double read_detail_number(const DetailsMap* details, const IntegerDetail& detail);

// As read_integer_detail, without the rounding.
double read_decimal_detail(const DetailsMap* details, const DecimalDetail& detail);

// A switch. A text is on when, trimmed and in lower case, it is "yes", "1",
// "on" or "true"; a toggle is itself; a number is on when non-zero. Absent
// (or NaN, which carries no value) takes the fallback.
bool read_boolean_detail(const DetailsMap* details, std::string_view key, bool fallback);

// A choice text as stored. Absent gives the fallback; a value that is not a
// text gives "", which matches no choice word, so the rule's "anything else"
// branch applies. The view points into the map: use it before the map changes.
std::string_view read_text_detail(const DetailsMap* details, std::string_view key, std::string_view fallback);

}  // namespace orv

#pragma once

#include "common/kept_json.h"
#include "common/ordered_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orv {

// One fine-tuning value of an effect: a toggle, an integer (most keys), a
// decimal (the tenths keys), a choice text, or a value from a file that no
// control edits and no engine reads (null, a list or an object), kept as it is.
using DetailValue = std::variant<bool, std::int64_t, double, std::string, KeptJson>;

// An effect's fine-tuning values by key, in the order the preset stores them.
using DetailsMap = OrderedMap<DetailValue>;

// The value as a number when it holds an integer or a decimal. Booleans are
// deliberately not numbers: a toggle must never turn into a slider.
std::optional<double> detail_number(const DetailValue& value);

// detail_number, or for a text the decimal it spells (blanks around it
// allowed, nothing else); absent for anything else. For values a user or an
// older file may have written as text.
std::optional<double> detail_number_or_numeric_text(const DetailValue& value);

// The value as shown in texts and compared by choice lists: "true"/"false",
// the integer, the shortest decimal that reads back exactly, the text, or the
// JSON text of a kept value.
std::string detail_value_text(const DetailValue& value);

// The value as a switch state. Numbers are on when non-zero; texts are on
// unless they spell an "off" word ("", "false", "0", "no", "off"), so that a
// hand-edited "false" in a file does not switch a toggle on. A kept JSON value
// is on unless it is null or an empty list or object.
bool detail_as_bool(const DetailValue& value);

}  // namespace orv

#pragma once

#include "settings_model/detail_value.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace orv {

// Conversions from the parsed JSON of a preset file into the state's types.

// Every key of an effect object that holds a scalar, in file order.
DetailsMap details_from_json_object(const nlohmann::ordered_json& effect_object);

// The truth value of a JSON value: null is false, numbers are true when
// non-zero, containers when non-empty, texts as detail_as_bool reads them.
bool json_truth_value(const nlohmann::ordered_json& value);

// A JSON value as a number: numbers as they are, texts when they spell a
// finite decimal. Booleans and everything else are not numbers.
std::optional<double> json_number(const nlohmann::ordered_json& value);

}  // namespace orv

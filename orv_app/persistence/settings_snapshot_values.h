#pragma once

#include "settings_model/detail_value.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orv {

// Lenient readings of hand-edited or older snapshot values. A reading that is
// absent means the value cannot be used and the state keeps what it has.

// An integer unchanged; a fraction truncated toward zero; a boolean as 0 or 1;
// a text holding a decimal integer (blanks around it allowed).
std::optional<std::int64_t> snapshot_integer(const nlohmann::ordered_json& value);

// snapshot_integer limited to low..high.
std::optional<std::int64_t> snapshot_integer_in(const nlohmann::ordered_json& value, std::int64_t low,
                                                std::int64_t high);

// An effect strength: snapshot_integer limited to 0..10.
std::optional<std::int64_t> snapshot_setting_value(const nlohmann::ordered_json& value);

// False for false, zero, empty texts, empty containers and null; true otherwise
// (the text "false" included).
bool snapshot_truth(const nlohmann::ordered_json& value);

// A text unchanged; any other value in its JSON spelling.
std::string snapshot_text(const nlohmann::ordered_json& value);

// A whole number (not a boolean): what the format number must be.
bool is_json_integer(const nlohmann::ordered_json& value);

std::string trimmed_text(const std::string& text);

// A detail value as a JSON scalar, written exactly as held.
nlohmann::ordered_json snapshot_detail_json(const DetailValue& value);

// A JSON scalar as a detail value; absent for null, arrays and objects, which
// a details map cannot hold.
std::optional<DetailValue> snapshot_detail_value(const nlohmann::ordered_json& value);

// Free-form records (preset extras and metadata) between the two JSON models.
nlohmann::ordered_json qt_object_to_json(const QJsonObject& object);
QJsonObject json_object_to_qt(const nlohmann::ordered_json& object);
QJsonValue json_to_qt_value(const nlohmann::ordered_json& value);
QJsonArray json_array_to_qt(const nlohmann::ordered_json& array);

}  // namespace orv

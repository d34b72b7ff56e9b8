#pragma once

#include "common/kept_json.h"
#include "settings_model/detail_value.h"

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

// A detail value as JSON, written exactly as held.
nlohmann::ordered_json snapshot_detail_json(const DetailValue& value);

// A JSON value as a detail value: scalars as themselves, null, lists and
// objects kept as their JSON text. Absent only for what JSON cannot hold
// (a parser's discarded value).
std::optional<DetailValue> snapshot_detail_value(const nlohmann::ordered_json& value);

// Values carried unread (preset extras and metadata, list or object details)
// as their compact text, and back; an empty or unreadable text gives null.
KeptJson kept_json(const nlohmann::ordered_json& value);
nlohmann::ordered_json json_from_kept(const KeptJson& kept);

}  // namespace orv

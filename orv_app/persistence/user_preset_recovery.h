#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orv {

class AppState;

// The user preset entries an older snapshot holds, as "{game}.{slot}.{map}.{name}"
// (or "legacy.{slot}.{map}.{name}" for a document without game profiles),
// whether or not this version knows the names.
std::vector<std::string> list_recoverable_user_preset_items(const nlohmann::ordered_json& snapshot);

// Copies the user presets of an older snapshot into `state`; built-in slots
// are never touched. Returns the items restored (known names only).
std::vector<std::string> apply_user_preset_recovery(AppState& state, const nlohmann::ordered_json& snapshot);

}  // namespace orv

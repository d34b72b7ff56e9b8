#pragma once

#include <nlohmann/json.hpp>

namespace orv::fuzz {

// The settings file the application saves from `exported` (an export of a
// state) must load, over the built-in presets, into a state that exports the
// same again; anything else is reported as a finding with the difference.
void check_saved_settings_load_the_same(const nlohmann::ordered_json& exported);

}  // namespace orv::fuzz

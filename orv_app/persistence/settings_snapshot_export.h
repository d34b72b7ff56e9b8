#pragma once

#include <nlohmann/json.hpp>

namespace orv {

class AppState;

// The settings snapshot of `state`, keys in their documented order. The
// current game's profile is first brought up to date from the working maps,
// which is why the state is not const.
nlohmann::ordered_json export_app_state(AppState& state);

}  // namespace orv

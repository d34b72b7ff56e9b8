#pragma once

#include <nlohmann/json.hpp>

namespace orv {

// The snapshot to write when preferences are saved but preset edits are not:
// a copy of `current` whose preset slots, profile maps and top-level content
// maps come from `saved` (the last full save). Without game profiles on both
// sides, `current` is returned unchanged.
nlohmann::ordered_json preserve_saved_preset_content(const nlohmann::ordered_json& current,
                                                     const nlohmann::ordered_json& saved);

}  // namespace orv

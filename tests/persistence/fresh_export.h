#pragma once

#include "persistence/settings_snapshot_export.h"
#include "state/app_state.h"

#include <nlohmann/json.hpp>

namespace orv::test {

// The snapshot a freshly started application exports: every setting at its
// default, the base the snapshot tests edit.
inline nlohmann::ordered_json fresh_export()
{
    AppState state;
    return export_app_state(state);
}

}  // namespace orv::test

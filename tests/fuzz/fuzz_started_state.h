#pragma once

#include "common/clock.h"
#include "state/app_state.h"

namespace orv::fuzz {

// The state the window starts with: the defaults and the built-in presets
// shipped in orv_app/config_presets, with its telemetry on `clock`. The
// preset files are read once per process; every call copies that state, so
// one run cannot leak into the next.
AppState started_app_state(const MonotonicClock& clock);

}  // namespace orv::fuzz

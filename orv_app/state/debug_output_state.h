#pragma once

#include "common/ordered_map.h"
#include "engines/haptic/haptic_debug_specs.h"
#include "engines/trigger/trigger_debug_specs.h"

namespace orv {

// The last trigger output of one trigger effect, as the trigger engine
// reports it.
using TriggerDebugSpec = TriggerOutputSpec;
// The last haptic output of one haptic effect, as the haptic engine reports it.
using HapticDebugSpec = HapticOutputSpec;

// The last outputs of every debugged trigger effect, for the debug HUD.
struct TriggerDebugState {
    OrderedMap<TriggerDebugSpec> specs = default_specs();
    double last_updated_at = 0.0;

    static OrderedMap<TriggerDebugSpec> default_specs();
    // Replaces all specs: names absent from `engine_specs` fall back to
    // defaults, names outside the debug table are ignored.
    void update_specs(const TriggerOutputSpecMap& engine_specs);

    friend bool operator==(const TriggerDebugState&, const TriggerDebugState&) = default;
};

struct HapticDebugState {
    OrderedMap<HapticDebugSpec> specs = default_specs();
    double last_updated_at = 0.0;

    static OrderedMap<HapticDebugSpec> default_specs();
    void update_specs(const HapticOutputSpecMap& engine_specs);

    friend bool operator==(const HapticDebugState&, const HapticDebugState&) = default;
};

}  // namespace orv

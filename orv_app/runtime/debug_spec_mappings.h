#pragma once

#include "engines/haptic/haptic_debug_specs.h"
#include "engines/trigger/trigger_debug_specs.h"
#include "state/debug_output_state.h"

namespace orv {

// The engines' typed debug specs as the keyed numbers the state takes in.
OutputSpecsByEffect haptic_specs_by_effect(const HapticOutputSpecMap& specs);
OutputSpecsByEffect trigger_specs_by_effect(const TriggerOutputSpecMap& specs);

}  // namespace orv

#pragma once

#include "output/dsx_trigger_state.h"

#include <string>

namespace orv {

// The datagram DSX reads: compact UTF-8 JSON holding one trigger-update
// instruction for the left trigger, then one for the right, e.g.
// {"instructions":[{"type":1,"parameters":[0,1,13,4,5]},{"type":1,"parameters":[0,2,0]}]}
std::string dsx_wire_message(const DsxTriggerState& left, const DsxTriggerState& right);

}  // namespace orv

#pragma once

#include "ondrel/ondrel_options.h"

#include <ostream>

namespace orv::ondrel {

// Threading: call on the main thread, which it turns into the event loop.
// Runs the output server until it is asked to end: reads the settings handoff
// file beside the program, logs what it uses, serves events on the event port
// (bound before the output device is checked; what arrives meanwhile is held),
// reports controller status when simulating one, and on the request to end
// releases both triggers and returns 0. Returns 1 when it cannot start (the
// event port is taken, the journal cannot be opened). Needs a
// QCoreApplication; runs its event loop.
int serve(const OndrelOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orv::ondrel

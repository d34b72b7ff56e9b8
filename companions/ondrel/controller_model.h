#pragma once

#include "common/clock.h"
#include "ondrel/controller_snapshot.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/haptic_model.h"
#include "ondrel/trigger_model.h"

namespace orv::ondrel {

// The controller as the events describe it: both adaptive triggers and the
// active haptic voices. It knows nothing of any output device, so a backend
// for real hardware only has to play its snapshots. Time comes from the
// injected monotonic clock, which the model reads when an event arrives and
// when it expires voices and overlays.
// Threading: not synchronised; owned and used by one thread. The clock must
// outlive the model.
class ControllerModel {
public:
    ControllerModel(const MonotonicClock& clock, double master_gain);

    // Applies one valid event. Returns false for an event the model has no use
    // for (none in the standard vocabulary).
    bool apply(const EventReading& reading);
    // Both triggers back to free travel, as `TRIGGER_RESET` does.
    void release_triggers();
    // Forgets voices and overlays that have run out.
    void expire();

    ControllerSnapshot snapshot() const;
    const TriggerModel& triggers() const { return triggers_; }
    const HapticModel& haptics() const { return haptics_; }

private:
    const MonotonicClock& clock_;
    TriggerModel triggers_;
    HapticModel haptics_;
};

}  // namespace orv::ondrel

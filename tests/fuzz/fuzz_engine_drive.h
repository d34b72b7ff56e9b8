#pragma once

// The bridge header comes first: see the note on Qt's keyword macros there.
#include "runtime/engine_bridge.h"

#include "common/clock.h"
#include "common/sleeper.h"
#include "state/app_state.h"

#include <QByteArrayView>

namespace orv::fuzz {

// The application's telemetry path without the window: a started state and
// an engine bridge in dry run (an empty application folder, so no output
// server is found and nothing is sent), on clocks that move one 60 Hz frame
// per datagram. Every event the engines stage must read as a valid event on
// the output server's side: an event the server refuses is an effect the
// player never feels, reported as a finding.
class EngineDrive {
public:
    EngineDrive();
    EngineDrive(const EngineDrive&) = delete;
    EngineDrive& operator=(const EngineDrive&) = delete;
    ~EngineDrive();

    // The state the bridge reads and writes; change it before feeding.
    AppState& state() { return state_; }

    // One datagram, then the HUD readings.
    void feed(QByteArrayView datagram);
    // The canned drive of the state's current game, then the HUD readings:
    // what the settings change is the engines' output, read once at the end.
    void feed_canned_drive();

private:
    void step(QByteArrayView datagram);
    void check_staged_events() const;

    ManualMonotonicClock clock_;
    ManualWallClock wall_clock_;
    NoSleeper sleeper_;
    AppState state_;
    EngineBridge bridge_;
};

}  // namespace orv::fuzz

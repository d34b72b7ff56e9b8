#pragma once

#include "ondrel/trigger_state.h"

#include <array>
#include <span>
#include <vector>

namespace orv::ondrel {

// Both adaptive triggers: each has a lasting base state and at most one
// overlay of each kind. While an overlay is active the newest one shows;
// otherwise the base state does. Times are monotonic seconds given by the
// caller, so the model never reads a clock itself.
// Threading: not synchronised; owned and used by one thread.
class TriggerModel {
public:
    void set_base(TriggerSide side, TriggerBaseState state);
    // Replaces an overlay of the same kind on that side.
    void add_overlay(TriggerSide side, const TriggerOverlay& overlay);
    void remove_overlay(TriggerSide side, TriggerOverlayKind kind);
    // Both triggers back to free travel, every overlay gone.
    void release_all();
    // Forgets overlays that have ended by `now`.
    void expire(double now);

    const TriggerBaseState& base(TriggerSide side) const;
    std::span<const TriggerOverlay> overlays(TriggerSide side) const;
    TriggerOutput output(TriggerSide side, double now) const;

private:
    struct Trigger {
        TriggerBaseState base;
        std::vector<TriggerOverlay> overlays;  // oldest first
    };

    Trigger& trigger(TriggerSide side);
    const Trigger& trigger(TriggerSide side) const;

    std::array<Trigger, 2> triggers_;
};

// The output a base state asks for, and the output an overlay asks for at `now`.
TriggerOutput output_of(const TriggerBaseState& state);
TriggerOutput output_of(const TriggerOverlay& overlay, double now);

}  // namespace orv::ondrel

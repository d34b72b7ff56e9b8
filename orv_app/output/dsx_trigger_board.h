#pragma once

#include "output/dsx_trigger_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// A short effect laid over a trigger's base state until `expires_at`
// (monotonic seconds).
struct DsxOverlay {
    double expires_at = 0.0;
    DsxTriggerState state;
    std::int64_t sequence = 0;
    std::string tag;  // the event name, or "kerb" for the kerb buzz
};

// The tag of kerb-buzz overlays, which a kerb event with its side off removes.
inline constexpr std::string_view DSX_KERB_OVERLAY_TAG = "kerb";

// What each trigger should do: a base state set by the continuous brake and
// throttle events, and at most one overlay that overrides it for a while.
// Threading: owned by one thread; not synchronised.
class DsxTriggerBoard {
public:
    void set_base(DsxTrigger trigger, DsxTriggerState state);

    // Replaces the trigger's overlay. The duration is clamped to 20..1200 ms.
    // A kerb overlay carries sequence 0; any other takes the next number.
    void set_overlay(DsxTrigger trigger, double now_seconds, double duration_ms, DsxTriggerState state,
        std::string_view tag);

    // Removes the trigger's overlay only when it carries `tag`.
    void remove_overlay_tagged(DsxTrigger trigger, std::string_view tag);

    // The state to send now: the overlay while its expiry lies ahead, else
    // the base state. An expired overlay is dropped here, so it ends at the
    // first send after its expiry.
    DsxTriggerState state_to_send(DsxTrigger trigger, double now_seconds);

    // Both bases normal, no overlays.
    void reset();

    const DsxTriggerState& base(DsxTrigger trigger) const;
    const std::optional<DsxOverlay>& overlay(DsxTrigger trigger) const;

private:
    struct Slot {
        DsxTriggerState base;
        std::optional<DsxOverlay> overlay;
    };
    Slot& slot(DsxTrigger trigger);
    const Slot& slot(DsxTrigger trigger) const;

    Slot left_;
    Slot right_;
    std::int64_t last_sequence_ = 0;
};

}  // namespace orv

/*
 * Holds what each trigger should do as two independent slots, each with a lasting base state and
 * at most one timed overlay. Setters write the slots, and state_to_send picks between the two
 * layers at the given time. Callers must pass times from the same monotonic clock throughout,
 * since expiry is a plain comparison.
 */
#include "output/dsx_trigger_board.h"

#include "common/numeric.h"

namespace orv {

namespace {

constexpr double MIN_OVERLAY_MS = 20.0;
constexpr double MAX_OVERLAY_MS = 1200.0;

}  // namespace

void DsxTriggerBoard::set_base(DsxTrigger trigger, DsxTriggerState state)
{
    slot(trigger).base = std::move(state);
}

void DsxTriggerBoard::set_overlay(
    DsxTrigger trigger, double now_seconds, double duration_ms, DsxTriggerState state, std::string_view tag)
{
    const double clamped_ms = clamp_finite(duration_ms, MIN_OVERLAY_MS, MAX_OVERLAY_MS);
    // Kerb overlays do not advance the counter, so the numbers of the others stay consecutive.
    const std::int64_t sequence = tag == DSX_KERB_OVERLAY_TAG ? 0 : ++last_sequence_;
    // A duration of 80 ms set at 10.0 s expires at 10.08 s. The old overlay is overwritten,
    // whatever time it had left.
    slot(trigger).overlay = DsxOverlay{now_seconds + clamped_ms / 1000.0, std::move(state), sequence, std::string(tag)};
}

void DsxTriggerBoard::remove_overlay_tagged(DsxTrigger trigger, std::string_view tag)
{
    std::optional<DsxOverlay>& overlay = slot(trigger).overlay;
    if (overlay && overlay->tag == tag) {
        overlay.reset();
    }
}

DsxTriggerState DsxTriggerBoard::state_to_send(DsxTrigger trigger, double now_seconds)
{
    Slot& current = slot(trigger);
    // The comparison is strict: at the exact expiry time the base state already applies.
    if (current.overlay && current.overlay->expires_at > now_seconds) {
        return current.overlay->state;
    }
    current.overlay.reset();
    return current.base;
}

void DsxTriggerBoard::reset()
{
    // The sequence counter is left alone, so numbers keep rising across resets.
    left_ = {};
    right_ = {};
}

const DsxTriggerState& DsxTriggerBoard::base(DsxTrigger trigger) const
{
    return slot(trigger).base;
}

const std::optional<DsxOverlay>& DsxTriggerBoard::overlay(DsxTrigger trigger) const
{
    // May still show an expired overlay, as only state_to_send drops those.
    return slot(trigger).overlay;
}

DsxTriggerBoard::Slot& DsxTriggerBoard::slot(DsxTrigger trigger)
{
    return trigger == DsxTrigger::left ? left_ : right_;
}

const DsxTriggerBoard::Slot& DsxTriggerBoard::slot(DsxTrigger trigger) const
{
    return trigger == DsxTrigger::left ? left_ : right_;
}

}  // namespace orv

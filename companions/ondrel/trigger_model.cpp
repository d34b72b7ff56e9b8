/*
 * Keeps a base state and a list of overlays for each trigger and works out what the trigger should
 * do at a given moment. output() looks for an overlay active at `now` and otherwise falls back to
 * the base state; the output_of() functions convert either one to the common 0 to 255 form.
 * Expired overlays are ignored by output() even if expire() has not run, so expire() only keeps
 * the lists short.
 */
#include "ondrel/trigger_model.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv::ondrel {

namespace {

constexpr int MAX_VIBRATION_AMPLITUDE = 8;

int unit_to_byte(double unit)
{
    // Clamped first so the result stays a byte; 0.5 gives 127.5 and rounds to 128.
    return static_cast<int>(round_half_even_to_int(std::clamp(unit, 0.0, 1.0) * 255.0));
}

}  // namespace

TriggerOutput output_of(const TriggerBaseState& state)
{
    TriggerOutput output;
    output.effect = state.effect;
    switch (state.effect) {
    case TriggerEffect::Off:
        break;
    case TriggerEffect::Resistance:
        output.strength = state.force;
        output.start = state.start;
        output.end = state.end;
        break;
    case TriggerEffect::Pulse:
        output.strength = state.pulse;
        output.start = state.start;
        output.end = state.end;
        output.frequency_hz = state.pulse_rate;
        break;
    case TriggerEffect::Vibration:
        // Vibration has a start but no end of its own, so `end` keeps its default of 255.
        // Amplitude 4 of 8 becomes 128, and start zone 3 becomes travel byte 85.
        output.strength = unit_to_byte(static_cast<double>(state.vibrate_amp) / MAX_VIBRATION_AMPLITUDE);
        output.start = zone_to_travel_byte(state.vibrate_start_zone);
        output.frequency_hz = state.vibrate_freq;
        break;
    }
    return output;
}

TriggerOutput output_of(const TriggerOverlay& overlay, double now)
{
    TriggerOutput output;
    output.overlay = overlay.kind;
    output.strength = unit_to_byte(overlay.strength_at(now));
    output.start = zone_to_travel_byte(overlay.start_zone);
    const bool kick = overlay.kind == TriggerOverlayKind::GearShiftKick ||
                      overlay.kind == TriggerOverlayKind::CollisionKick;
    // Kicks push like a wall and carry no frequency; the other kinds vibrate.
    output.effect = kick ? TriggerEffect::Resistance : TriggerEffect::Vibration;
    output.frequency_hz = kick ? 0 : overlay.frequency_hz;
    return output;
}

TriggerModel::Trigger& TriggerModel::trigger(TriggerSide side)
{
    return triggers_[side == TriggerSide::Left ? 0 : 1];
}

const TriggerModel::Trigger& TriggerModel::trigger(TriggerSide side) const
{
    return triggers_[side == TriggerSide::Left ? 0 : 1];
}

void TriggerModel::set_base(TriggerSide side, TriggerBaseState state)
{
    // Running overlays stay, so the new base state shows once they end.
    trigger(side).base = std::move(state);
}

void TriggerModel::add_overlay(TriggerSide side, const TriggerOverlay& overlay)
{
    // Removing before appending keeps one overlay per kind and moves a renewed one to the back,
    // where output() treats it as the newest.
    remove_overlay(side, overlay.kind);
    trigger(side).overlays.push_back(overlay);
}

void TriggerModel::remove_overlay(TriggerSide side, TriggerOverlayKind kind)
{
    std::erase_if(trigger(side).overlays, [kind](const TriggerOverlay& overlay) { return overlay.kind == kind; });
}

void TriggerModel::release_all()
{
    for (Trigger& each : triggers_) {
        each = Trigger{};
    }
}

void TriggerModel::expire(double now)
{
    for (Trigger& each : triggers_) {
        // Uses the same boundary as active_at(): an overlay is over at exactly ends_at(). One that
        // starts later than `now` is kept.
        std::erase_if(each.overlays, [now](const TriggerOverlay& overlay) { return now >= overlay.ends_at(); });
    }
}

const TriggerBaseState& TriggerModel::base(TriggerSide side) const
{
    return trigger(side).base;
}

std::span<const TriggerOverlay> TriggerModel::overlays(TriggerSide side) const
{
    // The span views the model's own vector, so adding, removing or expiring overlays can
    // invalidate it.
    return trigger(side).overlays;
}

TriggerOutput TriggerModel::output(TriggerSide side, double now) const
{
    const std::vector<TriggerOverlay>& overlays = trigger(side).overlays;
    // The newest overlay still running wins; an overlay replaced by a newer one
    // of its kind has already gone.
    const auto newest = std::find_if(overlays.rbegin(), overlays.rend(), [now](const TriggerOverlay& overlay) {
        return overlay.active_at(now);
    });
    // When the newest overlay ends first, an older one that is still running shows again before
    // the base state does.
    if (newest != overlays.rend()) {
        return output_of(*newest, now);
    }
    return output_of(trigger(side).base);
}

}  // namespace orv::ondrel

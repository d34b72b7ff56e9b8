/*
 * Runs each telemetry frame through three collision detectors that compare it with the frame
 * before or read it alone. Each detector has its own cool-down time in the shared state, so one
 * frame can yield several events.
 */
#include "engines/haptic/impacts.h"

#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "engines/haptic/impact_side.h"
#include "engines/haptic/impact_smashable.h"
#include "engines/haptic/impact_wall.h"

#include <cmath>
#include <utility>

namespace orv {

namespace {

// The trigger engine sees every detected impact; the output server only the
// ones whose effect is on.
void record_impact(std::optional<OutputEventPayload> event, const EffectSetting* setting, HapticEventSink& out)
{
    if (event) {
        out.record_source(std::move(*event), effect_enabled(setting));
    }
}

// Dereferences previous_frame unchecked, so the caller must make sure that it is set.
void detect_impacts(const HapticEffectContext& context, ImpactState& state, HapticEventSink& out)
{
    const ImpactFrames frames{
        .current = context.frame,
        .previous = *state.previous_frame,
        .now_seconds = context.now_seconds,
        .previous_at = state.previous_at,
    };
    const EffectSetting* side = context.effect(IMPACT_SIDE);
    record_impact(
        detect_side_impact(frames, state.steer_history.largest(), side, state.last_side_impact_at), side, out);
    const EffectSetting* smashable = context.effect(IMPACT_SMASHABLE);
    record_impact(
        detect_smashable_impact(context.frame, context.now_seconds, smashable, state.last_smashable_impact_at),
        smashable, out);
    const EffectSetting* wall = context.effect(IMPACTS);
    record_impact(detect_wall_impact(frames, wall, state.last_impact_at), wall, out);
}

}  // namespace

void append_impact_events(const HapticEffectContext& context, ImpactState& state, HapticEventSink& out)
{
    // Added before detection so that the side check sees this frame's steering too, and on the
    // priming frame as well. The sign is dropped because left and right count alike.
    state.steer_history.add(context.now_seconds, std::abs(frame_number(context.frame.steer)));
    // The first frame after a reset only primes: there is nothing to compare it with.
    if (state.previous_frame) {
        detect_impacts(context, state, out);
    }
    // Must come after detection: stored earlier, the frame would be compared with itself and show
    // no speed drop.
    state.previous_frame = context.frame;
    state.previous_at = context.now_seconds;
}

}  // namespace orv

/*
 * Measures one frame of trigger work: the drift fade derives gains from a frame, and the trigger
 * engine takes them together with that frame and the haptic engine's payloads for it. Those
 * payloads are prepared before the loop, in frame order, so one index serves both lists. The two
 * measured engines share a manual monotonic clock, which has to advance before they run.
 */
#include "common/clock.h"
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "engines/trigger/trigger_effect_engine.h"
#include "settings_model/effect_defaults.h"

#include "driving_frames.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace orv {
namespace {

// Switches every effect on, so the measured work doesn't depend on which ones are enabled by
// default.
EffectSettingsMap all_enabled(EffectSettingsMap effects)
{
    for (auto& entry : effects) {
        entry.second.enabled = true;
    }
    return effects;
}

// The haptic engine's source payloads of every frame, made once up front so
// that the loop measures only the drift fade and the trigger engine.
std::vector<std::vector<OutputEventPayload>> haptic_source_payloads(const std::vector<TelemetryFrame>& frames)
{
    ManualMonotonicClock clock;
    HapticEffectEngine haptic(clock);
    const EffectSettingsMap effects = all_enabled(default_haptic_effects());
    std::vector<std::vector<OutputEventPayload>> sources;
    sources.reserve(frames.size());
    for (const TelemetryFrame& frame : frames) {
        clock.advance_seconds(bench::FRAME_PERIOD_SECONDS);
        haptic.process_frame(frame, effects);
        // Stored before the next process_frame() call replaces them, at the same index as their
        // frame.
        sources.push_back(haptic.last_source_payloads());
    }
    return sources;
}

void BM_DriftFadeAndTriggerEngineProcessFrame(benchmark::State& state)
{
    const std::vector<TelemetryFrame> frames = bench::driving_frames();
    const std::vector<std::vector<OutputEventPayload>> sources = haptic_source_payloads(frames);
    const EffectSettingsMap effects = all_enabled(default_trigger_effects());
    ManualMonotonicClock clock(100.0);
    ManualWallClock wall_clock(1700000000000);
    DriftRumbleFadeEngine drift(clock);
    TriggerEffectEngine trigger(clock, wall_clock);
    std::size_t index = 0;
    for (auto _ : state) {
        clock.advance_seconds(bench::FRAME_PERIOD_SECONDS);
        wall_clock.advance_ms(16);
        // Swings between 0 and 100 about every 6.3 s of clock time; the other trigger gets the
        // complement, so 80 pairs with 20.
        const double travel = 50.0 + 50.0 * std::sin(clock.now_seconds());
        trigger.update_trigger_input(travel, 100.0 - travel, clock.now_seconds());
        // The fade runs first because the trigger engine needs this frame's gains, passed by
        // address below.
        const EffectGainsMap& gains = drift.update(frames[index], effects);
        benchmark::DoNotOptimize(trigger.process_frame(frames[index], effects, sources[index], &gains).size());
        // The frames start over after the last one, while both clocks keep running forward.
        index = index + 1 == bench::FRAME_COUNT ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriftFadeAndTriggerEngineProcessFrame);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();

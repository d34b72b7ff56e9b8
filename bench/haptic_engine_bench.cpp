/*
 * Times one haptic engine step per iteration over frames built beforehand, with every default
 * effect switched on and the clock moved one frame period before each step, so the engine sees 60
 * Hz however fast the loop runs.
 */
#include "common/clock.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "settings_model/effect_defaults.h"

#include "driving_frames.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace orv {
namespace {

void BM_HapticEngineProcessFrame(benchmark::State& state)
{
    const std::vector<TelemetryFrame> frames = bench::driving_frames();
    EffectSettingsMap effects = default_haptic_effects();
    for (auto& entry : effects) {
        entry.second.enabled = true;
    }
    ManualMonotonicClock clock;
    HapticEffectEngine engine(clock);
    std::size_t index = 0;
    for (auto _ : state) {
        clock.advance_seconds(bench::FRAME_PERIOD_SECONDS);
        benchmark::DoNotOptimize(engine.process_frame(frames[index], effects).size());
        // Wraps to the first frame while the clock keeps going forward.
        index = index + 1 == bench::FRAME_COUNT ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HapticEngineProcessFrame);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();

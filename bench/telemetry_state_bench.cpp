#include "state/debug_output_state.h"
#include "state/output_graph_values.h"
#include "state/telemetry_state.h"

#include "driving_frames.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orv {
namespace {

constexpr std::size_t FRAMES_PER_HOUR = 60 * 60 * 60;  // 60 Hz

// Bytes held by one history map: per entry its key (with the key's heap
// buffer when it outgrows the small-string buffer) and its fixed ring. The
// map's own node links are left out, as they depend on the library.
std::size_t history_bytes(const std::map<std::string, SampleHistory, std::less<>>& histories)
{
    std::size_t bytes = 0;
    for (const auto& [name, history] : histories) {
        const bool key_on_heap = name.capacity() > std::string().capacity();
        bytes += sizeof(std::string) + sizeof(SampleHistory) + (key_on_heap ? name.capacity() + 1 : 0);
    }
    return bytes;
}

void BM_TelemetryStateRecordFrame(benchmark::State& state)
{
    const std::vector<TelemetryFrame> frames = bench::driving_frames();
    TelemetryState telemetry;
    std::size_t index = 0;
    for (auto _ : state) {
        telemetry.record_frame(frames[index]);
        benchmark::DoNotOptimize(telemetry.packet_count);
        index = index + 1 == bench::FRAME_COUNT ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TelemetryStateRecordFrame);

// An hour of frames with the output graphs fed as the engine bridge does,
// then the memory the histories hold: constant once every ring is full.
void BM_TelemetryStateHistoryMemoryAfterAnHour(benchmark::State& state)
{
    const std::vector<TelemetryFrame> frames = bench::driving_frames();
    const HapticDebugState haptic;
    const TriggerDebugState trigger;
    std::size_t bytes = 0;
    std::size_t samples = 0;
    for (auto _ : state) {
        TelemetryState telemetry;
        for (std::size_t frame = 0; frame < FRAMES_PER_HOUR; ++frame) {
            telemetry.record_frame(frames[frame % bench::FRAME_COUNT]);
            const double now = static_cast<double>(frame) * bench::FRAME_PERIOD_SECONDS;
            record_haptic_output_samples(telemetry, haptic, now);
            record_trigger_output_samples(telemetry, trigger, now);
        }
        bytes = history_bytes(telemetry.histories) + history_bytes(telemetry.output_histories);
        samples = 0;
        for (const auto* histories : {&telemetry.histories, &telemetry.output_histories}) {
            for (const auto& entry : *histories) {
                samples += entry.second.size();
            }
        }
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["samples_held"] = static_cast<double>(samples);
    state.counters["frames"] = static_cast<double>(FRAMES_PER_HOUR);
}
BENCHMARK(BM_TelemetryStateHistoryMemoryAfterAnHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();

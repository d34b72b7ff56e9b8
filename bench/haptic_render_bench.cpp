#include "ondrel/haptic_audio_stream.h"
#include "ondrel/haptic_renderer.h"
#include "ondrel/render_voice.h"
#include "ondrel/voice_handoff.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace orv::ondrel {
namespace {

constexpr std::size_t BUFFER_FRAMES = HapticAudioStream::FRAMES_PER_BUFFER;
constexpr double BUFFER_SECONDS = static_cast<double>(BUFFER_FRAMES) / HAPTIC_SAMPLE_RATE;

// A busy moment on track: every voice audible, a third of them stuttering,
// a third sharp, a third wandering in pitch, left and right pitches apart.
std::vector<RenderVoice> busy_voices(std::size_t count, std::uint32_t first_id = 1)
{
    std::vector<RenderVoice> voices(count);
    for (std::size_t index = 0; index < count; ++index) {
        RenderVoice& voice = voices[index];
        const auto step = static_cast<float>(index);
        voice = RenderVoice{};
        voice.id = first_id + static_cast<std::uint32_t>(index);
        voice.left = 0.03F;
        voice.right = 0.02F;
        voice.left_hz = 30.0F + 3.0F * step;
        voice.right_hz = 32.0F + 3.0F * step;
        voice.pulse_hz = index % 3 == 0 ? 12.0F : 0.0F;
        voice.pulse_depth = index % 3 == 0 ? 0.7F : 0.0F;
        voice.pulse_edge = 0.5F;
        voice.sharpness = index % 3 == 1 ? 0.6F : 0.0F;
        voice.pitch_noise_hz = index % 3 == 2 ? 15.0F : 0.0F;
    }
    return voices;
}

// What one audio callback costs, and that cost as a share of the time the
// buffer plays (the goal: well under 5 %). The share is the run's time over
// the time its buffers would play, so Google Benchmark prints it with an "s".
void BM_RenderOneBuffer(benchmark::State& state)
{
    const std::vector<RenderVoice> voices = busy_voices(static_cast<std::size_t>(state.range(0)));
    auto renderer = std::make_unique<HapticRenderer>();
    std::vector<float> out(BUFFER_FRAMES * HAPTIC_CHANNELS);
    renderer->render(voices, out);
    for (auto _ : state) {
        renderer->render(voices, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["percent_of_buffer"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BUFFER_SECONDS / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderOneBuffer)->Arg(32)->Arg(static_cast<std::int64_t>(RenderVoiceSet::CAPACITY));

// A new voice set handed over and rendered on the same thread: the work
// between the event thread's hand-over and a buffer holding the new voice.
void BM_HandOverAndRender(benchmark::State& state)
{
    auto handoff = std::make_unique<VoiceHandoff>();
    auto renderer = std::make_unique<HapticRenderer>();
    std::vector<float> out(BUFFER_FRAMES * HAPTIC_CHANNELS);
    std::uint32_t round = 0;
    for (auto _ : state) {
        // A different set each time, so some oscillators start and others end.
        const std::vector<RenderVoice> voices = busy_voices(32, 1 + (round++ % 4) * 8);
        state.PauseTiming();
        RenderVoiceSet& set = handoff->back();
        std::copy(voices.begin(), voices.end(), set.voices.begin());
        set.count = voices.size();
        state.ResumeTiming();
        handoff->publish();
        renderer->render(handoff->latest().active(), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HandOverAndRender);

// From publishing a set on one thread to a buffer rendered with it on
// another thread that keeps rendering, as the audio callback does (here
// without the wait for the device's next callback, up to one buffer more).
void BM_HandOverToRenderedFrameAcrossThreads(benchmark::State& state)
{
    auto handoff = std::make_unique<VoiceHandoff>();
    std::atomic<std::uint64_t> rendered_generation{0};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        auto renderer = std::make_unique<HapticRenderer>();
        std::vector<float> out(BUFFER_FRAMES * HAPTIC_CHANNELS);
        while (!done.load(std::memory_order_relaxed)) {
            const RenderVoiceSet& set = handoff->latest();
            renderer->render(set.active(), out);
            rendered_generation.store(set.generation, std::memory_order_release);
        }
    });
    const std::vector<RenderVoice> voices = busy_voices(32);
    for (auto _ : state) {
        RenderVoiceSet& set = handoff->back();
        std::copy(voices.begin(), voices.end(), set.voices.begin());
        set.count = voices.size();
        const auto start = std::chrono::steady_clock::now();
        handoff->publish();
        const std::uint64_t wanted = set.generation;
        while (rendered_generation.load(std::memory_order_acquire) < wanted) {
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    done.store(true);
    audio.join();
}
BENCHMARK(BM_HandOverToRenderedFrameAcrossThreads)->UseManualTime();

}  // namespace
}  // namespace orv::ondrel

BENCHMARK_MAIN();

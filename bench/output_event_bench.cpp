/*
 * Times two paths from effect inputs to a finished message string: a gear shift built from three
 * detail maps, and a brake trigger that also takes a wall clock. Each iteration builds a payload,
 * renders it with to_message() and then nudges an input, so the work isn't repeated on identical
 * values. The maps and the clock are set up before the loop and stay out of the measured time.
 */
#include "common/clock.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <benchmark/benchmark.h>

#include <string>

namespace orv {
namespace {

// Detail maps as a tuned preset stores them for the three gear-shift layers.
DetailsMap bite_layer(std::int64_t volume, std::int64_t balance, std::int64_t punch)
{
    return DetailsMap{
        {"volume", volume},
        {"balance", balance},
        {"punch", punch},
        {"length", std::int64_t{6}},
        {"tail", std::int64_t{4}},
        {"tone", std::int64_t{5}},
    };
}

void BM_GearShiftBuildAndRender(benchmark::State& state)
{
    // The payload arguments take these maps by address, so they have to live as long as the loop.
    const DetailsMap core = bite_layer(8, 6, 7);
    const DetailsMap high_hz = bite_layer(5, 4, 6);
    const DetailsMap particles = bite_layer(3, 5, 4);
    double rpm_ratio = 0.82;
    for (auto _ : state) {
        const OutputEventPayload payload = gear_shift({
            .direction = 1,
            .rpm_ratio = rpm_ratio,
            .throttle = 0.94,
            .torque = 0.61,
            .performance_index = 812.0,
            .max_rpm = 8200.0,
            .core = &core,
            .high_hz = &high_hz,
            .particles = &particles,
        });
        std::string message = payload.to_message();
        benchmark::DoNotOptimize(message);
        // Climbs from 0.82 in steps of 0.001 and falls back to 0.8 once past 0.9.
        rpm_ratio = rpm_ratio > 0.9 ? 0.8 : rpm_ratio + 0.001;
    }
}
BENCHMARK(BM_GearShiftBuildAndRender);

void BM_TriggerBrakeBuildAndRender(benchmark::State& state)
{
    ManualWallClock clock(1712345678901);
    double force = 140.0;
    for (auto _ : state) {
        const OutputEventPayload payload = trigger_brake(
            {
                .force = force,
                .pulse = 30.0,
                .pulse_rate = 18.0,
                .vibrate_amp = 3.0,
                .vibrate_freq = 40.0,
                .vibrate_start_zone = 2.0,
                .start = 124.0,
                .end = 204.0,
            },
            clock);
        std::string message = payload.to_message();
        benchmark::DoNotOptimize(message);
        // A manual clock moves only when told to; 16 ms is about one frame at 60 Hz.
        clock.advance_ms(16);
        // From 140 the force passes 200 after 86 steps of 0.7, then starts again at 140.
        force = force > 200.0 ? 140.0 : force + 0.7;
    }
}
BENCHMARK(BM_TriggerBrakeBuildAndRender);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();

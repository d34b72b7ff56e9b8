/*
 * Measures how long routing one telemetry datagram takes in two game modes, and for a block of 232
 * zero bytes. For the two modes it also reports heap allocations: the replaced operator new counts
 * into a shared atomic, which route() reads before and after its loop and divides by the
 * iterations. The datagram is built before the first reading, so its own allocations don't count.
 */
#include "telemetry/packet_router.h"
#include "telemetry/telemetry_packet_writer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so the benchmark can report how many one routed
// datagram costs (the goal: a handful per datagram, none per field).
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Memory that a library takes straight from malloc bypasses this operator and is not counted.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, as only the total matters and no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while new must return a
    // non-null pointer even for size zero.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// Compilers may call this form when the size is known; it has to release with free() as well,
// since the memory came from malloc.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace orv {
namespace {

TelemetryFrame busy_frame()
{
    TelemetryFrame frame;
    frame.is_race_on = true;
    frame.max_rpm = 8000.0F;
    frame.rpm = 6200.0F;
    frame.speed = 143.0F;
    frame.gear = 4;
    frame.throttle = 230.0F;
    frame.tire_slip_ratio_rl = 0.4F;
    frame.track_ordinal = 12;
    return frame;
}

void route(benchmark::State& state, GameMode mode, TelemetryPacketLayout layout)
{
    const QByteArray datagram = write_telemetry_packet(busy_frame(), layout);
    const long long allocations_before = g_allocations.load();
    for (auto _ : state) {
        TelemetryRouteResult result = route_telemetry_packet(mode, datagram);
        benchmark::DoNotOptimize(result);
    }
    const auto allocations = static_cast<double>(g_allocations.load() - allocations_before);
    state.counters["allocs_per_datagram"] = allocations / static_cast<double>(state.iterations());
}

void BM_RouteHorizonDatagram(benchmark::State& state)
{
    route(state, GameMode::HORIZON, TelemetryPacketLayout::HORIZON_DASH);
}

void BM_RouteMotorsportDatagram(benchmark::State& state)
{
    route(state, GameMode::MOTORSPORT, TelemetryPacketLayout::MOTORSPORT_DASH_PADDED);
}

void BM_RouteWrongSizeDatagram(benchmark::State& state)
{
    const QByteArray datagram(232, '\0');
    for (auto _ : state) {
        TelemetryRouteResult result = route_telemetry_packet(GameMode::HORIZON, datagram);
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_RouteHorizonDatagram);
BENCHMARK(BM_RouteMotorsportDatagram);
BENCHMARK(BM_RouteWrongSizeDatagram);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();

// One repaint of each HUD, into an offscreen image of its real size at a
// 100 % scale, as the fast refresh group does 60 times a second
// while a race runs (the needles' filters and trails advance each time).
#include "hud/hud_factory.h"
#include "hud/hud_overlay_base.h"
#include "state/app_state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace orv {
namespace {

// Writes the telemetry straight into the state, with no packet parsed. Power and boost follow the
// revs so that they change with each repaint too: 3000 rpm gives a power of 105000 and a boost of
// 2.
void drive_fast(AppState& state, double rpm)
{
    TelemetryState& telemetry = state.telemetry;
    telemetry.last_parsed = true;
    telemetry.last_is_race_on = true;
    telemetry.last_max_rpm = 8000.0F;
    telemetry.last_idle_rpm = 800.0F;
    telemetry.last_rpm = static_cast<float>(rpm);
    telemetry.last_gear = 4;
    telemetry.last_speed = 182.0F;
    telemetry.last_power = static_cast<float>(rpm * 35.0);
    telemetry.last_boost = static_cast<float>(rpm / 500.0 - 4.0);
    telemetry.last_car_ordinal = 2352;
    state.packet_status = PacketStatus::RECEIVING;
}

// Shared body of all the HUD benchmarks. The name serves twice, as the key of the HUD's settings
// item and as the text compared with each window's own name, so it must match both exactly.
void paint_hud(benchmark::State& bench, const char* name, const char* rpm_style)
{
    AppState state;
    // The style and the enabled flag are set before the windows are made, so they are built from
    // the final settings.
    state.hud.rpm_style = rpm_style;
    state.hud.items.get(name)->enabled = true;
    HudWindowList windows = make_hud_windows(state, true);
    HudOverlayBase* hud = nullptr;
    for (const auto& window : windows) {
        if (window->hud_name() == QString::fromUtf8(name)) {
            // The cast gives null for a window of another type, which then ends in the same error
            // as a name that was not found.
            hud = dynamic_cast<HudOverlayBase*>(window.get());
        }
    }
    if (hud == nullptr) {
        bench.SkipWithError("no such HUD");
        return;
    }
    // Done once before the loop, so this synchronisation is not part of the measured repaint.
    hud->sync_to_state();
    double rpm = 3000.0;
    for (auto _ : bench) {
        // The revs change on every repaint, so no two in a row show the same value. They rise by
        // 37 from 3000 to 7810, the first step above 7800, then start again, staying below the
        // 8000 maximum set in drive_fast.
        rpm = rpm > 7800.0 ? 3000.0 : rpm + 37.0;
        // This runs inside the timed loop, so its few assignments count towards each repaint.
        drive_fast(state, rpm);
        benchmark::DoNotOptimize(hud->render_image());
    }
    // Every window the factory made is closed, not just the one measured.
    for (const auto& window : windows) {
        window->close_window();
    }
}

// Each wrapper fixes one HUD name and style. The RPM HUD is measured in three styles, and the
// others pass Classic because paint_hud needs a value.
void BM_PresetHud(benchmark::State& bench) { paint_hud(bench, "Preset", "Classic"); }
void BM_RpmHudClassic(benchmark::State& bench) { paint_hud(bench, "RPM", "Classic"); }
void BM_RpmHudModern(benchmark::State& bench) { paint_hud(bench, "RPM", "Modern"); }
void BM_RpmHudDigitalBar(benchmark::State& bench) { paint_hud(bench, "RPM", "Digital Bar"); }
void BM_EngineHud(benchmark::State& bench) { paint_hud(bench, "Engine", "Classic"); }

void BM_PedalHud(benchmark::State& bench) { paint_hud(bench, "Pedal", "Classic"); }
void BM_GForceHud(benchmark::State& bench) { paint_hud(bench, "G-force", "Classic"); }
void BM_TireHud(benchmark::State& bench) { paint_hud(bench, "Tire", "Classic"); }
void BM_SteerHud(benchmark::State& bench) { paint_hud(bench, "Steer", "Classic"); }
void BM_HapticVizHud(benchmark::State& bench) { paint_hud(bench, "Haptic Viz", "Classic"); }
void BM_TriggerHud(benchmark::State& bench) { paint_hud(bench, "Trigger", "Classic"); }
void BM_DriftHud(benchmark::State& bench) { paint_hud(bench, "Drift", "Classic"); }
void BM_DebugHapticHud(benchmark::State& bench) { paint_hud(bench, "Debug Haptic", "Classic"); }
void BM_DebugTriggerHud(benchmark::State& bench) { paint_hud(bench, "Debug Trigger", "Classic"); }

// Benchmarks run and print in the order they are registered here, so Preset, RPM and Engine come
// last although they are defined first.
BENCHMARK(BM_PedalHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GForceHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TireHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteerHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HapticVizHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriftHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebugHapticHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebugTriggerHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresetHud)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RpmHudClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RpmHudModern)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RpmHudDigitalBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineHud)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

// How long a click's page rebuild takes: the haptic and trigger pages built
// from a loaded preset and laid out at the window's default size, with the
// advanced panel of the effect that has the most details.
#include "persistence/preset_loader.h"
#include "shell/main_window.h"
#include "shell/pages/haptic_panels.h"
#include "shell/pages/trigger_panels.h"
#include "shell/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include <functional>

namespace orv {
namespace {

using PanelBuilder = std::function<QWidget*(const PageCallbacks&, const AppState&)>;

AppState preset_state(const char* haptic_effect, const char* trigger_effect)
{
    AppState state;
    load_builtin_presets_into_state(state, KORVANE_BUILTIN_PRESETS_DIR);
    state.select_haptic_effect(haptic_effect);
    state.select_trigger_effect(trigger_effect);
    return state;
}

// Builds both panels into a shown, window-sized host with the application's
// style sheet, lets the layout run, and throws them away, as a re-render
// does inside the window.
void build_and_lay_out(benchmark::State& run, const PanelBuilder& effects, const PanelBuilder& advanced)
{
    const AppState state = preset_state("Acceleration G Punch - Haptic", "Acceleration G Punch");
    const PageCallbacks callbacks;
    qApp->setStyleSheet(stylesheet());
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto* panels = new QHBoxLayout(&host);
    host.resize(MainWindow::DEFAULT_WIDTH, MainWindow::DEFAULT_HEIGHT);
    host.show();
    for (auto _ : run) {
        QWidget* left = effects(callbacks, state);
        QWidget* right = advanced(callbacks, state);
        panels->addWidget(left, 1);
        panels->addWidget(right, 1);
        panels->activate();
        QApplication::processEvents();
        benchmark::DoNotOptimize(right->geometry());
        delete left;
        delete right;
    }
}

void BM_HapticPageBuild(benchmark::State& run)
{
    build_and_lay_out(run, build_haptic_panel, build_advanced_panel);
}
BENCHMARK(BM_HapticPageBuild)->Unit(benchmark::kMillisecond);

void BM_TriggerPageBuild(benchmark::State& run)
{
    build_and_lay_out(run, build_trigger_panel, build_trigger_advanced_panel);
}
BENCHMARK(BM_TriggerPageBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

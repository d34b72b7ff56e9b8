/*
 * Loads the built-in presets into one shared state on first use, then hands out copies of it, each
 * with new telemetry on the caller's clock.
 */
#include "fuzz_started_state.h"

#include "fuzz_finding.h"
#include "persistence/preset_loader.h"

#include <string>

namespace orv::fuzz {

namespace {

const AppState& presets_loaded_once()
{
    static const AppState state = [] {
        AppState loaded;
        const PresetLoadReport report = load_builtin_presets_into_state(loaded, std::string(KORVANE_FUZZ_PRESETS_DIR));
        expect(report.missing_files().empty(), "a built-in preset file is missing");
        return loaded;
    }();
    return state;
}

}  // namespace

AppState started_app_state(const MonotonicClock& clock)
{
    AppState state = presets_loaded_once();
    // Replaces the copied telemetry, which was not made with this caller's clock.
    state.telemetry = TelemetryState(clock);
    return state;
}

}  // namespace orv::fuzz

/*
 * Saves an export as text, parses that text, applies it to a freshly started state and exports
 * that state again. The two exports must be equal, so a value that saving or loading drops or
 * alters shows up as a difference.
 */
#include "fuzz_settings_round_trip.h"

#include "common/clock.h"
#include "fuzz_finding.h"
#include "fuzz_started_state.h"
#include "persistence/settings_document.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_export.h"

#include <cstddef>
#include <string>

namespace orv::fuzz {

namespace {

// Caps the saved text or the difference quoted in a finding.
constexpr std::size_t SHOWN_DIFFERENCE_CHARS = 2000;

}  // namespace

void check_saved_settings_load_the_same(const nlohmann::ordered_json& exported)
{
    const std::string saved = serialize_settings_document(exported);
    const ParsedSettingsDocument reread = parse_settings_document(saved);
    expect(reread.status == SettingsDocumentStatus::Read, "the application cannot read the file it saved",
           saved.substr(0, SHOWN_DIFFERENCE_CHARS));
    ManualMonotonicClock clock;
    AppState state = started_app_state(clock);
    apply_app_state_snapshot(state, reread.snapshot);
    const nlohmann::ordered_json again = export_app_state(state);
    if (again != exported) {
        // The difference is a JSON Patch that leads from the first export to the second.
        report_finding("a saved settings file loads into another state",
                       nlohmann::ordered_json::diff(exported, again).dump().substr(0, SHOWN_DIFFERENCE_CHARS));
    }
}

}  // namespace orv::fuzz

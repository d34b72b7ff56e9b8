// The settings file as the window reads it at start: parsed, its format
// checked and summarised, applied over the built-in presets, exported as the
// next save writes it, and read again. A file the application wrote itself
// must give back the same state: the second export equals the first. The
// applied settings then drive the engines through the canned drive.
#include "fuzz_engine_drive.h"
#include "fuzz_finding.h"
#include "fuzz_input.h"
#include "fuzz_settings_round_trip.h"
#include "fuzz_started_state.h"
#include "persistence/settings_document.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_snapshot_preserve.h"
#include "persistence/settings_snapshot_schema.h"
#include "persistence/user_preset_recovery.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

namespace {

using Json = nlohmann::ordered_json;

void read_what_the_window_shows(const Json& snapshot)
{
    static_cast<void>(orv::compare_snapshot_schema(snapshot));
    static_cast<void>(orv::audit_snapshot_structure(snapshot).summary());
    static_cast<void>(orv::summarize_snapshot(snapshot));
    static_cast<void>(orv::list_recoverable_user_preset_items(snapshot));
}

// An older file's user presets, as the recovery offers them.
void recover_user_presets(const Json& snapshot)
{
    orv::ManualMonotonicClock clock;
    orv::AppState state = orv::fuzz::started_app_state(clock);
    orv::apply_user_preset_recovery(state, snapshot);
    static_cast<void>(orv::serialize_settings_document(orv::export_app_state(state)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const orv::ParsedSettingsDocument parsed = orv::parse_settings_document(orv::fuzz::input_text(data, size));
    if (parsed.status != orv::SettingsDocumentStatus::Read) {
        return 0;
    }
    const Json& snapshot = parsed.snapshot;
    read_what_the_window_shows(snapshot);

    orv::fuzz::EngineDrive engines;
    orv::apply_app_state_snapshot(engines.state(), snapshot);
    const Json exported = orv::export_app_state(engines.state());
    orv::fuzz::check_saved_settings_load_the_same(exported);
    static_cast<void>(orv::preserve_saved_preset_content(exported, snapshot));
    recover_user_presets(snapshot);
    engines.feed_canned_drive();
    return 0;
}

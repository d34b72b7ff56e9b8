// A built-in preset file, as the window loads the preset folder at start:
// the bytes stand for Horizon's Base and Motorsport's Soft file (the other
// ten stay the shipped ones), so an effect one file leaves out is completed
// from the other. Each of the two presets then drives the engines through
// the canned drive of its game, and the settings saved with them must load
// back the same.
#include "fuzz_engine_drive.h"
#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "fuzz_settings_round_trip.h"
#include "persistence/preset_loader.h"
#include "persistence/settings_snapshot_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using orv::GameMode;

struct PresetUnderTest {
    GameMode game;
    const char* file;  // below the preset folder
    const char* slot;
};

constexpr PresetUnderTest PRESETS[] = {
    {GameMode::HORIZON, "presets/horizon/base.json", "Base"},
    {GameMode::MOTORSPORT, "presets/motorsport/soft.json", "Soft"},
};

void drive_with(orv::fuzz::EngineDrive& engines, const PresetUnderTest& preset)
{
    orv::AppState& state = engines.state();
    state.set_game_mode(preset.game);
    orv::fuzz::expect(!state.set_preset(preset.slot).has_value(), "a built-in preset slot cannot be selected",
                      preset.slot);
    engines.feed_canned_drive();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const orv::fuzz::ScratchFolder& folder = orv::fuzz::ScratchFolder::instance();
    for (const PresetUnderTest& preset : PRESETS) {
        folder.write(preset.file, data, size);
    }
    orv::fuzz::EngineDrive engines;
    // Over the shipped presets: a slot whose file cannot be read keeps them,
    // and then there is nothing new to drive.
    const orv::PresetLoadReport report =
        orv::load_builtin_presets_into_state(engines.state(), folder.path_of("presets"));
    if (report.loaded_files() == 0) {
        return 0;
    }
    for (const PresetUnderTest& preset : PRESETS) {
        drive_with(engines, preset);
    }
    orv::fuzz::check_saved_settings_load_the_same(orv::export_app_state(engines.state()));
    return 0;
}

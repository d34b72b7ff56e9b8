#pragma once

#include "state/dualsense_device_state.h"
#include "state/hud_state.h"
#include "state/option_state.h"
#include "state/sound_to_haptic_state.h"
#include "state/telemetry_state.h"
#include "state/window_state.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orv {

// The preference sections of a settings snapshot, applied one record at a
// time. Each validates and clamps what it takes, skips what it cannot use and
// appends the names it restored ("window.x", "options.dsx_port", ...).
using RestoredNames = std::vector<std::string>;

void apply_window_snapshot(WindowState& window, const nlohmann::ordered_json& source, RestoredNames& restored);

// Also cleans up the shortcut combinations, whether or not the section is
// present, so that the stored shortcuts are always consistent.
void apply_options_snapshot(OptionState& options, const nlohmann::ordered_json& source, RestoredNames& restored);

// `main_ui_scale` is the interface scale a legacy layout was saved under.
void apply_hud_snapshot(HudState& hud, const nlohmann::ordered_json& source, std::int64_t main_ui_scale,
                        RestoredNames& restored);

void apply_dualsense_device_snapshot(DualSenseDeviceState& device, const nlohmann::ordered_json& source,
                                     RestoredNames& restored);

// Also clears the running flag: the bridge never runs right after a load.
void apply_sound_to_haptic_snapshot(SoundToHapticState& sound, const nlohmann::ordered_json& source,
                                    RestoredNames& restored);

void apply_telemetry_snapshot(TelemetryState& telemetry, const nlohmann::ordered_json& source,
                              RestoredNames& restored);

}  // namespace orv

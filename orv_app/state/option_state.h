#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Application options: languages, UI scale, controller shortcuts and the
// telemetry relay and DSX bridge targets.
struct OptionState {
    std::string main_ui_language = "EN";
    std::string tooltip_language = "EN";
    std::int64_t main_ui_scale = 100;  // 90, 100, 110 or 125; applied at the next start
    std::int64_t haptic_low_boost_gain = 0;  // 0 to 10
    bool preset_shortcut_enabled = true;
    std::string preset_shortcut_combo = "R1+R3";
    std::string preset_shortcut_pending_combo = "R1+R3";
    bool preset_shortcut_capture_active = false;
    std::string preset_shortcut_return_preset = "Base";
    std::string hud_shortcut_combo;
    std::string hud_shortcut_pending_combo;
    bool hud_shortcut_capture_active = false;
    bool telemetry_relay_enabled = false;
    std::string telemetry_relay_host = "127.0.0.1";
    std::int64_t telemetry_relay_port = 9000;  // 1 to 65535
    bool dsx_bridge_enabled = false;
    std::string dsx_host = "127.0.0.1";
    std::int64_t dsx_port = 6969;  // 1 to 65535
    bool dsx_audio_export_enabled = false;
    std::string dsx_audio_device;
    std::int64_t dsx_audio_volume = 100;  // 0 to 100

    friend bool operator==(const OptionState&, const OptionState&) = default;
};

}  // namespace orv

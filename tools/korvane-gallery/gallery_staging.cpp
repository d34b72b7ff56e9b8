#include "korvane-gallery/gallery_staging.h"

#include "state/app_state.h"

#include <string>

namespace orv::gallery {

void stage_device_pages(AppState& state)
{
    // The footer keeps what the scenario left there.
    const FooterStatus footer = state.footer;
    DualSenseDeviceState& device = state.dualsense_device;
    device.selected_device = "DualSense Wireless Controller";
    device.registered_candidates = {"DualSense Wireless Controller",
                                    "Headset Earphone (DualSense Wireless Controller)"};
    // Registering starts the output server for the device, which reached it.
    state.dualsense_status = DualSenseStatus::CONNECTED;
    const std::string source = "Speakers (Realtek(R) Audio)";
    state.set_sound_to_haptic_capture_candidates(
        {source, "Headphones (USB Audio)", "DualSense Wireless Controller"}, "3 capture device(s) found.");
    state.select_sound_to_haptic_capture_device(source);
    state.save_sound_to_haptic_capture_device();
    state.set_sound_to_haptic_high_cut_hz(12000.0);
    state.mark_sound_to_haptic_running(true, "Sound To Haptic started from: " + source);
    // A start that succeeded clears the pending filter edits and saves the
    // preferences, as registering the source did.
    state.sound_to_haptic.settings_dirty = false;
    state.mark_preferences_saved();
    state.footer = footer;
}

void stage_options_page(AppState& state)
{
    OptionState& options = state.options;
    options.hud_shortcut_combo = "R3+Dpad Up";
    // Set to the same combo, so that the pending value does not differ from the active one.
    options.hud_shortcut_pending_combo = options.hud_shortcut_combo;
    options.telemetry_relay_enabled = true;
    options.telemetry_relay_host = "127.0.0.1";
    options.telemetry_relay_port = 9000;
    options.dsx_bridge_enabled = true;
    options.dsx_audio_export_enabled = true;
    options.dsx_audio_device = "Speakers (DualSense Wireless Controller)";
    options.dsx_audio_volume = 80;
}

}  // namespace orv::gallery

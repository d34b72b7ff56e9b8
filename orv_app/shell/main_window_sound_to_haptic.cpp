// The sound-to-haptic page's operations: scan and register the capture
// source, set the filter values, start and stop the bridge.
#include "shell/main_window.h"

namespace orv {

void MainWindow::_request_sound_to_haptic_refresh()
{
    const SoundToHapticResult result = sound_to_haptic_runtime->list_capture_devices();
    if (result.ok) {
        state.set_sound_to_haptic_capture_candidates(result.devices, result.details);
    } else {
        state.set_sound_to_haptic_capture_candidates({}, result.details);
        state.footer.message = "Sound to Haptic device scan failed.";
        state.footer.details = result.details;
    }
    _render_content();
    refresh_shell_state();
}

PageCallbacks MainWindow::_sound_to_haptic_callbacks()
{
    return {};
}

}  // namespace orv

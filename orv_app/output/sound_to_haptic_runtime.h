#pragma once

#include "common/clock.h"
#include "output/sound_to_haptic_error_log.h"
#include "output/sound_to_haptic_result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class AppState;
class ChildProcess;

// The device-list command must finish within this time.
inline constexpr double SOUND_TO_HAPTIC_LIST_TIMEOUT_SECONDS = 8.0;
// A bridge that exits within this time after its launch failed to start.
inline constexpr double SOUND_TO_HAPTIC_STARTUP_CHECK_SECONDS = 0.35;
// How long after a start that passed the check an exit still counts as a
// failed start. The bridge looks its devices up only once the audio library
// has started, which on a machine with many audio endpoints can take seconds.
inline constexpr double SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS = 5.0;
// How long a stop waits after asking the bridge to end, and again after
// killing it.
inline constexpr double SOUND_TO_HAPTIC_STOP_WAIT_SECONDS = 2.0;

struct SoundToHapticRuntimeConfig {
    // The application's package folder when empty.
    std::string base_dir;
    // Receives the running bridge's error output. When empty, a file in a
    // private folder that the first start makes (SoundToHapticErrorLog).
    std::string error_log_path;
    double list_timeout_seconds = SOUND_TO_HAPTIC_LIST_TIMEOUT_SECONDS;
};

// Finds the sound-to-haptic bridge, lists its capture devices, and owns its
// child process from a successful start to the next stop (or its own
// destruction, which kills a bridge still running).
//
// The bridge's error output goes to a log file rather than a pipe: it is read
// back when the bridge dies during the start-up check, and a bridge that keeps
// writing to it afterwards can never block on a full pipe, whether or not
// anyone polls this object.
// A bridge that passes the start-up check is watched a while longer
// (take_late_startup_exit), so a device error it reports late still reaches
// the user; an end after that (take_exit_while_running) is a stop the user
// did not ask for, which the window must show as well.
// Threading: window thread only; every operation but take_late_startup_exit
// blocks it (the device list up to its time-out, a start 0.35 s plus a stop,
// a stop up to 4 s).
class SoundToHapticRuntime {
public:
    // `clock` times the late-exit watch and must outlive the runtime.
    explicit SoundToHapticRuntime(const MonotonicClock& clock, SoundToHapticRuntimeConfig config = {});
    ~SoundToHapticRuntime();
    SoundToHapticRuntime(const SoundToHapticRuntime&) = delete;
    SoundToHapticRuntime& operator=(const SoundToHapticRuntime&) = delete;

    const std::string& base_dir() const { return base_dir_; }
    const std::string& project_dir() const { return project_dir_; }
    // Empty before the first start when the configuration named no log.
    const std::string& error_log_path() const { return error_log_.path(); }

    // The bridge's executable, searched anew on every call.
    std::optional<std::string> executable() const;
    // A child exists and has not exited.
    bool is_running() const;

    SoundToHapticResult list_capture_devices() const;
    // Restarts the bridge with the saved capture device, the gain and filter
    // settings and the saved DualSense playback device.
    SoundToHapticResult start(const AppState& state);
    SoundToHapticResult stop();

    // A bridge that passed the start-up check but exited within
    // SOUND_TO_HAPTIC_LATE_EXIT_WATCH_SECONDS of its start: the failed start
    // (not ok, changed, with the bridge's trimmed error output or the start-up
    // exit text), reported once, and the child is forgotten. Nothing while it
    // runs, once the watch has passed, or without a child. Never blocks, so a
    // window timer may call it on every tick.
    std::optional<SoundToHapticResult> take_late_startup_exit();
    // A started bridge is still being watched for a late exit.
    bool watching_for_late_exit() const { return watch_until_seconds_.has_value(); }
    // A bridge that ended by itself after the watch (killed, crashed, its
    // audio device gone): the stop it amounts to (not ok, changed, with the
    // bridge's trimmed error output or a plain exit text), reported once, and
    // the child is forgotten. Nothing while it runs or is still watched, or
    // without a child. Never blocks, like take_late_startup_exit.
    std::optional<SoundToHapticResult> take_exit_while_running();

private:
    SoundToHapticResult launch(const std::string& executable_path, const AppState& state,
                               const std::string& capture_device);
    SoundToHapticResult check_startup(const std::string& capture_device);
    // The bridge's trimmed error output, or `silent_text` when it wrote none.
    SoundToHapticResult exit_result(bool changed, std::string_view silent_text) const;

    const MonotonicClock& clock_;

    std::string base_dir_;
    std::string project_dir_;
    SoundToHapticErrorLog error_log_;
    double list_timeout_seconds_;
    std::unique_ptr<ChildProcess> child_;
    std::optional<double> watch_until_seconds_;
};

}  // namespace orv

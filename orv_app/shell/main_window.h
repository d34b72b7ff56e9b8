#pragma once

// The engine bridge comes before any Qt header (see engine_bridge.h).
#include "runtime/engine_bridge.h"

#include "common/clock.h"
#include "common/sleeper.h"
#include "output/dualsense_input_receiver.h"
#include "output/sound_to_haptic_runtime.h"
#include "runtime/update_check.h"
#include "shell/footer_bar.h"
#include "shell/hud_window_groups.h"
#include "shell/page_callbacks.h"
#include "shell/pages/dualsense_select_page.h"
#include "shell/scroll_positions.h"
#include "shell/settings_flows.h"
#include "shell/sidebar.h"
#include "shell/status_strip.h"
#include "shell/window_dialogs.h"
#include "state/app_state.h"
#include "telemetry/telemetry_receiver.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCloseEvent;
class QVBoxLayout;
class QWidget;

namespace orv {

class HapticLowBoostDialog;
class NavButton;
class UdpPortDialog;

// Builds the widget of a page the window does not build itself; nullptr
// leaves the page to the window.
using PageBuilder = std::function<QWidget*(const QString& page_id)>;

// Where the window finds its files and ports, and the services it is given.
// The defaults are the application's own; tests point everything at temp
// folders and free ports.
struct MainWindowOptions {
    // The package directory (Resource, config_presets, the companions); absent:
    // the folder of the running executable.
    std::optional<std::string> package_dir;
    // The settings file; absent: `settings_file_path()`, beside the program or in
    // the player's data location.
    std::optional<std::string> settings_path;
    // Where the output server sends controller status.
    int dualsense_input_port = TRIGGER_STATUS_PORT;
    // The engine bridge's services. An absent output root is the package directory.
    EngineBridgeOptions bridge;
    // Pauses of the close-time trigger reset; absent: real sleeps.
    Sleeper* sleeper = nullptr;
    // What the settings flows ask the user; absent: message boxes over the window.
    SettingsDialogs* settings_dialogs = nullptr;
    // What the pages and the sidebar's menus ask or tell the user; absent:
    // message boxes and menus over the window.
    WindowDialogs* window_dialogs = nullptr;
    // The HUD windows; absent: none.
    HudWindowFactory hud_factory;
    // Page widgets built elsewhere; absent or answering nullptr: the window's own.
    PageBuilder page_builder;
    // The release service's latest-release resource; absent: the build's.
    std::optional<QUrl> release_url;
    // Starts a new instance for a scale change; true when it started.
    // Absent: the program itself again.
    std::function<bool()> restart_app;
    // Where the sound-to-haptic runtime looks for its bridge, logs it and how
    // long a device scan may take; an empty base folder is the package directory.
    SoundToHapticRuntimeConfig sound_to_haptic;
};

// The application: owns the state, the engine bridge, both receivers, the
// sound-to-haptic runtime, the HUD windows and every timer, builds the shell
// and drives everything from timer ticks on its own thread.
// Threading: window thread only; the receivers' threads only fill queues.
// Not a Q_OBJECT: it declares no signals or slots, and its header must stay
// out of the moc compilation unit, where Qt headers come before the engines'.
class MainWindow : public QMainWindow {
public:
    static constexpr int DEFAULT_WIDTH = 836;
    static constexpr int DEFAULT_HEIGHT = 640;
    static constexpr int MINIMUM_WIDTH = 790;
    static constexpr int MINIMUM_HEIGHT = 544;
    static constexpr int POLL_INTERVAL_MS = 16;
    static constexpr int MAX_EVENTS_PER_POLL = 64;
    static constexpr int FAST_HUD_INTERVAL_MS = 16;
    static constexpr int NORMAL_HUD_INTERVAL_MS = 33;
    static constexpr int DEBUG_HUD_INTERVAL_MS = 66;
    static constexpr int OUTPUT_SERVICE_STARTUP_DELAY_MS = 350;
    static constexpr int SCROLL_RESTORE_RETRY_MS = 30;
    static constexpr double SHELL_RENDER_INTERVAL_SECONDS = 0.1;
    static constexpr double RECEIVER_RESTART_STOP_TIMEOUT_SECONDS = 0.4;
    static constexpr double RECEIVER_CLOSE_STOP_TIMEOUT_SECONDS = 1.0;

    MainWindow(const MonotonicClock& clock, const WallClock& wall_clock, MainWindowOptions options = {},
               std::int64_t startup_main_ui_scale = 100, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Pushes the state into the status strip, the sidebar and the footer, then
    // (with `sync_hud`) into every HUD window.
    void refresh_shell_state(bool sync_hud = true);

    // Shell and pages.
    void _apply_bridge_result(const BridgeResult& result);
    void _render_content();
    void _set_page(const QString& page_id);
    void _apply_game_theme();

    // Ticks.
    void _poll_telemetry_receiver();
    void _show_first_start_hint();
    void _check_telemetry_timeout();
    void _poll_dualsense_input_receiver();
    void _update_dualsense_footer_from_status(const DualSenseInputEvent& event);
    void _sync_fast_hud_overlays();
    void _sync_normal_hud_overlays();
    void _sync_debug_hud_overlays();
    // A sound-to-haptic bridge that failed after its start result, or ended
    // later without being asked: off, with its error in the footer and the
    // page's result text.
    void _check_sound_to_haptic_late_exit();

    // Telemetry input port. The dialog is modal but shown without a nested
    // event loop; it deletes itself when closed.
    UdpPortDialog* _show_udp_port_dialog();
    // Restarts the receiver on a new port, or on the same port when it is not
    // running; true when it restarted.
    bool _set_udp_input_port(const QString& text);

    // Output server start-up.
    void _request_output_service_startup();

    // The DualSense page's operations.
    DualSensePageOperations _dualsense_page_operations();
    void _request_dualsense_refresh();
    void _request_dualsense_test_save();
    void _select_dualsense_candidate(const QString& name);
    void _request_dualsense_save_device();
    void _request_dualsense_cancel();
    void _request_dualsense_real_output_test();
    void _request_dualsense_real_output_stop();

    // The sound-to-haptic page's operations.
    void _request_sound_to_haptic_refresh();
    void _select_sound_to_haptic_capture(const QString& name);
    void _request_sound_to_haptic_save_capture();
    void _request_sound_to_haptic_start();
    void _request_sound_to_haptic_stop();
    void _request_sound_to_haptic_apply();

    // The telemetry page's operations: the developer's test packet (one
    // datagram of the selected game, handled at once), and the state put
    // right before a build (an output card holding no output item shows the
    // default output item).
    void _inject_test_telemetry_packet();
    void _reset_stale_output_card();

    // The sidebar's menus; each opens at the bottom-left corner of `button`.
    void _show_game_menu(QWidget* button);
    void _show_preset_menu(QWidget* button);
    void _show_load_preset_menu(QWidget* button);
    bool _confirm_load_preset_values(const QString& source);
    bool _confirm_restore_original_settings();

    void _restore_main_window_geometry();
    bool _restart_app();

    // Settings flows.
    void _load_initial_settings();
    void _show_pending_settings_notice();
    bool _save_current_settings(const QString& success_message, const QString& details_prefix = {},
                                bool include_preset_changes = false);
    void _request_save();
    void _request_load_backup();
    void _auto_save_dirty_settings_on_close();
    bool _open_settings_folder();

    // The haptic page's low boost dialog and its Apply: store, save, send;
    // answers the dialog's status line.
    HapticLowBoostDialog* _show_haptic_low_boost_dialog();
    QString _apply_haptic_low_boost_gain(int gain);

    // The pages' callback maps, built afresh on every render.
    PageCallbacks _haptic_callbacks();
    PageCallbacks _trigger_callbacks();
    PageCallbacks _sound_to_haptic_callbacks();
    PageCallbacks _hud_callbacks();
    PageCallbacks _telemetry_callbacks();
    PageCallbacks _option_callbacks();

    // The gamepad shortcuts ("preset" or "hud"; other kinds are ignored).
    // The handler answers whether the page must be re-rendered.
    bool _handle_dualsense_button_status(const DualSenseInputValues& status, double received_at);
    void _toggle_user2_preset_shortcut();
    void _begin_gamepad_shortcut_capture(const QString& kind);
    void _finish_gamepad_shortcut_capture();
    void _apply_gamepad_shortcut(const QString& kind);
    void _delete_gamepad_shortcut(const QString& kind);
    static QString _gamepad_shortcut_label(const QString& kind);

    // Languages and scale of the options page.
    void _show_main_ui_language_menu(QWidget* button);
    void _show_tooltip_language_menu(QWidget* button);
    void _set_main_ui_language(const std::string& code);
    void _set_tooltip_language(const std::string& code);
    void _set_main_ui_scale(std::int64_t scale);

    // The DSX audio output device menu of the options page, at the
    // bottom-left corner of `button` (the window's centre without one).
    void _request_dsx_audio_device_select(QWidget* button);

    // The update check: asks without blocking; a second call while one runs
    // does nothing. The answer's boxes and footer come from the result.
    void _check_for_updates();
    void _show_update_check_result(const UpdateCheckResult& result);

    // The message boxes, questions and menus in use.
    WindowDialogs& dialogs();

    // The package directory in use.
    const std::string& package_dir() const { return package_dir_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_shell();
    QWidget* build_content_area();
    void start_receivers_and_timers();
    void wake_on_received_events();
    void create_timers();
    void choose_first_page();

    void remember_scroll_positions();
    void clear_content_area();
    void add_page_to_content(const QString& page_id);
    QWidget* build_page_widget(const QString& page_id);
    void schedule_scroll_restore(const ScrollPositions& positions);
    void refresh_telemetry_page_in_place();

    // Whether the DualSense page shows the developer's real output test row.
    bool real_output_row_allowed() const;
    struct ShortcutFields;
    ShortcutFields shortcut_fields(const QString& kind);
    bool grow_capture_candidate(const QString& combo);
    void clear_shortcut_fields(const QString& kind);
    void end_shortcut_capture(const QString& stored_combo);
    template <std::size_t N>
    void show_language_menu(QWidget* button, const QString& header, const std::array<std::string_view, N>& codes,
                            const std::string& current, const std::function<void(const std::string&)>& choose);

    void schedule_dualsense_auto_refresh();
    void schedule_sound_to_haptic_auto_refresh();
    void mark_nav_buttons();

    void capture_hud_positions();
    void capture_window_geometry();
    void stop_timers();
    void close_hud_windows();

    const MonotonicClock& clock_;
    const WallClock& wall_clock_;
    MainWindowOptions options_;
    std::string package_dir_;
    std::unique_ptr<Sleeper> own_sleeper_;
    std::unique_ptr<SettingsDialogs> own_settings_dialogs_;
    std::unique_ptr<SettingsFlows> settings_flows_;
    std::unique_ptr<WindowDialogs> own_window_dialogs_;
    std::unique_ptr<LatestReleaseCheck> release_check_;
    bool closed_ = false;

public:
    // The window's parts, by the names the rest of the shell uses.
    AppState state;
    std::unique_ptr<EngineBridge> engine;
    std::unique_ptr<SoundToHapticRuntime> sound_to_haptic_runtime;
    bool developer_mode = false;
    HudWindowList hud_overlays;
    std::vector<HudWindowHandle*> fast_hud_overlays;
    std::vector<HudWindowHandle*> normal_hud_overlays;
    std::vector<HudWindowHandle*> debug_hud_overlays;
    std::vector<HudWindowHandle*> event_hud_overlays;
    std::unique_ptr<TelemetryReceiver> telemetry_receiver;
    std::unique_ptr<DualSenseInputReceiver> dualsense_input_receiver;
    QTimer telemetry_poll_timer;
    QTimer dualsense_input_poll_timer;
    QTimer fast_hud_timer;
    QTimer normal_hud_timer;
    QTimer debug_hud_timer;
    QTimer _gamepad_shortcut_capture_timer;
    QString _gamepad_shortcut_capture_kind;
    QString _gamepad_shortcut_capture_candidate;
    QString _gamepad_shortcut_previous_combo;
    // Never fired: the receiver's clock starts near zero with the process,
    // so a zero here would swallow a shortcut pressed right after the start.
    double _gamepad_shortcut_last_triggered_at = -std::numeric_limits<double>::infinity();
    QString current_page;
    std::map<QString, NavButton*> nav_buttons;
    QVBoxLayout* content_layout = nullptr;
    std::optional<StatusStripRefs> status_refs;
    std::optional<SidebarRefs> sidebar_refs;
    std::optional<FooterRefs> footer_refs;
    double _last_packet_event_at = 0.0;
    double _telemetry_timeout_seconds = 1.25;
    double _last_telemetry_page_render_at = 0.0;
    double _telemetry_page_render_interval = 0.05;
    double _last_shell_state_render_at = 0.0;
    ScrollPositions _scroll_positions;
    bool _dualsense_auto_refresh_scheduled = false;
    bool _sound_to_haptic_auto_refresh_scheduled = false;
    // Shown once, with the telemetry receiver's first notice, when the
    // window started without a settings file.
    bool _first_start_hint_pending = false;
    std::int64_t _test_packet_tick = 0;
};

}  // namespace orv

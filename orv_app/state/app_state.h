#pragma once

#include "common/clock.h"
#include "common/game_mode.h"
#include "settings_model/detail_value.h"
#include "settings_model/effect_setting.h"
#include "state/debug_output_state.h"
#include "state/dualsense_device_state.h"
#include "state/footer_status.h"
#include "state/hud_state.h"
#include "state/option_state.h"
#include "state/preset_state.h"
#include "state/sound_to_haptic_state.h"
#include "state/state_enums.h"
#include "state/telemetry_state.h"
#include "state/window_state.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The error text of a preset operation that was refused; absent on success.
using PresetActionError = std::optional<std::string>;

// Everything the application knows and the user can change. The mutators keep
// the working effect maps and the current game's selected slot in step, write
// the footer's `message` and `details`, and raise the dirty flags. No input or
// output happens here.
class AppState {
public:
    // The telemetry history's time stands still at 0 until a clock is given.
    AppState();
    explicit AppState(const MonotonicClock& clock);

    std::int64_t udp_port = 8800;
    PacketStatus packet_status = PacketStatus::WAITING;
    DualSenseStatus dualsense_status = DualSenseStatus::CONNECTED;
    bool unsaved_changes = false;
    bool preset_unsaved_changes = false;
    GameMode game_mode = GameMode::HORIZON;
    std::string selected_preset = "Base";
    std::string selected_haptic_effect = "Road Bumps";
    std::string selected_trigger_effect = "Brake Resistance - Predictive";
    FooterStatus footer;
    WindowState window;
    OptionState options;
    HudState hud;
    TriggerDebugState trigger_debug;
    HapticDebugState haptic_debug;
    DualSenseDeviceState dualsense_device;
    SoundToHapticState sound_to_haptic;
    TelemetryState telemetry;
    // The working settings of the active preset, read by the engines every frame.
    EffectSettingsMap haptic_effects;
    NumericSettingsMap haptic_advanced;
    EffectSettingsMap trigger_effects;
    NumericSettingsMap trigger_advanced;
    std::map<GameMode, GameProfileState> game_profiles;
    // The UI scale the process started with; not persisted and not compared.
    std::int64_t startup_main_ui_scale = 100;

    std::string_view selected_game_label() const { return game_mode_label(game_mode); }
    std::string_view packet_status_label() const { return orv::packet_status_label(packet_status); }
    std::string_view dualsense_status_label() const { return orv::dualsense_status_label(dualsense_status); }

    // Game profiles and presets.
    void sync_current_game_profile();
    void load_game_profile(GameMode mode);
    void set_game_mode(GameMode mode);
    PresetActionError set_preset(std::string_view name);
    PresetActionError load_preset_values_into_current(std::string_view source);
    void restore_current_preset_original_settings();

    // Effect selection and editing.
    void select_haptic_effect(std::string_view name);
    void select_trigger_effect(std::string_view name);
    void set_haptic_effect_value(std::string_view name, double value);
    void toggle_haptic_effect(std::string_view name);
    void set_haptic_detail_value(std::string_view key, double value);
    void set_haptic_advanced_value(std::string_view name, double value);
    void toggle_trigger_effect(std::string_view name);
    void set_trigger_detail_value(std::string_view key, const DetailValue& value);
    void set_trigger_advanced_value(std::string_view name, double value);
    void normalize_trigger_brake_exclusivity(std::optional<std::string_view> preferred);

    // Engine output for the debug HUDs and the output graph; `now_seconds` is
    // the monotonic time that decides whether an output is stale.
    void update_haptic_debug_specs(const HapticOutputSpecMap& engine_specs, double now_seconds);
    void update_trigger_debug_specs(const TriggerOutputSpecMap& engine_specs, double now_seconds);
    std::optional<double> output_graph_value_for(std::string_view output_item, double now_seconds) const;
    std::string output_graph_display_value_for(std::string_view output_item, double now_seconds) const;

    // Telemetry input port: text is trimmed and read as a decimal integer, then
    // clamped to 1..65535. True when the port changed (the receiver must restart).
    bool set_udp_port(std::string_view text);
    bool set_udp_port(std::int64_t port);

    // Save and load requests.
    void mark_save_requested();
    void mark_load_backup_requested();

    // Controller audio device.
    void select_dualsense_candidate(std::string_view name);
    void mark_dualsense_cancelled();

    // Sound to haptic.
    void set_sound_to_haptic_capture_candidates(const std::vector<std::string>& names, std::string_view details = {});
    void select_sound_to_haptic_capture_device(std::string_view name);
    void save_sound_to_haptic_capture_device();
    void set_sound_to_haptic_master_gain(double value);
    void set_sound_to_haptic_low_volume_cut(double value);
    void set_sound_to_haptic_high_cut_hz(double value);
    void set_sound_to_haptic_dynamic_boost(double value);
    void mark_sound_to_haptic_running(bool running, std::string_view details = {});

    // Options.
    void set_main_ui_language(std::string_view code);
    void set_tooltip_language(std::string_view code);
    void set_main_ui_scale(double percent);
    void set_main_ui_scale(std::string_view text);
    void apply_gamepad_shortcut(std::string_view kind, std::string_view combination);
    void clear_gamepad_shortcut(std::string_view kind);
    void toggle_hud_shortcut_visibility();
    void toggle_telemetry_relay();
    void apply_telemetry_relay();
    void set_telemetry_relay_host(std::string_view host);
    void set_telemetry_relay_port(std::string_view text);
    void set_telemetry_relay_port(double port);
    void toggle_dsx_bridge();
    void set_dsx_host(std::string_view host);
    void set_dsx_port(std::string_view text);
    void set_dsx_port(double port);
    void toggle_dsx_audio_export();
    void request_dsx_audio_device_select();
    void set_dsx_audio_device(std::string_view name);
    void set_dsx_audio_volume(double value);
    void apply_dsx_audio_volume();
    void set_haptic_low_boost_gain(double value);
    void apply_haptic_low_boost_gain();

    // HUD layout and HUD preferences.
    void toggle_hud_all();
    void toggle_standby_hide();
    void toggle_snap_hud();
    void adjust_snap_pixel(std::int64_t delta);
    void request_hud_location_reset();
    void toggle_hud_item(std::string_view name);
    void adjust_hud_scale(std::string_view name, std::int64_t delta);
    void adjust_all_hud_scale(std::int64_t delta);
    void reset_all_hud_scale();
    void adjust_hud_opacity(std::string_view name, std::int64_t delta);
    void adjust_all_hud_opacity(std::int64_t delta);
    void reset_all_hud_opacity();
    void cycle_speed_unit();
    void cycle_power_unit();
    void cycle_boost_unit();
    void set_rpm_style(std::string_view style);
    void cycle_rpm_style();
    void set_hud_position(std::string_view name, std::int64_t x, std::int64_t y);
    // The fourth card follows an output graph item, the others a telemetry item.
    void set_telemetry_card(std::int64_t index, std::string_view name);
    void set_window_geometry(double x, double y, double width, double height);

    // Dirty flags.
    void mark_unsaved_changes();
    void mark_preset_unsaved_changes();
    void mark_preferences_saved();
    void mark_settings_saved();

private:
    void initialise_profiles();
    GameProfileState& current_profile_created();
    GameProfileState& profile_created(GameMode mode);
    void write_footer(std::string message, std::string details);
    void finish_preset_edit(std::string message, std::string details);
    void commit_udp_port(std::int64_t port);
    void write_relay_footer(std::string message);
    void write_dsx_footer(std::string message);
    bool store_sound_to_haptic_setting(std::int64_t& field, std::int64_t value);
};

}  // namespace orv

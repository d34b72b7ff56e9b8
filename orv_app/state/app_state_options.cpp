// User actions of the option, device, sound-to-haptic, DSX and relay pages and
// of the telemetry input port. None touches preset content.

#include "state/app_state.h"

#include "settings_model/text_case.h"
#include "state/input_conversion.h"
#include "state/state_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orv {

namespace {

constexpr std::string_view DEFAULT_HOST = "127.0.0.1";

std::string host_or_default(std::string_view host)
{
    const std::string_view trimmed = trim_ascii(host);
    return std::string(trimmed.empty() ? DEFAULT_HOST : trimmed);
}

// Exactly "preset" gives "Preset"; every other kind is labelled as the HUD shortcut.
std::string shortcut_label(std::string_view kind)
{
    return kind == "preset" ? "Preset" : "HUD ON/OFF";
}

bool contains_text(const std::vector<std::string>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Keeps the first occurrence of each trimmed name in input order and drops blank ones: {" A", "A",
// "", "B"} gives {"A", "B"}. The comparison is exact, so names differing in case both stay.
std::vector<std::string> distinct_trimmed_names(const std::vector<std::string>& names)
{
    std::vector<std::string> distinct;
    for (const std::string& name : names) {
        const std::string trimmed(trim_ascii(name));
        if (!trimmed.empty() && !contains_text(distinct, trimmed)) {
            distinct.push_back(trimmed);
        }
    }
    return distinct;
}

}  // namespace

// Text that does not parse as an integer leaves the port alone and shows the current one. A parsed
// number goes to the integer overload, which clamps it instead of refusing it, so "70000" ends up
// as PORT_MAX.
bool AppState::set_udp_port(std::string_view text)
{
    const std::optional<std::int64_t> parsed = parse_decimal_integer(text);
    if (!parsed.has_value()) {
        write_footer("UDP input port was not changed.",
                     "Enter a UDP port from 1 to 65535. Current: " + std::to_string(udp_port));
        return false;
    }
    return set_udp_port(*parsed);
}

// Returns true only when the port really changed. The comparison uses the clamped value, so asking
// for more than PORT_MAX while already there is a silent no-op: the packet status is not reset and
// nothing is marked unsaved.
bool AppState::set_udp_port(std::int64_t port)
{
    const std::int64_t clamped = std::clamp(port, PORT_MIN, PORT_MAX);
    if (clamped == udp_port) {
        return false;
    }
    commit_udp_port(clamped);
    return true;
}

// Expects a port already clamped and known to differ, as set_udp_port ensures. The status returns
// to WAITING because packets seen on the old port say nothing about the new one.
void AppState::commit_udp_port(std::int64_t port)
{
    udp_port = port;
    packet_status = PacketStatus::WAITING;
    write_footer("UDP input port updated: " + std::to_string(udp_port),
                 "Telemetry receiver restarted on the selected input port.");
    mark_unsaved_changes();
}

// Announces the request only; the unsaved mark is not cleared here.
void AppState::mark_save_requested()
{
    write_footer("Save requested for preset: " + selected_preset,
                 "Preparing a settings snapshot for the app user_data folder.");
}

void AppState::mark_load_backup_requested()
{
    write_footer("Load backup requested.", "Choose a settings backup to restore, then confirm before applying it.");
}

// Moves only the highlight. selected_device keeps its value, which is what lets
// mark_dualsense_cancelled go back to it.
void AppState::select_dualsense_candidate(std::string_view name)
{
    // A name must match an entry of either list exactly; otherwise the call does nothing and the
    // footer keeps its text.
    if (!contains_text(dualsense_device.candidates, name) &&
        !contains_text(dualsense_device.registered_candidates, name)) {
        return;
    }
    dualsense_device.highlighted_device = std::string(name);
    write_footer("DualSense candidate selected: " + std::string(name),
                 "Use Test Haptic to validate it, or Save Device to store it.");
}

// Undoes a pending highlight by copying the selected device back over it; with no device selected
// the highlight becomes empty.
void AppState::mark_dualsense_cancelled()
{
    dualsense_device.highlighted_device = dualsense_device.selected_device;
    write_footer("DualSense device selection cancelled.", "No device selection changes were applied.");
}

// Replaces the candidate list and then repairs the highlight, so that it names a listed device or
// is empty. The saved capture_device is not altered even when it is missing from the new list, so
// it is highlighted again once a later refresh finds it.
void AppState::set_sound_to_haptic_capture_candidates(const std::vector<std::string>& names, std::string_view details)
{
    SoundToHapticState& sound = sound_to_haptic;
    sound.capture_candidates = distinct_trimmed_names(names);
    sound.refresh_attempted = true;
    // The saved device wins, then a highlight that is still listed, then the first candidate. With
    // "B" saved and {"A", "B"} found, "B" is highlighted even if the user had moved to "A"; with
    // nothing found, the highlight is cleared.
    if (!sound.capture_device.empty() && contains_text(sound.capture_candidates, sound.capture_device)) {
        sound.highlighted_capture_device = sound.capture_device;
    } else if (!contains_text(sound.capture_candidates, sound.highlighted_capture_device)) {
        sound.highlighted_capture_device = sound.capture_candidates.empty() ? "" : sound.capture_candidates.front();
    }
    // The count is taken after trimming and removing duplicates, so it can be lower than the
    // number of names passed in. Details from the caller replace it entirely.
    sound.last_result = details.empty() ? std::to_string(sound.capture_candidates.size()) + " capture device(s) found."
                                        : std::string(details);
    write_footer("Sound to Haptic capture devices refreshed.", sound.last_result);
}

// Trims first because the candidates were stored trimmed. An unlisted name is ignored, and a
// listed one only moves the highlight until save_sound_to_haptic_capture_device stores it.
void AppState::select_sound_to_haptic_capture_device(std::string_view name)
{
    const std::string trimmed(trim_ascii(name));
    if (!contains_text(sound_to_haptic.capture_candidates, trimmed)) {
        return;
    }
    sound_to_haptic.highlighted_capture_device = trimmed;
    write_footer("Sound to Haptic capture selected: " + trimmed,
                 "Use Save Capture or Start to apply this audio source.");
}

// Copies the highlight into capture_device, the value that later refreshes prefer. An empty
// highlight is refused, so an earlier saved device is not overwritten with nothing.
void AppState::save_sound_to_haptic_capture_device()
{
    const std::string trimmed(trim_ascii(sound_to_haptic.highlighted_capture_device));
    if (trimmed.empty()) {
        write_footer("Sound to Haptic capture device was not saved.",
                     "Refresh capture devices and choose a playback source first.");
        return;
    }
    sound_to_haptic.capture_device = trimmed;
    write_footer("Sound to Haptic capture device saved.", "Capture source: " + trimmed);
    mark_unsaved_changes();
}

// Unchanged values leave everything alone, so a slider released where it was
// does not mark the bridge settings as needing a restart.
bool AppState::store_sound_to_haptic_setting(std::int64_t& field, std::int64_t value)
{
    // Callers clamp before calling, so a request beyond the limit counts as unchanged when the
    // field is already at the limit: a gain of 100 asked to become 130 arrives as 100 and returns
    // false. The setters then skip their footer text too.
    if (field == value) {
        return false;
    }
    field = value;
    sound_to_haptic.settings_dirty = true;
    mark_unsaved_changes();
    return true;
}

// The footer reads the stored field and not the argument, so a request for 140 reports 100%. The
// other sound-to-haptic setters work the same way with their own ranges.
void AppState::set_sound_to_haptic_master_gain(double value)
{
    if (store_sound_to_haptic_setting(sound_to_haptic.master_gain, clamp_to_integer_range(value, 0, 100))) {
        write_footer("Sound to Haptic output gain: " + std::to_string(sound_to_haptic.master_gain) + "%",
                     "Restart Sound to Haptic or press Apply while running to use the new value.");
    }
}

void AppState::set_sound_to_haptic_low_volume_cut(double value)
{
    if (store_sound_to_haptic_setting(sound_to_haptic.low_volume_cut, clamp_to_integer_range(value, 0, 50))) {
        write_footer("Sound to Haptic low-volume cut: " + std::to_string(sound_to_haptic.low_volume_cut) + "%",
                     "Lower values keep more quiet detail. Higher values remove low-level noise before output.");
    }
}

// Zero is a special value that is shown as "Off", not as 0 Hz. A request for 30000 is stored and
// shown as 24000 Hz.
void AppState::set_sound_to_haptic_high_cut_hz(double value)
{
    if (store_sound_to_haptic_setting(sound_to_haptic.high_cut_hz, clamp_to_integer_range(value, 0, 24000))) {
        const std::int64_t hz = sound_to_haptic.high_cut_hz;
        const std::string label = hz == 0 ? "Off" : std::to_string(hz) + " Hz";
        write_footer("Sound to Haptic high-frequency cut: " + label,
                     "Lower values remove more high-frequency audio before it reaches DualSense channels 3/4.");
    }
}

// Unlike the master gain, this percentage may go above 100, up to 300.
void AppState::set_sound_to_haptic_dynamic_boost(double value)
{
    if (store_sound_to_haptic_setting(sound_to_haptic.dynamic_boost, clamp_to_integer_range(value, 0, 300))) {
        write_footer("Sound to Haptic dynamic boost: " + std::to_string(sound_to_haptic.dynamic_boost) + "%",
                     "Values above 100% lift quieter sound more than loud sound, making subtle audio easier to feel.");
    }
}

// Sets running and enabled together, so after this call they agree. Empty details are replaced by
// a default sentence, so last_result does not keep the text of the previous state.
void AppState::mark_sound_to_haptic_running(bool running, std::string_view details)
{
    sound_to_haptic.running = running;
    sound_to_haptic.enabled = running;
    const std::string_view fallback = running ? "Sound to Haptic running." : "Sound to Haptic stopped.";
    sound_to_haptic.last_result = std::string(details.empty() ? fallback : details);
    write_footer(running ? "Sound to Haptic started." : "Sound to Haptic stopped.", sound_to_haptic.last_result);
}

// The code is checked against the table before it is stored, so an unsupported one leaves the
// current language in place. Choosing the current language again still marks unsaved changes.
void AppState::set_main_ui_language(std::string_view code)
{
    if (!contains_name(MAIN_UI_LANGUAGES, code)) {
        write_footer("Unsupported main UI language: " + std::string(code),
                     "Choose one of the languages available in the Main UI language menu.");
        return;
    }
    options.main_ui_language = std::string(code);
    write_footer("Main UI language selected: " + std::string(code), "Main UI language preference was stored.");
    mark_unsaved_changes();
}

// Follows set_main_ui_language but checks a table of its own, so a code accepted there need not be
// accepted here.
void AppState::set_tooltip_language(std::string_view code)
{
    if (!contains_name(TOOLTIP_LANGUAGES, code)) {
        write_footer("Unsupported tooltip language: " + std::string(code),
                     "Choose one of the languages available in the Tooltip language menu.");
        return;
    }
    options.tooltip_language = std::string(code);
    write_footer("Tooltip language selected: " + std::string(code),
                 "Tooltip text tables will use this value after the help engine is connected.");
    mark_unsaved_changes();
}

// A value that finite_integer rejects counts as 100, and the result is then snapped to a supported
// scale. The footer therefore shows the scale stored, which may differ from the one asked for.
void AppState::set_main_ui_scale(double percent)
{
    options.main_ui_scale = nearest_main_ui_scale(finite_integer(percent).value_or(100));
    write_footer("Main UI scale selected: " + std::to_string(options.main_ui_scale) + "%",
                 "Main UI scale will be applied the next time the app starts.");
    mark_unsaved_changes();
}

// Unreadable text selects 100, whereas the port setters keep their current value. The cast to
// double picks the numeric overload, so text goes through the same snapping.
void AppState::set_main_ui_scale(std::string_view text)
{
    set_main_ui_scale(static_cast<double>(parse_decimal_integer(text).value_or(100)));
}

void AppState::apply_gamepad_shortcut(std::string_view kind, std::string_view combination)
{
    write_footer(shortcut_label(kind) + " shortcut applied: " + std::string(combination),
                 "The gamepad shortcut was stored for the selected DualSense device.");
}

void AppState::clear_gamepad_shortcut(std::string_view kind)
{
    write_footer(shortcut_label(kind) + " shortcut deleted.", "None disables this gamepad shortcut.");
}

// Flips one flag that sits above the individual HUD settings. Those are not touched, so a second
// call brings back the same overlays as before.
void AppState::toggle_hud_shortcut_visibility()
{
    hud.shortcut_hidden = !hud.shortcut_hidden;
    write_footer(std::string("HUD shortcut: overlays ") + (hud.shortcut_hidden ? "OFF" : "ON"),
                 "Individual HUD enable, scale, opacity, and position settings were preserved.");
}

// Reads the target from options, so callers must store a new host or port before calling or the
// footer shows the old one.
void AppState::write_relay_footer(std::string message)
{
    write_footer(std::move(message),
                 "Target: " + options.telemetry_relay_host + ":" + std::to_string(options.telemetry_relay_port));
}

// As with write_relay_footer, options must already hold the new target.
void AppState::write_dsx_footer(std::string message)
{
    write_footer(std::move(message), "Target: " + options.dsx_host + ":" + std::to_string(options.dsx_port));
}

void AppState::toggle_telemetry_relay()
{
    options.telemetry_relay_enabled = !options.telemetry_relay_enabled;
    write_relay_footer("Telemetry UDP relay " + on_off_text(options.telemetry_relay_enabled));
    mark_unsaved_changes();
}

// Changes no option: the host and port setters have already stored their values and marked them
// unsaved.
void AppState::apply_telemetry_relay()
{
    write_relay_footer("Telemetry UDP relay settings applied.");
}

// The host is stored at once, without waiting for apply_telemetry_relay, and marked unsaved even
// when it equals the old one.
void AppState::set_telemetry_relay_host(std::string_view host)
{
    options.telemetry_relay_host = host_or_default(host);
    write_relay_footer("Telemetry UDP relay host updated.");
    mark_unsaved_changes();
}

// Unreadable text is passed on as NaN, so the refusal and its message live only in the numeric
// overload.
void AppState::set_telemetry_relay_port(std::string_view text)
{
    const std::optional<std::int64_t> parsed = parse_decimal_integer(text);
    set_telemetry_relay_port(parsed.has_value() ? static_cast<double>(*parsed) : std::nan(""));
}

void AppState::set_telemetry_relay_port(double port)
{
    // Must come before the clamp, because NaN has no place in a range. A finite value outside the
    // range is not refused: -5 is stored as PORT_MIN.
    if (!finite_integer(port).has_value()) {
        write_footer("Telemetry UDP relay port was not changed.",
                     "Enter a UDP port from 1 to 65535. Current: " + std::to_string(options.telemetry_relay_port));
        return;
    }
    options.telemetry_relay_port = clamp_to_integer_range(port, PORT_MIN, PORT_MAX);
    write_relay_footer("Telemetry UDP relay port updated.");
    mark_unsaved_changes();
}

void AppState::toggle_dsx_bridge()
{
    options.dsx_bridge_enabled = !options.dsx_bridge_enabled;
    write_dsx_footer("DSX trigger UDP bridge " + on_off_text(options.dsx_bridge_enabled));
    mark_unsaved_changes();
}

void AppState::set_dsx_host(std::string_view host)
{
    options.dsx_host = host_or_default(host);
    write_dsx_footer("DSX UDP host updated.");
    mark_unsaved_changes();
}

// Uses the same NaN route as the relay port, so one refusal path serves text and numbers.
void AppState::set_dsx_port(std::string_view text)
{
    const std::optional<std::int64_t> parsed = parse_decimal_integer(text);
    set_dsx_port(parsed.has_value() ? static_cast<double>(*parsed) : std::nan(""));
}

void AppState::set_dsx_port(double port)
{
    if (!finite_integer(port).has_value()) {
        write_footer("DSX UDP port was not changed.",
                     "Enter a UDP port from 1 to 65535. Current: " + std::to_string(options.dsx_port));
        return;
    }
    // Stores without comparing to the old port, so setting the same port again still writes the
    // footer and marks unsaved changes, unlike set_udp_port.
    options.dsx_port = clamp_to_integer_range(port, PORT_MIN, PORT_MAX);
    write_dsx_footer("DSX UDP port updated.");
    mark_unsaved_changes();
}

void AppState::toggle_dsx_audio_export()
{
    options.dsx_audio_export_enabled = !options.dsx_audio_export_enabled;
    write_footer("DSX audio export " + on_off_text(options.dsx_audio_export_enabled),
                 "Output device: " + options.dsx_audio_device);
    mark_unsaved_changes();
}

void AppState::request_dsx_audio_device_select()
{
    write_footer("DSX audio output device selection requested.",
                 "Choose an output device from the audio-device selector.");
}

// A blank name keeps the previous device. Any other name is stored trimmed without being matched
// against a list, unlike the sound-to-haptic capture device.
void AppState::set_dsx_audio_device(std::string_view name)
{
    const std::string trimmed(trim_ascii(name));
    if (trimmed.empty()) {
        write_footer("DSX audio output device was not changed.", "The selected playback device name was empty.");
        return;
    }
    options.dsx_audio_device = trimmed;
    write_footer("DSX audio output device selected.", "Output device: " + options.dsx_audio_device);
    mark_unsaved_changes();
}

// The clamped volume is stored and marked unsaved on each call; apply_dsx_audio_volume later only
// reports the stored value.
void AppState::set_dsx_audio_volume(double value)
{
    options.dsx_audio_volume = clamp_to_integer_range(value, 0, 100);
    write_footer("DSX audio volume adjusted: " + std::to_string(options.dsx_audio_volume) + "%",
                 "Click Apply when ready to commit this output volume.");
    mark_unsaved_changes();
}

void AppState::apply_dsx_audio_volume()
{
    write_footer("DSX audio volume applied: " + std::to_string(options.dsx_audio_volume) + "%",
                 "Output device: " + options.dsx_audio_device);
}

void AppState::set_haptic_low_boost_gain(double value)
{
    options.haptic_low_boost_gain = clamp_to_integer_range(value, 0, 10);
    write_footer("Haptic Low Boost Gain adjusted: " + std::to_string(options.haptic_low_boost_gain) + "/10",
                 "Click EQ Boost Gain to apply this value to the haptic output server.");
    mark_unsaved_changes();
}

// Clamps the field in place again, so a value that did not come through the setter is also brought
// into 0 to 10 before it is reported: 14 becomes 10.
void AppState::apply_haptic_low_boost_gain()
{
    options.haptic_low_boost_gain = std::clamp<std::int64_t>(options.haptic_low_boost_gain, 0, 10);
    write_footer("Haptic Low Boost Gain applied: " + std::to_string(options.haptic_low_boost_gain) + "/10",
                 "The output runtime will send the current low-level boost gain to the haptic server.");
}

}  // namespace orv

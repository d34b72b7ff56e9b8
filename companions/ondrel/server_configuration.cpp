/*
 * Merges the parsed command line, the handoff settings and the journal environment value into one
 * configuration, then turns that configuration into log lines. Small helpers each settle one value
 * and pair it with a text naming its source, which the log lines repeat in brackets. Both public
 * functions work only on their arguments: they read no file or environment variable themselves and
 * keep no state between calls, so the caller gathers the inputs first and resolves before
 * describing.
 */
#include "ondrel/server_configuration.h"

#include <QByteArray>

#include <string_view>

namespace orv::ondrel {

namespace {

constexpr int DEFAULT_MASTER_GAIN_PERCENT = 100;

// Presence decides, not the value: a command-line gain of 0 beats 80 from the file and gives 0,
// "command line". An empty string that was given counts as given too.
template <typename T>
Sourced<T> first_given(const std::optional<T>& from_command_line, const std::optional<T>& from_file, T fallback)
{
    if (from_command_line) {
        return {*from_command_line, "command line"};
    }
    if (from_file) {
        return {*from_file, "settings file"};
    }
    return {std::move(fallback), "default"};
}

std::string trimmed_setting_text(const std::string& text)
{
    return QByteArray::fromStdString(text).trimmed().toStdString();
}

// --no-trigger-hid can only switch the triggers off; without it the file's
// DSX flag decides.
Sourced<bool> trigger_hid_from(const OndrelOptions& options, const HandoffSettings& settings)
{
    if (options.no_trigger_hid) {
        return {false, "command line"};
    }
    // The flag is inverted: DSX enabled in the file gives false here, so only one side drives the
    // triggers.
    if (settings.dsx_udp_enabled) {
        return {!*settings.dsx_udp_enabled, "settings file"};
    }
    return {true, "default"};
}

Sourced<std::string> journal_from(const OndrelOptions& options, const std::optional<std::string>& environment)
{
    if (options.journal_path) {
        return {*options.journal_path, "command line"};
    }
    // An empty environment value counts as unset and falls through to the default, whereas an
    // empty command-line path is taken as it is and turns the journal off even when the
    // environment names one.
    if (environment && !environment->empty()) {
        return {*environment, "environment"};
    }
    return {"", "default"};
}

std::string quoted_setting(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string controller_line(const std::optional<VirtualControllerTransport>& virtual_controller)
{
    if (!virtual_controller) {
        return "controller: DualSense or DualSense Edge over USB or Bluetooth, looked for every 2 s";
    }
    return std::string("controller: virtual, over ") +
           (*virtual_controller == VirtualControllerTransport::Usb ? "USB" : "Bluetooth");
}

// Gives lines such as `journal: off` for an empty path; a path is quoted so that spaces at its
// ends show.
std::string file_line(std::string_view what, const std::string& path)
{
    return std::string(what) + ": " + (path.empty() ? std::string("off") : quoted_setting(path));
}

}  // namespace

ServerConfiguration resolve_server_configuration(const OndrelOptions& options, const HandoffSettings& settings,
                                                 const std::optional<std::string>& journal_environment)
{
    ServerConfiguration configuration;
    configuration.event_port = options.event_port;
    configuration.status_port = options.status_port;
    configuration.output_device = first_given(options.output_device, settings.haptic_audio_device, std::string());
    // Trimming comes after the choice, so a command-line device of only blanks still beats the
    // file's device and ends up as none selected, with "command line" as its source.
    configuration.output_device.value = trimmed_setting_text(configuration.output_device.value);
    configuration.master_gain_percent =
        first_given(options.master_gain_percent, settings.dsx_audio_volume_percent, DEFAULT_MASTER_GAIN_PERCENT);
    configuration.trigger_hid = trigger_hid_from(options, settings);
    // The empty optional stands in for the command line, so the source can only be "settings file"
    // or "default".
    configuration.audio_export_enabled = first_given(std::optional<bool>(), settings.dsx_audio_export_enabled, false);
    // Kept even while export is off; the log names this device only when export is on.
    configuration.audio_export_device = trimmed_setting_text(settings.dsx_audio_device.value_or(""));
    configuration.simulate_input = options.simulate_input;
    configuration.journal_path = journal_from(options, journal_environment);
    configuration.virtual_controller = options.virtual_controller;
    configuration.report_log_path = options.report_log_path.value_or("");
    configuration.haptics_wav_path = options.haptics_wav_path.value_or("");
    return configuration;
}

std::vector<std::string> describe_configuration(const ServerConfiguration& configuration)
{
    const auto from = [](const std::string& source) { return " (" + source + ")"; };
    const ServerConfiguration& c = configuration;
    std::vector<std::string> lines;
    const std::string output_device = c.output_device.value.empty() ? "none" : quoted_setting(c.output_device.value);
    lines.push_back("output device: " + output_device + from(c.output_device.source));
    lines.push_back("master gain: " + std::to_string(c.master_gain_percent.value) + "%" +
                    from(c.master_gain_percent.source));
    lines.push_back(std::string("trigger HID: ") + (c.trigger_hid.value ? "on" : "off, DSX drives the triggers") +
                    from(c.trigger_hid.source));
    lines.push_back("audio export: " +
                    (c.audio_export_enabled.value ? "on to " + quoted_setting(c.audio_export_device)
                                                  : std::string("off")) +
                    from(c.audio_export_enabled.source));
    // Goes through simulated_input(), so a virtual controller gets the simulated wording even when
    // simulate_input is false. The 100 Hz is fixed text, not read from the configuration.
    lines.push_back(std::string("controller status: ") +
                    (c.simulated_input() ? "simulated controller, 100 Hz to 127.0.0.1:" + std::to_string(c.status_port)
                                      : "sent to 127.0.0.1:" + std::to_string(c.status_port) +
                                            " while a controller is connected"));
    lines.push_back(file_line("journal", c.journal_path.value) + from(c.journal_path.source));
    lines.push_back(controller_line(c.virtual_controller));
    lines.push_back(file_line("report log", c.report_log_path));
    lines.push_back(file_line("haptics recording", c.haptics_wav_path));
    return lines;
}

}  // namespace orv::ondrel

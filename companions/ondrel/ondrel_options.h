#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::ondrel {

enum class VirtualControllerTransport { Usb, Bluetooth };

// The command line. Threading: plain values and pure functions.
// Optional fields are absent when the option was not given,
// so the settings file can fill them.
struct OndrelOptions {
    std::uint16_t event_port = 18801;
    std::uint16_t status_port = 18802;
    bool no_keys = false;  // accepted for the launcher's sake; changes nothing
    std::optional<std::string> output_device;
    std::optional<int> master_gain_percent;
    bool no_trigger_hid = false;
    bool list_output_devices = false;
    std::optional<std::string> journal_path;
    bool simulate_input = false;
    // Behave as if a controller were connected over this transport.
    std::optional<VirtualControllerTransport> virtual_controller;
    std::optional<std::string> report_log_path;
    std::optional<std::string> haptics_wav_path;
    // The settings hand-off to read instead of the one beside the program.
    std::optional<std::string> settings_path;
    bool help = false;
};

struct ParsedOndrelOptions {
    std::optional<OndrelOptions> options;
    std::string error;  // set when `options` is empty
};

// `arguments` exclude the program name. Options taking a value accept it as
// the next argument or after "=" ("--event-port=18801"); each option may be
// given once; there are no positional arguments.
ParsedOndrelOptions parse_ondrel_options(std::span<const std::string> arguments);

// Sets the virtual controller from "usb" or "bt"; an error text for anything
// else, leaving `options` as it was.
std::optional<std::string> set_virtual_controller(OndrelOptions& options, const std::string& value);

// The --help text.
std::string ondrel_usage();

}  // namespace orv::ondrel

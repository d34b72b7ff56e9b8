#pragma once

#include "sivaron/signal_chain.h"

#include <optional>
#include <span>
#include <string>

namespace orv::sivaron {

// What the command line asks for. Threading: plain values and pure functions.
struct SivaronOptions {
    bool list_devices_json = false;
    bool help = false;
    std::optional<std::string> capture_name;
    std::optional<std::string> output_name;  // absent: the default playback device
    std::optional<std::string> input_wav;     // with output_wav: a file replaces both devices
    std::optional<std::string> output_wav;
    SignalChainSettings chain;
};

struct ParsedSivaronOptions {
    std::optional<SivaronOptions> options;
    std::string error;  // set when `options` is empty
};

// `arguments` exclude the program name. Value options take the next argument
// or the text after "=" ("--gain-percent=80"); each option may be given
// once. Besides --help, exactly one mode: --list-devices-json, a capture
// device (--capture-name), or a file pair (--input-wav with --output-wav).
ParsedSivaronOptions parse_sivaron_options(std::span<const std::string> arguments);

// The --help text.
std::string sivaron_usage();

}  // namespace orv::sivaron

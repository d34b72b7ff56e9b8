/*
 * Turns the argument list into an options value or one error text, stopping at the first problem.
 * Two tables drive the work: one maps names to setters that take a value, the other to setters for
 * plain flags. The parser splits each argument into name and value, looks the name up and lets the
 * setter check and store the value. A value setter returns an error text, or nothing on success.
 * The check that compares the two ports runs last, when both are final.
 */
#include "ondrel/ondrel_options.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace orv::ondrel {

namespace {

using ValueSetter = std::function<std::optional<std::string>(OndrelOptions&, const std::string&)>;
using FlagSetter = std::function<void(OndrelOptions&)>;

// Accepts text only when it is a number from end to end and within lo to hi, both included. For a
// port, "80x" fails because parsing stops before the end, "99999999999" because it overflows int,
// and "0" because of the range. std::from_chars also refuses leading spaces and a plus sign.
std::optional<int> whole_number(const std::string& text, int lo, int hi)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

// The returned setter keeps a view of the option name, not a copy, so the name must outlive the
// table; the string literals passed in do.
ValueSetter port_setter(std::uint16_t OndrelOptions::*field, std::string_view option)
{
    return [field, option](OndrelOptions& options, const std::string& value) -> std::optional<std::string> {
        const std::optional<int> port = whole_number(value, 1, 65535);
        if (!port) {
            return std::string(option) + " needs a port number from 1 to 65535, not '" + value + "'";
        }
        // The range check above keeps the port within 16 bits, so the cast loses nothing.
        options.*field = static_cast<std::uint16_t>(*port);
        return std::nullopt;
    };
}

std::optional<std::string> set_gain(OndrelOptions& options, const std::string& value)
{
    const std::optional<int> gain = whole_number(value, 0, 100);
    if (!gain) {
        return "--master-gain-percent needs a whole number from 0 to 100, not '" + value + "'";
    }
    options.master_gain_percent = *gain;
    return std::nullopt;
}

// Checks only that the name is not empty; whether the file can be opened shows later, when it is
// used.
ValueSetter file_setter(std::optional<std::string> OndrelOptions::*field, std::string_view option)
{
    return [field, option](OndrelOptions& options, const std::string& value) -> std::optional<std::string> {
        if (value.empty()) {
            return std::string(option) + " needs a file name";
        }
        options.*field = value;
        return std::nullopt;
    };
}


// Built on the first call and kept for the life of the program, so iterators from separate calls
// belong to the same map and can be compared. A new option with a value needs an entry here and a
// line in the usage text.
const std::map<std::string, ValueSetter, std::less<>>& value_options()
{
    static const std::map<std::string, ValueSetter, std::less<>> options{
        {"--event-port", port_setter(&OndrelOptions::event_port, "--event-port")},
        {"--status-port", port_setter(&OndrelOptions::status_port, "--status-port")},
        {"--output-device",
         [](OndrelOptions& o, const std::string& v) -> std::optional<std::string> {
             // Empty text is accepted here, so "--output-device=" yields a present but empty
             // value, which differs from leaving the option out.
             o.output_device = v;
             return std::nullopt;
         }},
        {"--master-gain-percent", set_gain},
        {"--journal", file_setter(&OndrelOptions::journal_path, "--journal")},
        {"--virtual-controller", set_virtual_controller},
        {"--report-log", file_setter(&OndrelOptions::report_log_path, "--report-log")},
        {"--haptics-wav", file_setter(&OndrelOptions::haptics_wav_path, "--haptics-wav")},
        {"--settings", file_setter(&OndrelOptions::settings_path, "--settings")},
    };
    return options;
}

const std::map<std::string, FlagSetter, std::less<>>& flag_options()
{
    static const std::map<std::string, FlagSetter, std::less<>> options{
        {"--no-keys", [](OndrelOptions& o) { o.no_keys = true; }},
        {"--no-trigger-hid", [](OndrelOptions& o) { o.no_trigger_hid = true; }},
        {"--list-output-devices", [](OndrelOptions& o) { o.list_output_devices = true; }},
        {"--simulate-input", [](OndrelOptions& o) { o.simulate_input = true; }},
        {"--help", [](OndrelOptions& o) { o.help = true; }},
    };
    return options;
}

// Leaves the options empty, which is how the caller recognises an error.
ParsedOndrelOptions failure(std::string text)
{
    return {std::nullopt, std::move(text)};
}

}  // namespace

// The match is exact, so "USB" is refused. The server start-up also calls this for the environment
// variable.
std::optional<std::string> set_virtual_controller(OndrelOptions& options, const std::string& value)
{
    if (value == "usb") {
        options.virtual_controller = VirtualControllerTransport::Usb;
    } else if (value == "bt") {
        options.virtual_controller = VirtualControllerTransport::Bluetooth;
    } else {
        return "--virtual-controller needs usb or bt, not '" + value + "'";
    }
    return std::nullopt;
}

ParsedOndrelOptions parse_ondrel_options(std::span<const std::string> arguments)
{
    OndrelOptions options;
    std::set<std::string, std::less<>> seen;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Only the first equals sign splits, so "--journal=a=b" gives the name "--journal" and the
        // value "a=b". Without one, npos makes substr take the whole argument as the name.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        // The bare name is recorded, so "--event-port 5000 --event-port=5001" counts as a repeat.
        // Values taken from the next argument never enter the set.
        if (!seen.insert(name).second) {
            return failure("option " + name + " is given twice");
        }
        if (const auto flag = flag_options().find(name); flag != flag_options().end()) {
            if (equals != std::string::npos) {
                return failure("option " + name + " takes no value");
            }
            flag->second(options);
            continue;
        }
        const auto setter = value_options().find(name);
        if (setter == value_options().end()) {
            return failure(argument.starts_with("-") ? "unknown option '" + argument + "'"
                                                     : "unexpected argument '" + argument + "'");
        }
        // An empty value after the equals sign passes this check and is left to the setter to
        // judge.
        if (equals == std::string::npos && index + 1 >= arguments.size()) {
            return failure("option " + name + " needs a value");
        }
        // The index moves only when the value is a separate argument, so the loop does not read
        // that value as an option. It is taken as it stands, even when it begins with dashes.
        const std::string value = equals != std::string::npos ? argument.substr(equals + 1) : arguments[++index];
        if (auto error = setter->second(options, value)) {
            return failure(std::move(*error));
        }
    }
    // Defaults count too: "--event-port 18802" alone fails, because the status port is still
    // 18802.
    if (options.event_port == options.status_port) {
        return failure("the event port and the status port must differ (both are " +
                       std::to_string(options.event_port) + ")");
    }
    return {options, {}};
}

// The default ports are written out here as text and must be changed together with the field
// initialisers.
std::string ondrel_usage()
{
    return "Usage: Ondrel [options]\n"
           "Drives a DualSense controller from the events Korvane sends.\n"
           "\n"
           "  --event-port N            UDP port on 127.0.0.1 for events (default 18801)\n"
           "  --status-port N           UDP port on 127.0.0.1 that receives controller status (default 18802)\n"
           "  --output-device NAME      playback device for haptics (else the settings file's)\n"
           "  --master-gain-percent N   haptic master gain, 0 to 100 (else the settings file's, else 100)\n"
           "  --no-trigger-hid          leave the adaptive triggers to DSX\n"
           "  --no-keys                 accepted for compatibility; no effect\n"
           "  --list-output-devices     print the active playback devices, one per line, and exit\n"
           "  --journal FILE            write every received datagram to FILE as JSON lines\n"
           "                            (default: the ONDREL_JOURNAL environment variable)\n"
           "  --simulate-input          report a simulated controller on the status port at 100 Hz\n"
           "  --virtual-controller usb|bt\n"
           "                            act as if a DualSense were connected over USB or Bluetooth:\n"
           "                            reports are encoded as for the real one, input is simulated\n"
           "                            (default: the ONDREL_VIRTUAL_CONTROLLER environment variable)\n"
           "  --report-log FILE         write every controller output report, written or that would be,\n"
           "                            to FILE as JSON lines\n"
           "  --haptics-wav FILE        record the haptic stream (4 channels, 48 kHz, 16 bit) to FILE\n"
           "  --settings FILE           read the settings from FILE instead of quorlin_settings.json\n"
           "                            beside the program\n"
           "  --help                    print this help and exit\n"
           "\n"
           "Settings are read from quorlin_settings.json beside the program (or the --settings file);\n"
           "options win over it.\n";
}

}  // namespace orv::ondrel

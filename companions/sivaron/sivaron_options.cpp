/*
 * Turns the program's argument list into a SivaronOptions value or a one-line error, with no
 * output or device access. parse_sivaron_options walks the arguments once, splits each into a name
 * and an optional inline value, and hands the value to a setter looked up in a fixed table. Each
 * setter checks its text before it stores it, so bad input never reaches the options. Rules that
 * span several options are checked by mode_error after the walk, because options may come in any
 * order. The first error ends parsing.
 */
#include "sivaron/sivaron_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace orv::sivaron {

namespace {

using ValueSetter = std::function<std::optional<std::string>(SivaronOptions&, const std::string&)>;

// Builds a setter that writes one int member of the chain settings, picked by the member pointer,
// for the range 0 to `highest`. It also serves the Hz option. `option` is kept as a view inside
// the returned function, so it must refer to text that lives as long as the setter; the table
// passes string literals.
ValueSetter percent_setter(int SignalChainSettings::*field, std::string_view option, int highest)
{
    return [field, option, highest](SivaronOptions& options, const std::string& text) -> std::optional<std::string> {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character that is no digit, so `stop != end` rejects
        // "80%", where 80 was parsed but one character is left. "-5" parses and fails the range
        // test, and a number too large for int sets `error`.
        if (text.empty() || error != std::errc() || stop != end || value < 0 || value > highest) {
            return std::string(option) + " needs a whole number from 0 to " + std::to_string(highest) + ", not '" +
                   text + "'";
        }
        options.chain.*field = value;
        return std::nullopt;
    };
}

bool is_blank(const std::string& text)
{
    // An empty string counts as blank, since all_of is true for an empty range. The lambda takes
    // unsigned char because isspace is undefined for negative char values, which UTF-8 bytes can
    // be.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

ValueSetter text_setter(std::optional<std::string> SivaronOptions::*field, std::string_view option)
{
    return [field, option](SivaronOptions& options, const std::string& text) -> std::optional<std::string> {
        // Device names are matched trimmed, so a blank one can never be
        // found: it fails here, before the audio library's slow start.
        if (is_blank(text)) {
            return std::string(option) + " needs a value";
        }
        // The text is stored as typed; surrounding spaces are not removed here.
        options.*field = text;
        return std::nullopt;
    };
}

const std::map<std::string, ValueSetter, std::less<>>& value_options()
{
    // Built on the first call and shared afterwards, so iterators from separate calls can be
    // compared. The limits given here are repeated by hand in sivaron_usage and must change
    // together.
    static const std::map<std::string, ValueSetter, std::less<>> options{
        {"--capture-name", text_setter(&SivaronOptions::capture_name, "--capture-name")},
        {"--output-name", text_setter(&SivaronOptions::output_name, "--output-name")},
        {"--input-wav", text_setter(&SivaronOptions::input_wav, "--input-wav")},
        {"--output-wav", text_setter(&SivaronOptions::output_wav, "--output-wav")},
        {"--gain-percent", percent_setter(&SignalChainSettings::gain_percent, "--gain-percent", 100)},
        {"--low-cut-percent", percent_setter(&SignalChainSettings::low_cut_percent, "--low-cut-percent", 50)},
        {"--low-pass-hz", percent_setter(&SignalChainSettings::low_pass_hz, "--low-pass-hz", 24000)},
        {"--dynamic-boost-percent",
         percent_setter(&SignalChainSettings::dynamic_boost_percent, "--dynamic-boost-percent", 300)},
    };
    return options;
}

// The option's name and its value when written as "--name=value".
std::pair<std::string, std::optional<std::string>> split_inline_value(const std::string& argument)
{
    // Only the first "=" splits, so "--input-wav=a=b.wav" gives the value "a=b.wav".
    // "--gain-percent=" gives an empty value, not an absent one, so the setter rejects it and the
    // next argument is not consumed.
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Why the chosen options do not make one mode, or nothing.
std::optional<std::string> mode_error(const SivaronOptions& options)
{
    // Help wins over every mode rule, so "--help" works alone or beside an incomplete mode.
    if (options.help) {
        return std::nullopt;
    }
    // Must precede the count below, which looks at input_wav alone to stand for the pair.
    if (options.input_wav.has_value() != options.output_wav.has_value()) {
        return std::string("--input-wav and --output-wav go together");
    }
    const int modes = int{options.list_devices_json} + int{options.capture_name.has_value()} +
                      int{options.input_wav.has_value()};
    if (modes == 0) {
        return std::string("nothing to do: give --list-devices-json, --capture-name or --input-wav/--output-wav");
    }
    if (modes > 1) {
        return std::string("--list-devices-json, --capture-name and --input-wav/--output-wav exclude each other");
    }
    if (options.list_devices_json && options.output_name) {
        return std::string("--output-name has no use with --list-devices-json");
    }
    return std::nullopt;
}

}  // namespace

ParsedSivaronOptions parse_sivaron_options(std::span<const std::string> arguments)
{
    SivaronOptions options;
    std::set<std::string, std::less<>> seen;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        auto [name, inline_value] = split_inline_value(arguments[index]);
        // The name is recorded without its value, so "--gain-percent=80 --gain-percent 70" is
        // caught as a repeat.
        if (!seen.insert(name).second) {
            return {std::nullopt, name + " is given more than once"};
        }
        // A flag with an inline value, such as "--help=1", falls through to the table, is not
        // found there and is reported as unknown.
        if ((name == "--list-devices-json" || name == "--help") && !inline_value) {
            (name == "--help" ? options.help : options.list_devices_json) = true;
            continue;
        }
        const auto setter = value_options().find(name);
        if (setter == value_options().end()) {
            return {std::nullopt, "unknown option '" + arguments[index] + "'"};
        }
        if (!inline_value) {
            if (index + 1 >= arguments.size()) {
                return {std::nullopt, name + " needs a value"};
            }
            // Advancing the index keeps the loop from reading the value as an option. The value is
            // taken whatever it starts with, so "--gain-percent -5" gets the setter's range
            // message.
            inline_value = arguments[++index];
        }
        if (std::optional<std::string> error = setter->second(options, *inline_value)) {
            return {std::nullopt, *error};
        }
    }
    if (std::optional<std::string> error = mode_error(options)) {
        return {std::nullopt, *error};
    }
    return {options, {}};
}

std::string sivaron_usage()
{
    return "Usage:\n"
           "  Sivaron --list-devices-json\n"
           "      Prints the capture devices as a JSON array of names.\n"
           "  Sivaron --capture-name NAME [--output-name NAME] [FILTERS]\n"
           "      Plays the captured sound, filtered, to the output device (the default\n"
           "      playback device without --output-name) until SIGTERM or SIGINT.\n"
           "  Sivaron --input-wav FILE --output-wav FILE [FILTERS]\n"
           "      Filters a WAV file (16-bit PCM or 32-bit float, mono or stereo).\n"
           "FILTERS:\n"
           "  --gain-percent N           0 to 100 (default 100)\n"
           "  --low-cut-percent N        0 to 50: silences sound below N% of full scale (default 0)\n"
           "  --low-pass-hz N            0 to 24000: low-pass corner, 0 for none (default 0)\n"
           "  --dynamic-boost-percent N  0 to 300, 100 leaves the sound as it is (default 100).\n"
           "      Gain = 1 + (N - 100) / 100 * (1 - level), with level the sound's recent\n"
           "      peak as a share of full scale: above 100 quiet sound is lifted more than\n"
           "      loud sound (up to 3 times at 300), below 100 quiet sound is lowered\n"
           "      relative to loud sound (silenced at 0); full scale is never changed.\n";
}

}  // namespace orv::sivaron

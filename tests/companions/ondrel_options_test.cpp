/*
 * Checks how the Ondrel command line is parsed and how the result is merged with the settings file
 * and the environment. The parser tests run tables of argument lists and look at either the
 * options or the error text, since a rejected line yields no options. The configuration tests feed
 * parsed options into the resolver and check both the value chosen and the source recorded beside
 * it.
 */
#include "ondrel/ondrel_options.h"
#include "ondrel/server_configuration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

// Takes the arguments without a program name, which would be refused as an unexpected argument.
// Having a vector as its parameter lets the tests pass plain braced lists.
ParsedOndrelOptions parse(const std::vector<std::string>& arguments)
{
    return parse_ondrel_options(arguments);
}

TEST(OndrelOptions, TheLaunchersCommandLineIsReadInFull)
{
    const ParsedOndrelOptions parsed =
        parse({"--event-port", "18801", "--no-keys", "--output-device", "DualSense Wireless Controller",
               "--master-gain-percent", "80", "--no-trigger-hid"});
    // An ASSERT, because the next line dereferences the options.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const OndrelOptions& options = *parsed.options;
    EXPECT_EQ(options.event_port, 18801);
    // Not on the command line above, so this is the value the parser fills in.
    EXPECT_EQ(options.status_port, 18802);
    EXPECT_TRUE(options.no_keys);
    EXPECT_EQ(options.output_device, "DualSense Wireless Controller");
    EXPECT_EQ(options.master_gain_percent, 80);
    EXPECT_TRUE(options.no_trigger_hid);
    EXPECT_FALSE(options.list_output_devices);
    EXPECT_FALSE(options.simulate_input);
}

TEST(OndrelOptions, AcceptedForms)
{
    // Each row looks at different fields, so it brings its own predicate instead of a column for
    // every option.
    struct Case {
        std::vector<std::string> arguments;
        std::function<bool(const OndrelOptions&)> holds;
    };
    // A value may follow as the next argument or after an equals sign, and only the first equals
    // sign splits, so a device name can contain more. The device and the gain are optionals: a
    // gain of 0 or an empty device name is a given value, distinct from an option left out, and
    // the configuration tests rely on that difference.
    const std::vector<Case> cases{
        {{}, [](const OndrelOptions& o) { return o.event_port == 18801 && !o.output_device && !o.master_gain_percent; }},
        {{"--event-port=5000", "--status-port", "5001"},
         [](const OndrelOptions& o) { return o.event_port == 5000 && o.status_port == 5001; }},
        {{"--master-gain-percent", "0"}, [](const OndrelOptions& o) { return o.master_gain_percent == 0; }},
        {{"--master-gain-percent=100"}, [](const OndrelOptions& o) { return o.master_gain_percent == 100; }},
        // An explicit empty device means "none", overriding the settings file.
        {{"--output-device", ""}, [](const OndrelOptions& o) { return o.output_device == ""; }},
        {{"--output-device=Name=With=Equals"},
         [](const OndrelOptions& o) { return o.output_device == "Name=With=Equals"; }},
        {{"--journal", "/tmp/j.jsonl", "--simulate-input"},
         [](const OndrelOptions& o) { return o.journal_path == "/tmp/j.jsonl" && o.simulate_input; }},
        {{"--list-output-devices"}, [](const OndrelOptions& o) { return o.list_output_devices; }},
        {{"--virtual-controller", "bt", "--report-log=r.jsonl", "--haptics-wav", "h.wav"},
         [](const OndrelOptions& o) {
             return o.virtual_controller == VirtualControllerTransport::Bluetooth && o.report_log_path == "r.jsonl" &&
                    o.haptics_wav_path == "h.wav";
         }},
        {{"--settings", "/data/korvane/runtime/quorlin_settings.json"},
         [](const OndrelOptions& o) { return o.settings_path == "/data/korvane/runtime/quorlin_settings.json"; }},
        {{"--virtual-controller=usb"},
         [](const OndrelOptions& o) { return o.virtual_controller == VirtualControllerTransport::Usb; }},
        {{"--help"}, [](const OndrelOptions& o) { return o.help; }},
    };
    for (const Case& c : cases) {
        const ParsedOndrelOptions parsed = parse(c.arguments);
        // Ends the test at the first row that is refused, since the predicate needs options to
        // look at.
        ASSERT_TRUE(parsed.options) << ::testing::PrintToString(c.arguments) << ": " << parsed.error;
        EXPECT_TRUE(c.holds(*parsed.options)) << ::testing::PrintToString(c.arguments);
    }
}

TEST(OndrelOptions, RejectedCommandLinesSayWhy)
{
    // The error only has to contain this part, so the rest of the wording can change without
    // breaking the test.
    struct Case {
        std::vector<std::string> arguments;
        const char* error_part;
    };
    // Numbers are tried just outside their limits, such as 0 and 65536 for a port. The rows 12a,
    // 50.5 and a leading space show that the whole text must be a plain integer. A repeated option
    // is caught even when its two uses are written in different forms. Unlike the output device, a
    // file name may not be empty. The last row is valid option by option and fails only because
    // the two ports are equal.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--event-port"}, "needs a value"},
        {{"--event-port", "0"}, "1 to 65535"},
        {{"--event-port", "65536"}, "1 to 65535"},
        {{"--event-port", "12a"}, "1 to 65535"},
        {{"--status-port", " 80"}, "1 to 65535"},
        {{"--master-gain-percent", "-1"}, "0 to 100"},
        {{"--master-gain-percent", "101"}, "0 to 100"},
        {{"--master-gain-percent", "50.5"}, "0 to 100"},
        {{"--no-keys=1"}, "takes no value"},
        {{"--no-keys", "--no-keys"}, "given twice"},
        {{"--event-port", "1", "--event-port=2"}, "given twice"},
        {{"--journal", ""}, "needs a file name"},
        {{"--report-log="}, "needs a file name"},
        {{"--settings", ""}, "needs a file name"},
        {{"--virtual-controller", "USB"}, "needs usb or bt"},
        {{"--event-port", "5000", "--status-port", "5000"}, "must differ"},
    };
    for (const Case& c : cases) {
        const ParsedOndrelOptions parsed = parse(c.arguments);
        // A refusal shows in two ways, no options and a message, and a row needs both.
        EXPECT_FALSE(parsed.options) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(parsed.error.find(c.error_part), std::string::npos)
            << ::testing::PrintToString(c.arguments) << ": " << parsed.error;
    }
}

TEST(OndrelOptions, UsageNamesEveryOption)
{
    const std::string usage = ondrel_usage();
    // This list is kept by hand, so a new option is covered only once it is added here.
    for (const char* option : {"--event-port", "--status-port", "--no-keys", "--output-device", "--master-gain-percent",
                               "--no-trigger-hid", "--list-output-devices", "--journal", "--simulate-input", "--help",
                               "--virtual-controller", "--report-log", "--haptics-wav", "--settings"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// --- Command line over settings file over defaults ---------------------------

OndrelOptions options_from(const std::vector<std::string>& arguments)
{
    // Dereferences without a check, so pass only arguments that the parser accepts.
    return *parse(arguments).options;
}

TEST(ServerConfiguration, CommandLineWinsOverTheSettingsFileWhichWinsOverDefaults)
{
    // Both of the first two configurations use this file, so the second shows the command line
    // overriding values that are really there. The spaces around the device name check that it is
    // trimmed.
    HandoffSettings file;
    file.haptic_audio_device = "  Headset  ";
    file.dsx_audio_volume_percent = 55;
    file.dsx_udp_enabled = true;
    file.dsx_audio_export_enabled = true;
    file.dsx_audio_device = "Speakers";

    const ServerConfiguration from_file = resolve_server_configuration(options_from({}), file, std::nullopt);
    EXPECT_EQ(from_file.output_device.value, "Headset");
    EXPECT_EQ(from_file.output_device.source, "settings file");
    EXPECT_EQ(from_file.master_gain_percent.value, 55);
    // The file turns on dsx_udp_enabled, and that switches the trigger HID output off; with
    // default settings it is on, as the last block shows.
    EXPECT_FALSE(from_file.trigger_hid.value);
    EXPECT_TRUE(from_file.audio_export_enabled.value);
    EXPECT_EQ(from_file.audio_export_device, "Speakers");

    const ServerConfiguration from_command_line = resolve_server_configuration(
        options_from({"--output-device", "DualSense", "--master-gain-percent", "80", "--no-trigger-hid"}), file,
        std::nullopt);
    EXPECT_EQ(from_command_line.output_device.value, "DualSense");
    EXPECT_EQ(from_command_line.output_device.source, "command line");
    EXPECT_EQ(from_command_line.master_gain_percent.value, 80);
    // The value would be false from the file as well, so only the source shows that the command
    // line decided it.
    EXPECT_EQ(from_command_line.trigger_hid.source, "command line");

    // No options, default settings and no environment value, so what remains are the built-in
    // defaults.
    const ServerConfiguration defaults = resolve_server_configuration(options_from({}), {}, std::nullopt);
    EXPECT_EQ(defaults.output_device.value, "");
    EXPECT_EQ(defaults.master_gain_percent.value, 100);
    EXPECT_EQ(defaults.master_gain_percent.source, "default");
    EXPECT_TRUE(defaults.trigger_hid.value);
    EXPECT_FALSE(defaults.audio_export_enabled.value);
}

// The third argument stands for the environment's journal path, with std::nullopt when there is
// none. The option wins when both are given, and an empty environment value leaves the journal
// path empty.
TEST(ServerConfiguration, JournalComesFromTheOptionThenTheEnvironment)
{
    EXPECT_EQ(resolve_server_configuration(options_from({"--journal", "a.jsonl"}), {}, "b.jsonl").journal_path.value,
              "a.jsonl");
    const ServerConfiguration from_environment = resolve_server_configuration(options_from({}), {}, "b.jsonl");
    EXPECT_EQ(from_environment.journal_path.value, "b.jsonl");
    EXPECT_EQ(from_environment.journal_path.source, "environment");
    EXPECT_EQ(resolve_server_configuration(options_from({}), {}, "").journal_path.value, "");
}

TEST(ServerConfiguration, DescriptionGivesEachValueWithItsSource)
{
    const ServerConfiguration configuration =
        resolve_server_configuration(options_from({"--master-gain-percent", "80"}), {}, std::nullopt);
    const std::vector<std::string> lines = describe_configuration(configuration);
    // Compares whole lines, so the wording, the percent sign and the source in brackets are all
    // fixed by this test. An empty device is shown as none and an empty journal path as off.
    const auto has = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("master gain: 80% (command line)"));
    EXPECT_TRUE(has("output device: none (default)"));
    EXPECT_TRUE(has("journal: off (default)"));
}

}  // namespace
}  // namespace orv::ondrel

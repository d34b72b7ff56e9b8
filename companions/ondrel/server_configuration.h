#pragma once

#include "ondrel/handoff_settings.h"
#include "ondrel/ondrel_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::ondrel {

// A value and where it came from, for the log.
template <typename T>
struct Sourced {
    T value{};
    std::string source;  // "command line", "settings file", "environment" or "default"
};

// What the server runs with: the command line first, then the settings
// handoff file, then the defaults. Threading: a plain value.
struct ServerConfiguration {
    std::uint16_t event_port = 18801;
    std::uint16_t status_port = 18802;
    Sourced<std::string> output_device;  // empty: none selected
    Sourced<int> master_gain_percent;    // 0..100
    Sourced<bool> trigger_hid;           // false when DSX drives the triggers
    Sourced<bool> audio_export_enabled;  // from the settings file only
    std::string audio_export_device;
    bool simulate_input = false;
    Sourced<std::string> journal_path;   // empty: no journal
    std::optional<VirtualControllerTransport> virtual_controller;  // absent: the real controller
    std::string report_log_path;         // empty: no report log
    std::string haptics_wav_path;        // empty: no recording

    // A virtual controller reports the simulated input too.
    bool simulated_input() const { return simulate_input || virtual_controller.has_value(); }
};

// `journal_environment` is the value of ONDREL_JOURNAL, if set.
ServerConfiguration resolve_server_configuration(const OndrelOptions& options, const HandoffSettings& settings,
                                                 const std::optional<std::string>& journal_environment);

// One log line per setting, saying the value and its source.
std::vector<std::string> describe_configuration(const ServerConfiguration& configuration);

}  // namespace orv::ondrel

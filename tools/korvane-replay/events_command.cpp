// The bridge header comes first: see the note on Qt's keyword macros there.
#include "runtime/engine_bridge.h"

#include "korvane-replay/events_command.h"

#include "capture/capture_reader.h"
#include "common/clock.h"
#include "common/sleeper.h"
#include "korvane-replay/capture_walk.h"
#include "korvane-replay/json_text.h"
#include "korvane-replay/replay_arguments.h"
#include "persistence/preset_loader.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_store.h"
#include "state/app_state.h"

#include <QByteArrayView>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

namespace orv {

namespace {

constexpr std::string_view PRESET_OPTION = "--preset";
constexpr std::string_view SETTINGS_OPTION = "--settings";
constexpr std::array<std::string_view, 2> EVENTS_OPTIONS = {PRESET_OPTION, SETTINGS_OPTION};

const std::string* option_value(const ReplayArguments& arguments, std::string_view name)
{
    const auto found = arguments.options.find(name);
    return found == arguments.options.end() ? nullptr : &found->second;
}

struct PreparedState {
    int exit_code = REPLAY_EXIT_OK;
    std::string error;  // set when exit_code is not OK
};

// Built-in presets, then the settings file, then the preset slot; the game of
// the command line wins over the one of a settings file.
PreparedState prepare_state(AppState& state, const ReplayArguments& arguments)
{
    state.set_game_mode(arguments.game);
    const PresetLoadReport presets = load_builtin_presets_into_state(state);
    if (!presets.missing_files().empty()) {
        // Replaying with default values would print events the application
        // never stages: refuse instead.
        return {REPLAY_EXIT_BAD_INPUT, "built-in preset file missing or unreadable: " + presets.missing_files().front()};
    }
    if (const std::string* settings_path = option_value(arguments, SETTINGS_OPTION)) {
        std::optional<nlohmann::ordered_json> snapshot;
        try {
            snapshot = load_settings_snapshot(*settings_path);
        } catch (const std::exception& error) {
            return {REPLAY_EXIT_BAD_INPUT, "cannot read settings file '" + *settings_path + "': " + error.what()};
        }
        if (!snapshot) {
            return {REPLAY_EXIT_BAD_INPUT, "settings file '" + *settings_path + "' does not exist"};
        }
        apply_app_state_snapshot(state, *snapshot);
        if (state.game_mode != arguments.game) {
            state.set_game_mode(arguments.game);
        }
    }
    if (const std::string* preset = option_value(arguments, PRESET_OPTION)) {
        if (const PresetActionError error = state.set_preset(*preset)) {
            return {REPLAY_EXIT_USAGE, "unknown preset '" + *preset + "': " + *error};
        }
    }
    // A replay sends nothing anywhere, forwarded telemetry included.
    state.options.telemetry_relay_enabled = false;
    return {};
}

void print_events(std::ostream& out, double seconds, std::string_view channel,
                  const std::vector<OutputEventPayload>& events)
{
    for (const OutputEventPayload& event : events) {
        out << JsonObjectText()
                   .add("t", json_double(seconds))
                   .add("channel", json_string(channel))
                   .add("message", json_string(event.to_message()))
                   .finish()
            << '\n';
    }
}

// Feeds the capture's datagrams to the bridge as they are read; returns the
// reading error, if any.
std::string replay_events(CaptureReader& reader, EngineBridge& bridge, ManualMonotonicClock& clock,
                          ManualWallClock& wall_clock, std::ostream& out)
{
    return for_each_captured_datagram(reader, [&](const CapturedDatagram& datagram, double seconds) {
        clock.set_seconds(static_cast<double>(datagram.timestamp_ns) / 1e9);
        wall_clock.set_ms(datagram.timestamp_ns / 1'000'000);
        bridge.receive_telemetry_packet(QByteArrayView(datagram.payload));
        print_events(out, seconds, "haptic", bridge.haptic_engine().last_payloads());
        print_events(out, seconds, "trigger", bridge.trigger_engine().last_payloads());
    });
}

}  // namespace

int run_events_command(std::span<const std::string> arguments, ReplayIo io)
{
    const ParsedReplayArguments parsed = parse_replay_arguments(arguments, EVENTS_OPTIONS);
    if (!parsed.arguments) {
        io.err << "korvane-replay: " << parsed.error << '\n';
        return REPLAY_EXIT_USAGE;
    }
    CaptureReader reader;
    if (const CaptureStatus opened = reader.open(parsed.arguments->capture_path); !opened.ok()) {
        io.err << "korvane-replay: " << opened.error << '\n';
        return REPLAY_EXIT_BAD_INPUT;
    }

    ManualMonotonicClock clock;
    ManualWallClock wall_clock;
    NoSleeper sleeper;
    AppState state(clock);
    if (const PreparedState prepared = prepare_state(state, *parsed.arguments);
        prepared.exit_code != REPLAY_EXIT_OK) {
        io.err << "korvane-replay: " << prepared.error << '\n';
        return prepared.exit_code;
    }

    // An empty application folder: no output server is found, so the bridge
    // stays in dry run and sends nothing.
    const QTemporaryDir empty_app_root;
    if (!empty_app_root.isValid()) {
        io.err << "korvane-replay: cannot create a temporary folder\n";
        return REPLAY_EXIT_BAD_INPUT;
    }
    EngineBridgeOptions options;
    options.output.app_root = empty_app_root.path().toStdString();
    EngineBridge bridge(state, clock, wall_clock, sleeper, options);

    const std::string error = replay_events(reader, bridge, clock, wall_clock, io.out);
    bridge.close();
    return finish_replay_output(error, io);
}

}  // namespace orv

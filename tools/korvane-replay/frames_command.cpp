/*
 * Parses the arguments, opens the capture, then routes, formats and writes each datagram before
 * the next one is read. Bad arguments and a capture that cannot be opened end the run before
 * anything reaches the output stream, each with its own exit code. A reading error met midway
 * comes back as text and goes to finish_replay_output, whose result is the exit code.
 */
#include "korvane-replay/frames_command.h"

#include "capture/capture_reader.h"
#include "korvane-replay/capture_walk.h"
#include "korvane-replay/frame_json.h"
#include "korvane-replay/replay_arguments.h"
#include "telemetry/packet_router.h"

#include <QByteArrayView>

#include <optional>

namespace orv {

namespace {

// Prints the capture's datagrams as they are read; returns the reading error, if any.
std::string print_frames(CaptureReader& reader, GameMode game, std::ostream& out)
{
    return for_each_captured_datagram(reader, [&](const CapturedDatagram& datagram, double seconds) {
        // The parsed flag is not tested here: a route with parsed false still gets its line.
        const TelemetryRouteResult route = route_telemetry_packet(game, QByteArrayView(datagram.payload));
        out << routed_datagram_json(seconds, route) << '\n';
    });
}

}  // namespace

int run_frames_command(std::span<const std::string> arguments, ReplayIo io)
{
    const ParsedReplayArguments parsed = parse_replay_arguments(arguments);
    if (!parsed.arguments) {
        io.err << "korvane-replay: " << parsed.error << '\n';
        return REPLAY_EXIT_USAGE;
    }
    CaptureReader reader;
    if (const CaptureStatus opened = reader.open(parsed.arguments->capture_path); !opened.ok()) {
        io.err << "korvane-replay: " << opened.error << '\n';
        return REPLAY_EXIT_BAD_INPUT;
    }
    const std::string error = print_frames(reader, parsed.arguments->game, io.out);
    return finish_replay_output(error, io);
}

}  // namespace orv

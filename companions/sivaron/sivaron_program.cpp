/*
 * Carries out one mode of the program and turns its outcome into an exit code. run_sivaron parses
 * the arguments and branches to help, device listing, file filtering or live bridging. Both device
 * modes hold a PortAudioSession for as long as they use the audio library. Live bridging then
 * blocks in the Qt event loop, which ends through an exit call made either by a shutdown request
 * or by a queued failure report.
 */
#include "sivaron/sivaron_program.h"

#include "ondrel/shutdown_requests.h"
#include "sivaron/audio_bridge.h"
#include "sivaron/capture_devices.h"
#include "sivaron/sivaron_options.h"
#include "sivaron/wav_processing.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace orv::sivaron {

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Returns the exit code so that callers can report and leave in one statement.
int fail(std::ostream& err, const std::string& message)
{
    err << "Sivaron: " << message << std::endl;
    return EXIT_FAILED;
}

int list_devices_json(std::ostream& out, std::ostream& err)
{
    const PortAudioSession session;
    if (!session.error().empty()) {
        return fail(err, session.error());
    }
    const DeviceListing listing = list_audio_devices();
    if (!listing.ok) {
        return fail(err, listing.error);
    }
    // Only the JSON goes to `out`; errors go to `err`, so a reader of the output never has to
    // separate them.
    out << json_name_array(capture_device_names(listing.devices)) << std::endl;
    return 0;
}

// Runs the event loop until the system asks the program to end or the
// bridge fails; returns the exit code.
int bridge_until_asked_to_end(AudioBridge& bridge, std::ostream& err)
{
    QCoreApplication* application = QCoreApplication::instance();
    const ondrel::ShutdownRequests requests([application](const std::string&) { application->exit(0); });
    if (!requests.error().empty()) {
        return fail(err, requests.error());
    }
    // The inner function runs later on the main thread, so it holds its own copy of `message`.
    // `err` is held by reference and must outlive the event loop.
    const auto on_failure = [application, &err](const std::string& message) {
        // Called on the worker thread: report there, end on the main thread.
        QMetaObject::invokeMethod(
            application,
            [application, &err, message] {
                fail(err, message);
                application->exit(EXIT_FAILED);
            },
            Qt::QueuedConnection);
    };
    if (std::optional<std::string> error = bridge.start(on_failure)) {
        return fail(err, *error);
    }
    // Returns the code given to exit: 0 after a shutdown request, EXIT_FAILED after a bridge
    // failure. The bridge is stopped in both cases.
    const int code = QCoreApplication::exec();
    bridge.stop();
    return code;
}

int run_bridge(const SivaronOptions& options, std::ostream& out, std::ostream& err)
{
    // Checked before any device work, because the event loop and the queued failure reports both
    // need this object.
    if (QCoreApplication::instance() == nullptr) {
        return fail(err, "internal error: capture needs an application object");
    }
    // Declared before `opened`, so it is destroyed after the bridge.
    const PortAudioSession session;
    if (!session.error().empty()) {
        return fail(err, session.error());
    }
    const DeviceListing listing = list_audio_devices();
    if (!listing.ok) {
        return fail(err, listing.error);
    }
    const std::optional<AudioDevice> capture = find_device(listing.devices, *options.capture_name, true);
    if (!capture) {
        return fail(err, "capture device not found: '" + *options.capture_name + "'");
    }
    // Stays empty when no name was given, which stands for the default device. A name that is not
    // found is an error and does not fall back to the default.
    std::optional<AudioDevice> output;
    if (options.output_name) {
        output = find_device(listing.devices, *options.output_name, false);
        if (!output) {
            return fail(err, "output device not found: '" + *options.output_name + "'");
        }
    }
    AudioBridge::Opened opened = AudioBridge::open(*capture, output, options.chain);
    if (!opened.bridge) {
        return fail(err, opened.error);
    }
    out << "Sivaron: bridging '" << capture->name << "' to '"
        << (output ? output->name : std::string("default playback device")) << "'" << std::endl;
    return bridge_until_asked_to_end(*opened.bridge, err);
}

}  // namespace

int run_sivaron(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const ParsedSivaronOptions parsed = parse_sivaron_options(arguments);
    if (!parsed.options) {
        err << "Sivaron: " << parsed.error << " (see --help)" << std::endl;
        return EXIT_USAGE;
    }
    const SivaronOptions& options = *parsed.options;
    // Help is tested first because the parser skips the mode rules for it, so the other fields may
    // not form a valid mode. Past this point exactly one mode is set, which is why the optional
    // values below are dereferenced without a test.
    if (options.help) {
        out << sivaron_usage();
        return 0;
    }
    if (options.list_devices_json) {
        return list_devices_json(out, err);
    }
    if (options.input_wav) {
        if (std::optional<std::string> error = process_wav_file(*options.input_wav, *options.output_wav, options.chain)) {
            return fail(err, *error);
        }
        return 0;
    }
    return run_bridge(options, out, err);
}

}  // namespace orv::sivaron

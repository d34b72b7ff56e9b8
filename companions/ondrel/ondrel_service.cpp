#include "ondrel/ondrel_service.h"

#include "common/clock.h"
#include "output/output_service_settings.h"
#include "ondrel/controller_model.h"
#include "ondrel/dualsense_backend.h"
#include "ondrel/event_journal.h"
#include "ondrel/event_server.h"
#include "ondrel/handoff_settings.h"
#include "ondrel/haptic_output.h"
#include "ondrel/output_device_list.h"
#include "ondrel/output_device_probe.h"
#include "ondrel/report_log.h"
#include "ondrel/server_configuration.h"
#include "ondrel/server_log.h"
#include "ondrel/shutdown_requests.h"
#include "ondrel/simulated_controller.h"
#include "ondrel/virtual_controller.h"

#include <QCoreApplication>
#include <QDir>

#include <functional>
#include <memory>
#include <utility>

namespace orv::ondrel {

namespace {

// The device check runs while events are held, so it must not hold them long.
constexpr std::chrono::milliseconds DEVICE_CHECK_BUDGET{3000};

std::string settings_file_path(const OndrelOptions& options)
{
    if (options.settings_path) {
        return *options.settings_path;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(QString::fromUtf8(OUTPUT_SERVICE_SETTINGS_FILE.data(),
                                                   static_cast<qsizetype>(OUTPUT_SERVICE_SETTINGS_FILE.size())))
        .toStdString();
}

HandoffSettings read_settings(const OndrelOptions& options, ServerLog& log)
{
    const std::string path = settings_file_path(options);
    const HandoffSettingsReading reading = read_handoff_settings(path);
    switch (reading.state) {
    case HandoffFileState::Missing:
        log.info("settings file " + path + " is not present; using defaults");
        break;
    case HandoffFileState::Malformed:
        log.error("settings file " + path + " is malformed (" + reading.error + "); using defaults");
        break;
    case HandoffFileState::Read:
        log.info("settings file " + path + " read");
        break;
    }
    for (const std::string& warning : reading.warnings) {
        log.warning(warning);
    }
    return reading.settings;
}

std::optional<std::string> journal_environment()
{
    if (!qEnvironmentVariableIsSet("ONDREL_JOURNAL")) {
        return std::nullopt;
    }
    return qEnvironmentVariable("ONDREL_JOURNAL").toStdString();
}

// A program that starts Ondrel itself (Korvane) can still have it act on a
// virtual controller, for measurements and soak runs on machines without one;
// the command line wins.
OndrelOptions with_environment_controller(OndrelOptions options, ServerLog& log)
{
    if (options.virtual_controller || !qEnvironmentVariableIsSet("ONDREL_VIRTUAL_CONTROLLER")) {
        return options;
    }
    const std::string value = qEnvironmentVariable("ONDREL_VIRTUAL_CONTROLLER").toStdString();
    if (const auto error = set_virtual_controller(options, value)) {
        log.warning("ONDREL_VIRTUAL_CONTROLLER ignored: " + *error);
    }
    return options;
}

// Whether a real backend could play on the selected device, when that is
// known without listing the devices. A device that is not there is a warning,
// never a reason to stop serving events.
std::optional<bool> output_device_usable_without_listing(const ServerConfiguration& configuration, ServerLog& log)
{
    if (configuration.output_device.value.empty()) {
        log.warning("no output device selected; haptics stay silent");
        return false;
    }
    if (!output_device_listing_supported()) {
        log.warning("cannot check the output device: this build has no device listing (built without PortAudio)");
        return true;
    }
    return std::nullopt;
}

bool output_device_usable(const std::string& device, const OutputDeviceListing& listing, ServerLog& log)
{
    if (!listing.ok) {
        log.warning("cannot check the output device: " + listing.error);
        return true;
    }
    if (!device_is_listed(listing.names, device)) {
        log.warning("output device \"" + device + "\" is not present; events are served with silent haptics");
        return false;
    }
    log.info("output device \"" + device + "\" is present");
    return true;
}

// Tells the server whether its haptics can be heard: at once when no listing
// is needed, otherwise once the listing answers, while the event loop runs.
// The port is bound before the devices are listed because the application
// sends its first events as soon as it sees the port; the server holds them
// until this answer. The probe returned, if any, must live until then.
// Called once the output device is known: whether the voices can be heard,
// and whether the audio library may open the device (not while a listing
// that hung still holds it, nor for a device that is not there).
using OutputDeviceChecked = std::function<void(bool audible, bool may_open_device)>;

std::unique_ptr<OutputDeviceProbe> check_output_device(const ServerConfiguration& configuration,
                                                       const MonotonicClock& clock, ServerLog& log,
                                                       const OutputDeviceChecked& checked)
{
    if (configuration.virtual_controller) {
        log.info("virtual controller: the haptics are rendered without a playback device");
        checked(true, false);
        return nullptr;
    }
    if (const std::optional<bool> usable = output_device_usable_without_listing(configuration, log)) {
        checked(*usable, *usable);
        return nullptr;
    }
    auto probe = std::make_unique<OutputDeviceProbe>(
        clock, DEVICE_CHECK_BUDGET, [checked, &log, device = configuration.output_device.value](
                                        const OutputDeviceListing& listing) {
            const bool usable = output_device_usable(device, listing, log);
            checked(usable, usable && !listing.timed_out);
        });
    probe->start();
    return probe;
}

// The journal or the report log, when asked for; `failed` when it was asked
// for and cannot be written, which ends the start: a test or a user relies on it.
template <typename File>
std::unique_ptr<File> open_record(const std::string& path, std::string_view what, ServerLog& log, bool& failed)
{
    if (path.empty()) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<File> file = File::open(QString::fromStdString(path), error);
    if (!file) {
        log.error("cannot open the " + std::string(what) + " \"" + path + "\": " + error);
        failed = true;
    }
    return file;
}

std::unique_ptr<DualSenseConnector> make_connector(const ServerConfiguration& configuration)
{
    if (!configuration.virtual_controller) {
        return make_hid_connector();
    }
    return std::make_unique<VirtualConnector>(*configuration.virtual_controller == VirtualControllerTransport::Usb
                                                  ? ControllerTransport::Usb
                                                  : ControllerTransport::Bluetooth);
}

std::unique_ptr<HapticOutput> open_haptics(const ServerConfiguration& configuration, bool may_open_device,
                                           const MonotonicClock& clock, ServerLog& log)
{
    HapticOutputOptions options;
    options.render_without_device = configuration.virtual_controller.has_value();
    const bool opens_devices = may_open_device && !options.render_without_device;
    options.device = opens_devices ? configuration.output_device.value : std::string();
    options.export_device =
        opens_devices && configuration.audio_export_enabled.value ? configuration.audio_export_device : std::string();
    options.wav_path = configuration.haptics_wav_path;
    std::unique_ptr<HapticOutput> output = open_haptic_output(options, clock, log);
    log.info("haptics: " + output->description());
    return output;
}

void log_configuration(const OndrelOptions& options, const ServerConfiguration& configuration, ServerLog& log)
{
    for (const std::string& line : describe_configuration(configuration)) {
        log.info(line);
    }
    if (options.no_keys) {
        log.info("--no-keys: accepted; it has no effect");
    }
}

void log_counts(const EventServerCounts& counts, ServerLog& log)
{
    log.info("datagrams received " + std::to_string(counts.received) + ", applied " + std::to_string(counts.applied) +
             ", rejected " + std::to_string(counts.rejected) +
             (counts.dropped_while_holding > 0
                  ? ", dropped while starting " + std::to_string(counts.dropped_while_holding)
                  : std::string()));
}

}  // namespace

int serve(const OndrelOptions& command_line, std::ostream& out, std::ostream& err)
{
    ServerLog log(out, err);
    log.info("Ondrel starting (pid " + std::to_string(QCoreApplication::applicationPid()) + ")");
    const OndrelOptions options = with_environment_controller(command_line, log);

    // Watched from the start, so a request that comes during the start-up
    // checks is handled as soon as the event loop runs.
    EventServer* active_server = nullptr;
    DualSenseBackend* active_backend = nullptr;
    SimulatedController* active_simulation = nullptr;
    bool ending = false;
    const ShutdownRequests shutdown([&](const std::string& reason) {
        if (active_server == nullptr || std::exchange(ending, true)) {
            return;
        }
        active_server->release_triggers("end requested (" + reason + ")");
        active_backend->stop();
        if (active_simulation != nullptr) {
            active_simulation->stop();
        }
        active_server->stop();
        QCoreApplication::exit(0);
    });
    if (!shutdown.error().empty()) {
        log.warning(shutdown.error());
    }

    const HandoffSettings settings = read_settings(options, log);
    const ServerConfiguration configuration = resolve_server_configuration(options, settings, journal_environment());
    log_configuration(options, configuration, log);

    bool record_failed = false;
    const std::unique_ptr<EventJournal> journal =
        open_record<EventJournal>(configuration.journal_path.value, "journal", log, record_failed);
    const std::unique_ptr<ReportLog> report_log =
        open_record<ReportLog>(configuration.report_log_path, "report log", log, record_failed);
    if (record_failed) {
        return 1;
    }

    const SystemMonotonicClock clock;
    ControllerModel model(clock, configuration.master_gain_percent.value / 100.0);
    const std::unique_ptr<DualSenseConnector> connector = make_connector(configuration);
    DualSenseBackend backend(clock, *connector, log,
                             {.status_port = configuration.status_port,
                              .report_input = !configuration.simulated_input(),
                              .report_log = report_log.get()});
    log.info("backend: " + backend.description());
    EventServer server(clock, model, backend, log,
                       {.event_port = configuration.event_port,
                        .trigger_hid = configuration.trigger_hid.value,
                        .journal = journal.get()});
    if (const auto error = server.start()) {
        log.error("cannot listen on 127.0.0.1:" + std::to_string(configuration.event_port) + ": " + *error);
        return 1;
    }

    backend.start();
    std::unique_ptr<SimulatedController> simulated;
    if (configuration.simulated_input()) {
        simulated = std::make_unique<SimulatedController>(clock, configuration.status_port, log);
        simulated->start();
    }

    active_server = &server;
    active_backend = &backend;
    active_simulation = simulated.get();
    log.info("listening for events on 127.0.0.1:" + std::to_string(configuration.event_port));
    // The haptics are opened once the device is known, after the port is
    // bound: the audio library can take its time, and the application sends
    // as soon as the port answers.
    std::unique_ptr<HapticOutput> haptics;
    const std::unique_ptr<OutputDeviceProbe> probe =
        check_output_device(configuration, clock, log, [&](bool audible, bool may_open_device) {
            haptics = open_haptics(configuration, may_open_device, clock, log);
            backend.attach_haptics(haptics.get());
            server.output_device_checked(audible);
        });
    const int code = QCoreApplication::exec();
    active_server = nullptr;
    active_backend = nullptr;
    active_simulation = nullptr;
    backend.stop();
    if (haptics) {
        haptics->stop();
    }
    log_counts(server.counts(), log);
    log.info("Ondrel stopped");
    return code;
}

}  // namespace orv::ondrel

#include "korvane-gallery/gallery_window.h"

#include "common/receiver_event.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_output.h"
#include "hud/hud_factory.h"
#include "runtime/developer_guard.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace orv::gallery {

namespace {

// The clocks' origin: the monotonic clock as after a while of uptime, the
// wall clock at the simulator's capture start.
constexpr double CLOCK_START_SECONDS = 1000.0;
constexpr std::uint32_t SCENARIO_SEED = 1;
constexpr double SCENARIO_RATE_HZ = 60.0;
// Long enough for the window's last start-up timer (the output server
// request) to have fired, so that it never lands between two pictures.
constexpr int STARTUP_SETTLE_MS = MainWindow::OUTPUT_SERVICE_STARTUP_DELAY_MS + 100;

// The simulator's car is naturally aspirated. The gallery fits it with a
// turbo, so that the Engine HUD shows its boost meter: vacuum while the
// throttle is closed, boost building with throttle above 2500 rpm.
double throttle_share(const TelemetryFrame& frame)
{
    return std::clamp(static_cast<double>(frame.throttle.value_or(0.0F)) / 255.0, 0.0, 1.0);
}

float turbo_boost_psi(const TelemetryFrame& frame)
{
    const double throttle = throttle_share(frame);
    const double spool = std::clamp((static_cast<double>(frame.rpm.value_or(0.0F)) - 2500.0) / 2500.0, 0.0, 1.0);
    return static_cast<float>(16.0 * spool * throttle - 11.0 * (1.0 - throttle));
}

// A car without a turbo shows only manifold vacuum.
float vacuum_psi(const TelemetryFrame& frame)
{
    return static_cast<float>(-11.0 * (1.0 - throttle_share(frame)));
}

// A port the system hands out, so that the input receiver never collides
// with a Korvane that runs beside the gallery.
int system_chosen_udp_port()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

}  // namespace

GalleryWindow::GalleryWindow()
    : clock_(CLOCK_START_SECONDS),
      wall_clock_(static_cast<std::int64_t>(sim::SIM_CAPTURE_START_SECONDS * 1000.0)),
      settings_dialogs_(std::make_unique<DecliningSettingsDialogs>())
{
}

GalleryWindow::~GalleryWindow() = default;

MainWindowOptions GalleryWindow::window_options(const GallerySandbox& sandbox)
{
    MainWindowOptions options;
    options.package_dir = sandbox.package_dir();
    options.settings_path = sandbox.settings_path();
    options.dualsense_input_port = system_chosen_udp_port();
    options.bridge.output.app_root = sandbox.package_dir();
    // Neither the environment nor the machine's devices change the pictures.
    options.bridge.guard = GuardEnvironment{[](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                                            [] { return false; }};
    options.bridge.scan_sources = DeviceScanSources{
        [] { return AudioDeviceQuery{AudioDeviceQueryStatus::OK, {{"DualSense Wireless Controller", 4}}, ""}; },
        [] { return SystemAudioListing{false, {}, "no listing"}; }};
    options.sleeper = &sleeper_;
    options.hud_factory = make_hud_windows;
    options.settings_dialogs = settings_dialogs_.get();
    options.window_dialogs = &window_dialogs_;
    release_server_.listen();
    options.release_url = release_server_.url(QStringLiteral("/repos/korvane/korvane/releases/latest"));
    return options;
}

void GalleryWindow::create(const GallerySandbox& sandbox, const GalleryOptions& options)
{
    window_ = std::make_unique<MainWindow>(clock_, wall_clock_, window_options(sandbox), options.scale_percent);
    quiet_receivers();
    window_dialogs_.window = window_.get();
    debug_huds_ = make_debug_hud_windows(window_->state);
    window_->show();
    QEventLoop settle;
    QTimer::singleShot(STARTUP_SETTLE_MS, &settle, &QEventLoop::quit);
    settle.exec();
}

std::vector<HudWindowHandle*> GalleryWindow::every_hud()
{
    std::vector<HudWindowHandle*> huds;
    for (const HudWindowList* list : {&window_->hud_overlays, &debug_huds_}) {
        for (const auto& hud : *list) {
            huds.push_back(hud.get());
        }
    }
    return huds;
}

// Stops both receivers and their poll timers before the event loop first
// runs, so their notices (which name ports) never reach the footer.
void GalleryWindow::quiet_receivers()
{
    window_->telemetry_poll_timer.stop();
    window_->dualsense_input_poll_timer.stop();
    window_->telemetry_receiver->stop();
    window_->dualsense_input_receiver->stop();
}

std::vector<sim::SimPacket> GalleryWindow::scenario_packets(const GalleryOptions& options)
{
    std::vector<sim::SimPacket> packets =
        sim::build_scenario_packets(options.scenario, SCENARIO_SEED, SCENARIO_RATE_HZ);
    for (sim::SimPacket& packet : packets) {
        packet.frame.boost = turbo_boost_psi(packet.frame);
    }
    return packets;
}

std::size_t GalleryWindow::feed_scenario(const GalleryOptions& options,
                                         const std::function<void(std::size_t)>& watcher)
{
    const std::vector<sim::SimPacket> packets = scenario_packets(options);
    for (std::size_t index = 0; index < packets.size(); ++index) {
        feed(packets[index], options.game);
        if (watcher) {
            watcher(index);
        }
    }
    window_->refresh_shell_state();
    return packets.size();
}

std::size_t GalleryWindow::feed_naturally_aspirated_car(const GalleryOptions& options, double seconds)
{
    const std::vector<sim::SimPacket> packets =
        sim::build_scenario_packets(options.scenario, SCENARIO_SEED, SCENARIO_RATE_HZ);
    const auto count = std::min(packets.size(), static_cast<std::size_t>(seconds * SCENARIO_RATE_HZ));
    const double resumed_at = last_fed_time_s_ + 1.0 / SCENARIO_RATE_HZ;
    const double slice_start = count > 0 ? packets[packets.size() - count].time_s : 0.0;
    for (std::size_t index = packets.size() - count; index < packets.size(); ++index) {
        sim::SimPacket packet = packets[index];
        packet.frame.car_ordinal = packet.frame.car_ordinal.value_or(0) + 1;
        packet.frame.boost = vacuum_psi(packet.frame);
        packet.time_s = resumed_at + packet.time_s - slice_start;
        feed(packet, options.game);
    }
    window_->refresh_shell_state();
    return count;
}

void GalleryWindow::feed(const sim::SimPacket& packet, GameMode game)
{
    clock_.set_seconds(CLOCK_START_SECONDS + packet.time_s);
    wall_clock_.set_ms(static_cast<std::int64_t>((sim::SIM_CAPTURE_START_SECONDS + packet.time_s) * 1000.0));
    const ReceiverEvent event =
        ReceiverEvent::make_packet(sim::encode_sim_packet(packet, game), std::nullopt, clock_.now_seconds());
    window_->_apply_bridge_result(window_->engine->handle_receiver_event(event));
    last_fed_time_s_ = packet.time_s;
}

}  // namespace orv::gallery

#pragma once

// The window's header comes before any other Qt header (see main_window.h).
#include "shell/main_window.h"

#include "common/clock.h"
#include "common/sleeper.h"
#include "korvane-gallery/gallery_dialogs.h"
#include "korvane-gallery/gallery_options.h"
#include "korvane-gallery/gallery_sandbox.h"
#include "korvane-sim/frame_script.h"
#include "local_http_server.h"

#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace orv::gallery {

// The real main window over a sandbox, with clocks that only move with the
// scenario's frames, so that one set of options always shows the same
// values. Its receivers are stopped at once: the frames come in through the
// engine bridge, not the network, and no socket notice reaches the footer.
class GalleryWindow {
public:
    GalleryWindow();
    ~GalleryWindow();
    GalleryWindow(const GalleryWindow&) = delete;
    GalleryWindow& operator=(const GalleryWindow&) = delete;

    // Builds and shows the window and lets its start-up timers run out.
    void create(const GallerySandbox& sandbox, const GalleryOptions& options);

    // Hands every frame of the scenario to the engine bridge, as the
    // telemetry tick does, with the clocks at each frame's time; returns how
    // many frames were fed.
    // `watcher`, when given, is called after each frame with its index.
    std::size_t feed_scenario(const GalleryOptions& options,
                              const std::function<void(std::size_t)>& watcher = {});
    // The scenario's frames as feed_scenario hands them in.
    static std::vector<sim::SimPacket> scenario_packets(const GalleryOptions& options);
    // Drives the scenario's last `seconds` again in a second car without a
    // turbo, after the first; returns how many frames were fed.
    std::size_t feed_naturally_aspirated_car(const GalleryOptions& options, double seconds);

    MainWindow& window() { return *window_; }
    // The message boxes the window showed, the last one still open.
    ShowingWindowDialogs& dialogs() { return window_dialogs_; }
    // Stands in for the release service the update check asks.
    LocalHttpServer& release_server() { return release_server_; }
    // The window's HUDs, then the two debug HUDs over the same state: the
    // gallery pictures them without putting the window in developer mode,
    // which would change its pages.
    std::vector<HudWindowHandle*> every_hud();

private:
    MainWindowOptions window_options(const GallerySandbox& sandbox);
    void feed(const sim::SimPacket& packet, GameMode game);
    void quiet_receivers();

    ManualMonotonicClock clock_;
    ManualWallClock wall_clock_;
    NoSleeper sleeper_;
    std::unique_ptr<SettingsDialogs> settings_dialogs_;
    ShowingWindowDialogs window_dialogs_;
    LocalHttpServer release_server_;
    std::unique_ptr<MainWindow> window_;
    HudWindowList debug_huds_;
    double last_fed_time_s_ = 0.0;
};

}  // namespace orv::gallery

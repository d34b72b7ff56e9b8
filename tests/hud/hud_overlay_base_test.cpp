// What every HUD window decides for itself: when it shows, its size and
// place through the startup UI scale, dragging with the snap grid, and the
// set of windows the application creates.
#include "hud/hud_factory.h"
#include "hud/hud_geometry.h"
#include "hud/hud_overlay_base.h"
#include "state/app_state.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace orv {
namespace {

// At 100 % this window is 160 × 160 canonical pixels, the size from which the expected window
// sizes in these tests are worked out.
constexpr HudSpec GAUGE{"G-force", "G-force HUD", 160, 160, 160, 100};

TEST(HudGeometry, ConvertsThroughTheStartupScale)
{
    // A percentage becomes a factor, and 0 is raised to 0.01 so that positions can still be
    // divided by it.
    EXPECT_DOUBLE_EQ(normalized_main_ui_scale_factor(125), 1.25);
    EXPECT_DOUBLE_EQ(normalized_main_ui_scale_factor(0), 0.01);
    // Logical is canonical divided by the factor, canonical is logical times the factor, and both
    // are rounded: 500 / 1.25 = 400, while 401 × 1.25 = 501.25 becomes 501.
    EXPECT_EQ(hud_logical_value(500, 1.25), 400);
    EXPECT_EQ(hud_logical_value(160, 1.25), 128);
    EXPECT_EQ(hud_canonical_value(401, 1.25), 501);
    EXPECT_EQ(hud_logical_value(5, 2.0), 2) << "2.5 rounds to the even 2";
    EXPECT_EQ(hud_logical_value(std::nan(""), 1.0), 0);
    // The result is held to the range of int, because converting a larger double to int is
    // undefined in C++.
    EXPECT_EQ(hud_logical_value(1e300, 0.0), std::numeric_limits<int>::max());
}

TEST(HudGeometry, SnapsHalvesToTheEvenMultiple)
{
    // The value is divided by the grid, rounded with halves to even, and multiplied back: 105
    // gives 10.5 and so 100, 115 gives 11.5 and so 120. A grid of 1, 0 or less leaves the value
    // alone.
    const struct {
        int value;
        std::int64_t grid;
        int snapped;
    } cases[] = {
        {104, 10, 100}, {96, 10, 100}, {105, 10, 100}, {95, 10, 100}, {115, 10, 120},
        {-7, 10, -10},  {37, 1, 37},   {37, 0, 37},    {37, -5, 37},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(snapped_canonical_value(each.value, each.grid), each.snapped) << each.value << " on " << each.grid;
    }
}

// A logical position goes to canonical pixels and onto the grid with one
// rounding: rounding to whole canonical pixels first moved about one position
// in twenty-five to the wrong line at 90 % and 110 %.
TEST(HudGeometry, SnapsALogicalPositionWithOneRounding)
{
    const struct {
        int logical;
        double factor;
        std::int64_t grid;
        int snapped;
    } cases[] = {
        {23, 1.1, 10, 27},   // 25.3 canonical goes to 30, not to 20 by way of 25
        {28, 0.9, 10, 33},   // 25.2 canonical goes to 30
        {104, 1.0, 10, 100}, {105, 1.0, 10, 100}, {80, 1.25, 10, 80}, {37, 1.1, 1, 37},
    };
    for (const auto& each : cases) {
        // The snapped line is returned in logical pixels again: canonical 30 at a factor of 1.1 is
        // 27.27 and so 27.
        EXPECT_EQ(snapped_logical_value(each.logical, each.factor, each.grid), each.snapped)
            << each.logical << " at " << each.factor << " on " << each.grid;
    }
}

TEST(HudGeometry, APositionStaysWhileItMeetsAScreen)
{
    // 1920 x 1080 with a 40-pixel task bar at the bottom, and a second screen
    // to its right.
    const std::vector<HudScreenArea> screens{
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
    };
    const QSize size(160, 160);
    // A position is kept as long as the window touches a screen's full area, the first rectangle,
    // even behind the task bar. One that touches none is moved into the usable area, the second
    // rectangle: y becomes 1040 - 160 = 880 on the first screen, and the far corner of the second
    // is (3200 - 160, 1024 - 160) = (3040, 864).
    const struct {
        QPoint wanted;
        QPoint placed;
        const char* why;
    } cases[] = {
        {{100, 1000}, {100, 1000}, "over the task bar"},
        {{100, 1070}, {100, 1070}, "mostly below the screen, yet on it"},
        {{3000, 500}, {3000, 500}, "on the second screen"},
        {{-5000, 500}, {0, 500}, "left of everything: onto the first"},
        {{100, 5000}, {100, 880}, "below everything: above the task bar"},
        {{9000, 9000}, {3040, 864}, "far away: the nearest corner"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(hud_position_on_screens(each.wanted, size, screens), each.placed) << each.why;
    }
    EXPECT_EQ(hud_position_on_screens({-5000, 0}, size, {}), QPoint(-5000, 0)) << "no screens";
}

class HudWindowTest : public testing::Test {
protected:
    HudWindowTest()
    {
        state.hud.items.get(GAUGE.name)->enabled = true;
        // With snapping off a drag ends exactly where it was let go; the tests of the grid turn it
        // on themselves.
        state.hud.snap_enabled = false;
    }

    // The window is made at the first call, not in the constructor, so a test can still set the
    // startup scale and other state before the window is built from it.
    HudOverlayBase& window()
    {
        if (!window_) {
            window_ = std::make_unique<HudOverlayBase>(state, GAUGE);
        }
        return *window_;
    }

    // Puts the state into driving, with packets arriving and a race on. Tests then take single
    // conditions back to see the window hide. It changes only the state; the window follows at its
    // next sync_to_state().
    void drive()
    {
        state.packet_status = PacketStatus::RECEIVING;
        state.telemetry.last_parsed = true;
        state.telemetry.last_is_race_on = true;
        state.telemetry.last_max_rpm = 8000.0F;
        state.telemetry.hud_horizon_driving_confirmed = true;
    }

    // A left-button drag from the window's top-left corner by (dx, dy).
    void drag_by(int dx, int dy)
    {
        // The drag takes hold 10 pixels inside the window. Events carry both the place in the
        // window and the place on the screen, and both are moved by the same distance.
        const QPointF start = window().pos() + QPointF(10, 10);
        const QPointF end = start + QPointF(dx, dy);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), start, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window(), &press);
        // As Qt reports a move, no button caused it, but the left one is listed as held. The
        // release below is the reverse: the left button caused it and none is held any more.
        QMouseEvent move(QEvent::MouseMove, QPointF(10 + dx, 10 + dy), end, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&window(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10 + dx, 10 + dy), end, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers at once, so the caller can check the position as soon as drag_by()
        // returns.
        QApplication::sendEvent(&window(), &release);
    }

    HudItemState& item() { return *state.hud.items.get(GAUGE.name); }

    AppState state;
    // Declared after the state it refers to, so it is destroyed before it.
    std::unique_ptr<HudOverlayBase> window_;
};

TEST_F(HudWindowTest, PlacedAndDraggedInCanonicalPixelsAtOneHundredTwentyFivePercent)
{
    // Must come before the first call of window(), which builds the window.
    state.startup_main_ui_scale = 125;
    item().x = 500;
    item().y = 300;
    window().sync_to_state();
    ASSERT_TRUE(window().is_shown());
    EXPECT_EQ(window().pos(), QPoint(400, 240));
    EXPECT_EQ(window().size(), QSize(128, 128));

    // One logical pixel is 1.25 canonical ones: 401 × 1.25 = 501.25 is stored as 501, and 241 ×
    // 1.25 = 301.25 as 301.
    drag_by(1, 1);
    EXPECT_EQ(window().pos(), QPoint(401, 241));
    EXPECT_EQ(item().x, 501);
    EXPECT_EQ(item().y, 301);
    EXPECT_TRUE(state.unsaved_changes);
}

TEST_F(HudWindowTest, ReleaseSnapsToTheGrid)
{
    state.hud.snap_enabled = true;
    state.hud.snap_pixel = 10;
    item().x = 100;
    item().y = 100;
    window().sync_to_state();
    // Released at (104, 96), both nearest to 100. Each drag here starts from (100, 100) again,
    // because the one before it snapped back.
    drag_by(4, -4);
    EXPECT_EQ(window().pos(), QPoint(100, 100));
    drag_by(5, -5);
    EXPECT_EQ(window().pos(), QPoint(100, 100)) << "105 and 95 go to the even multiple";
    drag_by(16, 27);
    EXPECT_EQ(window().pos(), QPoint(120, 130));
    EXPECT_EQ(item().x, 120);
    EXPECT_EQ(item().y, 130);
}

TEST_F(HudWindowTest, AReleaseAtOneHundredTenPercentStoresTheNearestGridLine)
{
    state.startup_main_ui_scale = 110;
    state.hud.snap_enabled = true;
    state.hud.snap_pixel = 10;
    item().x = 0;
    item().y = 0;
    window().sync_to_state();
    // 23 × 1.1 = 25.3 and 28 × 1.1 = 30.8, and both are nearest to the line at 30.
    drag_by(23, 28);
    EXPECT_EQ(item().x, 30) << "logical 23 is canonical 25.3";
    EXPECT_EQ(item().y, 30);
}

TEST_F(HudWindowTest, ShowsOnlyWhenEnabledAndNotHiddenByTheShortcut)
{
    window().sync_to_state();
    EXPECT_TRUE(window().is_shown()) << "shown before telemetry while standby hide is off";
    state.hud.shortcut_hidden = true;
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown());
    EXPECT_TRUE(item().enabled) << "the shortcut never touches the flags";
    state.hud.shortcut_hidden = false;
    window().sync_to_state();
    EXPECT_TRUE(window().is_shown());
    item().enabled = false;
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown());
}

TEST_F(HudWindowTest, AWindowClosedForGoodNeverShowsAgain)
{
    window().sync_to_state();
    ASSERT_TRUE(window().is_shown());
    window().close_window();
    EXPECT_FALSE(window().is_shown());
    // Every condition for showing is now met, so only the earlier close can keep the window
    // hidden.
    drive();
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown()) << "a sync queued behind the application's close";
}

TEST_F(HudWindowTest, StandbyHideWaitsForDrivingTelemetry)
{
    state.hud.standby_hide = true;
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown());
    drive();
    // Everything else says driving. For this parser that is not enough until the confirmation is
    // set as well.
    state.telemetry.hud_horizon_driving_confirmed = false;
    state.telemetry.last_parser_name = std::string(HORIZON_PARSER_NAME);
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown()) << "a Horizon car that has not moved since race-on";
    state.telemetry.hud_horizon_driving_confirmed = true;
    window().sync_to_state();
    EXPECT_TRUE(window().is_shown());
    // The telemetry fields still hold their driving values, so the packet status alone must be
    // enough to hide the window.
    state.packet_status = PacketStatus::WAITING;
    window().sync_to_state();
    EXPECT_FALSE(window().is_shown());
}

TEST_F(HudWindowTest, StoredScaleAndOpacityAreClamped)
{
    // The scale is held to 50 to 200 %, so 1000 gives 2 × 160 = 320 and 10 gives 80. An opacity of
    // 0 is raised to 10 %, which keeps the window visible.
    item().scale = 1000;
    item().opacity = 0;
    window().sync_to_state();
    EXPECT_EQ(window().size(), QSize(320, 320));
    EXPECT_NEAR(window().windowOpacity(), 0.1, 0.01);
    item().scale = 10;
    item().opacity = 55;
    window().sync_to_state();
    EXPECT_EQ(window().size(), QSize(80, 80)) << "changes apply at the next sync";
    EXPECT_NEAR(window().windowOpacity(), 0.55, 0.01);
}

TEST_F(HudWindowTest, APositionOnNoScreenComesBackToTheNearestOne)
{
    item().x = 90000;
    item().y = -90000;
    window().sync_to_state();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window must fit in the usable area, not merely touch the screen.
    EXPECT_TRUE(screen.contains(QRect(window().pos(), window().size()))) << window().pos().x() << ","
                                                                          << window().pos().y();
    EXPECT_EQ(item().x, 90000) << "what is stored stays";
}

// Pulled onto a screen, the window still reports the position it was given,
// so the close-time capture stores nothing the player did not drag.
TEST_F(HudWindowTest, APulledInWindowReportsItsStoredPosition)
{
    item().x = 90000;
    item().y = -90000;
    window().sync_to_state();
    ASSERT_NE(window().pos(), QPoint(72000, -72000)) << "pulled onto a screen";
    EXPECT_EQ(window().canonical_position(), QPoint(90000, -90000));
    // With no stored position the window falls back to its default one, and must report that
    // instead of the 90000 it was given before.
    item().x.reset();
    item().y.reset();
    window().sync_to_state();
    EXPECT_EQ(window().canonical_position(), window().default_position());
}

// A monitor added, removed or resized may leave a window on no screen, or
// bring back the one its stored position is on: each re-places the window.
TEST_F(HudWindowTest, AScreenChangePlacesTheWindowAgain)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The signals are emitted by hand with the screen that is really there, so the test needs no
    // monitor to be plugged in or removed.
    const std::function<void()> changes[] = {
        [screen] { Q_EMIT screen->geometryChanged(screen->geometry()); },
        [screen] { Q_EMIT qApp->screenAdded(screen); },
        [screen] { Q_EMIT qApp->screenRemoved(screen); },
    };
    item().x = 100;
    item().y = 100;
    window().sync_to_state();
    for (const std::function<void()>& change : changes) {
        // Moves only the window; the stored position stays (100, 100), and that is where each
        // signal must bring it back to.
        window().move(90000, 90000);  // where the vanished monitor was
        change();
        // Lets a placement that was queued by the signal run before the position is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(window().pos(), QPoint(100, 100));
    }
}

TEST(HudFactory, CreatesEveryWindowInOrderAndTheDebugOnesOnlyForDevelopers)
{
    AppState state;
    const auto names = [](const HudWindowList& windows) {
        QStringList list;
        for (const auto& window : windows) {
            list << window->hud_name();
        }
        return list;
    };
    // The order is part of the check: the lists are compared item by item, and the debug windows
    // must come after these.
    const QStringList everyday{"Pedal", "G-force", "Tire", "Steer", "Haptic Viz", "RPM",
                               "Engine", "Trigger", "Preset", "Drift"};
    EXPECT_EQ(names(make_hud_windows(state, false)), everyday);
    const QStringList with_debug = everyday + QStringList{"Debug Haptic", "Debug Trigger"};
    EXPECT_EQ(names(make_hud_windows(state, true)), with_debug);
}

TEST(HudFactory, EnabledWindowsShowWhileDrivingAndHideOnStandby)
{
    AppState state;
    state.hud.standby_hide = true;
    state.hud.items.get("RPM")->enabled = true;
    state.hud.items.get("Preset")->enabled = true;
    const HudWindowList windows = make_hud_windows(state, false);
    // Syncs every window before asking whether it is shown, so each call reflects the state at
    // that moment. The names come in the order the factory made the windows.
    const auto shown = [&] {
        QStringList list;
        for (const auto& window : windows) {
            window->sync_to_state();
            if (window->is_shown()) {
                list << window->hud_name();
            }
        }
        return list;
    };
    EXPECT_TRUE(shown().isEmpty());
    state.packet_status = PacketStatus::RECEIVING;
    state.telemetry.last_parsed = true;
    state.telemetry.last_is_race_on = true;
    state.telemetry.last_max_rpm = 7000.0F;
    state.telemetry.hud_horizon_driving_confirmed = true;
    EXPECT_EQ(shown(), (QStringList{"RPM", "Preset"}));
    state.packet_status = PacketStatus::WAITING;
    EXPECT_TRUE(shown().isEmpty());
    // Closes the windows while the state they were made from still exists.
    for (const auto& window : windows) {
        window->close_window();
    }
}

}  // namespace
}  // namespace orv

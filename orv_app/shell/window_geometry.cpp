/*
 * Works out where the main window should open from its stored state. current_screen_areas collects
 * the usable screen areas, and restore_window_placement checks the stored values against them, so
 * the decision itself needs no live screens.
 */
#include "shell/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace orv {

namespace {

// A plain cast could wrap: 4294967396 would become 100, whereas this gives 2147483647.
int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// The top-left corner itself must be on a screen. At (-10, 50) a window overlaps an area starting
// at (0, 0) but does not count.
bool position_is_on_a_screen(const QRect& window, const std::vector<QRect>& available)
{
    return std::any_of(available.begin(), available.end(), [&window](const QRect& area) {
        return area.intersects(window) && area.contains(window.topLeft());
    });
}

}  // namespace

WindowPlacement restore_window_placement(const WindowState& stored, QSize minimum, const ScreenAreas& screens)
{
    WindowPlacement placement;
    // Zero or negative stored sizes rise to the minimum.
    placement.size = QSize(std::max(minimum.width(), clamp_to_int(stored.width)),
                           std::max(minimum.height(), clamp_to_int(stored.height)));
    if (!stored.x || !stored.y) {
        return placement;
    }
    const QPoint stored_position(clamp_to_int(*stored.x), clamp_to_int(*stored.y));
    // Without a primary screen there is no fallback spot, so the stored position is kept.
    if (position_is_on_a_screen(QRect(stored_position, placement.size), screens.available) ||
        !screens.primary_available) {
        placement.position = stored_position;
        return placement;
    }
    placement.position = screens.primary_available->topLeft() +
                         QPoint(MAIN_WINDOW_FALLBACK_OFFSET, MAIN_WINDOW_FALLBACK_OFFSET);
    return placement;
}

ScreenAreas current_screen_areas()
{
    ScreenAreas areas;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        areas.available.push_back(screen->availableGeometry());
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        areas.primary_available = primary->availableGeometry();
    }
    return areas;
}

}  // namespace orv

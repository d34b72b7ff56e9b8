#pragma once

#include "state/window_state.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace orv {

// How far inside the primary screen's available area a window lands when its
// stored position lies on no screen.
inline constexpr int MAIN_WINDOW_FALLBACK_OFFSET = 40;

// The screens as far as window placement cares: the available area (without
// task bars) of every screen, and of the primary one when there is one.
struct ScreenAreas {
    std::vector<QRect> available;
    std::optional<QRect> primary_available;
};

// Where the restored window goes: its size, and its top-left corner when the
// window places it (absent: the system places the window).
struct WindowPlacement {
    QSize size;
    std::optional<QPoint> position;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The stored geometry made safe for the screens present now: the size is at
// least `minimum`; a stored position is kept only when a screen's available
// area meets the window there and holds its top-left corner, else the window
// goes to the primary area's corner plus the fallback offset (the stored
// position stays when there is no primary screen).
WindowPlacement restore_window_placement(const WindowState& stored, QSize minimum, const ScreenAreas& screens);

// The available areas of the screens the running application sees.
ScreenAreas current_screen_areas();

}  // namespace orv

#pragma once

#include "state/app_state.h"

#include <QColor>
#include <QPoint>
#include <QPointF>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace orv::test {

// The HUD windows are drawn into images at two pixels per design unit.
inline constexpr int HUD_SCALE_PERCENT = 200;
inline constexpr double PIXELS_PER_UNIT = HUD_SCALE_PERCENT / 100.0;

// A HUD window's fill where nothing is drawn.
inline const QColor BACKGROUND{"#151a20"};

// The pixel of the image that holds the design point `design`.
inline QPoint pixel_of(QPointF design)
{
    return {static_cast<int>(std::floor(design.x() * PIXELS_PER_UNIT)),
            static_cast<int>(std::floor(design.y() * PIXELS_PER_UNIT))};
}

// An opaque pixel within 3 of `expected` in each channel.
inline bool looks_like(const QColor& actual, const QColor& expected)
{
    return actual.alpha() == 255 && std::abs(actual.red() - expected.red()) <= 3 &&
           std::abs(actual.green() - expected.green()) <= 3 && std::abs(actual.blue() - expected.blue()) <= 3;
}

// A state whose HUD `name` is drawn at the scale above, set before a window
// takes its size from it.
struct ScaledState : AppState {
    explicit ScaledState(std::string_view name) { hud.items.get(name)->scale = HUD_SCALE_PERCENT; }
    ScaledState(const MonotonicClock& clock, std::string_view name) : AppState(clock)
    {
        hud.items.get(name)->scale = HUD_SCALE_PERCENT;
    }
};

}  // namespace orv::test

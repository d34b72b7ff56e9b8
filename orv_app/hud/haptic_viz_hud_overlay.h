#pragma once

#include "common/clock.h"
#include "hud/haptic_viz_spectrum.h"
#include "hud/hud_overlay_base.h"

#include <QRectF>

#include <cstddef>

namespace orv {

// The Haptic Viz HUD: a left/right spectrum of the haptic output, one row
// per frequency band with the high bands at the top, the left motor growing
// leftward and the right motor rightward from the middle. Each repaint
// records the haptic effects sounding now, then lets the bands fall back for
// the time since the previous repaint, taken from the state's clock.
class HapticVizHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 68;
    static constexpr int HEIGHT = 160;

    explicit HapticVizHudOverlay(AppState& state);
    // Time comes from the state's clock; tests may pass another one.
    HapticVizHudOverlay(AppState& state, const MonotonicClock& clock);

    const HapticVizSpectrum& spectrum() const { return spectrum_; }

    // Where the bars of `row` (0 at the top) are drawn at full level, in
    // design units.
    static QRectF full_left_bar(std::size_t row);
    static QRectF full_right_bar(std::size_t row);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void update_spectrum();
    void paint_background(QPainter& painter) const;
    void paint_bars(QPainter& painter) const;

    const MonotonicClock& clock_;
    HapticVizSpectrum spectrum_;
};

}  // namespace orv

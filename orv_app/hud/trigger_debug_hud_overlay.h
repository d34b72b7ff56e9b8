#pragma once

#include "hud/hud_overlay_base.h"
#include "state/debug_output_state.h"

#include <string_view>

namespace orv {

class MonotonicClock;
struct TriggerDebugRow;

// Developer mode only: every debugged trigger effect with its last output
// (force, wall and pulse), the L2 (brake) effects above the R2 ones, as
// stored, whatever their age. Keeps no state between repaints.
class TriggerDebugHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 280;
    static constexpr int HEIGHT = 238;

    // The pulse start markers wobble by the state's clock.
    explicit TriggerDebugHudOverlay(AppState& state);
    // The markers wobble by `clock`, which must outlive the window.
    TriggerDebugHudOverlay(AppState& state, const MonotonicClock& clock);

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    // The group label and the rows of the brake effects, or of all others;
    // returns the y below the group.
    double paint_group(QPainter& painter, const QString& label, bool brake_effects, double y) const;
    void paint_row(QPainter& painter, std::string_view effect, const TriggerDebugSpec& spec, double y) const;
    void paint_meter(QPainter& painter, const TriggerDebugRow& row, double y) const;

    const MonotonicClock& clock_;
};

}  // namespace orv

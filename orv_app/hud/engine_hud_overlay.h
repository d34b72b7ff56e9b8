#pragma once

#include "hud/hud_overlay_base.h"
#include "hud/hud_paint_tools.h"

#include <QRectF>

namespace orv {

class EngineMeterPainter;
struct BoostMeterReading;

// The Engine HUD: a power meter, scaled to the car's own peak, above a boost
// meter, or a vacuum meter for cars that have never shown a turbo's boost.
// Each repaint steps the power and boost smoothing once and remembers the
// power and vacuum needle angles for their motion trails.
class EngineHudOverlay final : public HudOverlayBase {
public:
    static constexpr int WIDTH = 76;
    static constexpr int HEIGHT = 160;

    explicit EngineHudOverlay(AppState& state);

    // The two meters' squares in design units: power on top, the lower meter
    // below a gap.
    static QRectF power_meter_square();
    static QRectF lower_meter_square();

protected:
    void paint_hud(QPainter& painter, const QSizeF& logical_size) override;

private:
    void paint_power_meter(QPainter& painter);
    void paint_boost_or_vacuum_meter(QPainter& painter);
    void paint_boost_meter(const EngineMeterPainter& meter, const BoostMeterReading& reading) const;
    void paint_vacuum_meter(const EngineMeterPainter& meter, const BoostMeterReading& reading);

    NeedleTrail power_trail_;
    NeedleTrail vacuum_trail_;
};

}  // namespace orv

#pragma once

#include "state/telemetry_item_values.h"

#include <QPointF>

#include <cstddef>
#include <deque>
#include <optional>

namespace orv {

// The G-force HUD's dial in design units of its 160 square: full scale is
// 2 g at the outer circle less the dot's margin.
inline constexpr QPointF G_FORCE_DIAL_CENTRE{80.0, 80.0};
inline constexpr double G_FORCE_OUTER_RADIUS = 78.0;
inline constexpr double G_FORCE_DOT_RANGE = G_FORCE_OUTER_RADIUS - 7.0;
inline constexpr double G_FORCE_FULL_SCALE_G = 2.0;

// Where the dot stands for a g vector: lateral g sideways, braking
// (positive longitudinal g) up and acceleration down, each axis clamped at
// full scale. Non-finite components count as 0 g.
QPointF g_force_dot_position(const GForceValues& g);

// A sudden change of the g vector (a crash, a kerb strike), marked where the
// dot was when it happened.
struct GForceImpactMark {
    QPointF position;
    double created_at = 0.0;
};

// What the G-force HUD remembers between repaints: the last dot positions
// for the trail, the previous g vector, and the impact marks still showing.
// Threading: a plain value used on the GUI thread.
class GForceDotTracker {
public:
    static constexpr std::size_t TRAIL_LENGTH = 4;
    static constexpr double IMPACT_THRESHOLD_G = 0.75;
    static constexpr double IMPACT_LIFETIME_SECONDS = 0.9;
    // 0.9 s of 60 Hz repaints leave at most 54 marks; the cap only matters
    // for a clock that stands still while the vector keeps jumping.
    static constexpr std::size_t MAX_IMPACT_MARKS = 64;

    // One repaint's g vector at `now_seconds`: marks an impact when the
    // vector moved by at least 0.75 g since the last repaint, appends the dot
    // to the trail, and forgets marks older than their lifetime.
    void update(const GForceValues& g, double now_seconds);

    // Oldest first; the last one is the current dot.
    const std::deque<QPointF>& trail() const { return trail_; }
    // Oldest first.
    const std::deque<GForceImpactMark>& impact_marks() const { return marks_; }

private:
    void mark_impact_if_jolted(const GForceValues& g, QPointF dot, double now_seconds);
    void drop_expired_marks(double now_seconds);

    std::deque<QPointF> trail_;
    std::optional<GForceValues> previous_;
    std::deque<GForceImpactMark> marks_;
};

// A mark's age as a share of its lifetime, 0 (new) to 1 (about to vanish).
double impact_mark_age(const GForceImpactMark& mark, double now_seconds);

}  // namespace orv

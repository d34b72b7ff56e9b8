/*
 * Turns g readings into dot positions and keeps the short history the dial paints. Each update
 * cleans the reading, compares it with the previous one to detect a jolt, extends the trail and
 * drops expired marks. Times are supplied by the caller and must come from one clock, since ages
 * are differences between them.
 */
#include "hud/g_force_hud_tracker.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// A broken reading counts as no acceleration, as the other HUD readings do.
GForceValues sanitized(const GForceValues& g)
{
    return {finite_or_zero(g.lateral), finite_or_zero(g.longitudinal)};
}

double axis_ratio(double g)
{
    return std::clamp(g / G_FORCE_FULL_SCALE_G, -1.0, 1.0);
}

}  // namespace

QPointF g_force_dot_position(const GForceValues& g)
{
    const GForceValues safe = sanitized(g);
    // A lateral 1 g is half of full scale, so the dot moves 35.5 units to x = 115.5. The y term is
    // subtracted because y grows downwards.
    return {G_FORCE_DIAL_CENTRE.x() + axis_ratio(safe.lateral) * G_FORCE_DOT_RANGE,
            G_FORCE_DIAL_CENTRE.y() - axis_ratio(safe.longitudinal) * G_FORCE_DOT_RANGE};
}

void GForceDotTracker::update(const GForceValues& g, double now_seconds)
{
    const GForceValues safe = sanitized(g);
    const QPointF dot = g_force_dot_position(safe);
    // Has to come before previous_ is overwritten, or the change would come out as 0.
    mark_impact_if_jolted(safe, dot, now_seconds);
    previous_ = safe;
    trail_.push_back(dot);
    while (trail_.size() > TRAIL_LENGTH) {
        trail_.pop_front();
    }
    drop_expired_marks(now_seconds);
}

void GForceDotTracker::mark_impact_if_jolted(const GForceValues& g, QPointF dot, double now_seconds)
{
    // The first reading has nothing to compare with, so it never makes a mark, however large it
    // is.
    if (!previous_) {
        return;
    }
    // Readings near the float limit make the difference infinite, which
    // still counts as a jolt.
    const double change = std::hypot(g.lateral - previous_->lateral, g.longitudinal - previous_->longitudinal);
    // The length of the change counts, not each axis: a step of 0.6 g on both is about 0.85 g and
    // makes a mark.
    if (change >= IMPACT_THRESHOLD_G) {
        marks_.push_back({dot, now_seconds});
        if (marks_.size() > MAX_IMPACT_MARKS) {
            marks_.pop_front();
        }
    }
}

void GForceDotTracker::drop_expired_marks(double now_seconds)
{
    std::erase_if(marks_, [now_seconds](const GForceImpactMark& mark) {
        // A mark exactly at its lifetime is kept for this repaint.
        return now_seconds - mark.created_at > IMPACT_LIFETIME_SECONDS;
    });
}

double impact_mark_age(const GForceImpactMark& mark, double now_seconds)
{
    return clamp_finite((now_seconds - mark.created_at) / GForceDotTracker::IMPACT_LIFETIME_SECONDS, 0.0, 1.0);
}

}  // namespace orv

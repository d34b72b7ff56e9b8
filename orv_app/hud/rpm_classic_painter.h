#pragma once

class QPainter;

namespace orv {

class NeedleTrail;
struct RpmHudValues;

// The "Classic" RPM gauge in its 160 × 160 design square: a dark face with
// the shift and red zones as pie sectors, thousands ticks, a see-through
// centre holding the gear, the learned shift point as a red needle and the
// yellow needle with its motion trail. Appends this repaint's needle angle to
// `trail`.
void paint_rpm_classic(QPainter& painter, const RpmHudValues& values, NeedleTrail& trail);

}  // namespace orv

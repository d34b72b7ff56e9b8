#pragma once

class QPainter;

namespace orv {

struct RpmHudValues;

// The "Digital Bar" RPM style in its 500 × 96 design area: the gear at the
// left, a bar of segments lit in white up to the RPM with a red end and the
// learned shift point as a red marker, the RPM above the bar and the speed
// at the right.
void paint_rpm_digital_bar(QPainter& painter, const RpmHudValues& values);

}  // namespace orv

#pragma once

class QPainter;

namespace orv {

struct RpmHudValues;

// The "Modern" RPM gauge in its 160 × 160 design square: a thin dark band lit
// in white up to the RPM with a red end, the learned shift point as a red
// marker across the band, the gear and RPM in the middle and the speed at
// the lower right.
void paint_rpm_modern(QPainter& painter, const RpmHudValues& values);

}  // namespace orv

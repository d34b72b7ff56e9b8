#pragma once

namespace orv {

class TelemetryState;

// The RPM HUD's filters, kept in the `rpm_hud_` fields of the state.

// The displayed RPM: a single near-zero reading while the car rolls (a dropped
// packet) is held off for two calls, and the display eases toward the reading,
// faster up than down, except for jumps above 6000 RPM, shown at once.
// Advances the filter on every call.
double stable_rpm_hud_value(TelemetryState& state);

// Learns the shift guide from the upshifts of one parsed frame: 99 % of the
// highest upshift RPM seen in the current car, never above 99 % of its maximum.
void record_rpm_shift_guide(TelemetryState& state);

// The current car's shift guide, 0 when none; forgets the guide of a car the
// player has left.
double current_rpm_hud_peak_guide(TelemetryState& state);

// The RPM scale's end: the maximum rounded up to whole thousands, at least 1000.
double rpm_display_max_rpm(double max_rpm);

}  // namespace orv

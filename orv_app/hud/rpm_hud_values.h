#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class TelemetryState;
struct HudState;

// What the RPM HUD reads from the telemetry and the HUD settings for one
// repaint, the displayed RPM already filtered.
struct RpmHudReadings {
    double max_rpm = 0.0;  // raw; absent and non-finite read as 0
    double displayed_rpm = 0.0;  // the smoothed needle RPM
    double guide_rpm = 0.0;  // the learned shift point, 0 when none
    double rpm = 0.0;  // raw, for the number and the gear colour
    double idle_rpm = 0.0;
    std::optional<std::int64_t> gear;
    double speed_kmh = 0.0;
    std::string speed_unit;
};

// Everything the three RPM HUD styles draw from, computed once per repaint.
// Ratios are shares of the scale, 0 to 1.
struct RpmHudValues {
    double max_rpm = 1.0;  // at least 1
    double scale_max_rpm = 1000.0;
    double ratio = 0.0;
    double guide_ratio = 0.0;
    QString gear_text;
    QString gear_color;  // the Classic gear's fill
    QString rpm_text;
    QString speed_text;
    QString speed_label;  // "km/h" or "mph", Classic
    QString short_speed_label;  // "km" or "mph", Modern and Digital Bar
    int tick_count = 1;  // Classic ticks at 0, 1000, … rpm
    double classic_shift_start = 0.0;
    double classic_red_start = 0.0;
    double red_start = 0.0;  // Modern
    int digital_red_start_index = 0;
    int digital_lit_segments = 0;
    bool digital_marker_visible = false;
};

// Reads one repaint's inputs. Advances the displayed-RPM filter one step, so
// it is called exactly once per repaint.
RpmHudReadings read_rpm_hud(TelemetryState& telemetry, const HudState& hud);

RpmHudValues rpm_hud_values(const RpmHudReadings& readings);

}  // namespace orv

#pragma once

namespace orv {

class TelemetryState;

// Engine meter angles are degrees clockwise from straight up.
inline constexpr double POWER_SWEEP_DEGREES = 120.0;
// Below this the power scale does not shrink, so idling shows a still needle
// rather than a full sweep from a few watts.
inline constexpr double POWER_SCALE_MIN_WATTS = 1000.0;
inline constexpr double BOOST_SWEEP_DEGREES = 120.0;
inline constexpr double BOOST_SCALE_MIN_PSI = -18.0;
inline constexpr double VACUUM_SCALE_MIN_PSI = -15.0;
inline constexpr double VACUUM_START_DEGREES = 210.0;
inline constexpr double VACUUM_SWEEP_DEGREES = 150.0;

// What one repaint shows on the power meter.
struct PowerMeterReading {
    double smoothed_watts = 0.0;
    double ratio = 0.0;  // of the scale, 0 to 1
    double needle_degrees = 0.0;
};

// What one repaint shows on the lower meter.
struct BoostMeterReading {
    double smoothed_psi = 0.0;
    double peak_psi = 0.0;
    bool shows_boost_meter = false;  // else the vacuum meter
};

// Reads the last power and boost, raises the car's stored peaks and steps
// the car's smoothing once, so call each once per repaint. A missing or
// non-finite reading leaves the peaks alone and holds the needle where it
// was, so a broken packet neither spoils a car's scale nor drops the needle.
PowerMeterReading read_power_meter(TelemetryState& telemetry);
BoostMeterReading read_boost_meter(TelemetryState& telemetry);

// The car's power peak raised to `raw_watts` and stored (car 0 included).
double raise_power_peak(TelemetryState& telemetry, double raw_watts);
// The car's boost peak raised to `raw_psi`; the unknown car 0 stores nothing,
// since unrelated cars share that key and one turbo would spoil the rest.
double raise_boost_peak(TelemetryState& telemetry, double raw_psi);

// The smoothed power as a part of the scale max(1000 W, peak), 0 to 1.
double power_meter_ratio(double smoothed_watts, double peak_watts);
double power_needle_degrees(double ratio);
// Boost needle: up to +120° at the positive maximum, down to -120° at -18 psi.
double boost_needle_degrees(double boost_psi, double positive_max_psi);
// The vacuum shown for a boost: the boost within -15 to 0 psi.
double vacuum_psi(double boost_psi);
// 1 at 0 psi, 0 at -15 psi or less.
double vacuum_ratio(double boost_psi);
double vacuum_needle_degrees(double ratio);

}  // namespace orv

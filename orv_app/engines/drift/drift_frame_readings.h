#pragma once

#include "telemetry/telemetry_frame.h"

namespace orv {

// One value per wheel.
struct WheelValues {
    double front_left = 0.0;
    double front_right = 0.0;
    double rear_left = 0.0;
    double rear_right = 0.0;
};

// The telemetry the drift detector looks at, already made safe to compute
// with: an absent field, NaN or an infinity reads as 0 (pedals released,
// wheels not slipping, car not turning), so no non-finite value can reach the
// score and every later rule may use plain arithmetic.
struct DriftFrameReadings {
    double speed_kmh = 0.0;
    WheelValues slip_angle;      // signed
    WheelValues combined_slip;   // signed as sent; the rules take magnitudes
    WheelValues slip_ratio;      // signed
    WheelValues wheel_rotation;  // signed, rad/s
    double throttle = 0.0;       // 0..1
    double brake = 0.0;          // 0..1
    double lateral_g = 0.0;      // |accel_x| in g
    double yaw_rate = 0.0;       // |angular_velocity_y|
    double steer = 0.0;          // |steer| / 127
    // The front wheels drive only when the game says so (`drive_train` 0);
    // rear- and all-wheel drive, and an absent drive train, compare the rear.
    bool front_wheel_drive = false;
};

DriftFrameReadings read_drift_frame(const TelemetryFrame& frame);

}  // namespace orv

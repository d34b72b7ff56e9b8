/*
 * Overwrites one fixed set of fields in the caller's frame with drift values and leaves the
 * others, such as gear and rpm, as the caller set them.
 */
#include "drift_test_frames.h"

namespace orv::test {

void make_full_drift(TelemetryFrame& frame)
{
    frame.speed = 90.0F;
    frame.tire_slip_angle_fl = 0.4F;
    frame.tire_slip_angle_fr = 0.4F;
    frame.tire_slip_angle_rl = 1.6F;
    frame.tire_slip_angle_rr = 1.6F;
    frame.tire_combined_slip_fl = 0.5F;
    frame.tire_combined_slip_fr = 0.5F;
    frame.tire_combined_slip_rl = 2.5F;
    frame.tire_combined_slip_rr = 2.5F;
    frame.tire_slip_ratio_rl = 1.5F;
    frame.tire_slip_ratio_rr = 1.5F;
    frame.wheel_rotation_speed_fl = 40.0F;
    frame.wheel_rotation_speed_fr = 40.0F;
    frame.wheel_rotation_speed_rl = 60.0F;
    frame.wheel_rotation_speed_rr = 60.0F;
    frame.angular_velocity_y = 1.2F;
    frame.accel_x = 9.0F;
    // Opposite in sign to the yaw rate above, which is what makes this counter-steer.
    frame.steer = -60.0F;
    frame.throttle = 200.0F;
    frame.drive_train = 1;
}

}  // namespace orv::test

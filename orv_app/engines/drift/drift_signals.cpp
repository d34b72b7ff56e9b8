/*
 * Derives the separate signs of a drift from one frame's readings, without keeping any state.
 * `smoothstep` turns a measurement into a weight of 0..1; products then demand that signs occur
 * together, while maxima let the strongest one count. Wheel slip and over-rotation follow the
 * driven axle, but the oversteer balance always compares rear with front. `oversteer_balance`
 * comes first, since `drift_oversteer_signal` takes its result.
 */
#include "engines/drift/drift_signals.h"

#include "common/numeric.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double HUD_SLIP_MIN_SPEED_KMH = 3.0;
constexpr double HUD_SLIP_DEAD_BAND = 0.025;
constexpr double OVER_ROTATION_MIN_OTHER_SPEED = 0.1;

struct WheelPair {
    double left = 0.0;
    double right = 0.0;
};

WheelPair front_pair(const WheelValues& wheels)
{
    return {wheels.front_left, wheels.front_right};
}

WheelPair rear_pair(const WheelValues& wheels)
{
    return {wheels.rear_left, wheels.rear_right};
}

WheelPair driven_pair(const DriftFrameReadings& readings, const WheelValues& wheels)
{
    return readings.front_wheel_drive ? front_pair(wheels) : rear_pair(wheels);
}

WheelPair undriven_pair(const DriftFrameReadings& readings, const WheelValues& wheels)
{
    return readings.front_wheel_drive ? rear_pair(wheels) : front_pair(wheels);
}

double mean_magnitude(const WheelPair& pair)
{
    return (std::abs(pair.left) + std::abs(pair.right)) / 2.0;
}

double largest_magnitude(const WheelValues& wheels)
{
    return std::max({std::abs(wheels.front_left), std::abs(wheels.front_right), std::abs(wheels.rear_left),
        std::abs(wheels.rear_right)});
}

// 0..1: the weight of the rear-minus-front slip angle difference, rising with
// speed because the same difference means more at pace.
double balance_magnitude(double speed_kmh, double angle_difference)
{
    // The scale grows from 0.18 at 12 km/h to 1.0 at 62 km/h and 1.22 at 180 km/h, so the product
    // can exceed 1 and needs the clamp.
    const double speed_scale =
        (0.18 + 0.82 * smoothstep(12.0, 62.0, speed_kmh)) * (1.0 + 0.22 * smoothstep(95.0, 180.0, speed_kmh));
    return std::clamp(smoothstep(0.04, 0.85, std::abs(angle_difference)) * speed_scale, 0.0, 1.0);
}

// A coasting car slides at lower slip than a driven one feels, so the
// grip-loss window moves up when neither pedal is pressed; the result is
// weighted by how hard the tyres are loaded (pedals or cornering).
double grip_loss(const DriftFrameReadings& readings)
{
    const double drive_load = std::max(readings.throttle, readings.brake);
    // This is 1 with both pedals released and 0 once either reaches 0.18. Full coasting moves the
    // slip window below from 0.95..2.65 to 1.33..3.00.
    const double coasting = smoothstep(0.0, 0.18, 0.18 - drive_load);
    const double load_gate =
        std::max(smoothstep(0.05, 0.38, drive_load), smoothstep(0.45, 1.15, readings.lateral_g));
    const double slip_gate =
        smoothstep(0.95 + 0.38 * coasting, 2.65 + 0.35 * coasting, largest_magnitude(readings.combined_slip));
    // Lightly loaded tyres still keep 35 percent of the slip weight, so a slide without pedals or
    // cornering force is not ignored.
    return slip_gate * (0.35 + 0.65 * load_gate);
}

}  // namespace

double hud_slip_angle(const DriftFrameReadings& readings)
{
    if (readings.speed_kmh < HUD_SLIP_MIN_SPEED_KMH) {
        return 0.0;
    }
    const WheelValues& angles = readings.slip_angle;
    // The mean is signed, so wheels pointing opposite ways cancel out: 0.1, 0.1, -0.1 and -0.1
    // give 0.
    const double mean = (angles.front_left + angles.front_right + angles.rear_left + angles.rear_right) / 4.0;
    return std::abs(mean) < HUD_SLIP_DEAD_BAND ? 0.0 : -mean;
}

double driven_slip_ratio(const DriftFrameReadings& readings)
{
    const WheelPair driven = driven_pair(readings, readings.slip_ratio);
    // Only positive ratios count: -0.8 and 0.3 give 0.3, and two negative ones give 0.
    // `driven_combined_slip` differs in taking magnitudes.
    return std::max({0.0, driven.left, driven.right});
}

double driven_combined_slip(const DriftFrameReadings& readings)
{
    const WheelPair driven = driven_pair(readings, readings.combined_slip);
    return std::max(std::abs(driven.left), std::abs(driven.right));
}

double wheel_over_rotation_gate(const DriftFrameReadings& readings)
{
    const double other_speed = mean_magnitude(undriven_pair(readings, readings.wheel_rotation));
    // Avoids dividing by a speed near zero. While the undriven wheels stand almost still the gate
    // stays shut, however fast the driven ones turn.
    if (other_speed < OVER_ROTATION_MIN_OTHER_SPEED) {
        return 0.0;
    }
    const double driven_speed = mean_magnitude(driven_pair(readings, readings.wheel_rotation));
    // Driven wheels at 60 rad/s against 50 give 1.2, just inside the window; equal speeds give 1.0
    // and a closed gate.
    return smoothstep(1.12, 1.55, driven_speed / other_speed);
}

OversteerBalance oversteer_balance(const DriftFrameReadings& readings)
{
    const double difference =
        mean_magnitude(rear_pair(readings.slip_angle)) - mean_magnitude(front_pair(readings.slip_angle));
    const double magnitude = balance_magnitude(readings.speed_kmh, difference);
    // The magnitude has lost its sign, so it is restored here: positive when the rear axle has the
    // larger slip angles, negative when the front has. Testing for zero first avoids a negative
    // zero.
    const double balance = magnitude == 0.0 ? 0.0 : (difference > 0.0 ? magnitude : -magnitude);
    return {.balance = balance, .grip_loss = grip_loss(readings)};
}

double drift_oversteer_signal(const DriftFrameReadings& readings, const OversteerBalance& balance)
{
    // A negative balance, with the front sliding more, adds nothing. As the balance never exceeds
    // 1, this gate stays short of fully open.
    const double rear_bias_gate = smoothstep(0.05, 1.25, std::max(0.0, balance.balance));
    const double slip_angle_gate = smoothstep(0.22, 0.9, std::abs(hud_slip_angle(readings)));
    const double yaw_gate = smoothstep(0.2, 1.05, readings.yaw_rate);
    const double lateral_gate = smoothstep(0.25, 1.05, readings.lateral_g);
    const double steer_gate = smoothstep(0.06, 0.46, readings.steer);

    const double sustained_rotation =
        yaw_gate * std::max(slip_angle_gate, 0.7 * lateral_gate) * std::max(0.55, steer_gate);
    const double sliding_context =
        std::max({0.62 * balance.grip_loss, 0.42 * lateral_gate, 0.28 * steer_gate});
    const double body_slip =
        slip_angle_gate * std::max({rear_bias_gate, 0.7 * yaw_gate, 0.55 * sliding_context});
    // One strong path is enough, so a rotating car can register even when the rear bias is small.
    return std::clamp(std::max({rear_bias_gate, sustained_rotation, body_slip}), 0.0, 1.0);
}

}  // namespace orv

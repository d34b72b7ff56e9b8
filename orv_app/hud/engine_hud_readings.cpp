/*
 * Turns the last power and boost telemetry into what the two engine meters show. Each read
 * function checks the raw value, raises or looks up the car's peak, steps the smoothing and
 * derives the rest from the smoothed value. Peaks are stored in the telemetry state by car key and
 * follow the raw values, while the power ratio and needle follow the smoothed ones. The remaining
 * functions are plain conversions that keep their results within the meter's sweep even when the
 * input is not a number.
 */
#include "hud/engine_hud_readings.h"

#include "state/engine_hud_smoothing.h"
#include "state/hud_units.h"
#include "state/telemetry_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace orv {

namespace {

// Infinity is dropped as well as not a number: once stored as a peak it would outrank every later
// reading of that car.
std::optional<double> finite_reading(const std::optional<float>& field)
{
    if (!field || !std::isfinite(*field)) {
        return std::nullopt;
    }
    return static_cast<double>(*field);
}

// Not a number reads as 0, so a damaged stored value cannot reach a needle.
double unit_interval(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Looks up with find, so asking for a car without a peak adds no entry to the map.
double stored_or_zero(const std::map<std::int64_t, double>& peaks, std::int64_t car)
{
    const auto found = peaks.find(car);
    return found == peaks.end() ? 0.0 : found->second;
}

}  // namespace

// The peaks are filed like the smoothing: an ordinal of 0 or below is no car
// the game names but the unknown car 0, so broken ordinals cannot spread.
double raise_power_peak(TelemetryState& telemetry, double raw_watts)
{
    const std::int64_t car = engine_hud_car_key(telemetry);
    const double peak = std::max(stored_or_zero(telemetry.engine_hud_power_peak_by_car, car), raw_watts);
    telemetry.engine_hud_power_peak_by_car[car] = peak;
    return peak;
}

double raise_boost_peak(TelemetryState& telemetry, double raw_psi)
{
    const std::int64_t car = engine_hud_car_key(telemetry);
    if (car == 0) {
        // With no stored peak to compare against, the current reading is the whole peak, and the
        // floor of 0 matches what a known car starts from.
        return std::max(0.0, raw_psi);
    }
    const double peak = std::max(stored_or_zero(telemetry.engine_hud_boost_peak_by_car, car), raw_psi);
    telemetry.engine_hud_boost_peak_by_car[car] = peak;
    return peak;
}

PowerMeterReading read_power_meter(TelemetryState& telemetry)
{
    remember_engine_hud_car(telemetry);
    constexpr double HOLD = std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> reading = finite_reading(telemetry.last_power);
    // Engine braking reports negative power; the meter shows it as none.
    const double raw_watts = reading ? std::max(0.0, *reading) : HOLD;
    // The peak is raised before the ratio is taken, so a new maximum widens the scale in the same
    // repaint. Without a reading the stored peak is only looked up, which keeps the HOLD value out
    // of the map.
    const double peak = reading ? raise_power_peak(telemetry, raw_watts)
                                : stored_or_zero(telemetry.engine_hud_power_peak_by_car, engine_hud_car_key(telemetry));
    PowerMeterReading shown;
    shown.smoothed_watts = smoothed_engine_hud_power(telemetry, raw_watts);
    shown.ratio = power_meter_ratio(shown.smoothed_watts, peak);
    shown.needle_degrees = power_needle_degrees(shown.ratio);
    return shown;
}

BoostMeterReading read_boost_meter(TelemetryState& telemetry)
{
    remember_engine_hud_car(telemetry);
    constexpr double HOLD = std::numeric_limits<double>::quiet_NaN();
    const std::optional<double> reading = finite_reading(telemetry.last_boost);
    const double raw_psi = reading.value_or(HOLD);
    const double peak = reading ? raise_boost_peak(telemetry, raw_psi)
                                : stored_or_zero(telemetry.engine_hud_boost_peak_by_car, engine_hud_car_key(telemetry));
    BoostMeterReading shown;
    shown.smoothed_psi = smoothed_engine_hud_boost(telemetry, raw_psi);
    shown.peak_psi = peak;
    shown.shows_boost_meter = engine_hud_should_show_boost_meter(peak, raw_psi);
    return shown;
}

double power_meter_ratio(double smoothed_watts, double peak_watts)
{
    // With a peak of 300 W the scale stays at 1000 W, so 500 W gives 0.5 and a needle at 60
    // degrees. With a peak of 200000 W, 150000 W gives 0.75 and 90 degrees.
    const double scale_max = std::max(POWER_SCALE_MIN_WATTS, peak_watts);
    return unit_interval(smoothed_watts / scale_max);
}

double power_needle_degrees(double ratio)
{
    return POWER_SWEEP_DEGREES * unit_interval(ratio);
}

// Each side of zero has its own scale. With a maximum of 20 psi, 10 psi gives +60 degrees, while
// -9 psi gives -9 / -18 = 0.5 and so -60 degrees. A maximum of 0 or less leaves the needle upright
// instead of dividing by it.
double boost_needle_degrees(double boost_psi, double positive_max_psi)
{
    if (boost_psi >= 0.0) {
        return positive_max_psi > 0.0 ? BOOST_SWEEP_DEGREES * unit_interval(boost_psi / positive_max_psi) : 0.0;
    }
    if (boost_psi < 0.0) {
        return -BOOST_SWEEP_DEGREES * unit_interval(boost_psi / BOOST_SCALE_MIN_PSI);
    }
    return 0.0;  // not a number
}

double vacuum_psi(double boost_psi)
{
    // Positive boost reads as 0 here, so this meter never shows more than atmospheric pressure.
    return std::isnan(boost_psi) ? 0.0 : std::clamp(boost_psi, VACUUM_SCALE_MIN_PSI, 0.0);
}

double vacuum_ratio(double boost_psi)
{
    return (vacuum_psi(boost_psi) - VACUUM_SCALE_MIN_PSI) / -VACUUM_SCALE_MIN_PSI;
}

double vacuum_needle_degrees(double ratio)
{
    return VACUUM_START_DEGREES + VACUUM_SWEEP_DEGREES * unit_interval(ratio);
}

}  // namespace orv

/*
 * Filters RPM telemetry for the HUD into a smoothed display value, a shift guide learned per car
 * and a rounded scale end. The filters keep their memory in the `rpm_hud_` fields of
 * TelemetryState, so even the functions that return a value may change it. record_rpm_shift_guide
 * needs the frames in order, because it compares each gear with the one recorded before.
 */
#include "state/rpm_hud_derivation.h"

#include "engines/haptic/haptic_effect_names.h"
#include "state/hud_readings.h"
#include "state/telemetry_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

namespace {

constexpr double DROPOUT_RPM = 100.0;
constexpr double DROPOUT_MIN_SPEED_KMH = 1.0;
constexpr int DROPOUTS_HELD = 2;
constexpr double MIN_IDLE_FLOOR_RPM = 450.0;
constexpr double IDLE_FLOOR_SHARE = 0.55;
constexpr double INSTANT_JUMP_RPM = 6000.0;
constexpr double RISE_FACTOR = 0.45;
constexpr double FALL_FACTOR = 0.30;
constexpr double GUIDE_SHARE = 0.99;
constexpr double GUIDE_MIN_MAX_RPM = 1000.0;
constexpr double DISPLAY_STEP_RPM = 1000.0;

double non_negative(const std::optional<float>& field)
{
    return std::max(0.0, hud_number(field));
}

// A reading of (near) zero while the car rolls with the engine shown above
// idle is a dropped value, not a stalled engine.
bool is_rpm_dropout(const TelemetryState& state, double rpm, double previous)
{
    // Idle 1000 gives a floor of 550; idle 700 would give 385, so 450 applies, as it does when
    // idle is unknown.
    const double idle_floor = std::max(MIN_IDLE_FLOOR_RPM, non_negative(state.last_idle_rpm) * IDLE_FLOOR_SHARE);
    return state.last_is_race_on == true && non_negative(state.last_speed) > DROPOUT_MIN_SPEED_KMH
        && rpm <= DROPOUT_RPM && previous > idle_floor;
}

double eased_rpm(double previous, double rpm)
{
    if (std::abs(rpm - previous) > INSTANT_JUMP_RPM) {
        return rpm;
    }
    // From 3000 toward 4000 this shows 3450, from 4000 toward 3000 it shows 3700. The step is per
    // call, not per elapsed time.
    return previous + (rpm - previous) * (rpm > previous ? RISE_FACTOR : FALL_FACTOR);
}

void raise_peak_guide(TelemetryState& state, std::int64_t car_ordinal, double shift_rpm)
{
    const double max_rpm = std::max(1.0, hud_number(state.last_max_rpm));
    if (car_ordinal <= 0 || max_rpm <= GUIDE_MIN_MAX_RPM || shift_rpm <= 0.0) {
        return;
    }
    // An upshift at 7000 with a maximum of 8000 gives min(7920, 6930) = 6930. Lower candidates
    // never pull the guide down.
    const double candidate = std::min(max_rpm * GUIDE_SHARE, shift_rpm * GUIDE_SHARE);
    state.rpm_hud_peak_guide_rpm = std::max(state.rpm_hud_peak_guide_rpm, candidate);
}

// A new car starts with no guide and no previous gear sample.
void follow_car(TelemetryState& state, std::int64_t car_ordinal)
{
    // Guide and gear sample track their car separately: current_rpm_hud_peak_guide may already
    // have moved the guide to the new car while the gear sample still belongs to the old one.
    if (state.rpm_hud_peak_guide_car_ordinal != car_ordinal) {
        state.rpm_hud_peak_guide_car_ordinal = car_ordinal;
        state.rpm_hud_peak_guide_rpm = 0.0;
    }
    if (state.rpm_hud_previous_car_ordinal != car_ordinal) {
        state.rpm_hud_previous_car_ordinal = car_ordinal;
        state.rpm_hud_previous_gear.reset();
        state.rpm_hud_previous_rpm = 0.0;
    }
}

}  // namespace

double stable_rpm_hud_value(TelemetryState& state)
{
    const double rpm = non_negative(state.last_rpm);
    if (!state.rpm_hud_display_rpm) {
        state.rpm_hud_display_rpm = rpm;
        return rpm;
    }
    const double previous = *state.rpm_hud_display_rpm;
    if (is_rpm_dropout(state, rpm, previous)) {
        // A held call leaves the stored display value as it is. The third dropout in a row is
        // taken as real, so 3000 eases to 2100.
        if (++state.rpm_hud_zero_dropouts <= DROPOUTS_HELD) {
            return previous;
        }
    } else {
        state.rpm_hud_zero_dropouts = 0;
    }
    const double shown = eased_rpm(previous, rpm);
    state.rpm_hud_display_rpm = shown;
    return shown;
}

void record_rpm_shift_guide(TelemetryState& state)
{
    const std::int64_t car_ordinal = hud_integer(state.last_car_ordinal);
    // Skipped frames leave the previous sample untouched, so third gear, a transient frame, then
    // fourth still counts as an upshift, with the RPM last recorded in third.
    if (state.last_is_race_on != true || car_ordinal <= 0 || !state.last_gear
        || *state.last_gear == TRANSIENT_GEAR_VALUE) {
        return;
    }
    follow_car(state, car_ordinal);
    const std::int64_t gear = *state.last_gear;
    const double rpm = non_negative(state.last_rpm);
    if (state.rpm_hud_previous_gear && gear > *state.rpm_hud_previous_gear) {
        // The frame before the shift still shows the RPM the player shifted at.
        const double shift_rpm = state.rpm_hud_previous_rpm > 0.0 ? state.rpm_hud_previous_rpm : rpm;
        raise_peak_guide(state, car_ordinal, shift_rpm);
    }
    // Stored after the comparison; storing earlier would make each gear equal its predecessor and
    // hide the upshifts.
    state.rpm_hud_previous_gear = gear;
    state.rpm_hud_previous_rpm = rpm;
}

double current_rpm_hud_peak_guide(TelemetryState& state)
{
    const std::int64_t car_ordinal = hud_integer(state.last_car_ordinal);
    // Without a valid car the stored guide is kept, so it is still there if the same car returns.
    if (car_ordinal <= 0) {
        return 0.0;
    }
    if (state.rpm_hud_peak_guide_car_ordinal != car_ordinal) {
        state.rpm_hud_peak_guide_car_ordinal = car_ordinal;
        state.rpm_hud_peak_guide_rpm = 0.0;
    }
    return state.rpm_hud_peak_guide_rpm;
}

double rpm_display_max_rpm(double max_rpm)
{
    if (!std::isfinite(max_rpm) || max_rpm <= DISPLAY_STEP_RPM) {
        return DISPLAY_STEP_RPM;
    }
    // 7200 gives 8000, while an exact 8000 stays 8000.
    return std::ceil(max_rpm / DISPLAY_STEP_RPM) * DISPLAY_STEP_RPM;
}

}  // namespace orv

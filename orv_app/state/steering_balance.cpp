/*
 * Turns the raw oversteer balance of the latest frame into a steadier one for display. Each new
 * parsed packet is classed as neutral, same side or opposite side, and that choice decides whether
 * the stored balance fades, follows or is held back until a flip is confirmed. All memory between
 * frames lives in the TelemetryState passed in, without locking here, so calls on one state must
 * not overlap. The result is cached by packet count, so repeated reads within one packet return
 * the same pair.
 */
#include "state/steering_balance.h"

#include "state/hud_readings.h"
#include "state/telemetry_state.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double SIGN_DEAD_BAND = 0.025;
constexpr double HIGH_SLIP_GRIP_LOSS = 0.38;
constexpr double NEUTRAL_DECAY = 0.72;
constexpr double NEUTRAL_SNAP = 0.015;
constexpr double FOLLOW_WEIGHT = 0.65;
constexpr double FLIP_WEIGHT = 0.75;
constexpr double FLIP_MIN_STRENGTH = 0.18;

// Readings within ±0.025, the limits included, count as neutral, and so does NaN, because both
// comparisons fail.
int balance_sign(double balance)
{
    if (balance > SIGN_DEAD_BAND) {
        return 1;
    }
    return balance < -SIGN_DEAD_BAND ? -1 : 0;
}

void clear_pending_sign(TelemetryState& state)
{
    state.steer_hud_pending_sign = 0;
    state.steer_hud_pending_count = 0;
}

void fade_toward_neutral(TelemetryState& state)
{
    clear_pending_sign(state);
    state.steer_hud_stable_balance *= NEUTRAL_DECAY;
    // Decay only approaches zero, so small values are snapped: from 1.0 it takes 13 neutral frames
    // to drop under 0.015. Until then the last sign is kept, and an opposite reading must still be
    // confirmed.
    if (std::abs(state.steer_hud_stable_balance) < NEUTRAL_SNAP) {
        state.steer_hud_stable_balance = 0.0;
        state.steer_hud_last_sign = 0;
    }
}

void follow_same_side(TelemetryState& state, int raw_sign, double raw, double now)
{
    // Only a start from neutral restarts the hold clock; staying on one side leaves it running.
    if (state.steer_hud_last_sign == 0) {
        state.steer_hud_last_sign_changed_at = now;
    }
    state.steer_hud_last_sign = raw_sign;
    clear_pending_sign(state);
    state.steer_hud_stable_balance = state.steer_hud_stable_balance * (1.0 - FOLLOW_WEIGHT) + raw * FOLLOW_WEIGHT;
}

// While sliding hard the balance swings more, so a flip waits longer and
// needs more evidence.
bool opposite_side_confirmed(const TelemetryState& state, double raw, bool high_slip, double now)
{
    const double hold_seconds = high_slip ? 0.18 : 0.08;
    const double changed_at = state.steer_hud_last_sign_changed_at;
    // A change time of 0.0 is taken as unset, so the hold counts as served.
    const double elapsed = changed_at == 0.0 ? hold_seconds : now - changed_at;
    // With a stable balance of 0.5 the opposite reading must reach 0.525, or 0.59 at high slip;
    // near zero the 0.18 floor applies.
    const double stronger_than = std::max(FLIP_MIN_STRENGTH,
        std::abs(state.steer_hud_stable_balance) * (high_slip ? 1.18 : 1.05));
    const bool stronger = std::abs(raw) >= stronger_than;
    const bool persistent = state.steer_hud_pending_count >= (high_slip ? 3 : 2);
    return elapsed >= hold_seconds && (stronger || persistent);
}

void weigh_opposite_side(TelemetryState& state, int raw_sign, double raw, bool high_slip, double now)
{
    if (state.steer_hud_pending_sign == raw_sign) {
        ++state.steer_hud_pending_count;
    } else {
        state.steer_hud_pending_sign = raw_sign;
        state.steer_hud_pending_count = 1;
    }
    if (opposite_side_confirmed(state, raw, high_slip, now)) {
        state.steer_hud_last_sign = raw_sign;
        state.steer_hud_last_sign_changed_at = now;
        clear_pending_sign(state);
        // A flip from 0.4 on a raw -0.5 lands at 0.1 - 0.375 = -0.275.
        state.steer_hud_stable_balance = state.steer_hud_stable_balance * (1.0 - FLIP_WEIGHT) + raw * FLIP_WEIGHT;
        return;
    }
    // The old side fades while the new one is unconfirmed.
    state.steer_hud_stable_balance *= high_slip ? 0.92 : 0.80;
}

void advance_stabiliser(TelemetryState& state, const OversteerBalance& raw, double now)
{
    const int raw_sign = balance_sign(raw.balance);
    if (raw_sign == 0) {
        fade_toward_neutral(state);
    } else if (state.steer_hud_last_sign == 0 || state.steer_hud_last_sign == raw_sign) {
        follow_same_side(state, raw_sign, raw.balance, now);
    } else {
        weigh_opposite_side(state, raw_sign, raw.balance, raw.grip_loss >= HIGH_SLIP_GRIP_LOSS, now);
    }
}

OversteerBalance cache_balance(TelemetryState& state, const OversteerBalance& balance)
{
    state.steer_hud_balance_cache_packet = state.packet_count;
    state.steer_hud_balance_cache = {balance.balance, balance.grip_loss};
    return balance;
}

}  // namespace

OversteerBalance raw_oversteer_balance(const TelemetryLastFields& last)
{
    return oversteer_balance(hud_drift_readings(last));
}

OversteerBalance current_oversteer_balance(TelemetryState& state, double now_seconds)
{
    if (state.steer_hud_balance_cache_packet == state.packet_count) {
        const auto [balance, grip_loss] = state.steer_hud_balance_cache;
        return {.balance = balance, .grip_loss = grip_loss};
    }
    if (!state.last_parsed) {
        return cache_balance(state, {});
    }
    const OversteerBalance raw = raw_oversteer_balance(state);
    advance_stabiliser(state, raw, now_seconds);
    return cache_balance(state, {.balance = state.steer_hud_stable_balance, .grip_loss = raw.grip_loss});
}

}  // namespace orv

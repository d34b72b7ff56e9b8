/*
 * Eases power and boost readings through one stored value per car, and bounds how many cars are
 * kept. The per-car maps and the recency list live in TelemetryState; the list runs from oldest to
 * newest and decides whose entries are dropped. The smoothing functions write to the maps without
 * touching the list, so eviction reaches only cars that remember_engine_hud_car has noted.
 */
#include "state/engine_hud_smoothing.h"

#include "state/hud_readings.h"
#include "state/telemetry_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace orv {

namespace {

constexpr double POWER_JUMP_WATTS = 300000.0;
constexpr double BOOST_JUMP_PSI = 35.0;
constexpr double GROW_FACTOR = 0.35;
constexpr double SHRINK_FACTOR = 0.20;

double smoothed(std::map<std::int64_t, double>& display_by_car, std::int64_t key, double reading, double jump_limit)
{
    const auto found = display_by_car.find(key);
    // Returns before the write, so a bad reading neither creates an entry nor alters the stored
    // one.
    if (!std::isfinite(reading)) {
        return found == display_by_car.end() ? 0.0 : found->second;
    }
    double next = reading;
    if (found != display_by_car.end() && std::abs(reading - found->second) <= jump_limit) {
        const double previous = found->second;
        // Growth is judged by magnitude, so -10 to -20 counts as growing. A stored 100 with a
        // reading of 200 gives 135; a stored 200 with a reading of 100 gives 180.
        const double factor = std::abs(reading) > std::abs(previous) ? GROW_FACTOR : SHRINK_FACTOR;
        next = previous + (reading - previous) * factor;
    }
    display_by_car[key] = next;
    return next;
}

void forget_engine_hud_car(TelemetryState& state, std::int64_t key)
{
    state.engine_hud_power_peak_by_car.erase(key);
    state.engine_hud_boost_peak_by_car.erase(key);
    state.engine_hud_power_display_by_car.erase(key);
    state.engine_hud_boost_display_by_car.erase(key);
}

}  // namespace

std::int64_t engine_hud_car_key(const TelemetryState& state)
{
    const std::int64_t car_ordinal = hud_integer(state.last_car_ordinal);
    return car_ordinal > 0 ? car_ordinal : 0;
}

void remember_engine_hud_car(TelemetryState& state)
{
    std::vector<std::int64_t>& recent = state.engine_hud_recent_cars;
    const std::int64_t key = engine_hud_car_key(state);
    const auto found = std::find(recent.begin(), recent.end(), key);
    if (found != recent.end()) {
        // Moves the key to the back and keeps the others in order: [A, B, C] with B current
        // becomes [A, C, B].
        std::rotate(found, found + 1, recent.end());
        return;
    }
    recent.push_back(key);
    if (recent.size() > ENGINE_HUD_REMEMBERED_CARS) {
        // The oldest key must be read before the erase removes it.
        forget_engine_hud_car(state, recent.front());
        recent.erase(recent.begin());
    }
}

double smoothed_engine_hud_power(TelemetryState& state, double watts)
{
    return smoothed(state.engine_hud_power_display_by_car, engine_hud_car_key(state), watts, POWER_JUMP_WATTS);
}

double smoothed_engine_hud_boost(TelemetryState& state, double psi)
{
    return smoothed(state.engine_hud_boost_display_by_car, engine_hud_car_key(state), psi, BOOST_JUMP_PSI);
}

}  // namespace orv

/*
 * Maps pedal travel linearly to a force while the hysteresis reports the pedal as active. The
 * active flag in the caller's state carries over between calls, so each effect must keep passing
 * the same state.
 */
#include "engines/trigger/pedal_pressure.h"

#include "common/numeric.h"

#include <algorithm>

namespace orv {

namespace {

constexpr IntegerDetail START_PERCENT{"start_percent", 0, 0, 100};
constexpr IntegerDetail MAX_PERCENT{"max_percent", 100, 0, 100};

}  // namespace

int pedal_pressure_target_force(
    double pedal_percent, const DetailsMap* details, std::int64_t force_percent_fallback, TriggerForceState& state)
{
    const auto start = static_cast<double>(read_integer_detail(details, START_PERCENT));
    auto end = static_cast<double>(read_integer_detail(details, MAX_PERCENT));
    // Keeps the ramp's end above its start when the settings cross: start 60 with max 40 ends at
    // 61. Only a start of 100 leaves both equal, and the divisor's floor of 1.0 covers that.
    if (end <= start) {
        end = std::min(100.0, start + 1.0);
    }
    const PedalHysteresis hysteresis = pedal_hysteresis(state.active, pedal_percent, start);
    state.active = hysteresis.active;
    if (!hysteresis.active) {
        return 0;
    }
    // Measured from the release point, so the force is already slightly
    // positive when the pedal reaches the start.
    const double mix = std::clamp(
        (pedal_percent - hysteresis.release_point) / std::max(1.0, end - hysteresis.release_point), 0.0, 1.0);
    const auto force_percent = static_cast<double>(
        read_integer_detail(details, {.key = "force_percent", .fallback = force_percent_fallback, .minimum = 0, .maximum = 100}));
    return static_cast<int>(round_half_even_to_int(255.0 * force_percent / 100.0 * mix));
}

}  // namespace orv

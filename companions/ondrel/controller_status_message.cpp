/*
 * Formats one controller reading as a DUALSENSE_INPUT event: four travel values held to their
 * ranges, then a 0 or 1 for each button.
 */
#include "ondrel/controller_status_message.h"

#include "common/numeric.h"
#include "output/event_builders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orv::ondrel {

namespace {

// Travel to a tenth of a percent: finer than a finger can tell.
double travel_percent(double percent)
{
    // Scaling by ten keeps one decimal: 43.27 becomes 432.7, rounds to 433 and returns as 43.3.
    return round_half_even(clamp_finite(percent, 0.0, 100.0) * 10.0) / 10.0;
}

std::int64_t raw_travel(int raw)
{
    return std::clamp(raw, 0, 255);
}

}  // namespace

std::string controller_status_message(const ControllerStatus& status)
{
    std::vector<EventParam> params{
        {"leftPct", travel_percent(status.left_pct)},
        {"rightPct", travel_percent(status.right_pct)},
        {"left", raw_travel(status.left_raw)},
        {"right", raw_travel(status.right_raw)},
    };
    for (std::size_t index = 0; index < DUALSENSE_BUTTON_KEYS.size(); ++index) {
        // Keys and buttons are paired by index, so both must keep the same order.
        params.push_back({DUALSENSE_BUTTON_KEYS[index], std::int64_t{status.buttons[index] ? 1 : 0}});
    }
    return event("DUALSENSE_INPUT", params).to_message();
}

}  // namespace orv::ondrel

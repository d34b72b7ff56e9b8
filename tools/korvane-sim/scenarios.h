#pragma once

#include "korvane-sim/frame_script.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orv::sim {

struct Scenario {
    std::string_view name;
    std::string_view description;
    void (*play)(FrameScript& script);
};

inline constexpr std::string_view ALL_SCENARIOS = "all";

// Every scenario, in the order `all` plays them.
std::span<const Scenario> scenarios();
const Scenario* find_scenario(std::string_view name);

// The packets of one scenario or, for `all`, of every scenario in turn with a
// short race-off gap between two, as when the player restarts an event.
std::vector<SimPacket> build_scenario_packets(std::string_view name, std::uint32_t seed, double rate_hz);

}  // namespace orv::sim

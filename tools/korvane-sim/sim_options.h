#pragma once

#include "common/game_mode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::sim {

struct SimOptions {
    bool list = false;
    GameMode game = GameMode::HORIZON;
    std::string scenario;  // a scenario name or "all"
    std::uint32_t seed = 1;
    double rate_hz = 60.0;
    std::string out_path;   // set for --out
    std::string send_host;  // set with send_port for --send
    std::uint16_t send_port = 0;
    std::string stamps_path;  // set for --stamps: when each datagram left
};

struct SimOptionsResult {
    SimOptions options;
    std::string error;  // empty when the options are valid
};

SimOptionsResult parse_sim_options(const std::vector<std::string>& arguments);

std::string sim_usage();

}  // namespace orv::sim

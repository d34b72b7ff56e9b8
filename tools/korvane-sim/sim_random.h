#pragma once

#include <cstdint>
#include <random>

namespace orv::sim {

// Seeded noise for the simulator. Values are derived from the engine's raw
// 32-bit output by hand: the standard distributions may differ between
// standard libraries, and a seed must give the same bytes everywhere.
class SimRandom {
public:
    explicit SimRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double unit();
    // Uniform in [-amplitude, amplitude).
    double jitter(double amplitude);

private:
    std::mt19937 engine_;
};

}  // namespace orv::sim

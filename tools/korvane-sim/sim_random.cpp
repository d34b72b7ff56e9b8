#include "korvane-sim/sim_random.h"

namespace orv::sim {

double SimRandom::unit()
{
    // mt19937 yields exactly 32 bits on every platform.
    return static_cast<double>(engine_()) / 4294967296.0;
}

double SimRandom::jitter(double amplitude)
{
    return (unit() * 2.0 - 1.0) * amplitude;
}

}  // namespace orv::sim

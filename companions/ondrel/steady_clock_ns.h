#pragma once

#include <chrono>
#include <cstdint>

namespace orv::ondrel {

// The shared steady clock in nanoseconds, not the injected one: the readers
// of the journal and the report log are other processes that compare these
// stamps with their own steady-clock readings (CLOCK_MONOTONIC on Linux).
inline std::int64_t steady_clock_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace orv::ondrel

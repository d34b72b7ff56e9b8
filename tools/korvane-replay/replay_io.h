#pragma once

#include <ostream>

namespace orv {

// Where a command writes its records and its messages; main passes the
// process's standard streams, tests pass string streams.
struct ReplayIo {
    std::ostream& out;
    std::ostream& err;
};

inline constexpr int REPLAY_EXIT_OK = 0;
inline constexpr int REPLAY_EXIT_BAD_INPUT = 1;  // the capture cannot be read
inline constexpr int REPLAY_EXIT_USAGE = 2;      // the command line is wrong: usage follows

}  // namespace orv

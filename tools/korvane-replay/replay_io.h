#pragma once

#include <ostream>
#include <string>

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

// The exit code of a command that has printed its records: a read error (the
// lines before it stay printed) or a failed write to standard output is a
// bad-input exit with its message.
inline int finish_replay_output(const std::string& read_error, ReplayIo& io)
{
    io.out.flush();
    if (!read_error.empty()) {
        io.err << "korvane-replay: " << read_error << '\n';
        return REPLAY_EXIT_BAD_INPUT;
    }
    if (!io.out) {
        io.err << "korvane-replay: cannot write to standard output\n";
        return REPLAY_EXIT_BAD_INPUT;
    }
    return REPLAY_EXIT_OK;
}

}  // namespace orv

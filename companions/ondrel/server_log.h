#pragma once

#include <ostream>
#include <string_view>

namespace orv::ondrel {

// The server's log: information and warnings on standard output, errors on
// standard error, each line stamped with the local time and flushed at once
// (the launcher sends both streams to files that are read while it runs).
// Threading: not synchronised; use from the event-loop thread.
class ServerLog {
public:
    ServerLog(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    void info(std::string_view text);
    void warning(std::string_view text);
    void error(std::string_view text);

private:
    void write(std::ostream& stream, std::string_view prefix, std::string_view text);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace orv::ondrel

#pragma once

#include "ondrel/event_datagram_reader.h"
#include "ondrel/json_lines_file.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace orv::ondrel {

// A record of every datagram the server received, one JSON object per line,
// flushed line by line so a reader sees each datagram as soon as it is handled:
//   {"t": seconds since the server started,
//    "monotonic_ns": steady-clock nanoseconds at receipt (CLOCK_MONOTONIC on
//    Linux, so another process can measure how long a datagram took),
//    "message": the text received,
//    "name": the event name, "params": {key: value, ...}, "valid": bool,
//    "error": why it is not valid, "" when it is}
// Parameter values stay the texts received (JSON strings), in the order
// received: the journal shows exactly what arrived, and a reader compares it
// with what was sent without guessing types.
// Threading: not synchronised; owned and used by one thread.
class EventJournal {
public:
    // Creates or truncates the file. Returns nothing and sets `error` when it
    // cannot be opened.
    static std::unique_ptr<EventJournal> open(const QString& path, std::string& error);

    // One journal line (without its line feed) for a datagram handled at `t`.
    static std::string line_for(double t, std::int64_t monotonic_ns, const EventReading& reading);

    // Writes and flushes the line; returns false when the file refused it.
    bool record(double t, std::int64_t monotonic_ns, const EventReading& reading);

private:
    explicit EventJournal(std::unique_ptr<JsonLinesFile> file) : file_(std::move(file)) {}

    std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace orv::ondrel

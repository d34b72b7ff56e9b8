#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

// One line of Ondrel's journal, the fields the end-to-end checks read.
struct JournalEntry {
    std::string message;
    std::string name;
    bool valid = false;
    std::string error;
    std::int64_t monotonic_ns = 0;
};

// The wire text without its `ts=` parameter: the time stamp comes from the
// wall clock, which differs between a live run and a replay.
std::string message_without_timestamp(const std::string& message);

// Waits (bounded, polling) until the journal holds at least `count` complete
// lines; returns what it holds then. A line that is not JSON becomes an entry
// whose error says so.
std::vector<JournalEntry> wait_for_journal(const QString& path, std::size_t count,
                                           std::chrono::milliseconds limit = std::chrono::seconds(15));

// The complete lines the journal holds now.
std::vector<JournalEntry> read_journal(const QString& path);

}  // namespace orv::test

/*
 * Turns the output server's journal, one JSON object per line, into entries that tests can
 * compare. Waiting and line splitting are left to the shared helper; each line it returns is
 * parsed here, and an unreadable one stays in the list as an entry, so positions still match line
 * numbers.
 */
#include "end_to_end/ondrel_journal.h"

#include "companions/ondrel_process.h"

#include <nlohmann/json.hpp>

namespace orv::test {

namespace {

constexpr std::string_view TIMESTAMP_PARAMETER = "|ts=";

JournalEntry parse_entry(const std::string& line)
{
    // With exceptions off, bad input comes back as a discarded value, which the next check
    // handles.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        JournalEntry unreadable;
        unreadable.error = "not a JSON object: " + line;
        return unreadable;
    }
    JournalEntry entry;
    entry.message = json.value("message", "");
    entry.name = json.value("name", "");
    entry.valid = json.value("valid", false);
    entry.error = json.value("error", "");
    entry.monotonic_ns = json.value("monotonic_ns", std::int64_t{0});
    return entry;
}

}  // namespace

std::string message_without_timestamp(const std::string& message)
{
    const std::size_t start = message.find(TIMESTAMP_PARAMETER);
    if (start == std::string::npos) {
        return message;
    }
    // The search starts after the parameter's own bar: "A|ts=5|x=1" becomes "A|x=1", and "A|ts=5"
    // becomes "A".
    const std::size_t end = message.find('|', start + 1);
    return message.substr(0, start) + (end == std::string::npos ? std::string() : message.substr(end));
}

std::vector<JournalEntry> wait_for_journal(const QString& path, std::size_t count, std::chrono::milliseconds limit)
{
    std::vector<JournalEntry> entries;
    for (const std::string& line : ondrel::test::wait_for_lines(path, count, limit)) {
        entries.push_back(parse_entry(line));
    }
    return entries;
}

std::vector<JournalEntry> read_journal(const QString& path)
{
    // Any count is reached at the first look, so this returns at once.
    return wait_for_journal(path, 0, std::chrono::seconds(1));
}

}  // namespace orv::test

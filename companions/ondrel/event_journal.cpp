#include "ondrel/event_journal.h"

#include <nlohmann/json.hpp>

namespace orv::ondrel {

std::unique_ptr<EventJournal> EventJournal::open(const QString& path, std::string& error)
{
    std::unique_ptr<JsonLinesFile> file = JsonLinesFile::open(path, error);
    if (!file) {
        return nullptr;
    }
    return std::unique_ptr<EventJournal>(new EventJournal(std::move(file)));
}

std::string EventJournal::line_for(double t, std::int64_t monotonic_ns, const EventReading& reading)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : reading.params) {
        params[key] = value;
    }
    const nlohmann::ordered_json line{
        {"t", t},
        {"monotonic_ns", monotonic_ns},
        {"message", reading.message},
        {"name", reading.name},
        {"params", std::move(params)},
        {"valid", reading.valid()},
        {"error", reading.error},
    };
    // The texts are valid UTF-8 already; replacing instead of throwing is the
    // last guard that keeps a strange datagram from ending the server.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool EventJournal::record(double t, std::int64_t monotonic_ns, const EventReading& reading)
{
    return file_->write_line(line_for(t, monotonic_ns, reading));
}

}  // namespace orv::ondrel

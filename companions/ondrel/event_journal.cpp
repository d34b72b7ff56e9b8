#include "ondrel/event_journal.h"

#include <nlohmann/json.hpp>

namespace orv::ondrel {

std::unique_ptr<EventJournal> EventJournal::open(const QString& path, std::string& error)
{
    std::unique_ptr<EventJournal> journal(new EventJournal(path));
    if (!journal->file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = journal->file_.errorString().toStdString();
        return nullptr;
    }
    return journal;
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
    const std::string line = line_for(t, monotonic_ns, reading) + '\n';
    const auto size = static_cast<qint64>(line.size());
    const bool written = file_.write(line.data(), size) == size;
    return file_.flush() && written;
}

}  // namespace orv::ondrel

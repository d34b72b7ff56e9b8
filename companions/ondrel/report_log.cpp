/*
 * Writes each controller report as one JSON line. record() has line_for() build the text, with the
 * bytes turned into hex, and passes it to the file that the log owns.
 */
#include "ondrel/report_log.h"

#include <nlohmann/json.hpp>

namespace orv::ondrel {

namespace {

std::string hex_of(std::span<const std::uint8_t> bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high half of the byte comes first, so 0xA2 becomes "a2" and 0x05 keeps its leading
        // zero.
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

}  // namespace

std::unique_ptr<ReportLog> ReportLog::open(const QString& path, std::string& error)
{
    std::unique_ptr<JsonLinesFile> file = JsonLinesFile::open(path, error);
    if (!file) {
        return nullptr;
    }
    return std::unique_ptr<ReportLog>(new ReportLog(std::move(file)));
}

std::string ReportLog::line_for(std::int64_t monotonic_ns, ControllerTransport transport,
                                std::span<const std::uint8_t> report)
{
    // The ordered type keeps the keys as written here; the plain json type would sort them by
    // name.
    const nlohmann::ordered_json line{
        {"monotonic_ns", monotonic_ns},
        {"transport", transport_name(transport)},
        {"report", hex_of(report)},
    };
    // Called without an indent, dump() puts no line breaks in the text, so one report stays on one
    // line.
    return line.dump();
}

bool ReportLog::record(std::int64_t monotonic_ns, ControllerTransport transport, std::span<const std::uint8_t> report)
{
    return file_->write_line(line_for(monotonic_ns, transport, report));
}

}  // namespace orv::ondrel

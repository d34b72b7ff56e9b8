#pragma once

#include "ondrel/dualsense_output_report.h"
#include "ondrel/json_lines_file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orv::ondrel {

// Every output report written to the controller (or that would be, with the
// virtual one), one JSON object per line:
//   {"monotonic_ns": steady-clock nanoseconds when it was written,
//    "transport": "usb" or "bt",
//    "report": every byte in lower-case hex, report id first}
// Threading: not synchronised; owned and used by one thread.
class ReportLog {
public:
    static std::unique_ptr<ReportLog> open(const QString& path, std::string& error);

    static std::string line_for(std::int64_t monotonic_ns, ControllerTransport transport,
                                std::span<const std::uint8_t> report);

    // False when the file refused the line.
    bool record(std::int64_t monotonic_ns, ControllerTransport transport, std::span<const std::uint8_t> report);

private:
    explicit ReportLog(std::unique_ptr<JsonLinesFile> file) : file_(std::move(file)) {}

    std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace orv::ondrel

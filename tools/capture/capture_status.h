#pragma once

#include <QString>

#include <string>

namespace orv {

// The outcome of a capture file operation: errors travel as values so that a
// tool can print them and choose its exit code.
struct CaptureStatus {
    std::string error;  // empty when the operation succeeded

    bool ok() const { return error.empty(); }

    static CaptureStatus success() { return {}; }
    static CaptureStatus failure(std::string text) { return CaptureStatus{std::move(text)}; }
};

// A capture file's path as the status texts show it.
inline std::string capture_path_text(const QString& path)
{
    return path.toStdString();
}

}  // namespace orv

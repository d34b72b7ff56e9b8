#pragma once

#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace orv::test {

// A throw-away application package whose runtime folder holds a copy of a
// built output server, so that the output runtime finds it, starts it as its
// own child and sends every staged event for real instead of dry-running.
class LiveOutputPackage {
public:
    explicit LiveOutputPackage(const std::string& server_program);

    // Empty when the package is ready, else what went wrong.
    const std::string& error() const { return error_; }
    // The package folder, to pass as the output runtime's application root.
    std::string root() const;

private:
    std::string install_server(const std::string& server_program) const;

    QTemporaryDir temp_;
    std::string error_;
};

// Waits until the text file at `path` contains `text`, checking every few
// milliseconds: a started server writes its log while it comes up.
bool wait_for_text_in_file(const std::string& path, const std::string& text, int timeout_ms);

}  // namespace orv::test

#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace orv::ondrel {

// A file of JSON lines written as they happen: each line is flushed at once,
// so a reader (a test, a tail -f) sees it while the server runs.
// Threading: not synchronised; owned and used by one thread.
class JsonLinesFile {
public:
    // Creates or truncates the file. Returns nothing and sets `error` when it
    // cannot be opened.
    static std::unique_ptr<JsonLinesFile> open(const QString& path, std::string& error);

    // Writes the line and a line feed, then flushes; false when the file refused it.
    bool write_line(std::string_view line);

private:
    explicit JsonLinesFile(const QString& path) : file_(path) {}

    QFile file_;
};

}  // namespace orv::ondrel

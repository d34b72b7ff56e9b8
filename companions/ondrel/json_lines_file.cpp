/*
 * Truncates a file on opening, then adds one line per call.
 */
#include "ondrel/json_lines_file.h"

namespace orv::ondrel {

std::unique_ptr<JsonLinesFile> JsonLinesFile::open(const QString& path, std::string& error)
{
    std::unique_ptr<JsonLinesFile> file(new JsonLinesFile(path));
    if (!file->file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file->file_.errorString().toStdString();
        return nullptr;
    }
    return file;
}

bool JsonLinesFile::write_line(std::string_view line)
{
    const std::string text = std::string(line) + '\n';
    const auto size = static_cast<qint64>(text.size());
    const bool written = file_.write(text.data(), size) == size;
    // The flush stands first so it runs even after a short write; with the operands swapped, &&
    // would skip it and leave bytes in the buffer.
    return file_.flush() && written;
}

}  // namespace orv::ondrel

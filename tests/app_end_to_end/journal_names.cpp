/*
 * Reads event names out of a journal that another process may still be appending to, and searches
 * them from a given position.
 */
#include "app_end_to_end/journal_names.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace orv::test {

std::vector<std::string> journal_names(const QString& path)
{
    QFile file(path);
    std::vector<std::string> names;
    if (!file.open(QIODevice::ReadOnly)) {
        // A journal that cannot be opened gives an empty list, just like an empty one.
        return names;
    }
    const QByteArray content = file.readAll();
    // Only complete lines: the server may be writing the last one.
    const qsizetype end = content.lastIndexOf('\n');
    // Without any newline, end is -1 and left(0) yields nothing.
    for (const QByteArray& line : content.left(end + 1).split('\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        // Passing false turns parse exceptions off; bad input gives a discarded value that is not
        // an object.
        const nlohmann::json entry = nlohmann::json::parse(line.toStdString(), nullptr, false);
        names.push_back(entry.is_object() && entry.value("name", nlohmann::json()).is_string()
                            ? entry["name"].get<std::string>()
                            : std::string("<unreadable>"));
    }
    return names;
}

bool has_name_from(const std::vector<std::string>& names, std::size_t from, const std::string& name)
{
    // The size check comes first because an iterator advanced past the end would be undefined
    // behaviour.
    return from < names.size() && std::find(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(), name) != names.end();
}

}  // namespace orv::test

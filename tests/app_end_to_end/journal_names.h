#pragma once

#include <QString>

#include <string>
#include <vector>

namespace orv::test {

// The event names of the complete lines of an Ondrel journal (JSON lines), in
// order; a line that is not JSON gives "<unreadable>".
std::vector<std::string> journal_names(const QString& path);

// Whether `names` holds `name` at or after `from`.
bool has_name_from(const std::vector<std::string>& names, std::size_t from, const std::string& name);

}  // namespace orv::test

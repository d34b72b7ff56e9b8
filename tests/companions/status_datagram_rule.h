#pragma once

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace orv::ondrel::test {

using StatusValue = std::variant<double, std::string>;

// The application's reading of a controller status datagram: ASCII with other
// bytes dropped, trimmed, split at "|"; the first part must be exactly
// "DUALSENSE_INPUT"; each further part split at its first "=", parts without
// one or with an empty key skipped; a value that parses as a number becomes
// one; a later key overwrites an earlier one. Nothing when the first part is
// wrong or no field results.
std::optional<std::map<std::string, StatusValue>> read_status_datagram(const QByteArray& datagram);

}  // namespace orv::ondrel::test

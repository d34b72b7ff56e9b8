/*
 * Turns one datagram into a map of typed fields, or nothing, in a single pass with no state kept
 * between calls.
 */
#include "status_datagram_rule.h"

#include <QList>

namespace orv::ondrel::test {

std::optional<std::map<std::string, StatusValue>> read_status_datagram(const QByteArray& datagram)
{
    QByteArray ascii;
    for (const char c : datagram) {
        if (static_cast<unsigned char>(c) < 0x80) {
            ascii.append(c);
        }
    }
    const QList<QByteArray> parts = ascii.trimmed().split('|');
    if (parts.isEmpty() || parts.front() != "DUALSENSE_INPUT") {
        return std::nullopt;
    }
    std::map<std::string, StatusValue> fields;
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const qsizetype equals = parts[index].indexOf('=');
        // One test covers both skips: indexOf gives -1 without a "=" and 0 when the key is empty.
        if (equals <= 0) {
            continue;
        }
        const std::string key = parts[index].left(equals).toStdString();
        const QByteArray value = parts[index].mid(equals + 1);
        bool number = false;
        const double parsed = value.toDouble(&number);
        fields[key] = number ? StatusValue(parsed) : StatusValue(value.toStdString());
    }
    if (fields.empty()) {
        return std::nullopt;
    }
    return fields;
}

}  // namespace orv::ondrel::test

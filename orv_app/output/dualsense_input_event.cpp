/*
 * Parses a controller status datagram into named values. The bytes are reduced to ASCII, trimmed
 * and split, the prefix is checked, and each remaining field is stored as a number or as text.
 */
#include "output/dualsense_input_event.h"

#include <QByteArray>
#include <QList>

#include <cmath>

namespace orv {

namespace {

QByteArray ascii_only(QByteArrayView datagram)
{
    QByteArray text;
    text.reserve(datagram.size());
    for (const char byte : datagram) {
        // char may be signed, so the cast is needed for the comparison to catch bytes from 0x80
        // up.
        if (static_cast<unsigned char>(byte) < 0x80) {
            text.append(byte);
        }
    }
    return text;
}

// Infinities and NaN stay text: consumers read these values as trigger travel
// and button states, where only finite numbers make sense.
DualSenseInputValue parse_value(const QByteArray& raw)
{
    bool ok = false;
    // "0.5" becomes a number; "on", "inf" and an empty value remain text.
    const double number = raw.toDouble(&ok);
    if (ok && std::isfinite(number)) {
        return number;
    }
    return raw.toStdString();
}

}  // namespace

std::optional<DualSenseInputValues> parse_dualsense_input_datagram(QByteArrayView datagram)
{
    const QList<QByteArray> parts = ascii_only(datagram).trimmed().split('|');
    if (parts.isEmpty() || parts.front() != QByteArrayView(DUALSENSE_INPUT_PREFIX)) {
        return std::nullopt;
    }
    DualSenseInputValues values;
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const QByteArray& part = parts[index];
        // Only the first "=" separates, so "a=b=c" stores "b=c" under "a". An empty part, as left
        // by a trailing "|", has none and is skipped.
        const qsizetype separator = part.indexOf('=');
        if (separator < 0) {
            continue;
        }
        const QByteArray key = part.left(separator).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        values.insert_or_assign(key.toStdString(), parse_value(part.mid(separator + 1).trimmed()));
    }
    // A bare prefix counts as no status at all, so a returned map has at least one field.
    if (values.empty()) {
        return std::nullopt;
    }
    return values;
}

}  // namespace orv

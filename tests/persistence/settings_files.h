#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

namespace orv::test {

// Small file helpers for the settings store tests, which work in temporary
// folders only.

QByteArray read_bytes(const QString& path);
void write_bytes(const QString& path, const QByteArray& bytes);
void set_modification_time(const QString& path, const QDateTime& time);
std::int64_t modification_ms(const QString& path);

// Wall-clock milliseconds of a local date and time.
std::int64_t local_ms(int year, int month, int day, int hour, int minute, int second, int ms = 0);

inline QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace orv::test

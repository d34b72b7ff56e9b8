/*
 * Reads, writes and re-dates real files for the settings tests, turning a failed file operation
 * into a test failure that names the path or condition.
 */
#include "persistence/settings_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace orv::test {

// Uses EXPECT because ASSERT needs a void function; a file that cannot be opened therefore yields
// empty bytes.
QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void set_modification_time(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite leaves the existing contents alone.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

std::int64_t modification_ms(const QString& path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

std::int64_t local_ms(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

}  // namespace orv::test

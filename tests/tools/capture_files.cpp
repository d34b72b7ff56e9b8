/*
 * Supplies capture files to the tests: it finds the sample, reads and writes whole files, and
 * walks a classic pcap to find where its records start.
 */
#include "capture_files.h"

#include <QFile>

#include <cstdint>

namespace orv::test {

namespace {

constexpr qsizetype CLASSIC_FILE_HEADER_SIZE = 24;
constexpr qsizetype CLASSIC_RECORD_HEADER_SIZE = 16;
constexpr qsizetype CAPTURED_LENGTH_OFFSET = 8;

std::uint32_t read_le32(const QByteArray& bytes, qsizetype offset)
{
    std::uint32_t value = 0;
    // Starts at the highest byte, so 44 01 00 00 in hexadecimal becomes 0x144, which is 324.
    for (qsizetype index = 3; index >= 0; --index) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + index]);
    }
    return value;
}

}  // namespace

QString sample_capture_path()
{
    return QStringLiteral(KORVANE_TEST_DATA_DIR "/sample_capture.pcap");
}

QByteArray read_file_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened gives the same empty result as an empty one.
        return {};
    }
    return file.readAll();
}

QString write_file(const QTemporaryDir& directory, const QString& name, const QByteArray& bytes)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

std::vector<qsizetype> classic_pcap_record_offsets(const QByteArray& capture)
{
    std::vector<qsizetype> offsets;
    qsizetype offset = CLASSIC_FILE_HEADER_SIZE;
    while (offset + CLASSIC_RECORD_HEADER_SIZE <= capture.size()) {
        offsets.push_back(offset);
        // A captured length of 324 in the record at offset 24 puts the next at 24 + 16 + 324 =
        // 364.
        offset += CLASSIC_RECORD_HEADER_SIZE + static_cast<qsizetype>(read_le32(capture, offset + CAPTURED_LENGTH_OFFSET));
    }
    return offsets;
}

}  // namespace orv::test

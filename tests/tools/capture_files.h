#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace orv::test {

// tests/data/sample_capture.pcap, written by korvane-make-sample.
QString sample_capture_path();

QByteArray read_file_bytes(const QString& path);

// Writes `bytes` to `name` inside `directory` and returns the file's path.
QString write_file(const QTemporaryDir& directory, const QString& name, const QByteArray& bytes);

// Where each record of a classic little-endian pcap file starts; the file
// must be whole.
std::vector<qsizetype> classic_pcap_record_offsets(const QByteArray& capture);

}  // namespace orv::test

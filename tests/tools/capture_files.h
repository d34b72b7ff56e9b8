#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <vector>

namespace orv::test {

// tests/data/sample_capture.pcap, written by korvane-make-sample.
QString sample_capture_path();

// What korvane-make-sample puts in the sample: 160 Horizon datagrams, one
// Sled-size datagram, 120 + 30 Motorsport Dash datagrams of both sizes and
// one empty datagram, all to the telemetry port.
inline constexpr std::size_t SAMPLE_DATAGRAMS = 312;
inline constexpr std::size_t SAMPLE_HORIZON_DATAGRAMS = 160;

QByteArray read_file_bytes(const QString& path);

// Writes `bytes` to `name` inside `directory` and returns the file's path.
QString write_file(const QTemporaryDir& directory, const QString& name, const QByteArray& bytes);

// Where each record of a classic little-endian pcap file starts; the file
// must be whole.
std::vector<qsizetype> classic_pcap_record_offsets(const QByteArray& capture);

}  // namespace orv::test

#pragma once

#include "capture/capture_status.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pcap;
struct pcap_pkthdr;

namespace orv {

struct CapturedDatagram {
    // Capture time stamp in nanoseconds since the Unix epoch: kept as an
    // integer so that differences between datagrams stay exact.
    std::int64_t timestamp_ns = 0;
    std::uint16_t source_port = 0;
    std::uint16_t destination_port = 0;
    QByteArray payload;

    double time_seconds() const { return static_cast<double>(timestamp_ns) / 1e9; }
};

// One step through a capture: a datagram, the end (no datagram, no error) or
// an error after which the capture cannot be read further.
struct CaptureReadStep {
    std::optional<CapturedDatagram> datagram;
    std::string error;
};

// Reads the UDP datagrams of a pcap or pcapng file through libpcap, in file
// order. Packets that are not UDP over IPv4 (IPv6, TCP, ARP, IPv4 fragments)
// are passed over without a word; a file cut short, a UDP datagram the
// capture kept only in part or contradictory headers end the reading with an
// error.
class CaptureReader {
public:
    CaptureReader();
    ~CaptureReader();
    CaptureReader(CaptureReader&&) noexcept;
    CaptureReader& operator=(CaptureReader&&) noexcept;
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    CaptureStatus open(const QString& path);
    CaptureReadStep next();

    int link_type() const { return link_type_; }

private:
    struct PcapCloser {
        void operator()(pcap* handle) const;
    };

    // The step for one record, or nothing when the record is not a UDP datagram.
    std::optional<CaptureReadStep> step_for_record(const pcap_pkthdr& header, const unsigned char* data);
    CaptureReadStep fail(std::string error);
    std::string packet_error(const std::string& problem) const;

    std::unique_ptr<pcap, PcapCloser> handle_;
    QString path_;
    int link_type_ = -1;
    std::uint64_t packet_number_ = 0;  // records read so far, UDP or not
    std::string error_;
};

struct CaptureContents {
    std::vector<CapturedDatagram> datagrams;  // those read before any error
    std::string error;
};

// The whole capture at once, for small files: fixtures, tests.
CaptureContents read_capture(const QString& path);

}  // namespace orv

#pragma once

#include "capture/capture_status.h"
#include "capture/udp_packet_encoder.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

struct pcap;
struct pcap_dumper;

namespace orv {

enum class CaptureLinkType {
    ETHERNET,  // Ethernet II frames (DLT_EN10MB), what most captures hold
    RAW_IPV4,  // bare IPv4 packets (DLT_RAW)
};

struct CaptureWriterOptions {
    CaptureLinkType link_type = CaptureLinkType::ETHERNET;
    std::uint32_t source_address = 0x7F000001;  // host byte order: 127.0.0.1
    std::uint32_t destination_address = 0x7F000001;
};

// Writes UDP datagrams into a classic pcap file (microsecond time stamps),
// each wrapped in real IPv4 and UDP headers so that any capture tool reads it.
class CaptureWriter {
public:
    explicit CaptureWriter(CaptureWriterOptions options = {});
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    // Creates or truncates the file; a writer already open is closed first.
    CaptureStatus open(const QString& path);

    // `time_seconds` is the capture time since the Unix epoch, rounded to the
    // microsecond; a classic pcap file holds 0 up to 2^31 seconds (2038).
    CaptureStatus write_datagram(QByteArrayView payload, double time_seconds, std::uint16_t source_port,
                                 std::uint16_t destination_port);

    // Flushes and closes the file; closing a writer that is not open succeeds.
    CaptureStatus close();

    bool is_open() const { return dumper_ != nullptr; }

private:
    struct PcapCloser {
        void operator()(pcap* handle) const;
    };
    struct DumperCloser {
        void operator()(pcap_dumper* dumper) const;
    };

    QByteArray frame_for(QByteArrayView payload, std::uint16_t source_port, std::uint16_t destination_port);

    CaptureWriterOptions options_;
    QString path_;
    std::unique_ptr<pcap, PcapCloser> dead_handle_;
    std::unique_ptr<pcap_dumper, DumperCloser> dumper_;
    std::uint16_t next_identification_ = 1;
};

}  // namespace orv

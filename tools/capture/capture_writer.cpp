/*
 * Writes datagrams as packets of a classic pcap file. open() creates a libpcap handle without a
 * live source, which supplies the link type and snapshot length, and a dumper on top of it;
 * write_datagram() checks its input, wraps the payload in headers and dumps one record; close()
 * flushes and reports whether that worked. dumper_ marks the writer as open, so writing needs a
 * successful open() first. The options given at construction hold for each file written.
 */
#include "capture/capture_writer.h"

#include <QFile>

#include <pcap/pcap.h>

#include <cmath>

namespace orv {

namespace {

// Large enough for the biggest datagram in an Ethernet frame; libpcap's own
// ceiling for a snapshot length.
constexpr int SNAPSHOT_LENGTH = 262144;
// A classic pcap record holds its seconds in a 32-bit field that libpcap reads
// as signed: stamps from 2038-01-19 on would come back negative.
constexpr double CLASSIC_PCAP_MICROSECONDS_LIMIT = 2147483648.0 * 1e6;
constexpr std::int64_t MICROSECONDS_PER_SECOND = 1'000'000;

int data_link_type(CaptureLinkType link_type)
{
    return link_type == CaptureLinkType::RAW_IPV4 ? DLT_RAW : DLT_EN10MB;
}

// libpcap starts its message with the path; the caller's message already has it.
std::string without_path_prefix(std::string reason, const QString& path)
{
    // For the path "a.pcap", the text "a.pcap: Permission denied" becomes "Permission denied"; a
    // text without that prefix is kept as it is.
    const std::string prefix = capture_path_text(path) + ": ";
    if (reason.rfind(prefix, 0) == 0) {
        reason.erase(0, prefix.size());
    }
    return reason;
}

}  // namespace

void CaptureWriter::PcapCloser::operator()(pcap* handle) const
{
    pcap_close(handle);
}

void CaptureWriter::DumperCloser::operator()(pcap_dumper* dumper) const
{
    pcap_dump_close(dumper);
}

CaptureWriter::CaptureWriter(CaptureWriterOptions options) : options_(options) {}

// The deleters close a file that is still open, but a failed flush goes unreported here; close()
// returns it.
CaptureWriter::~CaptureWriter() = default;

CaptureStatus CaptureWriter::open(const QString& path)
{
    close();
    path_ = path;
    // Each file numbers its packets from 1; the 16-bit counter wraps from 65535 to 0.
    next_identification_ = 1;
    dead_handle_.reset(pcap_open_dead_with_tstamp_precision(data_link_type(options_.link_type), SNAPSHOT_LENGTH,
                                                            PCAP_TSTAMP_PRECISION_MICRO));
    if (!dead_handle_) {
        return CaptureStatus::failure("cannot create capture file " + capture_path_text(path) +
                                      ": libpcap is out of memory");
    }
    dumper_.reset(pcap_dump_open(dead_handle_.get(), QFile::encodeName(path).constData()));
    if (!dumper_) {
        // Copied before the reset, since the text lives in the handle.
        const std::string reason = without_path_prefix(pcap_geterr(dead_handle_.get()), path);
        dead_handle_.reset();
        return CaptureStatus::failure("cannot create capture file " + capture_path_text(path) + ": " + reason);
    }
    return CaptureStatus::success();
}

CaptureStatus CaptureWriter::write_datagram(QByteArrayView payload, double time_seconds, std::uint16_t source_port,
                                            std::uint16_t destination_port)
{
    if (!dumper_) {
        return CaptureStatus::failure("capture writer is not open");
    }
    // An IPv4 total length of at most 65535, less 20 bytes of IPv4 header and 8 of UDP header,
    // leaves 65507.
    if (static_cast<std::size_t>(payload.size()) > MAX_UDP_PAYLOAD_SIZE) {
        return CaptureStatus::failure("a UDP datagram over IPv4 holds at most 65507 bytes, not "
                                      + std::to_string(payload.size()));
    }
    // Checked after rounding, so that a stamp a hair below the limit cannot round past it.
    const bool representable = std::isfinite(time_seconds) && time_seconds >= 0.0
                               && std::round(time_seconds * 1e6) < CLASSIC_PCAP_MICROSECONDS_LIMIT;
    if (!representable) {
        return CaptureStatus::failure("time stamp " + std::to_string(time_seconds)
                                      + " s is outside what a pcap file can hold");
    }
    const QByteArray frame = frame_for(payload, source_port, destination_port);
    // Rounding to whole microseconds before the split keeps tv_usec below a million: 0.9999996 s
    // becomes 1000000 and is stored as 1 s and 0 microseconds.
    const std::int64_t microseconds = std::llround(time_seconds * static_cast<double>(MICROSECONDS_PER_SECOND));
    pcap_pkthdr header{};
    header.ts.tv_sec = static_cast<decltype(header.ts.tv_sec)>(microseconds / MICROSECONDS_PER_SECOND);
    header.ts.tv_usec = static_cast<decltype(header.ts.tv_usec)>(microseconds % MICROSECONDS_PER_SECOND);
    // Equal lengths mark the frame as captured whole, so a reader does not take it for a cut one.
    header.caplen = static_cast<bpf_u_int32>(frame.size());
    header.len = header.caplen;
    // pcap_dump has the signature of a libpcap packet callback, hence the dumper passed as
    // u_char*.
    pcap_dump(reinterpret_cast<u_char*>(dumper_.get()), &header, reinterpret_cast<const u_char*>(frame.constData()));
    return CaptureStatus::success();
}

CaptureStatus CaptureWriter::close()
{
    if (!dumper_) {
        return CaptureStatus::success();
    }
    // pcap_dump does not report write errors; the flush is where a full disk shows.
    const bool flushed = pcap_dump_flush(dumper_.get()) == 0;
    dumper_.reset();
    dead_handle_.reset();
    if (!flushed) {
        return CaptureStatus::failure("cannot write capture file " + capture_path_text(path_));
    }
    return CaptureStatus::success();
}

QByteArray CaptureWriter::frame_for(QByteArrayView payload, std::uint16_t source_port, std::uint16_t destination_port)
{
    const UdpAddressing addressing{options_.source_address, options_.destination_address, source_port,
                                   destination_port};
    const QByteArray packet = encode_ipv4_udp_packet(addressing, next_identification_++, payload);
    return options_.link_type == CaptureLinkType::ETHERNET ? encode_ethernet_frame(packet) : packet;
}

}  // namespace orv

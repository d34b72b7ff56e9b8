/*
 * Turns a capture file into a sequence of UDP datagrams. open() checks the path, hands the file to
 * libpcap and refuses link types the decoder does not know; next() then pulls records until one
 * yields a datagram or an error, or the file ends. handle_ and error_ carry the state between
 * calls: a set error_ is returned again by each later next(), and an empty handle_ without an
 * error means there is nothing left to read. read_capture() runs that loop to its end and collects
 * the datagrams.
 */
#include "capture/capture_reader.h"

#include "capture/udp_packet_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <pcap/pcap.h>

#include <span>

namespace orv {

namespace {

// pcapng stores 64-bit time stamps; beyond this many seconds (year 2255) the
// nanosecond count would overflow, so such a stamp can only be corruption.
constexpr std::int64_t MAX_TIMESTAMP_SECONDS = 9'000'000'000;

// libpcap's own texts for an unreadable path are terse; say what is wrong
// before handing the file to it.
std::optional<std::string> unreadable_file_reason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return "no such file";
    }
    if (info.isDir()) {
        return "it is a directory";
    }
    if (!info.isReadable()) {
        return "permission denied";
    }
    return std::nullopt;
}

std::string link_type_name(int link_type)
{
    const char* name = pcap_datalink_val_to_name(link_type);
    return name != nullptr ? std::string(name) : std::string("unknown");
}

std::optional<std::int64_t> timestamp_nanoseconds(const pcap_pkthdr& header)
{
    const auto seconds = static_cast<std::int64_t>(header.ts.tv_sec);
    // Nanoseconds, not microseconds: the handle is opened with nanosecond precision.
    const auto fraction = static_cast<std::int64_t>(header.ts.tv_usec);
    // At the limit, 9'000'000'000 s becomes 9.0e18 ns, below the 64-bit maximum of about 9.22e18,
    // which leaves room to add the fraction.
    if (seconds < 0 || seconds > MAX_TIMESTAMP_SECONDS || fraction < 0) {
        return std::nullopt;
    }
    return seconds * 1'000'000'000 + fraction;
}

}  // namespace

void CaptureReader::PcapCloser::operator()(pcap* handle) const
{
    pcap_close(handle);
}

CaptureReader::CaptureReader() = default;
CaptureReader::~CaptureReader() = default;
CaptureReader::CaptureReader(CaptureReader&&) noexcept = default;
CaptureReader& CaptureReader::operator=(CaptureReader&&) noexcept = default;

CaptureStatus CaptureReader::open(const QString& path)
{
    // Clears what an earlier file left behind, so one reader can open several files in turn; an
    // old error_ would otherwise make next() fail at once.
    handle_.reset();
    path_ = path;
    link_type_ = -1;
    packet_number_ = 0;
    error_.clear();
    if (const std::optional<std::string> reason = unreadable_file_reason(path)) {
        error_ = "cannot open capture file " + capture_path_text(path) + ": " + *reason;
        return CaptureStatus::failure(error_);
    }
    char error_buffer[PCAP_ERRBUF_SIZE] = {};
    pcap* handle = pcap_open_offline_with_tstamp_precision(QFile::encodeName(path).constData(),
                                                           PCAP_TSTAMP_PRECISION_NANO, error_buffer);
    if (handle == nullptr) {
        error_ = "not a pcap or pcapng capture: " + capture_path_text(path) + " (" + error_buffer + ")";
        return CaptureStatus::failure(error_);
    }
    handle_.reset(handle);
    link_type_ = pcap_datalink(handle);
    // Refused here because the decoder skips frames of a link type it does not know: the file
    // would look like one without datagrams.
    if (!is_supported_link_type(link_type_)) {
        error_ = "unsupported link type " + link_type_name(link_type_) + " (" + std::to_string(link_type_) + ") in "
                 + capture_path_text(path) + ": Ethernet, raw IP, loopback and Linux cooked captures can be read";
        handle_.reset();
        return CaptureStatus::failure(error_);
    }
    return CaptureStatus::success();
}

CaptureReadStep CaptureReader::next()
{
    if (!error_.empty()) {
        return {std::nullopt, error_};
    }
    if (!handle_) {
        return {};  // the end has been reached (or nothing was opened)
    }
    while (true) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        // libpcap owns the header and bytes it points to, and they hold only until the next read
        // or close.
        const int status = pcap_next_ex(handle_.get(), &header, &data);
        if (status == PCAP_ERROR_BREAK) {
            handle_.reset();
            return {};
        }
        if (status != 1) {
            // The text is complete before fail() closes the handle that owns the pcap_geterr
            // buffer. The number is that of the last record read successfully, as the count has
            // not gone up yet.
            return fail("cannot read capture " + capture_path_text(path_) + " after packet "
                        + std::to_string(packet_number_) + ": " + pcap_geterr(handle_.get()));
        }
        ++packet_number_;
        if (std::optional<CaptureReadStep> step = step_for_record(*header, data)) {
            return std::move(*step);
        }
    }
}

std::optional<CaptureReadStep> CaptureReader::step_for_record(const pcap_pkthdr& header, const unsigned char* data)
{
    // Both lengths go along: caplen below len tells the decoder that the capture, not the sender,
    // dropped bytes.
    const DecodedUdpPacket packet =
        decode_udp_packet(link_type_, std::span<const std::uint8_t>(data, header.caplen), header.len);
    if (packet.outcome == UdpDecodeOutcome::SKIPPED) {
        return std::nullopt;
    }
    if (packet.outcome == UdpDecodeOutcome::CUT_SHORT) {
        return fail(packet_error("UDP datagram cut short by the capture: " + packet.problem));
    }
    if (packet.outcome == UdpDecodeOutcome::MALFORMED) {
        return fail(packet_error("malformed UDP packet: " + packet.problem));
    }
    // Checked after the outcome, so a bad stamp on a skipped record does not end the reading.
    const std::optional<std::int64_t> timestamp = timestamp_nanoseconds(header);
    if (!timestamp) {
        return fail(packet_error("time stamp out of range"));
    }
    CapturedDatagram datagram;
    datagram.timestamp_ns = *timestamp;
    datagram.source_port = packet.source_port;
    datagram.destination_port = packet.destination_port;
    // Copies the payload, which still points into libpcap's buffer.
    datagram.payload = QByteArray(reinterpret_cast<const char*>(packet.payload.data()),
                                  static_cast<qsizetype>(packet.payload.size()));
    return CaptureReadStep{std::move(datagram), {}};
}

CaptureReadStep CaptureReader::fail(std::string error)
{
    error_ = std::move(error);
    handle_.reset();
    return {std::nullopt, error_};
}

std::string CaptureReader::packet_error(const std::string& problem) const
{
    return capture_path_text(path_) + ": packet " + std::to_string(packet_number_) + ": " + problem;
}

CaptureContents read_capture(const QString& path)
{
    CaptureContents contents;
    CaptureReader reader;
    if (const CaptureStatus opened = reader.open(path); !opened.ok()) {
        contents.error = opened.error;
        return contents;
    }
    while (true) {
        CaptureReadStep step = reader.next();
        // No datagram means the end or an error; the error text is empty at the end, and datagrams
        // read before an error stay in the result.
        if (!step.datagram) {
            contents.error = std::move(step.error);
            return contents;
        }
        contents.datagrams.push_back(std::move(*step.datagram));
    }
}

}  // namespace orv

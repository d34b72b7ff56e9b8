/*
 * Checks the capture writer and reader against each other, and the reader against files made
 * without the writer: some through libpcap, one assembled by hand as pcapng. The round trip writes
 * datagrams, closes the file and reads it back in order. The other tests cover the edges, such as
 * times and sizes the writer must refuse, protocols the reader skips and link types it rejects.
 * Each test keeps its files in its own temporary folder, so nothing carries over between tests.
 * Times go in as seconds and come back as nanoseconds rounded to whole microseconds.
 */
#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#include "capture/udp_packet_encoder.h"
#include "capture_files.h"

#include <gtest/gtest.h>

#include <pcap/pcap.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::write_file;

// Holds the arguments of one write_datagram call, so the same list drives the writing and serves
// as the expectation when reading.
struct SentDatagram {
    QByteArray payload;
    double time_seconds;
    std::uint16_t source_port;
    std::uint16_t destination_port;
};

// Payloads run from empty to the largest size allowed, and ports 1 and 65535 appear in both
// directions, so swapped source and destination ports would show.
std::vector<SentDatagram> varied_datagrams()
{
    // The second time is no whole number of microseconds: 1/60 s is 16666.67, which rounds to
    // 16667, so the reader must report 1718000000016667000 ns.
    return {
        {QByteArray(324, '\x11'), 1718000000.0, 50123, 8800},
        {QByteArray(331, '\x22'), 1718000000.0 + 1.0 / 60.0, 50123, 8800},
        {QByteArray(), 1718000000.5, 1, 65535},
        {QByteArray(1, '\x7f'), 1718000000.5, 65535, 1},  // same instant as the one before
        {QByteArray(static_cast<qsizetype>(MAX_UDP_PAYLOAD_SIZE), '\x33'), 1718000001.000001, 4000, 8800},
        {QByteArray("early"), 0.0, 9, 9},  // a capture need not be in time order
    };
}

// Rounds to microseconds before scaling, because that is the finest step the file keeps. Scaling
// straight to nanoseconds would leave digits that cannot survive the round trip.
std::int64_t expected_nanoseconds(double time_seconds)
{
    return std::llround(time_seconds * 1e6) * 1000;
}

TEST(CaptureRoundTrip, ReaderGivesBackWhatTheWriterWrote)
{
    // Pairs each writer setting with the libpcap link type the reader must report for the
    // resulting file.
    const struct {
        CaptureLinkType link_type;
        int data_link;
    } links[] = {{CaptureLinkType::ETHERNET, DLT_EN10MB}, {CaptureLinkType::RAW_IPV4, DLT_RAW}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.data_link);
        QTemporaryDir directory;
        const QString path = directory.filePath("round_trip.pcap");
        CaptureWriter writer(CaptureWriterOptions{link.link_type, 0x0A000002, 0x0A000001});
        ASSERT_TRUE(writer.open(path).ok());
        const std::vector<SentDatagram> sent = varied_datagrams();
        for (const SentDatagram& datagram : sent) {
            ASSERT_TRUE(writer.write_datagram(datagram.payload, datagram.time_seconds, datagram.source_port,
                                              datagram.destination_port)
                            .ok());
        }
        // The file is read only after a successful close, so the reader sees it complete.
        ASSERT_TRUE(writer.close().ok());

        CaptureReader reader;
        ASSERT_TRUE(reader.open(path).ok());
        EXPECT_EQ(reader.link_type(), link.data_link);
        for (const SentDatagram& expected : sent) {
            const CaptureReadStep step = reader.next();
            // Must be an ASSERT, since the checks below dereference the optional.
            ASSERT_TRUE(step.datagram.has_value()) << step.error;
            EXPECT_EQ(step.datagram->payload, expected.payload);
            EXPECT_EQ(step.datagram->timestamp_ns, expected_nanoseconds(expected.time_seconds));
            // Rounding to microseconds can move the time by half a microsecond, so the seconds are
            // compared with a tolerance and only timestamp_ns exactly.
            EXPECT_NEAR(step.datagram->time_seconds(), expected.time_seconds, 1e-6);
            EXPECT_EQ(step.datagram->source_port, expected.source_port);
            EXPECT_EQ(step.datagram->destination_port, expected.destination_port);
        }
        // The end of the file is no datagram together with an empty error, which tells it apart
        // from a failure. Asking again must give the same answer.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const CaptureReadStep end = reader.next();
            EXPECT_FALSE(end.datagram.has_value());
            EXPECT_EQ(end.error, "");
        }
    }
}

TEST(CaptureWriter, RefusesWhatAPcapFileCannotHold)
{
    QTemporaryDir directory;
    CaptureWriter writer;
    EXPECT_FALSE(writer.write_datagram("x", 1.0, 1, 2).ok()) << "not open yet";
    ASSERT_TRUE(writer.open(directory.filePath("refusals.pcap")).ok());
    // Each row breaks one limit and is otherwise acceptable. The last time lies less than half a
    // microsecond below 2147483648, so it passes a check on whole seconds and fails only once
    // rounding carries it over.
    const struct {
        const char* name;
        qsizetype payload_size;
        double time_seconds;
    } refusals[] = {
        {"payload over the IPv4 limit", static_cast<qsizetype>(MAX_UDP_PAYLOAD_SIZE) + 1, 1.0},
        {"negative time", 4, -0.000001},
        {"not a number", 4, std::numeric_limits<double>::quiet_NaN()},
        {"infinite time", 4, std::numeric_limits<double>::infinity()},
        {"past the 32-bit seconds", 4, 2147483648.0},
        {"rounds past the 32-bit seconds", 4, 2147483647.9999996},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const CaptureStatus status = writer.write_datagram(QByteArray(refusal.payload_size, 'x'), refusal.time_seconds, 1, 2);
        EXPECT_FALSE(status.ok());
    }
    // The latest time that fits: 2147483647 seconds plus 999999 microseconds. Its success also
    // shows that the refusals above left the writer usable.
    EXPECT_TRUE(writer.write_datagram("last", 2147483647.999999, 1, 2).ok());
    EXPECT_TRUE(writer.close().ok());
    EXPECT_TRUE(writer.close().ok()) << "closing twice is harmless";
    const CaptureContents contents = read_capture(directory.filePath("refusals.pcap"));
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.datagrams.size(), 1U) << "refused datagrams leave nothing behind";
    EXPECT_EQ(contents.datagrams[0].timestamp_ns, 2147483647999999000);
}

TEST(CaptureWriter, ReportsAFileItCannotCreate)
{
    QTemporaryDir directory;
    CaptureWriter writer;
    const QString path = directory.filePath("no/such/folder/out.pcap");
    const CaptureStatus status = writer.open(path);
    EXPECT_FALSE(status.ok());
    // The message must name the path, so a user can tell which file failed.
    EXPECT_NE(status.error.find(path.toStdString()), std::string::npos) << status.error;
    EXPECT_FALSE(writer.is_open());
}

// Frames of another link type, written through libpcap as another capture
// program would.
QString write_with_libpcap(const QTemporaryDir& directory, int data_link, const std::vector<QByteArray>& frames)
{
    const QString path = directory.filePath("other_link.pcap");
    // A dead handle captures nothing; it only supplies the link type and snapshot length for the
    // file header.
    pcap_t* dead = pcap_open_dead(data_link, 65535);
    pcap_dumper_t* dumper = pcap_dump_open(dead, path.toLocal8Bit().constData());
    long microseconds = 0;
    for (const QByteArray& frame : frames) {
        pcap_pkthdr header{};
        header.ts.tv_sec = 1700000000;
        // Microseconds are not carried into tv_sec, so the list may hold at most 60 frames: the
        // 60th gets 983353, a 61st would pass one second.
        header.ts.tv_usec = microseconds;
        header.caplen = static_cast<bpf_u_int32>(frame.size());
        header.len = header.caplen;
        // pcap_dump has the signature of a libpcap packet callback, whose user argument is a
        // u_char pointer, hence the cast of the dumper.
        pcap_dump(reinterpret_cast<u_char*>(dumper), &header, reinterpret_cast<const u_char*>(frame.constData()));
        microseconds += 16667;
    }
    // Closing the dumper flushes the file, so it has to come before the path is returned for
    // reading.
    pcap_dump_close(dumper);
    pcap_close(dead);
    return path;
}

QByteArray cooked_header()
{
    QByteArray header(16, '\0');
    // Bytes 14 and 15 hold the protocol in network order; 08 followed by the 00 already there
    // means IPv4.
    header[14] = '\x08';
    return header;
}

TEST(CaptureReader, ReadsLinuxCookedCapturesAndSkipsOtherProtocols)
{
    QTemporaryDir directory;
    const QByteArray udp = encode_ipv4_udp_packet({0x7F000001, 0x7F000001, 50123, 8800}, 1, "dash");
    QByteArray tcp = udp;
    // Byte 9 of the IPv4 header is the protocol number, and 6 is TCP. The rest stays equal to the
    // UDP packet, so only this byte can make the reader skip it.
    tcp[9] = 6;
    const QString path = write_with_libpcap(directory, DLT_LINUX_SLL,
                                            {cooked_header() + tcp, cooked_header() + udp, cooked_header() + udp});
    const CaptureContents contents = read_capture(path);
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.datagrams.size(), 2U);
    EXPECT_EQ(contents.datagrams[0].payload, "dash");
    // The first UDP packet is the second frame, 16667 microseconds after the start, so a skipped
    // frame must not shift the times of later ones.
    EXPECT_EQ(contents.datagrams[0].timestamp_ns, 1700000000'016667000);
    EXPECT_EQ(contents.datagrams[1].timestamp_ns - contents.datagrams[0].timestamp_ns, 16667000);
}

TEST(CaptureReader, RefusesALinkTypeItCannotUnwrap)
{
    QTemporaryDir directory;
    const QString path = write_with_libpcap(directory, DLT_IEEE802_11, {QByteArray(40, '\0')});
    CaptureReader reader;
    const CaptureStatus status = reader.open(path);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find("unsupported link type"), std::string::npos) << status.error;
    // After a refused open the reader must still answer next(), with no datagram.
    EXPECT_FALSE(reader.next().datagram.has_value());
}

TEST(CaptureReader, ADatagramCutByTheSnapshotLengthIsAnError)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("snapped.pcap");
    const QByteArray packet = encode_ipv4_udp_packet({0x7F000001, 0x7F000001, 50123, 8800}, 1, QByteArray(324, 'x'));
    pcap_t* dead = pcap_open_dead(DLT_RAW, 96);
    pcap_dumper_t* dumper = pcap_dump_open(dead, path.toLocal8Bit().constData());
    pcap_pkthdr header{};
    // A caplen below len marks a frame that was cut. The 324-byte payload alone exceeds the 96
    // bytes kept, while the headers fit, so the reader can recognise UDP and report the loss.
    header.caplen = 96;
    header.len = static_cast<bpf_u_int32>(packet.size());
    pcap_dump(reinterpret_cast<u_char*>(dumper), &header, reinterpret_cast<const u_char*>(packet.constData()));
    pcap_dump_close(dumper);
    pcap_close(dead);

    const CaptureContents contents = read_capture(path);
    EXPECT_TRUE(contents.datagrams.empty());
    EXPECT_NE(contents.error.find("packet 1: UDP datagram cut short by the capture"), std::string::npos)
        << contents.error;
}

// A minimal pcapng file: section header, one Ethernet interface with the
// default microsecond resolution, and enhanced packet blocks.
class PcapngBuilder {
public:
    PcapngBuilder()
    {
        // The two 0xFFFFFFFF words form a 64-bit section length of -1, meaning unspecified, so
        // packets can be appended without patching this block.
        block(0x0A0D0D0A, u32(0x1A2B3C4D) + u16(1) + u16(0) + u32(0xFFFFFFFF) + u32(0xFFFFFFFF));
        block(1, u16(DLT_EN10MB) + u16(0) + u32(65535));
    }

    void packet(std::uint64_t microseconds, const QByteArray& frame)
    {
        // The body starts with interface 0, then the time as high and low halves, then the
        // captured and original lengths, equal here because nothing is cut.
        QByteArray body = u32(0) + u32(static_cast<std::uint32_t>(microseconds >> 32))
                          + u32(static_cast<std::uint32_t>(microseconds & 0xFFFFFFFFU))
                          + u32(static_cast<std::uint32_t>(frame.size())) + u32(static_cast<std::uint32_t>(frame.size()))
                          + frame;
        // Blocks are padded to 4 bytes. The 42-byte ARP frame makes a 62-byte body, which gets 2
        // zeros; the outer remainder turns 4 into 0 for an aligned body. The length fields above
        // still give the unpadded size.
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
        block(6, body);
    }

    const QByteArray& bytes() const { return bytes_; }

private:
    static QByteArray u16(std::uint16_t value)
    {
        return QByteArray(reinterpret_cast<const char*>(&value), 2);  // host order, as the byte-order mark says
    }
    static QByteArray u32(std::uint32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }

    void block(std::uint32_t type, const QByteArray& body)
    {
        // The 12 bytes are the type and the two copies of the total length, which stands at both
        // ends of a block. The body must already be a multiple of 4.
        const auto total = static_cast<std::uint32_t>(body.size() + 12);
        bytes_ += u32(type) + u32(total) + body + u32(total);
    }

    QByteArray bytes_;
};

TEST(CaptureReader, ReadsPcapng)
{
    QTemporaryDir directory;
    const QByteArray udp = encode_ipv4_udp_packet({0x7F000001, 0x7F000001, 50123, 8800}, 1, "ng!");
    // An Ethernet frame with type 0x0806, which is ARP, so the reader has to skip it before it
    // reaches the UDP frame.
    QByteArray arp = QByteArray(12, '\x02') + QByteArray("\x08\x06", 2) + QByteArray(28, '\0');
    PcapngBuilder builder;
    builder.packet(1700000000'000000ULL, arp);
    builder.packet(1700000000'250000ULL, encode_ethernet_frame(udp));
    const CaptureContents contents = read_capture(write_file(directory, "sample.pcapng", builder.bytes()));
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.datagrams.size(), 1U);
    EXPECT_EQ(contents.datagrams[0].payload, "ng!");
    EXPECT_EQ(contents.datagrams[0].timestamp_ns, 1700000000'250000000);
}

}  // namespace
}  // namespace orv

/*
 * Checks the reading of capture files, using the sample capture and damaged files made for the
 * purpose. The first two tests read the sample in one call and look at its payload sizes, time
 * stamps and the frames it parses into. The others write bad or shortened files to a temporary
 * folder, or name paths that cannot be opened, and check the error text and how many datagrams
 * came before it.
 */
#include "capture/capture_reader.h"
#include "capture_files.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace orv {
namespace {

using test::classic_pcap_record_offsets;
using test::read_file_bytes;
using test::SAMPLE_DATAGRAMS;
using test::sample_capture_path;
using test::SAMPLE_HORIZON_DATAGRAMS;
using test::write_file;


TEST(SampleCapture, HoldsBothGamesAndTheOddSizes)
{
    const CaptureContents contents = read_capture(sample_capture_path());
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.datagrams.size(), SAMPLE_DATAGRAMS);
    std::map<qsizetype, int> sizes;
    for (const CapturedDatagram& datagram : contents.datagrams) {
        ++sizes[datagram.payload.size()];
        EXPECT_EQ(datagram.destination_port, 8800);
    }
    // The counts add up to 313, so SAMPLE_DATAGRAMS has to be that too. The empty payload is
    // counted under size 0: an empty datagram must be kept, not dropped.
    EXPECT_EQ(sizes, (std::map<qsizetype, int>{{0, 1}, {232, 1}, {324, 160}, {331, 120}, {332, 30}}));
    for (std::size_t index = 1; index < contents.datagrams.size(); ++index) {
        EXPECT_GT(contents.datagrams[index].timestamp_ns, contents.datagrams[index - 1].timestamp_ns) << index;
    }
    // 60 Hz, rounded to the microsecond the file stores.
    const std::int64_t step = contents.datagrams[1].timestamp_ns - contents.datagrams[0].timestamp_ns;
    // 1e9 / 60 is 16,666,666.7 ns. A stored step of 16,666 or 16,667 microseconds is within the
    // 1000 ns allowed.
    EXPECT_NEAR(static_cast<double>(step), 1e9 / 60.0, 1000.0);
}

TEST(SampleCapture, HorizonPartIsALaunchThroughThreeGears)
{
    const CaptureContents contents = read_capture(sample_capture_path());
    ASSERT_EQ(contents.datagrams.size(), SAMPLE_DATAGRAMS);
    std::int64_t previous_gear = 1;
    for (std::size_t index = 0; index < SAMPLE_HORIZON_DATAGRAMS; ++index) {
        const TelemetryRouteResult route = route_telemetry_packet(GameMode::HORIZON, contents.datagrams[index].payload);
        ASSERT_TRUE(route.parsed) << index;
        // A missing gear becomes 0, which fails the next check because the gear before it is at
        // least 1.
        const std::int64_t gear = route.frame.gear.value_or(0);
        EXPECT_TRUE(gear == previous_gear || gear == previous_gear + 1) << index;
        EXPECT_LE(*route.frame.rpm, *route.frame.max_rpm);
        previous_gear = gear;
    }
    // The gear may hold or rise by one, so going from 1 to 3 means second gear was used on the
    // way.
    EXPECT_EQ(previous_gear, 3);
    // Leaves out the datagram right after the Horizon part and the last one.
    for (std::size_t index = SAMPLE_HORIZON_DATAGRAMS + 1; index + 1 < SAMPLE_DATAGRAMS; ++index) {
        EXPECT_TRUE(route_telemetry_packet(GameMode::MOTORSPORT, contents.datagrams[index].payload).parsed) << index;
    }
}

struct BadFileCase {
    const char* name;
    QByteArray bytes;
    const char* message;
};

TEST(CaptureReader, ReportsFilesThatAreNotCaptures)
{
    // A classic pcap file header is 24 bytes long, so the 20 bytes of the last case keep the magic
    // number but not the whole header.
    const BadFileCase cases[] = {
        {"text", "timestamp,speed\n0,12.5\n", "not a pcap or pcapng capture: "},
        {"empty", QByteArray(), "not a pcap or pcapng capture: "},
        {"header cut short", read_file_bytes(sample_capture_path()).left(20), "not a pcap or pcapng capture: "},
    };
    QTemporaryDir directory;
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write_file(directory, c.name, c.bytes);
        CaptureReader reader;
        const CaptureStatus status = reader.open(path);
        // rfind with position 0 tests for a prefix: more text may follow the path.
        EXPECT_EQ(status.error.rfind(c.message + path.toStdString(), 0), 0U) << status.error;
        // Calling next() after a failed open is allowed and repeats the error.
        const CaptureReadStep step = reader.next();
        EXPECT_FALSE(step.datagram.has_value());
        EXPECT_EQ(step.error, status.error) << "the error stays";
    }
}

TEST(CaptureReader, ReportsPathsThatCannotBeOpened)
{
    QTemporaryDir directory;
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {directory.filePath("missing.pcap"), "no such file"},
        {directory.path(), "it is a directory"},
    };
    for (const auto& c : cases) {
        const CaptureContents contents = read_capture(c.path);
        EXPECT_EQ(contents.error, "cannot open capture file " + c.path.toStdString() + ": " + c.reason);
        EXPECT_TRUE(contents.datagrams.empty());
    }
}

// A capture whose writer stopped mid-record: the datagrams before the cut are
// read, then the cut is reported instead of passing for the end of the file.
TEST(CaptureReader, ReportsACaptureCutShort)
{
    const QByteArray sample = read_file_bytes(sample_capture_path());
    const std::vector<qsizetype> records = classic_pcap_record_offsets(sample);
    ASSERT_EQ(records.size(), SAMPLE_DATAGRAMS);
    // Each offset is the start of a record's 16-byte header, so records[100] has 100 whole records
    // before it. A cut exactly between two records leaves a well-formed shorter file, and no error
    // is expected.
    const struct {
        const char* name;
        qsizetype length;
        std::size_t datagrams_before;
        bool reported;
    } cuts[] = {
        {"inside a record's data", records[100] + 16 + 40, 100, true},
        {"inside a record's header", records[200] + 9, 200, true},
        {"inside the last record", sample.size() - 1, SAMPLE_DATAGRAMS - 1, true},
        {"between two records", records[150], 150, false},
    };
    QTemporaryDir directory;
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const QString path = write_file(directory, cut.name, sample.left(cut.length));
        const CaptureContents contents = read_capture(path);
        EXPECT_EQ(contents.datagrams.size(), cut.datagrams_before);
        if (cut.reported) {
            EXPECT_NE(contents.error.find("cannot read capture " + path.toStdString() + " after packet "
                                          + std::to_string(cut.datagrams_before) + ": truncated"),
                      std::string::npos)
                << contents.error;
        } else {
            EXPECT_EQ(contents.error, "");
        }
    }
}

}  // namespace
}  // namespace orv

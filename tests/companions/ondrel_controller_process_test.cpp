// The built Ondrel with a virtual controller: the reports it would write and
// the haptic stream it would play, recorded while the application's events
// arrive and checked after it ends on SIGTERM.
#include "ondrel_process.h"

#include "common/clock.h"
#include "ondrel/dualsense_output_report.h"
#include "ondrel/dualsense_trigger_effect.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using test::LISTENING;

// Reads two digits at a time, so "02ff" gives the bytes 2 and 255; a single digit left at the end
// is dropped. std::stoi throws on text that is not hex.
Bytes from_hex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

struct LoggedReport {
    std::string transport;
    Bytes report;
};

// A log that cannot be opened gives an empty list, which the test then fails on as too few
// reports. A missing key or a line that is not JSON throws and fails the test.
std::vector<LoggedReport> read_report_log(const QString& path)
{
    QFile file(path);
    std::vector<LoggedReport> reports;
    if (!file.open(QIODevice::ReadOnly)) {
        return reports;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const auto json = nlohmann::json::parse(line.toStdString());
        EXPECT_TRUE(json.at("monotonic_ns").is_number_integer());
        reports.push_back({json.at("transport").get<std::string>(), from_hex(json.at("report").get<std::string>())});
    }
    return reports;
}

// The sound of a 16-bit PCM WAV file, checked as it is read.
struct WavSound {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

// Starts from the highest byte and shifts it up as the lower ones follow: the bytes 0x34 0x12 give
// 0x1234.
std::uint32_t little_endian(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
    }
    return value;
}

std::optional<WavSound> read_wav_sound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The RIFF size field counts everything after the first 8 bytes of the file. A program that
    // ended without completing the header leaves a size that disagrees with the file, so this
    // check also tells a finished recording from a broken-off one.
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE" ||
        little_endian(bytes, 4, 4) != static_cast<std::uint32_t>(bytes.size() - 8)) {
        return std::nullopt;
    }
    WavSound sound;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = static_cast<qsizetype>(little_endian(bytes, at + 4, 4));
        if (at + 8 + size > bytes.size()) {
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The chunk's content begins 8 bytes after its start: the channel count lies at +2 in
            // it, the sample rate at +4 and the bits at +14.
            sound.channels = static_cast<int>(little_endian(bytes, at + 10, 2));
            sound.sample_rate = static_cast<int>(little_endian(bytes, at + 12, 4));
            sound.bits = static_cast<int>(little_endian(bytes, at + 22, 2));
        } else if (id == "data") {
            sound.samples.resize(static_cast<std::size_t>(size / 2));
            // Copies the bytes as they lie, which matches the file's little-endian samples on a
            // little-endian machine.
            std::memcpy(sound.samples.data(), bytes.constData() + at + 8, sound.samples.size() * 2);
        }
        // RIFF chunks start on even offsets, so an odd-sized chunk is followed by one padding byte
        // that its size does not count.
        at += 8 + size + (size % 2);
    }
    return sound;
}

// Steps through the interleaved samples by whole frames: channel 2 of 4 reads samples 2, 6, 10 and
// so on. Widening to int first lets -32768 give 32768, which 16 bits cannot hold.
int loudest(const WavSound& sound, int channel)
{
    int peak = 0;
    for (std::size_t at = static_cast<std::size_t>(channel); at < sound.samples.size();
         at += static_cast<std::size_t>(sound.channels)) {
        peak = std::max(peak, std::abs(static_cast<int>(sound.samples[at])));
    }
    return peak;
}

struct TransportCase {
    const char* option;
    const char* transport;
    std::size_t report_size;
    bool haptics_audible;
};

class VirtualControllerProcess : public testing::TestWithParam<TransportCase> {};

TEST_P(VirtualControllerProcess, RecordsTheReportsAndTheHapticStream)
{
    const TransportCase& c = GetParam();
    QTemporaryDir folder;
    const QString report_log = QDir(folder.path()).filePath("reports.jsonl");
    const QString wav = QDir(folder.path()).filePath("haptics.wav");
    const QString journal = QDir(folder.path()).filePath("journal.jsonl");
    const std::vector<std::uint16_t> ports = test::free_udp_ports(2);
    test::OndrelProcess server(test::server_arguments(ports[0], ports[1])
                               << "--virtual-controller" << c.option << "--report-log" << report_log
                               << "--haptics-wav" << wav << "--journal" << journal);
    ASSERT_TRUE(server.wait_for_output(LISTENING));

    const SystemWallClock wall;
    TriggerBrakeParams brake;
    brake.force = 200;
    brake.start = 124;
    test::send_datagrams(ports[0], {QByteArray::fromStdString(trigger_brake(brake, wall).to_message()),
                                    QByteArray::fromStdString(haptic_test({80.0, 100.0, 400.0}).to_message())});
    // Two journal lines show that both datagrams have arrived; the pause then lets the tone play,
    // and has to be longer than the half second the stream is checked for.
    ASSERT_EQ(test::wait_for_lines(journal, 2).size(), 2u);
    QThread::msleep(600);
    server.process().terminate();
    ASSERT_TRUE(server.wait_for_exit(3s));
    ASSERT_EQ(server.process().exitCode(), 0) << server.standard_error().toStdString();

    // The report log and the WAV file are read once the program has ended, when the release has
    // been logged and the WAV sizes are final.
    const std::vector<LoggedReport> reports = read_report_log(report_log);
    ASSERT_GE(reports.size(), 2u) << "the brake wall, then the release on the way out";
    for (const LoggedReport& logged : reports) {
        EXPECT_EQ(logged.transport, c.transport);
        EXPECT_EQ(logged.report.size(), c.report_size);
    }
    const TriggerEffectBlock wall_block = encode_trigger_effect({TriggerEffect::Resistance, 200, 124, 255, 0, {}});
    const auto holds_wall = [&](const LoggedReport& logged) {
        // The left trigger's block starts two bytes later in a Bluetooth report than in a USB one.
        const std::size_t left_block = logged.report.size() == USB_OUTPUT_REPORT_SIZE ? 22 : 24;
        return std::equal(wall_block.begin(), wall_block.end(), logged.report.begin() + left_block);
    };
    EXPECT_TRUE(holds_wall(reports.front()));
    // The whole last report is rebuilt for comparison. Its number is the report's place counted
    // from 0, so two logged reports expect 1, and a report missing from the log would break the
    // match.
    const Bytes released = encode_trigger_report(c.transport == std::string("usb") ? ControllerTransport::Usb
                                                                                     : ControllerTransport::Bluetooth,
                                                 trigger_effect_off(), trigger_effect_off(),
                                                 static_cast<int>(reports.size() - 1));
    EXPECT_EQ(reports.back().report, released);

    const std::optional<WavSound> sound = read_wav_sound(wav);
    ASSERT_TRUE(sound) << "a complete WAV file";
    EXPECT_EQ(sound->channels, 4);
    EXPECT_EQ(sound->sample_rate, 48000);
    EXPECT_EQ(sound->bits, 16);
    EXPECT_GT(sound->samples.size(), 4u * 48000u / 2u) << "at least the half second that passed";
    EXPECT_EQ(loudest(*sound, 0), 0);
    EXPECT_EQ(loudest(*sound, 1), 0);
    // The Bluetooth run gets the same haptic event and still writes a full-length file, but all
    // four channels have to stay at zero.
    if (c.haptics_audible) {
        EXPECT_GT(loudest(*sound, 2), 3000);
        EXPECT_GT(loudest(*sound, 3), 3000);
    } else {
        EXPECT_EQ(loudest(*sound, 2), 0) << "no audio interface over Bluetooth";
        EXPECT_EQ(loudest(*sound, 3), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, VirtualControllerProcess,
                         testing::Values(TransportCase{"usb", "usb", USB_OUTPUT_REPORT_SIZE, true},
                                         TransportCase{"bt", "bt", BLUETOOTH_OUTPUT_REPORT_SIZE, false}),
                         [](const testing::TestParamInfo<TransportCase>& param) {
                             return std::string(param.param.transport);
                         });

}  // namespace
}  // namespace orv::ondrel

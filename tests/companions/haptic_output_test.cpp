/*
 * Runs the haptic output against a hand-moved clock and reads back the WAV file it records. Each
 * test opens an output through the fixture, then alternates play() with clock steps and calls
 * stop() before reading the file. The number of frames must follow from the time that passed, at
 * 48000 a second, and not from the number of calls. Log text is caught in two string streams,
 * where failures to open a file or a device must show up.
 */
#include "common/clock.h"
#include "ondrel/haptic_output.h"
#include "ondrel/render_voice.h"
#include "ondrel/server_log.h"
#include "ondrel/wav_recorder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

// Starts at the highest byte and shifts down to the lowest: 80 BB 00 00 gives 0xBB80, which is
// 48000. The cast keeps bytes from 0x80 up from being sign-extended; size may be 4 at most.
std::uint32_t little_endian_at(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index) {
        value = (value << 8U) | static_cast<std::uint8_t>(bytes[at + index]);
    }
    return value;
}

// A WAV file as read back: its header's fields and its samples.
struct WavContents {
    QByteArray bytes;
    std::uint32_t riff_bytes = 0;
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byte_rate = 0;
    std::uint32_t block_align = 0;
    std::uint32_t bits = 0;
    std::uint32_t data_bytes = 0;

    bool tagged() const
    {
        // The size test comes first so that the fixed positions exist. "data" must follow a plain
        // 16-byte format block directly, with no other block between.
        return bytes.size() >= 44 && bytes.mid(0, 4) == "RIFF" && bytes.mid(8, 4) == "WAVE" &&
               bytes.mid(12, 4) == "fmt " && bytes.mid(36, 4) == "data";
    }
    std::int16_t sample(std::size_t frame, std::size_t channel) const
    {
        // Samples lie frame by frame, four channels of two bytes each: frame 1, channel 2 is at 44
        // + 6 * 2 = 56. The cast to 16 bits brings the sign back. The position is not checked
        // here, so callers confirm the file's length first.
        return static_cast<std::int16_t>(
            little_endian_at(bytes, static_cast<qsizetype>(44 + (frame * 4 + channel) * 2), 2));
    }
};

WavContents read_wav_contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    WavContents wav;
    wav.bytes = file.readAll();
    // A file too short for a header keeps its fields at zero, and tagged() then reports it as
    // unusable.
    if (wav.bytes.size() < 44) {
        return wav;
    }
    wav.riff_bytes = little_endian_at(wav.bytes, 4, 4);
    wav.format = little_endian_at(wav.bytes, 20, 2);
    wav.channels = little_endian_at(wav.bytes, 22, 2);
    wav.rate = little_endian_at(wav.bytes, 24, 4);
    wav.byte_rate = little_endian_at(wav.bytes, 28, 4);
    wav.block_align = little_endian_at(wav.bytes, 32, 2);
    wav.bits = little_endian_at(wav.bytes, 34, 2);
    wav.data_bytes = little_endian_at(wav.bytes, 40, 4);
    return wav;
}

void expect_four_channel_wav_of(const WavContents& wav, std::uint32_t frames)
{
    // In a helper this ends the helper alone; the calling test goes on after it.
    ASSERT_TRUE(wav.tagged());
    EXPECT_EQ(wav.format, 1U);
    EXPECT_EQ(wav.channels, 4U);
    EXPECT_EQ(wav.rate, 48000U);
    EXPECT_EQ(wav.byte_rate, 48000U * 8U);
    EXPECT_EQ(wav.block_align, 8U);
    EXPECT_EQ(wav.bits, 16U);
    EXPECT_EQ(wav.data_bytes, frames * 8U);
    // The RIFF size leaves out its own eight bytes: 44 - 8 = 36, plus the samples.
    EXPECT_EQ(wav.riff_bytes, 36U + frames * 8U);
    EXPECT_EQ(static_cast<std::uint64_t>(wav.bytes.size()), 44U + frames * 8ULL);
}

VoiceLevel buzz(double level)
{
    VoiceLevel voice;
    voice.name = "ROAD_BUMPS";
    voice.left = level;
    voice.right = level;
    voice.left_hz = 60.0;
    voice.right_hz = 60.0;
    return voice;
}

class HapticOutputTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    std::unique_ptr<HapticOutput> open(const HapticOutputOptions& options)
    {
        return open_haptic_output(options, clock, log);
    }

    QTemporaryDir folder;
    // Starting at 50 s rather than zero shows that frames are counted from the opening of the
    // output.
    ManualMonotonicClock clock{50.0};
    std::ostringstream out;
    std::ostringstream err;
    // Comes after both streams, which it is built from, since members are initialised in the order
    // they are declared.
    ServerLog log{out, err};
};

TEST_F(HapticOutputTest, WithoutADeviceTheClockPacesTheRecording)
{
    const QString wav_path = path("virtual.wav");
    const std::unique_ptr<HapticOutput> output =
        open({.device = {}, .export_device = {}, .wav_path = wav_path.toStdString(), .render_without_device = true});
    EXPECT_NE(output->description().find(wav_path.toStdString()), std::string::npos);
    // 1.5 s in uneven steps, the voice sounding from 0.5 s to 1 s.
    const std::vector<VoiceLevel> sounding{buzz(0.5)};
    // Each pair of steps lasts 20 ms, so 150 steps make 1.5 s, or 72000 frames. Step 50 falls at
    // 0.5 s, frame 24000, and step 100 at 1 s, frame 48000.
    for (int step = 0; step < 150; ++step) {
        const bool audible = step >= 50 && step < 100;
        output->play(audible ? std::span<const VoiceLevel>(sounding) : std::span<const VoiceLevel>());
        clock.advance_seconds(step % 2 == 0 ? 0.007 : 0.013);
    }
    // The last 13 ms pass after the last play(), so stop() has to write them for the count to come
    // out.
    output->stop();

    const WavContents wav = read_wav_contents(wav_path);
    expect_four_channel_wav_of(wav, 72000);
    const auto loudest_in = [&wav](std::size_t from, std::size_t to, std::size_t channel) {
        int loudest = 0;
        for (std::size_t frame = from; frame < to; ++frame) {
            loudest = std::max(loudest, std::abs(static_cast<int>(wav.sample(frame, channel))));
        }
        return loudest;
    };
    // Silent right up to frame 24000: voices given at 0.5 s must not sound in the time before that
    // call.
    EXPECT_EQ(loudest_in(0, 24000, 2), 0);
    // Level 0.5 is half of full scale, about 16384. The range keeps 1000 frames away from either
    // edge of the sound, and channels 2 and 3 carry the voices while 0 and 1 stay silent.
    EXPECT_NEAR(loudest_in(25000, 47000, 2), 16384, 200);
    EXPECT_NEAR(loudest_in(25000, 47000, 3), 16384, 200);
    EXPECT_EQ(loudest_in(0, 72000, 0), 0);
    EXPECT_EQ(loudest_in(0, 72000, 1), 0);
    EXPECT_EQ(loudest_in(48500, 72000, 2), 0);
    EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(HapticOutputTest, AClockThatStandsStillOrStepsBackOwesNoFramesAndStopIsFinal)
{
    const QString wav_path = path("still.wav");
    const std::unique_ptr<HapticOutput> output =
        open({.device = {}, .export_device = {}, .wav_path = wav_path.toStdString(), .render_without_device = true});
    const std::vector<VoiceLevel> sounding{buzz(1.0)};
    output->play(sounding);
    // The clock goes from 50 to 47 and then to 50.125. Counting from the furthest time reached
    // gives 0.125 s, or 6000 frames; counting from 47 would give 150000.
    clock.advance_seconds(-3.0);
    output->play(sounding);
    clock.advance_seconds(3.125);
    output->stop();
    output->stop();
    clock.advance_seconds(5.0);
    // The second stop() and this call after five more seconds must leave the file as it was.
    output->play(sounding);
    expect_four_channel_wav_of(read_wav_contents(wav_path), 6000);
}

TEST_F(HapticOutputTest, ARecordingThatCannotBeWrittenIsLoggedAndTheServerGoesOn)
{
    const std::string unwritable = path("no-such-folder/out.wav").toStdString();
    const std::unique_ptr<HapticOutput> output =
        open({.device = {}, .export_device = {}, .wav_path = unwritable, .render_without_device = true});
    // An output must exist even when its one destination fails, so that the caller can go on
    // playing to it.
    ASSERT_NE(output, nullptr);
    EXPECT_NE(err.str().find(unwritable), std::string::npos);
    const std::vector<VoiceLevel> sounding{buzz(1.0)};
    output->play(sounding);
    clock.advance_seconds(0.5);
    output->play(sounding);
    output->stop();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(unwritable)));
}

TEST_F(HapticOutputTest, AMissingDeviceIsLoggedAndTheVoicesAreStillRecorded)
{
    const QString wav_path = path("fallback.wav");
    const std::unique_ptr<HapticOutput> output = open({.device = "No Such Controller 4711",
                                                       .export_device = {},
                                                       .wav_path = wav_path.toStdString(),
                                                       .render_without_device = false});
    // Both streams are joined because the test leaves open which of them gets the message.
    const std::string logged = out.str() + err.str();
    EXPECT_NE(logged.find("\"No Such Controller 4711\""), std::string::npos) << logged;
    clock.advance_seconds(0.25);
    // An empty list of voices is silence and still takes time: 0.25 s makes 12000 frames, although
    // render_without_device is false.
    output->play({});
    output->stop();
    expect_four_channel_wav_of(read_wav_contents(wav_path), 12000);
}

TEST(WavHeader, SizesNeverWrapPastWhatAWavFileHolds)
{
    // Asks for more frames than fit; the header must state MAX_FRAMES instead.
    const std::vector<char> header = wav_header(WavRecorder::MAX_FRAMES + 1000);
    ASSERT_EQ(header.size(), WavRecorder::HEADER_BYTES);
    const QByteArray bytes(header.data(), static_cast<qsizetype>(header.size()));
    EXPECT_EQ(little_endian_at(bytes, 40, 4), WavRecorder::MAX_FRAMES * WavRecorder::BYTES_PER_FRAME);
    // The RIFF size is the data size plus 36, so it would come out smaller only if the addition
    // had wrapped at 32 bits.
    EXPECT_GE(little_endian_at(bytes, 4, 4), little_endian_at(bytes, 40, 4));
}

}  // namespace
}  // namespace orv::ondrel

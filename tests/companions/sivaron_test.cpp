// Sivaron's signal chain and WAV files, and the built program run for real:
// filters over generated WAV files, malformed files, its command line, its
// device listing and its end on request.
#include "ondrel_process.h"

#include "sivaron/signal_chain.h"
#include "sivaron/wav_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <span>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace orv::sivaron {
namespace {

using namespace std::chrono_literals;
using ondrel::test::OndrelProcess;

// The rate of the generated tones and of the headers written here. Half of it, 24000 Hz, is the
// Nyquist rate that the low-pass cases lean on.
constexpr std::uint32_t RATE = 48000;

const QString& sivaron_path()
{
    static const QString path = QString::fromUtf8(SIVARON_PATH);
    return path;
}

// ---- WAV bytes written here by hand, independent of the reader under test.

void put_u16(std::string& out, unsigned value)
{
    // WAV fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Shifting and
    // masking gives the same bytes whatever the byte order of the machine.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The low half goes first, so the whole number is little-endian too: 48000 is 0x0000BB80 and
// becomes 80 BB 00 00.
void put_u32(std::string& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// The size field counts the body alone. A body of odd length is followed by one zero byte that the
// size leaves out: "odd" is written with size 3 but takes up 4 bytes.
std::string chunk(const std::string& tag, const std::string& body)
{
    std::string out = tag;
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    return out + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

// The 16-byte basic format body: tag at offset 0, channels at 2, rate at 4, bytes per second at 8,
// block alignment at 12 and bits per sample at 14. Mono 16-bit at 48000 Hz gives 96000 bytes per
// second and an alignment of 2. Some malformed cases patch or cut these bytes by offset, so the
// order matters beyond this function.
std::string format_body(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits)
{
    std::string body;
    put_u16(body, tag);
    put_u16(body, channels);
    put_u32(body, rate);
    put_u32(body, rate * channels * bits / 8);
    put_u16(body, channels * bits / 8);
    put_u16(body, bits);
    return body;
}

// The size covers everything after the first eight bytes, which is the four bytes of "WAVE" plus
// the chunks. It therefore equals the length of the file minus 8.
std::string riff(const std::string& chunks)
{
    std::string out = "RIFF";
    put_u32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// 16-bit samples are scaled by 32767 and rounded, so -0.5 gives -16383.5 and then -16384. The cast
// to a signed and then an unsigned 16-bit value keeps the two's complement pattern, here 0xC000.
// Samples must lie within -1 to 1 to fit. Float samples have their bit pattern copied unchanged.
std::string sample_bytes(const std::vector<float>& samples, WavSampleFormat format)
{
    std::string out;
    for (const float sample : samples) {
        if (format == WavSampleFormat::pcm16) {
            put_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767.0f))));
        } else {
            std::uint32_t raw = 0;
            std::memcpy(&raw, &sample, sizeof raw);
            put_u32(out, raw);
        }
    }
    return out;
}

// Tag 1 is integer PCM and tag 3 is IEEE float, and the bit depth has to match, 16 or 32. The rate
// in the header is fixed at RATE, so samples passed in should have been generated at that rate.
std::string wav_file_bytes(const std::vector<float>& samples, int channels, WavSampleFormat format)
{
    const bool pcm = format == WavSampleFormat::pcm16;
    return riff(chunk("fmt ", format_body(pcm ? 1 : 3, static_cast<unsigned>(channels), RATE, pcm ? 16 : 32)) +
                chunk("data", sample_bytes(samples, format)));
}

// A sine of `seconds` at `hz` and `amplitude`, the same on every channel.
std::vector<float> tone(double hz, double amplitude, int channels, double seconds = 0.5)
{
    std::vector<float> samples;
    // The frame count is cut to a whole number. The default half second gives 24000 frames, which
    // is 48000 samples when there are two channels.
    const auto frames = static_cast<int>(RATE * seconds);
    for (int frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * hz * frame / RATE);
        // Adds the same value once per channel, which yields whole interleaved frames.
        samples.insert(samples.end(), static_cast<std::size_t>(channels), static_cast<float>(value));
    }
    return samples;
}

// Root mean square of the second half, past any filter's settling.
double settled_rms(const std::vector<float>& samples)
{
    double sum = 0;
    // For the default mono tone this starts at sample 12000, a quarter of a second in. Channels
    // are measured together, which is fine here because tone makes them equal.
    const std::size_t start = samples.size() / 2;
    for (std::size_t index = start; index < samples.size(); ++index) {
        sum += double{samples[index]} * samples[index];
    }
    return std::sqrt(sum / static_cast<double>(samples.size() - start));
}

bool write_file(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // A failed open skips the write, and a short write counts as failure too. The file is closed
    // when it goes out of scope on return, so a program started afterwards sees the full content.
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

struct ProgramRun {
    // A value none of the tests expects, so a run that never ended also fails the caller's check
    // of the exit code.
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

ProgramRun run_program(const QStringList& arguments, const QProcessEnvironment& environment =
                                                  QProcessEnvironment::systemEnvironment())
{
    OndrelProcess process(arguments, sivaron_path(), environment);
    ProgramRun run;
    if (!process.wait_for_exit(20s)) {
        // ADD_FAILURE is used because the fatal ASSERT macros work only in functions returning
        // void. The result goes back with exit code -1 and no output, and the program still
        // running is killed as process is destroyed.
        ADD_FAILURE() << "Sivaron did not end: " << arguments.join(' ').toStdString();
        return run;
    }
    run.exit_code = process.process().exitCode();
    run.out = process.standard_output();
    run.err = process.standard_error();
    return run;
}

// ---- The signal chain on its own.

TEST(SivaronSignalChain, BlockSizeDoesNotChangeTheResult)
{
    // The input falls from a 90 Hz tone at 0.4 to a 900 Hz tone at 0.02. The change of level and
    // pitch means that whatever the chain remembers from earlier samples still matters in later
    // blocks.
    const SignalChainSettings settings{70, 10, 300, 150};
    std::vector<float> input = tone(90.0, 0.4, 2);
    const std::vector<float> quiet = tone(900.0, 0.02, 2, 0.1);
    input.insert(input.end(), quiet.begin(), quiet.end());

    std::vector<float> whole = input;
    SignalChain(settings, RATE, 2).process(whole);

    std::vector<float> blocked = input;
    // One chain handles all the blocks, so its state carries over from one to the next. A new
    // chain for each block would start afresh at every boundary and the results would differ.
    SignalChain chain(settings, RATE, 2);
    // Odd-sized blocks of whole frames, so no block boundary lines up.
    for (std::size_t start = 0; start < blocked.size(); start += 2 * 37) {
        // Each block is 37 frames of two channels, 74 samples. The 57600 samples make 778 full
        // blocks and leave 28 samples, 14 whole frames, so the last block has to be shortened.
        const std::size_t length = std::min<std::size_t>(2 * 37, blocked.size() - start);
        chain.process(std::span<float>(blocked).subspan(start, length));
    }
    // Exact equality and no tolerance: processing in blocks must do the very same arithmetic as
    // processing in one go.
    EXPECT_EQ(whole, blocked);
}

TEST(SivaronSignalChain, OutputStaysInRangeAndNonFiniteInputIsSilence)
{
    std::vector<float> samples = tone(200.0, 0.9, 1, 0.05);
    samples.push_back(std::numeric_limits<float>::quiet_NaN());
    samples.push_back(std::numeric_limits<float>::infinity());
    samples.push_back(-std::numeric_limits<float>::infinity());
    // Finite but far above full scale, so it tests the upper limit where the values before it test
    // the handling of NaN and infinity.
    samples.push_back(5.0f);
    SignalChain({100, 0, 0, 300}, RATE, 1).process(samples);
    for (const float sample : samples) {
        ASSERT_TRUE(std::isfinite(sample));
        ASSERT_LE(std::abs(sample), 1.0f);
    }
    // Counted from the end, the last sample is the 5.0, so these two are the positive and the
    // negative infinity. Each must become exact silence and not be held at full scale.
    EXPECT_EQ(samples[samples.size() - 3], 0.0f);
    EXPECT_EQ(samples[samples.size() - 2], 0.0f);
}

TEST(SivaronSignalChain, DynamicBoostGainIsNeutralAtOneHundred)
{
    struct Case {
        int percent;
        double level;
        double gain;
    };
    // The expected gains follow 1 + (percent / 100 - 1) * (1 - level). At 200 percent and level
    // 0.5 that is 1 + 1 * 0.5 = 1.5, and at 0 percent and level 0.25 it is 1 - 0.75 = 0.25. In the
    // last row 400 percent counts as 300, which gives 3, and level 1.5 counts as 1, which gives 1.
    const std::vector<Case> cases{
        {100, 0.0, 1.0}, {100, 0.3, 1.0}, {100, 1.0, 1.0},
        // Above 100: quiet sound lifted most, full scale untouched.
        {300, 0.0, 3.0}, {200, 0.5, 1.5}, {300, 1.0, 1.0}, {101, 0.0, 1.01},
        // Below 100: quiet sound lowered most, full scale untouched.
        {0, 0.0, 0.0}, {0, 0.25, 0.25}, {50, 0.0, 0.5}, {0, 1.0, 1.0},
        // Out-of-range settings and levels are held to their ranges.
        {400, 0.0, 3.0}, {-20, 0.0, 0.0}, {300, 1.5, 1.0}, {300, -0.5, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% at level " << c.level);
        EXPECT_NEAR(dynamic_boost_gain(c.percent, c.level), c.gain, 1e-12);
    }
}

TEST(SivaronSignalChain, DefaultSettingsLeaveTheSoundUntouched)
{
    // A quiet stretch followed by a loud one, so that a cut or a boost active by default would
    // show up in at least one of them.
    std::vector<float> input = tone(300.0, 0.05, 2, 0.1);
    const std::vector<float> loud = tone(300.0, 0.8, 2, 0.1);
    input.insert(input.end(), loud.begin(), loud.end());
    std::vector<float> processed = input;
    SignalChain(SignalChainSettings{}, RATE, 2).process(processed);
    // Compares floats exactly, so a default chain may not even add a rounding error to the
    // samples.
    EXPECT_EQ(processed, input);
}

// ---- The WAV reader and writer together.

TEST(SivaronWavFile, WhatIsWrittenReadsBackInTheSameShape)
{
    const QTemporaryDir folder;
    for (const WavSampleFormat format : {WavSampleFormat::pcm16, WavSampleFormat::float32}) {
        for (const int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "channels " << channels << " float " << (format == WavSampleFormat::float32));
            // A rate other than RATE shows that the header value is carried through and not
            // assumed. The tone itself is still computed for 48000 Hz, which does not matter as
            // the samples are only compared with themselves.
            const WavAudio written{22050, channels, format, tone(440.0, 0.5, channels, 0.01)};
            const std::string path = QDir(folder.path()).filePath("round.wav").toStdString();
            // write_wav returns an error if there is one, so no value means success. All rounds
            // use the same path, and each write has to replace the file of the round before.
            ASSERT_FALSE(write_wav(path, written).has_value());
            const WavReadResult read = read_wav(path);
            ASSERT_TRUE(read.audio.has_value()) << read.error;
            EXPECT_EQ(read.audio->sample_rate, written.sample_rate);
            EXPECT_EQ(read.audio->channels, written.channels);
            EXPECT_EQ(read.audio->format, written.format);
            ASSERT_EQ(read.audio->samples.size(), written.samples.size());
            for (std::size_t index = 0; index < written.samples.size(); ++index) {
                // Allows one step of a 16-bit sample, which covers the rounding of pcm16. Float
                // samples are held to the same bound.
                ASSERT_NEAR(read.audio->samples[index], written.samples[index], 1.0 / 32768.0);
            }
        }
    }
}

TEST(SivaronWavFile, OddChunksBeforeTheDataAreSkippedWithTheirPadding)
{
    const std::vector<float> samples{0.25f, -0.5f};
    // The three bytes of "odd" are followed by one padding byte. A reader that skipped only the
    // stated size would look for the next chunk one byte too early and miss the data.
    const std::string bytes = riff(chunk("fmt ", format_body(1, 1, RATE, 16)) + chunk("LIST", "odd") +
                                   chunk("data", sample_bytes(samples, WavSampleFormat::pcm16)));
    const WavReadResult read = parse_wav(std::vector<char>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(read.audio.has_value()) << read.error;
    ASSERT_EQ(read.audio->samples.size(), 2U);
    EXPECT_NEAR(read.audio->samples[1], -0.5f, 1e-4);
}

// ---- The program over WAV files.

class SivaronWavRun : public testing::Test {
protected:
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Runs the program from `input` with `filters`; the processed audio.
    WavAudio process(const std::string& input, const QStringList& filters)
    {
        // Uses EXPECT because the function returns a value, so a failed step does not end the test
        // here. If nothing could be read, the caller gets an empty WavAudio and is stopped by its
        // own check of the sample count.
        EXPECT_TRUE(write_file(path("in.wav"), input));
        const ProgramRun run = run_program(QStringList{"--input-wav", path("in.wav"), "--output-wav", path("out.wav")} +
                                    filters);
        EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
        const WavReadResult read = read_wav(path("out.wav").toStdString());
        EXPECT_TRUE(read.audio.has_value()) << read.error;
        return read.audio.value_or(WavAudio{});
    }

    // Each test gets a new fixture and with it a new folder. The runs inside one test share it, so
    // in.wav and out.wav are written over from case to case.
    QTemporaryDir folder_;
};

struct FilterCase {
    const char* name;
    QStringList filters;
    double hz;
    double amplitude;
    double lowest_ratio;   // output RMS over input RMS
    double highest_ratio;
};

TEST_F(SivaronWavRun, FiltersShapeTheSignal)
{
    // The bounds follow from the settings. A gain of 20 percent turns 0.5 into 0.1, which lies
    // under the cut of 20 percent, so that case must be silent although its input is loud. A boost
    // of 200 at level 0.1 gives a gain of 1 + 0.9 = 1.9, hence 1.8 to 1.95. A boost of 0 makes the
    // gain follow the level itself, about 0.1 for quiet input and 0.5 for the louder one.
    const std::vector<FilterCase> cases{
        {"no filters keep the sound", {}, 440, 0.5, 0.99, 1.01},
        {"gain scales", {"--gain-percent", "50"}, 440, 0.5, 0.49, 0.51},
        {"zero gain silences", {"--gain-percent", "0"}, 440, 0.5, 0.0, 0.0},
        {"a low tone passes the low-pass", {"--low-pass-hz", "200"}, 50, 0.5, 0.95, 1.05},
        {"a high tone is attenuated", {"--low-pass-hz", "200"}, 5000, 0.5, 0.0, 0.01},
        {"a low-pass at the Nyquist rate is off", {"--low-pass-hz", "24000"}, 15000, 0.5, 0.99, 1.01},
        {"the low-volume cut silences quiet input", {"--low-cut-percent", "20"}, 440, 0.05, 0.0, 0.0},
        {"the low-volume cut keeps loud input", {"--low-cut-percent", "20"}, 440, 0.5, 0.99, 1.01},
        {"the cut follows the gained level", {"--gain-percent", "20", "--low-cut-percent", "20"}, 440, 0.5, 0.0, 0.0},
        {"no filters keep quiet input", {}, 440, 0.1, 0.99, 1.01},
        {"a boost of 100 keeps quiet input", {"--dynamic-boost-percent", "100"}, 440, 0.1, 0.99, 1.01},
        {"a boost above 100 lifts quiet input", {"--dynamic-boost-percent", "200"}, 440, 0.1, 1.8, 1.95},
        {"a boost below 100 lowers quiet input", {"--dynamic-boost-percent", "0"}, 440, 0.1, 0.09, 0.11},
        {"a boost below 100 lowers loud input less", {"--dynamic-boost-percent", "0"}, 440, 0.5, 0.45, 0.55},
        // The envelope sags a little between peaks, so full scale moves a trace.
        {"the boost barely touches full scale", {"--dynamic-boost-percent", "300"}, 440, 0.999, 0.98, 1.03},
        {"the lowering barely touches full scale", {"--dynamic-boost-percent", "0"}, 440, 0.999, 0.97, 1.01},
    };
    // Every case runs four times, in both sample formats and with one and two channels, since the
    // filters must act alike on each and the output must keep the shape of the input.
    for (const FilterCase& filter : cases) {
        for (const WavSampleFormat format : {WavSampleFormat::pcm16, WavSampleFormat::float32}) {
            for (const int channels : {1, 2}) {
                SCOPED_TRACE(testing::Message() << filter.name << ", channels " << channels << ", float "
                                                << (format == WavSampleFormat::float32));
                const std::vector<float> input = tone(filter.hz, filter.amplitude, channels);
                const WavAudio output = process(wav_file_bytes(input, channels, format), filter.filters);
                EXPECT_EQ(output.sample_rate, RATE);
                EXPECT_EQ(output.channels, channels);
                EXPECT_EQ(output.format, format);
                // Stops here on a wrong length, so the ratio below is never taken from an empty or
                // shortened output.
                ASSERT_EQ(output.samples.size(), input.size());
                const double ratio = settled_rms(output.samples) / settled_rms(input);
                EXPECT_GE(ratio, filter.lowest_ratio);
                EXPECT_LE(ratio, filter.highest_ratio);
            }
        }
    }
}

struct MalformedCase {
    const char* name;
    std::string bytes;
};

// Overwrites the four size bytes that follow "RIFF" with a size that need not fit the content. The
// bytes are taken by value, so the caller's own file stays as it was.
std::string with_riff_size(std::string bytes, std::uint32_t size)
{
    std::string field;
    put_u32(field, size);
    return bytes.replace(4, 4, field);
}

TEST_F(SivaronWavRun, MalformedFilesFailWithOneLineAndNoOutput)
{
    const std::string good_data = chunk("data", sample_bytes({0.1f, 0.2f}, WavSampleFormat::pcm16));
    const std::string good_format = chunk("fmt ", format_body(1, 1, RATE, 16));
    // A correct file of 48 bytes: a 12-byte header, 24 bytes of format chunk and 12 of data chunk.
    // Several cases damage one thing in it and leave the rest right.
    const std::string good = riff(good_format + good_data);
    std::string bad_align = format_body(1, 2, RATE, 16);
    // Offset 12 is the low byte of the block alignment. Two channels of 16 bits need 4, so 3
    // contradicts the other fields.
    bad_align[12] = 3;
    // 0xFFFE marks the extensible format, which adds 24 bytes to the basic 16. The sub-format
    // begins at offset 24, and the 1 put there is the tag for PCM.
    std::string extensible_24 = format_body(0xFFFE, 1, RATE, 24);
    extensible_24 += std::string(24, '\0');
    extensible_24[24] = 1;
    // The damage lies in numbers that disagree. The file cut inside the data still claims 40 bytes
    // after its first eight but has only 38. The overlong chunk states a size of 0x7FFFFFFF and
    // holds two bytes. Six bytes of 16-bit stereo are one and a half frames, while for three
    // channels they are one whole frame, so there the channel count is the odd thing out.
    const std::vector<MalformedCase> cases{
        {"empty file", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"header cut short", good.substr(0, 10)},
        {"RIFF size beyond the file", with_riff_size(good, 4096)},
        {"file cut inside the data", with_riff_size(good.substr(0, good.size() - 2), static_cast<std::uint32_t>(good.size() - 8))},
        {"chunk longer than the file", riff(good_format + "data" + std::string("\xff\xff\xff\x7f", 4) + "ab")},
        {"format chunk too short", riff(chunk("fmt ", format_body(1, 1, RATE, 16).substr(0, 14)) + good_data)},
        {"8-bit samples", riff(chunk("fmt ", format_body(1, 1, RATE, 8)) + good_data)},
        {"24-bit extensible", riff(chunk("fmt ", extensible_24) + good_data)},
        {"three channels", riff(chunk("fmt ", format_body(1, 3, RATE, 16)) + chunk("data", std::string(6, '\0')))},
        {"zero sample rate", riff(chunk("fmt ", format_body(1, 1, 0, 16)) + good_data)},
        {"block alignment off", riff(chunk("fmt ", bad_align) + good_data)},
        {"data before format", riff(good_data + good_format)},
        {"no data chunk", riff(good_format)},
        {"no format chunk", riff(chunk("LIST", "info"))},
        {"half a frame of data", riff(chunk("fmt ", format_body(1, 2, RATE, 16)) + chunk("data", std::string(6, '\0')))},
    };
    for (const MalformedCase& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        // Cleared before each run, so the check at the end speaks about this run and not about a
        // file that was there earlier.
        QFile::remove(path("out.wav"));
        ASSERT_TRUE(write_file(path("in.wav"), malformed.bytes));
        const ProgramRun run = run_program({"--input-wav", path("in.wav"), "--output-wav", path("out.wav")});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.startsWith("Sivaron: malformed WAV file: ")) << run.err.toStdString();
        // Exactly one newline means one line of explanation, with no library messages around it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.wav")));
    }
}

TEST_F(SivaronWavRun, MissingInputAndUnwritableOutputFail)
{
    // The input is a valid file with a single sample, so the second case can fail only because the
    // folder for its output does not exist.
    ASSERT_TRUE(write_file(path("in.wav"), wav_file_bytes({0.1f}, 1, WavSampleFormat::pcm16)));
    const std::vector<QStringList> cases{
        {"--input-wav", path("missing.wav"), "--output-wav", path("out.wav")},
        {"--input-wav", path("in.wav"), "--output-wav", path("no-such-folder/out.wav")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = run_program(arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.startsWith("Sivaron: ")) << run.err.toStdString();
    }
}

// ---- The command line.

TEST(SivaronCommandLine, BadOptionsExitWithTwo)
{
    // The numeric cases sit just outside their ranges, such as 101 for the gain, 51 for the cut
    // and 24001 for the low-pass. Others give an option twice, leave out its value, name only one
    // of the two WAV files, or mix modes that exclude each other. All of them must be refused with
    // code 2, which sets a wrong command line apart from the code 1 of a failed run.
    const std::vector<QStringList> cases{
        {},
        {"--bogus"},
        {"--list-devices-json", "--bogus"},
        {"--capture-name"},
        {"--capture-name", ""},
        {"--capture-name", "A", "--capture-name", "B"},
        // A blank device name could never be found: no need to start the audio library.
        {"--capture-name", " \t "},
        {"--capture-name", "A", "--output-name", "  "},
        {"--capture-name", "A", "--gain-percent", "101"},
        {"--capture-name", "A", "--gain-percent", "-1"},
        {"--capture-name", "A", "--gain-percent", "5x"},
        {"--capture-name", "A", "--gain-percent", "7.5"},
        {"--capture-name", "A", "--low-cut-percent", "51"},
        {"--capture-name", "A", "--low-pass-hz", "24001"},
        {"--capture-name", "A", "--dynamic-boost-percent", "301"},
        {"--capture-name", "A", "--dynamic-boost-percent"},
        {"--input-wav", "in.wav"},
        {"--output-wav", "out.wav"},
        {"--input-wav", "in.wav", "--output-wav", "out.wav", "--capture-name", "A"},
        {"--list-devices-json", "--capture-name", "A"},
        {"--list-devices-json=yes"},
        {"stray"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = run_program(arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(run.err.startsWith("Sivaron: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

TEST(SivaronCommandLine, ValuesMayFollowAnEqualsSign)
{
    const QTemporaryDir folder;
    const QString input = QDir(folder.path()).filePath("in.wav");
    const QString output = QDir(folder.path()).filePath("out.wav");
    ASSERT_TRUE(write_file(input, wav_file_bytes(tone(440, 0.5, 1, 0.05), 1, WavSampleFormat::float32)));
    // A gain of 0 makes the result easy to tell: had the value after the equals sign been ignored,
    // the tone would come through and the level below would not be exactly zero.
    const ProgramRun run = run_program({"--input-wav=" + input, "--output-wav=" + output, "--gain-percent=0"});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const WavReadResult read = read_wav(output.toStdString());
    ASSERT_TRUE(read.audio.has_value()) << read.error;
    EXPECT_EQ(settled_rms(read.audio->samples), 0.0);
}

// ---- Devices.

TEST(SivaronDevices, ListingPrintsAJsonArrayOfNamesAndNothingOnStandardError)
{
    const ProgramRun run = run_program({"--list-devices-json"});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    // An empty array passes as well, since a machine may have no sound devices. The loop then has
    // nothing to check.
    ASSERT_TRUE(document.isArray());
    for (const QJsonValue& name : document.array()) {
        EXPECT_TRUE(name.isString());
        EXPECT_FALSE(name.toString().trimmed().isEmpty());
    }
    // The sound libraries' start-up noise stays out of the error output.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(SivaronDevices, AnUnknownDeviceIsOneLineAndAFailedStart)
{
    // The second case asks for the default capture device first. On a machine without one the
    // program may fail there instead of at the output name, and the same single line and code 1
    // are expected.
    const std::vector<QStringList> cases{
        {"--capture-name", "No Such Capture Device 7f3a"},
        {"--capture-name", "default", "--output-name", "No Such Output Device 7f3a"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = run_program(arguments);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.startsWith("Sivaron: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

// ALSA's null device captures silence and swallows playback: enough to open
// both streams on a machine without a sound card.
TEST(SivaronDevices, BridgesUntilAskedToEndThenExitsCleanly)
{
    const QTemporaryDir home;
    // ALSA reads .asoundrc from the home folder, and the exclamation mark makes this entry replace
    // the system's own default device instead of adding to it. The folder is a temporary one, so
    // the user's real settings are left alone.
    ASSERT_TRUE(write_file(QDir(home.path()).filePath(".asoundrc"), "pcm.!default {\n  type null\n}\n"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    OndrelProcess process({"--capture-name", "default", "--gain-percent", "80", "--low-cut-percent", "5",
                           "--low-pass-hz", "200", "--dynamic-boost-percent", "100"},
                          sivaron_path(), environment);
    if (!process.wait_for_output("Sivaron: bridging", 10s)) {
        // Gives the program time to finish its error message, so that the reason given for
        // skipping is complete.
        process.wait_for_exit(5s);
        GTEST_SKIP() << "no capture device named default here: " << process.standard_error().toStdString();
    }
    // Leaves the bridge running for a moment. A program that opened its streams and then ended by
    // itself would be caught by the next check.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(process.running());
    process.process().terminate();
    ASSERT_TRUE(process.wait_for_exit(5s));
    // Together with code 0 this shows that the program handled the request to end and returned by
    // itself, and was not cut off by the signal.
    EXPECT_EQ(process.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.process().exitCode(), 0) << process.standard_error().toStdString();
}

}  // namespace
}  // namespace orv::sivaron

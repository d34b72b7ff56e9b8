/*
 * Converts between WAV bytes and interleaved float samples. Reading loads the whole file into
 * memory, then parse_wav walks the chunks: the format chunk must come first, since the data chunk
 * is checked and decoded with it, and the first data chunk ends the walk. Writing encodes all
 * samples before it builds the header, because the header holds the data size. Numbers are put
 * together and taken apart byte by byte, so the result does not depend on the machine's byte
 * order.
 */
#include "sivaron/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace orv::sivaron {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// Also keeps the byte rate of any parsed file within 32 bits when it is written back: at most
// 768000 * 8 = 6144000.
constexpr std::uint32_t MAX_SAMPLE_RATE = 768000;

// Little-endian reads at a position the caller has already bounds-checked.
std::uint16_t u16_at(const std::vector<char>& bytes, std::size_t at)
{
    // The casts to unsigned char stop bytes from 0x80 up from being sign-extended where char is
    // signed. Bytes 0x80 0xBB give 0xBB80, which is 48000.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t u32_at(const std::vector<char>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(u16_at(bytes, at)) | (static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16);
}

bool tag_at(const std::vector<char>& bytes, std::size_t at, const char* tag)
{
    // Compares exactly four bytes with no terminator, so the caller must know that four bytes
    // exist at `at`.
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

WavReadResult failure(std::string error)
{
    return WavReadResult{std::nullopt, "malformed WAV file: " + std::move(error)};
}

struct FormatChunk {
    WavSampleFormat format = WavSampleFormat::pcm16;
    int channels = 0;
    std::uint32_t sample_rate = 0;
    std::size_t block_align = 0;
};

// The format of a "fmt " chunk of `size` bytes at `at`, or the reason it is unusable.
std::optional<FormatChunk> read_format(const std::vector<char>& bytes, std::size_t at, std::size_t size,
                                       std::string& error)
{
    // The fixed fields end with the bit depth at offset 14, so 16 bytes cover every read except
    // the extensible one.
    if (size < 16) {
        error = "the format chunk is shorter than 16 bytes";
        return std::nullopt;
    }
    std::uint16_t tag = u16_at(bytes, at);
    const std::uint16_t bits = u16_at(bytes, at + 14);
    if (tag == FORMAT_EXTENSIBLE) {
        // cbSize(2) validBits(2) channelMask(4), then the sub-format GUID whose
        // first two bytes carry the plain format tag.
        if (size < 40) {
            error = "the extensible format chunk is shorter than 40 bytes";
            return std::nullopt;
        }
        // The sub-format starts at 16 + 2 + 2 + 4 = 24. Replacing the tag lets extensible files go
        // through the same format test as plain ones.
        tag = u16_at(bytes, at + 24);
    }
    FormatChunk format;
    format.channels = u16_at(bytes, at + 2);
    format.sample_rate = u32_at(bytes, at + 4);
    format.block_align = u16_at(bytes, at + 12);
    if (tag == FORMAT_PCM && bits == 16) {
        format.format = WavSampleFormat::pcm16;
    } else if (tag == FORMAT_FLOAT && bits == 32) {
        format.format = WavSampleFormat::float32;
    } else {
        error = "only 16-bit PCM and 32-bit float samples are supported (format " + std::to_string(tag) + ", " +
                std::to_string(bits) + " bits)";
        return std::nullopt;
    }
    if (format.channels != 1 && format.channels != 2) {
        error = "only mono and stereo are supported, not " + std::to_string(format.channels) + " channels";
        return std::nullopt;
    }
    if (format.sample_rate == 0 || format.sample_rate > MAX_SAMPLE_RATE) {
        error = "sample rate " + std::to_string(format.sample_rate) + " is out of range";
        return std::nullopt;
    }
    // Stereo 16-bit must give 2 * (16 / 8) = 4. A match means that samples lie back to back, as
    // decode_samples expects, and that the value is never zero, which parse_wav needs for its
    // remainder test.
    if (format.block_align != static_cast<std::size_t>(format.channels) * (bits / 8)) {
        error = "block alignment " + std::to_string(format.block_align) + " does not match the format";
        return std::nullopt;
    }
    return format;
}

// The caller has checked that `size` bytes exist at `at` and form whole frames. Channels stay
// interleaved in file order.
std::vector<float> decode_samples(const std::vector<char>& bytes, std::size_t at, std::size_t size,
                                  WavSampleFormat format)
{
    std::vector<float> samples;
    if (format == WavSampleFormat::pcm16) {
        samples.reserve(size / 2);
        for (std::size_t offset = 0; offset + 2 <= size; offset += 2) {
            const auto value = static_cast<std::int16_t>(u16_at(bytes, at + offset));
            // The cast to int16_t restores the sign: 0x8000 becomes -32768 and so -1.0, while
            // 16384 becomes 0.5. The largest value, 32767, stays just below 1.0.
            samples.push_back(static_cast<float>(value) / 32768.0f);
        }
        return samples;
    }
    samples.reserve(size / 4);
    for (std::size_t offset = 0; offset + 4 <= size; offset += 4) {
        const std::uint32_t raw = u32_at(bytes, at + offset);
        float value = 0;
        // Copies the bit pattern; a numeric cast would convert the integer's value instead.
        std::memcpy(&value, &raw, sizeof value);
        samples.push_back(std::isfinite(value) ? value : 0.0f);
    }
    return samples;
}

void put_u16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put_u32(std::string& out, std::uint32_t value)
{
    put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string encode_samples(const WavAudio& audio)
{
    std::string data;
    for (const float sample : audio.samples) {
        // NaN and infinities become silence first, since NaN would pass through clamp and has no
        // defined rounding.
        const float value = std::isfinite(sample) ? sample : 0.0f;
        if (audio.format == WavSampleFormat::pcm16) {
            // Clamping before rounding keeps huge floats within the range of long.
            const long scaled = std::lround(std::clamp(value, -1.0f, 1.0f) * 32768.0f);
            // The second clamp is for positive full scale: 1.0 scales to 32768, one more than
            // int16_t holds, and is stored as 32767. -1.0 gives -32768, which fits.
            put_u16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L))));
        } else {
            std::uint32_t raw = 0;
            // Float output keeps finite values as they are, including those beyond full scale.
            std::memcpy(&raw, &value, sizeof raw);
            put_u32(data, raw);
        }
    }
    return data;
}

}  // namespace

WavReadResult parse_wav(const std::vector<char>& bytes)
{
    // The length test comes first so that the tag reads stay inside the buffer.
    if (bytes.size() < 12 || !tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVE")) {
        return failure("not a RIFF/WAVE file");
    }
    // The size field leaves out its own four bytes and the "RIFF" tag, hence the 8: a 48-byte file
    // stores 40. The sum is 64-bit so that a field near the 32-bit limit cannot wrap. Bytes after
    // this end are ignored.
    const std::uint64_t riff_end = std::uint64_t{u32_at(bytes, 4)} + 8;
    if (riff_end > bytes.size()) {
        return failure("the RIFF size says " + std::to_string(riff_end) + " bytes but the file has " +
                       std::to_string(bytes.size()));
    }
    std::optional<FormatChunk> format;
    std::size_t at = 12;
    // Each pass needs a full 8-byte chunk header; a shorter tail ends the walk. A 16-byte format
    // chunk at 12 puts the next header at 12 + 8 + 16 = 36.
    while (at + 8 <= riff_end) {
        const std::uint64_t size = u32_at(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > riff_end) {
            return failure("a chunk runs past the end of the file");
        }
        // The cast loses nothing, because the size was just shown to fit inside the buffer.
        const auto length = static_cast<std::size_t>(size);
        if (tag_at(bytes, at, "fmt ")) {
            std::string error;
            format = read_format(bytes, body, length, error);
            if (!format) {
                return failure(error);
            }
        } else if (tag_at(bytes, at, "data")) {
            if (!format) {
                return failure("the data chunk comes before the format chunk");
            }
            // A zero length passes, so a file with an empty data chunk reads as audio without
            // samples.
            if (length % format->block_align != 0) {
                return failure("the data chunk does not hold a whole number of frames");
            }
            return WavReadResult{WavAudio{format->sample_rate, format->channels, format->format,
                                          decode_samples(bytes, body, length, format->format)},
                                 {}};
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1U);
    }
    return failure(format ? "no data chunk" : "no format chunk");
}

WavReadResult read_wav(const std::string& path)
{
    // Binary mode keeps Windows from translating line-end bytes inside the sound data.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return WavReadResult{std::nullopt, "cannot open WAV file '" + path + "'"};
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return WavReadResult{std::nullopt, "cannot read WAV file '" + path + "'"};
    }
    return parse_wav(bytes);
}

std::optional<std::string> write_wav(const std::string& path, const WavAudio& audio)
{
    const std::uint16_t bytes_per_sample = audio.format == WavSampleFormat::pcm16 ? 2 : 4;
    // Encoded before the file is opened, so a result that is too long leaves an existing file
    // untouched.
    const std::string data = encode_samples(audio);
    // RIFF sizes are 32-bit: header (36 bytes after the RIFF size) plus data.
    if (data.size() > std::numeric_limits<std::uint32_t>::max() - 36U) {
        return "the output is too long for a WAV file";
    }
    const auto block_align = static_cast<std::uint16_t>(audio.channels * bytes_per_sample);
    std::string header = "RIFF";
    // 36 is "WAVE" (4), the format chunk with its header (24) and the data chunk's header (8). No
    // pad byte is needed, since samples of 2 or 4 bytes always give an even length.
    put_u32(header, static_cast<std::uint32_t>(36 + data.size()));
    header += "WAVEfmt ";
    put_u32(header, 16);
    put_u16(header, audio.format == WavSampleFormat::pcm16 ? FORMAT_PCM : FORMAT_FLOAT);
    put_u16(header, static_cast<std::uint16_t>(audio.channels));
    put_u32(header, audio.sample_rate);
    // Bytes per second: 48000 Hz with 4-byte frames gives 192000.
    put_u32(header, audio.sample_rate * block_align);
    put_u16(header, block_align);
    put_u16(header, static_cast<std::uint16_t>(bytes_per_sample * 8));
    header += "data";
    put_u32(header, static_cast<std::uint32_t>(data.size()));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so a late write error shows in the test below. A failed open
    // also leaves the stream failed, so that one test covers every step.
    file.close();
    if (!file) {
        return "cannot write WAV file '" + path + "'";
    }
    return std::nullopt;
}

}  // namespace orv::sivaron

/*
 * Turns float haptic frames into little-endian 16-bit samples and streams them to disk behind a
 * header whose sizes are unknown at first. open() reserves the header's place with a zero-frame
 * version, append() converts and counts frames, and finish() seeks back to write the header again
 * from that count. A failed or full append() clears recording_ but leaves the file open, so
 * finish() can still complete what was recorded.
 */
#include "ondrel/wav_recorder.h"

#include "ondrel/render_voice.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv::ondrel {

namespace {

constexpr std::uint16_t PCM_FORMAT = 1;
constexpr std::uint16_t BITS_PER_SAMPLE = 16;
constexpr std::uint32_t FORMAT_CHUNK_BYTES = 16;

void put_text(std::vector<char>& bytes, const char (&text)[5])
{
    // Four characters only: the literal's closing NUL must not enter the chunk tag.
    bytes.insert(bytes.end(), text, text + 4);
}

template <typename Number>
void put_little_endian(std::vector<char>& bytes, Number value)
{
    for (std::size_t index = 0; index < sizeof(Number); ++index) {
        bytes.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * index)) & 0xFFU));
    }
}

std::int16_t pcm16(float sample)
{
    // std::clamp lets NaN through and std::lround has no defined result for it, so NaN becomes
    // silence. Otherwise 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384.
    if (std::isnan(sample)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
}

std::string file_error(const QFile& file)
{
    return file.errorString().toStdString();
}

}  // namespace

std::vector<char> wav_header(std::uint64_t frames)
{
    // The cap keeps both 32-bit sizes from wrapping: 536870907 frames make 4294967256 data bytes,
    // and 36 more still fit.
    const auto data_bytes = static_cast<std::uint32_t>(std::min(frames, WavRecorder::MAX_FRAMES) *
                                                       WavRecorder::BYTES_PER_FRAME);
    std::vector<char> bytes;
    bytes.reserve(WavRecorder::HEADER_BYTES);
    put_text(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 100 frames give 800 data bytes
    // and 836 here.
    put_little_endian(bytes, static_cast<std::uint32_t>(WavRecorder::HEADER_BYTES - 8 + data_bytes));
    put_text(bytes, "WAVE");
    put_text(bytes, "fmt ");
    put_little_endian(bytes, FORMAT_CHUNK_BYTES);
    put_little_endian(bytes, PCM_FORMAT);
    put_little_endian(bytes, static_cast<std::uint16_t>(HAPTIC_CHANNELS));
    put_little_endian(bytes, static_cast<std::uint32_t>(HAPTIC_SAMPLE_RATE));
    put_little_endian(bytes, static_cast<std::uint32_t>(HAPTIC_SAMPLE_RATE * WavRecorder::BYTES_PER_FRAME));
    put_little_endian(bytes, static_cast<std::uint16_t>(WavRecorder::BYTES_PER_FRAME));
    put_little_endian(bytes, BITS_PER_SAMPLE);
    put_text(bytes, "data");
    put_little_endian(bytes, data_bytes);
    return bytes;
}

std::unique_ptr<WavRecorder> WavRecorder::open(const std::string& path, std::string& error)
{
    auto file = std::make_unique<QFile>(QString::fromStdString(path));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file_error(*file);
        return nullptr;
    }
    const std::vector<char> header = wav_header(0);
    if (file->write(header.data(), static_cast<qint64>(header.size())) != static_cast<qint64>(header.size())) {
        error = file_error(*file);
        return nullptr;
    }
    return std::unique_ptr<WavRecorder>(new WavRecorder(path, std::move(file)));
}

std::optional<std::string> WavRecorder::append(std::span<const float> interleaved)
{
    if (!recording_) {
        return std::nullopt;
    }
    // Whole frames only: ten floats make two frames, and the last two floats are dropped.
    const std::uint64_t offered = interleaved.size() / HAPTIC_CHANNELS;
    const std::uint64_t taken = std::min(offered, MAX_FRAMES - frames_);
    bytes_.clear();
    for (const float sample : interleaved.first(taken * HAPTIC_CHANNELS)) {
        put_little_endian(bytes_, static_cast<std::uint16_t>(pcm16(sample)));
    }
    // On a short write frames_ stays as it was, so the final header counts only the blocks written
    // before this one.
    if (file_->write(bytes_.data(), static_cast<qint64>(bytes_.size())) != static_cast<qint64>(bytes_.size())) {
        return stop_with("cannot write the haptics recording " + path_ + ": " + file_error(*file_));
    }
    frames_ += taken;
    if (taken < offered) {
        return stop_with("the haptics recording " + path_ + " is full (a WAV file holds at most 4 GiB); "
                         "it ends here");
    }
    return std::nullopt;
}

std::optional<std::string> WavRecorder::finish()
{
    if (!file_->isOpen()) {
        return std::nullopt;
    }
    recording_ = false;
    const std::vector<char> header = wav_header(frames_);
    // The header has the same length as the placeholder, so no sample is overwritten. Flushing
    // here brings out buffered write errors while they can still be reported.
    const bool written = file_->seek(0) &&
                         file_->write(header.data(), static_cast<qint64>(header.size())) ==
                             static_cast<qint64>(header.size()) &&
                         file_->flush();
    std::optional<std::string> error;
    if (!written) {
        error = "cannot finish the haptics recording " + path_ + ": " + file_error(*file_);
    }
    // Closed even after a failure, which makes a second finish() return at once.
    file_->close();
    return error;
}

std::optional<std::string> WavRecorder::stop_with(std::string error)
{
    recording_ = false;
    return error;
}

}  // namespace orv::ondrel

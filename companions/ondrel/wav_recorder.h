#pragma once

#include <QFile>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::ondrel {

// Records the four-channel haptic stream as a 16-bit PCM WAV file at 48 kHz.
// The header's sizes are written when the recording is finished; until then
// they read as empty. A RIFF file cannot hold more than 4 GiB (about three
// hours of this stream): the recording ends there, with an error.
// Threading: not synchronised; owned and used by one thread.
class WavRecorder {
public:
    static constexpr std::uint32_t HEADER_BYTES = 44;
    static constexpr std::uint32_t BYTES_PER_FRAME = 8;  // four 16-bit samples
    static constexpr std::uint64_t MAX_FRAMES = (0xFFFFFFFFULL - (HEADER_BYTES - 8)) / BYTES_PER_FRAME;

    // Creates or truncates the file. Returns nothing and sets `error` when it
    // cannot be written.
    static std::unique_ptr<WavRecorder> open(const std::string& path, std::string& error);

    // Appends interleaved four-channel frames, each sample limited to -1..1.
    // Returns why not, once, when the file refuses them or is full; from then
    // on nothing more is written.
    std::optional<std::string> append(std::span<const float> interleaved);
    // Writes the header's sizes and closes the file; returns why that failed.
    // Nothing is appended afterwards.
    std::optional<std::string> finish();

    std::uint64_t frames() const { return frames_; }
    bool recording() const { return recording_; }
    const std::string& path() const { return path_; }

private:
    WavRecorder(std::string path, std::unique_ptr<QFile> file) : path_(std::move(path)), file_(std::move(file)) {}

    std::optional<std::string> stop_with(std::string error);

    std::string path_;
    std::unique_ptr<QFile> file_;
    std::uint64_t frames_ = 0;
    bool recording_ = true;
    std::vector<char> bytes_;  // kept between calls so appending does not allocate each time
};

// The 44-byte header of a 16-bit PCM WAV file of four channels at 48 kHz
// holding `frames` frames.
std::vector<char> wav_header(std::uint64_t frames);

}  // namespace orv::ondrel

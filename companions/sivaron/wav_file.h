#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::sivaron {

enum class WavSampleFormat { pcm16, float32 };

// A whole WAV file's sound as interleaved floats in [-1, 1] (16-bit PCM is
// scaled by 1/32768). Threading: plain value.
struct WavAudio {
    std::uint32_t sample_rate = 0;
    int channels = 0;  // 1 or 2
    WavSampleFormat format = WavSampleFormat::pcm16;
    std::vector<float> samples;  // channels values per frame
};

struct WavReadResult {
    std::optional<WavAudio> audio;
    std::string error;  // set when `audio` is empty
};

// Reads a RIFF/WAVE file of 16-bit PCM or 32-bit float (plain or
// WAVE_FORMAT_EXTENSIBLE), mono or stereo. Every chunk length is checked
// against the file: a malformed or unsupported file is an error, never a
// partial read. Non-finite float samples read as silence.
WavReadResult read_wav(const std::string& path);

// Decodes the bytes of a WAV file (read_wav without the file).
WavReadResult parse_wav(const std::vector<char>& bytes);

// Writes `audio` in its own sample format; floats outside [-1, 1] are
// clamped for 16-bit PCM. Returns the error, or nothing on success.
std::optional<std::string> write_wav(const std::string& path, const WavAudio& audio);

}  // namespace orv::sivaron

// A WAV file as Sivaron's file mode reads it: decoded, written back in its
// own format (which must give the same sound), and run through the signal
// chain from file to file, whose output must be a readable WAV of the same
// shape with every sample inside full scale.
#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "sivaron/signal_chain.h"
#include "sivaron/wav_file.h"
#include "sivaron/wav_processing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using orv::fuzz::expect;
namespace sivaron = orv::sivaron;

// Every stage of the chain at work: gain, cut, low-pass and a boost.
constexpr sivaron::SignalChainSettings WORKING_CHAIN{80, 5, 4000, 220};

void check_audio(const sivaron::WavAudio& audio)
{
    expect(audio.channels == 1 || audio.channels == 2, "a WAV file has an odd channel count");
    expect(audio.sample_rate > 0, "a WAV file has no sample rate");
    expect(audio.samples.size() % static_cast<std::size_t>(audio.channels) == 0, "a WAV file ends mid-frame");
    for (const float sample : audio.samples) {
        expect(std::isfinite(sample), "a decoded sample is not finite");
    }
}

bool same_shape(const sivaron::WavAudio& a, const sivaron::WavAudio& b)
{
    return a.sample_rate == b.sample_rate && a.channels == b.channels && a.format == b.format &&
           a.samples.size() == b.samples.size();
}

void check_written_copy_reads_the_same(const sivaron::WavAudio& audio)
{
    const std::string path = orv::fuzz::ScratchFolder::instance().path_of("copy.wav");
    const std::optional<std::string> error = sivaron::write_wav(path, audio);
    expect(!error, "a decoded WAV cannot be written", error.value_or(""));
    const sivaron::WavReadResult copy = sivaron::read_wav(path);
    expect(copy.audio.has_value(), "a written WAV cannot be read", copy.error);
    expect(same_shape(*copy.audio, audio) && copy.audio->samples == audio.samples,
           "a written WAV reads back changed");
}

void check_processed_file(const std::string& input, const sivaron::WavAudio& audio)
{
    const std::string output = orv::fuzz::ScratchFolder::instance().path_of("processed.wav");
    const std::optional<std::string> error = sivaron::process_wav_file(input, output, WORKING_CHAIN);
    expect(!error, "a readable WAV cannot be processed", error.value_or(""));
    const sivaron::WavReadResult processed = sivaron::read_wav(output);
    expect(processed.audio.has_value(), "a processed WAV cannot be read", processed.error);
    expect(same_shape(*processed.audio, audio), "processing changed the WAV's shape");
    for (const float sample : processed.audio->samples) {
        expect(sample >= -1.0F && sample <= 1.0F, "a processed sample leaves full scale");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    const sivaron::WavReadResult read = sivaron::parse_wav(bytes);
    expect(read.audio.has_value() == read.error.empty(), "a WAV reading has both or neither of audio and error");
    if (!read.audio) {
        return 0;
    }
    check_audio(*read.audio);
    check_written_copy_reads_the_same(*read.audio);
    const std::string input = orv::fuzz::ScratchFolder::instance().write("input.wav", data, size);
    check_processed_file(input, *read.audio);
    return 0;
}

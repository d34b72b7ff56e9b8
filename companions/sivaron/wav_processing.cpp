/*
 * Filters a WAV file in memory: read, process, write. The input is read in full before the output
 * is opened, and the first error is returned.
 */
#include "sivaron/wav_processing.h"

#include "sivaron/wav_file.h"

namespace orv::sivaron {

std::optional<std::string> process_wav_file(const std::string& input_path, const std::string& output_path,
                                            const SignalChainSettings& settings)
{
    WavReadResult read = read_wav(input_path);
    if (!read.audio) {
        return read.error;
    }
    WavAudio& audio = *read.audio;
    SignalChain chain(settings, audio.sample_rate, audio.channels);
    chain.process(audio.samples);
    return write_wav(output_path, audio);
}

}  // namespace orv::sivaron

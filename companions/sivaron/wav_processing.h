#pragma once

#include "sivaron/signal_chain.h"

#include <optional>
#include <string>

namespace orv::sivaron {

// Runs the whole of `input_path` through the signal chain and writes the
// result to `output_path` with the same sample rate, channel count and sample
// format. Returns the error, or nothing on success. Threading: blocks.
std::optional<std::string> process_wav_file(const std::string& input_path, const std::string& output_path,
                                            const SignalChainSettings& settings);

}  // namespace orv::sivaron

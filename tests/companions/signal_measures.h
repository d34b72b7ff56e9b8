#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orv::ondrel::test {

// One channel of an interleaved four-channel stream.
std::vector<float> channel_of(std::span<const float> interleaved, std::size_t channel);

// The amplitude of the `hz` component of `signal` at 48 kHz (a single DFT bin
// evaluated with the Goertzel recurrence): a sine of amplitude A at `hz`
// reads A when the signal holds whole cycles of it.
double amplitude_at(std::span<const float> signal, double hz);

double rms_of(std::span<const float> signal);
double peak_of(std::span<const float> signal);

// The whole-Hz frequency between lo and hi with the largest amplitude.
double loudest_hz(std::span<const float> signal, int lo_hz, int hi_hz);

}  // namespace orv::ondrel::test

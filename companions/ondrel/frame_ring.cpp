/*
 * Passes samples between two threads through two ever-growing counters, each stored by one side
 * only after its copying is done.
 */
#include "ondrel/frame_ring.h"

#include <algorithm>
#include <bit>

namespace orv::ondrel {

// A power-of-two size lets `& mask_` stand in for a modulo: 1000 becomes 1024 with mask 1023, and
// 0 becomes 1.
FrameRing::FrameRing(std::size_t capacity)
    : samples_(std::bit_ceil(std::max<std::size_t>(capacity, 1))), mask_(samples_.size() - 1)
{
}

bool FrameRing::push(std::span<const float> samples) noexcept
{
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Written 1030 and read 1000 in 1024 slots leave room for 994.
    const std::uint64_t room = samples_.size() - (written - read_.load(std::memory_order_acquire));
    if (room < samples.size()) {
        dropped_.fetch_add(samples.size(), std::memory_order_relaxed);
        return false;
    }
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples_[static_cast<std::size_t>(written + index) & mask_] = samples[index];
    }
    // Released after the copies, so a reader that sees the new count also sees the samples.
    written_.store(written + samples.size(), std::memory_order_release);
    return true;
}

void FrameRing::pop_into(std::vector<float>& out)
{
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    for (std::uint64_t at = read; at < written; ++at) {
        out.push_back(samples_[static_cast<std::size_t>(at) & mask_]);
    }
    // Frees the slots only once they have been copied out; earlier, push could overwrite them.
    read_.store(written, std::memory_order_release);
}

}  // namespace orv::ondrel

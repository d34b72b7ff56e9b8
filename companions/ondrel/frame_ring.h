#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv::ondrel {

// Carries rendered samples from the audio callback to the thread that writes
// them to a file, without a lock: a fixed ring the callback writes into and
// the other thread reads from. When the reader falls behind and the ring is
// full, the newest block is dropped whole (and counted), never waited for, so
// what is read is always made of whole blocks (whole frames).
// Threading: one writer thread (push) and one reader thread (pop_into);
// dropped() may be read from either.
class FrameRing {
public:
    // Room for at least `capacity` samples; allocated here, never later.
    explicit FrameRing(std::size_t capacity);

    // Copies all of `samples` when there is room for them, none otherwise;
    // returns whether they were placed.
    bool push(std::span<const float> samples) noexcept;
    // Appends everything waiting to `out` (which may grow: reader side only).
    void pop_into(std::vector<float>& out);
    // Samples the writer could not place since the start.
    std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::vector<float> samples_;
    std::size_t mask_;
    std::atomic<std::uint64_t> written_{0};  // advanced by the writer only
    std::atomic<std::uint64_t> read_{0};     // advanced by the reader only
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace orv::ondrel

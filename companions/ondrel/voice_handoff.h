#pragma once

#include "ondrel/render_voice.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace orv::ondrel {

// Hands the newest voice set from the event thread to the audio callback
// without a lock: three sets, one being written, one being read and one
// waiting in between; publishing swaps the written set with the waiting one,
// and the reader swaps the waiting one in when it is newer. So the reader
// always holds a complete set, never waits, and skips sets it was too slow
// to see. Threading: one producer thread (back, publish) and one consumer
// thread (latest); the two may be the same.
class VoiceHandoff {
public:
    VoiceHandoff();

    // The set to fill before publishing; only the producer touches it.
    RenderVoiceSet& back() { return sets_[back_]; }
    // Makes the back set the newest one, stamped with the next generation.
    void publish() noexcept;
    // The newest published set (an empty set before the first). Stays valid
    // and unchanged until the consumer's next call.
    const RenderVoiceSet& latest() noexcept;

private:
    static constexpr std::uint8_t FRESH = 0x4;
    static constexpr std::uint8_t INDEX_MASK = 0x3;

    std::array<RenderVoiceSet, 3> sets_{};
    // The waiting set's index, with FRESH while the consumer has not taken it.
    std::atomic<std::uint8_t> middle_;
    std::uint8_t back_;  // producer's own
    std::uint64_t published_ = 0;   // producer's own
    std::uint8_t front_;  // consumer's own
};

}  // namespace orv::ondrel

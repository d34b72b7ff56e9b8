#include "ondrel/voice_handoff.h"

namespace orv::ondrel {

VoiceHandoff::VoiceHandoff() : middle_(1), back_(2), front_(0)
{
    static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
}

void VoiceHandoff::publish() noexcept
{
    sets_[back_].generation = ++published_;
    // Release: the set's contents are visible before its index is.
    const std::uint8_t previous = middle_.exchange(static_cast<std::uint8_t>(back_ | FRESH), std::memory_order_acq_rel);
    back_ = previous & INDEX_MASK;
}

const RenderVoiceSet& VoiceHandoff::latest() noexcept
{
    if ((middle_.load(std::memory_order_relaxed) & FRESH) != 0) {
        // Acquire: the contents of the set taken are seen whole.
        const std::uint8_t taken = middle_.exchange(front_, std::memory_order_acq_rel);
        front_ = taken & INDEX_MASK;
    }
    return sets_[front_];
}

}  // namespace orv::ondrel

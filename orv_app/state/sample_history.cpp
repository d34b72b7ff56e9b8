/*
 * Keeps graph samples in a ring and copies them out in time order.
 */
#include "state/sample_history.h"

namespace orv {

void SampleHistory::append(float sample)
{
    if (size_ < SAMPLE_HISTORY_CAPACITY) {
        ring_[(oldest_ + size_) % SAMPLE_HISTORY_CAPACITY] = sample;
        ++size_;
        return;
    }
    // Once full, the oldest slot takes the new sample: overwriting slot 0 makes slot 1 the oldest.
    ring_[oldest_] = sample;
    oldest_ = (oldest_ + 1) % SAMPLE_HISTORY_CAPACITY;
}

std::vector<float> SampleHistory::samples() const
{
    std::vector<float> ordered;
    ordered.reserve(size_);
    for (std::size_t offset = 0; offset < size_; ++offset) {
        ordered.push_back(ring_[(oldest_ + offset) % SAMPLE_HISTORY_CAPACITY]);
    }
    return ordered;
}

}  // namespace orv

#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace orv {

// The newest samples of one graph, at most SAMPLE_HISTORY_CAPACITY of them,
// in a fixed ring: appending never allocates and the oldest sample is
// overwritten once the ring is full, so memory stays constant however long
// the program runs.
inline constexpr std::size_t SAMPLE_HISTORY_CAPACITY = 144;

class SampleHistory {
public:
    void append(float sample);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Oldest first.
    std::vector<float> samples() const;

private:
    std::array<float, SAMPLE_HISTORY_CAPACITY> ring_{};
    std::size_t oldest_ = 0;
    std::size_t size_ = 0;
};

}  // namespace orv

#include "common/receiver_event_queue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace orv {

void ReceiverEventQueue::push(ReceiverEvent event)
{
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<ReceiverEvent> ReceiverEventQueue::take(int max_events)
{
    std::vector<ReceiverEvent> taken;
    if (max_events <= 0) {
        return taken;
    }
    const std::lock_guard lock(mutex_);
    const auto count = std::min(events_.size(), static_cast<std::size_t>(max_events));
    const auto end = events_.begin() + static_cast<std::ptrdiff_t>(count);
    taken.assign(std::make_move_iterator(events_.begin()), std::make_move_iterator(end));
    events_.erase(events_.begin(), end);
    return taken;
}

}  // namespace orv

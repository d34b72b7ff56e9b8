/*
 * Events join at the back and leave in batches from the front, and a push fires the wake-up only
 * when it ends an empty spell.
 */
#include "common/receiver_event_queue.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace orv {

void ReceiverEventQueue::push(ReceiverEvent event)
{
    const std::lock_guard lock(mutex_);
    const bool was_empty = events_.empty();
    events_.push_back(std::move(event));
    if (was_empty && wake_) {
        wake_();
    }
}

std::vector<ReceiverEvent> ReceiverEventQueue::take(int max_events)
{
    std::vector<ReceiverEvent> taken;
    if (max_events <= 0) {
        return taken;
    }
    const std::lock_guard lock(mutex_);
    // With 12 events queued and `max_events` 10, the newest 2 stay behind. Later pushes then find
    // the queue non-empty and wake nobody, so the drainer must take again by itself.
    const auto count = std::min(events_.size(), static_cast<std::size_t>(max_events));
    const auto end = events_.begin() + static_cast<std::ptrdiff_t>(count);
    taken.assign(std::make_move_iterator(events_.begin()), std::make_move_iterator(end));
    events_.erase(events_.begin(), end);
    return taken;
}

void ReceiverEventQueue::set_wake(std::function<void()> wake)
{
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

}  // namespace orv

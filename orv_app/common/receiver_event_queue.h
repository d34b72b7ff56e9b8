#pragma once

#include "common/receiver_event.h"

#include <deque>
#include <mutex>
#include <vector>

namespace orv {

// Unbounded first-in first-out queue of receiver events.
// Threading: every member may be called from any thread; one mutex guards the
// queue, so a receiving thread can push while the owner's thread takes.
class ReceiverEventQueue {
public:
    void push(ReceiverEvent event);

    // Up to `max_events` of the oldest events, without waiting. Zero or a
    // negative count takes nothing and leaves the queue as it is.
    std::vector<ReceiverEvent> take(int max_events);

private:
    std::mutex mutex_;
    std::deque<ReceiverEvent> events_;
};

}  // namespace orv

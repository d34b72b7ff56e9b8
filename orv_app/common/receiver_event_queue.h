#pragma once

#include "common/receiver_event.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace orv {

// Unbounded first-in first-out queue of receiver events, with an optional
// wake-up for the thread that drains it.
// Threading: every member may be called from any thread; one mutex guards the
// queue and the wake-up, so a receiving thread can push while the owner's
// thread takes.
class ReceiverEventQueue {
public:
    void push(ReceiverEvent event);

    // Up to `max_events` of the oldest events, without waiting. Zero or a
    // negative count takes nothing and leaves the queue as it is.
    std::vector<ReceiverEvent> take(int max_events);

    // `wake` is called on the pushing thread whenever a push finds the queue
    // empty: once per drain, however many events follow before the next take.
    // It runs under the queue's lock, so it must only post work elsewhere (a
    // queued call, an event) and never call back into the queue. Replacing or
    // clearing it waits for a call in progress, so once `set_wake({})`
    // returns, the old wake-up is never called again.
    void set_wake(std::function<void()> wake);

private:
    std::mutex mutex_;
    std::deque<ReceiverEvent> events_;
    std::function<void()> wake_;
};

}  // namespace orv

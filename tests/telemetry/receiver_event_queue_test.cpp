/*
 * Drives a ReceiverEventQueue on one thread and counts calls of its wake-up callback. A table of
 * short scripts replays pushes and takes against a fresh queue, checking the running count after
 * each step. A second test swaps and then clears the callback between pushes, draining the queue
 * each time so that the next push is one that would wake.
 */
#include "common/receiver_event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

ReceiverEvent status(const std::string& message)
{
    return ReceiverEvent::make_status(message, 0.0);
}

// A script of pushes ('p') and takes (a digit: take that many), with the
// wake-ups expected after each step.
struct WakeCase {
    const char* name;
    std::string steps;
    std::vector<int> wakes_after_step;
};

TEST(ReceiverEventQueue, WakesOnlyWhenAPushFindsTheQueueEmpty)
{
    const std::vector<WakeCase> cases = {
        {"the first push wakes, the ones behind it do not", "ppp", {1, 1, 1}},
        {"a partial take leaves events, so no new wake-up", "pp1p", {1, 1, 1, 1}},
        {"a full drain arms it again", "pp2p", {1, 1, 1, 2}},
        {"taking from an empty queue changes nothing", "9p9p", {0, 1, 1, 2}},
        {"a take of none leaves it armed as it was", "p0p2p", {1, 1, 1, 1, 2}},
    };
    for (const WakeCase& wake_case : cases) {
        SCOPED_TRACE(wake_case.name);
        ReceiverEventQueue queue;
        // Declared outside the step loop, so the expected numbers are running totals and not calls
        // per step.
        int wakes = 0;
        queue.set_wake([&wakes] { ++wakes; });
        for (std::size_t step = 0; step < wake_case.steps.size(); ++step) {
            const char action = wake_case.steps[step];
            if (action == 'p') {
                queue.push(status(std::to_string(step)));
            } else {
                // The digit may exceed what is queued: '9' asks for nine events and takes the one
                // there is.
                queue.take(action - '0');
            }
            EXPECT_EQ(wakes, wake_case.wakes_after_step[step]) << "after step " << step;
        }
    }
}

TEST(ReceiverEventQueue, AClearedOrReplacedWakeUpIsNeverCalledAgain)
{
    ReceiverEventQueue queue;
    int first = 0;
    int second = 0;
    queue.set_wake([&first] { ++first; });
    queue.push(status("a"));
    queue.take(1);
    queue.set_wake([&second] { ++second; });
    queue.push(status("b"));
    queue.take(1);
    // An empty function removes the callback, so the third push must neither call the earlier ones
    // nor fail.
    queue.set_wake({});
    queue.push(status("c"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(queue.take(8).size(), 1u) << "events still queue without a wake-up";
}

}  // namespace
}  // namespace orv

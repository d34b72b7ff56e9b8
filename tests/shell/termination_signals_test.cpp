/*
 * Raises real termination signals in the test process and checks that the watcher turns each into
 * one callback, run later by the event loop.
 */
#include "shell/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace orv {
namespace {

#ifdef Q_OS_UNIX
TEST(TerminationSignalsTest, SigtermAndSigintReachTheEventLoopAsOneCall)
{
    int requests = 0;
    {
        TerminationSignalWatcher watcher([&requests] { ++requests; });
        ASSERT_TRUE(watcher.active());
        for (const int signal_number : {SIGTERM, SIGINT}) {
            const int before = requests;
            ASSERT_EQ(std::raise(signal_number), 0);
            EXPECT_EQ(requests, before) << "nothing runs inside the handler";
            const QDeadlineTimer deadline(2000);
            // The callback needs the event loop, so events are pumped in steps of up to 10 ms
            // until it arrives or two seconds pass, which keeps a lost signal from hanging the
            // test.
            while (requests == before && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            EXPECT_EQ(requests, before + 1) << signal_number;
        }
    }
    // Without a watcher the defaults are back; a second watcher can take over.
    TerminationSignalWatcher again([] {});
    EXPECT_TRUE(again.active());
}
#endif

}  // namespace
}  // namespace orv

/*
 * Exercises the receiver over real loopback sockets: what it queues, in which order, and how its
 * thread starts and ends. A typical test starts it on port 0, reads the port the system chose out
 * of the listening status, sends datagrams there through a Sender and polls the queue from the
 * test thread. Another thread fills the queue, so waits go through polling helpers with a common
 * deadline; a single poll is enough only once the thread is known to have ended or nothing is
 * being received. start_and_wait_for_port takes the listening status off the queue, so later polls
 * begin with the events a test is about.
 */
#include "telemetry/telemetry_receiver.h"

#include "loopback_udp.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orv {
namespace {

using test::LocalUdpSocket;
using test::patterned_datagram;

using namespace std::chrono_literals;

// Bounds each waiting loop below. A loop ends as soon as its condition holds, so the full two
// seconds are spent only when something is missing.
constexpr auto EVENT_DEADLINE = 2s;
// The port follows the colon directly: start_and_wait_for_port cuts this prefix off and parses the
// rest, so the text must match to the last character.
const std::string LISTENING_PREFIX = "Telemetry receiver listening on 127.0.0.1:";
const std::string START_FAILED_PREFIX = "Telemetry receiver failed to start: ";
const std::string STOPPED = "Telemetry receiver stopped.";

using EventList = std::vector<TelemetryReceiverEvent>;

// Polls until `done` holds for everything collected so far, or the deadline
// passes; returns what was collected either way.
EventList collect_until(TelemetryReceiver& receiver,
                        const std::function<bool(const EventList&)>& done)
{
    // poll removes what it returns, so events are gathered here across rounds and `done` judges
    // the whole list, not the latest batch.
    EventList events;
    const auto deadline = std::chrono::steady_clock::now() + EVENT_DEADLINE;
    while (!done(events) && std::chrono::steady_clock::now() < deadline) {
        // A batch may hold more than `done` asks for. Nothing is put back, so the extra events are
        // returned to the caller too.
        for (auto& event : receiver.poll(64)) {
            events.push_back(std::move(event));
        }
        if (!done(events)) {
            std::this_thread::sleep_for(2ms);
        }
    }
    return events;
}

// Returns fewer events than `count` when the deadline passes, and possibly more when they arrive
// together. Callers therefore check the exact size, or use at(0), which throws on an empty list
// instead of reading past it.
EventList collect_count(TelemetryReceiver& receiver, std::size_t count)
{
    return collect_until(receiver, [count](const auto& events) { return events.size() >= count; });
}

bool wait_until_ended(const TelemetryReceiver& receiver)
{
    const auto deadline = std::chrono::steady_clock::now() + EVENT_DEADLINE;
    while (receiver.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    // Asked once more after the loop, so a thread that ended during the last sleep still counts as
    // ended.
    return !receiver.is_running();
}

// For conditions that do not come from the queue. `done` is called repeatedly, and once more at
// the end, so it must not change what it checks.
bool wait_for(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + EVENT_DEADLINE;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Starts the receiver and returns the port it reports listening on, or 0.
int start_and_wait_for_port(TelemetryReceiver& receiver, std::optional<int> port = std::nullopt)
{
    // Without a port the receiver uses the one it already holds, which may come from its
    // constructor or from an earlier start.
    receiver.start(port);
    const auto events = collect_count(receiver, 1);
    // Exactly one event may be there: an event left over from an earlier run makes this fail, so
    // tests empty the queue before they restart. The size is checked first, which keeps events[0]
    // valid.
    if (events.size() != 1 || events[0].kind != "status"
        || !events[0].message.starts_with(LISTENING_PREFIX)) {
        // ASSERT macros need a void function, so the failure is recorded here and the 0 lets the
        // caller stop with ASSERT_GT.
        ADD_FAILURE() << "no listening status; first message: "
                      << (events.empty() ? std::string("<none>") : events[0].message);
        return 0;
    }
    return std::stoi(events[0].message.substr(LISTENING_PREFIX.size()));
}

// A port that was free a moment ago (the system chose it).
int find_free_port()
{
    // The probe holds the port only until the function returns; its destructor closes the socket
    // and frees the port for the caller.
    LocalUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    return probe.localPort();
}

// Bound once on construction, so its port is known before the first send and stays the same. Tests
// compare it with the address the receiver reports.
class Sender {
public:
    Sender() { EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, 0)); }
    int port() const { return socket_.localPort(); }
    void send(const QByteArray& datagram, int port)
    {
        const auto target_port = static_cast<quint16>(port);
        // writeDatagram returns the bytes sent, or -1 on failure. A failed ASSERT leaves only
        // send(), not the test that called it.
        ASSERT_EQ(socket_.writeDatagram(datagram, QHostAddress::LocalHost, target_port),
                  datagram.size());
    }

private:
    LocalUdpSocket socket_;
};

TEST(TelemetryReceiver, QueuesDatagramsUnchangedWithTheirSender)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    EXPECT_FALSE(receiver.is_running());
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);
    EXPECT_TRUE(receiver.is_running());

    Sender sender;
    // The empty datagram must become an event as well. Short ones follow longer ones, so bytes
    // left in a reused buffer would show.
    const std::vector<QByteArray> datagrams = {patterned_datagram(324), QByteArray(),
                                               patterned_datagram(1), patterned_datagram(332),
                                               patterned_datagram(1500)};
    for (const auto& datagram : datagrams) {
        sender.send(datagram, port);
    }
    const auto events = collect_count(receiver, datagrams.size());
    ASSERT_EQ(events.size(), datagrams.size());
    // Compared index by index, which checks the order as well as the bytes.
    for (std::size_t index = 0; index < events.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(events[index].kind, "packet");
        EXPECT_EQ(events[index].packet, datagrams[index]);
        EXPECT_TRUE(events[index].message.empty());
        ASSERT_TRUE(events[index].address.has_value());
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(*events[index].address, (DatagramSender{"127.0.0.1", sender.port()}));
    }
}

TEST(TelemetryReceiver, DatagramLongerThanTheBufferNeitherCrashesNorEndsTheReceiver)
{
    TelemetryReceiver receiver(0, "127.0.0.1", 64);
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);

    Sender sender;
    sender.send(patterned_datagram(1400), port);
    sender.send(patterned_datagram(10), port);
    const auto events = collect_count(receiver, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "packet");
    // Only the upper bound is fixed; how many of the 1400 bytes are kept is left open.
    EXPECT_LE(events[0].packet.size(), 64);
    // The next event must be the next datagram, not the rest of the long one.
    EXPECT_EQ(events[1].packet, patterned_datagram(10));
    EXPECT_TRUE(receiver.is_running());
}

TEST(TelemetryReceiver, StartWhileRunningKeepsTheOldPortUntilRestarted)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    const int first_port = start_and_wait_for_port(receiver);
    ASSERT_GT(first_port, 0);
    const int second_port = find_free_port();
    ASSERT_NE(second_port, first_port);

    // The running thread keeps its socket; only the stored port changes. Until stop and start,
    // port() therefore differs from the port being served.
    receiver.start(second_port);
    EXPECT_EQ(receiver.port(), second_port);
    Sender sender;
    sender.send("still here", first_port);
    // Anything queued by the second start would come before the datagram.
    const auto events = collect_count(receiver, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "packet");
    EXPECT_EQ(events[0].packet, QByteArray("still here"));

    receiver.stop();
    EXPECT_EQ(collect_count(receiver, 1).at(0).message, STOPPED);
    // Started without a port, so this shows that the number given to the ignored start was kept.
    EXPECT_EQ(start_and_wait_for_port(receiver), second_port);
    sender.send("moved", second_port);
    const auto moved = collect_count(receiver, 1);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].packet, QByteArray("moved"));
}

TEST(TelemetryReceiver, PortHeldByAnotherSocketFailsWithOneErrorAndNoStoppedStatus)
{
    // A holder that offers to share its port must not be joined silently either.
    for (const auto holder_mode : {QUdpSocket::DefaultForPlatform, QUdpSocket::ShareAddress}) {
        SCOPED_TRACE(static_cast<int>(holder_mode));
        LocalUdpSocket holder;
        ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, holder_mode));
        TelemetryReceiver receiver(holder.localPort(), "127.0.0.1");

        receiver.start();
        ASSERT_TRUE(wait_until_ended(receiver));
        // The thread has ended, so everything it will ever queue is queued.
        const auto events = receiver.poll(64);
        // One event means the error stands alone: a thread that never listened adds no stopped
        // status after it.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "error");
        EXPECT_TRUE(events[0].message.starts_with(START_FAILED_PREFIX)) << events[0].message;
        // Some reason must follow the prefix, though its wording belongs to the system.
        EXPECT_GT(events[0].message.size(), START_FAILED_PREFIX.size());
        EXPECT_FALSE(events[0].address.has_value());

        // The ended receiver starts again only when asked, and works once the port is free.
        holder.close();
        receiver.stop();
        EXPECT_TRUE(receiver.poll(64).empty());
        EXPECT_EQ(start_and_wait_for_port(receiver), receiver.port());
    }
}

TEST(TelemetryReceiver, UnusableBindTargetsFailToStart)
{
    struct Case {
        int port;
        const char* host;
        const char* message;   // the full expected text, or nullptr for the system's own
    };
    // The range must be checked before the port is narrowed to 16 bits: 70000 would wrap to 4464
    // and -1 to 65535, both of which could be bound.
    const Case cases[] = {
        {70000, "127.0.0.1",
         "Telemetry receiver failed to start: port 70000 is outside 0 to 65535"},
        {-1, "127.0.0.1", "Telemetry receiver failed to start: port -1 is outside 0 to 65535"},
        {0, "::1", "Telemetry receiver failed to start: not an IPv4 address: ::1"},
        {0, "", nullptr},
        // Not an address of this machine.
        {0, "192.0.2.1", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.host) + " port " + std::to_string(test.port));
        TelemetryReceiver receiver(test.port, test.host);
        receiver.start();
        ASSERT_TRUE(wait_until_ended(receiver));
        const auto events = receiver.poll(64);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "error");
        if (test.message != nullptr) {
            EXPECT_EQ(events[0].message, test.message);
        } else {
            EXPECT_TRUE(events[0].message.starts_with(START_FAILED_PREFIX)) << events[0].message;
        }
    }
}

TEST(TelemetryReceiver, StopKeepsReceivedEventsAheadOfTheStoppedStatus)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);

    Sender sender;
    sender.send("one", port);
    sender.send("two", port);
    sender.send("three", port);
    // Called with the datagrams possibly still unread in the socket. They must be read before the
    // thread ends, and the single poll below relies on stop() returning after that.
    receiver.stop();
    EXPECT_FALSE(receiver.is_running());

    const auto events = receiver.poll(64);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].packet, QByteArray("one"));
    EXPECT_EQ(events[1].packet, QByteArray("two"));
    EXPECT_EQ(events[2].packet, QByteArray("three"));
    EXPECT_EQ(events[3].kind, "status");
    EXPECT_EQ(events[3].message, STOPPED);
    EXPECT_FALSE(events[3].address.has_value());
}

TEST(TelemetryReceiver, StopWithoutARunningThreadQueuesNothing)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    receiver.stop();
    ASSERT_GT(start_and_wait_for_port(receiver), 0);
    // The only one of the three stops that finds a running thread, so only one stopped status may
    // appear.
    receiver.stop(0.4);
    receiver.stop();
    const auto events = collect_count(receiver, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, STOPPED);
    EXPECT_TRUE(receiver.poll(64).empty());
}

TEST(TelemetryReceiver, StopThatTimesOutStillDeliversTheStoppedStatusLater)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    ASSERT_GT(start_and_wait_for_port(receiver), 0);
    receiver.stop(0.0);
    // The receiver counts as stopped at once, even if its thread is still finishing. The status is
    // therefore waited for, not polled once.
    EXPECT_FALSE(receiver.is_running());
    const auto events = collect_count(receiver, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, STOPPED);
}

TEST(TelemetryReceiver, NonPositivePollCountsLeaveTheQueueUntouched)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    // Test packets need no running thread, so the queue holds exactly these two events.
    receiver.push_test_packet(QByteArray("a"));
    receiver.push_test_packet(QByteArray("b"));
    // Negative counts matter because a conversion to an unsigned size would turn -1 into a huge
    // limit and empty the queue.
    for (const int count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(receiver.poll(count).empty());
    }
    const auto first = receiver.poll(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].packet, QByteArray("a"));
    const auto rest = receiver.poll();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].packet, QByteArray("b"));
    EXPECT_TRUE(receiver.poll().empty());
}

TEST(TelemetryReceiver, TestPacketsShareTheQueueOrderWithoutASender)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);

    QByteArray injected = patterned_datagram(324);
    // Queued before the sender exists, so it must come out ahead of the received datagram.
    receiver.push_test_packet(injected);
    // The receiver keeps its own copy.
    injected.fill('x');
    Sender sender;
    sender.send("received", port);
    const auto events = collect_count(receiver, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "packet");
    EXPECT_EQ(events[0].packet, patterned_datagram(324));
    EXPECT_FALSE(events[0].address.has_value());
    EXPECT_EQ(events[1].packet, QByteArray("received"));
    EXPECT_TRUE(events[1].address.has_value());

    receiver.push_test_packet(QByteArray());
    receiver.stop();
    const auto after = receiver.poll();
    ASSERT_EQ(after.size(), 2u);
    // An empty test packet is still an event, and the missing address tells it from an empty
    // datagram off the network.
    EXPECT_EQ(after[0].kind, "packet");
    EXPECT_TRUE(after[0].packet.isEmpty());
    EXPECT_FALSE(after[0].address.has_value());
    EXPECT_EQ(after[1].message, STOPPED);
}

TEST(TelemetryReceiver, WakesItsOwnerFromTheReceivingThreadOnlyWhileRunning)
{
    TelemetryReceiver receiver(0, "127.0.0.1");
    std::atomic<int> wakes{0};
    std::atomic<bool> woken_on_owner_thread{false};
    const std::thread::id owner = std::this_thread::get_id();
    receiver.set_wake([&] {
        // Once true the flag stays true, and it is set before the count rises, so a test that sees
        // the new count also sees the flag.
        woken_on_owner_thread = woken_on_owner_thread || std::this_thread::get_id() == owner;
        ++wakes;
    });

    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);
    EXPECT_EQ(wakes, 1) << "the listening notice is news too";
    Sender sender;
    sender.send("telemetry", port);
    ASSERT_TRUE(wait_for([&] { return wakes == 2; }));
    EXPECT_EQ(collect_count(receiver, 1).at(0).packet, QByteArray("telemetry"));
    EXPECT_FALSE(woken_on_owner_thread);

    // A thread let go by a stop that did not wait still queues its notice,
    // but never calls the owner again.
    receiver.stop(0.0);
    EXPECT_EQ(collect_count(receiver, 1).at(0).message, STOPPED);
    EXPECT_EQ(wakes, 2);

    ASSERT_GT(start_and_wait_for_port(receiver), 0);
    // The count so far: 1 for the first listening status, 2 for the datagram, none for the stop, 3
    // for the second listening status.
    EXPECT_EQ(wakes, 3) << "a new start wakes the owner again";
}

TEST(TelemetryReceiver, DestroyingARunningReceiverEndsItsThread)
{
    // The receiver lives only inside the lambda; its destructor has run by the time the port is
    // returned.
    const int port = [] {
        TelemetryReceiver receiver(0, "127.0.0.1");
        return start_and_wait_for_port(receiver);
    }();
    ASSERT_GT(port, 0);
    // The port is free again, so the thread has closed its socket.
    LocalUdpSocket rebind;
    // Asking for the port exclusively keeps the bind from succeeding beside a socket that is still
    // open.
    EXPECT_TRUE(rebind.bind(QHostAddress::LocalHost, static_cast<quint16>(port),
                            QUdpSocket::DontShareAddress));
}

}  // namespace
}  // namespace orv

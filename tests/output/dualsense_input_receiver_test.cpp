#include "common/clock.h"
#include "output/dualsense_input_event.h"
#include "output/dualsense_input_receiver.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;
using Values = DualSenseInputValues;
using Events = std::vector<DualSenseInputEvent>;

const std::string INPUT_LISTENING_PREFIX = "DualSense input receiver listening on 127.0.0.1:";
constexpr auto INPUT_EVENT_DEADLINE = 10s;

// ---------------------------------------------------------------------------
// Parsing status datagrams

TEST(DualSenseInputDatagram, FieldsBecomeNumbersOrTexts)
{
    struct Case {
        const char* label;
        QByteArray datagram;
        std::optional<Values> expected;
    };
    // A number must be finite and decimal to become a double, so "nan", "inf" and "0x10" stay
    // texts. A repeated key keeps its first position but takes the last value. Bytes outside ASCII
    // are removed before the prefix is compared, which is why a prefix split by one still matches.
    // Blanks are trimmed around the whole datagram, but a blank between the prefix and the first
    // bar makes it a different prefix.
    const std::vector<Case> cases = {
        {"the documented example", "DUALSENSE_INPUT|leftPct=12.5|cross=1|mode=race",
         Values{{"leftPct", 12.5}, {"cross", 1.0}, {"mode", std::string("race")}}},
        {"surrounding blanks and line end", "  DUALSENSE_INPUT|left=255|r1=0\r\n",
         Values{{"left", 255.0}, {"r1", 0.0}}},
        {"later repeats overwrite in place", "DUALSENSE_INPUT|cross=1|l1=0|cross=0",
         Values{{"cross", 0.0}, {"l1", 0.0}}},
        {"value split at the first equals sign", "DUALSENSE_INPUT|mode=a=b",
         Values{{"mode", std::string("a=b")}}},
        {"parts without key or equals skipped", "DUALSENSE_INPUT|=5|ps|  =1|touchpad=1",
         Values{{"touchpad", 1.0}}},
        {"number forms", "DUALSENSE_INPUT|a=-3|b=1e2|c= 7 |d=|e=nan|f=inf|g=0x10",
         Values{{"a", -3.0},
                {"b", 100.0},
                {"c", 7.0},
                {"d", std::string()},
                {"e", std::string("nan")},
                {"f", std::string("inf")},
                {"g", std::string("0x10")}}},
        {"bytes outside ASCII dropped", "DUALSENSE_\xc3\xa9INPUT|left\xffPct=4\xe2\x82\xac""0",
         Values{{"leftPct", 40.0}}},
        {"another first part", "DUALSENSE_INPUTS|cross=1", std::nullopt},
        {"first part in other case", "dualsense_input|cross=1", std::nullopt},
        {"prefix not first", "X|DUALSENSE_INPUT|cross=1", std::nullopt},
        {"prefix with blanks inside the part", "DUALSENSE_INPUT |cross=1", std::nullopt},
        {"no fields", "DUALSENSE_INPUT", std::nullopt},
        {"only skipped parts", "DUALSENSE_INPUT|cross|=1||", std::nullopt},
        {"empty datagram", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_dualsense_input_datagram(c.datagram), c.expected) << c.label;
    }
}

TEST(DualSenseInputDatagram, ArbitraryBytesNeverBreakTheParser)
{
    QByteArray datagram("DUALSENSE_INPUT|");
    for (int value = 0; value < 256; ++value) {
        datagram.append(static_cast<char>(value));
    }
    const std::optional<Values> values = parse_dualsense_input_datagram(datagram);
    ASSERT_TRUE(values.has_value());
    // The first equals sign comes after the lower byte values, which form the key, and the value
    // runs up to the bar. What follows the bar is "}", "~" and a control character without an
    // equals sign, so it is skipped, and bytes from 128 up are dropped. That leaves one field.
    EXPECT_EQ(values->size(), 1U);
}

// ---------------------------------------------------------------------------
// The receiver with real datagrams

Events collect_until(DualSenseInputReceiver& receiver, const std::function<bool(const Events&)>& done)
{
    Events events;
    const auto deadline = std::chrono::steady_clock::now() + INPUT_EVENT_DEADLINE;
    while (!done(events) && std::chrono::steady_clock::now() < deadline) {
        for (DualSenseInputEvent& event : receiver.poll(100)) {
            events.push_back(std::move(event));
        }
        std::this_thread::sleep_for(2ms);
    }
    return events;
}

Events collect_count(DualSenseInputReceiver& receiver, std::size_t count)
{
    return collect_until(receiver, [count](const Events& events) { return events.size() >= count; });
}

// Starts the receiver and returns the port it reports listening on, or 0.
int start_and_wait_for_port(DualSenseInputReceiver& receiver)
{
    receiver.start();
    const Events events = collect_count(receiver, 1);
    if (events.size() != 1 || events[0].kind != "status" || events[0].message.rfind(INPUT_LISTENING_PREFIX, 0) != 0) {
        ADD_FAILURE() << "no listening status; first message: "
                      << (events.empty() ? std::string("<none>") : events[0].message);
        return 0;
    }
    return std::stoi(events[0].message.substr(INPUT_LISTENING_PREFIX.size()));
}

void send_datagram(const QByteArray& datagram, int port)
{
    QUdpSocket socket;
    // No system proxy lookup: a loopback datagram needs none, and the lookup
    // runs in an uninstrumented library thread.
    socket.setProxy(QNetworkProxy::NoProxy);
    // In a helper, a failed assertion returns from the helper alone; the calling test carries on
    // and is marked as failed.
    ASSERT_EQ(socket.writeDatagram(datagram, QHostAddress::LocalHost, static_cast<quint16>(port)),
              datagram.size());
}

TEST(DualSenseInputReceiver, DefaultsToTheTriggerStatusPort)
{
    // Constructing a receiver does not start it, so this test never binds the default port.
    const DualSenseInputReceiver receiver;
    EXPECT_EQ(receiver.host(), "127.0.0.1");
    EXPECT_EQ(receiver.port(), 18802);
    EXPECT_EQ(receiver.packet_size(), 512);
    EXPECT_FALSE(receiver.is_running());
}

TEST(DualSenseInputReceiver, QueuesControllerStatusAndDropsEverythingElse)
{
    // The clock stays at 42.5, so the receive time can be compared exactly.
    const auto clock = std::make_shared<ManualMonotonicClock>(42.5);
    // Port 0 asks for a free port, which keeps the test independent of whatever uses the default
    // one.
    DualSenseInputReceiver receiver(0, clock);
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);

    // The fields that fit in 512 bytes survive; the rest of the datagram is cut.
    QByteArray oversized("DUALSENSE_INPUT|leftPct=50|pad=");
    // The text before the filler is 31 bytes long. With a limit of 512 bytes, 481 of the 600
    // filler bytes remain and "|cross=1" is lost.
    oversized.append(QByteArray(600, 'x'));
    oversized.append("|cross=1");
    // The last literal is split in two because digits right after a hex escape would be read as
    // part of it.
    const std::vector<QByteArray> datagrams = {
        "DUALSENSE_INPUT|leftPct=12.5|cross=1|mode=race",
        "TRIGGER_STATUS|leftPct=99",
        "DUALSENSE_INPUT",
        oversized,
        "DUALSENSE_INPUT|cross=1|cross=0",
        "DUALSENSE_INPUT|\xf0\x9f\x8e\xaeright=2\xc2\xb0""00",
    };
    for (const QByteArray& datagram : datagrams) {
        send_datagram(datagram, port);
    }
    // Six datagrams go out, but the one with another prefix and the one without fields produce no
    // event, which leaves four. They are collected before stop(), so the stopped notice is not
    // among them.
    const Events events = collect_count(receiver, 4);
    receiver.stop();

    ASSERT_EQ(events.size(), 4U);
    for (const DualSenseInputEvent& event : events) {
        EXPECT_EQ(event.kind, "input");
        EXPECT_EQ(event.message, "");
        EXPECT_EQ(event.received_at, 42.5);
    }
    EXPECT_EQ(events[0].values, (Values{{"leftPct", 12.5}, {"cross", 1.0}, {"mode", std::string("race")}}));
    EXPECT_EQ(events[1].values.keys(), (std::vector<std::string>{"leftPct", "pad"}));
    EXPECT_EQ(std::get<std::string>(*events[1].values.get("pad")).size(), 512U - 31U);
    EXPECT_EQ(events[2].values, (Values{{"cross", 0.0}}));
    // With the emoji and the degree sign dropped, "right=2" and "00" join up to 200.
    EXPECT_EQ(events[3].values, (Values{{"right", 200.0}}));
}

TEST(DualSenseInputReceiver, ReportsItsStopAndStartsAgain)
{
    DualSenseInputReceiver receiver(0);
    ASSERT_GT(start_and_wait_for_port(receiver), 0);
    EXPECT_TRUE(receiver.is_running());
    receiver.start();   // already running: no second listening notice
    receiver.stop();
    // The stopped notice must come first. A second listening notice from the repeated start would
    // take its place here and fail the check on the message.
    const Events stopped = collect_count(receiver, 1);
    ASSERT_EQ(stopped.size(), 1U);
    EXPECT_EQ(stopped[0].kind, "status");
    EXPECT_EQ(stopped[0].message, "DualSense input receiver stopped.");
    EXPECT_FALSE(receiver.is_running());

    // The system may choose another port on the second start, so the port is read again from the
    // new notice.
    const int port = start_and_wait_for_port(receiver);
    ASSERT_GT(port, 0);
    send_datagram("DUALSENSE_INPUT|ps=1", port);
    const Events input = collect_count(receiver, 1);
    receiver.stop();
    ASSERT_EQ(input.size(), 1U);
    EXPECT_EQ(input[0].values, (Values{{"ps", 1.0}}));
}

TEST(DualSenseInputReceiver, APortInUseGivesOneErrorEvent)
{
    // Keeps its port for the whole test, so the receiver cannot bind it.
    QUdpSocket holder;
    holder.setProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    DualSenseInputReceiver receiver(holder.localPort());

    receiver.start();
    Events events = collect_count(receiver, 1);
    // A failed start ends the thread; nothing else may follow the error.
    std::this_thread::sleep_for(200ms);
    // Picks up anything queued during the pause, so that the size check below covers it.
    for (DualSenseInputEvent& event : receiver.poll(100)) {
        events.push_back(std::move(event));
    }

    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].kind, "error");
    // The rest of the message gives the reason and may differ between systems, so just the start
    // is compared.
    EXPECT_EQ(events[0].message.rfind("DualSense input receiver failed to start: ", 0), 0U) << events[0].message;
    // stop() must also return normally when the thread has already ended by itself.
    receiver.stop();
    EXPECT_FALSE(receiver.is_running());
}

}  // namespace
}  // namespace orv

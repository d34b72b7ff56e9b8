/*
 * Sends datagrams through the relay to real loopback sockets and compares the bytes, the sender's
 * port and the result text. RelayTarget plays the receiving program: it binds a port, and its
 * receive() waits a bounded time for one datagram. A forward counts as successful once it is sent,
 * whether or not anybody listens, so arrival is checked separately at the target. One relay serves
 * a whole test, so state left by an earlier forward would show in a later one.
 */
#include "telemetry/telemetry_relay.h"

#include "loopback_udp.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>

#include <optional>
#include <string>

namespace orv {
namespace {

using test::LocalUdpSocket;
using test::patterned_datagram;

// How long the far end waits for a forwarded datagram.
constexpr int FORWARD_DEADLINE_MS = 2000;
// Opens the details of each failed forward; where the system supplies the reason, only this part
// is compared.
const std::string RELAY_FAILED_PREFIX = "relay failed: ";

struct ReceivedDatagram {
    QByteArray bytes;
    int sender_port = 0;
};

// The far end of the relay, on a port the system chose or on one given.
class RelayTarget {
public:
    // Port 0 lets the system choose; a given port lets a test listen where an earlier target has
    // gone.
    explicit RelayTarget(quint16 port = 0) { EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, port)); }
    int port() const { return socket_.localPort(); }

    // Nothing comes back on a timeout or a failed read, so callers check has_value() before they
    // look at the bytes.
    std::optional<ReceivedDatagram> receive(int wait_ms = FORWARD_DEADLINE_MS)
    {
        // A datagram may have arrived already, so pending ones are looked for before waiting for
        // new ones.
        if (!socket_.hasPendingDatagrams() && !socket_.waitForReadyRead(wait_ms)) {
            return std::nullopt;
        }
        ReceivedDatagram datagram;
        // Larger than the longest datagram sent here, 1400 bytes; readDatagram drops whatever does
        // not fit.
        datagram.bytes.resize(2048);
        QHostAddress sender;
        quint16 sender_port = 0;
        const qint64 size = socket_.readDatagram(datagram.bytes.data(), datagram.bytes.size(),
                                                 &sender, &sender_port);
        // Zero is a valid size, that of an empty datagram; only a negative one is a failure.
        if (size < 0) {
            return std::nullopt;
        }
        // Cuts the buffer to what arrived, as the comparison covers the length too: 324 bytes read
        // leave 324 of the 2048.
        datagram.bytes.truncate(static_cast<qsizetype>(size));
        datagram.sender_port = sender_port;
        return datagram;
    }

private:
    LocalUdpSocket socket_;
};


TEST(TelemetryRelay, ForwardsDatagramsOfEverySizeUnchangedFromOneSocket)
{
    TelemetryRelay relay;
    RelayTarget target;
    const std::string where = "127.0.0.1:" + std::to_string(target.port());
    std::optional<int> source_port;
    for (const int size : {0, 1, 232, 324, 331, 332, 1400}) {
        SCOPED_TRACE(size);
        const QByteArray datagram = patterned_datagram(size);
        const TelemetryRelayResult result = relay.forward(datagram, "127.0.0.1", target.port());
        EXPECT_TRUE(result.forwarded);
        EXPECT_EQ(result.details, "relay forwarded " + std::to_string(size) + " bytes to " + where);

        const auto received = target.receive();
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->bytes, datagram);
        // Every forward leaves from the same socket.
        EXPECT_EQ(received->sender_port, source_port.value_or(received->sender_port));
        source_port = received->sender_port;
    }
}

TEST(TelemetryRelay, ResolvesAHostNameAtSend)
{
    TelemetryRelay relay;
    RelayTarget target;
    const TelemetryRelayResult result =
        relay.forward(QByteArray("named"), "localhost", target.port());
    EXPECT_TRUE(result.forwarded) << result.details;
    // The text names the host as it was given, not the address it resolved to.
    EXPECT_EQ(result.details,
              "relay forwarded 5 bytes to localhost:" + std::to_string(target.port()));
    const auto received = target.receive();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->bytes, QByteArray("named"));
}

TEST(TelemetryRelay, FailuresAreReportedAndTheNextForwardStillWorks)
{
    struct Case {
        const char* host;
        int port;
        const char* details;   // the full expected text, or nullptr for the system's own
    };
    // Ports out of range must be refused before they are narrowed to 16 bits, where 65536 would
    // become 0 and -5 would become 65531.
    const Case cases[] = {
        {"", 9000, nullptr},
        // The reserved top-level domain never resolves.
        {"korvane-relay-target.invalid", 9000, nullptr},
        {"::1", 9000, "relay failed: not an IPv4 address: ::1"},
        {"127.0.0.1", 65536, "relay failed: port 65536 is outside 0 to 65535"},
        {"127.0.0.1", -5, "relay failed: port -5 is outside 0 to 65535"},
    };
    TelemetryRelay relay;
    RelayTarget target;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.host) + " port " + std::to_string(test.port));
        const TelemetryRelayResult result =
            relay.forward(patterned_datagram(324), test.host, test.port);
        EXPECT_FALSE(result.forwarded);
        if (test.details != nullptr) {
            EXPECT_EQ(result.details, test.details);
        } else {
            EXPECT_TRUE(result.details.starts_with(RELAY_FAILED_PREFIX)) << result.details;
            EXPECT_GT(result.details.size(), RELAY_FAILED_PREFIX.size());
        }
        // The same relay is used after each failure, so a bad host or port must not stay behind in
        // it. Reading the datagram below leaves the target empty for the next case.
        EXPECT_TRUE(relay.forward(QByteArray("next"), "127.0.0.1", target.port()).forwarded);
        const auto received = target.receive();
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->bytes, QByteArray("next"));
    }
}

TEST(TelemetryRelay, EachForwardGoesToTheTargetItNames)
{
    RelayTarget first;
    RelayTarget second;
    const int first_port = first.port();
    const int second_port = second.port();
    struct Case {
        const char* host;
        int port;
        RelayTarget* receiver;
    };
    // Back and forth between ports, and between two names of one target.
    const Case cases[] = {
        {"127.0.0.1", first_port, &first},   {"127.0.0.1", second_port, &second},
        {"127.0.0.1", first_port, &first},   {"localhost", first_port, &first},
        {"127.0.0.1", first_port, &first},   {"localhost", second_port, &second},
    };
    TelemetryRelay relay;
    int sequence = 0;
    for (const Case& test : cases) {
        // Numbered "1" to "6", so a datagram that reaches the wrong target or arrives twice cannot
        // pass for the expected one.
        const QByteArray datagram = QByteArray::number(++sequence);
        SCOPED_TRACE(std::string(test.host) + ":" + std::to_string(test.port));
        EXPECT_TRUE(relay.forward(datagram, test.host, test.port).forwarded);
        const auto received = test.receiver->receive();
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->bytes, datagram);
    }
    // Nothing may be left over. This wait runs out in full when the test passes, so it is much
    // shorter than the usual deadline.
    EXPECT_FALSE(first.receive(150).has_value());
    EXPECT_FALSE(second.receive(150).has_value());
}

// A telemetry tool that is not running yet is no failure, as for any
// datagram; once it listens, the next forward reaches it.
TEST(TelemetryRelay, ATargetNobodyListensOnIsNoFailureAndALateListenerGetsTheNextForward)
{
    quint16 port = 0;
    {
        // Binds a port and closes it at the end of the block, which leaves a number that nobody
        // listens on.
        const RelayTarget gone;
        port = static_cast<quint16>(gone.port());
    }
    TelemetryRelay relay;
    // Repeated because a system may report an unreachable port only on a later use of the socket,
    // so one forward would prove little.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const TelemetryRelayResult result = relay.forward(patterned_datagram(324), "127.0.0.1", port);
        EXPECT_TRUE(result.forwarded) << attempt << ": " << result.details;
    }
    RelayTarget late(port);
    EXPECT_TRUE(relay.forward(QByteArray("late"), "127.0.0.1", port).forwarded);
    const auto received = late.receive();
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->bytes, QByteArray("late"));
}

TEST(TelemetryRelay, ForwardAfterCloseFails)
{
    TelemetryRelay relay;
    RelayTarget target;
    relay.close();
    // Closing twice must be harmless.
    relay.close();
    const TelemetryRelayResult result =
        relay.forward(QByteArray("late"), "127.0.0.1", target.port());
    EXPECT_FALSE(result.forwarded);
    // The host and port are valid, so the closed socket is the only reason left to fail.
    EXPECT_EQ(result.details, "relay failed: the relay socket is closed");
}

}  // namespace
}  // namespace orv

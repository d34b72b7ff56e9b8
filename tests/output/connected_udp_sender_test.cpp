#include "output/connected_udp_sender.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

constexpr int RECEIVE_DEADLINE_MS = 2000;
constexpr int NOTHING_MORE_MS = 150;

// A receiving end on the loopback address, on a port the system chose or on
// one given.
class Listener {
public:
    explicit Listener(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0)
    {
        socket_.setProxy(QNetworkProxy::NoProxy);
        bound_ = socket_.bind(address, port, QAbstractSocket::DontShareAddress);
    }
    bool bound() const { return bound_; }
    quint16 port() const { return socket_.localPort(); }

    // Every datagram that arrives until `expected` came or the wait ends.
    std::vector<QByteArray> receive(std::size_t expected = 1, int wait_ms = RECEIVE_DEADLINE_MS)
    {
        std::vector<QByteArray> datagrams;
        while (datagrams.size() < expected && (socket_.hasPendingDatagrams() || socket_.waitForReadyRead(wait_ms))) {
            while (socket_.hasPendingDatagrams()) {
                QByteArray datagram(socket_.pendingDatagramSize(), '\0');
                socket_.readDatagram(datagram.data(), datagram.size());
                datagrams.push_back(datagram);
            }
        }
        return datagrams;
    }

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

// A loopback port nobody listens on, as far as the test can tell.
quint16 closed_port()
{
    const Listener gone;
    return gone.port();
}

using Datagrams = std::vector<QByteArray>;

TEST(ConnectedUdpSender, IsConnectedWhenConnectToReturnsAndSendsEachDatagramWhole)
{
    for (const LocalEnd local_end : {LocalEnd::system_choice, LocalEnd::loopback_for_local_target}) {
        SCOPED_TRACE(static_cast<int>(local_end));
        Listener listener;
        ConnectedUdpSender sender(local_end);
        EXPECT_FALSE(sender.connected());
        EXPECT_EQ(sender.send(QByteArray("early")), "not connected");

        ASSERT_EQ(sender.connect_to(QHostAddress(QHostAddress::LocalHost), listener.port()), std::nullopt);
        EXPECT_TRUE(sender.connected());
        for (const QByteArray& datagram : {QByteArray(), QByteArray("one"), QByteArray(1400, 'x')}) {
            EXPECT_EQ(sender.send(datagram), std::nullopt);
        }
        EXPECT_EQ(listener.receive(3), (Datagrams{QByteArray(), "one", QByteArray(1400, 'x')}));

        sender.close();
        EXPECT_FALSE(sender.connected());
        EXPECT_EQ(sender.send(QByteArray("late")), "not connected");
        EXPECT_TRUE(listener.receive(1, NOTHING_MORE_MS).empty());
    }
}

TEST(ConnectedUdpSender, TargetsItCannotSendToAreRefusedWithoutConnecting)
{
    struct Case {
        const char* label;
        QHostAddress address;
        quint16 port;
        const char* error;
    };
    const Case cases[] = {
        // Qt would look a null address up as a host name, later, in the event loop.
        {"null address", QHostAddress(), 9000, "no address to send to"},
        // The system accepts port 0 as a connected target and sends there.
        {"port zero", QHostAddress(QHostAddress::LocalHost), 0, "port 0 is no destination"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        ConnectedUdpSender sender(LocalEnd::loopback_for_local_target);
        EXPECT_EQ(sender.connect_to(test.address, test.port), test.error);
        EXPECT_FALSE(sender.connected());
    }
}

// Nobody listening is not a failure, as for an unconnected socket, however
// often the system reports the refused datagrams; and the first datagram after
// a listener appears arrives, although the system reports the last refusal on
// exactly that send.
TEST(ConnectedUdpSender, ATargetNobodyListensOnIsNoFailureAndALateListenerGetsTheNextDatagram)
{
    for (const LocalEnd local_end : {LocalEnd::system_choice, LocalEnd::loopback_for_local_target}) {
        SCOPED_TRACE(static_cast<int>(local_end));
        const quint16 port = closed_port();
        ConnectedUdpSender sender(local_end);
        ASSERT_EQ(sender.connect_to(QHostAddress(QHostAddress::LocalHost), port), std::nullopt);
        for (int attempt = 0; attempt < 6; ++attempt) {
            EXPECT_EQ(sender.send(QByteArray("into the void")), std::nullopt) << attempt;
            EXPECT_TRUE(sender.connected());
        }

        Listener late(QHostAddress(QHostAddress::LocalHost), port);
        ASSERT_TRUE(late.bound());
        EXPECT_EQ(sender.send(QByteArray("first")), std::nullopt);
        EXPECT_EQ(sender.send(QByteArray("second")), std::nullopt);
        EXPECT_EQ(late.receive(2), (Datagrams{"first", "second"}));
    }
}

TEST(ConnectedUdpSender, ADatagramTooLargeIsReportedAndTheNextOneArrives)
{
    Listener listener;
    ConnectedUdpSender sender(LocalEnd::loopback_for_local_target);
    ASSERT_EQ(sender.connect_to(QHostAddress(QHostAddress::LocalHost), listener.port()), std::nullopt);
    const std::optional<std::string> error = sender.send(QByteArray(70000, 'x'));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_TRUE(sender.connected());
    EXPECT_EQ(sender.send(QByteArray("after")), std::nullopt);
    EXPECT_EQ(listener.receive(), (Datagrams{"after"}));
}

TEST(ConnectedUdpSender, ConnectingElsewhereMovesEveryLaterDatagram)
{
    Listener first;
    Listener second;
    ConnectedUdpSender sender(LocalEnd::system_choice);
    ASSERT_EQ(sender.connect_to(QHostAddress(QHostAddress::LocalHost), first.port()), std::nullopt);
    EXPECT_EQ(sender.send(QByteArray("a")), std::nullopt);
    ASSERT_EQ(sender.connect_to(QHostAddress(QHostAddress::LocalHost), second.port()), std::nullopt);
    EXPECT_EQ(sender.send(QByteArray("b")), std::nullopt);
    EXPECT_EQ(first.receive(), (Datagrams{"a"}));
    EXPECT_EQ(second.receive(), (Datagrams{"b"}));
    EXPECT_TRUE(first.receive(1, NOTHING_MORE_MS).empty());

    // A target it cannot connect to leaves it unconnected, not on the old one.
    EXPECT_NE(sender.connect_to(QHostAddress(QHostAddress::LocalHost), 0), std::nullopt);
    EXPECT_FALSE(sender.connected());
}

}  // namespace
}  // namespace orv

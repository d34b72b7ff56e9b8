/*
 * Checks the query for bound UDP ports against a real socket, first while it holds a port and then
 * after it is gone.
 */
#include "common/local_udp_ports.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <cstdint>
#include <optional>

namespace orv {
namespace {

TEST(LocalUdpPorts, SeesABoundPortAndNoLongerAfterItIsReleased)
{
    std::uint16_t port = 0;
    {
        QUdpSocket socket;
        // A proxy set for the application must not come between the socket and the local port.
        socket.setProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
        port = socket.localPort();
        const std::optional<bool> bound = local_udp_port_in_use(port);
        if (!bound.has_value()) {
            GTEST_SKIP() << "this system cannot tell which UDP ports are bound";
        }
        EXPECT_TRUE(*bound);
    }
    // The end of the block destroyed the socket. An empty optional does not equal false, so a
    // definite answer is required here.
    EXPECT_EQ(local_udp_port_in_use(port), false);
}

}  // namespace
}  // namespace orv

#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QUdpSocket>

namespace orv::test {

// Test sockets skip the system proxy lookup, as the receiver's and relay's own
// sockets do; the lookup would only add a helper thread inside Qt.
class LocalUdpSocket : public QUdpSocket {
public:
    LocalUdpSocket() { setProxy(QNetworkProxy::NoProxy); }
};

// A datagram of `size` bytes in which no two neighbours are equal, so that a
// byte lost, added or changed on the way shows.
inline QByteArray patterned_datagram(int size)
{
    QByteArray datagram(size, '\0');
    for (int index = 0; index < size; ++index) {
        datagram[index] = static_cast<char>((index * 37 + 11) & 0xFF);
    }
    return datagram;
}

}  // namespace orv::test

/*
 * Serves a prepared HTTP response over loopback. Each accepted socket feeds read_request, which
 * gathers bytes until the head is complete, records it, then writes the response held at that
 * moment or, when silent, leaves the connection open.
 */
#include "local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace orv {

namespace {

const QByteArray END_OF_HEAD = "\r\n\r\n";

}  // namespace

LocalHttpServer::LocalHttpServer()
{
    // Gives requests a valid response before any caller sets one.
    answer(200, "OK", "{}");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read_request(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LocalHttpServer::listen()
{
    return server_.listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString& path) const
{
    // The port is known only after listen() has succeeded.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void LocalHttpServer::answer(int status, const QByteArray& reason, const QByteArray& body,
                             const QByteArray& content_type)
{
    silent_ = false;
    response_ = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + content_type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers once the request's head is in; a body (none for GET) is not read.
void LocalHttpServer::read_request(QTcpSocket* socket)
{
    // A head may arrive over several readyRead signals, so the bytes so far are kept on the socket
    // itself; the answered flag there limits each connection to one recorded request.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    const qsizetype end = head.indexOf(END_OF_HEAD);
    if (end < 0 || socket->property("answered").toBool()) {
        return;
    }
    socket->setProperty("answered", true);
    request_heads_.append(head.left(end));
    if (!silent_) {
        socket->write(response_);
        // Closes only after the pending response has been written.
        socket->disconnectFromHost();
    }
}

}  // namespace orv

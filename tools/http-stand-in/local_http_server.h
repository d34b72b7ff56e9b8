#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace orv {

// A web server on the loopback interface that answers every request with one
// prepared response, for trying the update check without the release
// service: the tests and the gallery use it. It can also stay silent, to try
// what a request does when the service never answers.
class LocalHttpServer {
public:
    LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Listens on a port the system chooses; false when it cannot.
    bool listen();
    // The address of `path` on this server.
    QUrl url(const QString& path) const;

    // The next requests are answered with this status line and body.
    void answer(int status, const QByteArray& reason, const QByteArray& body,
                const QByteArray& content_type = "application/json");
    // The next requests get no answer at all.
    void stay_silent() { silent_ = true; }

    // The head (request line and headers) of every request received.
    const QList<QByteArray>& request_heads() const { return request_heads_; }

private:
    void read_request(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray response_;
    bool silent_ = false;
    QList<QByteArray> request_heads_;
};

}  // namespace orv

/*
 * Serves one set answer over loopback HTTP: listening starts in the constructor, each new
 * connection is counted and wired up, its bytes are gathered until the header ends, and then
 * status and body go out and the connection closes. Method and path are not looked at, so all URLs
 * give the same body.
 */
#include "DocumentServer.h"

#include <QTcpSocket>
#include <memory>

DocumentServer::DocumentServer(int status, QByteArray body)
    : m_status(status)
    , m_body(std::move(body))
{
    connect(&m_server, &QTcpServer::newConnection, this, &DocumentServer::accept);
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("DocumentServer: cannot listen: %s", qPrintable(m_server.errorString()));
}

QString DocumentServer::url(const QString &path) const
{
    // The path goes in last, so a "%20" in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void DocumentServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        ++m_requests;
        if (m_onRequest)
            m_onRequest();
        // A silent connection stays open with no handler, so the client waits until it gives up by
        // itself.
        if (m_silent)
            continue;
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] { answer(*socket, *request); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void DocumentServer::answer(QTcpSocket &socket, QByteArray &request)
{
    request += socket.readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    request.clear();
    const QByteArray reason = m_status == 200 ? "OK" : "Error";
    socket.write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason + "\r\n"
                 "Content-Type: application/pdf\r\n"
                 "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                 "Connection: close\r\n\r\n");
    socket.write(m_body);
    socket.disconnectFromHost();
}

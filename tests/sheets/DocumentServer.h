#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <functional>

// A tiny HTTP server on 127.0.0.1 for the download tests: answers every GET with the
// set status and body, or, when silent, accepts the connection and never answers.
// It runs in the test's thread; the download's local event loop serves it.
class DocumentServer : public QObject {
    Q_OBJECT

public:
    explicit DocumentServer(int status = 200, QByteArray body = QByteArray());

    // From now on connections are accepted and never answered.
    void stayQuiet() { m_silent = true; }

    QString url(const QString &path) const;
    void setBody(const QByteArray &body) { m_body = body; }
    void setStatus(int status) { m_status = status; }
    int requestCount() const { return m_requests; }
    // Runs as each request comes in (to see what its sender is doing at that moment).
    void onRequest(std::function<void()> hook) { m_onRequest = std::move(hook); }

private:
    void accept();
    void answer(QTcpSocket &socket, QByteArray &request);

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    bool m_silent = false;
    int m_requests = 0;
    std::function<void()> m_onRequest;
};

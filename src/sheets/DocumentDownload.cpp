/*
 * Turns an asynchronous network GET into a blocking call by running a local event loop until the
 * reply finishes or a timer fires. The progress handler can end the transfer early through the
 * shared tooLarge flag, and outcome then turns a finished reply into bytes or a failure text.
 */
#include "DocumentDownload.h"

#include "DocumentLimit.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace korva::sheets {

namespace {

// Six significant digits without trailing zeros: 30000 ms gives "30" and 1500 ms gives "1.5".
QString seconds(std::chrono::milliseconds limit)
{
    return QString::number(double(limit.count()) / 1000.0, 'g', 6);
}

DocumentBytes outcome(QNetworkReply &reply, const QString &location, qint64 maxBytes)
{
    // Stays 0 when no HTTP response arrived, so such a failure falls through to the network error
    // text, while a 404 is reported by its code.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() == QNetworkReply::NoError) {
        if (reply.bytesAvailable() > maxBytes)
            return DocumentBytes::failure(DocumentLimit::tooLarge(location, maxBytes));
        return {reply.readAll(), QString()};
    }
    if (status >= 300)
        return DocumentBytes::failure(QStringLiteral("O servidor respondeu com o código %1 ao pedido do documento \"%2\".")
                                          .arg(status)
                                          .arg(location));
    return DocumentBytes::failure(
        QStringLiteral("Não foi possível baixar o documento \"%1\" (%2).").arg(location, reply.errorString()));
}

} // namespace

DocumentBytes DocumentDownload::get(const QUrl &address, const QString &location, std::chrono::milliseconds timeLimit,
                                    qint64 maxBytes)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is destroyed first; the manager would otherwise
    // delete it as its child.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool tooLarge = false;
    // The announced length or what has come so far: a larger body is not waited for.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // total is -1 while the length is unknown; then only the received count can pass the
        // limit.
        if (received > maxBytes || total > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    deadline.start(timeLimit);
    // Clicks and keys wait until the document is here: no handler of the window runs
    // again in the middle of this one.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Tested first because abort also marks the reply finished, and outcome would report a
    // cancelled transfer instead of the size.
    if (tooLarge)
        return DocumentBytes::failure(DocumentLimit::tooLarge(location, maxBytes));
    if (!reply->isFinished()) {
        reply->abort();
        return DocumentBytes::failure(QStringLiteral("O documento \"%1\" não foi recebido em %2 s.")
                                          .arg(location, seconds(timeLimit)));
    }
    return outcome(*reply, location, maxBytes);
}

} // namespace korva::sheets

#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// The desktop's viewer of local files while it exists: what the module asks the
// desktop to open comes here (Qt's URL handler for "file"), with the bytes it held
// at that moment.
class DocumentViewer : public QObject {
    Q_OBJECT

public:
    DocumentViewer();
    ~DocumentViewer() override;

    const QStringList &opened() const { return m_opened; }
    const QList<QByteArray> &contents() const { return m_contents; }

public slots:
    void openUrl(const QUrl &url);

private:
    QStringList m_opened;
    QList<QByteArray> m_contents;
};

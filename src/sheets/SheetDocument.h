#pragma once
// Temporary until the document service lands.
#include <QByteArray>
#include <QString>
namespace korva::db { class Database; }
namespace korva::sheets {
struct SheetDocument {
    static QString displayName(const QString &path);
    static bool open(const QString &name, const QByteArray &bytes, const QString &path);
    static void storeBytes(korva::db::Database &db, double id, const QString &path);
};
}

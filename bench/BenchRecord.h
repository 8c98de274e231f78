#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace korva::db {
class Database;
}

namespace korva::bench {

// What korva-bench wrote into a data set, kept in the data set itself under a name:
// the size the demo data was generated with, and the keys of the rows each scenario
// writes there once (so that a later run finds them instead of writing them again).
class BenchRecord {
public:
    // The engine's name of the table that holds the records.
    static QString table(bool sqlite);
    // The record kept under the name; nullopt when there is none. Creates the table when
    // it is missing, so that nothing fails inside a caller's transaction.
    static std::optional<QJsonObject> find(korva::db::Database &db, const QString &name);
    // Keeps keys under the name (replacing what was there). Throws DatabaseError.
    static void put(korva::db::Database &db, const QString &name, const QJsonObject &keys);
    // The name under which the demo data's size is kept.
    static QString dataSetName() { return QStringLiteral("data set"); }
};

} // namespace korva::bench

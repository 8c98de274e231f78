#pragma once

#include "Params.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <map>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Bind values for the module's statements, taken from the data set itself: one
// sheet with items, substitutes, processes, units and colours, and keys that no
// row uses yet for the inserts. Statements run with them touch real rows.
class SampleValues {
public:
    // The table whose sample row a statement's binds come from first.
    enum class Row { None, Sheet, Item, Process, Unit, Colour, Substitute };

    // Throws BenchError when the data set lacks a sheet with items.
    explicit SampleValues(korva::db::Database &db);

    // A value for every bind name of the statement: the sample row's column of that
    // name (OLD_name too), then the values every screen shares, then the overrides.
    // Throws BenchError for a name with no value.
    korva::db::Params paramsFor(const QString &oracleSql, Row row, const QVariantMap &overrides = {}) const;

    QVariant value(const QString &name) const { return m_common.value(name.toUpper()); }

private:
    QVariant single(const QString &sql, const korva::db::Params &params = {}) const;
    QHash<QString, QVariant> firstRow(const QString &sql, const korva::db::Params &params) const;
    void takeRows();
    void takeCommonValues();

    korva::db::Database &m_db;
    QHash<QString, QVariant> m_common;
    std::map<Row, QHash<QString, QVariant>> m_rows;
};

} // namespace korva::bench

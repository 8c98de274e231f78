#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {

// A server routine (package function or procedure) known to the engine.
// body: for engines without stored routines, the routine written in the Oracle
// dialect: a function's body is one expression, a procedure's a BEGIN ... END block;
// parameters appear in it as bind variables (:p_name).
struct RoutineInfo {
    QString name;          // lower case, schema.package.routine or schema.routine
    bool isFunction = false;
    QStringList parameters;
    QString body;          // empty: the engine has the routine natively
    QString nativeName;    // what the engine calls it when body is empty
};

class RoutineCatalog {
public:
    virtual ~RoutineCatalog() = default;
    virtual const RoutineInfo *findRoutine(const QString &lowerCaseName) const = 0;
    virtual bool isSchema(const QString &lowerCaseName) const = 0;
    // A column of a date kind: text written into it is read as a date, as Oracle
    // does with its session date format. table: lower case as written in SQL
    // ("korva.clausula_in"); column: upper case.
    virtual bool isDateColumn(const QString &table, const QString &column) const
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return false;
    }
};

} // namespace korva::db

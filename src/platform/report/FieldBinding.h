#pragma once

#include "QueryObserver.h"

#include <QHash>
#include <QString>

namespace korva::db {
class Field;
class Query;
}

namespace korva::report {

// The fields of one query by the names items use, looked up once per opening of the
// query: rows are read thousands of times, the field list changes only when it opens.
class FieldBinding : public db::QueryObserver {
public:
    explicit FieldBinding(db::Query *query);
    ~FieldBinding() override;
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;

    db::Query *query() const { return m_query; }
    const db::Field *field(const QString &name) const; // nullptr when absent or closed
    // Throws ReportError naming the item when the field is absent.
    const db::Field &requireField(const QString &name, const QString &itemName) const;

    void queryLayoutChanged() override { m_fields.clear(); }
    void queryRecordChanged() override {}
    void queryStateChanged() override {}
    void queryDataChanged(int) override {}
    void queryValuesChanged() override {}
    void queryDestroyed() override;

private:
    db::Query *m_query;
    mutable QHash<QString, const db::Field *> m_fields;
};

} // namespace korva::report

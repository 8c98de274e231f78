#pragma once

#include "DataSource.h"
#include "DataSourceLink.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace korva::db {
class Field;
class Query;
} // namespace korva::db

namespace korva::ui {

// What a data-aware control shares: its data source and field name, whether the
// field can be changed now, and the notifications that make it show the field again.
// The field is looked up by name each time, because a query makes new fields every
// time it opens.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit FieldDataLink(QObject *parent = nullptr);

    db::DataSource *dataSource() const { return m_link.source(); }
    void setDataSource(db::DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    db::Query *query() const { return m_link.query(); }
    db::Field *field() const; // nullptr while the query is closed or has no such field

    // The control's own read-only switch (on top of what the data set allows).
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    bool editing() const; // the query is in edit or insert state
    // The field can be written now, or after the data source puts the query into edit.
    bool canModify() const;
    // Puts the query into edit when needed; throws std::logic_error when it cannot.
    void edit();
    // edit(), then the value goes to the field.
    void setValue(const QVariant &value);

signals:
    void valueChanged();    // the field's value or the current row changed: show it again
    void editableChanged(); // canModify() may have changed

private:
    void sourceDataChanged(int fieldIndex);

    DataSourceLink m_link;
    QString m_fieldName;
    bool m_readOnly = false;
};

} // namespace korva::ui

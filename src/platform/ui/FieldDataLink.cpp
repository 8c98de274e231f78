/*
 * Connects an edit control to one named field of a data source. Signals of the source are reduced
 * to two: valueChanged, to show the field again, and editableChanged, to ask canModify() again.
 * Writes go the other way through setValue(), which calls edit() first and so throws when the
 * field cannot be changed.
 */
#include "FieldDataLink.h"

#include "DataSource.h"
#include "Field.h"
#include "Query.h"

#include <stdexcept>

namespace korva::ui {

FieldDataLink::FieldDataLink(QObject *parent) : QObject(parent) {}

void FieldDataLink::setDataSource(db::DataSource *source)
{
    if (!m_link.setSource(source))
        return;
    if (source) {
        m_link.add(connect(source, &db::DataSource::layoutChanged, this, [this] {
            emit valueChanged();
            emit editableChanged();
        }));
        m_link.add(connect(source, &db::DataSource::recordChanged, this, &FieldDataLink::valueChanged));
        m_link.add(connect(source, &db::DataSource::stateChanged, this, &FieldDataLink::editableChanged));
        m_link.add(connect(source, &db::DataSource::dataChanged, this, &FieldDataLink::sourceDataChanged));
        m_link.add(connect(source, &db::DataSource::valuesChanged, this, &FieldDataLink::valueChanged));
    }
    emit valueChanged();
    emit editableChanged();
}

void FieldDataLink::setFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    emit valueChanged();
    emit editableChanged();
}

void FieldDataLink::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    emit editableChanged();
}

// Looks the field up by name on each call instead of keeping a pointer, so the result follows the
// query; it is null while the query is closed or no name is set.
db::Field *FieldDataLink::field() const
{
    db::Query *q = query();
    if (!q || !q->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return q->findField(m_fieldName);
}

bool FieldDataLink::editing() const
{
    const db::Query *q = query();
    return q && (q->state() == db::Query::State::Edit || q->state() == db::Query::State::Insert);
}

bool FieldDataLink::canModify() const
{
    if (m_readOnly || !field())
        return false;
    // A row already in edit or insert needs no permission from the source to start editing.
    return editing() || m_link.source()->canEdit();
}

void FieldDataLink::edit()
{
    if (!canModify() || !m_link.source()->edit())
        throw std::logic_error("the field " + m_fieldName.toStdString() + " cannot be changed now");
}

void FieldDataLink::setValue(const QVariant &value)
{
    edit();
    field()->setValue(value);
}

void FieldDataLink::sourceDataChanged(int fieldIndex)
{
    const db::Field *f = field();
    // A negative index names no single field and refreshes the control in any case; otherwise
    // changes to other fields are ignored.
    if (fieldIndex < 0 || (f && f->index() == fieldIndex))
        emit valueChanged();
}

} // namespace korva::ui

#include "FieldDataLink.h"

#include "DataSource.h"
#include "Field.h"
#include "Query.h"

#include <stdexcept>

namespace korva::ui {

FieldDataLink::FieldDataLink(QObject *parent) : QObject(parent) {}

void FieldDataLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    for (auto &connection : m_connections)
        disconnect(connection);
    m_source = source;
    if (source) {
        m_connections[0] = connect(source, &db::DataSource::layoutChanged, this, [this] {
            emit valueChanged();
            emit editableChanged();
        });
        m_connections[1] = connect(source, &db::DataSource::recordChanged, this, &FieldDataLink::valueChanged);
        m_connections[2] = connect(source, &db::DataSource::stateChanged, this, &FieldDataLink::editableChanged);
        m_connections[3] = connect(source, &db::DataSource::dataChanged, this, &FieldDataLink::sourceDataChanged);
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

db::Query *FieldDataLink::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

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
    return editing() || (m_source->autoEdit() && !query()->isEmpty());
}

void FieldDataLink::edit()
{
    if (!canModify() || !m_source->edit())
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
    if (fieldIndex < 0 || (f && f->index() == fieldIndex))
        emit valueChanged();
}

} // namespace korva::ui

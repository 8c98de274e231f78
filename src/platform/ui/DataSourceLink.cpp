/*
 * Follows one data source at a time: setSource() cuts the recorded connections before the pointer
 * moves, so signals of the old source no longer reach the control.
 */
#include "DataSourceLink.h"

#include "DataSource.h"

namespace korva::ui {

db::Query *DataSourceLink::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

bool DataSourceLink::setSource(db::DataSource *source)
{
    if (m_source == source)
        return false;
    dropConnections();
    m_source = source;
    return true;
}

void DataSourceLink::dropConnections()
{
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
}

} // namespace korva::ui

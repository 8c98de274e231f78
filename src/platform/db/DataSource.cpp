/*
 * Relays one observed query's notifications as signals and decides whether a control may start
 * editing. The query is borrowed: the observer link is dropped when the query is replaced or this
 * object dies, and queryDestroyed() clears the pointer when the query dies first.
 */
#include "DataSource.h"

#include "Query.h"

namespace korva::db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_query)
        m_query->removeObserver(this);
}

void DataSource::setDataSet(Query *query)
{
    if (m_query == query)
        return;
    if (m_query)
        m_query->removeObserver(this);
    m_query = query;
    if (m_query)
        m_query->addObserver(this);
    emit layoutChanged();
    emit stateChanged();
}

bool DataSource::edit()
{
    if (!m_query || !m_query->isActive())
        return false;
    if (m_query->state() == Query::State::Edit || m_query->state() == Query::State::Insert)
        return true;
    if (!canEdit())
        return false;
    // canEdit() let an empty query through only with insertsWhenEmpty set, so an insert is wanted
    // here.
    if (m_query->isEmpty())
        m_query->insert();
    else
        m_query->edit();
    return true;
}

bool DataSource::canEdit() const
{
    if (!m_query || !m_query->isActive())
        return false;
    if (m_query->state() == Query::State::Edit || m_query->state() == Query::State::Insert)
        return true;
    return m_autoEdit && (!m_query->isEmpty() || m_insertsWhenEmpty);
}

void DataSource::queryDestroyed()
{
    m_query = nullptr;
    emit layoutChanged();
    emit stateChanged();
}

} // namespace korva::db

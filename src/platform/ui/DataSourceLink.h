#pragma once

#include <QMetaObject>
#include <QPointer>

#include <vector>

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::ui {

// The data source a control follows and the connections it made to it; moving to
// another source drops them all, and so does the control going away.
class DataSourceLink {
public:
    DataSourceLink() = default;
    DataSourceLink(const DataSourceLink &) = delete;
    DataSourceLink &operator=(const DataSourceLink &) = delete;
    ~DataSourceLink() { dropConnections(); }

    db::DataSource *source() const { return m_source; }
    db::Query *query() const; // the source's data set, null without one
    // False when the source is the one followed already; otherwise the old
    // connections are gone and the caller connects to the new source with add().
    bool setSource(db::DataSource *source);
    void add(QMetaObject::Connection connection) { m_connections.push_back(std::move(connection)); }

private:
    void dropConnections();

    QPointer<db::DataSource> m_source;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace korva::ui

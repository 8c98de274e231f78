#pragma once

#include "DataSourceLink.h"

#include <QWidget>

class QToolButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::ui {

// A record navigator reduced to its insert and delete buttons (nbInsert, nbDelete).
// Insert adds a row before the current one; delete removes the current row at once,
// without asking. Typed text of the window's edit boxes on the same data source goes
// to its field first, as the buttons never take the focus.
class DbNavigator : public QWidget {
    Q_OBJECT

public:
    explicit DbNavigator(QWidget *parent = nullptr);
    ~DbNavigator() override;

    db::DataSource *dataSource() const { return m_link.source(); }
    void setDataSource(db::DataSource *source);

    QToolButton *insertButton() const { return m_insert; }
    QToolButton *deleteButton() const { return m_delete; }

    void insertRow();
    void deleteRow();

private:
    db::Query *query() const { return m_link.query(); }
    void commitTypedText();
    void updateButtons();

    DataSourceLink m_link;
    QToolButton *m_insert;
    QToolButton *m_delete;
};

} // namespace korva::ui

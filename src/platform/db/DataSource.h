#pragma once

#include "QueryObserver.h"

#include <QObject>

namespace korva::db {

class Query;

// Links one query to the widgets that show or edit it.
class DataSource : public QObject, private QueryObserver {
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return m_query; }
    void setDataSet(Query *query);

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    // With automatic editing, a first change to an empty query adds its row instead of
    // being dropped (a form that shows one empty row to fill in).
    bool insertsWhenEmpty() const { return m_insertsWhenEmpty; }
    void setInsertsWhenEmpty(bool on) { m_insertsWhenEmpty = on; }
    // Whether a control may change the current row now, by edit() if need be.
    bool canEdit() const;
    // Puts the query into edit when it browses a row and editing is automatic (into
    // insert when it is empty and insertsWhenEmpty).
    bool edit();

signals:
    void layoutChanged();
    void recordChanged();
    void stateChanged();
    void dataChanged(int fieldIndex);
    // Values of any rows changed, the rows themselves stayed.
    void valuesChanged();

private:
    void queryLayoutChanged() override { emit layoutChanged(); }
    void queryRecordChanged() override { emit recordChanged(); }
    void queryStateChanged() override { emit stateChanged(); }
    void queryDataChanged(int fieldIndex) override { emit dataChanged(fieldIndex); }
    void queryValuesChanged() override { emit valuesChanged(); }
    void queryDestroyed() override;

    Query *m_query = nullptr;
    bool m_autoEdit = true;
    bool m_insertsWhenEmpty = false;
};

} // namespace korva::db

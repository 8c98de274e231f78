#pragma once

namespace korva::db {

// What a query tells the widgets that show it.
class QueryObserver {
public:
    virtual ~QueryObserver() = default;
    virtual void queryLayoutChanged() = 0;   // opened, closed, rows added or removed
    virtual void queryRecordChanged() = 0;   // another row became current
    virtual void queryStateChanged() = 0;    // browse / edit / insert / inactive
    virtual void queryDataChanged(int fieldIndex) = 0; // -1: the whole row
    // Values of any rows changed (the rows themselves stayed): after work on many rows
    // done with the controls disabled.
    virtual void queryValuesChanged() = 0;
    virtual void queryDestroyed() = 0;
};

} // namespace korva::db

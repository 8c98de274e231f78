#pragma once

#include "Band.h"

#include <QVariant>
#include <functional>

namespace korva::report {

// A break in a section's rows: a new group starts whenever the key (a field's value
// or a function of the row) differs from the previous row's. The header prints before
// the group's first row, the footer after its last row (with that row current).
class Group {
public:
    using KeyFunction = std::function<QVariant(const db::Query &row)>;
    using Condition = std::function<bool(const db::Query &row)>;

    Group(const QString &name, const QString &fieldName);
    Group(const QString &name, KeyFunction key);

    const QString &name() const { return m_name; }
    const QString &fieldName() const { return m_fieldName; } // empty with a key function
    const KeyFunction &keyFunction() const { return m_key; }

    Band &header() { return m_header; }
    const Band &header() const { return m_header; }
    Band &footer() { return m_footer; }
    const Band &footer() const { return m_footer; }

    // Every group but the first of a run starts on a new page.
    bool newPage() const { return m_newPage; }
    void setNewPage(bool on) { m_newPage = on; }

    // The header prints only when the condition holds for the group's first row.
    const Condition &headerCondition() const { return m_headerCondition; }
    void setHeaderCondition(Condition condition) { m_headerCondition = std::move(condition); }

private:
    QString m_name;
    QString m_fieldName;
    KeyFunction m_key;
    Band m_header;
    Band m_footer;
    bool m_newPage = false;
    Condition m_headerCondition;
};

} // namespace korva::report

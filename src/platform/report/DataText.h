#pragma once

#include "TextItem.h"

#include <functional>

namespace korva::db {
class Field;
}

namespace korva::report {

// The value of a field of the band's data at its current row. Numbers take the number
// text when one is set, else the display format (a picture such as ",0.00"), dates the
// date format (Qt's notation, "dd/MM/yyyy"); without one the field's own display text
// is used. Null prints blank.
class DataText : public TextItem {
public:
    explicit DataText(const QString &name = QString(), const QString &fieldName = QString());

    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &picture) { m_displayFormat = picture; }
    const QString &dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &format) { m_dateFormat = format; }
    bool blankWhenZero() const { return m_blankWhenZero; }
    void setBlankWhenZero(bool on) { m_blankWhenZero = on; }
    // Writes a number where a picture cannot (significant digits rather than places).
    using NumberText = std::function<QString(double value)>;
    void setNumberText(NumberText text) { m_numberText = std::move(text); }

    QString textFor(const db::Field &field) const;

    // Throws ReportError when the band has no data or the data has no such field.
    BlockEntry layout(const ItemContext &context) const override;

private:
    QString m_fieldName;
    QString m_displayFormat;
    QString m_dateFormat;
    bool m_blankWhenZero = false;
    NumberText m_numberText;
};

} // namespace korva::report

/*
 * Turns a field's current value into text and passes it to the text layout inherited from
 * TextItem. layout() finds the field through the context's binding, and textFor() picks the format
 * by the field's kind.
 */
#include "DataText.h"

#include "FieldBinding.h"
#include "ItemContext.h"
#include "ReportError.h"

#include "Field.h"
#include "NumberFormat.h"

#include <QLocale>

namespace korva::report {

DataText::DataText(const QString &name, const QString &fieldName)
    : TextItem(name), m_fieldName(fieldName)
{
}

QString DataText::textFor(const db::Field &field) const
{
    const QVariant value = field.value();
    if (value.isNull())
        return QString();
    // The first rule that applies wins: blank for zero, then the number text, then the display
    // format. A value of 0 with blankWhenZero set therefore never reaches the number text. Leaving
    // the switch means no format was set for this kind, and the field's own text is used.
    switch (field.kind()) {
    case db::FieldKind::Number:
    case db::FieldKind::Integer: {
        const double number = value.toDouble();
        if (m_blankWhenZero && number == 0)
            return QString();
        if (m_numberText)
            return m_numberText(number);
        if (!m_displayFormat.isEmpty())
            return db::formatNumber(number, m_displayFormat, QLocale());
        break;
    }
    case db::FieldKind::DateTime:
        if (!m_dateFormat.isEmpty())
            return value.toDateTime().toString(m_dateFormat);
        break;
    default:
        break;
    }
    return field.displayText();
}

BlockEntry DataText::layout(const ItemContext &context) const
{
    if (!context.data)
        throw ReportError(QStringLiteral("%1: the band has no data for field %2").arg(name(), m_fieldName));
    const db::Field &field = context.data->requireField(m_fieldName, name());
    return layoutText(textFor(field), context);
}

} // namespace korva::report

/*
 * Turns field values into text for the controls and typed text back into values. On the way out, a
 * value takes the display format if it has one that suits its kind, otherwise its plain text form.
 * On the way in, valueFromText() trims, picks a parser by field kind, and each parser either
 * returns a value or leaves through refuse(), so the caller never gets a half-read result.
 */
#include "FieldText.h"

#include "Field.h"
#include "NumberFormat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace korva::ui {

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

double numberFromText(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok)
        refuse(QStringLiteral("'%1' não é um número válido").arg(text));
    return value;
}

QDateTime dateFromText(const QString &text)
{
    // Tried from the longest form to the shortest, each against the whole text. "5/3/2024" fails
    // the first three, which want two-digit days and months, and is read by "d/M/yyyy".
    for (const QString &format : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"),
                                  QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    refuse(QStringLiteral("'%1' não é uma data válida").arg(text));
}

} // namespace

QString editText(const db::Field &field)
{
    return field.asString();
}

QString displayText(const QVariant &value, db::FieldKind kind, const QString &displayFormat)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool number = kind == db::FieldKind::Number || kind == db::FieldKind::Integer;
    if (number && !displayFormat.isEmpty())
        return db::formatNumber(value.toDouble(), displayFormat, QLocale());
    if (kind == db::FieldKind::DateTime && !displayFormat.isEmpty())
        return value.toDateTime().toString(displayFormat);
    return db::Field::textOf(value);
}

QVariant valueFromText(const QString &text, db::FieldKind kind)
{
    const QString trimmed = text.trimmed();
    // Blank input clears a non-text field, while a text field keeps going, so that spaces typed
    // there stay a value.
    if (kind != db::FieldKind::Text && trimmed.isEmpty())
        return QVariant();
    switch (kind) {
    case db::FieldKind::Number:
        return numberFromText(trimmed);
    case db::FieldKind::Integer: {
        const double value = numberFromText(trimmed);
        // "2,0" in a comma-decimal locale passes as 2; "2,5" truncates to 2, differs and is
        // refused.
        if (value != std::trunc(value))
            refuse(QStringLiteral("'%1' não é um número inteiro válido").arg(trimmed));
        return qlonglong(value);
    }
    case db::FieldKind::DateTime:
        return dateFromText(trimmed);
    case db::FieldKind::Blob:
        refuse(QStringLiteral("Este campo não pode ser editado como texto"));
    case db::FieldKind::Text:
    case db::FieldKind::Unknown:
        break;
    }
    // The untrimmed text is returned, so leading and trailing spaces are kept.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace korva::ui

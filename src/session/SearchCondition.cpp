#include "SearchCondition.h"

#include "StatementSections.h"

namespace korva {

QString SearchCondition::trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

QString SearchCondition::asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

QString SearchCondition::asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    return out;
}

QString SearchCondition::predicado(const QString &operador, const QString &valor, QString *boundValue)
{
    const QString value = trimmed(valor);
    if (operador == QLatin1String("Contendo")) {
        *boundValue = u'%' + value + u'%';
        return QStringLiteral("LIKE :WordSearch");
    }
    if (operador == QLatin1String("Iniciado")) {
        *boundValue = value + u'%';
        return QStringLiteral("LIKE :WordSearch");
    }
    if (operador == QLatin1String("Finalizado")) {
        *boundValue = u'%' + value;
        return QStringLiteral("LIKE :WordSearch");
    }
    *boundValue = value;
    return operador + QStringLiteral(" :WordSearch");
}

SearchCondition SearchCondition::build(const QString &column, const QString &operador, const QString &typedText, CaseMode mode)
{
    const QString name = StatementSections::quoted(column);
    QString value = typedText; // predicado trims it
    QString expression;
    switch (mode) {
    case CaseMode::Maiusculas:
        value = asciiUpper(value);
        expression = QStringLiteral("Upper(") + name + u')';
        break;
    case CaseMode::Minusculas:
        value = asciiLower(value);
        expression = QStringLiteral("Lower(") + name + u')';
        break;
    case CaseMode::Identico:
        expression = name;
        break;
    }
    SearchCondition condition;
    condition.line = QStringLiteral("WHERE ") + expression + u' ' + predicado(operador, value, &condition.value);
    return condition;
}

} // namespace korva

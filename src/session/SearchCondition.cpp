/*
 * Turns the choices of a search dialog into one WHERE line and the value to bind with it. build
 * quotes the column and gives column and typed text the same case, then predicado picks the
 * comparison and adds the wildcards. The line names the parameter through parameterName, and bind
 * sets it under that same name.
 */
#include "SearchCondition.h"

#include "Query.h"
#include "StatementSections.h"

namespace korva {

QString SearchCondition::trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only characters up to U+0020 go, so a non-breaking space stays, which QString::trimmed would
    // remove.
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

void SearchCondition::bind(korva::db::Query &query, const QString &value)
{
    korva::db::Param &param = query.paramByName(parameterName());
    param.value = value;
    param.kind = korva::db::FieldKind::Text;
}

QString SearchCondition::predicado(const QString &operador, const QString &valor, QString *boundValue)
{
    const QString value = trimmed(valor);
    const QString like = QStringLiteral("LIKE :") + parameterName();
    // The wildcards go on after trimming, so a typed " ana " is bound as %ana%. Operator names
    // must match in case too.
    if (operador == QLatin1String("Contendo")) {
        *boundValue = u'%' + value + u'%';
        return like;
    }
    if (operador == QLatin1String("Iniciado")) {
        *boundValue = value + u'%';
        return like;
    }
    if (operador == QLatin1String("Finalizado")) {
        *boundValue = u'%' + value;
        return like;
    }
    *boundValue = value;
    // The operator goes into the line as given, so it must be one of the comparison signs.
    return operador + QStringLiteral(" :") + parameterName();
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
    // Column Nome with Contendo, "casa" and Maiusculas gives WHERE Upper("Nome") LIKE :WordSearch
    // and the value %CASA%.
    condition.line = QStringLiteral("WHERE ") + expression + u' ' + predicado(operador, value, &condition.value);
    return condition;
}

} // namespace korva

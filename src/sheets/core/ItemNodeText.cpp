#include "ItemNodeText.h"

#include "GeneralNumber.h"

#include <algorithm>

namespace korva::sheets {

namespace {

constexpr QChar separator = u';';

// Zero is a single blank; any other value a general number.
void appendConsumo(QString &out, double value, const korva::i18n::GeneralNumber &numbers)
{
    if (value == 0)
        out += u' ';
    else
        numbers.append(out, value);
}

// A ";" inside a cell would push the cells after it one column to the right.
void appendCell(QString &out, const QString &text)
{
    const qsizetype start = out.size();
    out += text;
    if (!text.contains(separator))
        return;
    QChar *cell = out.data() + start;
    std::replace(cell, cell + text.size(), separator, QChar(u','));
}

} // namespace

QString formatConsumo(double value, const QLocale &locale)
{
    QString text;
    appendConsumo(text, value, korva::i18n::GeneralNumber(locale));
    return text;
}

QString cicloMark()
{
    return QStringLiteral(" (ciclo)");
}

// Written into one string: a tree of thousands of nodes makes one text a node.
QString itemNodeText(const TOption &option)
{
    const korva::i18n::GeneralNumber numbers;
    const QString ciclo = option.cicloCortado ? cicloMark() : QString();
    QString text;
    text.reserve(option.descricao.size() + ciclo.size() + option.Und_Previsto.size()
                 + option.desc_consumo_previsto.size() + option.Und_Real.size() + option.desc_consumo_real.size()
                 + 2 * 24 + 6);
    appendCell(text, option.descricao);
    appendCell(text, ciclo);
    text += separator;
    appendConsumo(text, option.Quantidade, numbers);
    text += separator;
    appendCell(text, option.Und_Previsto);
    text += separator;
    appendCell(text, option.desc_consumo_previsto);
    text += separator;
    appendConsumo(text, option.ConsumoReal, numbers);
    text += separator;
    appendCell(text, option.Und_Real);
    text += separator;
    text += option.desc_consumo_real; // the last cell takes the rest
    return text;
}

} // namespace korva::sheets

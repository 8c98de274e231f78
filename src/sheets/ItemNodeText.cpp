#include "ItemNodeText.h"

#include <QStringList>

namespace korva::sheets {

namespace {

constexpr QChar separator = u';';

// A ";" inside a cell would push the cells after it one column to the right.
QString cell(QString text)
{
    return text.replace(separator, u',');
}

} // namespace

QString formatConsumo(double value, const QLocale &locale)
{
    if (value == 0)
        return QStringLiteral(" ");
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

QString cicloMark()
{
    return QStringLiteral(" (ciclo)");
}

QString itemNodeText(const TOption &option)
{
    const QString item = option.cicloCortado ? option.descricao + cicloMark() : option.descricao;
    const QStringList cells = {cell(item),
                               formatConsumo(option.Quantidade),
                               cell(option.Und_Previsto),
                               cell(option.desc_consumo_previsto),
                               formatConsumo(option.ConsumoReal),
                               cell(option.Und_Real),
                               option.desc_consumo_real}; // the last cell takes the rest
    return cells.join(separator);
}

} // namespace korva::sheets

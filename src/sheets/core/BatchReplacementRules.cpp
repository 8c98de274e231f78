/*
 * Decides from plain values whether a batch replacement must be refused, and words the warning. An
 * empty text means the rule has no objection, so callers test for that before going on.
 */
#include "BatchReplacementRules.h"

#include <QStringList>

namespace korva::sheets {

const QString BatchReplacementRules::DestinoIgualOrigem = QStringLiteral("Atenção! O Destino esta Igual a Origem.");
const QString BatchReplacementRules::DestinoNaoInformado = QStringLiteral("Atenção! É Necessário Informar um Destino.");
const QString BatchReplacementRules::NenhumRegistro = QStringLiteral("É Necessário Selecionar um Registro!");
const QString BatchReplacementRules::DestinoNaoComponente =
    QStringLiteral("A Ficha Técnica informada não é do tipo Componente!");
const QString BatchReplacementRules::ContemASiMesma =
    QStringLiteral("Atenção! Estas Fichas Técnicas passariam a conter a si mesmas: ");

QString BatchReplacementRules::confirmRefusal(double origin, double destination, int listedRows)
{
    // Equality is tested first, so two empty fields, 0 and 0, give the "equal" warning and not the
    // "no destination" one.
    if (destination == origin)
        return DestinoIgualOrigem;
    if (destination == 0)
        return DestinoNaoInformado;
    if (listedRows <= 0)
        return NenhumRegistro;
    return QString();
}

QString BatchReplacementRules::componentKindRefusal(const QString &tipo)
{
    return tipo == QLatin1String("C") ? QString() : DestinoNaoComponente;
}

QString BatchReplacementRules::selfContainmentRefusal(const QList<MarkedSheet> &marked, double destination,
                                                      const std::set<double> &containedByDestination)
{
    std::set<double> named;
    QStringList offending;
    for (const MarkedSheet &sheet : marked) {
        // If destination 7 contains 20 and rows 10, 20, 20 are marked, only 20 is named, and once,
        // because the second insert fails.
        const bool loops = sheet.id == destination || containedByDestination.count(sheet.id) > 0;
        if (loops && named.insert(sheet.id).second)
            offending << sheet.code + QStringLiteral(" - ") + sheet.description;
    }
    if (offending.isEmpty())
        return QString();
    return ContemASiMesma + offending.join(QStringLiteral(", ")) + u'.';
}

} // namespace korva::sheets

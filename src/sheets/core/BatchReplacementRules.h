#pragma once

#include <QList>
#include <QString>
#include <set>

namespace korva::sheets {

// A sheet as a marked row of the batch window shows it.
struct MarkedSheet {
    double id = 0;
    QString code;
    QString description;
};

// When the batch replacement refuses to run. Each rule gives the warning to show, or
// an empty text when it lets the replacement go on; none of them touches the database.
class BatchReplacementRules {
public:
    // The refusals of Confirm, in their order: destination equal to the origin,
    // no destination, no row listed at all (rows that are all unmarked pass).
    static QString confirmRefusal(double origin, double destination, int listedRows);

    // With "Componente" the destination must be a sheet of TIPO "C", as only such
    // sheets are components; tipo is the destination sheet's.
    static QString componentKindRefusal(const QString &tipo);

    // With "Componente": every marked sheet would contain the destination afterwards,
    // so a marked sheet that is the destination, or that the destination contains
    // anywhere in its tree, would contain itself. The warning names each such sheet
    // once, in the order of the rows.
    static QString selfContainmentRefusal(const QList<MarkedSheet> &marked, double destination,
                                          const std::set<double> &containedByDestination);

    static const QString DestinoIgualOrigem;
    static const QString DestinoNaoInformado;
    static const QString NenhumRegistro;
    static const QString DestinoNaoComponente;
    static const QString ContemASiMesma;
};

} // namespace korva::sheets

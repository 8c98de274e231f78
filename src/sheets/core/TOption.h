#pragma once

#include <QMetaType>
#include <QString>

namespace korva::sheets {

// The record each node of the item tree carries (as its QVariant). Numbers travel as
// doubles; an empty value of the row is 0 or empty text here.
struct TOption {
    double IdFichaTecnicaItem = 0;
    int level = 0; // depth in the whole exploded tree, 1 at the top
    QString descricao{};
    double IdFichaTecnicaComponente = 0;
    QString Tipo{}; // "M", "G" or "C"
    double IdFichaTecnica = 0; // the sheet the item belongs to
    double Quantidade = 0;
    QString Und_Previsto{};
    QString desc_consumo_previsto{};
    double ConsumoReal = 0;
    QString Und_Real{};
    QString desc_consumo_real{};
    QString Cor{};
    // A component whose sheet is already among the sheets above it: left unexpanded.
    bool cicloCortado = false;

    bool operator==(const TOption &) const = default;
};

} // namespace korva::sheets

Q_DECLARE_METATYPE(korva::sheets::TOption)

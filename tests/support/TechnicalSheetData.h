#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva::db {
class Database;
}

namespace korva::test {

// Inserts rows through the layer with one Oracle-dialect INSERT whose values are
// binds named after the columns. Each row lists its values in column order.
void insertRows(korva::db::Database &db, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows);

// A row of korva_pcp.ficha_tecnica_item: what a fixture leaves out is empty, or the
// value most items carry.
struct SheetItem {
    double id = 0;
    double sheet = 0;
    const char *tipo = "M";
    QVariant parent{};
    QVariant material{};
    QVariant component{};
    QVariant descricao{};
    QVariant unidade{};
    double quantidade = 1;
    const char *previsto = "F";
    double consumoReal = 1;
    const char *real = "F";
    QVariant processo{};
    QVariant cor{};
    QVariant sequencia{};
    const char *especie = "M";
    QVariant embalagem{};
    const char *formaConsumo = "R";
    double alteracaoProducao = 0;
    double geraItemSubOp = 0;
};
void insertItems(korva::db::Database &db, const QList<SheetItem> &items);

// The units KG, PC, M, CX and L.
void insertUnits(korva::db::Database &db);
// Materials as (code, name, unit).
void insertMaterials(korva::db::Database &db, const QList<QVariantList> &materials);

// The small technical-sheet data set of the statement tests (see the .cpp for
// what each row is there to show).
void loadTechnicalSheetData(korva::db::Database &db);

// Draws from each sheet sequence until it is past the highest key of its table, as a
// database whose keys all came from the sequences would be (one transaction).
void advanceSequencesPastKeys(korva::db::Database &db);

} // namespace korva::test

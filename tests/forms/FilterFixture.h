#pragma once

#include "Query.h"
#include "SessionFixture.h"
#include "UserInput.h"

#include <QString>
#include <QStringList>
#include <QList>

class QDialog;

namespace korva::forms {
class TF_FiltroGlobal2;
}

namespace korva::test {

// The filter's test bed: a session database whose accounting-inconsistency table
// holds six rows, and a browse window's main query over it with a parameter of its
// own (the company, 1) and a title-click order on CHAVE, descending. Company 1 has
// keys 1..5:
//   CHAVE ESPECIE DOCUMENTO                     DATA
//   1     NF      Camisa azul                   10/01/2020
//   2     NF      Camisa verde                  15/02/2020
//   3     CT      Calça                         20/03/2020
//   4     CT      (null)                        25/04/2020
//   5     RC      x' OR '1'='1 -- /* c */ ;     30/05/2020
// and company 2 has key 6 (NF, Camisa azul, 10/01/2020).
class FilterFixture {
public:
    FilterFixture();

    SessionFixture session;
    korva::db::Query MainTable;

    // The statement before any filter: the base lines and the title click's lines.
    static QStringList baseSql();
    static QStringList orderedSql();
    static QString hostileDocument();

    // CHAVE of the rows MainTable shows, in order: "5,4,3".
    QString shownKeys() const;
    // Every row of the table, whatever the filter: "1|NF;2|NF;...".
    QString tableRows();
};

// Makes a shown window the active one, so that the keys typed reach it.
using userinput::activate;

// A criterion as the user enters it: connector, field, operator, first and second value.
using TypedCriterion = QStringList;

// Enters criteria into the filter window's panels as the user does: a new row from
// the navigator, each list chosen with the arrow keys, each value clicked and typed.
// The navigator inserts before the current row, so the criteria go in from the last
// one up and end in the given order. Blank values are not typed.
void typeCriteria(korva::forms::TF_FiltroGlobal2 &window, const QList<TypedCriterion> &criteria);
void typeText(QWidget *widget, const QString &text); // key by key, any character
void typeInto(QWidget *edit, const QString &text);   // clicks the box, selects all and types
void chooseItem(QWidget *comboBox, const QString &text);

} // namespace korva::test

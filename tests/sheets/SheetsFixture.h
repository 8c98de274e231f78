#pragma once

#include "DatabaseFixture.h"
#include "Params.h"
#include "ScriptedUiServices.h"

#include <QString>
#include <memory>

namespace korva {
class TDataModule_Library;
class TF_PesquisaGlobal5;
} // namespace korva

namespace korva::sheets {
class TF_FichaTecnica;
}

namespace korva::test {

class ExtraConnection;

// The sheet screens' world on the engine under test: a fresh database with the
// module's schema, DataModule_Library with Database1 on it, the search dialog, and
// scripted window services. Master data: units UN, PC, KG, CX (and MT), materials
// 1001 Parafuso (UN), 1002 Tinta (KG), 1003 Madeira (MT), processes 10 Corte and
// 20 Montagem, colours 1 Verde and 2 Azul, the user ADMIN with every right.
class SheetsFixture {
public:
    SheetsFixture();
    ~SheetsFixture();
    SheetsFixture(const SheetsFixture &) = delete;
    SheetsFixture &operator=(const SheetsFixture &) = delete;

    korva::db::Database &db();
    // A second database session on the same database, as another planner's program has.
    std::unique_ptr<ExtraConnection> connectAgain();
    korva::ui::ScriptedUiServices &ui() { return m_ui; }

    // The sheet list as the user opens it, shown and the active window, after
    // syncSequences(). Its statement has no order of its own: with a column, a click on
    // that column's title orders the rows.
    std::unique_ptr<korva::sheets::TF_FichaTecnica> openList(int orderColumn = -1);
    TestEngine engine() const { return m_database.engine(); }

    // A sheet row; returns its id.
    double addSheet(double id, const QString &tipo, const QString &descricao, const QString &unidade = QString(),
                    double fator = 1);
    void addItem(double id, double sheet, const QString &tipo, const QVariant &parent, const QVariant &material,
                 const QVariant &component, const QString &descricao = QString(), double quantidade = 0,
                 double sequencia = 0);
    void addUnit(double id, double sheet, const QString &unit, double fator);
    void addProcess(double id, double sheet, double process, double ordem);

    // Draws each sheet sequence past the highest key its table holds, so that rows the
    // screens create do not meet the rows a test wrote.
    void syncSequences();
    void run(const QString &sql, const korva::db::Params &params = {});
    // The rows of a statement as "a|b;c|d".
    QString rows(const QString &sql, const QString &columns, const korva::db::Params &params = {});
    // Every sheet table, row by row in key order: two snapshots compare what the
    // screens wrote.
    QString snapshot();

private:
    DatabaseFixture m_database;
    std::unique_ptr<korva::TDataModule_Library> m_dataModule;
    korva::ui::ScriptedUiServices m_ui;
    std::unique_ptr<korva::TF_PesquisaGlobal5> m_search;
};

} // namespace korva::test

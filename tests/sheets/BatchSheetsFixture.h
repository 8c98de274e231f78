#pragma once

#include "C_PesquisaGlobal5.h"
#include "DatabaseFixture.h"
#include "Probe.h"
#include "MessageService.h"
#include "Query.h"
#include "ScriptedUiServices.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace korva {
class TDataModule_Library;
} // namespace korva

namespace korva::test {

// The sheet windows' world on the engine under test (KORVA_TEST_ENGINE): a fresh
// database with DataModule_Library attached, the module's search dialog (a Search,
// whose query the tests reach), scripted
// window services (an unhandled error is shown as an error box), and these sheets
// (id, code, kind, description; items as "item: what"):
//   1 1001 P Cadeira           11 G Estrutura, 12 M 100 (in 11), 13 M 100, 14 C 2,
//                              15 C 3 (in 11), 16 M 103
//   2 1002 C Assento           21 M 102, 22 C 4, 23 M 103
//   3 1003 C Parafusaria       31 M 101, 32 M 103
//   4 1004 C Espuma            41 M 102, 42 C 3, 43 M 103
//   5 1005 P Mesa              51 C 3, 52 M 100, 53 M 103
//   6 1006 C Estofado          61 C 2, 62 M 300, 63 M 301
//   7 1007 C Parafusaria inox  71 M 101
//   8 1008 P Banco             81 M 301
// So material 100 is used twice by Cadeira and once by Mesa, material 103 by the five
// sheets 1 to 5, component 3 by Cadeira, Espuma and Mesa, and Estofado contains
// Espuma two levels down (6 -> 2 -> 4). Cadeira also has an alternative unit, two
// processes, a colour, a substitute of item 12 and a colour material of item 13.
// Materials: 100 Aço inox, 101 Parafuso M6, 102 Espuma D33, 103 Fita adesiva,
// 104 Fita dupla face, 105 Tinta azul, 300 Cola PVA, 301 Cola contato,
// 302 Cola instantânea. The sequences stand past every key.
class BatchSheetsFixture {
public:
    using Search = Probe<korva::TF_PesquisaGlobal5>;

    BatchSheetsFixture();
    ~BatchSheetsFixture();
    BatchSheetsFixture(const BatchSheetsFixture &) = delete;
    BatchSheetsFixture &operator=(const BatchSheetsFixture &) = delete;

    korva::db::Database &db();
    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    TestEngine engine() const { return m_database.engine(); }

    // The sheet list's main query as the list reads it, open; it stands in for the list.
    korva::db::Query &list() { return *m_list; }
    // Puts a print mark on the list's row of that sheet (in memory, as the list does).
    void markInList(double sheet);
    // The list's rows as "code|description|imprimir", sorted.
    QString listRows() const;

    // The texts of the message boxes shown (of one kind, or all), in order.
    QStringList messages(std::optional<korva::ui::MessageKind> kind = std::nullopt);
    QStringList errors();
    QStringList warnings();

    // The rows of a statement as "a|b;c|d".
    QString rows(const QString &sql, const QString &columns);

private:
    void loadSheets();

    DatabaseFixture m_database;
    std::unique_ptr<korva::TDataModule_Library> m_dataModule;
    korva::ui::ScriptedUiServices m_ui;
    std::unique_ptr<Search> m_search;
    std::unique_ptr<korva::db::Query> m_list;
};

} // namespace korva::test

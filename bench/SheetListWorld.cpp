/*
 * Drives one sheet list, which this code creates but does not show, through its own query and
 * buttons. edit() narrows the list to one sheet, queues an answer for the modal dialog and clicks
 * the button; the answer runs inside that click, while the editor is up.
 */
#include "SheetListWorld.h"

#include "BenchError.h"

#include "Query.h"
#include "ScriptedModalService.h"
#include "SheetStatements.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"

#include <QToolButton>
#include <exception>

namespace korva::bench {

SheetListWorld::SheetListWorld(korva::db::Database &bench) : m_session(bench)
{
    m_list = std::make_unique<korva::sheets::TF_FichaTecnica>();
    m_list->created();
}

SheetListWorld::~SheetListWorld() = default;

void SheetListWorld::showSheets(double first, double last)
{
    korva::db::Query &table = m_list->MainTable;
    table.close();
    // Starts from the full statement on each call, so an earlier range is replaced and not added
    // to.
    table.setSql(korva::sheets::MainTableSql() << QStringLiteral(" where v.id_ficha_tecnica between :de and :ate"));
    table.paramByName(QStringLiteral("de")).value = first;
    table.paramByName(QStringLiteral("ate")).value = last;
    table.open();
}

void SheetListWorld::edit(double sheet, const std::function<void(korva::sheets::TF_FichaTecnicaDetalhe &)> &work)
{
    showSheets(sheet, sheet);
    if (m_list->MainTable.recordCount() != 1)
        throw BenchError(QStringLiteral("sheet %1 is not in the list").arg(sheet));
    std::exception_ptr failure;
    bool shown = false;
    // The button's handler shows what escapes it in a message box: work's failures
    // are carried out of it instead.
    m_session.ui().modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        auto *editor = qobject_cast<korva::sheets::TF_FichaTecnicaDetalhe *>(&dialog);
        // Another dialog leaves shown false, which ends in the error at the bottom of edit().
        if (!editor)
            return;
        shown = true;
        try {
            work(*editor);
        } catch (...) {
            failure = std::current_exception();
        }
        // Outside the try block, so the editor is closed also after work has failed.
        editor->B_Sair->click();
    });
    m_list->B_Altera->click();
    // Work's own failure goes first, before the message check could throw in its place.
    if (failure)
        std::rethrow_exception(failure);
    m_session.expectNoMessages(QStringLiteral("the sheet editor"));
    if (!shown || m_session.ui().modal().pendingSteps() != 0)
        throw BenchError(QStringLiteral("the sheet editor was not shown"));
}

} // namespace korva::bench

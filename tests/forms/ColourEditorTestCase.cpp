/*
 * Builds and tears down what a colour editor test works on, and drives the editor from inside its
 * modal loop. init goes through freshSession, which ties the query, its update statements, the
 * data source and the editor together by plain pointers, so the objects must outlive one another
 * in that order. openEditor has to come before callEditor: it hands the modal service an action,
 * which runs once the editor's call shows the dialog.
 */
#include "ColourEditorTestCase.h"

#include "DbEdit.h"
#include "FormFactory.h"
#include "ScriptedModalService.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <stdexcept>

namespace korva::test {

void ColourEditorTestCase::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ColourEditorTestCase::init()
{
    freshSession();
}

void ColourEditorTestCase::cleanup()
{
    m_editor.reset();
    m_source.reset();
    m_query.reset();
    m_update.reset();
    m_fx.reset();
}

void ColourEditorTestCase::freshSession()
{
    // A second call within one test function would otherwise replace the database while the old
    // query and editor still hang on it.
    cleanup();
    m_fx = std::make_unique<FormsFixture>();
    m_fx->logIn(QStringLiteral("ADMIN"));
    m_query = std::make_unique<korva::db::Query>(&m_fx->db());
    m_query->setObjectName(QStringLiteral("MainTable"));
    m_query->setSql({QStringLiteral("select id_cor, descricao from korva_pcp.cor order by id_cor")});
    m_update = std::make_unique<korva::db::UpdateSql>();
    m_update->insertSql() = {
        QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (:id_cor, :descricao)")};
    m_update->modifySql() = {
        QStringLiteral("update korva_pcp.cor set id_cor = :id_cor, descricao = :descricao where id_cor = :OLD_id_cor")};
    m_update->deleteSql() = {QStringLiteral("delete from korva_pcp.cor where id_cor = :OLD_id_cor")};
    m_query->setCachedUpdates(true);
    m_query->setUpdateObject(m_update.get());
    m_query->open();
    m_source = std::make_unique<korva::db::DataSource>();
    m_source->setDataSet(m_query.get());
    m_editor = korva::forms::createForm<TF_CorDetalhe>(m_source.get());
}

void ColourEditorTestCase::openEditor(const std::function<void(TF_CorDetalhe &)> &action)
{
    m_fx->ui().modal().runModal([action](QDialog &dialog) {
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog))
            throw std::runtime_error("the editor did not become the active window");
        action(static_cast<TF_CorDetalhe &>(dialog));
    });
}

void ColourEditorTestCase::callEditor(bool inserting)
{
    if (inserting) {
        m_editor->NovoRegistro(*m_query);
    } else {
        // moveTo counts rows from 1, so in id order this is Azul. The insert branch leaves the
        // query on its first row, Verde.
        m_query->moveTo(2);
        m_editor->AlteraRegistro(*m_query);
    }
}

void ColourEditorTestCase::typeInto(korva::ui::DbEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace korva::test

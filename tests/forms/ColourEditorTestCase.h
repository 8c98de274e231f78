#pragma once

#include "DataSource.h"
#include "FormsFixture.h"
#include "Query.h"
#include "TF_CorDetalhe.h"
#include "UpdateSql.h"

#include <QObject>
#include <functional>
#include <memory>

namespace korva::ui {
class DbEdit;
}

namespace korva::test {

// The base of the test classes that drive the colour editor: each test function starts
// on a fresh module database with ADMIN logged in, the caller's query of colours with
// cached updates and its update statements, as a list window holds it, and the editor
// made over that query. cleanup destroys the editor first and the database last.
// Numbers are pt_BR's.
class ColourEditorTestCase : public QObject {
    Q_OBJECT

protected:
    // Everything anew, as init makes it; a walk of many runs calls it before each one.
    void freshSession();
    // The next modal showing runs its real loop with the action inside, once the
    // window is the active one (as a modal window shown is; offscreen it may come late).
    void openEditor(const std::function<void(TF_CorDetalhe &)> &action);
    // The caller's call of the editor: on a new row, or on the second colour to change it.
    void callEditor(bool inserting);
    // Selects the box's text and types over it, key by key.
    static void typeInto(korva::ui::DbEdit *edit, const QString &text);

    std::unique_ptr<FormsFixture> m_fx;
    std::unique_ptr<korva::db::Query> m_query;
    std::unique_ptr<korva::db::UpdateSql> m_update;
    std::unique_ptr<korva::db::DataSource> m_source;
    std::unique_ptr<TF_CorDetalhe> m_editor;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace korva::test

#pragma once

#include "ScriptedUiServices.h"
#include "SessionFixture.h"
#include "UserInput.h"

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace korva::ui {
class DbGrid;
}

namespace korva::test {

// The search dialogs' world: a fresh database with the schema and DataModule_Library,
// scripted window services whose unhandled-error handler keeps each error's text,
// and eight materials (codes 1 to 8; 7 has no name):
//   1 Botão, 2 Linha de algodão, 3 ALGODÃO CRU, 4 Etiqueta 50%, 5 Fita d'água,
//   6 Cola; tipo -- A, 7 NULL, 8 Elástico_1.
class SearchFixture {
public:
    SearchFixture();
    ~SearchFixture();
    SearchFixture(const SearchFixture &) = delete;
    SearchFixture &operator=(const SearchFixture &) = delete;

    // The statement shape of the module's material search, and its column names.
    static QString materials();
    inline static const QString Codigo = QStringLiteral("Código");
    inline static const QString Descricao = QStringLiteral("Descrição");

    SessionFixture &session() { return m_session; }
    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    QStringList errors() const { return m_errors; }
    // What went wrong in scripted modal showings, one line each; empty when nothing did.
    QString modalFailures();
    // Runs SQL in SQLite's own dialect on the fixture's connection.
    void runNative(const QString &sql);
    int materialCount();

    // The grid's cells of one column, as shown, joined by ";".
    static QString column(const korva::ui::DbGrid &grid, const QString &fieldName);
    // Types text key by key; letters beyond ASCII go as the key of their upper case
    // with the letter as the event's text, as a keyboard layout delivers them.
    static void type(QWidget *widget, const QString &text);
    // A mouse click on a column title.
    static void clickTitle(korva::ui::DbGrid &grid, int column);

private:
    SessionFixture m_session;
    korva::ui::ScriptedUiServices m_ui;
    QStringList m_errors;
};

} // namespace korva::test

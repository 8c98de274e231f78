#pragma once

#include "ScriptedUiServices.h"
#include "SessionFixture.h"

#include <QString>

namespace korva::test {

// The module's session on a fresh database with the colours 1 Verde, 2 Azul and
// 3 Amarelo, the processes 10 Corte and 20 Montagem, one user for each set of
// rights, and scripted window services. Nobody is logged in at first.
//   ADMIN      may do everything
//   APONTADOR  may not insert
//   PLANEJADOR may not delete
//   LEITOR     may not change
//   CONSULTA   may not insert, change nor delete
class FormsFixture {
public:
    FormsFixture();
    ~FormsFixture();
    FormsFixture(const FormsFixture &) = delete;
    FormsFixture &operator=(const FormsFixture &) = delete;

    SessionFixture &session() { return m_session; }
    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    korva::db::Database &db();

    // The database session's user, as the host sets it.
    void logIn(const QString &login);
    // The table of colours as "id|descricao;...", in id order.
    QString colours();
    // Runs an Oracle-dialect statement outside the windows.
    void run(const QString &sql);

private:
    SessionFixture m_session;
    korva::ui::ScriptedUiServices m_ui;
};

} // namespace korva::test

/*
 * Fills the colour, process and user tables, and gives the tests short ways to log in, read the
 * colours back and run a statement. All of it goes through the one session's database, so a test
 * can change the table beside an open window and compare colours() before and after.
 */
#include "FormsFixture.h"

#include "Database.h"
#include "TechnicalSheetData.h"

namespace korva::test {

FormsFixture::FormsFixture()
{
    korva::db::Database &database = db();
    insertRows(database, QStringLiteral("korva_pcp.cor"), {QStringLiteral("ID_COR"), QStringLiteral("DESCRICAO")},
               {{1.0, QStringLiteral("Verde")}, {2.0, QStringLiteral("Azul")}, {3.0, QStringLiteral("Amarelo")}});
    insertRows(database, QStringLiteral("korva_pcp.processo"),
               {QStringLiteral("ID_PROCESSO"), QStringLiteral("DESCRICAO")},
               {{10.0, QStringLiteral("Corte")}, {20.0, QStringLiteral("Montagem")}});
    // The three numbers are refusals, so a 1 takes a right away: LEITOR with 0, 1, 0 may insert
    // and delete but not change.
    insertRows(database, QStringLiteral("korva.usuario"),
               {QStringLiteral("LOGIN"), QStringLiteral("NO_INSERT"), QStringLiteral("NO_UPDATE"),
                QStringLiteral("NO_DELETE")},
               {{QStringLiteral("ADMIN"), 0, 0, 0},
                {QStringLiteral("APONTADOR"), 1, 0, 0},
                {QStringLiteral("PLANEJADOR"), 0, 0, 1},
                {QStringLiteral("LEITOR"), 0, 1, 0},
                {QStringLiteral("CONSULTA"), 1, 1, 1}});
}

FormsFixture::~FormsFixture() = default;

korva::db::Database &FormsFixture::db()
{
    return m_session.db();
}

void FormsFixture::logIn(const QString &login)
{
    // Only the session's context is set; the name is not looked up in the user table here.
    db().engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), login);
}

QString FormsFixture::colours()
{
    return m_session.rows(QStringLiteral("select id_cor, descricao from korva_pcp.cor order by id_cor"),
                          QStringLiteral("id_cor|descricao"));
}

void FormsFixture::run(const QString &sql)
{
    db().execSql(sql);
}

} // namespace korva::test

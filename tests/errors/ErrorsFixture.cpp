/*
 * Prepares a database session and one error dialog for a test, and makes that dialog the one
 * behind the global F_Erro while the fixture lives. The helpers write and read through the same
 * session, so a test can seed rows before it calls the dialog and count them afterwards. Since
 * F_Erro is a single global, two fixtures must not be alive together.
 */
#include "ErrorsFixture.h"

#include "Database.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"

#include <QDateTime>

namespace korva::test {

ErrorsFixture::ErrorsFixture() : m_dialog(std::make_unique<korva::TF_Erro>())
{
    m_session.dataModule().SetEmpresa(2);
    korva::F_Erro = m_dialog.get();
}

ErrorsFixture::~ErrorsFixture()
{
    // Cleared here because this body runs before m_dialog is destroyed; otherwise the global would
    // dangle during teardown.
    korva::F_Erro = nullptr;
}

qint64 ErrorsFixture::sessionId()
{
    return m_session.rows(QStringLiteral("select SYS_CONTEXT('USERENV', 'SESSIONID') s from dual"), QStringLiteral("s"))
        .toLongLong();
}

void ErrorsFixture::addPending(qint64 sessao, int chave, const QString &especie, const QDate &data,
                               const QString &descricao)
{
    // Bound by name, so :c can serve twice: chave 15 is stored as 15 and as documento 'DOC-15'.
    const korva::db::Params params{{QStringLiteral("s"), sessao},
                                   {QStringLiteral("c"), chave},
                                   {QStringLiteral("e"), especie},
                                   {QStringLiteral("d"), QDateTime(data, QTime(0, 0))},
                                   {QStringLiteral("x"), descricao}};
    m_session.db().execSql(QStringLiteral("INSERT INTO korva_fis.inconsistencia_pendente "
                                          "(sessao, codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                          "VALUES (:s, 2, :d, :c, :e, 'DOC-' || :c, :x)"),
                           params);
}

void ErrorsFixture::addMessagePattern(int id, const QString &padrao, const QString &mensagem)
{
    m_session.db().execSql(QStringLiteral("INSERT INTO korva.mensagem_erro (id_mensagem_erro, padrao, mensagem) "
                                          "VALUES (:i, :p, :m)"),
                           {{QStringLiteral("i"), id}, {QStringLiteral("p"), padrao}, {QStringLiteral("m"), mensagem}});
}

int ErrorsFixture::count(const QString &table)
{
    // A table name cannot be bound as a parameter, so it is joined into the text.
    return m_session.rows(QStringLiteral("select count(*) n from ") + table, QStringLiteral("n")).toInt();
}

} // namespace korva::test

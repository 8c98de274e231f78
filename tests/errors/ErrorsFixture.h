#pragma once

#include "Params.h"
#include "ScriptedUiServices.h"
#include "SessionFixture.h"

#include <QDate>
#include <QString>
#include <memory>

namespace korva {
class TF_Erro;
}

namespace korva::test {

// The error dialog F_Erro on a fresh database with the schema (company 2 current),
// with scripted window services installed.
class ErrorsFixture {
public:
    ErrorsFixture();
    ~ErrorsFixture();
    ErrorsFixture(const ErrorsFixture &) = delete;
    ErrorsFixture &operator=(const ErrorsFixture &) = delete;

    korva::TF_Erro &dialog() { return *m_dialog; }
    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    SessionFixture &session() { return m_session; }

    // The database session id that grava_inconsistencia picks the rows by.
    qint64 sessionId();
    // One inconsistency found by the accounting run of the given session.
    void addPending(qint64 sessao, int chave, const QString &especie, const QDate &data, const QString &descricao);
    void addMessagePattern(int id, const QString &padrao, const QString &mensagem);
    int count(const QString &table);

private:
    SessionFixture m_session;
    korva::ui::ScriptedUiServices m_ui;
    std::unique_ptr<korva::TF_Erro> m_dialog;
};

} // namespace korva::test

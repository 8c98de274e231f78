#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>

namespace korva::db {
class Database;
class Query;
} // namespace korva::db

// Routines many screens share. Each one that queries runs its own query on
// DataModule_Library->Database1. Database errors reach the caller unchanged unless
// said otherwise; the module's own errors are korva::EKorvaError.
namespace korva {

// The connection parameters the host left in korva.korva_session, one "NAME=value"
// line each (with its line break), in n_value order; the rows are deleted.
QString ParametrosSessao();

QDateTime DataHoraServidor();

// The session's current company as an int (0 when none is set).
QVariant EmpresaAtual();

// "<Todas>" for 0 or less; the company's name with a..z upper-cased; empty when absent.
QString NomeEmpresa(double codigo);

// The current company's logo; a null image when there is none or on any error.
QImage LogotipoEmpresa();

// The column of the row whose key column equals valor (bound as text), with an
// optional further condition; null when no row matches. Table, column, key and
// condition are the caller's fixed text, never user input.
QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &chave, const QString &condicao,
                    const QVariant &valor);

// The next value of the sequence; a missing sequence raises "Sequence NAME não existe!".
double ProximoSequencial(const QString &nome);

// Whether the current record of the data set holds changes not yet posted.
bool RegistroAlterado(const korva::db::Query *dataset);

// Value lists for IN conditions in korva.clausula_in, one list per key.
void ExcluiClausulaIn(int chave);
// Numbers (int, short, byte, float, double), dates and text only; any other kind
// raises "Tipo de dado inválido!" before the database is touched.
void InsereClausulaIn(int chave, const QVariant &valor);

QVariant IIf(const QVariant &condicao, const QVariant &verdadeiro, const QVariant &falso);

// The save/delete pattern: a transaction unless one is active (an active one is
// joined: committed or rolled back here), aplicar, commit; on failure roll back,
// run limpar (the screen's clean-up) and pass the error on.
void EmTransacao(korva::db::Database &database, const std::function<void()> &aplicar,
                 const std::function<void()> &limpar = {});

} // namespace korva

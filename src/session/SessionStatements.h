#pragma once

#include <QString>
#include <QStringList>

// The statements of the module's session and its shared routines, each named after
// the routine that runs it. The statement battery runs every one of them on each
// engine.
namespace korva {

QStringList ParametrosSessaoSql();        // the host's connection parameters...
QStringList ExcluiParametrosSessaoSql();  // ...and their removal once read
QStringList DataHoraServidorSql();
QStringList EmpresaAtualSql();
QStringList NomeEmpresaSql();
QStringList LogotipoEmpresaSql();
QStringList SetEmpresaSql();              // SetEmpresa and the connection set-up
QStringList SetNlsParametersSql();        // the connection set-up: the session's language settings

// BuscaValor: the caller's fixed table, column, key and condition around the bound value :1.
QStringList BuscaValorSql(const QString &tabela, const QString &coluna, const QString &chave,
                          const QString &condicao);
// ProximoSequencial: the next value of the caller's fixed sequence name (blanks around it go).
QStringList ProximoSequencialSql(const QString &sequence);

// The value lists for IN conditions in korva.clausula_in.
QStringList ExcluiClausulaInSql();
enum class ClausulaInColuna { Numero, Data, Caracter };
QStringList InsereClausulaInSql(ClausulaInColuna coluna);

} // namespace korva

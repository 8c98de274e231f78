/*
 * Builds the SQL texts as lists of lines and runs none of them; the callers put a list into a
 * query, bind its parameters and execute it. Column aliases and parameter names are read and bound
 * by name there, so a change here needs the same change in the caller.
 */
#include "SessionStatements.h"

namespace korva {

QStringList ParametrosSessaoSql()
{
    // Only the percent sign is a wildcard here; the asterisks are part of the stored name.
    return {QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")};
}

QStringList ExcluiParametrosSessaoSql()
{
    // The condition must stay equal to that of ParametrosSessaoSql, so that the rows removed are
    // those that were read.
    return {QStringLiteral("delete korva.korva_session where name like '*BDE*%'")};
}

QStringList DataHoraServidorSql()
{
    return {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")};
}

QStringList EmpresaAtualSql()
{
    return {QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")};
}

QStringList NomeEmpresaSql()
{
    return {QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")};
}

QStringList LogotipoEmpresaSql()
{
    return {QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")};
}

QStringList SetEmpresaSql()
{
    return {QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")};
}

QStringList SetNlsParametersSql()
{
    return {QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")};
}

QStringList BuscaValorSql(const QString &tabela, const QString &coluna, const QString &chave, const QString &condicao)
{
    QStringList sql{QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                    + chave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside condicao from widening the search past the key.
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + u')';
    return sql;
}

QStringList ProximoSequencialSql(const QString &sequence)
{
    // Each run uses up a number of the sequence, even if the caller then drops it.
    return {QStringLiteral("SELECT ") + sequence.trimmed() + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")};
}

QStringList ExcluiClausulaInSql()
{
    return {QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave")};
}

QStringList InsereClausulaInSql(ClausulaInColuna coluna)
{
    QString column;
    // A column name cannot be a bound parameter, so it is chosen here, while :DADOS serves all
    // three columns.
    switch (coluna) {
    case ClausulaInColuna::Numero:
        column = QStringLiteral("NUMERO ) ");
        break;
    case ClausulaInColuna::Data:
        column = QStringLiteral("DATA )");
        break;
    case ClausulaInColuna::Caracter:
        column = QStringLiteral("CARACTER ) ");
        break;
    }
    return {QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "), column, QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
}

} // namespace korva

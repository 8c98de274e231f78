/*
 * Builds the SQL text for translating an error and for recording, listing and clearing accounting
 * inconsistencies.
 */
#include "ErrorStatements.h"

namespace korva {

QStringList MensagemErroSql()
{
    return {QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")};
}

QString GravaInconsistenciaSql()
{
    // The pieces join without line breaks, so their leading spaces are what separates BEGIN from
    // the call.
    return QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
           + QStringLiteral("END;");
}

QString ZeraInconsistenciaSql()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
           + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

QStringList QInconsistenciaSql()
{
    // descricao is a cut for the grid; i.* still carries the whole descricao_erro for the report.
    return {QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
            QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
            QStringLiteral("         i.especie")};
}

} // namespace korva

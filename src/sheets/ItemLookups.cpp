#include "ItemLookups.h"

#include "Abort.h"
#include "Database.h"
#include "MessageService.h"
#include "Query.h"
#include "UiServices.h"

#include <cmath>

namespace korva::sheets::itemlookups {

QStringList lines(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *line : list)
        result << QString::fromUtf8(line);
    return result;
}

namespace {

[[noreturn]] void refuse(const QString &message)
{
    korva::ui::UiServices::current().messages().error(message);
    throw korva::ui::Abort();
}

} // namespace

QString numberOf(const korva::db::Field &field, const QString &what)
{
    const QVariant value = field.value();
    if (value.isNull() || value.toString().trimmed().isEmpty())
        refuse(QStringLiteral("Informe %1 antes de pesquisar.").arg(what));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        refuse(QStringLiteral("O valor \"%1\" não é um número válido para %2.").arg(value.toString(), what));
    return QString::number(number, 'g', 17);
}

QString materialLookup()
{
    return QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ");
}

QString componentLookup(const QString &sheetId)
{
    return QStringLiteral("SELECT id_ficha_tecnica \"Código\"      , descricao \"Descrição\"   FROM korva_pcp.ficha_tecnica  "
                          "where tipo = 'C'    AND id_ficha_tecnica <> ")
           + sheetId;
}

QString unitLookup()
{
    return QStringLiteral("SELECT codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM korva_mat.unidade_medida ");
}

QString componentUnitLookup(const QString &componentId)
{
    return QStringLiteral("SELECT DISTINCT \"Código\", \"Descrição\" FROM (    SELECT U.codigo_unidade_medida \"Código\", "
                          "U.descricao \"Descrição\" FROM korva_mat.unidade_medida U, korva_pcp.ficha_tecnica_unidade F    "
                          "WHERE U.codigo_unidade_medida = F.codigo_unidade_medida       AND F.id_ficha_tecnica      = ")
           + componentId
           + QStringLiteral("   UNION ALL   SELECT U.codigo_unidade_medida \"Código\", U.descricao \"Descrição\" FROM "
                            "korva_mat.unidade_medida U, korva_pcp.ficha_tecnica F    WHERE U.codigo_unidade_medida = "
                            "F.codigo_unidade_medida       AND F.id_ficha_tecnica      = ")
           + componentId + u')';
}

QString processLookup()
{
    return QStringLiteral("SELECT id_processo \"Código\", descricao \"Descrição\" FROM korva_pcp.processo ");
}

QString substituteLookup(const QString &itemId, const QString &ownMaterial)
{
    QString statement = QStringLiteral(
                            "SELECT m.codigo_material \"Código\", m.nome \"Descrição\" FROM korva_mat.material m  WHERE not "
                            "exists(select 1                     from korva_pcp.ficha_tecnica_item_sub i                      "
                            "where i.codigo_material = m.codigo_material                      and i.id_ficha_tecnica_item = ")
                        + itemId + QStringLiteral("                  ) ");
    if (!ownMaterial.isEmpty())
        statement += QStringLiteral(" and m.codigo_material <> ") + ownMaterial;
    return statement + QStringLiteral(" order by m.nome ");
}

QStringList substitutes()
{
    return lines({"select t.id_ficha_tecnica_item_sub,", "t.id_ficha_tecnica_item,", "t.codigo_material,", "m.nome",
                  "from korva_pcp.ficha_tecnica_item_sub t,", "korva_mat.material m",
                  "WHERE t.codigo_material = m.codigo_material", "AND t.id_ficha_tecnica_item = :id_ficha_tecnica_item",
                  "ORDER BY m.nome"});
}

QStringList substituteInsert()
{
    return lines({"INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                  "(ID_FICHA_TECNICA_ITEM_SUB, ID_FICHA_TECNICA_ITEM, CODIGO_MATERIAL)",
                  "VALUES (:ID_FICHA_TECNICA_ITEM_SUB, :ID_FICHA_TECNICA_ITEM, :CODIGO_MATERIAL)"});
}

QStringList substituteDelete()
{
    return lines({"DELETE FROM KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                  "WHERE ID_FICHA_TECNICA_ITEM_SUB = :OLD_ID_FICHA_TECNICA_ITEM_SUB"});
}

void deleteColourMaterials(korva::db::Database &database, const QVariant &itemId)
{
    database.execSql(QStringLiteral("delete from korva_pcp.ficha_tecnica_item_cor")
                         + QStringLiteral(" where id_ficha_tecnica_item = :id_ficha_tecnica_item "),
                     {{QStringLiteral("id_ficha_tecnica_item"), itemId}});
}

MaterialFacts material(korva::db::Database &database, const QVariant &code)
{
    korva::db::Query query(&database);
    query.setSql(lines({"select nome, codigo_unidade_medida from korva_mat.material",
                        " where codigo_material = :codigo_material "}));
    query.paramByName(QStringLiteral("codigo_material")).value = code;
    query.open();
    if (query.isEmpty())
        return {};
    return {query.fieldByName(QStringLiteral("NOME")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value()};
}

ComponentFacts component(korva::db::Database &database, const QVariant &sheetId)
{
    korva::db::Query query(&database);
    query.setSql(lines({"select f.descricao, f.codigo_unidade_medida, (select count(1) from "
                        "korva_pcp.ficha_tecnica_unidade u where u.id_ficha_tecnica = f.id_ficha_tecnica) tem_conversao ",
                        "  from korva_pcp.ficha_tecnica f", " where f.id_ficha_tecnica = :id_ficha_tecnica "}));
    query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheetId;
    query.open();
    if (query.isEmpty())
        return {};
    return {query.fieldByName(QStringLiteral("DESCRICAO")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value(),
            query.fieldByName(QStringLiteral("TEM_CONVERSAO")).asFloat() != 0};
}

} // namespace korva::sheets::itemlookups

/*
 * Supplies the item editor with material and component facts, checked numbers and the removal of
 * an item's colours. Bad input is reported to the user and ends in ui::Abort, while a row that is
 * not found comes back as default values.
 */
#include "ItemLookups.h"

#include "Abort.h"
#include "Database.h"
#include "MessageService.h"
#include "Query.h"
#include "SheetStatements.h"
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

// The message is shown before the throw, so code that catches Abort need not report it again.
// Being noreturn, it lets numberOf carry on without a return after each check.
[[noreturn]] void refuse(const QString &message)
{
    korva::ui::UiServices::current().messages().error(message);
    throw korva::ui::Abort();
}

} // namespace

double numberOf(const korva::db::Field &field, const QString &what)
{
    const QVariant value = field.value();
    if (value.isNull() || value.toString().trimmed().isEmpty())
        refuse(QStringLiteral("Informe %1 antes de pesquisar.").arg(what));
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text such as "nan" or "inf" converts successfully, so the finite check is needed to keep it
    // out of a statement's text.
    if (!ok || !std::isfinite(number))
        refuse(QStringLiteral("O valor \"%1\" não é um número válido para %2.").arg(value.toString(), what));
    return number;
}

void deleteColourMaterials(korva::db::Database &database, const QVariant &itemId)
{
    database.execSql(DeleteItemColoursSql().join(u'\n'),
                     {{QStringLiteral("id_ficha_tecnica_item"), itemId}});
}

MaterialFacts material(korva::db::Database &database, const QVariant &code)
{
    korva::db::Query query(&database);
    query.setSql(MaterialOfItemSql());
    query.paramByName(QStringLiteral("codigo_material")).value = code;
    query.open();
    // No row gives two null values, the same as a row whose name and unit are both null.
    if (query.isEmpty())
        return {};
    return {query.fieldByName(QStringLiteral("NOME")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value()};
}

ComponentFacts component(korva::db::Database &database, const QVariant &sheetId)
{
    korva::db::Query query(&database);
    query.setSql(ComponentOfItemSql());
    query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheetId;
    query.open();
    if (query.isEmpty())
        return {};
    // Any number other than 0 counts as having a conversion; with no row the flag stays false.
    return {query.fieldByName(QStringLiteral("DESCRICAO")).value(),
            query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value(),
            query.fieldByName(QStringLiteral("TEM_CONVERSAO")).asFloat() != 0};
}

} // namespace korva::sheets::itemlookups

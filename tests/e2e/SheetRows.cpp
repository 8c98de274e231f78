/*
 * Dumps the listed tables as text, one query and one line per table, then adds a line for the
 * sheets that hold a document. Documents are read apart from the other columns so that the text
 * carries a digest instead of their bytes.
 */
#include "SheetRows.h"

#include "Cursor.h"
#include "CursorText.h"
#include "Database.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

// `columns` is separated by '|' and serves both the select and rowsText(). The column to sort by
// must come first, because the query orders by column 1.
struct StoryTable {
    const char *name;
    const char *columns;
};

const StoryTable storyTables[] = {
    {"korva_pcp.ficha_tecnica", "id_ficha_tecnica|codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida|fator"},
    {"korva_pcp.ficha_tecnica_item",
     "id_ficha_tecnica_item|id_ficha_tecnica|tipo|id_ficha_tecnica_item_pai|codigo_material|id_ficha_tecnica_componente|"
     "descricao|codigo_unidade_medida|quantidade|consumo_real|alteracao_producao"},
    {"korva_pcp.ficha_tecnica_unidade", "id_ficha_tecnica_unidade|id_ficha_tecnica|codigo_unidade_medida|fator"},
    {"korva_pcp.ficha_tecnica_processo", "id_ficha_tecnica_processo|id_ficha_tecnica|id_processo|ordem"},
    {"korva_pcp.ficha_tecnica_item_sub", "id_ficha_tecnica_item_sub|id_ficha_tecnica_item|codigo_material"},
};

} // namespace

QString sheetRows(korva::db::Database &db)
{
    QStringList lines;
    for (const StoryTable &table : storyTables) {
        const QString columns = QString::fromLatin1(table.columns);
        // Works on a copy, since replace() changes the string in place and rowsText() needs the
        // '|' form below: "id_processo|ordem" is selected as "id_processo, ordem".
        const QString select = QStringLiteral("select %1 from %2 order by 1")
                                   .arg(QString(columns).replace(u'|', QStringLiteral(", ")), QString::fromLatin1(table.name));
        auto cursor = db.openQuery(select);
        lines << QString::fromLatin1(table.name) + QStringLiteral(": ") + korva::test::rowsText(*cursor, columns);
    }
    auto documents = db.openQuery(QStringLiteral("select id_ficha_tecnica, caminho_documento, arquivo_pdf "
                                                 "from korva_pcp.ficha_tecnica where arquivo_pdf is not null order by 1"));
    QStringList stored;
    while (documents->next())
        stored << korva::test::cellText(documents->value(0)) + u'|'
                      + documentText(documents->value(1).toString(), documents->value(2).toByteArray());
    // Written even when no sheet has a document, so the number of lines does not depend on the
    // data.
    lines << QStringLiteral("documents: ") + stored.join(u';');
    return lines.join(u'\n');
}

QString documentText(const QString &path, const QByteArray &bytes)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // One arg() call fills the three places in a single pass, so a path that contains "%2" is kept
    // as it is.
    return QStringLiteral("%1|%2 bytes|%3").arg(path, QString::number(bytes.size()), QString::fromLatin1(digest));
}

#pragma once

#include <QString>
#include <QStringList>

// The statements of the sheet screens, line by line as the screens run them.
namespace korva::sheets::statements {

QStringList sheetList();
QStringList sheetListModify();
QStringList sheetListInsert();
QStringList sheetListDelete();
QStringList itemView();
QStringList itemComponents();
QStringList sheetProcesses();
QStringList sheetUnits();
QStringList nextProcessOrder();
QString unitLookupOfSheetEditor();
QStringList itemInsert();
QStringList itemModify();
QStringList itemDelete();
QStringList unitInsert();
QStringList unitModify();
QStringList unitDelete();
QStringList processInsert();
QStringList processModify();
QStringList processDelete();
QString processLookup();
// The document bytes a sheet holds in the database.
QStringList storedDocument();
// The sheet report: the marked sheets, the products of one, the exploded items of
// the one prepared last, and the selection row of one item node.
QStringList reportSheets();
QStringList reportProducts();
QStringList reportItems();
QStringList reportItemRowInsert();

} // namespace korva::sheets::statements

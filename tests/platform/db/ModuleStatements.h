/*
 * Declares free functions that hand tests the module's SQL as text. Those returning a QStringList
 * give a statement as separate lines, those returning a QString give it as one text. The functions
 * that rework a statement take it by value and return the result, so the caller's list stays
 * unchanged and calls can be chained. For a search, the layout from searchLayout goes through
 * searchWhere and then searchOrder.
 */
#pragma once

#include <QString>
#include <QStringList>

// The module's statements, line by line as the screens and routines hand them to the
// database layer. Builders reproduce the text that a routine puts together (lookups,
// search dialog, filter, title clicks) for concrete values.
namespace korva::test::statements {

// Sheet list window
QStringList sheetList();
QStringList sheetListModify();
QStringList sheetListInsert();
QStringList sheetListDelete();

// Sheet editor
QStringList itemView();
QStringList itemComponents();
QStringList sheetProcesses();
QStringList sheetUnits();
QStringList nextProcessOrder();
QStringList nextItemSequence();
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
QStringList colourInsert();
QStringList colourModify();
QStringList colourDelete();

// Item tree
QStringList itemNodeRead();
QStringList itemSubstitutesExist();
QStringList itemDirectDelete();
QStringList dropTargetBelowOrigin();
QStringList dropTargetKind();
QStringList moveItem();

// Item record rules
QStringList componentSheetUnit();
QStringList componentAlternativeUnitCount();
QStringList sheetColourCheck();

// Item editor and process editor
QStringList itemSubstitutes();
QStringList substituteInsert();
QStringList substituteDelete();
QStringList itemColourDelete();
QStringList materialOfItem();
QStringList componentOfItem();
QString materialLookup();
QString componentLookup(const QString &ownSheetId);
QString componentUnitLookup(const QString &componentId);
QString unitLookup();
QString processLookup();
// Both arguments are plain QStrings, so swapping the item id and the material compiles without a
// warning.
QString substituteLookup(const QString &itemId, const QString &ownMaterial);

// Attached document
QStringList documentStore();
QStringList documentClear();

// Sheet report
QStringList reportSheets();
QStringList reportProducts();
QStringList reportTreeRowInsert();
QStringList reportItems();

// Copy dialog
QString copyOriginLookup();
QStringList copyOriginId();
QStringList copySheet();

// Batch replacement
QStringList sheetsUsingOrigin();
QStringList replaceInSheet();
QString batchMaterialLookup();
QString batchComponentLookup();

// Shared routines and server routines
QStringList sessionParameters();
QStringList sessionParametersDelete();
QStringList serverClock();
QStringList currentCompany();
QStringList companyName();
QStringList companyLogo();
QStringList setCompany();
QStringList setSessionLanguage();
// Four strings in a row, with no default for the condition: a caller without an extra condition
// still has to pass something, and the compiler cannot catch a wrong order.
QStringList lookupValue(const QString &table, const QString &column, const QString &key,
                        const QString &condition);
QStringList nextValue(const QString &sequence);
QStringList clauseListDelete();
QStringList clauseListInsertNumber();
QStringList clauseListInsertDate();
QStringList clauseListInsertText();
QStringList userRights();
QStringList errorMessage();
QStringList accountingRecord();
QStringList accountingReset();
QStringList accountingInconsistencies();

// Browse framework
QStringList filterCriteria();
// The reworked statement is the return value; the list passed in is a copy. Leaving out the
// direction passes a null QString.
QStringList titleClickOrder(QStringList sql, const QString &field, const QString &direction = {});
QStringList editorTitleClickOrder(QStringList sql, const QString &field);
// Takes the same arguments as filterTrial, so one statement and one list of criteria can be given
// to both.
QStringList filterWhere(QStringList sql, const QStringList &criteria);
QStringList filterTrial(QStringList sql, const QStringList &criteria);
// Expects the caller's statement as one text, unlike searchWhere and searchOrder, which work on
// lines. A statement held as a QStringList has to be joined before it is passed here.
QStringList searchLayout(const QString &callerSql, const QString &orderField = {});
QStringList searchWhere(QStringList layout, const QString &condition);
QStringList searchOrder(QStringList layout, const QString &field);
// Takes condition and active line together with the caller's statement, so no later step has to
// add them.
QStringList multiSelectLayout(const QString &callerSql, const QString &condition, const QString &activeLine);
QStringList legacySearchOrder(const QString &callerSql, const QString &column);

} // namespace korva::test::statements

#pragma once

#include <QString>
#include <QStringList>

namespace korva {

// The two comment lines that mark where the framework puts a statement's filter
// and its order; the filter replaces the WHERE section, a title click the ORDER BY
// section.
inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

class StatementSections {
public:
    // Who orders: the browse window, the record editor (which adds the WHERE marker
    // whenever it adds the ORDER BY section) or the search dialog (whose layout
    // already holds both markers).
    enum class Orderer { Browse, Editor, Search };

    // The last line (counted from 0) that contains text; -1 when none does.
    static int lastLineWith(const QStringList &lines, const QString &text);
    // "name" with a double quote inside doubled.
    static QString quoted(const QString &fieldName);
    // Replaces the ORDER BY section by one on fieldName; direction ("ASC"/"DESC")
    // is written only when given.
    static void orderBy(QStringList &sql, const QString &fieldName, Orderer orderer, const QString &direction = {});
    // The search dialog: the lines between the WHERE marker and the ORDER BY marker
    // become the marker and conditionLine.
    static void replaceSearchCondition(QStringList &sql, const QString &conditionLine);
};

} // namespace korva

#pragma once

#include <QString>

namespace korva::db {
class Query;
}

namespace korva {

// The condition line of a search dialog: the chosen column compared with the typed
// text, which is always bound as the text parameter WordSearch.
struct SearchCondition {
    enum class CaseMode { Maiusculas, Minusculas, Identico };

    QString line;  // "WHERE Upper("Descrição") LIKE :WordSearch"
    QString value; // what WordSearch takes

    // The parameter every search dialog binds the typed text to.
    static QString parameterName() { return QStringLiteral("WordSearch"); }
    // Binds value to the query's WordSearch, as text.
    static void bind(korva::db::Query &query, const QString &value);
    void bind(korva::db::Query &query) const { bind(query, value); }

    // operador: "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
    static SearchCondition build(const QString &column, const QString &operador, const QString &typedText, CaseMode mode);
    // The comparison and the bound value of one operator; the value (already cased) is
    // trimmed first.
    static QString predicado(const QString &operador, const QString &valor, QString *boundValue);
    // Blanks and control characters at both ends removed.
    static QString trimmed(const QString &text);
    // Case mapping of the letters a to z only; accented letters stay as typed.
    static QString asciiUpper(const QString &text);
    static QString asciiLower(const QString &text);
};

} // namespace korva

/*
 * Gives a SQLite connection SQL functions that follow Oracle's rules for conversions, padding,
 * case changes, sequences and error texts. The callbacks read arguments mostly through textOf or
 * displayText and answer through resultText, resultNumber or resultError, which hold the shared
 * rules for empty text and whole numbers. Engines on one connection share a ConnectionShare, which
 * the sequence callbacks reach through SQLite's user data. The first attach creates that share and
 * registers the functions; the last detach unregisters them before freeing it.
 */
#include "SqliteFunctions.h"

#include "DatabaseError.h"
#include "SqliteEngine.h"
#include "SqliteStrictQuotes.h"
#include "SqliteValues.h"

#include <QDateTime>
#include <QLocale>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>
#include <sqlite3.h>

namespace korva::db {

namespace {

QString textOf(sqlite3_value *value)
{
    // The text must be fetched before the byte count: fetching may convert the value to UTF-8, and
    // the count then refers to the converted bytes. NULL gives a null pointer with length 0, hence
    // an empty string.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

// The text Oracle gives a value when it is joined to text.
QString displayText(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_value_int64(value)));
    // A real loses its leading zero or needless decimals here: 0.5 joins as ".5" and 3.0 as "3".
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(value));
    case SQLITE_NULL:
        return QString();
    default:
        return textOf(value);
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    // Oracle does not tell empty text from NULL, so a function that ends up with no characters
    // answers NULL.
    if (text.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed on
    // return.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *context, double value)
{
    // Whole results go back as integers, so 12.0 is answered as 12. Below 2^53 a double holds
    // every whole number exactly and the cast stays in range; infinity and NaN fail the test and
    // remain doubles.
    if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
        sqlite3_result_int64(context, sqlite3_int64(value));
    else
        sqlite3_result_double(context, value);
}

void resultError(sqlite3_context *context, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

// Looks at the first count arguments at most and never past argc. Callers that pass 1 leave a NULL
// in the optional argument to their own code; pad passes argc, so there any NULL decides the
// result.
bool anyNull(int argc, sqlite3_value **argv, int count)
{
    for (int i = 0; i < std::min(argc, count); ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void concat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    QString text;
    // NULL arguments add nothing: 'a', NULL, 1 gives "a1". With only NULLs the text stays empty
    // and resultText answers NULL.
    for (int i = 0; i < argc; ++i)
        text += displayText(argv[i]);
    resultText(context, text);
}

bool parseNumber(const QString &raw, double *out)
{
    // The C locale keeps the dot as decimal separator whatever the machine's settings, so " 12.50
    // " is read as 12.5 everywhere.
    const QString text = raw.trimmed();
    bool ok = false;
    *out = QLocale::c().toDouble(text, &ok);
    return ok && !text.isEmpty();
}

void toNumber(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    const int type = sqlite3_value_type(argv[0]);
    // A value that is already a number is passed on as it is, which spares large integers a detour
    // through double.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    double value = 0;
    if (!parseNumber(textOf(argv[0]), &value)) {
        resultError(context, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    resultNumber(context, value);
}

// Oracle date formats as Qt formats, for the elements the module uses.
QString qtDateFormat(const QString &oracleFormat)
{
    // The replacements are case-sensitive and work on upper-case text, so the minutes inserted as
    // mm cannot be confused with the months in MM. "DD.MM.YYYY HH24:MI" becomes "dd.MM.yyyy
    // HH:mm".
    QString f = oracleFormat.toUpper();
    f.replace(QStringLiteral("HH24"), QStringLiteral("HH"));
    f.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"));
    f.replace(QStringLiteral("DD"), QStringLiteral("dd"));
    f.replace(QStringLiteral("MI"), QStringLiteral("mm"));
    f.replace(QStringLiteral("SS"), QStringLiteral("ss"));
    return f; // MM stays months
}

// The result is invalid for text that is not in the stored date form; toChar and trunc use that to
// tell dates from other text.
QDateTime dateArgument(sqlite3_value *value)
{
    return parseSqliteDate(textOf(value));
}

void toChar(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    // Dates are stored as text, so only a text value can be one. Numbers and text that does not
    // parse as a date fall through to the display text below.
    if (argc >= 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QDateTime date = dateArgument(argv[0]);
        if (date.isValid()) {
            resultText(context, date.toString(qtDateFormat(textOf(argv[1]))));
            return;
        }
    }
    resultText(context, displayText(argv[0]));
}

void toDate(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textOf(argv[0]).trimmed();
    // The stored form is tried before any format, so a value that is already a date passes
    // through: '2024-03-05' gives '2024-03-05 00:00:00'.
    QDateTime date = parseSqliteDate(text);
    if (!date.isValid()) {
        const QString format = argc >= 2 ? qtDateFormat(textOf(argv[1])) : QStringLiteral("dd/MM/yyyy");
        date = QDateTime::fromString(text, format);
        // The second attempt, with a time, is made only when the caller gave no format; a given
        // format has to match by itself.
        if (!date.isValid() && argc < 2)
            date = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (!date.isValid()) {
        resultError(context, QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"));
        return;
    }
    resultText(context, sqliteDateText(date));
}

void pad(sqlite3_context *context, int argc, sqlite3_value **argv, bool right)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = displayText(argv[0]);
    // A fractional length is cut, not rounded: 5.9 pads to 5.
    const int length = int(sqlite3_value_double(argv[1]));
    const QString filler = argc >= 3 ? displayText(argv[2]) : QStringLiteral(" ");
    // An empty filler has to be turned away here, or the loop below would never end.
    if (length <= 0 || filler.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    // Text that is too long keeps its left end in both directions.
    if (text.size() >= length) {
        resultText(context, text.left(length));
        return;
    }
    QString padding;
    // Whole fillers are added until there are enough characters, then the surplus is cut. Padding
    // 'ab' to 7 with 'xyz' needs 5: "xyzxyz" becomes "xyzxy", giving "abxyzxy" on the right or
    // "xyzxyab" on the left.
    while (padding.size() < length - text.size())
        padding += filler;
    padding.truncate(length - text.size());
    resultText(context, right ? text + padding : padding + text);
}

void rpad(sqlite3_context *c, int argc, sqlite3_value **argv) { pad(c, argc, argv, true); }
void lpad(sqlite3_context *c, int argc, sqlite3_value **argv) { pad(c, argc, argv, false); }

// The case change of a text that is all ASCII, on its bytes; false for anything
// else. Most texts are, and a search calls this for every row it looks at.
bool changeAsciiCase(sqlite3_context *context, sqlite3_value *value, bool toUpper)
{
    // Numbers are left to the caller, since their text has to come from displayText.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const auto *text = sqlite3_value_text(value);
    const int size = sqlite3_value_bytes(value);
    if (!text || std::any_of(text, text + size, [](unsigned char c) { return c >= 0x80; }))
        return false;
    // Answers NULL as resultText does. It also keeps a size of 0 from sqlite3_malloc, which would
    // return null and look like a lack of memory.
    if (size == 0) {
        sqlite3_result_null(context);
        return true;
    }
    char *changed = static_cast<char *>(sqlite3_malloc(size));
    if (!changed) {
        sqlite3_result_error_nomem(context);
        return true;
    }
    const unsigned char first = toUpper ? 'a' : 'A';
    for (int i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        // Upper and lower case of an ASCII letter differ only in bit 0x20: 'a' is 0x61 and 'A' is
        // 0x41. The range check leaves digits, punctuation and letters already in the wanted case
        // alone.
        changed[i] = char(c >= first && c <= first + 25 ? c ^ 0x20 : c);
    }
    // Ownership of the buffer passes to SQLite, which releases it with sqlite3_free, so no second
    // copy is made.
    sqlite3_result_text(context, changed, size, sqlite3_free);
    return true;
}

void upper(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        sqlite3_result_null(context);
    else if (!changeAsciiCase(context, argv[0], true))
        resultText(context, displayText(argv[0]).toUpper());
}

void lower(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1))
        sqlite3_result_null(context);
    else if (!changeAsciiCase(context, argv[0], false))
        resultText(context, displayText(argv[0]).toLower());
}

void initcap(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    // Everything is lowered first, then the first letter or digit after any other character is
    // raised: "o'NEIL 2ND" becomes "O'Neil 2nd". The digit uses up the start of its word, so the n
    // stays small.
    QString text = displayText(argv[0]).toLower();
    bool start = true;
    for (QChar &c : text) {
        if (c.isLetterOrNumber()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(context, text);
}

void trunc(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QDateTime date = dateArgument(argv[0]);
        if (date.isValid()) {
            // A date loses its time of day but keeps the full stored form, with 00:00:00.
            resultText(context, sqliteDateText(QDateTime(date.date(), QTime(0, 0))));
            return;
        }
    }
    const double places = argc >= 2 ? sqlite3_value_double(argv[1]) : 0;
    const double factor = std::pow(10.0, places);
    // The wanted digits are shifted before the point, cut toward zero and shifted back: 12.789
    // with 2 places goes through 1278.9 and 1278 to 12.78. Negative places cut before the point,
    // so 1278 with -2 gives 1200.
    resultNumber(context, std::trunc(sqlite3_value_double(argv[0]) * factor) / factor);
}

// What the engines attached to one connection share: the functions' user data, and
// double quotes that only name things while any engine is attached.
struct ConnectionShare {
    explicit ConnectionShare(sqlite3 *db) : strictQuotes(db) {}
    SqliteStrictQuotes strictQuotes;
    // These pointers are not owned, so an engine has to detach before it is destroyed.
    std::vector<SqliteEngine *> engines; // in the order they attached
    QHash<QString, qint64> currentValues; // CURRVAL belongs to the session
};

// One entry per connection with engines attached. A process-wide table because the
// connection, not any one engine, is what the functions belong to.
std::unordered_map<sqlite3 *, std::unique_ptr<ConnectionShare>> &shares()
{
    static std::unordered_map<sqlite3 *, std::unique_ptr<ConnectionShare>> table;
    return table;
}

ConnectionShare *shareOf(sqlite3_context *context)
{
    return static_cast<ConnectionShare *>(sqlite3_user_data(context));
}

void nextval(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    // A C++ exception must not travel through SQLite's C code, so a DatabaseError is turned into
    // an SQL error here.
    try {
        ConnectionShare *share = shareOf(context);
        const QString name = textOf(argv[0]).toLower();
        // Any engine on the connection would do; the longest attached one serves. The list is not
        // empty while SQL can call this, because the functions are unregistered when the last
        // engine leaves.
        const qint64 value = share->engines.front()->nextValue(name);
        // Stored only after nextValue succeeded, so a failure leaves CURRVAL as it was. The
        // lower-case key makes the spelling of the name irrelevant.
        share->currentValues.insert(name, value);
        sqlite3_result_int64(context, value);
    } catch (const DatabaseError &e) {
        resultError(context, e.message());
    }
}

void currval(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 1)) {
        sqlite3_result_null(context);
        return;
    }
    const QString name = textOf(argv[0]).toLower();
    const auto &values = shareOf(context)->currentValues;
    const auto it = values.constFind(name);
    // Only nextval fills the map; the sequence itself is not consulted, so a value drawn on
    // another connection does not count.
    if (it == values.constEnd()) {
        resultError(context, QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name));
        return;
    }
    sqlite3_result_int64(context, it.value());
}

// The walk of CONNECT BY stops with Oracle's error when a row is its own ancestor.
void connectByCheck(sqlite3_context *context, int, sqlite3_value **argv)
{
    // This is a plain substring search: '/12/' is found in '/1/12/5/' but not in '/112/'. The
    // second argument must therefore carry its own delimiters.
    if (textOf(argv[0]).contains(textOf(argv[1]))) {
        resultError(context, QStringLiteral("ORA-01436: CONNECT BY loop in user data"));
        return;
    }
    sqlite3_result_int(context, 1);
}

struct FunctionEntry {
    const char *name;
    int arguments;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
    // Lets SQLite reuse the result for equal arguments, so it may be set only where the arguments
    // alone decide the result.
    bool deterministic;
};

// SQLite keeps functions apart by name and argument count, so an optional argument takes two
// entries; -1 accepts any number. The sequence functions are not deterministic, since equal calls
// must run again each time.
const FunctionEntry functions[] = {
    {"ora_concat", -1, concat, true},
    {"ora_to_number", 1, toNumber, true},
    {"ora_to_number", 2, toNumber, true},
    {"ora_to_char", 1, toChar, true},
    {"ora_to_char", 2, toChar, true},
    {"ora_to_date", 1, toDate, true},
    {"ora_to_date", 2, toDate, true},
    {"ora_rpad", 2, rpad, true},
    {"ora_rpad", 3, rpad, true},
    {"ora_lpad", 2, lpad, true},
    {"ora_lpad", 3, lpad, true},
    {"ora_upper", 1, upper, true},
    {"ora_lower", 1, lower, true},
    {"ora_initcap", 1, initcap, true},
    {"ora_trunc", 1, trunc, true},
    {"ora_trunc", 2, trunc, true},
    {"ora_nextval", 1, nextval, false},
    {"ora_currval", 1, currval, false},
    {"ora_connect_by_check", 2, connectByCheck, false},
};

} // namespace

namespace {

// Called with a null share it removes the functions: SQLite deletes a function when it is
// registered again with null callbacks, the same name, argument count and encoding. Both passes
// therefore have to walk the same table.
void registerFunctions(sqlite3 *db, ConnectionShare *share)
{
    for (const FunctionEntry &f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.arguments, flags, share, share ? f.function : nullptr, nullptr,
                                   nullptr, nullptr);
    }
}

} // namespace

bool attachSqliteFunctions(sqlite3 *db, SqliteEngine *engine)
{
    // Looking up a new connection inserts an empty pointer, which marks the first attach.
    auto &entry = shares()[db];
    const bool first = !entry;
    if (first) {
        entry = std::make_unique<ConnectionShare>(db);
        registerFunctions(db, entry.get());
    }
    entry->engines.push_back(engine);
    return first;
}

bool detachSqliteFunctions(sqlite3 *db, SqliteEngine *engine)
{
    const auto it = shares().find(db);
    if (it == shares().end())
        return false;
    auto &engines = it->second->engines;
    // An engine that was not attached changes nothing here.
    engines.erase(std::remove(engines.begin(), engines.end(), engine), engines.end());
    if (!engines.empty())
        return false;
    // The functions go first, while the share they point to still exists. Erasing the entry then
    // restores the quoting and forgets the CURRVAL values.
    registerFunctions(db, nullptr);
    shares().erase(it);
    return true;
}

} // namespace korva::db

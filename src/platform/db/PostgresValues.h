#pragma once

#include "Cursor.h"
#include "FieldKind.h"

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <vector>

struct pg_result;

namespace korva::db {

// Oracle conventions on PostgreSQL, with every value travelling as text: empty text
// is NULL both ways, integral numbers come back as integers, dates as QDateTime.

// The text a parameter is sent as; no value for NULL.
std::optional<QByteArray> postgresParameterText(const QVariant &value);
// The type a parameter is sent with: numeric, timestamp, bytea or text by the value's
// type (a NULL's too); 0, the server's choice, for a NULL without a type.
unsigned int postgresTypeOfValue(const QVariant &value);
// A cell of a text-format result, by the type of its column.
QVariant readPostgresValue(const char *data, int length, unsigned int typeOid);
// The same cell unboxed where that is plain (numbers, texts); Other for the rest.
CellValue readPostgresCell(const char *data, int length, unsigned int typeOid);
FieldKind fieldKindOfPostgresType(unsigned int typeOid);
// The columns of a result as Cursor describes them, with their type numbers.
void postgresColumns(const pg_result *result, std::vector<ColumnInfo> &columns, std::vector<unsigned int> &types);
QString postgresTypeName(unsigned int typeOid);
// The server's message of a failed command (primary text and detail), or the
// connection's when there is no result.
QString postgresErrorText(const pg_result *result, const QString &connectionMessage);
QString postgresSqlState(const pg_result *result);

// Type numbers of the built-in types the engine deals with.
namespace pgtype {
constexpr unsigned int Bool = 16;
constexpr unsigned int Bytea = 17;
constexpr unsigned int Name = 19;
constexpr unsigned int Int8 = 20;
constexpr unsigned int Int2 = 21;
constexpr unsigned int Int4 = 23;
constexpr unsigned int Text = 25;
constexpr unsigned int Oid = 26;
constexpr unsigned int Float4 = 700;
constexpr unsigned int Float8 = 701;
constexpr unsigned int Unknown = 705;
constexpr unsigned int Bpchar = 1042;
constexpr unsigned int Varchar = 1043;
constexpr unsigned int Date = 1082;
constexpr unsigned int Timestamp = 1114;
constexpr unsigned int TimestampTz = 1184;
constexpr unsigned int Numeric = 1700;
} // namespace pgtype

} // namespace korva::db

/*
 * Holds the module's shared routines. Those that use the database get it from sessao, take their
 * text from SessionStatements, bind by name and run the query on the spot. Database errors pass to
 * the caller, except that LogotipoEmpresa returns an empty image and ProximoSequencial raises its
 * own message. RegistroAlterado, IIf and EmTransacao work only on what they are given.
 */
#include "U_KORVA.h"

#include <cmath>

#include "DatabaseError.h"
#include "EKorvaError.h"
#include "Query.h"
#include "SessionStatements.h"
#include "U_Datamodule_Library.h"

namespace korva {

using korva::db::FieldKind;
using korva::db::Query;

namespace {

korva::db::Database &sessao()
{
    // A call made while no data module exists ends in a readable error instead of a null pointer.
    if (!DataModule_Library)
        throw EKorvaError(QStringLiteral("DataModule_Library não existe."));
    return DataModule_Library->Database1;
}

void bind(Query &query, const QString &name, const QVariant &value, FieldKind kind)
{
    // The kind is set apart from the value's own type: BuscaValor binds a number's text as Text.
    korva::db::Param &param = query.paramByName(name);
    param.value = value;
    param.kind = kind;
}

// The platform kinds InsereClausulaIn accepts, and the column each goes to.
ClausulaInColuna clausulaInColumn(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return ClausulaInColuna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ClausulaInColuna::Data;
    case QMetaType::QString:
        return ClausulaInColuna::Caracter;
    // Other types end here too, among them bool, 64-bit integers and an empty QVariant.
    default:
        throw EKorvaError(QStringLiteral("Tipo de dado inválido!"));
    }
}

// A value as text for the server to convert: numbers without trailing zeros and with
// the decimal point the database session reads, dates "dd/mm/yyyy" with the time of
// day unless it is midnight.
QString serverText(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
        return QString::number(valor.toInt());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = valor.toDouble();
        // 12.0 gives 12 and 12.50 gives 12.5. The limit keeps the cast within qint64, and 15
        // digits hide binary rounding, so 0.1 + 0.2 gives 0.3. QString::number writes a point in
        // every locale.
        return std::floor(d) == d && std::fabs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    default:
        return korva::db::Field::textOf(valor);
    }
}

QString clausulaInText(const QVariant &valor)
{
    return serverText(valor);
}

// a..z only: accented letters keep their case, as the server's own upper-casing would not.
QString upperAscii(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

} // namespace

QString ParametrosSessao()
{
    const QString marker = QStringLiteral("*BDE*");
    QString result;
    Query query(&sessao());
    query.sql() = ParametrosSessaoSql();
    query.open();
    for (; !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        // A row named *BDE*SERVER NAME becomes a line that starts with SERVER NAME=.
        name.remove(marker, Qt::CaseSensitive);
        result += name + u'=' + query.fieldByName(QStringLiteral("c_value")).asString() + u'\n';
    }
    query.close();
    // The rows go only after all of them have been read. A second call returns an empty text
    // unless new rows have been written.
    query.sql() = ExcluiParametrosSessaoSql();
    query.execSql();
    return result;
}

QDateTime DataHoraServidor()
{
    Query query(&sessao());
    query.sql() = DataHoraServidorSql();
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

QVariant EmpresaAtual()
{
    Query query(&sessao());
    query.sql() = EmpresaAtualSql();
    query.open();
    return QVariant(int(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString NomeEmpresa(double codigo)
{
    // Zero and below mean all companies and are answered without a session.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    Query query(&sessao());
    query.sql() = NomeEmpresaSql();
    bind(query, QStringLiteral("empresa"), codigo, FieldKind::Number);
    query.open();
    return upperAscii(query.fieldByName(QStringLiteral("NOME")).asString());
}

QImage LogotipoEmpresa()
{
    // sessao is called inside the try, so even a missing data module gives an empty image.
    try {
        Query query(&sessao());
        query.sql() = LogotipoEmpresaSql();
        query.open();
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return QImage();
        QImage logo;
        if (!logo.loadFromData(query.fieldByName(QStringLiteral("LOGOTIPO")).asBytes()))
            return QImage();
        return logo;
    } catch (...) {
        // A report prints without a logo rather than not at all.
        return QImage();
    }
}

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &chave, const QString &condicao,
                    const QVariant &valor)
{
    Query query(&sessao());
    query.sql() = BuscaValorSql(tabela, coluna, chave, condicao);
    // The value travels as text whatever its type, and the server converts it for the comparison
    // with the key column.
    bind(query, QStringLiteral("1"), serverText(valor), FieldKind::Text);
    query.open();
    // No row gives an invalid QVariant; of several rows, the first one counts.
    if (query.isEmpty())
        return QVariant();
    return query.field(0).value();
}

double ProximoSequencial(const QString &nome)
{
    const QString sequence = nome.trimmed();
    try {
        Query query(&sessao());
        query.sql() = ProximoSequencialSql(sequence);
        query.open();
        return query.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &) {
        // Every std::exception from the block ends in this message, a failed connection as well as
        // an unknown name.
        throw EKorvaError(QStringLiteral("Sequence ") + sequence + QStringLiteral(" não existe!"));
    }
}

bool RegistroAlterado(const Query *dataset)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return false;
    const Query::State state = dataset->state();
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        const korva::db::Field &field = dataset->field(i);
        // Blobs are asked for their own change flag in every state; the other fields count only
        // during Edit or Insert.
        if (field.isBlob()) {
            if (field.blobModified())
                return true;
        } else if (state == Query::State::Edit) {
            // Both sides are compared as text, so a value changed and then typed back counts as
            // unchanged.
            if (field.asString() != korva::db::Field::textOf(field.oldValue()))
                return true;
        } else if (state == Query::State::Insert) {
            // A new record has no old values to compare with, so one filled field is enough, even
            // if a default filled it.
            if (!field.isNull())
                return true;
        }
    }
    return false;
}

void ExcluiClausulaIn(int chave)
{
    Query query(&sessao());
    // Removes the whole list stored under the key, while InsereClausulaIn adds one value per call.
    query.sql() = ExcluiClausulaInSql();
    bind(query, QStringLiteral("Chave"), chave, FieldKind::Integer);
    query.execSql();
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    // The type is checked first, so an unsupported value throws before the database is used.
    const ClausulaInColuna column = clausulaInColumn(valor);
    Query query(&sessao());
    query.sql() = InsereClausulaInSql(column);
    bind(query, QStringLiteral("CHAVE"), chave, FieldKind::Integer);
    bind(query, QStringLiteral("DADOS"), clausulaInText(valor), FieldKind::Text);
    query.execSql();
}

QVariant IIf(const QVariant &condicao, const QVariant &verdadeiro, const QVariant &falso)
{
    // Both results are worked out by the caller before the call, unlike with the ?: operator, so
    // neither may depend on the condition being met.
    return condicao.toBool() ? verdadeiro : falso;
}

void EmTransacao(korva::db::Database &database, const std::function<void()> &aplicar,
                 const std::function<void()> &limpar)
{
    // A transaction that is already open is joined, not nested, and the commit below ends that one
    // too.
    if (!database.inTransaction())
        database.startTransaction();
    try {
        // aplicar may end the transaction itself, hence the test before the commit. A commit that
        // fails is rolled back like an error in aplicar.
        aplicar();
        if (database.inTransaction())
            database.commit();
    } catch (...) {
        if (database.inTransaction()) {
            try {
                database.rollback();
            } catch (const std::exception &) {
                // The error that made us roll back is the one the user must see.
            }
        }
        // limpar runs only on failure and after the rollback. It must not throw, or its error
        // would replace the one passed on below.
        if (limpar)
            limpar();
        throw;
    }
}

} // namespace korva

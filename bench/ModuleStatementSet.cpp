/*
 * Builds the list of the module's SQL statements, each with a name, the kind of sample row it
 * belongs to, and parameter values of its own. One Builder passes through a function for each area
 * of the module, collecting entries in call order, and is emptied into the result at the end.
 * Sample values are used in two ways: as overrides stored beside a statement, and as arguments
 * where the SQL text itself is built from an id.
 */
#include "ModuleStatementSet.h"

#include "CriteriaTable.h"
#include "ErrorStatements.h"
#include "FrameworkStatements.h"
#include "SessionStatements.h"
#include "SheetStatements.h"
#include "UserRights.h"

#include <optional>

namespace korva::bench {

namespace st = korva::test::statements;
namespace sheets = korva::sheets;
using Row = SampleValues::Row;

namespace {

// Holds the samples by reference, so they must outlive the builder. take moves the list out, which
// makes it the last call on a builder.
class Builder {
public:
    explicit Builder(const SampleValues &samples) : m_samples(samples) {}

    // Row::None and an empty map are the defaults, for statements tied to no particular row and
    // needing no value of their own. An override is keyed by the parameter's name without the
    // colon.
    void add(const char *name, const QStringList &sql, Row row = Row::None, const QVariantMap &overrides = {})
    {
        m_list.push_back({QString::fromUtf8(name), sql, row, overrides});
    }
    void add(const char *name, const QString &sql, Row row = Row::None, const QVariantMap &overrides = {})
    {
        // Wraps a single text as a list of one, so both overloads store the same form.
        add(name, QStringList{sql}, row, overrides);
    }
    QVariant sample(const char *name) const { return m_samples.value(QString::fromLatin1(name)); }
    // A null sample becomes 0 here; where null has to stay distinct from 0, numberOrNone is the
    // one to use.
    double number(const char *name) const { return sample(name).toDouble(); }
    // A null sample gives nullopt and a stored 0 gives 0.0, so the statement builder can tell "no
    // value" from a real zero.
    std::optional<double> numberOrNone(const char *name) const
    {
        const QVariant value = sample(name);
        return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
    }
    std::vector<ModuleStatement> take() { return std::move(m_list); }

private:
    const SampleValues &m_samples;
    std::vector<ModuleStatement> m_list;
};

void sheetList(Builder &b)
{
    b.add("sheet list", sheets::MainTableSql());
    b.add("sheet list: modify", sheets::UpdMainTableModifySql(), Row::Sheet);
    // Both the id and the code are replaced by the fresh key, so that the new row repeats neither
    // value of the sampled sheet.
    b.add("sheet list: insert", sheets::UpdMainTableInsertSql(), Row::Sheet,
          {{"ID_FICHA_TECNICA", b.sample("FRESH_KEY")}, {"CODIGO_FICHA_TECNICA", b.sample("FRESH_KEY")}});
    // The delete finds its row through the OLD_ parameter, which here points to FREE_SHEET instead
    // of the sampled sheet.
    b.add("sheet list: delete", sheets::UpdMainTableDeleteSql(), Row::Sheet, {{"OLD_ID_FICHA_TECNICA", b.sample("FREE_SHEET")}});
    b.add("sheet list: title click", st::titleClickOrder(sheets::MainTableSql(), QStringLiteral("DESCRICAO")));
    // The wrappers nest: the list is first ordered by the title click, and the filter is then
    // applied to that ordered statement. The condition's parameter, FILTRO_1, is not overridden
    // here.
    b.add("sheet list: filter", st::filterWhere(st::titleClickOrder(sheets::MainTableSql(), QStringLiteral("DESCRICAO")),
                                                {QStringLiteral("  \"DESCRICAO\" LIKE :FILTRO_1")}));
    b.add("filter criteria table", korva::forms::CriteriaTable::statement());
}

void sheetEditor(Builder &b)
{
    const QVariantMap fresh{{"ID_FICHA_TECNICA_ITEM", b.sample("FRESH_KEY")}};
    b.add("item view", sheets::QItemSql());
    // A component is itself a sheet, so its id goes into ID_FICHA_TECNICA. Without the override
    // the parameter would not be tied to the component.
    b.add("item components", sheets::QItemComponenteSql(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("sheet processes", sheets::QProcessoSql());
    b.add("sheet units", sheets::QUnidadeSql());
    b.add("next process order", sheets::NextProcessOrderSql());
    b.add("next item sequence", sheets::NextItemSequenceSql());
    b.add("unit lookup (sheet editor)", sheets::SheetUnitLookupSql());
    b.add("item: insert", sheets::UpdItemInsertSql(), Row::Item, fresh);
    b.add("item: modify", sheets::UpdItemModifySql(), Row::Item);
    b.add("item: delete", sheets::UpdItemDeleteSql(), Row::Item);
    b.add("unit: insert", sheets::UpdUnidadeInsertSql(), Row::Unit, {{"ID_FICHA_TECNICA_UNIDADE", b.sample("FRESH_KEY")}});
    b.add("unit: modify", sheets::UpdUnidadeModifySql(), Row::Unit);
    b.add("unit: delete", sheets::UpdUnidadeDeleteSql(), Row::Unit);
    b.add("process: insert", sheets::UpdProcessoInsertSql(), Row::Process, {{"ID_FICHA_TECNICA_PROCESSO", b.sample("FRESH_KEY")}});
    b.add("process: modify", sheets::UpdProcessoModifySql(), Row::Process);
    b.add("process: delete", sheets::UpdProcessoDeleteSql(), Row::Process);
    // Two values are replaced: the row's key, and the colour, since the sampled row already uses
    // its own colour.
    b.add("colour: insert", sheets::UpdCorInsertSql(), Row::Colour,
          {{"ID_FICHA_TECNICA_COR", b.sample("FRESH_KEY")}, {"ID_COR", b.sample("FREE_COLOUR")}});
    b.add("colour: modify", sheets::UpdCorModifySql(), Row::Colour);
    b.add("colour: delete", sheets::UpdCorDeleteSql(), Row::Colour);
}

void itemTreeAndRules(Builder &b)
{
    b.add("item node read", sheets::ItemNodeSql());
    b.add("item substitutes exist", sheets::ItemSubstitutesExistSql());
    b.add("item direct delete", sheets::DeleteItemSql());
    b.add("drop target below origin", sheets::DropBelowOriginSql());
    b.add("drop target kind", sheets::DropTargetKindSql());
    b.add("move item", sheets::MoveItemSql());
    // As with the item components, the sheet asked about is the component, not the sheet that
    // contains it.
    b.add("component sheet unit", sheets::ComponentSheetUnitSql(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    // This check and the sheet colour check below are tied to the same row kinds as the unit and
    // colour statements of the sheet editor.
    b.add("component alternative units", sheets::ComponentUnitCountSql(), Row::Unit);
    b.add("sheet colour check", sheets::SheetColourSql(), Row::Colour);
}

void itemEditor(Builder &b)
{
    b.add("item substitutes", sheets::QItemSubstitutoSql());
    // The key and the material are both replaced, so the insert does not repeat the substitute
    // that the sampled row already holds.
    b.add("substitute: insert", sheets::UpdItemSubstitutoInsertSql(), Row::Substitute,
          {{"ID_FICHA_TECNICA_ITEM_SUB", b.sample("FRESH_KEY")}, {"CODIGO_MATERIAL", b.sample("FREE_SUBSTITUTE")}});
    b.add("substitute: delete", sheets::UpdItemSubstitutoDeleteSql(), Row::Substitute);
    b.add("item colour delete", sheets::DeleteItemColoursSql());
    b.add("material of item", sheets::MaterialOfItemSql());
    b.add("component of item", sheets::ComponentOfItemSql(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("material lookup", sheets::MaterialLookupSql());
    // This and the next lookup take an id while their text is being built, so the sample is read
    // now as a number: an id of 42 is passed as 42.0. An override would come too late to change
    // that argument.
    b.add("component lookup", sheets::ComponentLookupSql(b.number("ID_FICHA_TECNICA")));
    b.add("component unit lookup", sheets::ComponentUnitLookupSql(b.number("COMPONENTE")));
    b.add("unit lookup", sheets::ItemUnitLookupSql());
    b.add("process lookup", sheets::ProcessLookupSql());
    // The material may be missing, for which nullopt is passed on; number would turn it into 0 and
    // make it look like a code.
    b.add("substitute lookup", sheets::SubstituteLookupSql(b.number("ID_FICHA_TECNICA_ITEM"),
                                                                  b.numberOrNone("CODIGO_MATERIAL")));
}

void documentReportCopyBatch(Builder &b)
{
    b.add("document store", sheets::StoreDocumentSql());
    b.add("document clear", sheets::ClearDocumentSql());
    b.add("report sheets", sheets::QRelatorioSql());
    b.add("report products", sheets::QRelatorioProdutosSql());
    b.add("report tree row insert", sheets::ReportNodeInsertSql());
    b.add("report items", sheets::QRelatorioItensSql());
    b.add("copy origin lookup", sheets::CopyOriginLookupSql());
    b.add("copy origin id", sheets::CopyOriginIdSql());
    b.add("copy sheet", sheets::CopySheetSql());
    // Asks which sheets use the component, so the component's id takes the place of the sheet's.
    b.add("sheets using origin", sheets::QFichasSql(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("replace in sheet", sheets::QExecutaFichaSql());
    b.add("batch material lookup", sheets::BatchMaterialLookupSql());
    b.add("batch component lookup", sheets::BatchComponentLookupSql());
}

void sharedRoutines(Builder &b)
{
    b.add("session parameters", korva::ParametrosSessaoSql());
    b.add("session parameters delete", korva::ExcluiParametrosSessaoSql());
    b.add("server clock", korva::DataHoraServidorSql());
    b.add("current company", korva::EmpresaAtualSql());
    b.add("company name", korva::NomeEmpresaSql());
    b.add("company logo", korva::LogotipoEmpresaSql());
    b.add("set company", korva::SetEmpresaSql());
    b.add("set session language", korva::SetNlsParametersSql());
    // The table, field and key column are arguments of the text, while the key's value is a
    // parameter named "1". Such a name says nothing about its content, so the value is given
    // explicitly.
    b.add("lookup value", korva::BuscaValorSql(QStringLiteral("korva_mat.material"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_MATERIAL"), QString()),
          Row::None, {{"1", b.sample("CODIGO_MATERIAL")}});
    b.add("next value", korva::ProximoSequencialSql(QStringLiteral("korva_pcp.sq_ficha_tecnica")));
    b.add("clause list delete", korva::ExcluiClausulaInSql());
    // The three inserts differ in the column they fill. The date and text forms override DADOS
    // with a value of the matching kind; the number form has no override.
    b.add("clause list insert number", korva::InsereClausulaInSql(korva::ClausulaInColuna::Numero));
    b.add("clause list insert date", korva::InsereClausulaInSql(korva::ClausulaInColuna::Data), Row::None, {{"DADOS", QStringLiteral("05/03/2025")}});
    b.add("clause list insert text", korva::InsereClausulaInSql(korva::ClausulaInColuna::Caracter), Row::None, {{"DADOS", QStringLiteral("ABC")}});
    b.add("user rights", korva::forms::UserRights::Statement);
    // The parameter is a whole database error text, with the ORA code in front of the message.
    b.add("error message", korva::MensagemErroSql(), Row::None, {{"1", QStringLiteral("ORA-00001: unique constraint violated")}});
    b.add("accounting record", korva::GravaInconsistenciaSql());
    b.add("accounting reset", korva::ZeraInconsistenciaSql());
    b.add("accounting inconsistencies", korva::QInconsistenciaSql());
}

void searchDialogs(Builder &b)
{
    // All three single-select searches start from this one layout, so they differ only in the
    // condition or order wrapped around it.
    const QStringList materials = st::searchLayout(sheets::MaterialLookupSql());
    b.add("search: open", materials);
    // The quoted name must equal the lookup's column alias exactly, accents and case included.
    // Only the column side is put in upper case, so a word finds its rows only if WordSearch is in
    // upper case too.
    b.add("search: contendo", st::searchWhere(materials, QStringLiteral("Upper(\"Descrição\") LIKE :WordSearch")));
    b.add("search: title click", st::searchOrder(materials, QStringLiteral("Descrição")));
    b.add("multi-select search", st::multiSelectLayout(QStringLiteral("select codigo_material, nome from korva_mat.material"),
                                                       QStringLiteral("Upper(\"NOME\") LIKE :WordSearch"), QString()));
}

} // namespace

// The order of these calls is the order of the returned list. Adding a statement means one more
// add in the function of its area; a new area function must also be called here, before take.
std::vector<ModuleStatement> ModuleStatementSet::all(const SampleValues &samples)
{
    Builder builder(samples);
    sheetList(builder);
    sheetEditor(builder);
    itemTreeAndRules(builder);
    itemEditor(builder);
    documentReportCopyBatch(builder);
    sharedRoutines(builder);
    searchDialogs(builder);
    return builder.take();
}

} // namespace korva::bench

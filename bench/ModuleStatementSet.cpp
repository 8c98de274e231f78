#include "ModuleStatementSet.h"

#include "ModuleStatements.h"

namespace korva::bench {

namespace st = korva::test::statements;
using Row = SampleValues::Row;

namespace {

class Builder {
public:
    explicit Builder(const SampleValues &samples) : m_samples(samples) {}

    void add(const char *name, const QStringList &sql, Row row = Row::None, const QVariantMap &overrides = {})
    {
        m_list.push_back({QString::fromUtf8(name), sql, row, overrides});
    }
    void add(const char *name, const QString &sql, Row row = Row::None, const QVariantMap &overrides = {})
    {
        add(name, QStringList{sql}, row, overrides);
    }
    QVariant sample(const char *name) const { return m_samples.value(QString::fromLatin1(name)); }
    QString text(const char *name) const { return m_samples.text(QString::fromLatin1(name)); }
    std::vector<ModuleStatement> take() { return std::move(m_list); }

private:
    const SampleValues &m_samples;
    std::vector<ModuleStatement> m_list;
};

void sheetList(Builder &b)
{
    b.add("sheet list", st::sheetList());
    b.add("sheet list: modify", st::sheetListModify(), Row::Sheet);
    b.add("sheet list: insert", st::sheetListInsert(), Row::Sheet,
          {{"ID_FICHA_TECNICA", b.sample("FRESH_KEY")}, {"CODIGO_FICHA_TECNICA", b.sample("FRESH_KEY")}});
    b.add("sheet list: delete", st::sheetListDelete(), Row::Sheet, {{"OLD_ID_FICHA_TECNICA", b.sample("FREE_SHEET")}});
    b.add("sheet list: title click", st::titleClickOrder(st::sheetList(), QStringLiteral("DESCRICAO")));
    b.add("sheet list: filter", st::filterWhere(st::titleClickOrder(st::sheetList(), QStringLiteral("DESCRICAO")),
                                                {QStringLiteral("  \"DESCRICAO\" LIKE :FILTRO_1")}));
    b.add("filter criteria table", st::filterCriteria());
}

void sheetEditor(Builder &b)
{
    const QVariantMap fresh{{"ID_FICHA_TECNICA_ITEM", b.sample("FRESH_KEY")}};
    b.add("item view", st::itemView());
    b.add("item components", st::itemComponents(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("sheet processes", st::sheetProcesses());
    b.add("sheet units", st::sheetUnits());
    b.add("next process order", st::nextProcessOrder());
    b.add("next item sequence", st::nextItemSequence());
    b.add("unit lookup (sheet editor)", st::unitLookupOfSheetEditor());
    b.add("item: insert", st::itemInsert(), Row::Item, fresh);
    b.add("item: modify", st::itemModify(), Row::Item);
    b.add("item: delete", st::itemDelete(), Row::Item);
    b.add("unit: insert", st::unitInsert(), Row::Unit, {{"ID_FICHA_TECNICA_UNIDADE", b.sample("FRESH_KEY")}});
    b.add("unit: modify", st::unitModify(), Row::Unit);
    b.add("unit: delete", st::unitDelete(), Row::Unit);
    b.add("process: insert", st::processInsert(), Row::Process, {{"ID_FICHA_TECNICA_PROCESSO", b.sample("FRESH_KEY")}});
    b.add("process: modify", st::processModify(), Row::Process);
    b.add("process: delete", st::processDelete(), Row::Process);
    b.add("colour: insert", st::colourInsert(), Row::Colour,
          {{"ID_FICHA_TECNICA_COR", b.sample("FRESH_KEY")}, {"ID_COR", b.sample("FREE_COLOUR")}});
    b.add("colour: modify", st::colourModify(), Row::Colour);
    b.add("colour: delete", st::colourDelete(), Row::Colour);
}

void itemTreeAndRules(Builder &b)
{
    b.add("item node read", st::itemNodeRead());
    b.add("item substitutes exist", st::itemSubstitutesExist());
    b.add("item direct delete", st::itemDirectDelete());
    b.add("drop target below origin", st::dropTargetBelowOrigin());
    b.add("drop target kind", st::dropTargetKind());
    b.add("move item", st::moveItem());
    b.add("component sheet unit", st::componentSheetUnit(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("component alternative units", st::componentAlternativeUnitCount(), Row::Unit);
    b.add("sheet colour check", st::sheetColourCheck(), Row::Colour);
}

void itemEditor(Builder &b)
{
    b.add("item substitutes", st::itemSubstitutes());
    b.add("substitute: insert", st::substituteInsert(), Row::Substitute,
          {{"ID_FICHA_TECNICA_ITEM_SUB", b.sample("FRESH_KEY")}, {"CODIGO_MATERIAL", b.sample("FREE_SUBSTITUTE")}});
    b.add("substitute: delete", st::substituteDelete(), Row::Substitute);
    b.add("item colour delete", st::itemColourDelete());
    b.add("material of item", st::materialOfItem());
    b.add("component of item", st::componentOfItem(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("material lookup", st::materialLookup());
    b.add("component lookup", st::componentLookup(b.text("ID_FICHA_TECNICA")));
    b.add("component unit lookup", st::componentUnitLookup(b.text("COMPONENTE")));
    b.add("unit lookup", st::unitLookup());
    b.add("process lookup", st::processLookup());
    b.add("substitute lookup", st::substituteLookup(b.text("ID_FICHA_TECNICA_ITEM"), b.text("CODIGO_MATERIAL")));
}

void documentReportCopyBatch(Builder &b)
{
    b.add("document store", st::documentStore());
    b.add("document clear", st::documentClear());
    b.add("report sheets", st::reportSheets());
    b.add("report products", st::reportProducts());
    b.add("report tree row insert", st::reportTreeRowInsert());
    b.add("report items", st::reportItems());
    b.add("copy origin lookup", st::copyOriginLookup());
    b.add("copy origin id", st::copyOriginId());
    b.add("copy sheet", st::copySheet());
    b.add("sheets using origin", st::sheetsUsingOrigin(), Row::None, {{"ID_FICHA_TECNICA", b.sample("COMPONENTE")}});
    b.add("replace in sheet", st::replaceInSheet());
    b.add("batch material lookup", st::batchMaterialLookup());
    b.add("batch component lookup", st::batchComponentLookup());
}

void sharedRoutines(Builder &b)
{
    b.add("session parameters", st::sessionParameters());
    b.add("session parameters delete", st::sessionParametersDelete());
    b.add("server clock", st::serverClock());
    b.add("current company", st::currentCompany());
    b.add("company name", st::companyName());
    b.add("company logo", st::companyLogo());
    b.add("set company", st::setCompany());
    b.add("set session language", st::setSessionLanguage());
    b.add("lookup value", st::lookupValue(QStringLiteral("korva_mat.material"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_MATERIAL"), QString()),
          Row::None, {{"1", b.sample("CODIGO_MATERIAL")}});
    b.add("next value", st::nextValue(QStringLiteral("korva_pcp.sq_ficha_tecnica")));
    b.add("clause list delete", st::clauseListDelete());
    b.add("clause list insert number", st::clauseListInsertNumber());
    b.add("clause list insert date", st::clauseListInsertDate(), Row::None, {{"DADOS", QStringLiteral("05/03/2025")}});
    b.add("clause list insert text", st::clauseListInsertText(), Row::None, {{"DADOS", QStringLiteral("ABC")}});
    b.add("user rights", st::userRights());
    b.add("error message", st::errorMessage(), Row::None, {{"1", QStringLiteral("ORA-00001: unique constraint violated")}});
    b.add("accounting record", st::accountingRecord());
    b.add("accounting reset", st::accountingReset());
    b.add("accounting inconsistencies", st::accountingInconsistencies());
}

void searchDialogs(Builder &b)
{
    const QStringList materials = st::searchLayout(st::materialLookup());
    b.add("search: open", materials);
    b.add("search: contendo", st::searchWhere(materials, QStringLiteral("Upper(\"Descrição\") LIKE :WordSearch")));
    b.add("search: title click", st::searchOrder(materials, QStringLiteral("Descrição")));
    b.add("multi-select search", st::multiSelectLayout(QStringLiteral("select codigo_material, nome from korva_mat.material"),
                                                       QStringLiteral("Upper(\"NOME\") LIKE :WordSearch"), QString()));
}

} // namespace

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

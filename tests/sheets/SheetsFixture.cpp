/*
 * Builds the database and module objects the sheet tests run on, writes test rows straight into
 * the tables and renders tables back as text. The constructor seeds master data through the
 * database fixture's own Database and then hands the connection to the data module, so the row
 * writers, statements and snapshots all go through db(), the module's Database1. The globals
 * DataModule_Library and F_PesquisaGlobal5 point at objects owned here and are cleared in the
 * destructor, so one fixture may live at a time. Row writers take explicit keys, which is why
 * openList() moves the sequences on before a window can create rows.
 */
#include "SheetsFixture.h"

#include "C_PesquisaGlobal5.h"
#include "CursorText.h"
#include "Database.h"
#include "DbGrid.h"
#include "ExtraConnection.h"
#include "ShowActive.h"
#include "TechnicalSheetData.h"
#include "U_FichaTecnica.h"
#include "U_Datamodule_Library.h"

#include <QLocale>

namespace korva::test {

namespace {

// fromLatin1 reads one byte as one character, so keep these names plain ASCII: an accented letter
// in a UTF-8 source would come out as two characters.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result << QString::fromLatin1(name);
    return result;
}

// One table as snapshot() reads it. The columns string serves twice: with commas as the select
// list and with its bars as the column list of the text form. The key orders the rows, so it has
// to be unique for two snapshots of equal data to give equal text.
struct Table {
    const char *name;
    const char *columns; // as selected, "|"-joined for the text form
    const char *key;
};

// ARQUIVO_PDF is compared by its length: the bytes themselves are checked apart.
const Table sheetTables[] = {
    {"korva_pcp.ficha_tecnica",
     "id_ficha_tecnica|codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida|fator|caminho_documento|id_cor",
     "id_ficha_tecnica"},
    {"korva_pcp.ficha_tecnica_item",
     "id_ficha_tecnica_item|id_ficha_tecnica|tipo|id_ficha_tecnica_item_pai|codigo_material|"
     "id_ficha_tecnica_componente|descricao|codigo_unidade_medida|quantidade|tipo_consumo_previsto|consumo_real|"
     "tipo_consumo_real|id_processo|id_cor|especie|tipo_embalagem|forma_consumo|alteracao_producao|"
     "gera_item_sub_op|sequencia",
     "id_ficha_tecnica_item"},
    {"korva_pcp.ficha_tecnica_unidade", "id_ficha_tecnica_unidade|id_ficha_tecnica|codigo_unidade_medida|fator",
     "id_ficha_tecnica_unidade"},
    {"korva_pcp.ficha_tecnica_processo",
     "id_ficha_tecnica_processo|id_ficha_tecnica|id_processo|agrupar_ordem_producao|agrupar_componente|agrupar_cor|"
     "exibir_materia_prima|ordem",
     "id_ficha_tecnica_processo"},
    {"korva_pcp.ficha_tecnica_item_sub", "id_ficha_tecnica_item_sub|id_ficha_tecnica_item|codigo_material",
     "id_ficha_tecnica_item_sub"},
    {"korva_pcp.ficha_tecnica_cor", "id_ficha_tecnica_cor|id_ficha_tecnica|id_cor", "id_ficha_tecnica_cor"},
    {"korva_pcp.ficha_tecnica_item_cor", "id_ficha_tecnica_item_cor|id_ficha_tecnica_item|id_cor|codigo_material",
     "id_ficha_tecnica_item_cor"},
};

} // namespace

// The order matters: the seeds go in while the fixture's Database still holds the session, then
// the module takes the connection, and db() is usable from that point on.
SheetsFixture::SheetsFixture() : m_database(testEngine())
{
    // The default locale holds for the whole process. Its decimal comma is what the tests expect
    // in displayed numbers, such as "2,5000" for 2.5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_database.open();
    korva::db::Database &setup = m_database.db();
    insertRows(setup, QStringLiteral("korva_mat.unidade_medida"), names({"CODIGO_UNIDADE_MEDIDA", "DESCRICAO"}),
               {{QStringLiteral("UN"), QStringLiteral("Unidade")},
                {QStringLiteral("PC"), QStringLiteral("Peça")},
                {QStringLiteral("KG"), QStringLiteral("Quilograma")},
                {QStringLiteral("CX"), QStringLiteral("Caixa")},
                {QStringLiteral("MT"), QStringLiteral("Metro")}});
    // Each material names a unit code inserted just above, so the units go in first.
    insertRows(setup, QStringLiteral("korva_mat.material"), names({"CODIGO_MATERIAL", "NOME", "CODIGO_UNIDADE_MEDIDA"}),
               {{1001.0, QStringLiteral("Parafuso"), QStringLiteral("UN")},
                {1002.0, QStringLiteral("Tinta"), QStringLiteral("KG")},
                {1003.0, QStringLiteral("Madeira"), QStringLiteral("MT")}});
    insertRows(setup, QStringLiteral("korva_pcp.processo"), names({"ID_PROCESSO", "DESCRICAO"}),
               {{10.0, QStringLiteral("Corte")}, {20.0, QStringLiteral("Montagem")}});
    insertRows(setup, QStringLiteral("korva_pcp.cor"), names({"ID_COR", "DESCRICAO"}),
               {{1.0, QStringLiteral("Verde")}, {2.0, QStringLiteral("Azul")}});
    // The three NO_ columns are negative flags: 0 in all of them leaves ADMIN every right.
    insertRows(setup, QStringLiteral("korva.usuario"), names({"LOGIN", "NO_INSERT", "NO_UPDATE", "NO_DELETE"}),
               {{QStringLiteral("ADMIN"), 0, 0, 0}});
    // One session per connection: the module's own takes it over.
    setup.setHandle(nullptr);
    // The global is set as soon as the module exists, before the search dialog and any sheet
    // window are created.
    m_dataModule = std::make_unique<korva::TDataModule_Library>(QString());
    korva::DataModule_Library = m_dataModule.get();
    m_dataModule->Database1.setHandle(&m_database.connection());
    // Needs the handle set on the line before, since db() is the module's Database1. The user
    // named here is the row inserted into korva.usuario above.
    db().engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), QStringLiteral("ADMIN"));
    m_search = std::make_unique<korva::TF_PesquisaGlobal5>();
    korva::F_PesquisaGlobal5 = m_search.get();
}

// Undoes the constructor backwards. Each global is cleared before its object goes, so nothing can
// reach a destroyed one through it, and Database1 lets go of the connection before the module is
// destroyed, because the connection belongs to m_database, which as the first member is destroyed
// last. Windows from openList() belong to the caller and must be gone by then.
SheetsFixture::~SheetsFixture()
{
    korva::F_PesquisaGlobal5 = nullptr;
    m_search.reset();
    korva::DataModule_Library = nullptr;
    m_dataModule->Database1.setHandle(nullptr);
    m_dataModule.reset();
}

korva::db::Database &SheetsFixture::db()
{
    return m_dataModule->Database1;
}

std::unique_ptr<ExtraConnection> SheetsFixture::connectAgain()
{
    return m_database.connectAgain();
}

// The id is also written as the sheet's code, so a fresh sheet 2 has code 2. An empty unit is
// stored as null, not as an empty text.
double SheetsFixture::addSheet(double id, const QString &tipo, const QString &descricao, const QString &unidade,
                               double fator)
{
    insertRows(db(), QStringLiteral("korva_pcp.ficha_tecnica"),
               names({"ID_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "TIPO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "FATOR"}),
               {{id, id, tipo, descricao, unidade.isEmpty() ? QVariant() : QVariant(unidade), fator}});
    return id;
}

// Parent, material and component are variants so that QVariant() writes a null. An empty
// description and a sequence of 0 or less become null too, while the real consumption is fixed at
// 0 and both consumption types at "F".
void SheetsFixture::addItem(double id, double sheet, const QString &tipo, const QVariant &parent,
                            const QVariant &material, const QVariant &component, const QString &descricao,
                            double quantidade, double sequencia)
{
    insertRows(db(), QStringLiteral("korva_pcp.ficha_tecnica_item"),
               names({"ID_FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA", "TIPO", "ID_FICHA_TECNICA_ITEM_PAI",
                      "CODIGO_MATERIAL", "ID_FICHA_TECNICA_COMPONENTE", "DESCRICAO", "QUANTIDADE",
                      "TIPO_CONSUMO_PREVISTO", "CONSUMO_REAL", "TIPO_CONSUMO_REAL", "SEQUENCIA"}),
               {{id, sheet, tipo, parent, material, component, descricao.isEmpty() ? QVariant() : QVariant(descricao),
                 quantidade, QStringLiteral("F"), 0.0, QStringLiteral("F"),
                 sequencia > 0 ? QVariant(sequencia) : QVariant()}});
}

void SheetsFixture::addUnit(double id, double sheet, const QString &unit, double fator)
{
    insertRows(db(), QStringLiteral("korva_pcp.ficha_tecnica_unidade"),
               names({"ID_FICHA_TECNICA_UNIDADE", "ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"}),
               {{id, sheet, unit, fator}});
}

// The three grouping flags and EXIBIR_MATERIA_PRIMA are written as 0; the caller chooses the
// process and its place.
void SheetsFixture::addProcess(double id, double sheet, double process, double ordem)
{
    insertRows(db(), QStringLiteral("korva_pcp.ficha_tecnica_processo"),
               names({"ID_FICHA_TECNICA_PROCESSO", "ID_FICHA_TECNICA", "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO",
                      "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA", "ORDEM"}),
               {{id, sheet, process, 0, 0, 0, 0, ordem}});
}

// The sequences are moved before the window exists, so that a sheet created in it cannot take a
// key the test wrote by hand. The caller owns the window.
std::unique_ptr<korva::sheets::TF_FichaTecnica> SheetsFixture::openList(int orderColumn)
{
    syncSequences();
    auto list = std::make_unique<korva::sheets::TF_FichaTecnica>();
    list->created();
    showActive(*list);
    // Column indexes count from 0, so 0 orders by the first column and -1 leaves the rows as the
    // statement returns them. The column is selected before its title click is played.
    if (orderColumn >= 0) {
        list->DBTVFichaTecnica->setSelectedIndex(orderColumn);
        list->CliqueTituloCxGrid(list->DBTVFichaTecnica, orderColumn);
    }
    return list;
}

void SheetsFixture::syncSequences()
{
    advanceSequencesPastKeys(db());
}

void SheetsFixture::run(const QString &sql, const korva::db::Params &params)
{
    db().execSql(sql, params);
}

QString SheetsFixture::rows(const QString &sql, const QString &columns, const korva::db::Params &params)
{
    auto cursor = db().openQuery(sql, params);
    return rowsText(*cursor, columns);
}

// One "table: rows" entry per table in the order of sheetTables, then the pdf entry. Equal text
// means equal rows in the listed columns; a column added to a table has to be added there to be
// compared.
QString SheetsFixture::snapshot()
{
    QStringList tables;
    for (const Table &table : sheetTables) {
        const QString columns = QString::fromLatin1(table.columns);
        // replace() changes the string it is called on, so it works on a copy and columns keeps
        // its bars for rows(). "id_ficha_tecnica_cor|id_cor" would be selected as
        // "id_ficha_tecnica_cor, id_cor".
        QString select = QStringLiteral("select %1 from %2 order by %3")
                             .arg(QString(columns).replace(u'|', QStringLiteral(", ")), QString::fromLatin1(table.name),
                                  QString::fromLatin1(table.key));
        tables << QString::fromLatin1(table.name) + QStringLiteral(": ") + rows(select, columns);
    }
    // Sheets without a document are left out, so adding or removing one shows as a row that comes
    // or goes.
    tables << QStringLiteral("pdf: ")
                  + rows(QStringLiteral("select id_ficha_tecnica, length(arquivo_pdf) bytes from korva_pcp.ficha_tecnica "
                                        "where arquivo_pdf is not null order by id_ficha_tecnica"),
                         QStringLiteral("id_ficha_tecnica|bytes"));
    return tables.join(u'\n');
}

} // namespace korva::test

/*
 * Runs the list screen of technical sheets: the grid with its print marks, the buttons that open
 * the editor, and the report of the marked sheets. The editor form, made in FormCreate, handles
 * inserts, changes and deletions, and it also explodes the item tree for the report. For printing,
 * the marked ids go into selection rows under key 1, and the exploded items of the sheet being
 * printed go under key 2. Opening the main query prepares the first sheet, and the detail band
 * prepares the ones after it. The item bands then read what that preparation left in the members,
 * so a sheet must be prepared before its items print.
 */
#include "U_FichaTecnica.h"

#include "Abort.h"
#include "Band.h"
#include "BusyCursor.h"
#include "DataSource.h"
#include "DataText.h"
#include "DbGrid.h"
#include "DocumentStorage.h"
#include "FormFactory.h"
#include "HandlerGuard.h"
#include "ImageItem.h"
#include "ItemLineLayout.h"
#include "ItemNodeText.h"
#include "ItemTreeBuilder.h"
#include "ItemTreeLayout.h"
#include "Label.h"
#include "MessageService.h"
#include "ModuleSession.h"
#include "PacedProgress.h"
#include "SelectionMarks.h"
#include "SheetStatements.h"
#include "SheetUsers.h"
#include "SpeedButton.h"
#include "StandardIcons.h"
#include "TextItem.h"
#include "ToolBarButtons.h"
#include "U_FichaTecnicaCopiar.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_FichaTecnicaManutencao.h"
#include "U_KORVA.h"
#include "U_Preview.h"
#include "UiServices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::sheets {

TF_FichaTecnica *F_FichaTecnica = nullptr;

namespace {

using korva::ui::GridColumn;

// Makes a read-only grid column; a caller that needs an editable one clears the flag on the
// returned copy, as buildGrid does for IMPRIMIR. The caption is read as UTF-8 because it may hold
// accents, as in "Descrição", while object and field names are plain Latin-1.
GridColumn column(const char *objectName, const char *field, const char *caption, int width)
{
    GridColumn c;
    c.objectName = QString::fromLatin1(objectName);
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.readOnly = true;
    return c;
}

QToolButton *markButton(QWidget *parent, const char *name, const char *hint, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(korva::ui::StandardIcons::of(*parent, glyph));
    button->setAutoRaise(true);
    // Without focus of its own, a click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The item tree's images on white: the report's lines are printed on white paper.
QList<QImage> reportIcons()
{
    QList<QImage> icons;
    for (const QPixmap &pixmap : itemTreeImages()) {
        QImage icon(pixmap.size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and this format has no transparency, so the white
        // must be laid down before the pixmap is drawn over it.
        icon.fill(Qt::white);
        QPainter painter(&icon);
        painter.drawPixmap(0, 0, pixmap);
        icons << icon;
    }
    return icons;
}

} // namespace

TF_FichaTecnica::TF_FichaTecnica(QWidget *parent)
    : TF_EntryGrid5(parent), Q_Relatorio(korva::forms::ModuleSession::database()),
      Q_RelatorioProdutos(korva::forms::ModuleSession::database()),
      Q_RelatorioItens(korva::forms::ModuleSession::database()), ppReport1(&Q_Relatorio, QStringLiteral("ppReport1"))
{
    setObjectName(QStringLiteral("F_FichaTecnica"));
    setWindowTitle(QStringLiteral("Ficha Técnica"));
    resize(780, 520);
    // The list's select and the three update statements are set here, before the screen opens the
    // table.
    MainTable.setSql(mainTableSql());
    UPD_MainTable.modifySql() = UpdMainTableModifySql();
    UPD_MainTable.insertSql() = UpdMainTableInsertSql();
    UPD_MainTable.deleteSql() = UpdMainTableDeleteSql();
    // The handlers drop the query argument because they work on the MainTable member directly.
    MainTable.afterInsert = [this](korva::db::Query &) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](korva::db::Query &) { MainTableBeforePost(); };

    auto *layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The build steps create the widgets that the layout takes next: cxGrid1 exists only after
    // buildGrid, and Panel6 only after buildMarkPanel.
    buildToolBarChanges();
    buildGrid();
    layout->addWidget(cxGrid1, 1);
    buildMarkPanel();
    layout->addWidget(Panel6);
    buildReport();
}

TF_FichaTecnica::~TF_FichaTecnica()
{
    korva::ui::guarded([this] { TF_FichaTecnica::FormDestroy(); });
    // The global pointer is cleared only when it points at this form, so destroying one instance
    // leaves another's pointer in place.
    if (F_FichaTecnica == this)
        F_FichaTecnica = nullptr;
}

QStringList TF_FichaTecnica::mainTableSql()
{
    return MainTableSql();
}

void TF_FichaTecnica::buildToolBarChanges()
{
    korva::forms::ToolBarButtons::setShown(B_Localiza, false);
    // The inherited search button is reused as the copy button: it gets a new caption, is shown,
    // and its click goes to B_Pesquisa_PrincipalClick, which starts the copy.
    B_Pesquisa_Principal->setText(QStringLiteral("&Copiar"));
    korva::forms::ToolBarButtons::setShown(B_Pesquisa_Principal, true);
    btnManutencao = korva::ui::addSpeedButton(
        ToolBar1, QStringLiteral("btnManutencao"), QStringLiteral("&Manutenção"),
        QStringLiteral("Alterar em Lote o Material ou o Componete das Fichas Técnicas Selecionadas"),
        QStyle::SP_BrowserReload, 80);
    korva::ui::connectGuarded(B_Pesquisa_Principal, &QToolButton::clicked, this,
                              &TF_FichaTecnica::B_Pesquisa_PrincipalClick);
    korva::ui::connectGuarded(btnManutencao, &QToolButton::clicked, this, &TF_FichaTecnica::btnManutencaoClick);
}

void TF_FichaTecnica::buildGrid()
{
    cxGrid1 = new QFrame(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *frameLayout = new QVBoxLayout(cxGrid1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    DBTVFichaTecnica = new korva::ui::DbGrid(cxGrid1);
    DBTVFichaTecnica->setObjectName(QStringLiteral("DBTVFichaTecnica"));
    DBTVFichaTecnica->setKind(korva::ui::DbGrid::Kind::Suite);
    GridColumn fator = column("DBTVFichaTecnicaFATOR", "FATOR", "Fator", -1);
    fator.alignment = Qt::AlignRight;
    GridColumn imprimir = column("DBTVFichaTecnicaIMPRIMIR", "IMPRIMIR", "Imprimir", 73);
    // IMPRIMIR is the one column the user can edit in the grid; its check box is the mark that
    // printing and the three mark buttons work on.
    imprimir.readOnly = false;
    imprimir.checkBox = true;
    GridColumn id = column("DBTVFichaTecnicaID_FICHA_TECNICA", "ID_FICHA_TECNICA", "", -1);
    // The id column stays hidden from the user.
    id.hidden = true;
    DBTVFichaTecnica->setColumns({column("DBTVFichaTecnicaCODIGO_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "Ficha Técnica", 99),
                                  column("DBTVFichaTecnicaDESCRICAO", "DESCRICAO", "Descrição", 313),
                                  column("DBTVFichaTecnicaCODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_MEDIDA", "Und", 55),
                                  fator, column("DBTVFichaTecnicaDESCRICAO_TIPO", "DESCRICAO_TIPO", "Tipo", 104),
                                  imprimir, id});
    DBTVFichaTecnica->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBTVFichaTecnica->horizontalHeader()->setStretchLastSection(true);
    DBTVFichaTecnica->setDataSource(DS_MainTable);
    frameLayout->addWidget(DBTVFichaTecnica);
    setMainGrid(DBTVFichaTecnica);
}

void TF_FichaTecnica::buildMarkPanel()
{
    Panel6 = new QFrame(ClientArea);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *layout = new QHBoxLayout(Panel6);
    layout->setContentsMargins(4, 2, 4, 2);
    ProgressBarSelecao = new QProgressBar(Panel6);
    ProgressBarSelecao->setObjectName(QStringLiteral("ProgressBarSelecao"));
    ProgressBarSelecao->setTextVisible(false);
    ProgressBarSelecao->setValue(0);
    layout->addWidget(ProgressBarSelecao, 1);
    layout->addStretch(2);
    b_SelecionarTodos = markButton(Panel6, "b_SelecionarTodos", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = markButton(Panel6, "b_DesmarcarTodos", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    b_InverterSelecao = markButton(Panel6, "b_InverterSelecao", "Inverter Seleção", QStyle::SP_BrowserReload);
    for (QToolButton *button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        layout->addWidget(button);
    korva::ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &TF_FichaTecnica::b_SelecionarTodosClick);
    korva::ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_FichaTecnica::b_DesmarcarTodosClick);
    korva::ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &TF_FichaTecnica::b_InverterSelecaoClick);
}

void TF_FichaTecnica::buildReport()
{
    Q_Relatorio.setSql(korva::sheets::QRelatorioSql());
    Q_RelatorioProdutos.setSql(korva::sheets::QRelatorioProdutosSql());
    Q_RelatorioItens.setSql(korva::sheets::QRelatorioItensSql());
    // The three queries already have their SQL when the report is assembled. The bands this
    // returns are needed below, where the handlers are attached to them.
    Relatorio = RelatorioFichaTecnica::monta(ppReport1, Q_RelatorioProdutos, Q_RelatorioItens);
    // The icons are drawn once here and kept, so that printing an item line only picks one by its
    // index.
    m_icones = reportIcons();
    // This handler prepares the first sheet as soon as the main data opens, which is before the
    // first detail band prints.
    Q_Relatorio.afterOpen = [this](korva::db::Query &) { Q_RelatorioAfterOpen(); };
    ppReport1.setBeforePrint([this](korva::report::Report &) { ppReport1BeforePrint(); });
    Relatorio.ppDetailBand1->setBeforePrint([this](korva::report::Band &, const korva::db::Query *) {
        ppDetailBand1BeforePrint();
    });
    Relatorio.ppDetailBand3->setBeforePrint([this](korva::report::Band &, const korva::db::Query *) {
        ppDetailBand3BeforePrint();
    });
    Relatorio.ppGroupHeaderBand2->setBeforePrint([this](korva::report::Band &, const korva::db::Query *) {
        ppGroupHeaderBand2BeforePrint();
    });
    Relatorio.ppSummaryBandItens->setBeforePrint([this](korva::report::Band &, const korva::db::Query *) {
        ppSummaryBandItensBeforePrint();
    });
}

void TF_FichaTecnica::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    // The editor is created here and not in the constructor, so the button handlers and the
    // report, which use it without a null check, need FormCreate to have run.
    F_FichaTecnicaDetalhe = korva::forms::createForm<TF_FichaTecnicaDetalhe>(*this);
}

void TF_FichaTecnica::FormDestroy()
{
    TF_EntryGrid5::FormDestroy();
    // The editor goes last, so it still exists while the base class runs its own FormDestroy.
    F_FichaTecnicaDetalhe.reset();
}

void TF_FichaTecnica::B_NovoClick()
{
    F_FichaTecnicaDetalhe->NovoRegistro(MainTable);
}

void TF_FichaTecnica::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_FichaTecnicaDetalhe->AlteraRegistro(MainTable);
}

void TF_FichaTecnica::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    // Throws Abort when other sheets use this one, so the deletion below is not reached.
    recusaExclusaoDeComponente();
    F_FichaTecnicaDetalhe->ExcluiRegistro(MainTable, true, TF_FichaTecnicaDetalhe::mrNone);
}

// A sheet that others use as a component stays; the user learns which sheets use it.
void TF_FichaTecnica::recusaExclusaoDeComponente()
{
    // With no current row there is no id to look up, so the check lets the call pass.
    if (!MainTable.isActive() || MainTable.isEmpty())
        return;
    const SheetUsers users =
        SheetUsers::of(*MainTable.database(), MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat());
    if (users.isEmpty())
        return;
    korva::ui::UiServices::current().messages().error(
        QStringLiteral("Ficha técnica usada como componente por %1. Exclusão não permitida!").arg(users.text()));
    DBTVFichaTecnica->setFocus();
    // The user has already seen the reason; the exception only stops the caller from going on to
    // the deletion.
    throw korva::ui::Abort();
}

void TF_FichaTecnica::B_PrintClick()
{
    // A check-box change in progress is stored in its row first.
    DBTVFichaTecnica->clearFocus();
    // Marks are collected from the table's rows, so a row still in edit must be posted before they
    // are counted.
    if (MainTable.state() == korva::db::Query::State::Edit)
        MainTable.post();
    if (marcarParaImpressao() == 0) {
        korva::ui::UiServices::current().messages().error(
            QStringLiteral("É necessário selecionar a(s) ficha(s) técnica que deseja imprimir."));
        DBTVFichaTecnica->setFocus();
        return;
    }
    // The main query is closed so that it opens again with the selection rows just written, and
    // its opening handler runs for this preview.
    Q_Relatorio.close();
    // Tag 0 means that the logo has not been read yet, so each preview reads it once more.
    Relatorio.ppImage2->setTag(0);
    m_fichaPreparadaNaAbertura = 0;
    // The guard closes the main query on every way out, exceptions included. It is declared before
    // the preview, so the preview is destroyed first and the query closes after it.
    const auto closeReport = qScopeGuard([this] { Q_Relatorio.close(); });
    const auto preview = std::make_unique<korva::forms::TF_Preview>(this);
    preview->Execute(ppReport1);
}

// Key 1 holds this session's marked sheets, and only them; returns how many.
int TF_FichaTecnica::marcarParaImpressao()
{
    const korva::ui::BusyCursor busy;
    // The rows of the last print are removed first, otherwise sheets unmarked since then would
    // still be printed.
    ExcluiClausulaIn(1);
    return insereFichasMarcadas();
}

// Key 1 takes the marked sheets in the order the grid shows them; returns how many.
int TF_FichaTecnica::insereFichasMarcadas()
{
    if (!MainTable.isActive())
        return 0;
    const SelectionMarks marks(MainTable, QStringLiteral("IMPRIMIR"));
    // The column index is looked up once before the loop, so the walk over the marked rows does
    // not search for the field by name each time.
    const int id = MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).index();
    const std::vector<int> rows = marks.markedRows();
    for (const int row : rows)
        InsereClausulaIn(1, QVariant(MainTable.rowValue(row, id).toDouble()));
    return int(rows.size());
}

void TF_FichaTecnica::B_Pesquisa_PrincipalClick()
{
    copiarFichaTecnica(this, MainTable);
}

void TF_FichaTecnica::btnManutencaoClick()
{
    manutencaoFichaTecnica(MainTable);
}

// The marks of the list's rows, the progress bar following the walk. The grid and the
// editor's fields follow the list once, when the walk is over.
void TF_FichaTecnica::walkMarks(const std::function<void(SelectionMarks &)> &change)
{
    if (!MainTable.isActive() || MainTable.isEmpty())
        return;
    // The returned object must stay in a variable until the method ends, since the controls are
    // held back only as long as it lives.
    const auto quiet = MainTable.disableControls();
    const int rows = MainTable.recordCount();
    PacedProgress progress(*ProgressBarSelecao, rows);
    // The bar's pace reads the clock, which costs more than a mark: it is asked every
    // few hundred rows, and always at the last one.
    SelectionMarks marks(MainTable, QStringLiteral("IMPRIMIR"), [&progress, rows](int row) {
        // With 600 rows the bar is asked at rows 0, 256, 512 and 599.
        if (row % 256 == 0 || row == rows - 1)
            progress.step(row);
    });
    change(marks);
}

void TF_FichaTecnica::b_SelecionarTodosClick()
{
    walkMarks([](SelectionMarks &marks) { marks.markAll(); });
}

void TF_FichaTecnica::b_DesmarcarTodosClick()
{
    walkMarks([](SelectionMarks &marks) { marks.unmarkAll(); });
}

void TF_FichaTecnica::b_InverterSelecaoClick()
{
    walkMarks([](SelectionMarks &marks) { marks.invert(QStringLiteral("ID_FICHA_TECNICA")); });
}

void TF_FichaTecnica::MainTableAfterInsert()
{
    // The new row takes its id from the database sequence, and the same number serves as its first
    // code: a sequence value of 57 gives id 57 and code 57.
    const double id = korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica"));
    MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).setValue(id);
    // Only the letter is set here; MainTableBeforePost turns P into "Produto Acabado" when the row
    // is posted.
    MainTable.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("P"));
    MainTable.fieldByName(QStringLiteral("FATOR")).setValue(1.0);
    MainTable.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).setValue(id);
}

void TF_FichaTecnica::MainTableBeforePost()
{
    // A type is one letter of text.
    const QAnyStringView tipo = MainTable.fieldByName(QStringLiteral("TIPO")).textView();
    // An empty type gives a null character, which matches neither letter, so the description stays
    // as it is.
    const QChar first = tipo.isEmpty() ? QChar() : tipo.front();
    QString descricao;
    // Only capital C and P have a text; with any other letter the description already in the row
    // is kept.
    if (first == u'C')
        descricao = QStringLiteral("Componente");
    else if (first == u'P')
        descricao = QStringLiteral("Produto Acabado");
    korva::db::Field &descricaoTipo = MainTable.fieldByName(QStringLiteral("DESCRICAO_TIPO"));
    // Every mark set posts its row: the text it has already is not set again.
    if (!descricao.isEmpty() && descricaoTipo.textView() != descricao)
        descricaoTipo.setValue(descricao);
}

void TF_FichaTecnica::MainTableAfterOpen()
{
    // The base class handles the opening first, and the settings of this list's own fields follow.
    TF_EntryGrid5::MainTableAfterOpen();
    MainTable.fieldByName(QStringLiteral("FATOR")).setDisplayFormat(QStringLiteral(",0.0000"));
    // The print mark lives in the list's rows only.
    MainTable.fieldByName(QStringLiteral("IMPRIMIR")).setMemoryOnly(true);
}

void TF_FichaTecnica::MainTableAfterPost()
{
    TF_EntryGrid5::MainTableAfterPost();
}

// The opening of the main data prepares its first sheet; its detail band then finds
// it prepared.
void TF_FichaTecnica::Q_RelatorioAfterOpen()
{
    // Without marked sheets in the result there is no current row to take an id from.
    if (Q_Relatorio.isEmpty())
        return;
    preparaFicha();
    m_fichaPreparadaNaAbertura = Q_Relatorio.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
}

void TF_FichaTecnica::ppDetailBand1BeforePrint()
{
    const double id = Q_Relatorio.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
    // For sheets 12 and 15, the opening prepares 12 and stores its id. The band of 12 finds the
    // match, clears it and returns, and the band of 15 finds none and prepares 15. Because the
    // match is cleared, a later print of the band of 12 prepares that sheet again, as the queries
    // may by then hold another one.
    if (id == m_fichaPreparadaNaAbertura) {
        m_fichaPreparadaNaAbertura = 0;
        return;
    }
    preparaFicha();
}

// The products and the exploded items of the main data's current sheet.
void TF_FichaTecnica::preparaFicha()
{
    const double id = Q_Relatorio.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
    // The query is closed before its parameter changes, so that opening it again fetches the
    // products of the new sheet.
    Q_RelatorioProdutos.close();
    Q_RelatorioProdutos.paramByName(QStringLiteral("id_ficha_tecnica")).value = id;
    Q_RelatorioProdutos.open();
    // Must come before the items query is opened again, because it writes the selection rows of
    // this sheet; in the other order the query would show the items of the sheet before.
    FiltraItensTreeView(id);
    Q_RelatorioItens.close();
    Q_RelatorioItens.open();
}

void TF_FichaTecnica::FiltraItensTreeView(double vIdFichaTecnica)
{
    // The report borrows the editor's item query and tree, so after a print these hold the last
    // sheet prepared and not the one the editor showed.
    TF_FichaTecnicaDetalhe &editor = *F_FichaTecnicaDetalhe;
    editor.Q_Item.close();
    editor.Q_Item.paramByName(QStringLiteral("id_ficha_tecnica")).value = vIdFichaTecnica;
    editor.Q_Item.open();
    m_arvoreRelatorio = editor.itemTree().create_menu(editor.Q_Item, vIdFichaTecnica);
    // A tree cut by the size guard is reported but still printed as far as it goes; the kept
    // message appears again below the items.
    if (m_arvoreRelatorio.stopped)
        korva::ui::UiServices::current().messages().warning(m_arvoreRelatorio.message);
    // The rows are taken from the tree control, so the tree must have been built by create_menu
    // first. They stay in the member because the item band later asks them about cut cycles.
    m_itensRelatorio = ItemSelectionRows(*editor.TreeList1);
    korva::db::Database &database = *editor.Q_Item.database();
    // The rows of the sheet replace those of the one before as a whole.
    EmTransacao(database, [&] {
        // Key 2 belongs to the items alone, so clearing it for each sheet leaves the marked sheets
        // under key 1 untouched while the report walks them.
        ExcluiClausulaIn(2);
        m_itensRelatorio.insert(database);
    });
}

// The logo is read once per run of the preview; without one the header has none.
void TF_FichaTecnica::ppReport1BeforePrint()
{
    korva::report::ImageItem &logo = *Relatorio.ppImage2;
    if (!logo.isVisible() || logo.tag() != 0)
        return;
    // The tag is set before the logo is read, so a failed read is not tried again in the same
    // preview.
    logo.setTag(1);
    logo.setImage(LogotipoEmpresa());
}

void TF_FichaTecnica::ppDetailBand3BeforePrint()
{
    const korva::db::Query &row = Q_RelatorioItens;
    const ItemLineLayout line = ItemLineLayout::of(int(row.fieldByName(QStringLiteral("VALOR_LEVEL")).asInteger()),
                                                   row.fieldByName(QStringLiteral("TIPO")).asString(),
                                                   row.fieldByName(QStringLiteral("POSICAO_IMAGEM")).asFloat(),
                                                   row.fieldByName(QStringLiteral("POSICAO_DESCRICAO")).asFloat());
    korva::report::ImageItem &icon = *Relatorio.ppImage1;
    // An image index outside the list, such as -1, gives an empty image, which also replaces the
    // icon left by the line before.
    icon.setImage(line.image >= 0 && line.image < m_icones.size() ? m_icones[line.image] : QImage());
    icon.setLeft(line.imageLeft);
    // Record numbers start at 1 and the kept rows at 0, so the first line asks for row 0. This
    // holds only while the query returns the items in the order in which the rows were kept.
    const bool ciclo = m_itensRelatorio.isCutCycle(row.recNo() - 1);
    // Two text items share the place of the description, and just one is visible per line: the
    // normal one, or the one whose text is set here with the cycle mark added.
    Relatorio.ppDBDescricao->setVisible(!ciclo);
    Relatorio.ppDBDescricaoCiclo->setVisible(ciclo);
    if (ciclo)
        Relatorio.ppDBDescricaoCiclo->setText(row.fieldByName(QStringLiteral("DESCRICAO_ITEM")).asString() + cicloMark());
    // Both descriptions are placed, whichever is visible, and each keeps its own height.
    for (korva::report::TextItem *description :
         std::initializer_list<korva::report::TextItem *>{Relatorio.ppDBDescricao, Relatorio.ppDBDescricaoCiclo})
        description->setGeometry(line.descriptionLeft, line.top, line.descriptionWidth, description->height());
    for (korva::report::TextItem *text :
         std::initializer_list<korva::report::TextItem *>{Relatorio.ppDBDescricao, Relatorio.ppDBDescricaoCiclo,
                                                          Relatorio.ppDBQuantidade, Relatorio.ppDBConsumoReal,
                                                          Relatorio.ppDBUnd, Relatorio.ppDBCor}) {
        // The band's objects are reused for each line, so font size and top are set every time;
        // otherwise a line would keep the values of the one before.
        text->setFontSize(line.fontSize);
        text->setTop(line.top);
    }
}

// The gap opens where the items come back to the top level.
void TF_FichaTecnica::ppGroupHeaderBand2BeforePrint()
{
    Relatorio.ppGroupHeaderBand2->setVisible(Q_RelatorioItens.fieldByName(QStringLiteral("VALOR_LEVEL")).asInteger() == 1);
}

// The sheet's items end with the message the screen shows when the size guard cut
// its tree: some components print without their items.
void TF_FichaTecnica::ppSummaryBandItensBeforePrint()
{
    // Set for each sheet from its own tree, so a complete tree after a cut one hides the message
    // again.
    Relatorio.ppSummaryBandItens->setVisible(m_arvoreRelatorio.stopped);
    Relatorio.ppLabelLimite->setText(m_arvoreRelatorio.message);
}

DocumentStorage::Pending TF_FichaTecnica::LeDocumento() const
{
    // The path comes from the current row, and FAlterouImagem tells the reader whether the user
    // changed the document. The result is kept by the caller and handed to GravaDocumento.
    return DocumentStorage::read(MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString(), FAlterouImagem);
}

void TF_FichaTecnica::GravaDocumento(const DocumentStorage::Pending &documento)
{
    // Id and path are taken from the current row at the time of writing, so MainTable must still
    // stand on the sheet the document was read for.
    const double id = MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
    const QString path = MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString();
    DocumentStorage::write(*MainTable.database(), id, path, documento);
}

} // namespace korva::sheets

/*
 * Runs a modal pick list over the caller's SELECT and hands back one text or the texts of the
 * marked rows. Open drives a round: prepare opens the statement to learn its fields and binds the
 * grid, the showing starts a first search, result reads the rows, and finish resets
 * parametrosPesquisa and releases the database. Buttons, menu items and check boxes that search
 * end in B_LocalizaClick, which rebuilds the statement from the parameters and reopens Query. A
 * search with one hit closes the dialog through fechaComOk, which waits while the window is still
 * being shown.
 */
#include "C_PesquisaGlobal5Report.h"

#include "Abort.h"
#include "BusyCursor.h"
#include "DbGrid.h"
#include "EKorvaError.h"
#include "Field.h"
#include "HandlerGuard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ReportSearchStatement.h"
#include "SearchPanel.h"
#include "SpeedButton.h"
#include "StatementSections.h"
#include "U_Datamodule_Library.h"
#include "UiServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// Field names are upper-cased before they are compared with this, so it has to stay in capitals.
const QString Sel = QStringLiteral("SEL");
// The same text serves two flags: SEL of a marked row and the active column of an active row.
const QString Marcado = QStringLiteral("1");
const QString Desmarcado = QStringLiteral("0");
// With red in the lowest byte, 10 + 36 * 256 + 106 * 65536 gives that value.
const QColor FundoSelecionado(10, 36, 106); // the colour value 6956042

// The session is borrowed from the data module, and Query holds it only from prepare to finish.
// Without a data module the throw comes before prepare has touched Query, and Open passes it on to
// its caller.
db::Database &sessao()
{
    if (!DataModule_Library)
        throw EKorvaError(QStringLiteral("DataModule_Library não existe."));
    return DataModule_Library->Database1;
}

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QToolButton *sideButton(const QString &name, const QString &hint, QStyle::StandardPixmap glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click must not take the keyboard focus away from the grid or the search text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// A column starts hidden and read-only; bindColumns later shows those that received a field. Only
// the check-box column is made editable.
ui::GridColumn fixedColumn(const QString &objectName)
{
    ui::GridColumn column;
    column.objectName = objectName;
    column.readOnly = true;
    column.hidden = true;
    return column;
}

// The eleven columns as designed, bound to no field yet.
QList<ui::GridColumn> fixedColumns()
{
    QList<ui::GridColumn> columns;
    ui::GridColumn selecionado = fixedColumn(QStringLiteral("grdColunSelecionado"));
    selecionado.checkBox = true;
    selecionado.readOnly = false;
    selecionado.width = 41;
    columns << selecionado;
    // Column2 lands at index 1 and Column10 at index 9, between the check box at 0 and grdAtivo at
    // 10. bindColumns addresses the list through ColunaSelecionado, ColunasDeDados and
    // ColunaAtivo, so order and count have to agree with those constants.
    for (int i = 2; i <= 10; ++i)
        columns << fixedColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i));
    columns << fixedColumn(QStringLiteral("grdAtivo"));
    return columns;
}

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(640, 420);

    Query.setObjectName(QStringLiteral("Query"));
    UPD_Query.modifySql() = {QStringLiteral("/* inserido para permitir alterar */")};
    UPD_Query.insertSql() = {QStringLiteral("/* inserido para permitir inserir */")};
    UPD_Query.deleteSql() = {QStringLiteral("/* inserido para permitir excluir */")};
    Query.setCachedUpdates(true);
    Query.setUpdateObject(&UPD_Query);
    DS_Query.setObjectName(QStringLiteral("DS_Query"));
    DS_Query.setDataSet(&Query);

    // The order matters: the pop-up menus attach to cxGrid1 and Word_Search, so they come after
    // the grid and the search panel, and connectHandlers comes last because it uses the widgets
    // and actions of all the builders.
    buildToolBar();
    buildSearchPanel();
    buildActivePanel();
    buildGrid();
    buildMarkingPanel();
    buildPopupMenus();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(pnlAtivo);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, chkAtivos);
    setTabOrder(chkAtivos, chkInativos);
    setTabOrder(chkInativos, cxGrid1);

    connectHandlers();
    reiniciaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // The grid is a child widget and is deleted by the base class, after the members DS_Query and
    // Query are already gone. Unbinding it here keeps it from reaching a destroyed data source.
    cxGrid1->setDataSource(nullptr);
}

// --- building ---------------------------------------------------------------------

void TF_PesquisaGlobal5Report::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(ui::speedToolBarHeight());
    B_OK = ui::addSpeedButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                              QStyle::SP_DialogOkButton);
    B_Cancela = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(),
                                   QStyle::SP_DialogCancelButton);
    B_Localiza = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                    QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);
}

void TF_PesquisaGlobal5Report::buildSearchPanel()
{
    Panel1 = panel(QStringLiteral("Panel1"), this);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    auto *layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Word_Search, 1);
    m_panel = std::make_unique<lookup::SearchPanel>(Panel1, layout, Word_Search, lookup::SearchPanel::allOperators());
    ComboBox1 = m_panel->columns();
    ComboBox1->setMinimumWidth(120);
    ComboBox2 = m_panel->operators();
    RadioMaiuscula = m_panel->upperCase();
    RadioMinuscula = m_panel->lowerCase();
    RadioIdentico = m_panel->exactCase();
}

void TF_PesquisaGlobal5Report::buildActivePanel()
{
    pnlAtivo = panel(QStringLiteral("pnlAtivo"), this);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *layout = new QHBoxLayout(pnlAtivo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chkAtivos);
    layout->addWidget(chkInativos);
    layout->addStretch(1);
}

void TF_PesquisaGlobal5Report::buildGrid()
{
    cxGrid1 = new ui::DbGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setKind(ui::DbGrid::Kind::Suite);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont bold = cxGrid1->horizontalHeader()->font();
    bold.setBold(true);
    cxGrid1->horizontalHeader()->setFont(bold);
    // The current row as the suite draws it, also where the view paints its selection.
    QPalette palette = cxGrid1->palette();
    palette.setColor(QPalette::Highlight, FundoSelecionado);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(palette);
    cxGrid1->setColumns(fixedColumns());
    cxGrid1->setDataSource(&DS_Query);
    // Both callbacks ask the same virtual method and drop the half they don't need, so an override
    // changes text and background together.
    cxGrid1->setRowTextColor([this](const ui::QueryTableModel &, int row) {
        QColor texto, fundo;
        cxGrid1DBTableView1CustomDrawCell(row, texto, fundo);
        return texto;
    });
    cxGrid1->setRowBackgroundColor([this](const ui::QueryTableModel &, int row) {
        QColor texto, fundo;
        cxGrid1DBTableView1CustomDrawCell(row, texto, fundo);
        return fundo;
    });
    // The row colours depend on the current row, so a move has to repaint the whole viewport;
    // otherwise the row just left could keep its highlight.
    connect(&cxGrid1->tableModel(), &ui::QueryTableModel::currentRowChanged, cxGrid1->viewport(),
            qOverload<>(&QWidget::update));
}

void TF_PesquisaGlobal5Report::buildMarkingPanel()
{
    pnlMultiplasSelecao = panel(QStringLiteral("pnlMultiplasSelecao"), this);
    b_SelecionarTodos = sideButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                   QStyle::SP_DialogApplyButton, pnlMultiplasSelecao);
    b_DesmarcarTodos = sideButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                  QStyle::SP_DialogResetButton, pnlMultiplasSelecao);
    b_InverterSelecao = sideButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                   QStyle::SP_BrowserReload, pnlMultiplasSelecao);
    auto *layout = new QHBoxLayout(pnlMultiplasSelecao);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(b_SelecionarTodos);
    layout->addWidget(b_DesmarcarTodos);
    layout->addWidget(b_InverterSelecao);
    layout->addStretch(1);
}

void TF_PesquisaGlobal5Report::buildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    // A shortcut works only on an action of a widget of the window.
    addActions({Pesquisar1, OK1, Cancela1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, not in those of the grid with
    // its header, so the viewport does the mapping.
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(at)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Qt::Key_Return);
    // Enter in the search text is this item's, not OK1's: the text's key filter takes it.
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    Word_Search->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    Word_Search->installEventFilter(this);
}

void TF_PesquisaGlobal5Report::connectHandlers()
{
    using Self = TF_PesquisaGlobal5Report;
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &Self::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &Self::B_CancelaClick);
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &Self::B_LocalizaClick);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &Self::Word_SearchChange);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &Self::Pesquisar1Click);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &Self::Localizar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &Self::OK1Click);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &Self::Cancela1Click);
    // clicked, not toggled: the boxes set on showing run no search of their own.
    ui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, &Self::chkAtivosClick);
    ui::connectGuarded(chkInativos, &QCheckBox::clicked, this, &Self::chkInativosClick);
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &Self::b_SelecionarTodosClick);
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &Self::b_DesmarcarTodosClick);
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &Self::b_InverterSelecaoClick);
    ui::connectGuarded(cxGrid1, &QAbstractItemView::doubleClicked, this, &Self::cxGrid1DBTableView1DblClick);
}

// --- the call -----------------------------------------------------------------------

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> chosen;
    try {
        prepare();
        if (ui::UiServices::current().modal().exec(*this) == QDialog::Accepted)
            chosen = result();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return chosen;
}

void TF_PesquisaGlobal5Report::prepare()
{
    db::Database &database = sessao();
    Query.close();
    Query.setDatabase(&database);
    TParametrosPesquisa &p = parametrosPesquisa;
    pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
    // The resolved name is written back because the later steps read it from the parameters: the
    // panel's visibility here, the grid binding, the extra condition of a search and the row
    // colours. An empty name switches all of that off.
    p.nomeCampoAtivo = ReportSearchStatement::activeColumn(p.nomeCampoAtivo, p.Sql);
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    Query.setSql(ReportSearchStatement::layout(p.Sql));
    // This opening supplies the field list for bindColumns. The rows the user gets to see come
    // from the search that FormShow starts.
    Query.open();
    Panel1->show();
    B_Localiza->show();
    Pesquisar1->setEnabled(true);
    bindColumns();
    // DefaultOperator counts from 1, so 1 picks entry 0 of the operator list.
    ComboBox2->setCurrentIndex(p.DefaultOperator - 1);
    Tag = 1;
}

// Grid column i shows field i with multiple selection (SEL in the check-box column),
// field i - 1 otherwise; the active column is bound to grdAtivo and, standing last,
// falls among the hidden columns.
void TF_PesquisaGlobal5Report::bindColumns()
{
    const TParametrosPesquisa &p = parametrosPesquisa;
    const bool multipla = p.utilizaMultiplasSelecao;
    QList<ui::GridColumn> columns = fixedColumns();
    QStringList entries;
    int posAtivo = -1;
    int posSel = -1;
    for (int i = 0; i < Query.fieldCount(); ++i) {
        const QString name = Query.field(i).fieldName();
        entries << name;
        // Only the field's side is upper-cased. nomeCampoAtivo is compared as it stands, so a name
        // with small letters in it would match no field.
        const QString upper = SearchCondition::asciiUpper(name);
        if (!p.nomeCampoAtivo.isEmpty() && upper == p.nomeCampoAtivo)
            posAtivo = i;
        if (multipla && upper == Sel)
            posSel = i;
        // Without multiple selection the shift by one keeps the check-box column free. The tenth
        // field (i = 9) then gets column 10, beyond ColunasDeDados, and stays out of the grid
        // although ComboBox1 still offers it.
        const int column = multipla ? i : i + 1;
        if (column <= ColunasDeDados) {
            columns[column].fieldName = name;
            columns[column].caption = name;
        }
    }
    // m_posSel is an index into Query's fields and has to be stored before the local posSel is
    // moved. With ATIVO at 0 and SEL at 1 it stays 1, while posSel drops to 0 once ATIVO has left
    // the entries.
    m_posSel = posSel >= 0 ? posSel : 0;
    if (posAtivo >= 0) {
        entries.removeAt(posAtivo);
        if (posSel > posAtivo)
            --posSel;
    }
    // For SEL, CODIGO, NOME, ATIVO with multiple selection, three entries remain, so columns 0 to
    // 2 show and column 3, bound to ATIVO, is hidden. For CODIGO, NOME, ATIVO without it, two
    // entries plus the unused column 0 also give 3, and columns 1 and 2 show.
    const int shown = int(entries.size()) + (multipla ? 0 : 1);
    for (int c = 0; c <= ColunasDeDados; ++c)
        columns[c].hidden = c >= shown;
    columns[ColunaSelecionado].hidden = !multipla;
    columns[ColunaSelecionado].caption.clear();
    columns[ColunaAtivo].fieldName = p.nomeCampoAtivo;
    cxGrid1->setColumns(columns);
    fitColumns(int(entries.size()));

    // SEL is taken out only now, because the grid widths above count it as a shown column.
    // DefaultField therefore counts from 1 over the fields without SEL and without the active
    // column.
    if (posSel >= 0)
        entries.removeAt(posSel);
    ComboBox1->clear();
    ComboBox1->addItems(entries);
    ComboBox1->setCurrentIndex(p.DefaultField - 1);
}

// Four or more entries get widths fitted to their contents, which the user can drag; up to three
// are stretched over the grid's width. SEL counts as an entry, the active column does not. The
// grid must already have its columns when this runs.
void TF_PesquisaGlobal5Report::fitColumns(int entries)
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    if (entries > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The calls above set the mode for all sections, and fitting to contents may change this width
    // too, so the check-box column gets its fixed 41 pixels last.
    header->setSectionResizeMode(ColunaSelecionado, QHeaderView::Fixed);
    cxGrid1->setColumnWidth(ColunaSelecionado, 41);
}

// With multiple selection ResultField is used directly as the field index, otherwise it is lowered
// by one. Where SEL stands first, 1 therefore means the same column in both modes: index 1 in SEL,
// CODIGO and index 0 in CODIGO, NOME. A value outside the fields throws, and Open passes that to
// the caller after its reset.
int TF_PesquisaGlobal5Report::resultColumn() const
{
    const int column = parametrosPesquisa.utilizaMultiplasSelecao ? parametrosPesquisa.ResultField
                                                                  : parametrosPesquisa.ResultField - 1;
    if (column < 0 || column >= Query.fieldCount())
        throw EKorvaError(QStringLiteral("A coluna %1 não existe na pesquisa.").arg(parametrosPesquisa.ResultField));
    return column;
}

QStringList TF_PesquisaGlobal5Report::result() const
{
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    // A search the database refused leaves the query closed: an empty grid.
    if (!Query.isActive())
        return multipla ? QStringList() : QStringList{QString()};
    const int column = resultColumn();
    if (!multipla)
        return {Query.isEmpty() ? QString() : Query.field(column).asString()};
    // A single listed row counts as chosen even if its check box is empty. This is what lets a
    // search with one hit close the dialog without a mark having been set.
    if (Query.recordCount() == 1)
        return {db::Field::textOf(Query.rowValue(0, column))};
    QStringList chosen;
    for (int row = 0; row < Query.recordCount(); ++row)
        if (db::Field::textOf(Query.rowValue(row, m_posSel)) == Marcado)
            chosen << db::Field::textOf(Query.rowValue(row, column));
    // With several rows listed and none marked, or no row at all, an accepted dialog yields an
    // empty list.
    return chosen;
}

// Runs on every way out of Open, also when prepare failed before Query was opened. The database is
// detached after the close, so no borrowed session is kept between two calls.
void TF_PesquisaGlobal5Report::finish()
{
    reiniciaParametros();
    Query.close();
    Query.setDatabase(nullptr);
}

void TF_PesquisaGlobal5Report::reiniciaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// --- showing and closing --------------------------------------------------------------

// Every handler of the window (key, mouse, focus, show, close) runs inside the guard.
bool TF_PesquisaGlobal5Report::event(QEvent *event)
{
    return ui::guardedEvent(event, [&] { return QDialog::event(event); });
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. It must not reset the boxes and search again.
    if (event->spontaneous())
        return;
    // The number marks this showing; fechaComOk compares it to drop a deferred close that belongs
    // to an earlier one.
    ++m_showCount;
    m_showing = true;
    // FormShow leaves by ui::Abort whenever its search lists several rows, so it needs its own
    // guard here, with m_showing cleared right after it.
    ui::guarded([this] { FormShow(); });
    m_showing = false;
}

// The boxes are set before the search because B_LocalizaClick reads them: every showing starts
// with active rows only. The text from an earlier showing is not cleared, only selected, so typing
// replaces it.
void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick();
}

// A dialog closed while it is being shown would leave its modal loop waiting for
// ever, so such a close waits for the loop.
void TF_PesquisaGlobal5Report::fechaComOk()
{
    if (!m_showing) {
        accept();
        return;
    }
    // The queued call may run after this showing has ended. If the dialog was cancelled, isVisible
    // stops it; if it was shown again meanwhile, say as showing 4 after 3, the counts differ and
    // the new showing stays open.
    const int showing = m_showCount;
    QMetaObject::invokeMethod(
        this,
        [this, showing] {
            if (showing == m_showCount && isVisible())
                accept();
        },
        Qt::QueuedConnection);
}

// --- handlers ---------------------------------------------------------------------------

void TF_PesquisaGlobal5Report::B_OKClick()
{
    fechaComOk();
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal5Report::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Cancela1Click()
{
    B_CancelaClick();
}

// F3 searches with an empty text too, although B_Localiza is disabled then.
void TF_PesquisaGlobal5Report::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// Unticking the last ticked box ends in the message of B_LocalizaClick, and the rows listed before
// stay in the grid.
void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

// Leaves in one of three ways: normally with an empty grid, by ui::Abort with several rows listed,
// or through fechaComOk when exactly one row was found. A caller's statements after this call are
// skipped on the Abort.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    ui::BusyCursor busy;
    const TParametrosPesquisa &p = parametrosPesquisa;
    const bool porSituacao = painelAtivoVisivel();
    // This check stands before Query.close, so refusing the search keeps the current list open.
    if (porSituacao && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::UiServices::current().messages().information(mensagemSemSituacao());
        throw ui::Abort();
    }
    // Every search starts again from the caller's statement, so the conditions of earlier searches
    // do not pile up.
    QStringList sql = ReportSearchStatement::layout(p.Sql);
    const SearchCondition condition = m_panel->condition();
    StatementSections::replaceSearchCondition(sql, condition.line);
    if (porSituacao)
        sql << ReportSearchStatement::activeLine(p.nomeCampoAtivo, chkAtivos->isChecked(), chkInativos->isChecked());
    Query.close();
    Query.setSql(sql);
    // The condition line may carry parameters, so binding needs the new statement in place and has
    // to come before the opening.
    condition.bind(Query);
    Query.open();
    if (Query.isEmpty())
        return;
    if (Query.recordCount() > 1) {
        Query.first();
        throw ui::Abort();
    }
    fechaComOk();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaLinhas(Marcacao::Marcar);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaLinhas(Marcacao::Desmarcar);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    marcaLinhas(Marcacao::Inverter);
}

// Every row in display order: edit, set SEL, post; the current row stays. Without
// multiple selection there is no SEL to set.
void TF_PesquisaGlobal5Report::marcaLinhas(Marcacao marcacao)
{
    // The check for multiple selection guards m_posSel, which falls back to 0 when there is no SEL
    // column; without it the first data column would be overwritten.
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !Query.isActive() || Query.isEmpty())
        return;
    const int atual = Query.recNo();
    db::Field &sel = Query.field(m_posSel);
    Query.first();
    while (!Query.eof()) {
        Query.edit();
        // Inverting marks a row only if SEL reads exactly 0. A 1 turns into 0, and so does an
        // empty or any other value.
        const bool marcar = marcacao == Marcacao::Marcar
                            || (marcacao == Marcacao::Inverter && sel.asString() == Desmarcado);
        sel.setValue(marcar ? Marcado : Desmarcado);
        Query.post();
        Query.next();
    }
    // The loop ends behind the last row, so the record number taken before it brings the user back
    // to the row they were on.
    Query.moveTo(atual);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (!Query.isActive() || Query.isEmpty())
        return;
    // The double-clicked row joins the rows already marked; a row that has its mark keeps it. The
    // post comes before the close, since result reads SEL from the rows once the dialog is
    // accepted.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query.edit();
        Query.field(m_posSel).setValue(Marcado);
        Query.post();
    }
    B_OKClick();
}

// --- drawing --------------------------------------------------------------------------

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, QColor &texto, QColor &fundo) const
{
    const ui::QueryTableModel &model = cxGrid1->tableModel();
    fundo = QColor();
    // The current row is settled first, so an inactive row that is current shows white on the
    // highlight colour instead of red.
    if (row == model.currentRow()) {
        texto = Qt::white;
        fundo = FundoSelecionado;
        return;
    }
    const QString &ativo = parametrosPesquisa.nomeCampoAtivo;
    // Any text but 1 counts as inactive, so 0 and an empty value both give red. With the active
    // panel hidden there is no such column to ask, and the other rows stay black.
    const bool inativo = painelAtivoVisivel() && db::Field::textOf(model.value(row, ativo)) != Marcado;
    texto = inativo ? QColor(Qt::red) : QColor(Qt::black);
}

// --- helpers --------------------------------------------------------------------------

QString TF_PesquisaGlobal5Report::mensagemSemSituacao()
{
    return QStringLiteral("Informe uma das situações, ") + u'"' + QStringLiteral("Ativo") + u'"'
           + QStringLiteral(" ou ") + u'"' + QStringLiteral("Inativo") + u'"' + QStringLiteral(" !");
}

bool TF_PesquisaGlobal5Report::painelAtivoVisivel() const
{
    // isHidden reports the flag prepare set on the panel itself. isVisible would also be false
    // while the dialog around it is not on screen.
    return !pnlAtivo->isHidden();
}

// Enter in the search text searches (Localizar1) instead of closing with OK1.
bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    // Qt offers a key as ShortcutOverride before it looks for shortcuts. Accepting that makes
    // Enter arrive as a plain KeyPress instead of firing OK1, and isEnterKey covers the keypad's
    // Enter as well.
    if (watched == Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && isEnterKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        // Both events pass through here for one keystroke, so triggering only on KeyPress runs a
        // single search. Returning true also keeps Enter from the line edit and from the dialog's
        // default handling.
        if (event->type() == QEvent::KeyPress)
            Localizar1->trigger();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korva

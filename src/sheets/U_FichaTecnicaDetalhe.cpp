/*
 * Edits one technical sheet: the header fields are bound straight to the list's main table, and
 * the pages below show its items as a tree, its processes and its alternative units. These details
 * hang on the sheet's id, so GravaCabecalho saves an open header before one is added. Item edits
 * travel in an ItemEditorSession to the item window and back, and the flag gravou, set when the
 * item rules report a save, tells the tree code whether there is anything to show. The units are
 * written to the database as soon as their row is posted. The document's bytes are read before the
 * header's save, written within it and marked as saved after it.
 */
#include "U_FichaTecnicaDetalhe.h"

#include "Abort.h"
#include "BusyCursor.h"
#include "C_PesquisaGlobal5.h"
#include "ColumnTree.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "EKorvaError.h"
#include "FormFactory.h"
#include "HandlerGuard.h"
#include "LinkLabel.h"
#include "MessageService.h"
#include "ModuleSession.h"
#include "PendingEdits.h"
#include "SheetHeaderRules.h"
#include "ItemFields.h"
#include "ItemQueryRules.h"
#include "ItemTreeBuilder.h"
#include "ItemTreeCommands.h"
#include "SheetDocument.h"
#include "SheetEditorData.h"
#include "ItemTreeLayout.h"
#include "SheetStatements.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalheItem.h"
#include "U_FichaTecnicaDetalheProcesso.h"
#include "U_KORVA.h"
#include "UiServices.h"
#include "ShortcutClick.h"
#include "WidgetKeyAction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::sheets {

namespace {

using korva::db::Query;
using korva::ui::GridColumn;

// The item commands' messages.
namespace itemtree {
const QString selecioneItem = QStringLiteral("ATENÇÃO: Selecione o item que deseja excluir !");
const QString confirmaExclusao = QStringLiteral("Deseja excluir a opção selecionada?");
const QString confirmaMover = QStringLiteral("Deseja mover este item?");
} // namespace itemtree

bool isEditing(const Query &query)
{
    // A row newly inserted and not yet posted counts as being edited, just like a stored one that
    // was opened for change.
    return query.state() == Query::State::Insert || query.state() == Query::State::Edit;
}

GridColumn gridColumn(const char *field, const char *caption, int width, bool readOnly)
{
    GridColumn c;
    // Field names are plain ASCII, while captions carry accents, as in "Descrição", and therefore
    // have to be read as UTF-8.
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.readOnly = readOnly;
    return c;
}

QPushButton *sideButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default, so Enter pressed in an edit could click it and
    // start a command nobody asked for.
    button->setAutoDefault(false);
    return button;
}

QLabel *caption(QWidget *parent, const char *text)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

void prepareDetailQuery(Query &query, korva::db::UpdateSql &update, const char *name, const QStringList &sql)
{
    query.setObjectName(QString::fromLatin1(name));
    query.setSql(sql);
    // A post then only changes the rows held in memory; applyUpdates sends them to the database
    // through the statements of the update object. The query is given that object's address, so
    // the object has to live as long as the query uses it.
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
}

// The context menu "PopupMenu<subject>" of a view: Adiciona (Insert, also where the
// view has no focus), Modifica (Enter; left out when empty) and Exclui (Ctrl+Delete),
// each an action "<command><subject>1" of the view's own keys.
void attachCommandMenu(QWidget *view, const QString &subject, const std::function<void()> &add,
                       const std::function<void()> &modify, const std::function<void()> &remove)
{
    using korva::ui::WidgetKeyAction;
    auto *menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("PopupMenu") + subject);
    const auto command = [&](const char *caption, const QKeySequence &key, const std::function<void()> &run,
                             WidgetKeyAction::Window window) {
        // "Adiciona" for the subject "Unidade" gives the name "AdicionaUnidade1".
        const QString name = QString::fromLatin1(caption) + subject + u'1';
        menu->addAction((new WidgetKeyAction(view, name, QString::fromLatin1(caption), key, run, window))->action());
    };
    command("Adiciona", QKeySequence(Qt::Key_Insert), add, WidgetKeyAction::Window::AlsoBindsKey);
    // An empty function tests as false, which is how a view whose rows are changed in place leaves
    // this command out.
    if (modify)
        command("Modifica", QKeySequence(Qt::Key_Return), modify, WidgetKeyAction::Window::LeavesKey);
    command("Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), remove, WidgetKeyAction::Window::LeavesKey);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the view as context object the connection ends when the view is destroyed, so the
    // captured pointers are not used after that.
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, menu](const QPoint &at) { menu->popup(view->mapToGlobal(at)); });
}

// A command of a menu that clicks a side button, as the button would be clicked.
std::function<void()> clicking(QAbstractButton *button)
{
    // The pointer is copied at this moment, so the button has to be created before clicking is
    // called for it. Because the button's own state is tested at each use, a menu entry, key or
    // double click obeys the same rights as the button.
    return [button] {
        if (button->isEnabled())
            button->click();
    };
}

} // namespace

TF_FichaTecnicaDetalhe::TF_FichaTecnicaDetalhe(TF_FichaTecnica &list, QWidget *parent)
    : TF_DetailGrid5(parent)
    , Q_Item(korva::forms::ModuleSession::database())
    , Q_Processo(korva::forms::ModuleSession::database())
    , Q_Unidade(korva::forms::ModuleSession::database())
    , m_list(list)
    , m_document(std::make_unique<SheetDocument>(list))
{
    setObjectName(QStringLiteral("F_FichaTecnicaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Ficha Técnica"));
    setFixedDesignSize(860, 620);
    // Gives the data sources their queries before the grids on the pages are attached to them.
    prepareQueries();
    auto *layout = new QVBoxLayout(ClientArea);
    layout->addLayout(buildHeader());
    buildPages();
    layout->addWidget(PageControl1, 1);
    DBEditCodigo->setFocus();
}

// Generated here, where the types held by the window's owning pointers are complete and can be
// destroyed.
TF_FichaTecnicaDetalhe::~TF_FichaTecnicaDetalhe() = default;

void TF_FichaTecnicaDetalhe::prepareQueries()
{
    prepareDetailQuery(Q_Item, UPD_Item, "Q_Item", QItemSql());
    UPD_Item.insertSql() = UpdItemInsertSql();
    UPD_Item.modifySql() = UpdItemModifySql();
    UPD_Item.deleteSql() = UpdItemDeleteSql();
    DS_Item.setDataSet(&Q_Item);
    // The hooks are matched by position, so their order has to follow the Hooks struct. They
    // supply the header, a new item id and the group for a new item, and report back changes of
    // substitutes, a refused item and a finished save.
    m_itemRules = std::make_unique<ItemQueryRules>(
        Q_Item, ItemQueryRules::Hooks{
                    [this] { return SheetHeader::read(m_list.MainTable); },
                    [] { return korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item")); },
                    [this] {
                        // Gives the id of the group a new item goes into. With novo_subgrupo at 1
                        // and the current node holding item 40 the answer is 40; with
                        // novo_subgrupo at 0, or no current node, it is a null value.
                        const QTreeWidgetItem *node = TreeList1->currentItem();
                        return novo_subgrupo == 1 && node ? QVariant(optionOf(*TreeList1, node).IdFichaTecnicaItem)
                                                          : QVariant();
                    },
                    [this] {
                        // The queries are set up in the constructor but the item window is made
                        // only in FormCreate, so it may not be there yet.
                        if (F_FichaTecnicaDetalheItem)
                            F_FichaTecnicaDetalheItem->LeSubstitutos();
                    },
                    [this](const ItemCheckFailure &refused) { F_FichaTecnicaDetalheItem->Recusa(refused); },
                    [this] { gravou = true; }});

    prepareDetailQuery(Q_Processo, UPD_Processo, "Q_Processo", QProcessoSql());
    UPD_Processo.insertSql() = UpdProcessoInsertSql();
    UPD_Processo.modifySql() = UpdProcessoModifySql();
    UPD_Processo.deleteSql() = UpdProcessoDeleteSql();
    DS_Processo.setDataSet(&Q_Processo);
    Q_Processo.afterInsert = [this](Query &) { Q_ProcessoAfterInsert(); };

    prepareDetailQuery(Q_Unidade, UPD_Unidade, "Q_Unidade", QUnidadeSql());
    UPD_Unidade.insertSql() = UpdUnidadeInsertSql();
    UPD_Unidade.modifySql() = UpdUnidadeModifySql();
    UPD_Unidade.deleteSql() = UpdUnidadeDeleteSql();
    DS_Unidade.setDataSet(&Q_Unidade);
    // A unit row passes these in turn: the header is saved, the keys are filled in, the unit is
    // checked, and the posted row is written to the database. A posted unit therefore does not
    // wait for the editor's own save.
    Q_Unidade.beforeInsert = [this](Query &) { Q_UnidadeBeforeInsert(); };
    Q_Unidade.afterInsert = [this](Query &) { Q_UnidadeAfterInsert(); };
    Q_Unidade.beforePost = [this](Query &) { Q_UnidadeBeforePost(); };
    Q_Unidade.afterPost = [this](Query &) { Q_UnidadeAfterPost(); };

    // The format is set on the query's fields, so it is applied after each opening. It shows four
    // decimals: a factor of 2.5 appears with 5000 after the decimal sign.
    const auto fatorFormat = [](Query &query) {
        query.fieldByName(QStringLiteral("FATOR")).setDisplayFormat(QStringLiteral(",0.0000"));
    };
    Q_Item.afterOpen = fatorFormat;
    Q_Unidade.afterOpen = fatorFormat;
}

QLayout *TF_FichaTecnicaDetalhe::buildHeader()
{
    // The header edits share the list's data source, so typing changes the list's current row
    // itself and there is no copy to hand back on saving.
    korva::db::DataSource *sheet = m_list.DS_MainTable;
    auto bound = [&](const char *name, const char *field) {
        auto *edit = new korva::ui::DbEdit(ClientArea);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDataSource(sheet);
        edit->setFieldName(QString::fromLatin1(field));
        return edit;
    };
    DBEditCodigo = bound("DBEditCodigo", "CODIGO_FICHA_TECNICA");
    DBRadioGroupTipo = new korva::ui::DbRadioGroup(QStringLiteral("Tipo"), ClientArea);
    DBRadioGroupTipo->setObjectName(QStringLiteral("DBRadioGroupTipo"));
    DBRadioGroupTipo->setColumns(2);
    // Alt+P and Alt+C choose without the mouse; the tab order stays as it is.
    DBRadioGroupTipo->addItem(QStringLiteral("&Produto Acabado"), QStringLiteral("P"));
    DBRadioGroupTipo->addItem(QStringLiteral("&Componente"), QStringLiteral("C"));
    DBRadioGroupTipo->setDataSource(sheet);
    DBRadioGroupTipo->setFieldName(QStringLiteral("TIPO"));
    // The tab key passes over the choice.
    for (int i = 0; i < DBRadioGroupTipo->count(); ++i)
        DBRadioGroupTipo->button(i)->setFocusPolicy(Qt::ClickFocus);
    DBRadioGroupTipo->setFocusPolicy(Qt::NoFocus);
    DBEditDescricao = bound("DBEditDescricao", "DESCRICAO");
    DBEditUnidade = bound("DBEditUnidade", "CODIGO_UNIDADE_MEDIDA");
    b_PesquisaUnidade = new QToolButton(ClientArea);
    b_PesquisaUnidade->setObjectName(QStringLiteral("b_PesquisaUnidade"));
    b_PesquisaUnidade->setText(QStringLiteral("..."));
    b_PesquisaUnidade->setFocusPolicy(Qt::NoFocus);
    korva::ui::connectGuarded(b_PesquisaUnidade, &QToolButton::clicked, this,
                              &TF_FichaTecnicaDetalhe::b_PesquisaUnidadeClick);
    // Placed after the button's creation, because clicking copies the pointer. F3 in the unit
    // field then does exactly what a click on the button does.
    new korva::ui::WidgetKeyAction(DBEditUnidade, QStringLiteral("PesquisaUnidadeF3"), QStringLiteral("Pesquisa"),
                                   QKeySequence(Qt::Key_F3), clicking(b_PesquisaUnidade));
    DBEditFator = bound("DBEditFator", "FATOR");

    btnAdicDocumento = sideButton(ClientArea, "btnAdicDocumento", "+");
    btnExcDocumento = sideButton(ClientArea, "btnExcDocumento", "-");
    // Each button is paired with its text colour, dark blue for "+" and red for "-". Neither takes
    // the focus, so a click leaves it in the field being typed in.
    for (auto [button, colour] : {std::pair{btnAdicDocumento, QColor(0, 0, 128)}, std::pair{btnExcDocumento, QColor(Qt::red)}}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, colour);
        button->setPalette(palette);
        button->setFixedWidth(24);
        button->setFocusPolicy(Qt::NoFocus);
        korva::ui::ShortcutClick::install(button);
    }
    btnAdicDocumento->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    btnAdicDocumento->setToolTip(QStringLiteral("Anexar documento (Alt+D)"));
    btnExcDocumento->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    btnExcDocumento->setToolTip(QStringLiteral("Remover documento (Alt+R)"));
    lblNomeDocumento = new korva::ui::LinkLabel(ClientArea);
    lblNomeDocumento->setObjectName(QStringLiteral("lblNomeDocumento"));
    // The same text is compared in lblNomeDocumentoClick to tell that nothing is attached, so the
    // label has to be given exactly this value whenever there is no document.
    lblNomeDocumento->setText(SheetDocument::noneText());
    korva::ui::connectGuarded(btnAdicDocumento, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::btnAdicDocumentoClick);
    korva::ui::connectGuarded(btnExcDocumento, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::btnExcDocumentoClick);
    korva::ui::connectGuarded(lblNomeDocumento, &korva::ui::LinkLabel::clicked, this,
                              &TF_FichaTecnicaDetalhe::lblNomeDocumentoClick);

    auto *grid = new QGridLayout;
    grid->addWidget(caption(ClientArea, "Ficha Técnica"), 0, 0);
    grid->addWidget(DBEditCodigo, 0, 1);
    grid->addWidget(DBRadioGroupTipo, 0, 2, 2, 3);
    grid->addWidget(caption(ClientArea, "Descrição"), 2, 0);
    grid->addWidget(DBEditDescricao, 2, 1, 1, 4);
    grid->addWidget(caption(ClientArea, "Unidade Medida"), 3, 0);
    auto *unit = new QHBoxLayout;
    unit->addWidget(DBEditUnidade);
    unit->addWidget(b_PesquisaUnidade);
    grid->addLayout(unit, 3, 1);
    grid->addWidget(caption(ClientArea, "Fator"), 3, 2);
    grid->addWidget(DBEditFator, 3, 3);
    grid->addWidget(caption(ClientArea, "Documento"), 4, 0);
    auto *document = new QHBoxLayout;
    document->addWidget(btnAdicDocumento);
    document->addWidget(btnExcDocumento);
    document->addWidget(lblNomeDocumento, 1);
    grid->addLayout(document, 4, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    // Each call puts the second widget right after the first, so the three together chain code,
    // description, unit and factor and have to stay in this order.
    setTabOrder(DBEditCodigo, DBEditDescricao);
    setTabOrder(DBEditDescricao, DBEditUnidade);
    setTabOrder(DBEditUnidade, DBEditFator);
    return grid;
}

void TF_FichaTecnicaDetalhe::buildPages()
{
    PageControl1 = new QTabWidget(ClientArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabItens = buildItemsPage();
    TabProcessos = buildProcessesPage();
    TabUnidades = buildUnitsPage();
    PageControl1->addTab(TabItens, QStringLiteral("Itens"));
    PageControl1->addTab(TabProcessos, QStringLiteral("Processos"));
    PageControl1->addTab(TabUnidades, QStringLiteral("Conversão de Unidades"));
}

QWidget *TF_FichaTecnicaDetalhe::buildItemsPage()
{
    // Made without a parent on purpose: addTab in buildPages hands the page to the tab widget,
    // which owns it from then on.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabItens"));
    auto *layout = new QHBoxLayout(page);
    TreeList1 = new korva::ui::ColumnTree(page);
    TreeList1->setObjectName(QStringLiteral("TreeList1"));
    setUpItemTree(*TreeList1);
    m_tree = std::make_unique<ItemTreeBuilder>(*TreeList1, *Q_Item.database());
    // The commands work through the builder, so it is made first. They get a function instead of
    // an id because the list keeps this window and shows it for one sheet after another.
    m_commands = std::make_unique<ItemTreeCommands>(*TreeList1, *m_tree, *Q_Item.database(),
                                                    [this] { return idFichaTecnica(); });
    layout->addWidget(TreeList1, 1);
    auto *buttons = new QVBoxLayout;
    b_AdicionaItem = sideButton(page, "b_AdicionaItem", "Inclui Item");
    b_ModificaItem = sideButton(page, "b_ModificaItem", "Altera Item");
    b_ExcluiItem = sideButton(page, "b_ExcluiItem", "Exclui Item");
    for (QPushButton *button : {b_AdicionaItem, b_ModificaItem, b_ExcluiItem})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    korva::ui::connectGuarded(b_AdicionaItem, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::b_AdicionaItemClick);
    korva::ui::connectGuarded(b_ModificaItem, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::b_ModificaItemClick);
    korva::ui::connectGuarded(b_ExcluiItem, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::b_ExcluiItemClick);
    // Comes after the three buttons, since the menu and the double click copy their pointers.
    attachItemMenu();
    return page;
}

// Selection, double click, context menu and drag and drop of the item tree.
void TF_FichaTecnicaDetalhe::attachItemMenu()
{
    korva::ui::connectGuarded(TreeList1, &korva::ui::ColumnTree::selectedNodeChanged, this,
                              [this](QTreeWidgetItem *node) { TreeList1Change(node); });
    // Goes through the button and not straight to its handler, so a double click does nothing on a
    // node for which "Altera Item" is disabled.
    korva::ui::connectGuarded(TreeList1, &QTreeWidget::itemDoubleClicked, this,
                              [this] { clicking(b_ModificaItem)(); });
    korva::ui::connectGuarded(TreeList1, &korva::ui::ColumnTree::nodeDropped, this,
                              [this](QTreeWidgetItem *origin, QTreeWidgetItem *destination) {
                                  TreeList1DragDrop(origin, destination);
                              });
    attachCommandMenu(TreeList1, QStringLiteral("Item"), clicking(b_AdicionaItem), clicking(b_ModificaItem),
                      clicking(b_ExcluiItem));
}

QWidget *TF_FichaTecnicaDetalhe::buildProcessesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabProcessos"));
    auto *layout = new QHBoxLayout(page);
    DBGrid3 = new korva::ui::DbGrid(page);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColumns({gridColumn("ID_PROCESSO", "Processo", 70, true),
                         gridColumn("DESCRICAO_PROCESSO", "Descrição", 380, true), gridColumn("ORDEM", "Ordem", 60, true)});
    // Processes are changed in their own window, which the side buttons open, and not in the
    // cells.
    DBGrid3->setReadOnly(true);
    DBGrid3->setDataSource(&DS_Processo);
    layout->addWidget(DBGrid3, 1);
    auto *buttons = new QVBoxLayout;
    b_AdicionaProcesso = sideButton(page, "b_AdicionaProcesso", "Inclui Processo");
    b_ModificaProcesso = sideButton(page, "b_ModificaProcesso", "Altera Processo");
    b_ExcluiProcesso = sideButton(page, "b_ExcluiProcesso", "Exclui Processo");
    for (QPushButton *button : {b_AdicionaProcesso, b_ModificaProcesso, b_ExcluiProcesso})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    korva::ui::connectGuarded(b_AdicionaProcesso, &QPushButton::clicked, this,
                              &TF_FichaTecnicaDetalhe::b_AdicionaProcessoClick);
    korva::ui::connectGuarded(b_ModificaProcesso, &QPushButton::clicked, this,
                              &TF_FichaTecnicaDetalhe::b_ModificaProcessoClick);
    korva::ui::connectGuarded(b_ExcluiProcesso, &QPushButton::clicked, this,
                              &TF_FichaTecnicaDetalhe::b_ExcluiProcessoClick);
    setDetailGrid(DBGrid3, b_ModificaProcesso);
    attachCommandMenu(DBGrid3, QStringLiteral("Processo"), clicking(b_AdicionaProcesso),
                      clicking(b_ModificaProcesso), clicking(b_ExcluiProcesso));
    // The states are worked out anew at each signal and do not depend on what came before. Without
    // a row, "Altera Processo" and "Exclui Processo" are off, and "Inclui Processo" follows the
    // right to insert alone.
    connect(&DS_Processo, &korva::db::DataSource::layoutChanged, this, [this] {
        const bool hasRow = Q_Processo.isActive() && !Q_Processo.isEmpty();
        b_ModificaProcesso->setEnabled(hasRow);
        b_ExcluiProcesso->setEnabled(hasRow && !NO_Delete);
        b_AdicionaProcesso->setEnabled(!NO_Insert);
    });
    return page;
}

QWidget *TF_FichaTecnicaDetalhe::buildUnitsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabUnidades"));
    auto *layout = new QHBoxLayout(page);
    DBGrid2 = new korva::ui::DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Unit and factor are typed in the cells. The description is read-only because
    // fillUnitDescription derives it from the unit.
    DBGrid2->setColumns({gridColumn("CODIGO_UNIDADE_MEDIDA", "Unidade", 80, false),
                         gridColumn("DESCRICAO_UNIDADE", "Descrição", 300, true), gridColumn("FATOR", "Fator", 100, false)});
    DBGrid2->setDataSource(&DS_Unidade);
    // A factor typed before the unit waits in the row for its unit.
    DBGrid2->tableModel().setPostsRowWhen([](const Query &unit) {
        return !unit.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString().trimmed().isEmpty();
    });
    layout->addWidget(DBGrid2, 1);
    b_ExcluiUnidade = sideButton(page, "b_ExcluiUnidade", "Exclui Unidade");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_ExcluiUnidade);
    buttons->addStretch();
    layout->addLayout(buttons);
    korva::ui::connectGuarded(b_ExcluiUnidade, &QPushButton::clicked, this, &TF_FichaTecnicaDetalhe::b_ExcluiUnidadeClick);
    korva::ui::connectGuarded(DBGrid2, &korva::ui::DbGrid::columnLeft, this, &TF_FichaTecnicaDetalhe::DBGrid2ColExit);
    setDetailGrid(DBGrid2);
    using korva::ui::WidgetKeyAction;
    new WidgetKeyAction(DBGrid2, QStringLiteral("PesquisaUnidadeGrade"), QStringLiteral("Pesquisa"),
                        QKeySequence(Qt::Key_F3), [this] { DBGrid2PesquisaUnidade(); });
    // The empty modify function drops "Modifica" from this menu, as a unit row is changed directly
    // in the grid.
    attachCommandMenu(
        DBGrid2, QStringLiteral("Unidade"),
        [this] {
            // The new row being typed stays the new row.
            if (Q_Unidade.state() != Query::State::Insert)
                Q_Unidade.append();
        },
        {}, clicking(b_ExcluiUnidade));
    connect(&DS_Unidade, &korva::db::DataSource::layoutChanged, this, [this] {
        b_ExcluiUnidade->setEnabled(Q_Unidade.isActive() && !Q_Unidade.isEmpty() && !NO_Delete);
    });
    return page;
}

double TF_FichaTecnicaDetalhe::idFichaTecnica() const
{
    // Read from the list's current row at each call, so the answer changes if the list's cursor
    // moves. Code that needs one sheet throughout keeps the value in a local, as reopenDetails
    // does.
    return m_list.MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
}

bool TF_FichaTecnicaDetalhe::sheetBeingEdited() const
{
    return isEditing(m_list.MainTable);
}

void TF_FichaTecnicaDetalhe::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    FirstTabField = DBEditCodigo;
    // The document's bytes are written after the sheet row, in the same transaction.
    OnCommit = [this](bool deleting) {
        // After a deletion there is no written sheet row for the document to go with.
        if (!deleting)
            m_document->writeInSave();
    };
    // Both windows are made once and used again for each edit, so whatever a call depends on has
    // to be set anew before it.
    F_FichaTecnicaDetalheProcesso = korva::forms::createForm<TF_FichaTecnicaDetalheProcesso>(*this);
    F_FichaTecnicaDetalheItem = korva::forms::createForm<TF_FichaTecnicaDetalheItem>(*this);
    // The tree code knows only the session, not the window. Operation and node are copied in
    // before the window runs and copied back afterwards, because it may change them:
    // b_ModificaItemClick tests for an operation that is no longer "A".
    openItemEditor = [this](ItemEditorSession &session) {
        TF_FichaTecnicaDetalheItem &item = *F_FichaTecnicaDetalheItem;
        // Set at every opening, as the window would otherwise keep the choice made for the item
        // before.
        item.setTypeChoiceEditable(session.typeChoiceEditable);
        item.operacao = session.operacao;
        item.CurrentNode = session.CurrentNode;
        if (session.operacao == QLatin1String("N"))
            item.NovoRegistro(Q_Item);
        else
            item.AlteraRegistro(Q_Item);
        session.operacao = item.operacao;
        session.CurrentNode = item.CurrentNode;
    };
}

void TF_FichaTecnicaDetalhe::FormShow(QObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    showDocumentName();
    // The item tree below is built from Q_Item, so the query has to hold this sheet's rows first.
    reopenDetails();
    // The mark lives in the list and outlasts this window's showing. One left by an abandoned edit
    // would make the next save act on a document the user did not touch.
    m_list.FAlterouImagem = false;
    PageControl1->setCurrentWidget(TabItens);
    const ItemTreeOutcome built = m_tree->create_menu(Q_Item, idFichaTecnica());
    // The whole bill of materials is on view, down to the last material.
    TreeList1->expandAll();
    // Both are left over from the sheet shown before: a stale gravou would make a cancelled item
    // look saved, and the old node need not exist in the tree just built.
    gravou = false;
    Popup_CurrentNode = nullptr;
    // Called directly so that the buttons match the rights and the selection even if building the
    // tree signalled no change.
    TreeList1Change(TreeList1->selectedNode());
    // Told last, when the window is fully set up, so the user reads it in front of the part of the
    // tree that was built.
    if (built.stopped)
        korva::ui::UiServices::current().messages().warning(built.message);
}

void TF_FichaTecnicaDetalhe::reopenDetails()
{
    const double id = idFichaTecnica();
    // All three are closed before the first is opened, so the old sheet's rows are not on view
    // beside the new one's.
    for (Query *query : {&Q_Unidade, &Q_Processo, &Q_Item})
        query->close();
    for (Query *query : {&Q_Unidade, &Q_Processo, &Q_Item}) {
        query->paramByName(QStringLiteral("id_ficha_tecnica")).value = id;
        query->open();
    }
}

void TF_FichaTecnicaDetalhe::LocalizaRegistro()
{
    // Remembers the item by its id, since the refresh may change row positions. Standing on item
    // 312, the cursor returns to 312 if it is still there and otherwise goes to the first row; an
    // empty query uses 0 as "no item".
    const double current = Q_Item.isActive() && !Q_Item.isEmpty()
                               ? Q_Item.fieldByName(ItemFields::name(ItemFields::Id)).asFloat()
                               : 0;
    Q_Item.refresh();
    if (!Q_Item.locate(ItemFields::name(ItemFields::Id), current))
        Q_Item.first();
}

void TF_FichaTecnicaDetalhe::GravaCabecalho()
{
    if (!sheetBeingEdited())
        return;
    // Text still held by an input control has to reach the row first, or the save would store the
    // old value.
    korva::ui::commitPendingEdits(this);
    Grava();
    // The save ends the editing state, so the row is opened again and the user can go on with the
    // header. If Grava refuses or fails, its exception skips this line and also stops the caller,
    // so no detail is added to an unsaved sheet.
    m_list.MainTable.edit();
}

void TF_FichaTecnicaDetalhe::Grava()
{
    if (sheetBeingEdited())
        checkHeader();
    // Read before the transaction starts: a slow address or a large file never keeps
    // it open. A document that cannot be read stops the save here.
    m_document->readForSave();
    // Drops the bytes that were read on every way out, whether the save succeeds or throws. The
    // base class's save below reaches writeInSave through OnCommit while they are still held.
    const auto forget = qScopeGuard([this] { m_document->forget(); });
    TF_DetailGrid5::Grava();
    // Reached only once the save is committed: a failed save keeps the mark for the retry.
    m_document->saved();
}

// A refused header is not saved: the user is told why and sent to the field.
void TF_FichaTecnicaDetalhe::checkHeader()
{
    korva::db::Query &sheet = m_list.MainTable;
    // Runs before the check, so a code left blank gets its chance to be filled in before it can be
    // refused.
    SheetHeaderRules::fillBlankCode(sheet);
    const std::optional<SheetHeaderRefusal> refused = SheetHeaderRules::check(sheet);
    if (!refused)
        return;
    korva::ui::UiServices::current().messages().error(refused->message);
    // The focus is moved after the message is closed, so the user comes back to the refused field.
    // The Abort then keeps the save from going any further.
    headerControl(refused->field)->setFocus();
    throw korva::ui::Abort();
}

QWidget *TF_FichaTecnicaDetalhe::headerControl(const QString &field) const
{
    // The type is a group of buttons, so one of them has to take the focus: the chosen one, or the
    // first when none is chosen, where the index is below 0.
    if (field == QLatin1String("TIPO")) {
        const int chosen = DBRadioGroupTipo->itemIndex();
        return DBRadioGroupTipo->button(chosen < 0 ? 0 : chosen);
    }
    for (korva::ui::DbEdit *edit : {DBEditCodigo, DBEditDescricao, DBEditUnidade, DBEditFator})
        if (edit->fieldName() == field)
            return edit;
    // A field without an edit of its own leads to the code, so checkHeader always has a control to
    // focus.
    return DBEditCodigo;
}

void TF_FichaTecnicaDetalhe::b_PesquisaUnidadeClick()
{
    DBEditUnidade->setFocus();
    const QVariant code = F_PesquisaGlobal5->Open(SheetUnitLookupSql(), 1, 2, 3, pgWordSearch, {});
    if (code.isNull())
        return;
    korva::db::Query &sheet = m_list.MainTable;
    // Done only after a unit was chosen, so leaving the search without one does not open the row.
    // The row has to be in an editing state before its field is set.
    if (!isEditing(sheet))
        sheet.edit();
    sheet.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setValue(code);
}

// Items.

void TF_FichaTecnicaDetalhe::runItemEditor(ItemEditorSession &session)
{
    // The function is filled in by FormCreate; a call before that ends in a message instead of in
    // an empty function being called.
    if (!openItemEditor)
        throw EKorvaError(QStringLiteral("O editor de itens não está disponível."));
    openItemEditor(session);
}

bool TF_FichaTecnicaDetalhe::ownsNode(const QTreeWidgetItem *node) const
{
    return m_commands->owns(node);
}

void TF_FichaTecnicaDetalhe::b_AdicionaItemClick()
{
    // A new sheet has to be stored before an item can refer to its id.
    GravaCabecalho();
    Popup_CurrentNode = TreeList1->selectedNode();
    // The new item goes into the selected node only if that is one of the sheet's own groups, type
    // "G". With a material selected, or nothing, it starts without a parent node.
    const bool intoGroup =
        ownsNode(Popup_CurrentNode) && optionOf(*TreeList1, Popup_CurrentNode).Tipo == QLatin1String("G");
    // Has to be set before the editor runs, because the item rules read it to find the new item's
    // group.
    novo_subgrupo = intoGroup ? 1 : 0;
    ItemEditorSession session{QStringLiteral("N"), intoGroup ? Popup_CurrentNode : nullptr, true};
    runItemEditor(session);
    // Uses the node the session brings back, not the one it was given, since the item window may
    // have changed it. It also comes before LocalizaRegistro, which may move Q_Item off the item
    // that currentItemId reads.
    IncluiItemTreeView(session.CurrentNode);
    LocalizaRegistro();
}

void TF_FichaTecnicaDetalhe::b_ModificaItemClick()
{
    GravaCabecalho();
    // Without a selection the first node is taken; an empty tree has none, and the method ends.
    Popup_CurrentNode = TreeList1->selectedNode() ? TreeList1->selectedNode() : TreeList1->firstNode();
    if (!Popup_CurrentNode)
        return;
    novo_subgrupo = 0;
    const TOption option = optionOf(*TreeList1, Popup_CurrentNode);
    // The window edits the row Q_Item stands on, so a node whose id is not among this sheet's rows
    // cannot be opened from here.
    if (!Q_Item.locate(ItemFields::name(ItemFields::Id), option.IdFichaTecnicaItem))
        return;
    // Members depend on their parent being a group, so the type is locked while there are any. A
    // group with three members cannot change its type; an empty group or a material can.
    const bool groupWithMembers = option.Tipo == QLatin1String("G") && Popup_CurrentNode->childCount() > 0;
    ItemEditorSession session{QStringLiteral("A"), Popup_CurrentNode, !groupWithMembers};
    runItemEditor(session);
    // An operation other than "A" means that the window went on to something else than the change.
    // What was saved is then added as a node without a parent, and the node first edited is not
    // touched.
    if (session.operacao != QLatin1String("A"))
        IncluiItemTreeView(nullptr);
    else
        AlteraItemTreeView(Popup_CurrentNode);
    LocalizaRegistro();
}

void TF_FichaTecnicaDetalhe::b_ExcluiItemClick()
{
    QTreeWidgetItem *selected = TreeList1->selectedNode();
    if (!selected) {
        korva::ui::UiServices::current().messages().error(itemtree::selecioneItem);
        return;
    }
    Popup_CurrentNode = selected;
    DeleteOption(Popup_CurrentNode);
}

void TF_FichaTecnicaDetalhe::DeleteOption(QTreeWidgetItem *CurrentNode)
{
    // Repeats the button's own condition for callers that do not come through a click on it.
    if (!CurrentNode || !b_ExcluiItem->isEnabled())
        return;
    if (!korva::ui::UiServices::current().messages().confirm(itemtree::confirmaExclusao))
        return;
    // Checked after the user's consent and directly before the removal; the refusal has already
    // been shown when true comes back.
    if (refused(m_commands->deleteRefusal(CurrentNode)))
        return;
    // Cleared before the node leaves the tree, so that the pointer is not left aimed at a node
    // that is gone.
    if (Popup_CurrentNode == CurrentNode)
        Popup_CurrentNode = nullptr;
    m_commands->remove(CurrentNode);
}

bool TF_FichaTecnicaDetalhe::refused(const std::optional<ItemCommandRefusal> &refusal) const
{
    // True means that the command has to stop and that the user has been told why; callers add no
    // message of their own.
    if (!refusal)
        return false;
    korva::ui::MessageService &messages = korva::ui::UiServices::current().messages();
    if (refusal->kind == ItemCommandRefusal::Kind::Warning)
        messages.warning(refusal->message);
    else
        messages.error(refusal->message);
    return true;
}

void TF_FichaTecnicaDetalhe::tellStopped(const ItemTreeOutcome &outcome) const
{
    // A stopped tree is a warning and not an error: the command has done its work, and only the
    // display of the tree was cut short.
    if (outcome.stopped)
        korva::ui::UiServices::current().messages().warning(outcome.message);
}

double TF_FichaTecnicaDetalhe::currentItemId() const
{
    return Q_Item.fieldByName(ItemFields::name(ItemFields::Id)).asFloat();
}

void TF_FichaTecnicaDetalhe::IncluiItemTreeView(QTreeWidgetItem *ParentNode)
{
    // An editor left without saving keeps gravou false, and the tree stays as it is.
    if (!gravou)
        return;
    ItemNode *node = m_commands->add(ParentNode, currentItemId());
    // Used up here; left at true, the next item edit that is cancelled would be shown in the tree
    // as if it had been saved.
    gravou = false;
    tellStopped(m_commands->expand(node));
}

void TF_FichaTecnicaDetalhe::AlteraItemTreeView(QTreeWidgetItem *node)
{
    if (!gravou || !node)
        return;
    // Takes the item from Q_Item's current row, so it has to run before LocalizaRegistro refreshes
    // that query.
    m_commands->change(node, currentItemId());
    gravou = false;
    tellStopped(m_commands->expand(node));
}

// With no node selected the buttons follow the user's rights: "Altera Item" then
// acts on the first node and "Exclui Item" asks for a selection.
void TF_FichaTecnicaDetalhe::TreeList1Change(QTreeWidgetItem *node)
{
    // On a node that is not the sheet's own both buttons go off, and with them the menu commands
    // and the double click, which work through the buttons.
    const bool own = !node || ownsNode(node);
    b_ExcluiItem->setEnabled(own && !NO_Delete);
    b_ModificaItem->setEnabled(own && !NO_Update);
}

void TF_FichaTecnicaDetalhe::TreeList1DragDrop(QTreeWidgetItem *origin, QTreeWidgetItem *destination)
{
    // The refusal is tested first, so the user is not asked to confirm a move that cannot be made.
    if (refused(m_commands->moveRefusal(origin, destination))
        || !korva::ui::UiServices::current().messages().confirm(itemtree::confirmaMover))
        return;
    // The re-read of Q_Item is passed in as a function, so that move decides when it runs.
    m_commands->move(origin, destination, [this] { LocalizaRegistro(); });
}

// Processes.

void TF_FichaTecnicaDetalhe::Q_ProcessoAfterInsert()
{
    // Read once, so that the new row and the order worked out for it belong to the same sheet.
    const double id = idFichaTecnica();
    auto set = [this](const char *field, const QVariant &value) {
        Q_Processo.fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("ID_FICHA_TECNICA_PROCESSO", korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_processo")));
    set("ID_FICHA_TECNICA", id);
    // These start at 0 and not at null, so a process saved without touching them holds a definite
    // value in each.
    for (const char *option : {"AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA"})
        set(option, 0);
    set("ORDEM", SheetEditorData(*Q_Processo.database()).nextProcessOrder(id));
}

void TF_FichaTecnicaDetalhe::b_AdicionaProcessoClick()
{
    // The process refers to the sheet's id, so the header goes in first. If it is refused, the
    // Abort stops the method before a new row is begun.
    GravaCabecalho();
    F_FichaTecnicaDetalheProcesso->NovoRegistro(Q_Processo);
}

void TF_FichaTecnicaDetalhe::b_ModificaProcessoClick()
{
    if (Q_Processo.isEmpty())
        return;
    F_FichaTecnicaDetalheProcesso->AlteraRegistro(Q_Processo);
}

void TF_FichaTecnicaDetalhe::b_ExcluiProcessoClick()
{
    if (Q_Processo.isEmpty())
        return;
    F_FichaTecnicaDetalheProcesso->ExcluiRegistro(Q_Processo, true, TF_FichaTecnicaDetalheProcesso::mrNone);
}

// Alternative units.

void TF_FichaTecnicaDetalhe::Q_UnidadeBeforeInsert()
{
    // New unit rows start in more than one place, such as the menu's "Adiciona" and the F3 search,
    // so the header's save hangs on the query's event. A refused header throws from here, before
    // the new row exists.
    GravaCabecalho();
}

void TF_FichaTecnicaDetalhe::Q_UnidadeAfterInsert()
{
    // The number is taken as the row begins, so a row that is cancelled later leaves a gap in the
    // ids.
    Q_Unidade.fieldByName(QStringLiteral("ID_FICHA_TECNICA_UNIDADE"))
        .setValue(korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_unidade")));
    Q_Unidade.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).setValue(idFichaTecnica());
}

// A row without unit is dropped silently instead of posted; a unit that is no unit
// is refused and the row stays for correction.
void TF_FichaTecnicaDetalhe::Q_UnidadeBeforePost()
{
    const korva::db::Field &unit = Q_Unidade.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    if (unit.asString().trimmed().isEmpty()) {
        // Cancelling ends the new row, or gives a stored one its old values back. The Abort then
        // stops the post that is under way, which has no edited row left to write.
        Q_Unidade.cancel();
        throw korva::ui::Abort();
    }
    if (!unitExists(unit.value())) {
        korva::ui::UiServices::current().messages().error(QStringLiteral("Unidade não encontrada"));
        throw korva::ui::Abort();
    }
    // The grid posts a cell as it is typed, before its column is left: the
    // description follows the unit here too.
    if (unit.value() != unit.oldValue())
        fillUnitDescription();
}

bool TF_FichaTecnicaDetalhe::unitExists(const QVariant &code) const
{
    // Looks the code up by itself: a null answer means that no unit has it.
    return !korva::BuscaValor(QStringLiteral("korva_mat.unidade_medida"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QString(), code)
                .isNull();
}

void TF_FichaTecnicaDetalhe::Q_UnidadeAfterPost()
{
    writeUnits();
}

void TF_FichaTecnicaDetalhe::writeUnits()
{
    // Sends the pending rows in one transaction, and the cache is cleared only after it. If an
    // exception leaves this call, commitUpdates is skipped and the changes stay pending.
    korva::EmTransacao(*Q_Unidade.database(), [this] { Q_Unidade.applyUpdates(); });
    Q_Unidade.commitUpdates();
}

void TF_FichaTecnicaDetalhe::fillUnitDescription()
{
    const QVariant code = Q_Unidade.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value();
    // For a code that matches no unit the lookup gives null, so the description is emptied and
    // does not go on naming the unit before.
    Q_Unidade.fieldByName(QStringLiteral("DESCRICAO_UNIDADE"))
        .setValue(korva::BuscaValor(QStringLiteral("korva_mat.unidade_medida"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QString(), code));
}

// A row without unit stays while the cursor moves within it (Enter from "Fator" comes
// back to its unit): dropping it there would put the cursor, and the keys typed next,
// on a saved row. It goes when the row is left (see Q_UnidadeBeforePost).
void TF_FichaTecnicaDetalhe::DBGrid2ColExit(int column)
{
    if (!isEditing(Q_Unidade))
        return;
    const QString field = DBGrid2->column(column).fieldName;
    if (field == QLatin1String("FATOR")) {
        // Leaving the factor ends the row. With unit "KG" and factor 12 it is posted here and
        // written to the database by the post's follow-up; with the unit still blank it stays
        // open.
        if (!Q_Unidade.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString().trimmed().isEmpty())
            Q_Unidade.post();
    } else if (field == QLatin1String("CODIGO_UNIDADE_MEDIDA")) {
        // Leaving the unit only refreshes the description; the row stays open so that the factor
        // can still be typed.
        fillUnitDescription();
    }
}

void TF_FichaTecnicaDetalhe::DBGrid2PesquisaUnidade()
{
    // F3 works only in the unit column; in the others it does nothing.
    if (DBGrid2->column(DBGrid2->selectedIndex()).fieldName != QLatin1String("CODIGO_UNIDADE_MEDIDA"))
        return;
    // The chosen code needs a row in an editing state. An empty grid gets a new row, which saves
    // the header first through Q_UnidadeBeforeInsert; otherwise the current row is opened.
    if (!isEditing(Q_Unidade)) {
        if (Q_Unidade.isEmpty())
            Q_Unidade.append();
        else
            Q_Unidade.edit();
    }
    const QVariant code = F_PesquisaGlobal5->Open(SheetUnitLookupSql(), 1, 2, 1, pgWordSearch, {});
    if (code.isNull())
        return;
    Q_Unidade.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setValue(code);
    // Setting the value does not leave the column, so DBGrid2ColExit has not filled in the
    // description yet.
    fillUnitDescription();
}

void TF_FichaTecnicaDetalhe::b_ExcluiUnidadeClick()
{
    if (!Q_Unidade.isActive() || Q_Unidade.isEmpty())
        return;
    if (!korva::ui::UiServices::current().messages().confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    // Taken before the deletion, because the cursor moves with it. If the database refuses to
    // delete row 3, the row is restored and the cursor is put back on 3.
    const int at = Q_Unidade.recNo();
    // The first function does the work in a transaction and the second undoes the change in memory
    // when that fails, so that the grid agrees with the database again.
    korva::EmTransacao(
        *Q_Unidade.database(),
        [this] {
            Q_Unidade.deleteRow();
            Q_Unidade.applyUpdates();
        },
        [this, at] {
            // The row the database kept comes back.
            Q_Unidade.cancelUpdates();
            Q_Unidade.moveTo(at);
        });
    // Forgets the deletion now that it is stored; otherwise it would still count as pending at the
    // next applyUpdates.
    Q_Unidade.commitUpdates();
}

// The attached document.

void TF_FichaTecnicaDetalhe::showDocumentName()
{
    lblNomeDocumento->setText(m_document->shownName());
}

void TF_FichaTecnicaDetalhe::btnAdicDocumentoClick()
{
    // A document is stored only along with the sheet's own save, so it can be changed only while
    // the header is being edited.
    if (!sheetBeingEdited())
        return;
    // Without a choice there is no name, and the label goes on showing the document attached
    // before.
    if (const std::optional<QString> name = m_document->choose(this))
        lblNomeDocumento->setText(*name);
}

void TF_FichaTecnicaDetalhe::btnExcDocumentoClick()
{
    if (!sheetBeingEdited())
        return;
    // Takes effect with the next save of the sheet; until then only the label shows the removal.
    m_document->remove();
    lblNomeDocumento->setText(SheetDocument::noneText());
}

void TF_FichaTecnicaDetalhe::lblNomeDocumentoClick()
{
    // The label's own text decides: with no document a click attaches one, and with any other text
    // it opens the document.
    if (lblNomeDocumento->text().trimmed() == SheetDocument::noneText())
        btnAdicDocumentoClick();
    else
        m_document->open();
}

} // namespace korva::sheets

/*
 * Builds and runs the editor for one item of a sheet, working directly on the current row of the
 * sheet editor's Q_Item. The constructor creates the controls and binds them to that query's data
 * source, so lookups and handlers talk to each other through the row's fields rather than through
 * the widgets. The item type ("M", "G" or "C") decides which controls show, which field the main
 * edit is bound to and which fields are emptied; FormShow applies this first and then refreshes
 * whatever depends on it. Substitute items live in a separate cached query, written in its own
 * transaction as each is added or removed, so the item they refer to has to be saved before them.
 */
#include "U_FichaTecnicaDetalheItem.h"


#include "Abort.h"
#include "C_PesquisaGlobal5.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "HandlerGuard.h"
#include "ItemFields.h"
#include "ItemLookups.h"
#include "LookupNumber.h"
#include "ItemRules.h"
#include "MessageService.h"
#include "PendingEdits.h"
#include "SheetStatements.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_KORVA.h"
#include "UiServices.h"
#include "WidgetKeyAction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::sheets {

namespace {

using korva::db::Query;
using F = ItemFields;

// Tells whether focus can go to a widget in the current arrangement. FormShow uses it to choose
// the starting field, and Recusa to pass over edits that are hidden or disabled for the item's
// type.
bool canTakeFocus(const QWidget *widget)
{
    // The focus policy test matters because the bold description texts are DbEdits too: they are
    // bound to row fields and may be visible and enabled, but are not meant to be typed in.
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// The button takes no focus, so the tab key goes from one edit to the next without stopping at it.
// The click handlers put the focus on the matching edit themselves.
QToolButton *lookupButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Turns a bound edit into what looks like a label: it follows its field in the row, but has no
// frame, cannot be typed in and is skipped by the tab key.
void makeBoldText(korva::ui::DbEdit *text)
{
    text->setDataReadOnly(true);
    text->setFrame(false);
    text->setFocusPolicy(Qt::NoFocus);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
}

QWidget *panel(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Gives an edit an F3 shortcut that clicks its lookup button. Going through the button means that
// disabling it, as arrangeForType and DBEdit1Exit do, turns off the key as well.
void F3Opens(korva::ui::DbEdit *edit, const char *name, QToolButton *button)
{
    new korva::ui::WidgetKeyAction(edit, QString::fromLatin1(name), QStringLiteral("Pesquisa"), QKeySequence(Qt::Key_F3),
                                   [button] {
                                       if (button->isEnabled())
                                           button->click();
                                   });
}

// Field names are plain Latin-1 identifiers, while captions are read as UTF-8 because they carry
// accents, as in "Código".
korva::ui::GridColumn readOnlyColumn(const char *field, const char *caption, int width)
{
    korva::ui::GridColumn column;
    column.fieldName = QString::fromLatin1(field);
    column.caption = QString::fromUtf8(caption);
    column.width = width;
    column.readOnly = true;
    return column;
}

} // namespace

// The substitutes query uses the same database as the editor's Q_Item. The form keeps a reference
// to the editor and its controls point at the editor's DS_Item, so the editor has to outlive this
// form.
TF_FichaTecnicaDetalheItem::TF_FichaTecnicaDetalheItem(TF_FichaTecnicaDetalhe &editor, QWidget *parent)
    : TF_DetailGrid5(parent)
    , Q_Item_substituto(editor.Q_Item.database())
    , m_editor(editor)
{
    setObjectName(QStringLiteral("F_FichaTecnicaDetalheItem"));
    setWindowTitle(QStringLiteral("Detalhes Item"));
    // The layout's minimum keeps every control readable; the user may make it larger.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(640, 600);
    Q_Item_substituto.setObjectName(QStringLiteral("Q_Item_substituto"));
    Q_Item_substituto.setSql(QItemSubstitutoSql());
    // Cached updates hold appended and deleted rows in memory until applyUpdates sends them.
    // writeSubstitutes relies on this to undo a failed change in the grid as well as in the
    // database.
    Q_Item_substituto.setCachedUpdates(true);
    Q_Item_substituto.setUpdateObject(&UPD_Item_substituto);
    // Just an insert and a delete statement are set, since a substitute row is not changed in
    // place; to replace one, delete it and add another.
    UPD_Item_substituto.insertSql() = UpdItemSubstitutoInsertSql();
    UPD_Item_substituto.deleteSql() = UpdItemSubstitutoDeleteSql();
    DS_Item_substituto.setDataSet(&Q_Item_substituto);
    buildLayout();
}

TF_FichaTecnicaDetalheItem::~TF_FichaTecnicaDetalheItem() = default;

// Creates an edit on the sheet editor's item row. Because the edits share one data source, a value
// that a lookup writes into a field shows in whichever edits are bound to it.
korva::ui::DbEdit *TF_FichaTecnicaDetalheItem::bound(QWidget *parent, const char *name, F::Column field)
{
    auto *edit = new korva::ui::DbEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDataSource(&m_editor.DS_Item);
    edit->setFieldName(F::name(field));
    return edit;
}

// Creates a radio group whose items are pairs of caption and stored value: the user sees "Item"
// and the field holds "M". One column is set per choice, which lays the choices out side by side.
korva::ui::DbRadioGroup *TF_FichaTecnicaDetalheItem::choice(QWidget *parent, const char *name, const char *title,
                                                            F::Column field, const Choices &items)
{
    auto *group = new korva::ui::DbRadioGroup(QString::fromUtf8(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setColumns(int(items.size()));
    // The order of the pairs fixes the button indexes, which showConsumptionLabels depends on when
    // it rewrites button 0.
    for (const auto &[caption, value] : items)
        group->addItem(QString::fromUtf8(caption), QString::fromLatin1(value));
    group->setDataSource(&m_editor.DS_Item);
    group->setFieldName(F::name(field));
    return group;
}

// Creates a check box that stores "1" or "0", which is why the handlers compare the field's number
// with 1. Each box made here shares DBCheckBoxClick, and that handler reads the AlteracaoProducao
// field, not the box that was clicked.
korva::ui::DbCheckBox *TF_FichaTecnicaDetalheItem::check(QWidget *parent, const char *name, const char *caption,
                                                         F::Column field)
{
    auto *box = new korva::ui::DbCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDataSource(&m_editor.DS_Item);
    box->setFieldName(F::name(field));
    box->setValues(QStringLiteral("1"), QStringLiteral("0"));
    korva::ui::connectGuarded(box, &QAbstractButton::clicked, this, &TF_FichaTecnicaDetalheItem::DBCheckBoxClick);
    return box;
}

// Stacks the sections from top to bottom; the three add...Row calls fill rows 0, 1 and 2 of one
// grid so that their labels line up. The substitutes box has the stretch factor and takes spare
// height while it is visible. When it is hidden, the final stretch takes that height and keeps the
// other controls at the top.
void TF_FichaTecnicaDetalheItem::buildLayout()
{
    auto *layout = new QVBoxLayout(ClientArea);
    layout->addWidget(buildTypeChoice());
    layout->addWidget(buildSequence());
    auto *grid = new QGridLayout;
    addReferenceRow(*grid);
    addUnitRow(*grid);
    addProcessRow(*grid);
    layout->addLayout(grid);
    layout->addWidget(buildConsumption());
    addSpecies(*layout);
    layout->addWidget(buildConsumptionForm());
    layout->addWidget(buildSubstitutes(), 1);
    layout->addStretch();
}

QWidget *TF_FichaTecnicaDetalheItem::buildTypeChoice()
{
    KestilDBRadioGroup1 = choice(ClientArea, "KestilDBRadioGroup1", "Tipo", F::Tipo,
                                 {{"&Item", "M"}, {"Gr&upo", "G"}, {"&Componente", "C"}});
    // The tab key skips the choice; Alt+I, Alt+U and Alt+C reach it.
    for (int i = 0; i < KestilDBRadioGroup1->count(); ++i)
        KestilDBRadioGroup1->button(i)->setFocusPolicy(Qt::ClickFocus);
    // A change of type goes through chooseType, which may delete colour materials. FormShow calls
    // KestilDBRadioGrup1Click directly instead, so opening an existing group arranges the form
    // without deleting anything.
    korva::ui::connectGuarded(KestilDBRadioGroup1, &korva::ui::DbRadioGroup::changed, this,
                              &TF_FichaTecnicaDetalheItem::chooseType);
    return KestilDBRadioGroup1;
}

// The label and the edit sit in one panel so that arrangeForType can hide both with a single call
// when the item is not a material.
QWidget *TF_FichaTecnicaDetalheItem::buildSequence()
{
    PanelSequencia = panel(ClientArea, "PanelSequencia");
    auto *sequence = new QHBoxLayout(PanelSequencia);
    sequence->setContentsMargins(0, 0, 0, 0);
    DBEditSequencia = bound(PanelSequencia, "DBEditSequencia", F::Sequencia);
    DBEditSequencia->setFixedWidth(71);
    sequence->addWidget(new QLabel(QStringLiteral("Sequência"), PanelSequencia));
    sequence->addWidget(DBEditSequencia);
    sequence->addStretch();
    return PanelSequencia;
}

// The material, group description or component, with its lookup and description.
void TF_FichaTecnicaDetalheItem::addReferenceRow(QGridLayout &grid)
{
    QWidget *area = ClientArea;
    LabelReferencia = new QLabel(QStringLiteral("Material"), area);
    LabelReferencia->setObjectName(QStringLiteral("LabelReferencia"));
    // The binding to Material is a starting point: arrangeForType points this edit, and the
    // description text beside it, at other fields when the type changes.
    DBEdit1 = bound(area, "DBEdit1", F::Material);
    DBEdit1->OnExit = [this](korva::ui::DbEdit &) { DBEdit1Exit(); };
    b_Pesquisa = lookupButton(area, "b_Pesquisa");
    korva::ui::connectGuarded(b_Pesquisa, &QToolButton::clicked, this, &TF_FichaTecnicaDetalheItem::b_PesquisaClick);
    new korva::ui::WidgetKeyAction(DBEdit1, QStringLiteral("PesquisaF3"), QStringLiteral("Pesquisa"),
                                   QKeySequence(Qt::Key_F3), [this] {
                                       // For a group the search button is hidden but stays
                                       // enabled, so testing the button alone would not stop the
                                       // key. That is why this edit has its own action instead of
                                       // using F3Opens.
                                       if (tipo() != QLatin1String("G") && b_Pesquisa->isEnabled())
                                           b_Pesquisa->click();
                                   });
    DBTextDescricao = bound(area, "DBTextDescricao", F::DescricaoMaterial);
    makeBoldText(DBTextDescricao);
    auto *reference = new QHBoxLayout;
    reference->addWidget(DBEdit1);
    reference->addWidget(b_Pesquisa);
    reference->addWidget(DBTextDescricao, 1);
    grid.addWidget(LabelReferencia, 0, 0);
    grid.addLayout(reference, 0, 1);
}

// Fills grid row 1 with the unit code and its search. The controls start enabled here;
// arrangeForType opens them for components, and DBEdit1Exit narrows that to components that have a
// conversion.
void TF_FichaTecnicaDetalheItem::addUnitRow(QGridLayout &grid)
{
    QWidget *area = ClientArea;
    DBEditUnidade = bound(area, "DBEditUnidade", F::Unidade);
    DBEditUnidade->setFixedWidth(71);
    DBEditUnidade->OnExit = [this](korva::ui::DbEdit &) { DBEditUnidadeExit(); };
    b_PesquisaUnidade = lookupButton(area, "b_PesquisaUnidade");
    korva::ui::connectGuarded(b_PesquisaUnidade, &QToolButton::clicked, this,
                              &TF_FichaTecnicaDetalheItem::b_PesquisaUnidadeClick);
    F3Opens(DBEditUnidade, "PesquisaUnidadeF3", b_PesquisaUnidade);
    auto *unit = new QHBoxLayout;
    unit->addWidget(DBEditUnidade);
    unit->addWidget(b_PesquisaUnidade);
    unit->addStretch();
    grid.addWidget(new QLabel(QStringLiteral("Unidade Medida"), area), 1, 0);
    grid.addLayout(unit, 1, 1);
}

// Fills grid row 2 with the process code, its search and its description. The description is a
// field of the item row that DBEditProcessoExit fills in.
void TF_FichaTecnicaDetalheItem::addProcessRow(QGridLayout &grid)
{
    QWidget *area = ClientArea;
    DBEditProcesso = bound(area, "DBEditProcesso", F::Processo);
    DBEditProcesso->setFixedWidth(71);
    DBEditProcesso->OnExit = [this](korva::ui::DbEdit &) { DBEditProcessoExit(); };
    b_PesquisaProcesso = lookupButton(area, "b_PesquisaProcesso");
    korva::ui::connectGuarded(b_PesquisaProcesso, &QToolButton::clicked, this,
                              &TF_FichaTecnicaDetalheItem::b_PesquisaProcessoClick);
    F3Opens(DBEditProcesso, "PesquisaProcessoF3", b_PesquisaProcesso);
    DBTextProcesso = bound(area, "DBTextProcesso", F::DescricaoProcesso);
    makeBoldText(DBTextProcesso);
    auto *process = new QHBoxLayout;
    process->addWidget(DBEditProcesso);
    process->addWidget(b_PesquisaProcesso);
    process->addWidget(DBTextProcesso, 1);
    grid.addWidget(new QLabel(QStringLiteral("Processo"), area), 2, 0);
    grid.addLayout(process, 2, 1);
}

// The planned and theoretical consumptions, each with the unit it is counted in.
QWidget *TF_FichaTecnicaDetalheItem::buildConsumption()
{
    auto *consumption = new QGroupBox(ClientArea);
    consumption->setObjectName(QStringLiteral("GroupBoxConsumo"));
    auto *layout = new QGridLayout(consumption);
    DBEditQuantidade = bound(consumption, "DBEditQuantidade", F::Quantidade);
    DBEditConsumoReal = bound(consumption, "DBEditConsumoReal", F::ConsumoReal);
    // Both unit texts are bound to the same field, DescUnidade, so a single write to it updates
    // the planned and the theoretical line together.
    DBTextUnidadePrevisto = bound(consumption, "DBTextUnidadePrevisto", F::DescUnidade);
    DBTextUnidadeReal = bound(consumption, "DBTextUnidadeReal", F::DescUnidade);
    for (korva::ui::DbEdit *text : {DBTextUnidadePrevisto, DBTextUnidadeReal})
        makeBoldText(text);
    const auto row = [&](int at, const QString &caption, korva::ui::DbEdit *value, korva::ui::DbEdit *unit) {
        layout->addWidget(new QLabel(caption, consumption), at, 0);
        layout->addWidget(value, at, 1);
        layout->addWidget(new QLabel(QStringLiteral("X"), consumption), at, 2);
        layout->addWidget(unit, at, 3);
    };
    row(0, QStringLiteral("Consumo Previsto"), DBEditQuantidade, DBTextUnidadePrevisto);
    row(1, QStringLiteral("Consumo Teórico"), DBEditConsumoReal, DBTextUnidadeReal);
    // The panel spans both rows in the fifth column, which places the two groups of choices beside
    // the consumption lines, planned above theoretical.
    layout->addWidget(buildConsumptionKinds(consumption), 0, 4, 2, 1);
    return consumption;
}

QWidget *TF_FichaTecnicaDetalheItem::buildConsumptionKinds(QWidget *parent)
{
    PanelTipoConsumo = panel(parent, "PanelTipoConsumo");
    auto *kinds = new QVBoxLayout(PanelTipoConsumo);
    kinds->setContentsMargins(0, 0, 0, 0);
    // The "F" choice has an empty caption because showConsumptionLabels writes it for each item,
    // and it must stay first in both groups for that to work. Stored letters are not shared
    // between the groups: "U" reads "Peso Produzido" here but "Peças Produzida" in the theoretical
    // group, where "Peso Produzido" is "P".
    DBRadioGroupConsumoPrevisto = choice(PanelTipoConsumo, "DBRadioGroupConsumoPrevisto", "", F::TipoConsumoPrevisto,
                                         {{"", "F"}, {"Peso Produzido", "U"}});
    DBRadioGroupConsumoReal = choice(PanelTipoConsumo, "DBRadioGroupConsumoReal", "", F::TipoConsumoReal,
                                     {{"", "F"}, {"Peças Produzida", "U"}, {"Peso Produzido", "P"}});
    kinds->addWidget(DBRadioGroupConsumoPrevisto);
    kinds->addWidget(DBRadioGroupConsumoReal);
    return PanelTipoConsumo;
}

// The species, and the packaging kind that only a packaging has.
void TF_FichaTecnicaDetalheItem::addSpecies(QBoxLayout &layout)
{
    DBRadioGroupEspecie = choice(ClientArea, "DBRadioGroupEspecie", "Espécie", F::Especie,
                                 {{"Embalagem", "E"}, {"Outros Insumos", "I"}, {"Matéria-Prima", "M"}});
    // The packaging panel follows the species as soon as it changes; FormShow calls the same
    // handler for a row that arrives with its species already set.
    korva::ui::connectGuarded(DBRadioGroupEspecie, &korva::ui::DbRadioGroup::changed, this,
                              &TF_FichaTecnicaDetalheItem::DBRadioGroupEspecieClick);
    layout.addWidget(DBRadioGroupEspecie);
    PanelTipoEmbalagem = panel(ClientArea, "PanelTipoEmbalagem");
    auto *packaging = new QHBoxLayout(PanelTipoEmbalagem);
    packaging->setContentsMargins(0, 0, 0, 0);
    DBRadioGroupTipoEmbalagem = choice(PanelTipoEmbalagem, "DBRadioGroupTipoEmbalagem", "Tipo Embalagem",
                                       F::TipoEmbalagem, {{"Primária", "P"}, {"Secundária", "S"}});
    packaging->addWidget(DBRadioGroupTipoEmbalagem);
    layout.addWidget(PanelTipoEmbalagem);
}

// Groups the controls that only a material shows, so arrangeForType hides them through one panel.
// Inside it, the box for substitutes in the production order has a visibility of its own, set by
// DBRadioGroupFormaConsumoClick.
QWidget *TF_FichaTecnicaDetalheItem::buildConsumptionForm()
{
    PanelFormaConsumo = panel(ClientArea, "PanelFormaConsumo");
    auto *form = new QVBoxLayout(PanelFormaConsumo);
    form->setContentsMargins(0, 0, 0, 0);
    DBRadioGroupFormaConsumo = choice(PanelFormaConsumo, "DBRadioGroupFormaConsumo", "Forma Consumo", F::FormaConsumo,
                                      {{"Entrada da Produção", "P"}, {"Requisição", "R"}});
    korva::ui::connectGuarded(DBRadioGroupFormaConsumo, &korva::ui::DbRadioGroup::changed, this,
                              &TF_FichaTecnicaDetalheItem::DBRadioGroupFormaConsumoClick);
    DBCheckBoxAlteracaoProducao =
        check(PanelFormaConsumo, "DBCheckBoxAlteracaoProducao", "Sofrer Alteração Produção", F::AlteracaoProducao);
    DBCheckBoxGeraItemSubOp = check(PanelFormaConsumo, "DBCheckBoxGeraItemSubOp",
                                    "Gerar Itens Substitutos na Ordem de Produção", F::GeraItemSubOp);
    form->addWidget(DBRadioGroupFormaConsumo);
    form->addWidget(DBCheckBoxAlteracaoProducao);
    form->addWidget(DBCheckBoxGeraItemSubOp);
    return PanelFormaConsumo;
}

// Builds the list of substitutes with its two buttons. The grid is read-only: rows come and go
// through the buttons, which write to the database straight away.
QWidget *TF_FichaTecnicaDetalheItem::buildSubstitutes()
{
    GroupBoxSubstitutos = new QGroupBox(QStringLiteral("Itens Substitutos"), ClientArea);
    GroupBoxSubstitutos->setObjectName(QStringLiteral("GroupBoxSubstitutos"));
    auto *substitutes = new QHBoxLayout(GroupBoxSubstitutos);
    DBGridSubstitutos = new korva::ui::DbGrid(GroupBoxSubstitutos);
    DBGridSubstitutos->setObjectName(QStringLiteral("DBGridSubstitutos"));
    DBGridSubstitutos->setColumns({readOnlyColumn("CODIGO_MATERIAL", "Código", 80),
                                   readOnlyColumn("NOME", "Descrição", 300)});
    DBGridSubstitutos->setReadOnly(true);
    DBGridSubstitutos->setDataSource(&DS_Item_substituto);
    auto *buttons = new QVBoxLayout;
    b_IncluiSubstituto = new QPushButton(QStringLiteral("Inclui Item"), GroupBoxSubstitutos);
    b_IncluiSubstituto->setObjectName(QStringLiteral("b_IncluiSubstituto"));
    b_ExcluiSubstituto = new QPushButton(QStringLiteral("Exclui Item"), GroupBoxSubstitutos);
    b_ExcluiSubstituto->setObjectName(QStringLiteral("b_ExcluiSubstituto"));
    for (QPushButton *button : {b_IncluiSubstituto, b_ExcluiSubstituto}) {
        // In a dialog an auto-default button can be pressed by the Enter key, so this keeps Enter
        // from adding or removing a substitute.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    korva::ui::connectGuarded(b_IncluiSubstituto, &QPushButton::clicked, this,
                              &TF_FichaTecnicaDetalheItem::b_IncluiSubstitutoClick);
    korva::ui::connectGuarded(b_ExcluiSubstituto, &QPushButton::clicked, this,
                              &TF_FichaTecnicaDetalheItem::b_ExcluiSubstitutoClick);
    substitutes->addWidget(DBGridSubstitutos, 1);
    substitutes->addLayout(buttons);
    return GroupBoxSubstitutos;
}

void TF_FichaTecnicaDetalheItem::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    FirstTabField = DBEditSequencia;
}

// The item row belongs to the sheet editor. Being const here does not make it read-only: callers
// change fields through the returned reference.
Query &TF_FichaTecnicaDetalheItem::item() const
{
    return m_editor.Q_Item;
}

// True while the row accepts changes. The exit handlers return early when it is false, and the
// search handlers put the row into edit themselves before writing the chosen code.
bool TF_FichaTecnicaDetalheItem::editing() const
{
    return item().state() == Query::State::Insert || item().state() == Query::State::Edit;
}

// Gives an empty string while Q_Item is closed, which matches none of "M", "G" and "C", so
// comparisons with a type fail instead of reading a field of a closed query.
QString TF_FichaTecnicaDetalheItem::tipo() const
{
    return item().isActive() ? F::field(item(), F::Tipo).asString() : QString();
}

// Locks the choice through its read-only state, which is separate from the enabled state that
// FormShow sets; both have to allow a change of type.
void TF_FichaTecnicaDetalheItem::setTypeChoiceEditable(bool editable)
{
    KestilDBRadioGroup1->setDataReadOnly(!editable);
}

// Runs when the form opens and again from B_NovoClick for the next item, so it has to undo
// whatever the previous item left behind.
void TF_FichaTecnicaDetalheItem::FormShow(QObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // The arrangement comes first because the focus choice below depends on what is visible and
    // enabled, and because DBEdit1Exit further restricts the unit controls that it opens.
    KestilDBRadioGrup1Click();
    // An earlier item in edit may have left the choice disabled, and a disabled control cannot
    // take the focus.
    KestilDBRadioGroup1->setEnabled(true);
    KestilDBRadioGroup1->setFocus();
    LeSubstitutos();
    // For a row in edit, the arrangement has just emptied description fields through emptyForType.
    // DBEdit1Exit reads them again from the item's code. The type is then locked, so it can be
    // chosen only while the item is being inserted.
    if (item().state() == Query::State::Edit) {
        DBEdit1Exit();
        KestilDBRadioGroup1->setEnabled(false);
    }
    GroupBoxSubstitutos->setVisible(F::field(item(), F::AlteracaoProducao).asFloat() == 1);
    // A material starts at its sequence. Groups and components hide that panel, so they start at
    // the main edit.
    if (canTakeFocus(DBEditSequencia))
        DBEditSequencia->setFocus();
    else if (canTakeFocus(DBEdit1))
        DBEdit1->setFocus();
    // These handlers normally follow a click. They are called here because the loaded row already
    // has its species and form of consumption, and the panels must match them.
    DBRadioGroupEspecieClick();
    DBRadioGroupFormaConsumoClick();
    showConsumptionLabels();
}

// The "F" choices read the sheet's fator and unit.
void TF_FichaTecnicaDetalheItem::showConsumptionLabels()
{
    // With a fator displayed as 100 and a sheet unit of KG, the first button of both groups reads
    // "100 KG".
    const QString header = F::field(item(), F::Fator).displayText() + u' '
                           + F::field(item(), F::DescUnidadeFicha).asString();
    DBRadioGroupConsumoPrevisto->button(0)->setText(header);
    DBRadioGroupConsumoReal->button(0)->setText(header);
}

// The user picked a type: a group loses its colour materials at once.
void TF_FichaTecnicaDetalheItem::chooseType()
{
    // The field already holds the new type at this point, while m_arrangedType still holds the one
    // the controls are laid out for.
    if (tipo() == QLatin1String("G")) {
        try {
            itemlookups::deleteColourMaterials(*item().database(),
                                               F::field(item(), F::Id).value());
        } catch (...) {
            // The item keeps its type and its colour materials.
            F::field(item(), F::Tipo).setValue(m_arrangedType);
            // Passing the error on also skips the rearrangement below, so the controls stay laid
            // out for the type just put back in the field.
            throw;
        }
    }
    KestilDBRadioGrup1Click();
}

// Arranges the controls in any state, but empties fields only in a row being inserted or changed,
// so showing a row that is merely being browsed does not alter it.
void TF_FichaTecnicaDetalheItem::KestilDBRadioGrup1Click()
{
    arrangeForType();
    if (editing())
        emptyForType();
}

// Sets the controls for the current type without writing to the row. Values that do not belong to
// the type are dealt with separately by emptyForType.
void TF_FichaTecnicaDetalheItem::arrangeForType()
{
    const QString type = tipo();
    // Kept so that chooseType can go back to this type when the deletion of colour materials
    // fails.
    m_arrangedType = type;
    const bool material = type == QLatin1String("M");
    const bool group = type == QLatin1String("G");
    PanelSequencia->setVisible(material);
    LabelReferencia->setText(material ? QStringLiteral("Material") : group ? QStringLiteral("Descrição")
                                                                             : QStringLiteral("Componente"));
    // One edit serves three fields: the material code for "M", the free description for "G" and
    // the component code otherwise. The handlers of this edit therefore check the type before they
    // decide which field to read or write.
    DBEdit1->setFieldName(material ? F::name(F::Material)
                                   : group ? F::name(F::Descricao) : F::name(F::Componente));
    // A group's description is typed text and needs the wide edit; the other types hold a short
    // code.
    DBEdit1->setFixedWidth(group ? 355 : 71);
    DBTextDescricao->setFieldName(material ? F::name(F::DescricaoMaterial)
                                           : F::name(F::DescricaoComponente));
    DBTextDescricao->setVisible(!group);
    b_Pesquisa->setVisible(!group);
    const bool component = type == QLatin1String("C");
    // A material takes its unit from the material and a group has none, so the unit is open for
    // components alone. DBEdit1Exit closes it again for a component without a conversion.
    DBEditUnidade->setDataReadOnly(!component);
    DBEditUnidade->setEnabled(component);
    b_PesquisaUnidade->setEnabled(component);
    DBEditProcesso->setDataReadOnly(group);
    DBEditProcesso->setEnabled(!group);
    b_PesquisaProcesso->setEnabled(!group);
    for (korva::ui::DbEdit *quantity : {DBEditQuantidade, DBEditConsumoReal})
        quantity->setDataReadOnly(group);
    PanelTipoConsumo->setVisible(!group);
    PanelFormaConsumo->setVisible(material);
}

// Empties the fields that belong to the other types, so a row whose type was changed does not
// keep, say, a component code next to a material. The row must be in insert or edit. The
// material's own description is emptied too, and DBEdit1Exit fills it again from the code.
void TF_FichaTecnicaDetalheItem::emptyForType()
{
    Query &row = item();
    auto clear = [&row](std::initializer_list<F::Column> fields) {
        for (F::Column column : fields)
            row.fieldByName(F::name(column)).clear();
    };
    const QString type = tipo();
    if (type == QLatin1String("G")) {
        clear({F::Material, F::DescricaoMaterial, F::DescricaoComponente, F::Componente,
               F::Unidade, F::DescUnidade, F::Processo, F::DescricaoProcesso, F::Cor,
               F::DescricaoCor});
        // A group's quantities become 0 rather than null, and arrangeForType makes their edits
        // read-only so they stay that way.
        F::field(row, F::Quantidade).setValue(0.0);
        F::field(row, F::ConsumoReal).setValue(0.0);
        return;
    }
    if (type == QLatin1String("M"))
        clear({F::Descricao, F::DescricaoMaterial, F::DescricaoComponente, F::Componente});
    else
        clear({F::Material, F::DescricaoMaterial, F::Descricao});
    // Until a lookup supplies the unit, a "?" stands beside the consumptions. A unit that is
    // already there is kept.
    korva::db::Field &shown = F::field(row, F::DescUnidade);
    if (shown.asString().isEmpty())
        shown.setValue(QStringLiteral("?"));
}

// Searches for a material or a component according to the type; a group has no code to search for
// and returns without opening anything.
void TF_FichaTecnicaDetalheItem::b_PesquisaClick()
{
    DBEdit1->setFocus();
    const QString type = tipo();
    QString statement;
    QString target;
    if (type == QLatin1String("M")) {
        statement = MaterialLookupSql();
        target = F::name(F::Material);
    } else if (type == QLatin1String("C")) {
        statement = ComponentLookupSql(
            itemlookups::numberOf(F::field(item(), F::Sheet), QStringLiteral("a ficha técnica")));
        target = F::name(F::Componente);
    } else {
        return;
    }
    const QVariant code = F_PesquisaGlobal5->Open(statement, 1, 2, 3, pgWordSearch, {});
    if (code.isNull())
        return;
    // The row goes into edit only after a code has been chosen, so giving up on the search leaves
    // its state as it was.
    if (!editing())
        item().edit();
    item().fieldByName(target).setValue(code);
    // Writing the field from code is not the same as leaving the edit, so the exit handler is
    // called to bring in the description and the unit.
    DBEdit1Exit();
}

// Fills in what follows from the code in the main edit. It runs when the user leaves the edit,
// after a search and from FormShow; for a group it changes nothing.
void TF_FichaTecnicaDetalheItem::DBEdit1Exit()
{
    if (!editing())
        return;
    Query &row = item();
    const QString type = tipo();
    if (type == QLatin1String("M")) {
        // The material's unit replaces the row's unit each time, in step with the unit edit being
        // read-only for materials.
        const itemlookups::MaterialFacts facts =
            itemlookups::material(*row.database(), F::field(row, F::Material).value());
        F::field(row, F::DescricaoMaterial).setValue(facts.nome);
        F::field(row, F::Unidade).setValue(facts.unidade);
        F::field(row, F::DescUnidade).setValue(facts.unidade);
    } else if (type == QLatin1String("C")) {
        const itemlookups::ComponentFacts facts = itemlookups::component(
            *row.database(), F::field(row, F::Componente).value());
        F::field(row, F::DescricaoComponente).setValue(facts.descricao);
        korva::db::Field &unit = F::field(row, F::Unidade);
        // Keeps a unit the user chose earlier. For a saved item in edit with unit CX whose
        // component has a conversion, all three tests are false and CX stays. If the component has
        // no conversion, its own unit replaces CX. An item being inserted, or one with no unit,
        // takes the component's unit.
        const bool takesUnit = !facts.temConversao || row.state() == Query::State::Insert || unit.asString().isEmpty();
        if (takesUnit) {
            unit.setValue(facts.unidade);
            F::field(row, F::DescUnidade).setValue(facts.unidade);
        }
        // Without a conversion the component's own unit is the one to use, so both the edit and
        // its search are closed.
        DBEditUnidade->setDataReadOnly(!facts.temConversao);
        DBEditUnidade->setEnabled(facts.temConversao);
        b_PesquisaUnidade->setEnabled(facts.temConversao);
    }
}

// For a component the search statement is built from the component's number, so the component must
// be filled in first; other types use the general unit search.
void TF_FichaTecnicaDetalheItem::b_PesquisaUnidadeClick()
{
    DBEditUnidade->setFocus();
    const QString statement =
        tipo() == QLatin1String("C")
            ? ComponentUnitLookupSql(itemlookups::numberOf(
                  F::field(item(), F::Componente), QStringLiteral("o componente")))
            : ItemUnitLookupSql();
    const QVariant code = F_PesquisaGlobal5->Open(statement, 1, 2, 3, pgWordSearch, {});
    if (code.isNull())
        return;
    if (!editing())
        item().edit();
    // The code is written to both fields because setting them here does not run DBEditUnidadeExit,
    // which would otherwise copy it to the text beside the consumptions.
    F::field(item(), F::Unidade).setValue(code);
    F::field(item(), F::DescUnidade).setValue(code);
}

// The text shown beside the consumptions is the unit code itself, so it is copied from the row
// without a database lookup.
void TF_FichaTecnicaDetalheItem::DBEditUnidadeExit()
{
    if (!editing())
        return;
    F::field(item(), F::DescUnidade)
        .setValue(F::field(item(), F::Unidade).asString());
}

void TF_FichaTecnicaDetalheItem::b_PesquisaProcessoClick()
{
    DBEditProcesso->setFocus();
    const QVariant code = F_PesquisaGlobal5->Open(ProcessLookupSql(), 1, 2, 3, pgWordSearch, {});
    if (code.isNull())
        return;
    if (!editing())
        item().edit();
    F::field(item(), F::Processo).setValue(code);
    // Fills in the description for the chosen process, as leaving the edit would.
    DBEditProcessoExit();
}

// Looks up DESCRICAO in the process table by ID_PROCESSO and stores it in the item row, where the
// bold text beside the code shows it.
void TF_FichaTecnicaDetalheItem::DBEditProcessoExit()
{
    if (!editing())
        return;
    F::field(item(), F::DescricaoProcesso)
        .setValue(korva::BuscaValor(QStringLiteral("korva_pcp.processo"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_PROCESSO"), QString(),
                                    F::field(item(), F::Processo).value()));
}

// Changes visibility alone: a packaging kind already stored in the row stays there when the
// species changes to something else.
void TF_FichaTecnicaDetalheItem::DBRadioGroupEspecieClick()
{
    PanelTipoEmbalagem->setVisible(F::field(item(), F::Especie).asString() == QLatin1String("E"));
}

// The box shows for "R" (Requisição) and is hidden otherwise; the value it stores is not touched
// when it disappears.
void TF_FichaTecnicaDetalheItem::DBRadioGroupFormaConsumoClick()
{
    DBCheckBoxGeraItemSubOp->setVisible(F::field(item(), F::FormaConsumo).asString()
                                        == QLatin1String("R"));
}

// Shows the substitutes while the item allows changes in production. Unticking is refused when an
// item that is not being inserted still has substitutes, since hiding the list would leave them
// behind unseen.
void TF_FichaTecnicaDetalheItem::DBCheckBoxClick()
{
    korva::db::Field &changes = F::field(item(), F::AlteracaoProducao);
    const bool ticked = changes.asFloat() == 1;
    if (!ticked && !Q_Item_substituto.isEmpty() && item().state() != Query::State::Insert && isVisible()) {
        korva::ui::UiServices::current().messages().error(
            QStringLiteral("Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração Produção\" sem antes "
                           "excluir os itens Substitutos!"));
        if (!editing())
            item().edit();
        // The field goes back to 1 before the abort, so the box is ticked again, and the abort
        // skips the line that would hide the list.
        changes.setValue(1);
        throw korva::ui::Abort();
    }
    GroupBoxSubstitutos->setVisible(ticked);
}

// Loads the substitutes of the current item. The query is closed first because a new parameter
// value takes effect when it is opened. FormShow calls this for each item, so the list does not
// carry over from the previous one.
void TF_FichaTecnicaDetalheItem::LeSubstitutos()
{
    Q_Item_substituto.close();
    Q_Item_substituto.paramByName(QStringLiteral("id_ficha_tecnica_item")).value =
        F::field(item(), F::Id).value();
    Q_Item_substituto.open();
}

// Runs one change to the substitutes as a unit: the callback edits the cached rows and
// applyUpdates sends them within the transaction. The last function restores the cache when that
// fails, so the grid does not show a row the database refused.
void TF_FichaTecnicaDetalheItem::writeSubstitutes(const std::function<void()> &change)
{
    korva::EmTransacao(
        *Q_Item_substituto.database(),
        [&] {
            change();
            Q_Item_substituto.applyUpdates();
        },
        [this] {
            // If the failure comes between append and post, the new row is still being inserted
            // and is not yet among the cached updates, so it is cancelled separately and first.
            if (Q_Item_substituto.state() == Query::State::Insert)
                Q_Item_substituto.cancel();
            Q_Item_substituto.cancelUpdates();
        });
    // The cache is marked as written after the transaction has ended, not inside it; until then
    // the changes can still be taken back.
    Q_Item_substituto.commitUpdates();
}

void TF_FichaTecnicaDetalheItem::b_IncluiSubstitutoClick()
{
    Query &row = item();
    const double itemId =
        itemlookups::numberOf(F::field(row, F::Id), QStringLiteral("o item"));
    const korva::db::Field &material = F::field(row, F::Material);
    // The item's own material is handed to the search only when the item is a material with its
    // code filled in; otherwise the search gets no material at all.
    const std::optional<double> ownMaterial =
        tipo() == QLatin1String("M") && !material.isNull()
            ? std::optional<double>(itemlookups::numberOf(material, QStringLiteral("o material")))
            : std::nullopt;
    const QVariant code = F_PesquisaGlobal5->Open(SubstituteLookupSql(itemId, ownMaterial), 1, 2, 3, pgWordSearch, {});
    if (code.isNull())
        return;
    // A substitute row refers to its item by Id, so an item with unsaved changes is saved first,
    // together with any text still being typed. This comes after the search, so giving up on the
    // search saves nothing.
    if (editing()) {
        korva::ui::commitPendingEdits(this);
        Grava();
        Altera();
    }
    // The sequence number and the name are fetched inside the callback, so a failure in either
    // also goes through the undo in writeSubstitutes. NOME is set by hand because the grid shows
    // the appended row as it is, without reading the list again.
    writeSubstitutes([&] {
        Q_Item_substituto.append();
        auto set = [this](const char *field, const QVariant &value) {
            Q_Item_substituto.fieldByName(QString::fromLatin1(field)).setValue(value);
        };
        set("ID_FICHA_TECNICA_ITEM_SUB",
            korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item_sub")));
        set("ID_FICHA_TECNICA_ITEM", F::field(row, F::Id).value());
        set("CODIGO_MATERIAL", code);
        set("NOME", korva::BuscaValor(QStringLiteral("korva_mat.material"), QStringLiteral("NOME"),
                                      QStringLiteral("CODIGO_MATERIAL"), QString(), code));
        Q_Item_substituto.post();
    });
}

// Removes the current substitute from the database at once, without waiting for the item to be
// saved. An unopened or empty list has no row to delete.
void TF_FichaTecnicaDetalheItem::b_ExcluiSubstitutoClick()
{
    if (!Q_Item_substituto.isActive() || Q_Item_substituto.isEmpty())
        return;
    writeSubstitutes([this] { Q_Item_substituto.deleteRow(); });
}

// The row is posted (which sets gravou) before it is written: when the write fails,
// the tree must not take the row that is current once the user gives up on it.
void TF_FichaTecnicaDetalheItem::Grava()
{
    // The earlier value is restored instead of a plain false: if a previous item was already
    // saved, gravou was true before this call and must remain true when this save fails.
    const bool savedBefore = m_editor.gravou;
    try {
        TF_DetailGrid5::Grava();
    } catch (...) {
        m_editor.gravou = savedBefore;
        throw;
    }
}

// Saves the item as typed: the exit lookup of the field being edited does not run.
void TF_FichaTecnicaDetalheItem::B_NovoClick()
{
    setTypeChoiceEditable(true);
    korva::ui::commitPendingEdits(this);
    Grava();
    // CurrentNode has two meanings. For a new item ("N") it is the parent to add under; for a
    // changed item it is the item's own node. After a change it is therefore reset to null, or the
    // next new item would be added under the item just edited. The tree is updated before Novo
    // because both tree methods read the row that is current in Q_Item.
    if (operacao != QLatin1String("N")) {
        m_editor.AlteraItemTreeView(CurrentNode);
        CurrentNode = nullptr;
        operacao = QStringLiteral("N");
    } else {
        m_editor.IncluiItemTreeView(CurrentNode);
    }
    Novo();
    // The form is already open, so its show step is called by hand to arrange the controls, load
    // the substitutes and place the focus for the new row.
    FormShow(B_Novo);
}

// Reports a failed check and stops the action that asked for it; it ends by throwing Abort and
// does not return to the caller. A failure that names no field shows the message and leaves the
// focus alone.
void TF_FichaTecnicaDetalheItem::Recusa(const ItemCheckFailure &failure)
{
    korva::ui::UiServices::current().messages().error(failure.message);
    if (!failure.field.isEmpty()) {
        for (korva::ui::DbEdit *edit : findChildren<korva::ui::DbEdit *>()) {
            // Edits are matched by the field they are bound to at this moment, so the main edit is
            // found under Material, Descricao or Componente according to the type. A read-only
            // text bound to the same field is passed over because it cannot take the focus.
            if (edit->fieldName().compare(failure.field, Qt::CaseInsensitive) == 0 && canTakeFocus(edit)) {
                edit->setFocus();
                break;
            }
        }
    }
    throw korva::ui::Abort();
}

} // namespace korva::sheets

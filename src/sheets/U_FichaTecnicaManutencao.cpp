/*
 * Runs a modal window that swaps one material or component sheet for another in the marked sheets.
 * The radio buttons choose the kind, and through componente() that choice decides the lookups, the
 * query parameters and the update. Leaving the origin field checks its code and fills Q_Fichas,
 * whose SELECIONADO column holds the marks. Confirming reads both code fields, applies the refusal
 * rules, then runs Q_ExecutaFicha for each marked row inside a transaction and lists the sheets
 * again. Handlers stop an action by throwing ui::Abort, so they run inside guards.
 */
#include "U_FichaTecnicaManutencao.h"

#include "Abort.h"
#include "BindParam.h"
#include "Database.h"
#include "DbGrid.h"
#include "Field.h"
#include "FormFactory.h"
#include "HandlerGuard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ModuleSession.h"
#include "NumEdit.h"
#include "PacedProgress.h"
#include "SelectionMarks.h"
#include "SheetStatements.h"
#include "SheetContainment.h"
#include "SheetSearch.h"
#include "SpeedButton.h"
#include "UiServices.h"
#include "WriteBatch.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace korva::sheets {

namespace {

const QString Selecionado = QStringLiteral("SELECIONADO");

ui::MessageService &messages()
{
    return ui::UiServices::current().messages();
}

// Ids and codes travel as double, which is exact for whole numbers up to 2^53, so the ==
// comparisons on them hold. Zero is bound as a number too, because it stands for "not given" in
// this window.
void setNumber(korva::db::Query &query, const QString &name, double value)
{
    bindParam(query, name, value, korva::db::FieldKind::Number);
}

QLabel *label(QWidget *parent, const QString &name, bool bold = false)
{
    auto *made = new QLabel(parent);
    made->setObjectName(name);
    if (bold) {
        QFont font = made->font();
        font.setBold(true);
        made->setFont(font);
    }
    return made;
}

// With no decimals a code cannot get a fractional part, which would never match a whole code in
// the lookups.
korva::lookup::TNumEdit *codeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new korva::lookup::TNumEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setDecimals(0);
    edit->setShowSeparator(true);
    edit->setFixedWidth(100);
    return edit;
}

// The button takes no focus, so clicking it does not leave a code field and run that field's exit
// step on a half-typed code before the search opens.
QToolButton *smallButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setFixedSize(23, 22);
    return button;
}

// Columns start read-only, and a caller that wants an editable one must say so, as the mark column
// does.
korva::ui::GridColumn column(const QString &name, const QString &field, const QString &caption, int width)
{
    korva::ui::GridColumn c;
    c.objectName = name;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.readOnly = true;
    return c;
}

} // namespace

// Both queries ask for the session's database while the members are being initialised, so the
// session must have one before this window is created.
TF_FichaTecnicaManutencao::TF_FichaTecnicaManutencao(QWidget *parent)
    : TF_Single_Form5(parent),
      Q_Fichas(&korva::forms::ModuleSession::requireDatabase()),
      Q_ExecutaFicha(&korva::forms::ModuleSession::requireDatabase())
{
    setObjectName(QStringLiteral("F_FichaTecnicaManutencao"));
    setWindowTitle(QStringLiteral("Manutenção Ficha Técnica"));
    resize(640, 520);

    Q_Fichas.setObjectName(QStringLiteral("Q_Fichas"));
    Q_Fichas.setSql(QFichasSql());
    // Ticking SELECIONADO edits the rows held by the query, and nothing in this class applies
    // those edits to the database. The replacement itself goes through Q_ExecutaFicha.
    Q_Fichas.setCachedUpdates(true);
    DS_Fichas.setObjectName(QStringLiteral("DS_Fichas"));
    DS_Fichas.setDataSet(&Q_Fichas);
    Q_ExecutaFicha.setObjectName(QStringLiteral("Q_ExecutaFicha"));
    Q_ExecutaFicha.setSql(QExecutaFichaSql());

    btnLocalizar = ui::addSpeedButton(ToolBar1, QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"),
                                      QStringLiteral("Localizar"), QStyle::SP_FileDialogContentsView, 65);
    auto *layout = new QVBoxLayout(ClientArea);
    // The origin group has to be built first, because the destination group copies its label text
    // from lblTipo. The handlers are connected last, when the widgets they use exist.
    buildOriginGroup();
    buildSheetsGroup();
    buildDestinationGroup();
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addWidget(GroupBox3);
    connectHandlers();
}

// The grid goes before the data source and the query it shows; the fields outlive
// this part of the window, so they lose their handlers first.
TF_FichaTecnicaManutencao::~TF_FichaTecnicaManutencao()
{
    // The handlers capture this. The fields are child widgets, deleted by the QWidget base after
    // the members of this class are gone, and a field losing focus at that point would otherwise
    // call into a destroyed window.
    for (lookup::TNumEdit *field : {edtMaterialOrigem, edtMaterialDestino}) {
        field->OnExit = nullptr;
        field->OnKeyDown = nullptr;
    }
    // Left to the base class, the grid would be deleted after DS_Fichas and Q_Fichas, which are
    // members. Deleting it here also removes it from its parent's children, so it is not deleted
    // twice.
    delete cxGridFichas;
}

void TF_FichaTecnicaManutencao::buildOriginGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Origem"), ClientArea);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    rdgComponente = new QRadioButton(QStringLiteral("Componente"), GroupBox1);
    rdgComponente->setObjectName(QStringLiteral("rdgComponente"));
    // Both buttons have the same parent, so Qt keeps them exclusive: checking one unchecks the
    // other.
    rdgComponente->setChecked(true);
    rdgMaterial = new QRadioButton(QStringLiteral("Material"), GroupBox1);
    rdgMaterial->setObjectName(QStringLiteral("rdgMaterial"));
    lblTipo = label(GroupBox1, QStringLiteral("lblTipo"));
    lblTipo->setText(rdgComponente->text());
    edtMaterialOrigem = codeEdit(GroupBox1, QStringLiteral("edtMaterialOrigem"));
    btnMaterial = smallButton(GroupBox1, QStringLiteral("btnMaterial"), QString(), QStyle::SP_FileDialogContentsView);
    txtMaterial = label(GroupBox1, QStringLiteral("txtMaterial"), true);
    auto *row = new QHBoxLayout(GroupBox1);
    for (QWidget *widget : std::initializer_list<QWidget *>{rdgComponente, rdgMaterial, lblTipo, edtMaterialOrigem, btnMaterial})
        row->addWidget(widget);
    row->addWidget(txtMaterial, 1);
}

void TF_FichaTecnicaManutencao::buildSheetsGroup()
{
    GroupBox2 = new QGroupBox(QStringLiteral("Fichas"), ClientArea);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    cxGridFichas = new korva::ui::DbGrid(GroupBox2);
    cxGridFichas->setObjectName(QStringLiteral("cxGridFichas"));
    cxGridFichas->setKind(korva::ui::DbGrid::Kind::Suite);
    korva::ui::GridColumn mark = column(QStringLiteral("cxGridFichasDBTableView1Column1"), Selecionado,
                                        QStringLiteral("..."), 41);
    // This is the one column the user can edit; its field is the one SelectionMarks works on.
    mark.readOnly = false;
    mark.checkBox = true;
    korva::ui::GridColumn id = column(QStringLiteral("cxGridFichaTecnica"), QStringLiteral("ID_FICHA_TECNICA"),
                                      QStringLiteral("ID"), -1);
    // The id is of no use to the user, and the code reads it from the query rather than from the
    // grid.
    id.hidden = true;
    cxGridFichas->setColumns(
        {mark,
         column(QStringLiteral("cxGridFichasDBTableView1Column2"), QStringLiteral("CODIGO_FICHA_TECNICA"),
                QStringLiteral("Código"), 85),
         column(QStringLiteral("cxGridFichasDBTableView1Column3"), QStringLiteral("DESCRICAO"),
                QStringLiteral("Descrição"), 380),
         column(QStringLiteral("cxGridFichasDBTableView1Column4"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                QStringLiteral("Und"), 85),
         id});
    cxGridFichas->setDataSource(&DS_Fichas);
    auto *box = new QVBoxLayout(GroupBox2);
    box->addWidget(cxGridFichas);
}

void TF_FichaTecnicaManutencao::buildDestinationGroup()
{
    GroupBox3 = new QGroupBox(QStringLiteral("Material ou Componente Destino"), ClientArea);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    lblTipoDestino = label(GroupBox3, QStringLiteral("lblTipoDestino"));
    lblTipoDestino->setText(lblTipo->text());
    edtMaterialDestino = codeEdit(GroupBox3, QStringLiteral("edtMaterialDestino"));
    btnMaterialDestino = smallButton(GroupBox3, QStringLiteral("btnMaterialDestino"), QString(),
                                     QStyle::SP_FileDialogContentsView);
    txtMaterialDestino = label(GroupBox3, QStringLiteral("txtMaterialDestino"), true);
    ProgressBarSelecao = new QProgressBar(GroupBox3);
    ProgressBarSelecao->setObjectName(QStringLiteral("ProgressBarSelecao"));
    ProgressBarSelecao->setValue(0);
    b_SelecionarTodos = smallButton(GroupBox3, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                                    QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = smallButton(GroupBox3, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                   QStyle::SP_DialogResetButton);
    b_InverterSelecao = smallButton(GroupBox3, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                                    QStyle::SP_BrowserReload);
    Button1 = new QPushButton(QStringLiteral("&Confirmar"), GroupBox3);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a dialog, Enter can press an auto-default button from another field. With this off, Enter
    // after typing a code does not start the replacement.
    Button1->setAutoDefault(false);

    auto *box = new QVBoxLayout(GroupBox3);
    auto *top = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{lblTipoDestino, edtMaterialDestino, btnMaterialDestino})
        top->addWidget(widget);
    top->addWidget(txtMaterialDestino, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBarSelecao, 1);
    for (QWidget *widget : std::initializer_list<QWidget *>{b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao, Button1})
        bottom->addWidget(widget);
    box->addLayout(top);
    box->addLayout(bottom);
}

void TF_FichaTecnicaManutencao::connectHandlers()
{
    using Self = TF_FichaTecnicaManutencao;
    // Qt does not support exceptions leaving a slot or an event handler, and several of these
    // handlers end with ui::Abort or run queries that can fail. A new handler has to be connected
    // through the guard as well.
    ui::connectGuarded(btnLocalizar, &QToolButton::clicked, this, &Self::btnLocalizarClick);
    ui::connectGuarded(rdgComponente, &QRadioButton::clicked, this, &Self::rdgComponenteClick);
    ui::connectGuarded(rdgMaterial, &QRadioButton::clicked, this, &Self::rdgMaterialClick);
    ui::connectGuarded(btnMaterial, &QToolButton::clicked, this, &Self::btnMaterialClick);
    ui::connectGuarded(btnMaterialDestino, &QToolButton::clicked, this, &Self::btnMaterialDestinoClick);
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &Self::b_SelecionarTodosClick);
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &Self::b_DesmarcarTodosClick);
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &Self::b_InverterSelecaoClick);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &Self::Button1Click);
    // The field offers plain callbacks instead of signals, so the guard is written out here. The
    // destructor must clear any callback added to these two fields.
    edtMaterialOrigem->OnExit = [this](lookup::TNumEdit &) { ui::guarded([this] { edtMaterialOrigemExit(); }); };
    edtMaterialOrigem->OnKeyDown = [this](lookup::TNumEdit &, int &key, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { edtMaterialOrigemKeyDown(key, shift); });
    };
    edtMaterialDestino->OnExit = [this](lookup::TNumEdit &) { ui::guarded([this] { edtMaterialDestinoExit(); }); };
    edtMaterialDestino->OnKeyDown = [this](lookup::TNumEdit &, int &key, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { edtMaterialDestinoKeyDown(key, shift); });
    };
}

void TF_FichaTecnicaManutencao::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for them would wipe the codes the user has typed.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TF_FichaTecnicaManutencao::FormShow()
{
    // setChecked does not emit clicked, so the click handler is called by hand to set the labels
    // and empty the fields.
    rdgComponente->setChecked(true);
    rdgComponenteClick();
    // With 0 remembered, the first existing origin code differs from it and starts a search.
    vMaterialOrigemOld = 0;
}

// --- kind, origin and destination -----------------------------------------------------

bool TF_FichaTecnicaManutencao::componente() const
{
    // The two buttons are exclusive and one is checked from the start, so false means "Material".
    return rdgComponente->isChecked();
}

void TF_FichaTecnicaManutencao::rdgComponenteClick()
{
    resetFor(rdgComponente);
}

void TF_FichaTecnicaManutencao::rdgMaterialClick()
{
    resetFor(rdgMaterial);
}

// The sheet list stays as it is until the next search.
void TF_FichaTecnicaManutencao::resetFor(const QRadioButton *kind)
{
    // Codes of one kind mean nothing for the other, so both fields and their descriptions are
    // emptied with the labels. A click on the kind already chosen emits clicked too, and therefore
    // empties them as well.
    lblTipo->setText(kind->text());
    lblTipoDestino->setText(kind->text());
    edtMaterialOrigem->setValue(0);
    edtMaterialDestino->setValue(0);
    txtMaterial->clear();
    txtMaterialDestino->clear();
}

QVariant TF_FichaTecnicaManutencao::searchCode() const
{
    // A null result means no code was picked, and the callers then leave the field and its
    // description untouched.
    return SheetSearch::codigo(componente() ? BatchComponentLookupSql() : BatchMaterialLookupSql());
}

void TF_FichaTecnicaManutencao::btnMaterialClick()
{
    const QVariant codigo = searchCode();
    if (codigo.isNull())
        return;
    edtMaterialOrigem->setValue(codigo.toDouble());
    // Setting the value does not leave the field, so the exit step is called here to check the
    // code, show its description and list the sheets. It may end in ui::Abort like a real exit.
    edtMaterialOrigemExit();
}

void TF_FichaTecnicaManutencao::btnMaterialDestinoClick()
{
    const QVariant codigo = searchCode();
    if (codigo.isNull())
        return;
    edtMaterialDestino->setValue(codigo.toDouble());
    edtMaterialDestinoExit();
}

void TF_FichaTecnicaManutencao::edtMaterialOrigemKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F3)
        return;
    // The zero goes back to the field through the reference and marks F3 as used. It is set before
    // the search, which may throw.
    key = 0;
    btnMaterialClick();
}

void TF_FichaTecnicaManutencao::edtMaterialDestinoKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F3)
        return;
    key = 0;
    btnMaterialDestinoClick();
}

std::optional<QString> TF_FichaTecnicaManutencao::describe(double value) const
{
    korva::db::Query query(&korva::forms::ModuleSession::requireDatabase());
    // The kind selects the statement, its parameter and the column read, and the three choices
    // must stay in step: id_ficha_tecnica with descricao for a component, codigo_material with
    // nome for a material.
    query.setSql(componente() ? ComponentOfItemSql() : MaterialOfItemSql());
    setNumber(query, componente() ? QStringLiteral("id_ficha_tecnica") : QStringLiteral("codigo_material"), value);
    query.open();
    // Only a missing row gives nullopt. A row whose description is empty gives an empty text, and
    // its code is accepted.
    if (query.isEmpty())
        return std::nullopt;
    return query.fieldByName(componente() ? QStringLiteral("descricao") : QStringLiteral("nome")).asString();
}

void TF_FichaTecnicaManutencao::refuseValue(korva::lookup::TNumEdit *field, QLabel *description, const QString &warning)
{
    messages().warning(warning);
    field->setFocus();
    // The field is left at 0, which the exit step accepts without a query, so the same refusal
    // does not come up again when the user moves on.
    field->setValue(0);
    description->clear();
    // The throw also skips the rest of the calling exit step, so the description just emptied is
    // not filled again.
    throw ui::Abort();
}

QString TF_FichaTecnicaManutencao::notFound() const
{
    return componente() ? QStringLiteral("Componente não Encontrado!") : QStringLiteral("Material não Encontrado!");
}

// The part of the exit step both fields share: 0 empties the description and ends
// there; a code that does not exist is refused (an origin that was not found is no
// longer the one listed).
std::optional<QString> TF_FichaTecnicaManutencao::describeOrRefuse(korva::lookup::TNumEdit *field, QLabel *description)
{
    const double value = field->Value();
    if (value == 0) {
        description->clear();
        return std::nullopt;
    }
    const std::optional<QString> found = describe(value);
    if (!found) {
        // This must come before refuseValue, which does not return. Say 25 is listed and 99 is
        // typed and refused: the remembered origin becomes 0, so typing 25 again counts as a
        // change and searches anew.
        if (field == edtMaterialOrigem)
            vMaterialOrigemOld = 0;
        refuseValue(field, description, notFound());
    }
    return found;
}

void TF_FichaTecnicaManutencao::edtMaterialOrigemExit()
{
    const std::optional<QString> descricao = describeOrRefuse(edtMaterialOrigem, txtMaterial);
    if (!descricao)
        return;
    txtMaterial->setText(*descricao);
    // Passing through the field without changing it must not search again, since reopening the
    // query replaces the rows the user may have marked. With 25 listed, leaving on 25 does
    // nothing, while leaving on 30 lists the sheets for 30.
    if (edtMaterialOrigem->Value() != vMaterialOrigemOld)
        btnLocalizarClick();
}

void TF_FichaTecnicaManutencao::edtMaterialDestinoExit()
{
    const std::optional<QString> descricao = describeOrRefuse(edtMaterialDestino, txtMaterialDestino);
    if (!descricao)
        return;
    // Any existing sheet passes the lookup above, so its type is checked separately, before its
    // description is shown. A material has no such type to check.
    if (componente()) {
        const QString refusal = BatchReplacementRules::componentKindRefusal(tipoFicha(edtMaterialDestino->Value()));
        if (!refusal.isEmpty())
            refuseValue(edtMaterialDestino, txtMaterialDestino, refusal);
    }
    txtMaterialDestino->setText(*descricao);
}

QString TF_FichaTecnicaManutencao::tipoFicha(double sheet) const
{
    korva::db::Query query(&korva::forms::ModuleSession::requireDatabase());
    query.setSql(DestinationKindSql());
    setNumber(query, QStringLiteral("id_ficha_tecnica"), sheet);
    query.open();
    // A sheet that is not found gives an empty type, which the component rule refuses like any
    // type other than "C".
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("tipo")).asString();
}

// --- the sheets and their marks -------------------------------------------------------

void TF_FichaTecnicaManutencao::btnLocalizarClick()
{
    const double origem = edtMaterialOrigem->Value();
    // The query is closed before its parameters change, so that opening it runs the statement with
    // the new values.
    Q_Fichas.close();
    // The kind not chosen gets 0. Origin 25 as a material binds id_ficha_tecnica 0 and
    // codigo_material 25; as a component it is the other way round.
    setNumber(Q_Fichas, QStringLiteral("id_ficha_tecnica"), componente() ? origem : 0);
    setNumber(Q_Fichas, QStringLiteral("codigo_material"), componente() ? 0 : origem);
    Q_Fichas.open();
    ProgressBarSelecao->setValue(0);
    // Remembered only once the query has opened: if the search throws, the old value stays and
    // leaving the field can try again.
    vMaterialOrigemOld = origem;
}

SelectionMarks TF_FichaTecnicaManutencao::marks()
{
    // The callback is used after this method has returned, so it shares ownership of the progress
    // object; a reference to a local one would dangle.
    auto progress = std::make_shared<PacedProgress>(*ProgressBarSelecao, Q_Fichas.isActive() ? Q_Fichas.recordCount() : 0);
    return SelectionMarks(Q_Fichas, Selecionado, [progress](int row) { progress->step(row); });
}

void TF_FichaTecnicaManutencao::b_SelecionarTodosClick()
{
    // The query is closed until the first search, so its state is tested before its rows are. The
    // other two mark buttons need the same test.
    if (Q_Fichas.isActive() && !Q_Fichas.isEmpty())
        marks().markAll();
}

void TF_FichaTecnicaManutencao::b_DesmarcarTodosClick()
{
    if (Q_Fichas.isActive() && !Q_Fichas.isEmpty())
        marks().unmarkAll();
}

void TF_FichaTecnicaManutencao::b_InverterSelecaoClick()
{
    if (Q_Fichas.isActive() && !Q_Fichas.isEmpty())
        marks().invert(QStringLiteral("CODIGO_FICHA_TECNICA"));
}

QList<MarkedSheet> TF_FichaTecnicaManutencao::markedSheets()
{
    QList<MarkedSheet> sheets;
    // Before the first search the fields cannot be counted on, so a closed query simply has no
    // marked sheets.
    if (!Q_Fichas.isActive())
        return sheets;
    const int id = Q_Fichas.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).index();
    const int code = Q_Fichas.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).index();
    const int description = Q_Fichas.fieldByName(QStringLiteral("DESCRICAO")).index();
    // One entry is made for each marked row, so a sheet listed for two of its items appears twice.
    // selfContainmentRefusal removes such repeats from its warning.
    for (int row : SelectionMarks(Q_Fichas, Selecionado).markedRows())
        sheets << MarkedSheet{Q_Fichas.rowValue(row, id).toDouble(), korva::db::Field::textOf(Q_Fichas.rowValue(row, code)),
                              korva::db::Field::textOf(Q_Fichas.rowValue(row, description))};
    return sheets;
}

// --- replace --------------------------------------------------------------------------

void TF_FichaTecnicaManutencao::Button1Click()
{
    if (!messages().confirm(QStringLiteral("Deseja Alterar os Registros Selecionados?")))
        return;
    const double origem = edtMaterialOrigem->Value();
    const double destino = edtMaterialDestino->Value();
    // A closed query counts as 0 rows, so confirming before any search is refused like an empty
    // list.
    const QString refusal =
        BatchReplacementRules::confirmRefusal(origem, destino, Q_Fichas.isActive() ? Q_Fichas.recordCount() : 0);
    if (!refusal.isEmpty()) {
        messages().warning(refusal);
        return;
    }
    // Only a component swap puts one sheet inside another, so a material swap cannot close a loop.
    // A refusal here throws, and replace is not reached.
    if (componente())
        refuseSelfContainment(destino);
    replace(origem, destino);
}

// Checked before anything is written, with the tree as it is now: afterwards every
// marked sheet contains the destination.
void TF_FichaTecnicaManutencao::refuseSelfContainment(double destination)
{
    const QList<MarkedSheet> marked = markedSheets();
    // With nothing marked there is nothing to compare, and the destination's tree need not be
    // read.
    if (marked.isEmpty())
        return;
    const std::set<double> contained =
        SheetContainment(korva::forms::ModuleSession::requireDatabase()).containedBy(destination);
    const QString refusal = BatchReplacementRules::selfContainmentRefusal(marked, destination, contained);
    if (refusal.isEmpty())
        return;
    messages().warning(refusal);
    throw ui::Abort();
}

// One transaction for every marked row; any failure takes all of it back and the
// window keeps its input for another try.
void TF_FichaTecnicaManutencao::replace(double origin, double destination)
{
    korva::db::Database &database = korva::forms::ModuleSession::requireDatabase();
    try {
        // A transaction that is already open is joined, and the commit or rollback below then ends
        // it.
        if (!database.inTransaction())
            database.startTransaction();
        {
            // The rows stand or fall together: the engine may spare each its own undo point.
            korva::db::WriteBatch batch(database.engine());
            executeMarkedRows(origin, destination);
            // Reached only when every update has run; an exception skips it and goes to the
            // rollback. The inner block ends the batch before the commit.
            batch.keep();
        }
        if (database.inTransaction())
            database.commit();
        // The list is read again because the replaced items no longer match what it shows. It runs
        // after the commit, so an error here is reported without undoing the replacement.
        btnLocalizarClick();
    } catch (const std::exception &error) {
        if (database.inTransaction())
            database.rollback();
        messages().error(QStringLiteral("Erro:") + QString::fromUtf8(error.what()));
    }
}

void TF_FichaTecnicaManutencao::executeMarkedRows(double origin, double destination)
{
    const int rows = Q_Fichas.recordCount();
    const int id = Q_Fichas.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).index();
    const SelectionMarks selection(Q_Fichas, Selecionado);
    PacedProgress progress(*ProgressBarSelecao, rows);
    // These three values are the same for the whole batch and are bound once; the loop changes
    // only the sheet id.
    setNumber(Q_ExecutaFicha, QStringLiteral("atualizar_componente"), componente() ? 1 : 0);
    setNumber(Q_ExecutaFicha, QStringLiteral("codigo_origem"), origin);
    setNumber(Q_ExecutaFicha, QStringLiteral("codigo_destino"), destination);
    for (int row = 0; row < rows; ++row) {
        if (selection.isMarked(row)) {
            setNumber(Q_ExecutaFicha, QStringLiteral("id_ficha_tecnica"), Q_Fichas.rowValue(row, id).toDouble());
            Q_ExecutaFicha.execSql();
        }
        // The step counts listed rows, not marked ones, so the bar covers the full list even when
        // 3 of 200 rows are marked.
        progress.step(row);
    }
}

// Created through the factory: its creation step handles the pending messages before
// the window is shown. Handled while it is being shown, a message that closes it
// would leave its modal loop waiting for ever.
void manutencaoFichaTecnica(korva::db::Query &mainTable)
{
    // The error is held back so that the main table is read again in either case: replacements
    // committed before the failure must show in the list.
    std::exception_ptr failure;
    try {
        auto window = korva::forms::createForm<TF_FichaTecnicaManutencao>();
        ui::UiServices::current().modal().exec(*window);
    } catch (...) {
        failure = std::current_exception();
    }
    // By now the try block has ended and the window is gone. Closing and opening runs the query
    // again, and only then does the caller see the error.
    mainTable.close();
    mainTable.open();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace korva::sheets

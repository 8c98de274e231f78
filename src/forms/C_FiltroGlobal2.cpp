/*
 * Lets the user edit criteria rows and turns them into a new statement for the query handed to
 * Filtro. Filtro records that query's fields, parameters and SQL, shows the window, and on OK
 * passes the recorded SQL and the rows to applyFilter. That builds the filtered statement, tries
 * it on QryTeste and only then replaces the SQL of the caller's query. The controls of a row write
 * to Q_Criterio through DS_Criterio, and the operator chosen there decides which value boxes take
 * input.
 */
#include "C_FiltroGlobal2.h"

#include "BusyCursor.h"
#include "CriteriaTable.h"
#include "DbComboBox.h"
#include "DbCtrlGrid.h"
#include "DbEdit.h"
#include "DbNavigator.h"
#include "FilterStatement.h"
#include "HandlerGuard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PendingEdits.h"
#include "SpeedButton.h"
#include "U_Datamodule_Library.h"
#include "UiServices.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace korva::forms {

namespace {

// Columns of a criterion panel (x, width), shared by the header captions.
constexpr int ConectorX = 4, ConectorW = 46;
constexpr int CampoX = 54, CampoW = 170;
constexpr int OperadorX = 228, OperadorW = 112;
constexpr int Valor1X = 344, Valor1W = 130;
constexpr int Valor2X = 478, Valor2W = 130;
// Each column starts 4 pixels after the one before it ends: 4 + 46 + 4 = 54, 54 + 170 + 4 = 228,
// and so on. The last one ends at 478 + 130 = 608, which gives a panel width of 612. A changed
// width must be carried through the X values that follow it.
constexpr int PanelWidth = Valor2X + Valor2W + 4;
constexpr int RowHeight = 29;
constexpr int VisibleRows = 8;
constexpr int HeaderHeight = 44;

// These two words are compared with the OPERADOR field, so they must be spelled as in
// operadores().
const QString Nulo = QStringLiteral("NULO");
const QString Entre = QStringLiteral("ENTRE");

// Called from the constructor, so without the data module the window fails to construct instead of
// meeting a null pointer later.
korva::db::Database &database1()
{
    if (!korva::DataModule_Library)
        throw std::logic_error("the filter window needs DataModule_Library");
    return korva::DataModule_Library->Database1;
}

// The panel owns the control. The object name matters: buildGrid finds the controls of the edit
// panel by it. With a row height of 29 the control is 21 high and starts at 4, leaving 4 pixels
// free below.
template <typename Control>
Control *placed(QWidget &panel, const QString &name, int x, int width)
{
    auto *control = new Control(&panel);
    control->setObjectName(name);
    control->setGeometry(x, 4, width, RowHeight - 8);
    return control;
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    return label;
}

void showError(const QString &text)
{
    ui::UiServices::current().messages().show(ui::MessageKind::Error, text, ui::MessageButtons::Ok);
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    Q_Criterio.setObjectName(QStringLiteral("Q_Criterio"));
    CriteriaTable::prepare(Q_Criterio, Upd_Criterio, &database1());
    // The handler reads DBComboBox1, which stays null until buildGrid has run, so no criterion row
    // may be inserted before the constructor gets that far.
    Q_Criterio.afterInsert = [this](korva::db::Query &dataSet) { Q_CriterioAfterInsert(dataSet); };
    DS_Criterio.setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio.setDataSet(&Q_Criterio);
    // The empty first row the window shows takes the user's choices: they start it.
    DS_Criterio.setInsertsWhenEmpty(true);
    QryTeste.setObjectName(QStringLiteral("QryTeste"));
    QryTeste.setDatabase(&database1());

    buildToolBar();
    buildHeader();
    buildGrid();
    auto *layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(Panel1);
    layout->addWidget(DBCtrlGrid1);
    layout->addStretch(1);
    // The extra 8 in the width are the layout's left and right margins of 4. The 14 in the height
    // cover the top and bottom margins, the spacing of 2 between header and grid, and 4 to spare.
    setFixedSize(DBCtrlGrid1->width() + 8, Panel_ToolBar->height() + HeaderHeight + DBCtrlGrid1->height() + 14);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::buildToolBar()
{
    B_OK = ui::addSpeedButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                              QStyle::SP_DialogOkButton, 76);
    B_Cancela = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(),
                                   QStyle::SP_DialogCancelButton, 76);
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &TF_FiltroGlobal2::B_CancelaClick);
}

void TF_FiltroGlobal2::buildHeader()
{
    Panel1 = new QFrame(ClientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedSize(PanelWidth, HeaderHeight);
    Label1 = caption(Panel1, QStringLiteral("Label1"), QStringLiteral("Critério de Seleção"), ConectorX + 2, 4);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = caption(Panel1, QStringLiteral("Label2"), QStringLiteral("Campo"), CampoX + 2, 26);
    Label3 = caption(Panel1, QStringLiteral("Label3"), QStringLiteral("Operador"), OperadorX + 2, 26);
    Label4 = caption(Panel1, QStringLiteral("Label4"), QStringLiteral("Valor"), Valor1X + 2, 26);
    DBNavigator1 = new ui::DbNavigator(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(&DS_Criterio);
    DBNavigator1->move(PanelWidth - DBNavigator1->sizeHint().width() - 6, 3);
}

// The grid's panel factory. It is static because a panel depends on nothing in the window: the
// controls get only field names here, and the grid holds the data source.
void TF_FiltroGlobal2::buildCriterionPanel(QWidget &panel)
{
    auto *conector = placed<ui::DbComboBox>(panel, QStringLiteral("DBComboBox3"), ConectorX, ConectorW);
    conector->setFieldName(QStringLiteral("CONECTOR"));
    conector->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    // This list stays empty here, because its entries are the field names of the query being
    // filtered; fillFieldList adds them for each run.
    placed<ui::DbComboBox>(panel, QStringLiteral("DBComboBox1"), CampoX, CampoW)->setFieldName(QStringLiteral("CAMPO"));
    auto *operador = placed<ui::DbComboBox>(panel, QStringLiteral("DBComboBox2"), OperadorX, OperadorW);
    operador->setFieldName(QStringLiteral("OPERADOR"));
    operador->addItems(operadores());
    placed<ui::DbEdit>(panel, QStringLiteral("DBEdit1"), Valor1X, Valor1W)->setFieldName(QStringLiteral("VALOR1"));
    placed<ui::DbEdit>(panel, QStringLiteral("DBEdit2"), Valor2X, Valor2W)->setFieldName(QStringLiteral("VALOR2"));
}

void TF_FiltroGlobal2::buildGrid()
{
    DBCtrlGrid1 = new ui::DbCtrlGrid(ClientArea);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(VisibleRows);
    DBCtrlGrid1->setPanelHeight(RowHeight);
    DBCtrlGrid1->setPanelFactory(&TF_FiltroGlobal2::buildCriterionPanel);
    DBCtrlGrid1->setDataSource(&DS_Criterio);
    // The scroll bar and both frame edges are added to the panel width, so that they do not take
    // room from the second value box.
    DBCtrlGrid1->setFixedWidth(PanelWidth + DBCtrlGrid1->scrollBar()->sizeHint().width() + 2 * DBCtrlGrid1->frameWidth());

    // The edit panel is made by the factory, so it can be searched only after setPanelFactory. The
    // names must match those given in buildCriterionPanel, as findChild returns null for an
    // unknown one and the lines below use the results unchecked.
    QWidget *panel = DBCtrlGrid1->editPanel();
    DBComboBox3 = panel->findChild<ui::DbComboBox *>(QStringLiteral("DBComboBox3"));
    DBComboBox1 = panel->findChild<ui::DbComboBox *>(QStringLiteral("DBComboBox1"));
    DBComboBox2 = panel->findChild<ui::DbComboBox *>(QStringLiteral("DBComboBox2"));
    DBEdit1 = panel->findChild<ui::DbEdit *>(QStringLiteral("DBEdit1"));
    DBEdit2 = panel->findChild<ui::DbEdit *>(QStringLiteral("DBEdit2"));
    ui::connectGuarded(DBComboBox2, &ui::DbComboBox::changed, this, &TF_FiltroGlobal2::DBComboBox2Change);
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);
}

// The list is built on the first call and shared afterwards. Sorting makes the order independent
// of how the words are written down; MAIOR comes before MAIOR IGUAL because it is its prefix.
const QStringList &TF_FiltroGlobal2::operadores()
{
    static const QStringList words = [] {
        QStringList list{QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),   QStringLiteral("DIFERENTE"),
                         QStringLiteral("ENTRE"),    QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
                         QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),    QStringLiteral("MAIOR IGUAL"),
                         QStringLiteral("MENOR"),    QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
        list.sort();
        return list;
    }();
    return words;
}

// Clicks on the value boxes, and entering the second one, decide whether they take input.
bool TF_FiltroGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A click counts when the left button is released; the cast is valid because the event type is
    // tested first.
    const bool click = type == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (watched == DBEdit1 && click)
        ui::guarded([this] { DBEdit1Click(); });
    else if (watched == DBEdit2 && (click || type == QEvent::MouseButtonDblClick || type == QEvent::FocusIn))
        ui::guarded([this] { DBEdit2Click(); });
    // The event still goes on to the box. A filter runs before the watched object handles the
    // event, so the read-only state is already set when the box reacts.
    return TF_Global_Form5::eventFilter(watched, event);
}

void TF_FiltroGlobal2::B_OKClick()
{
    ui::commitPendingEdits(this); // the criterion being typed counts
    done(QDialog::Accepted);
}

// Nothing is committed here. Filtro returns as soon as it sees the rejection, so OK stays false
// and the caller's query keeps its statement and rows.
void TF_FiltroGlobal2::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(korva::db::Query &DataSet)
{
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setValue(QStringLiteral("E"));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setValue(QStringLiteral("IGUAL"));
    // The first field is filled in only while the box has no entry selected, so that a choice
    // which started the row is not overwritten.
    if (DBComboBox1->currentIndex() < 0)
        DataSet.fieldByName(QStringLiteral("CAMPO")).setValue(CampoDefault);
}

// Gives an empty string when the criteria are closed or have no such field. That matches neither
// special word, so the first value box then takes input and the second does not. Trimming lets a
// value padded with blanks still compare equal.
QString TF_FiltroGlobal2::operadorAtual() const
{
    const korva::db::Field *field = Q_Criterio.isActive() ? Q_Criterio.findField(QStringLiteral("OPERADOR")) : nullptr;
    return field ? field->asString().trimmed() : QString();
}

// The field is cleared only if the data source agrees to enter editing; otherwise the value stays
// as it is.
void TF_FiltroGlobal2::clearValue(const QString &fieldName)
{
    if (DS_Criterio.edit())
        Q_Criterio.fieldByName(fieldName).clear();
}

// Drops values the new operator has no use for. NULO clears both, IGUAL clears only VALOR2, and
// ENTRE keeps both.
void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString operador = operadorAtual();
    if (operador == Nulo)
        clearValue(QStringLiteral("VALOR1"));
    if (operador != Entre)
        clearValue(QStringLiteral("VALOR2"));
}

// The first value is closed to typing only for NULO. The state is worked out again at each click,
// because the one box serves whichever row is current.
void TF_FiltroGlobal2::DBEdit1Click()
{
    const bool nulo = operadorAtual() == Nulo;
    DBEdit1->setDataReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The second value takes typing only for ENTRE, the one operator for which DBComboBox2Change keeps
// it.
void TF_FiltroGlobal2::DBEdit2Click()
{
    const bool entre = operadorAtual() == Entre;
    DBEdit2->setDataReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::Filtro(korva::db::Query &MTable)
{
    fillFieldList(MTable);
    saveParameters(MTable);
    // The SQL is copied before the window runs, and the new statement is built from this copy
    // rather than from whatever the query holds later.
    const QStringList workingCopy = MTable.sql();
    // Rows the caller has already loaded are kept; the table is opened here only if it is still
    // closed.
    if (!Q_Criterio.isActive())
        Q_Criterio.refresh();
    Q_Criterio.first();
    // Reset first, so that a cancel or a refused filter leaves it false for the caller to read.
    OK = false;
    if (ui::UiServices::current().modal().exec(*this) != QDialog::Accepted)
        return;
    keepEditedCriterion();
    applyFilter(MTable, workingCopy);
}

void TF_FiltroGlobal2::fillFieldList(const korva::db::Query &MTable)
{
    QStringList names;
    for (int i = 0; i < MTable.fieldCount(); ++i)
        names << MTable.field(i).fieldName();
    DBComboBox1->clear();
    DBComboBox1->addItems(names);
    // For a query without fields, value(0) gives an empty string where an index access would be
    // out of range.
    CampoDefault = names.value(0);
}

// Stores copies, because applyFilter gives the query a new statement and bindValues then needs the
// earlier values and kinds.
void TF_FiltroGlobal2::saveParameters(korva::db::Query &MTable)
{
    ParametersValues.clear();
    const korva::db::Params &params = MTable.params();
    for (int i = 0; i < params.count(); ++i)
        ParametersValues.push_back(params.at(i));
}

// Posts a row still being edited or inserted, so that criteria() counts it among the rows. In the
// other states there is nothing to post.
void TF_FiltroGlobal2::keepEditedCriterion()
{
    if (Q_Criterio.state() == korva::db::Query::State::Edit || Q_Criterio.state() == korva::db::Query::State::Insert)
        Q_Criterio.post();
}

// Reads the rows by number, so the current row does not have to move. A closed table gives an
// empty list, which applyFilter treats as no criteria. The values go into each entry in the order
// connector, field, operator, first and second value.
std::vector<korva::FilterCriterion> TF_FiltroGlobal2::criteria() const
{
    std::vector<korva::FilterCriterion> rows;
    if (!Q_Criterio.isActive())
        return rows;
    auto column = [this](const char *name) { return Q_Criterio.fieldByName(QLatin1String(name)).index(); };
    const int conector = column("CONECTOR"), campo = column("CAMPO"), operador = column("OPERADOR");
    const int valor1 = column("VALOR1"), valor2 = column("VALOR2");
    for (int row = 0; row < Q_Criterio.recordCount(); ++row) {
        auto text = [&](int field) { return Q_Criterio.rowValue(row, field).toString(); };
        rows.push_back({text(conector), text(campo), text(operador), text(valor1), text(valor2)});
    }
    return rows;
}

// Works in three stages: build, try, apply. A failure in the first two shows a message and returns
// before the caller's query is touched, so its rows stay on view.
void TF_FiltroGlobal2::applyFilter(korva::db::Query &MTable, const QStringList &workingCopy)
{
    const std::vector<korva::FilterCriterion> rows = criteria();
    // A criterion may name a field the query does not have; it is then treated as text.
    const auto kindOf = [&MTable](const QString &name) {
        const korva::db::Field *field = MTable.findField(name);
        return field ? field->kind() : korva::db::FieldKind::Text;
    };
    korva::FilterStatement filter;
    try {
        filter = korva::FilterStatement::build(workingCopy, rows, kindOf);
    } catch (const korva::InvalidFilterDate &) {
        showError(QStringLiteral("Data Inválida!") + u'\n' + QStringLiteral("Formato válido : DD/MM/AAAA"));
        return;
    } catch (const korva::InvalidFilterValue &) {
        showError(QStringLiteral("Erro no Critério de Seleção!")); // no number to try the statement with
        return;
    }
    if (!tryStatement(filter, !rows.empty())) {
        showError(QStringLiteral("Erro no Critério de Seleção!"));
        return;
    }
    // From here on a failure is not the criteria's: it goes to the error handler.
    const ui::BusyCursor busy;
    MTable.close();
    MTable.setSql(filter.statement + filter.orderBy);
    // Binding comes after setSql, because the values must go into the parameters of the new
    // statement, and before open, which uses them.
    bindValues(MTable, filter.values);
    MTable.open();
    // Set last, so that an exception from closing, binding or opening leaves it false.
    OK = true;
}

bool TF_FiltroGlobal2::tryStatement(const korva::FilterStatement &filter, bool anyCriterion)
{
    QryTeste.close();
    // The added condition needs AND when criteria have already given the statement a WHERE
    // section, and WHERE when there are none. The ORDER BY lines are left out, since a condition
    // could not follow them.
    QryTeste.setSql(filter.statement + QStringList{anyCriterion ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")});
    bool opened = false;
    try {
        bindValues(QryTeste, filter.values);
        QryTeste.open();
        opened = true;
    } catch (const std::exception &) {
        // The trial only tells whether the database takes the statement.
    }
    // Reached after success and failure alike, so the trial query does not stay open.
    QryTeste.close();
    return opened;
}

// The query's own parameters take their saved values back by position (they come
// first in the statement); the criteria's values follow by name.
void TF_FiltroGlobal2::bindValues(korva::db::Query &query, const korva::db::Params &criterionValues) const
{
    korva::db::Params &params = query.params();
    // The saved list can be longer than the new one when the query already carried an earlier
    // filter. With three saved values and two parameters now, only the first two are copied.
    const int own = std::min(int(ParametersValues.size()), params.count());
    for (int i = 0; i < own; ++i) {
        params.at(i).value = ParametersValues[size_t(i)].value;
        params.at(i).kind = ParametersValues[size_t(i)].kind;
    }
    // This pass must come second. A criterion's parameter may just have received an old value by
    // position, and the assignment by name replaces it.
    for (int i = 0; i < criterionValues.count(); ++i)
        if (korva::db::Param *param = params.find(criterionValues.at(i).name)) {
            param->value = criterionValues.at(i).value;
            param->kind = criterionValues.at(i).kind;
        }
}

} // namespace korva::forms

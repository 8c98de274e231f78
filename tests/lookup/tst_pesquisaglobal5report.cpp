/*
 * Drives the search dialog against a small material table and checks its columns, generated SQL,
 * row colours, marks and the list it hands back. Each data row gets a new session, scripted
 * services and dialog from init. A typical test calls open, which fills the parameters, queues one
 * action and runs Open; the action plays the user and stores what it sees in locals. The checks
 * come after Open returns, because a failing QVERIFY or QCOMPARE inside the lambda would leave
 * just the lambda, not the test.
 */
#include "C_PesquisaGlobal5Report.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DbGrid.h"
#include "EKorvaError.h"
#include "Field.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"
#include "SessionFixture.h"
#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::ui;

using Chosen = std::optional<QStringList>;
// An empty optional means the dialog was cancelled. OK with nothing marked gives a filled optional
// holding an empty list, so tests must check has_value before comparing the content.
Q_DECLARE_METATYPE(Chosen)

namespace {

// The helpers below read rows by this field name, so a statement whose rows they inspect must
// carry the same alias.
const QString Codigo = QStringLiteral("Código");
const QColor Navy(10, 36, 106);

// Materials whose unit "INA" makes them inactive: 30 and 50. Listed newest first.
const char *const Materials[] = {
    "(10, 'Parafuso sextavado', 'UN')", "(20, 'Porca sextavada', 'UN')", "(30, 'Arruela lisa', 'INA')",
    "(40, 'Rebite de alumínio', 'UN')", "(50, 'Prego antigo', 'INA')"};

// The callers' statements: with SEL for multiple selection, with or without a flag.
QString statement(bool multi, const QString &flag = QStringLiteral("ATIVO"), bool withUnit = false)
{
    // SEL is the constant 0, so every row arrives from the database unmarked; marks exist in the
    // grid alone.
    QString sql = multi ? QStringLiteral("SELECT 0 SEL, ") : QStringLiteral("SELECT ");
    sql += QStringLiteral("m.codigo_material \"Código\", m.nome \"Descrição\"");
    if (withUnit)
        sql += QStringLiteral(", m.codigo_unidade_medida \"Unidade\"");
    // An empty flag name leaves the column out, which makes the dialog list active and inactive
    // rows alike. Otherwise unit INA gives 0 and other units give 1: with ATIVO, material 40 (UN)
    // carries 1 and material 50 (INA) carries 0.
    if (!flag.isEmpty())
        sql += QStringLiteral(", CASE WHEN m.codigo_unidade_medida = 'INA' THEN 0 ELSE 1 END ") + flag;
    // The descending order makes the unfiltered list 50,40,30,20,10, and 40,20,10 once inactive
    // rows are left out. Expected row lists and row indexes in the tests depend on it.
    return sql + QStringLiteral(" FROM korva_mat.material m ORDER BY m.codigo_material DESC");
}

// Joins the codes in model order, for example "40,20,10". An empty grid gives an empty string,
// which enterInTheSearchText relies on for its row without matches.
QString listed(const TF_PesquisaGlobal5Report &d)
{
    const QueryTableModel &model = d.cxGrid1->tableModel();
    QStringList codes;
    for (int r = 0; r < model.rowCount(); ++r)
        codes << db::Field::textOf(model.value(r, Codigo));
    return codes.join(u',');
}

// Gives the model row that shows the code, or -1 when it isn't listed. The index depends on the
// filter: code 20 is row 1 on opening, but row 3 once inactive rows are listed too.
int rowOf(const TF_PesquisaGlobal5Report &d, const QString &code)
{
    const QueryTableModel &model = d.cxGrid1->tableModel();
    for (int r = 0; r < model.rowCount(); ++r)
        if (db::Field::textOf(model.value(r, Codigo)) == code)
            return r;
    return -1;
}

// Per row "code:s" (white on navy), "code:r" (red) or "code:k" (black), read from the
// grid's model in a shown column.
QString colours(const TF_PesquisaGlobal5Report &d)
{
    const QueryTableModel &model = d.cxGrid1->tableModel();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex cell = model.index(r, 1);
        const QColor text = model.data(cell, Qt::ForegroundRole).value<QColor>();
        const QVariant background = model.data(cell, Qt::BackgroundRole);
        // A combination outside the three known ones stays "?", so wrong painting shows up in the
        // compared text. Red and black rows must also have no background at all: an invalid
        // variant is asked for, not a white one.
        QString kind = QStringLiteral("?");
        if (text == QColor(Qt::white) && background.value<QColor>() == Navy)
            kind = QStringLiteral("s");
        else if (text == QColor(Qt::red) && !background.isValid())
            kind = QStringLiteral("r");
        else if (text == QColor(Qt::black) && !background.isValid())
            kind = QStringLiteral("k");
        rows << db::Field::textOf(model.value(r, Codigo)) + u':' + kind;
    }
    return rows.join(u',');
}

// Per row "code:1" when its check box is ticked, "code:0" when not.
QString marks(const TF_PesquisaGlobal5Report &d)
{
    const QueryTableModel &model = d.cxGrid1->tableModel();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        // Column 0 is the check-box column. The state is read from the model, so it can be asked
        // for even when the view hides that column.
        const bool ticked = model.data(model.index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
        rows << db::Field::textOf(model.value(r, Codigo)) + (ticked ? QStringLiteral(":1") : QStringLiteral(":0"));
    }
    return rows.join(u',');
}

QPoint cellCentre(const TF_PesquisaGlobal5Report &d, const QString &code, int column)
{
    const int row = rowOf(d, code);
    // Without this stop, row -1 would give an invalid index and an empty rectangle, and the click
    // would land on an unrelated point. The exception makes a wrong code or filter in a test
    // visible.
    if (row < 0)
        throw std::logic_error("no row " + code.toStdString());
    // visualRect answers in viewport coordinates, which is why the click helpers send their events
    // to the viewport and not to the grid itself. The column must be shown, since a hidden one has
    // no area to click.
    return d.cxGrid1->visualRect(d.cxGrid1->tableModel().index(row, column)).center();
}

// A click in column 0 toggles the row's mark, while a click in another column just makes the row
// current. Tests pick column 1 or 2 when the marks must stay as they are.
void clickCell(TF_PesquisaGlobal5Report &d, const QString &code, int column)
{
    QTest::mouseClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, cellCentre(d, code, column));
}

// As a mouse sends it: press and release, then the double click.
void doubleClickCell(TF_PesquisaGlobal5Report &d, const QString &code, int column)
{
    // The point is taken once, before the first click, so that both events hit the same spot even
    // if the click changes what is listed.
    const QPoint at = cellCentre(d, code, column);
    QTest::mouseClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, at);
}

using userinput::activate;

// Lists the shown columns as "name=caption" in grid order. The check-box column has no caption and
// therefore appears as "grdColunSelecionado=".
QString visibleColumns(const TF_PesquisaGlobal5Report &d)
{
    QStringList shown;
    const QList<GridColumn> &columns = d.cxGrid1->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (!d.cxGrid1->isColumnHidden(i))
            shown << columns[i].objectName + u'=' + columns[i].caption;
    return shown.join(u',');
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Rejects the dialog once the events posted while it was being shown have run, if
// it is still open then.
class LateRejecter : public QObject {
public:
    // The dialog is held by reference and must outlive this object, because the destructor still
    // calls it to take the filter off.
    explicit LateRejecter(QDialog &dialog) : m_dialog(dialog) { dialog.installEventFilter(this); }
    ~LateRejecter() override { m_dialog.removeEventFilter(this); }
    bool fired() const { return m_fired; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An event filter sees Show before the dialog's own handler does, so the first queued call
        // stands ahead of a close that the handler posts. The second call is posted while the
        // first one runs and therefore stands behind that close. With a single step the watchdog
        // would reject a dialog that was just about to close by itself.
        if (watched == &m_dialog && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, [this] {
                QMetaObject::invokeMethod(this, [this] {
                    // A dialog that has already closed is left alone; rejecting it now would
                    // overwrite its accepted result. The flag records that help was needed, which
                    // the test treats as a failure.
                    if (m_dialog.isVisible()) {
                        m_fired = true;
                        m_dialog.reject();
                    }
                }, Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        // Returning false lets every event go on to the dialog, so watching doesn't change how it
        // behaves.
        return false;
    }

private:
    QDialog &m_dialog;
    bool m_fired = false;
};

} // namespace

// Each private slot is a test, except initTestCase, init, cleanup and the slots ending in _data,
// which supply rows for the test of the same name. The test framework calls init and cleanup
// around every single row, so no row sees marks, texts or filters left by another.
class PesquisaGlobal5ReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndNames();
    void parametersStartAtTheirDefaults();
    void typingEnablesLocalizar();
    void columnsFollowTheCall_data();
    void columnsFollowTheCall();
    void activeAndInactiveRows_data();
    void activeAndInactiveRows();
    void noStateCheckedShowsTheMessageAndKeepsTheGrid();
    void searchStatementText_data();
    void searchStatementText();
    void multipleSelectionResult_data();
    void multipleSelectionResult();
    void oneListedRowIsReturnedUnmarked_data();
    void oneListedRowIsReturnedUnmarked();
    void oneRowAtOpeningClosesInTheRealModalLoop();
    void markingButtons_data();
    void markingButtons();
    void singleModeReturnsTheCurrentRow_data();
    void singleModeReturnsTheCurrentRow();
    void okOnAnEmptyGrid_data();
    void okOnAnEmptyGrid();
    void cancelReturnsNothing_data();
    void cancelReturnsNothing();
    void parametersAreResetOnEveryWayOut_data();
    void parametersAreResetOnEveryWayOut();
    void refusedSearchIsReportedAndTheDialogStays();
    void searchTextAndCaseModeStayForTheNextCall();
    void enterInTheSearchText_data();
    void enterInTheSearchText();
    void f3Searches();
    void enterElsewhereClosesWithOk_data();
    void enterElsewhereClosesWithOk();
    void escapeCancels();
    void nothingIsWrittenToTheDatabase_data();
    void nothingIsWrittenToTheDatabase();

private:
    Chosen open(bool multi, const QString &sql, ScriptedModalService::Action action);
    QString materialTable();

    // Declared in the order in which init creates them. The dialog runs queries on the session and
    // shows messages through the services, so it has to be the first to go; cleanup resets them in
    // reverse order.
    std::unique_ptr<test::SessionFixture> m_session;
    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<TF_PesquisaGlobal5Report> m_dialog;
};

void PesquisaGlobal5ReportTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void PesquisaGlobal5ReportTest::init()
{
    m_session = std::make_unique<test::SessionFixture>();
    for (const char *values : Materials)
        m_session->db().execSql(
            QStringLiteral("INSERT INTO korva_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES ")
            + QString::fromUtf8(values));
    m_ui = std::make_unique<ScriptedUiServices>();
    m_dialog = std::make_unique<TF_PesquisaGlobal5Report>();
}

void PesquisaGlobal5ReportTest::cleanup()
{
    // The failures are copied before the services that hold them are destroyed, and they are
    // checked last. QVERIFY2 returns from the function when it fails, so an earlier check would
    // skip the resets and leave the session alive.
    const QStringList failures = m_ui->modal().failures();
    m_dialog.reset();
    m_ui.reset();
    m_session.reset();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

// Sets just the statement and the selection mode; a test that needs another ResultField or
// nomeCampoAtivo assigns it beforehand. Open puts the parameters back to their defaults on its way
// out, so such a value serves one call and must be set again for the next one.
Chosen PesquisaGlobal5ReportTest::open(bool multi, const QString &sql, ScriptedModalService::Action action)
{
    m_dialog->parametrosPesquisa.Sql = sql;
    m_dialog->parametrosPesquisa.utilizaMultiplasSelecao = multi;
    // The actions capture locals of the test by reference. That works because the action runs
    // inside the Open call below, while those locals are still alive.
    m_ui->modal().respond(QDialog::Rejected, std::move(action));
    return m_dialog->Open();
}

// Returns the whole table as text, with "|" between fields and ";" between rows, in a fixed order.
// Two snapshots can thus be compared as plain strings.
QString PesquisaGlobal5ReportTest::materialTable()
{
    return m_session->rows(QStringLiteral("SELECT codigo_material, nome, codigo_unidade_medida FROM korva_mat.material "
                                          "ORDER BY codigo_material"),
                           QStringLiteral("codigo_material|nome|codigo_unidade_medida"));
}

void PesquisaGlobal5ReportTest::layoutAndNames()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa "));
    for (const char *name : {"B_OK", "B_Cancela", "B_Localiza", "b_SelecionarTodos", "b_DesmarcarTodos",
                             "b_InverterSelecao"})
        QVERIFY2(d.findChild<QToolButton *>(QLatin1String(name)), name);
    for (const char *name : {"Panel1", "pnlAtivo", "pnlMultiplasSelecao"})
        QVERIFY2(d.findChild<QFrame *>(QLatin1String(name)), name);
    QCOMPARE(d.findChild<QToolButton *>(QStringLiteral("B_OK"))->text(), QStringLiteral("&OK"));
    QCOMPARE(d.B_Cancela->text(), QStringLiteral("&Cancela"));
    QCOMPARE(d.B_Localiza->text(), QStringLiteral("&Localizar"));
    QCOMPARE(d.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
    QVERIFY(!d.B_Localiza->isEnabled());
    QCOMPARE(d.b_SelecionarTodos->toolTip(), QStringLiteral("Selecionar Todos"));
    QCOMPARE(d.b_DesmarcarTodos->toolTip(), QStringLiteral("Desmarcar Todos"));
    QCOMPARE(d.b_InverterSelecao->toolTip(), QStringLiteral("Inverter Seleção"));

    QCOMPARE(d.findChild<QComboBox *>(QStringLiteral("ComboBox2")), d.ComboBox2);
    // The order matters as much as the texts, because operators are picked by position.
    // DefaultOperator counts from 1, so its default 3 means "Contendo", whereas the combo index
    // counts from 0: 2 is "Contendo" and 6 is ">".
    QCOMPARE(items(d.ComboBox2), (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Word_Search")), d.Word_Search);
    QCOMPARE(d.findChild<QRadioButton *>(QStringLiteral("RadioMaiuscula"))->text(), QStringLiteral("&Maiúsculas"));
    QCOMPARE(d.findChild<QRadioButton *>(QStringLiteral("RadioMinuscula"))->text(), QStringLiteral("Mi&núsculas"));
    QCOMPARE(d.findChild<QRadioButton *>(QStringLiteral("RadioIdentico"))->text(), QStringLiteral("&Idêntico"));
    QVERIFY(d.RadioMaiuscula->isChecked());
    QCOMPARE(d.findChild<QCheckBox *>(QStringLiteral("chkAtivos"))->text(), QStringLiteral("Ativos"));
    QCOMPARE(d.findChild<QCheckBox *>(QStringLiteral("chkInativos"))->text(), QStringLiteral("Inativos"));
    QVERIFY(d.chkAtivos->isChecked());
    QVERIFY(!d.chkInativos->isChecked());

    QCOMPARE(d.findChild<DbGrid *>(QStringLiteral("cxGrid1")), d.cxGrid1);
    QCOMPARE(d.cxGrid1->kind(), DbGrid::Kind::Suite);
    QStringList names;
    for (const GridColumn &c : d.cxGrid1->columns())
        names << c.objectName;
    // The grid has eleven fixed columns: the check box at index 0, nine data columns at 1 to 9 and
    // the active flag at 10. Data column names run one ahead of their index, so index 1 is
    // cxGrid1DBTableView1Column2. Other tests address columns by these indexes.
    QStringList expected{QStringLiteral("grdColunSelecionado")};
    for (int i = 2; i <= 10; ++i)
        expected << QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
    expected << QStringLiteral("grdAtivo");
    QCOMPARE(names, expected);
    const GridColumn check = d.cxGrid1->column(0);
    QVERIFY(check.checkBox);
    QCOMPARE(check.checkedValue, QStringLiteral("1"));
    QCOMPARE(check.uncheckedValue, QStringLiteral("0"));
    QCOMPARE(check.width, 41);
    // The range covers the nine data columns and the hidden flag. Only the check-box column is
    // left out, as that is where the user sets marks.
    for (int i = 1; i <= 10; ++i)
        QVERIFY(d.cxGrid1->column(i).readOnly);
    QVERIFY(d.cxGrid1->column(10).hidden);

    const auto shortcut = [&](const char *name) {
        return d.findChild<QAction *>(QLatin1String(name))->shortcut();
    };
    QCOMPARE(shortcut("Pesquisar1"), QKeySequence(Qt::Key_F3));
    // OK1 and Localizar1 share the Return key, so the focus has to decide which one runs.
    // enterInTheSearchText and enterElsewhereClosesWithOk check both sides of that choice.
    QCOMPARE(shortcut("OK1"), QKeySequence(Qt::Key_Return));
    QCOMPARE(shortcut("Cancela1"), QKeySequence(Qt::Key_Escape));
    QCOMPARE(shortcut("Localizar1"), QKeySequence(Qt::Key_Return));
    QCOMPARE(d.Pesquisar1->text(), QStringLiteral("&Localizar"));
    QCOMPARE(d.findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions().size(), 4); // with the separator
    QCOMPARE(d.findChild<QMenu *>(QStringLiteral("PopupMenu2"))->actions(), QList<QAction *>{d.Localizar1});
}

void PesquisaGlobal5ReportTest::parametersStartAtTheirDefaults()
{
    const TParametrosPesquisa &p = m_dialog->parametrosPesquisa;
    QCOMPARE(p.Sql, QString());
    // ResultField and DefaultField count the statement's fields from 1 and skip SEL. With the
    // usual statements 1 is "Código" and 2 is "Descrição", in single and multiple mode alike.
    QCOMPARE(p.ResultField, 1);
    QCOMPARE(p.DefaultField, 2);
    QCOMPARE(p.DefaultOperator, 3);
    QCOMPARE(p.nomeCampoAtivo, QString());
    QCOMPARE(p.Style, pgWordSearch);
    QCOMPARE(p.utilizaMultiplasSelecao, false);
}

void PesquisaGlobal5ReportTest::typingEnablesLocalizar()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    // The dialog isn't opened here, so the change of the text is the only thing that can switch
    // the button on and off again.
    QTest::keyClicks(d.Word_Search, QStringLiteral("po"));
    QVERIFY(d.B_Localiza->isEnabled());
    d.Word_Search->clear();
    QVERIFY(!d.B_Localiza->isEnabled());
}

void PesquisaGlobal5ReportTest::columnsFollowTheCall_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nomeCampoAtivo");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("activeField");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("stretched");
    QTest::addColumn<QString>("entries"); // of the column list

    // The expected texts have the form visibleColumns builds. The flag column must not appear in
    // them, although it is bound to a field whenever the statement has a flag.
    const QString cols = QStringLiteral("cxGrid1DBTableView1Column2=Código,cxGrid1DBTableView1Column3=Descrição");
    const QString unit = QStringLiteral(",cxGrid1DBTableView1Column4=Unidade");
    QTest::newRow("multiple, flag found in the statement") << true << statement(true) << ""
                                                           << "grdColunSelecionado=," + cols << "ATIVO" << "40,20,10"
                                                           << true << "Código|Descrição";
    QTest::newRow("single, flag found in the statement") << false << statement(false) << "" << cols << "ATIVO"
                                                         << "40,20,10" << true << "Código|Descrição";
    // The field is called SITUACAO here, so the dialog can't find it under the name ATIVO and
    // depends on the caller's nomeCampoAtivo.
    QTest::newRow("multiple, flag named by the caller")
        << true << statement(true, QStringLiteral("SITUACAO")) << "SITUACAO" << "grdColunSelecionado=," + cols
        << "SITUACAO" << "40,20,10" << true << "Código|Descrição";
    // With no flag there is nothing to filter on, so the two inactive materials 50 and 30 are
    // listed from the start and the panel with the state boxes stays hidden.
    QTest::newRow("multiple, no flag") << true << statement(true, QString()) << "" << "grdColunSelecionado=," + cols
                                       << "" << "50,40,30,20,10" << true << "Código|Descrição";
    QTest::newRow("single, no flag") << false << statement(false, QString()) << "" << cols << ""
                                     << "50,40,30,20,10" << true << "Código|Descrição";
    // SEL and three fields: four entries, fitted to their content.
    QTest::newRow("multiple, four entries") << true << statement(true, QStringLiteral("ATIVO"), true) << ""
                                            << "grdColunSelecionado=," + cols + unit << "ATIVO" << "40,20,10"
                                            << false << "Código|Descrição|Unidade";
    // Three fields without SEL still stretch, even though the statement also has the flag. The
    // flag therefore doesn't count: this row has three entries, while the same fields plus SEL
    // make four and are no longer stretched.
    QTest::newRow("single, three fields") << false << statement(false, QStringLiteral("ATIVO"), true) << ""
                                          << cols + unit << "ATIVO" << "40,20,10" << true
                                          << "Código|Descrição|Unidade";
}

void PesquisaGlobal5ReportTest::columnsFollowTheCall()
{
    QFETCH(bool, multi);
    QFETCH(QString, sql);
    QFETCH(QString, nomeCampoAtivo);
    QFETCH(QString, columns);
    QFETCH(QString, activeField);
    QFETCH(QString, rows);
    QFETCH(bool, stretched);
    QFETCH(QString, entries);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    d.parametrosPesquisa.nomeCampoAtivo = nomeCampoAtivo;
    QString shown, listedRows, ativo, combo, operador;
    // The start values of ativoHidden, mode and, for multiple selection, checkWidth differ from
    // what is expected, so the test also fails if the action never runs.
    bool ativoHidden = false, activePanel = false, markingPanel = false, checkHidden = false;
    QHeaderView::ResizeMode mode = QHeaderView::Custom;
    int checkWidth = 0;
    const Chosen chosen = open(multi, sql, [&](QDialog &) {
        // Section 1 is the first data column and is shown in both modes, unlike the check-box
        // column at 0, which single mode hides.
        mode = d.cxGrid1->horizontalHeader()->sectionResizeMode(1);
        checkWidth = d.cxGrid1->columnWidth(0);
        shown = visibleColumns(d);
        listedRows = listed(d);
        ativo = d.cxGrid1->column(10).fieldName;
        ativoHidden = d.cxGrid1->isColumnHidden(10);
        checkHidden = d.cxGrid1->isColumnHidden(0);
        // Entries and current choice are folded into one text, for example
        // "Código|Descrição>Descrição". SEL and the flag must be missing from the entries, and
        // DefaultField 2 selects "Descrição".
        combo = items(d.ComboBox1).join(u'|') + u'>' + d.ComboBox1->currentText();
        operador = d.ComboBox2->currentText();
        activePanel = d.pnlAtivo->isVisible();
        markingPanel = d.pnlMultiplasSelecao->isVisible();
        d.B_Cancela->click();
    });
    QVERIFY(!chosen);
    QCOMPARE(shown, columns);
    QCOMPARE(listedRows, rows);
    QCOMPARE(ativo, activeField);
    QVERIFY(ativoHidden);
    QCOMPARE(checkHidden, !multi);
    QCOMPARE(combo, entries + QStringLiteral(">Descrição"));
    QCOMPARE(mode, stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
    // A hidden section reports width 0, so the 41 set for the check-box column can be compared
    // only when that column is shown.
    if (multi)
        QCOMPARE(checkWidth, 41);
    QCOMPARE(operador, QStringLiteral("Contendo"));
    QCOMPARE(activePanel, !activeField.isEmpty());
    QCOMPARE(markingPanel, multi);
}

void PesquisaGlobal5ReportTest::activeAndInactiveRows_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("expected");
    // The current row (the first) is drawn white on navy whatever its state.
    QTest::newRow("multiple, on opening") << true << QStringList{} << "40:s,20:k,10:k";
    QTest::newRow("single, on opening") << false << QStringList{} << "40:s,20:k,10:k";
    // Ticking Inativos searches again, and the new first row becomes current. Material 50 is
    // inactive but drawn as current, so 30 is the row that shows the red of inactive ones.
    QTest::newRow("multiple, Inativos too") << true << QStringList{"chkInativos"} << "50:s,40:k,30:r,20:k,10:k";
    QTest::newRow("single, Inativos too") << false << QStringList{"chkInativos"} << "50:s,40:k,30:r,20:k,10:k";
    // The order of the clicks matters: Inativos is ticked before Ativos is cleared. The reverse
    // order would pass through a state with neither box checked, which shows a message and
    // searches nothing.
    QTest::newRow("Inativos only") << true << QStringList{"chkInativos", "chkAtivos"} << "50:s,30:r";
    QTest::newRow("Ativos again") << true << QStringList{"chkInativos", "chkAtivos", "chkAtivos", "chkInativos"}
                                  << "40:s,20:k,10:k";
}

void PesquisaGlobal5ReportTest::activeAndInactiveRows()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, clicks);
    QFETCH(QString, expected);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    QString seen;
    const Chosen chosen = open(multi, statement(multi), [&](QDialog &dialog) {
        for (const QString &name : clicks)
            dialog.findChild<QCheckBox *>(name)->click();
        seen = colours(d);
        d.B_Cancela->click();
    });
    QVERIFY(!chosen);
    QCOMPARE(seen, expected);
    // No click sequence in the data clears both boxes at once, so no message may have appeared.
    QVERIFY(m_ui->messages().shown().isEmpty());
}

void PesquisaGlobal5ReportTest::noStateCheckedShowsTheMessageAndKeepsTheGrid()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    QString before, after, afterF3;
    QStringList sqlBefore, sqlAfter;
    bool stillOpen = false;
    const Chosen chosen = open(true, statement(true), [&](QDialog &dialog) {
        // Row 20 is made current first. A new search would move the current row back to 40, so the
        // colours reveal a query that ran again even when it lists the same codes.
        clickCell(d, QStringLiteral("20"), 2);
        before = listed(d) + u'|' + colours(d);
        sqlBefore = d.Query.sql();
        d.chkAtivos->click(); // neither box is checked now
        after = listed(d) + u'|' + colours(d);
        sqlAfter = d.Query.sql();
        // The explicit search has to meet the same refusal as the click on the box, which is why
        // the message is expected twice below.
        d.Pesquisar1->trigger();
        afterF3 = listed(d) + u'|' + colours(d);
        stillOpen = dialog.isVisible();
        d.B_Cancela->click();
    });
    QVERIFY(!chosen);
    QCOMPARE(before, QStringLiteral("40,20,10|40:k,20:s,10:k"));
    QCOMPARE(after, before);
    QCOMPARE(afterF3, before);
    QCOMPARE(sqlAfter, sqlBefore);
    QVERIFY(stillOpen);
    const QString message = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    QCOMPARE(m_ui->messages().texts(), (QStringList{message, message}));
    QCOMPARE(m_ui->messages().shown().first().kind, MessageKind::Information);
}

void PesquisaGlobal5ReportTest::searchStatementText_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("caseRadio");
    QTest::addColumn<int>("operador");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QStringList>("tail");

    const QString upper = QStringLiteral("WHERE Upper(\"Descrição\") LIKE :WordSearch");
    // The filter is the last line, behind the ORDER BY marker. That marker is an SQL comment, so
    // the AND still continues the WHERE condition. An empty search word gives "%%", which matches
    // every name.
    QTest::newRow("on opening") << "ATIVO" << QStringList{} << "RadioMaiuscula" << 2 << "" << upper << "%%"
                                << QStringList{" AND ATIVO = 1 "};
    // With both states checked the filter line is still written but empty, hence a list with one
    // empty text. Without a flag, as in the "no flag" row, the line is missing altogether.
    QTest::newRow("both states") << "ATIVO" << QStringList{"chkInativos"} << "RadioMaiuscula" << 2 << "sext"
                                 << upper << "%SEXT%" << QStringList{""};
    QTest::newRow("inactive only") << "ATIVO" << QStringList{"chkInativos", "chkAtivos"} << "RadioMaiuscula" << 2
                                   << "a" << upper << "%A%" << QStringList{" AND ATIVO = 0 "};
    QTest::newRow("no flag") << "" << QStringList{} << "RadioMaiuscula" << 2 << "" << upper << "%%" << QStringList{};
    // The word is trimmed and lowered to match the Lower() around the column, and "Iniciado" adds
    // a wildcard at the end only: " PoR " becomes "por%".
    QTest::newRow("lower case, starts with") << "ATIVO" << QStringList{} << "RadioMinuscula" << 0 << " PoR "
                                             << "WHERE Lower(\"Descrição\") LIKE :WordSearch" << "por%"
                                             << QStringList{" AND ATIVO = 1 "};
    // A comparison operator binds the word as typed, without wildcards, and "Idêntico" leaves out
    // the case function around the column.
    QTest::newRow("exact, greater than") << "ATIVO" << QStringList{} << "RadioIdentico" << 6 << "Porca"
                                         << "WHERE \"Descrição\" > :WordSearch" << "Porca"
                                         << QStringList{" AND ATIVO = 1 "};
}

// The statement after the searches of the row: the caller's one rebuilt with the last
// condition only, the active line at the very end.
void PesquisaGlobal5ReportTest::searchStatementText()
{
    QFETCH(QString, flag);
    QFETCH(QStringList, clicks);
    QFETCH(QString, caseRadio);
    QFETCH(int, operador);
    QFETCH(QString, word);
    QFETCH(QString, condition);
    QFETCH(QString, bound);
    QFETCH(QStringList, tail);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    const QString sql = statement(true, flag);
    QStringList text;
    QString value;
    // The outcome of the call isn't compared, since it varies with the row: "por%" matches just
    // Porca sextavada, and a single listed row closes the dialog with OK before Cancela is
    // clicked.
    open(true, sql, [&](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(caseRadio)->setChecked(true);
        d.ComboBox2->setCurrentIndex(operador);
        d.Word_Search->setText(word);
        // The search runs once with the default states, then each click on a box searches again.
        // The text read afterwards must hold one condition, which shows that the statement is
        // rebuilt and not appended to.
        d.Pesquisar1->trigger();
        for (const QString &name : clicks)
            dialog.findChild<QCheckBox *>(name)->click();
        text = d.Query.sql();
        value = d.Query.params().value(QStringLiteral("WordSearch")).toString();
        d.B_Cancela->click();
    });
    // The caller's statement is wrapped as the derived table T, so its aliases become real
    // columns. That is what allows the condition to name "Descrição" and the filter to name ATIVO.
    const QStringList expected = QStringList{QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
                                             QStringLiteral("/* Clausula WHERE */"), condition,
                                             QStringLiteral("/* Clausula ORDER BY */")}
                                 + tail;
    QCOMPARE(text, expected);
    QCOMPARE(value, bound);
    QVERIFY(!d.Query.isActive()); // closed at the end of the call
}

void PesquisaGlobal5ReportTest::multipleSelectionResult_data()
{
    QTest::addColumn<int>("resultField");
    QTest::addColumn<QStringList>("checkClicks");
    QTest::addColumn<QString>("doubleClicked");
    QTest::addColumn<QStringList>("expected");

    // OK with several rows and no mark returns an empty list, not the current row. In multiple
    // mode the current row counts only when it is double clicked or is the only one listed.
    QTest::newRow("several rows, none marked") << 1 << QStringList{} << "" << QStringList{};
    // Marks are set on 10 first and then on 40, but the result follows the list, so 40 comes
    // first.
    QTest::newRow("marked rows in query order") << 1 << QStringList{"10", "40"} << "" << QStringList{"40", "10"};
    QTest::newRow("marked twice is unmarked") << 1 << QStringList{"40", "10", "40"} << "" << QStringList{"10"};
    QTest::newRow("double click returns every marked row")
        << 1 << QStringList{"10"} << "20" << QStringList{"20", "10"};
    QTest::newRow("double click alone") << 1 << QStringList{} << "40" << QStringList{"40"};
    // A double click must leave an existing mark in place. If it toggled the mark, 40 would be
    // missing from the result.
    QTest::newRow("double click on a marked row") << 1 << QStringList{"40"} << "40" << QStringList{"40"};
    QTest::newRow("second field") << 2 << QStringList{"20", "40"} << ""
                                  << QStringList{"Rebite de alumínio", "Porca sextavada"};
}

void PesquisaGlobal5ReportTest::multipleSelectionResult()
{
    QFETCH(int, resultField);
    QFETCH(QStringList, checkClicks);
    QFETCH(QString, doubleClicked);
    QFETCH(QStringList, expected);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    d.parametrosPesquisa.ResultField = resultField;
    const Chosen chosen = open(true, statement(true), [&](QDialog &) {
        for (const QString &code : checkClicks)
            clickCell(d, code, 0);
        // The double click closes the dialog by itself, so no OK follows. It goes to column 2,
        // because in column 0 its first click would already toggle the mark.
        if (doubleClicked.isEmpty())
            d.B_OK->click();
        else
            doubleClickCell(d, doubleClicked, 2);
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, expected);
}

void PesquisaGlobal5ReportTest::oneListedRowIsReturnedUnmarked_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");

    // This statement has no flag and yields one row without a search, so the dialog has to close
    // while it is still being shown.
    const QString onlyRebite = QStringLiteral("SELECT 0 SEL, codigo_material \"Código\", nome \"Descrição\" "
                                              "FROM korva_mat.material WHERE codigo_material = 40");
    // "parafuso" matches only material 10. In multiple mode an unmarked row would normally not be
    // returned, so this is the exception for a list of one.
    QTest::newRow("found by a search") << true << statement(true) << "parafuso" << QStringList{"10"};
    QTest::newRow("single, found by a search") << false << statement(false) << "parafuso" << QStringList{"10"};
    QTest::newRow("the only row on opening") << true << onlyRebite << "" << QStringList{"40"};
}

// One row listed closes the dialog with OK at once: the row comes back unmarked.
void PesquisaGlobal5ReportTest::oneListedRowIsReturnedUnmarked()
{
    QFETCH(bool, multi);
    QFETCH(QString, sql);
    QFETCH(QString, word);
    QFETCH(QStringList, expected);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    bool openAfterSearch = true;
    const Chosen chosen = open(multi, sql, [&](QDialog &dialog) {
        if (!word.isEmpty()) {
            d.Word_Search->setText(word);
            d.B_Localiza->click();
        } else {
            // After B_Localiza the dialog is closed as soon as the click returns. On opening the
            // close is queued, and the scripted action runs in place of the modal loop, so the
            // events have to be processed by hand.
            QCoreApplication::processEvents(); // the close asked for while showing
        }
        openAfterSearch = dialog.isVisible();
    });
    QVERIFY(!openAfterSearch);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, expected);
}

// With the real modal loop the close asked for while showing happens once the loop
// runs. The watchdog only keeps a dialog that fails to close from hanging the test.
void PesquisaGlobal5ReportTest::oneRowAtOpeningClosesInTheRealModalLoop()
{
    UiServices real;
    // Declared after the services it refers to, so it is destroyed before them when the test ends.
    UiServices::Installation installed(real);
    TF_PesquisaGlobal5Report &d = *m_dialog;
    LateRejecter watchdog(d);
    d.parametrosPesquisa.Sql = QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" "
                                              "FROM korva_mat.material WHERE nome LIKE 'Porca%'");
    d.parametrosPesquisa.ResultField = 2;
    // Open is called directly, because the helper would queue an action with the scripted
    // services, and this call has to run under the real ones. Single mode applies by default, so
    // the statement needs no SEL.
    const Chosen chosen = d.Open();
    QVERIFY(!watchdog.fired());
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QStringList{QStringLiteral("Porca sextavada")});
    QVERIFY(!d.isVisible());
}

void PesquisaGlobal5ReportTest::markingButtons_data()
{
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("result");

    QTest::newRow("mark all") << QStringList{} << "b_SelecionarTodos" << "50:1,40:1,30:1,20:1,10:1"
                              << QStringList{"50", "40", "30", "20", "10"};
    // A row that is already marked has to stay marked. If the button toggled instead, 30 would end
    // as 0 and drop out of the result.
    QTest::newRow("mark all, some marked") << QStringList{"30"} << "b_SelecionarTodos" << "50:1,40:1,30:1,20:1,10:1"
                                           << QStringList{"50", "40", "30", "20", "10"};
    QTest::newRow("unmark all") << QStringList{"50", "20"} << "b_DesmarcarTodos" << "50:0,40:0,30:0,20:0,10:0"
                                << QStringList{};
    // With 50 and 20 marked, inverting leaves 40, 30 and 10, again in list order.
    QTest::newRow("invert") << QStringList{"50", "20"} << "b_InverterSelecao" << "50:0,40:1,30:1,20:0,10:1"
                            << QStringList{"40", "30", "10"};
    QTest::newRow("invert, none marked") << QStringList{} << "b_InverterSelecao" << "50:1,40:1,30:1,20:1,10:1"
                                         << QStringList{"50", "40", "30", "20", "10"};
}

void PesquisaGlobal5ReportTest::markingButtons()
{
    QFETCH(QStringList, marked);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(QStringList, result);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    QString seen;
    // The two start values differ, so the comparison of the current rows can't succeed by accident
    // if the action doesn't run.
    int currentBefore = -1, currentAfter = -2;
    const Chosen chosen = open(true, statement(true), [&](QDialog &dialog) {
        // Comes first because 50 and 30 aren't listed on opening; clickCell would throw for them.
        d.chkInativos->click();
        for (const QString &code : marked)
            clickCell(d, code, 0);
        // Makes 30 current without touching its mark. In the list 50,40,30,20,10 that is row 2.
        // The buttons walk over all rows, and the user's position must be the same afterwards.
        clickCell(d, QStringLiteral("30"), 2);
        currentBefore = d.cxGrid1->tableModel().currentRow();
        dialog.findChild<QToolButton *>(button)->click();
        seen = marks(d);
        currentAfter = d.cxGrid1->tableModel().currentRow();
        d.B_OK->click();
    });
    QCOMPARE(seen, expected);
    QCOMPARE(currentBefore, 2);
    QCOMPARE(currentAfter, currentBefore);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, result);
}

void PesquisaGlobal5ReportTest::singleModeReturnsTheCurrentRow_data()
{
    QTest::addColumn<int>("resultField");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<QStringList>("expected");

    // With no click at all, the first listed row is current after opening. Inactive rows are left
    // out, so that is 40 and not 50.
    QTest::newRow("first row as listed") << 1 << "" << false << QStringList{"40"};
    QTest::newRow("clicked row") << 1 << "20" << false << QStringList{"20"};
    QTest::newRow("second field") << 2 << "10" << false << QStringList{"Parafuso sextavado"};
    QTest::newRow("double click") << 1 << "10" << true << QStringList{"10"};
}

void PesquisaGlobal5ReportTest::singleModeReturnsTheCurrentRow()
{
    QFETCH(int, resultField);
    QFETCH(QString, clicked);
    QFETCH(bool, byDoubleClick);
    QFETCH(QStringList, expected);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    d.parametrosPesquisa.ResultField = resultField;
    const Chosen chosen = open(false, statement(false), [&](QDialog &) {
        if (byDoubleClick) {
            doubleClickCell(d, clicked, 2);
            return;
        }
        if (!clicked.isEmpty())
            clickCell(d, clicked, 1);
        d.B_OK->click();
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, expected);
}

void PesquisaGlobal5ReportTest::okOnAnEmptyGrid_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("expected");
    // With no row to read, single mode still returns one entry, an empty text, while multiple mode
    // returns no entry. Both count as OK, so a caller can tell them from a cancelled call.
    QTest::newRow("single: one empty text") << false << QStringList{QString()};
    QTest::newRow("multiple: an empty list") << true << QStringList{};
}

void PesquisaGlobal5ReportTest::okOnAnEmptyGrid()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, expected);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    int rows = -1;
    const Chosen chosen = open(multi, statement(multi), [&](QDialog &) {
        d.Word_Search->setText(QStringLiteral("nada disso"));
        d.B_Localiza->click();
        rows = d.cxGrid1->tableModel().rowCount();
        // click also works on a button in a hidden panel, so this step runs in single mode too and
        // must do no harm there.
        d.b_SelecionarTodos->click(); // nothing to mark
        d.B_OK->click();
    });
    QCOMPARE(rows, 0);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, expected);
}

void PesquisaGlobal5ReportTest::cancelReturnsNothing_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QString>("how");
    QTest::newRow("B_Cancela, multiple") << true << "B_Cancela";
    QTest::newRow("B_Cancela, single") << false << "B_Cancela";
    QTest::newRow("Cancela1") << true << "Cancela1";
}

void PesquisaGlobal5ReportTest::cancelReturnsNothing()
{
    QFETCH(bool, multi);
    QFETCH(QString, how);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    const Chosen chosen = open(multi, statement(multi), [&](QDialog &dialog) {
        // Everything is marked first, so there is a selection that cancelling has to throw away.
        d.b_SelecionarTodos->click();
        // The name is looked up as a button first; "Cancela1" is an action, so the search gives
        // null and the action is triggered instead.
        if (auto *button = dialog.findChild<QToolButton *>(how))
            button->click();
        else
            dialog.findChild<QAction *>(how)->trigger();
    });
    QVERIFY(!chosen.has_value());
}

void PesquisaGlobal5ReportTest::parametersAreResetOnEveryWayOut_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("resultField");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("error");

    QTest::newRow("OK") << statement(true) << 2 << "B_OK" << "";
    QTest::newRow("Cancel") << statement(true) << 2 << "B_Cancela" << "";
    // The unknown field nada makes the database refuse the caller's own statement. Open then
    // throws before the dialog asks for a response, so the row names no button.
    QTest::newRow("statement refused") << QStringLiteral("SELECT 0 SEL, nada FROM korva_mat.material") << 1 << ""
                                       << "database";
    // The dialog opens normally here, and the error is raised after OK, when field 7 is looked for
    // in a statement with far fewer fields.
    QTest::newRow("no such result column") << statement(true) << 7 << "B_OK" << "korva";
}

void PesquisaGlobal5ReportTest::parametersAreResetOnEveryWayOut()
{
    QFETCH(QString, sql);
    QFETCH(int, resultField);
    QFETCH(QString, button);
    QFETCH(QString, error);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    TParametrosPesquisa &p = d.parametrosPesquisa;
    p.Sql = sql;
    p.ResultField = resultField;
    // These values all differ from the defaults (field 2, operator 3, no flag name, pgWordSearch,
    // single selection), so a parameter that isn't reset makes the comparison below fail.
    p.DefaultField = 1;
    p.DefaultOperator = 1;
    p.nomeCampoAtivo = QStringLiteral("ATIVO");
    p.Style = pgSingle;
    p.utilizaMultiplasSelecao = true;
    // A step is queued only if the dialog gets as far as waiting for one. Otherwise it would be
    // left over, fail the pendingSteps check and answer the next call.
    if (!button.isEmpty())
        m_ui->modal().respond(QDialog::Rejected, ScriptedModalService::clickButton(button));
    QString raised;
    try {
        // The errors are caught here to name which kind left Open. The reset of the parameters and
        // the closing of the query have to hold for a thrown error just as for OK and Cancel.
        d.Open();
    } catch (const db::DatabaseError &) {
        raised = QStringLiteral("database");
    } catch (const EKorvaError &) {
        raised = QStringLiteral("korva");
    }
    QCOMPARE(raised, error);
    QVERIFY(p == TParametrosPesquisa());
    QVERIFY(!d.Query.isActive());
    QCOMPARE(m_ui->modal().pendingSteps(), 0);

    // The dialog serves the next call as usual.
    const Chosen next = open(false, statement(false), ScriptedModalService::clickButton(QStringLiteral("B_OK")));
    QVERIFY(next.has_value());
    QCOMPARE(*next, QStringList{QStringLiteral("40")});
}

// A search the database refuses while the dialog is up goes to the error handler;
// the dialog stays open with the query closed, and the next search recovers.
void PesquisaGlobal5ReportTest::refusedSearchIsReportedAndTheDialogStays()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    // The wrapped statement now ends in a filter on SEM_COLUNA. The caller's own statement is
    // valid, so the refusal comes from the search made while showing, and it is reported as a
    // message instead of thrown to the caller.
    d.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("SEM_COLUNA"); // not in the statement
    bool openAfterShow = false, activeAfterShow = true;
    QString afterFix;
    const Chosen chosen = open(true, statement(true), [&](QDialog &dialog) {
        openAfterShow = dialog.isVisible();
        activeAfterShow = d.Query.isActive();
        d.chkInativos->click(); // both boxes: no line on the missing column
        afterFix = listed(d);
        d.B_Cancela->click();
    });
    QVERIFY(!chosen);
    QVERIFY(openAfterShow);
    QVERIFY(!activeAfterShow);
    // One message in total: the search after the click on Inativos succeeds and adds none.
    QCOMPARE(m_ui->messages().shown().size(), 1);
    QCOMPARE(m_ui->messages().shown().first().kind, MessageKind::Error);
    QCOMPARE(afterFix, QStringLiteral("50,40,30,20,10"));
    QVERIFY(d.parametrosPesquisa == TParametrosPesquisa());
}

void PesquisaGlobal5ReportTest::searchTextAndCaseModeStayForTheNextCall()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    open(true, statement(true), [&](QDialog &) {
        d.RadioMinuscula->setChecked(true);
        // "sextav" matches 20 and 10, two rows, so neither this call nor the next one closes by
        // itself.
        d.Word_Search->setText(QStringLiteral("sextav"));
        d.chkInativos->click();
        d.B_Cancela->click();
    });
    QString text, selected, rows;
    // The start values are the opposite of what is expected, so a second action that doesn't run
    // can't pass.
    bool inativos = true, ativos = false, minusculas = false, focused = false;
    open(true, statement(true), [&](QDialog &) {
        text = d.Word_Search->text();
        selected = d.Word_Search->selectedText();
        focused = d.focusWidget() == d.Word_Search;
        minusculas = d.RadioMinuscula->isChecked();
        ativos = d.chkAtivos->isChecked();
        inativos = d.chkInativos->isChecked();
        // Unlike the text and the case mode, the state boxes go back to active rows only. 20 and
        // 10 are listed without a click on the search button; with an empty word 40 would be there
        // too.
        rows = listed(d);
        d.B_Cancela->click();
    });
    QCOMPARE(text, QStringLiteral("sextav"));
    QCOMPARE(selected, QStringLiteral("sextav"));
    QVERIFY(focused);
    QVERIFY(minusculas);
    QVERIFY(ativos);
    QVERIFY(!inativos);
    QCOMPARE(rows, QStringLiteral("20,10")); // the search ran on showing
}

void PesquisaGlobal5ReportTest::enterInTheSearchText_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("focus");
    // Return in the search text must start a search and not close the dialog. "sextav" leaves two
    // rows, so the list of one doesn't close it either.
    QTest::newRow("several rows: the focus stays") << "sextav" << "20,10" << "Word_Search";
    QTest::newRow("no row: the focus goes to the grid") << "xyz" << "" << "cxGrid1";
}

void PesquisaGlobal5ReportTest::enterInTheSearchText()
{
    QFETCH(QString, word);
    QFETCH(QString, rows);
    QFETCH(QString, focus);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    QString seen, focused;
    bool stillOpen = false;
    const Chosen chosen = open(true, statement(true), [&](QDialog &dialog) {
        // Key shortcuts and QApplication::focusWidget need an active window, so this has to come
        // before focus is set and keys are sent.
        activate(dialog);
        d.Word_Search->setFocus();
        QTest::keyClicks(d.Word_Search, word);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        seen = listed(d);
        // Read before Cancela is clicked, since closing the dialog takes the focus away. It can be
        // null, and then an empty name is compared.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        stillOpen = dialog.isVisible();
        d.B_Cancela->click();
    });
    QVERIFY(!chosen);
    QVERIFY(stillOpen);
    QCOMPARE(seen, rows);
    QCOMPARE(focused, focus);
}

void PesquisaGlobal5ReportTest::f3Searches()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    QString seen;
    open(false, statement(false), [&](QDialog &dialog) {
        activate(dialog);
        d.Word_Search->setText(QStringLiteral("sextav"));
        // The focus is moved out of the search text, so the test shows that F3 works from the grid
        // as well.
        d.cxGrid1->setFocus();
        QTest::keyClick(d.cxGrid1, Qt::Key_F3);
        seen = listed(d);
        d.B_Cancela->click();
    });
    QCOMPARE(seen, QStringLiteral("20,10"));
}

void PesquisaGlobal5ReportTest::enterElsewhereClosesWithOk_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("grid") << "cxGrid1";
    QTest::newRow("column list") << "ComboBox1";
    // Return on the box must close the dialog and not tick it. Ticking would search again and make
    // 50 the current row instead of 20.
    QTest::newRow("check box") << "chkInativos";
}

void PesquisaGlobal5ReportTest::enterElsewhereClosesWithOk()
{
    QFETCH(QString, control);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    const Chosen chosen = open(false, statement(false), [&](QDialog &dialog) {
        activate(dialog);
        // Row 20 isn't the first one, so the result shows that the current row is returned and
        // that no new search moved it.
        clickCell(d, QStringLiteral("20"), 1);
        auto *widget = dialog.findChild<QWidget *>(control);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QStringList{QStringLiteral("20")});
}

void PesquisaGlobal5ReportTest::escapeCancels()
{
    TF_PesquisaGlobal5Report &d = *m_dialog;
    int result = -1;
    const Chosen chosen = open(true, statement(true), [&](QDialog &dialog) {
        activate(dialog);
        d.b_SelecionarTodos->click();
        // Escape is sent from the text field, where the user normally is, to show that the field
        // doesn't keep the key for itself.
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Escape);
        result = dialog.result();
    });
    QVERIFY(!chosen);
    QCOMPARE(result, int(QDialog::Rejected));
}

void PesquisaGlobal5ReportTest::nothingIsWrittenToTheDatabase_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("multiple") << true;
    QTest::newRow("single") << false;
}

void PesquisaGlobal5ReportTest::nothingIsWrittenToTheDatabase()
{
    QFETCH(bool, multi);

    TF_PesquisaGlobal5Report &d = *m_dialog;
    const QString before = materialTable();
    const Chosen chosen = open(multi, statement(multi), [&](QDialog &) {
        d.chkInativos->click();
        d.b_SelecionarTodos->click();
        d.b_InverterSelecao->click();
        // Marking all and then inverting leaves no row marked. In multiple mode 30 is then marked
        // by hand and 50 is added by the double click, giving 50,30; single mode returns just the
        // double-clicked 50.
        if (multi)
            clickCell(d, QStringLiteral("30"), 0);
        doubleClickCell(d, QStringLiteral("50"), 2);
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, (multi ? QStringList{"50", "30"} : QStringList{"50"}));
    QCOMPARE(materialTable(), before);
    // Comparing with the literal text as well rules out that two empty or wrong snapshots count as
    // unchanged.
    QCOMPARE(before, QStringLiteral("10|Parafuso sextavado|UN;20|Porca sextavada|UN;30|Arruela lisa|INA;"
                                    "40|Rebite de alumínio|UN;50|Prego antigo|INA"));
}

// The macro builds a main function with the application object the widgets need. The class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(PesquisaGlobal5ReportTest)
#include "tst_pesquisaglobal5report.moc"

#include "Abort.h"
#include "C_Form5.h"
#include "DataSource.h"
#include "DbGrid.h"
#include "FormFactory.h"
#include "HandlerGuard.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SampleProducts.h"
#include "SampleWidgets.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"
#include "SpeedButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace korva;
using namespace korva::forms;
using namespace korva::ui;
using korva::test::addNamed;
using korva::test::gridColumn;
using korva::test::showActive;

namespace {

// A window as the module's screens build them: an edit box, a check box, a combo
// box, a multi-line text box and a grid, in that tab order, then a last edit box.
class SampleForm : public TF_Single_Form5 {
public:
    explicit SampleForm(db::DataSource *source = nullptr)
    {
        setObjectName(QStringLiteral("F_Sample"));
        auto *layout = new QVBoxLayout(ClientArea);
        edtCodigo = addNamed<QLineEdit>(ClientArea, layout, QStringLiteral("edtCodigo"));
        chkAtivo = addNamed<QCheckBox>(ClientArea, layout, QStringLiteral("chkAtivo"));
        cmbTipo = addNamed<QComboBox>(ClientArea, layout, QStringLiteral("cmbTipo"));
        cmbTipo->addItems({QStringLiteral("M"), QStringLiteral("G")});
        memObs = addNamed<QPlainTextEdit>(ClientArea, layout, QStringLiteral("memObs"));
        DBGrid1 = addNamed<DbGrid>(ClientArea, layout, QStringLiteral("DBGrid1"));
        edtUltimo = addNamed<QLineEdit>(ClientArea, layout, QStringLiteral("edtUltimo"));
        if (source) {
            DBGrid1->setColumns({gridColumn(QStringLiteral("ID")), gridColumn(QStringLiteral("NOME")),
                                 gridColumn(QStringLiteral("TIPO"))});
            DBGrid1->setDataSource(source);
        }
        resize(500, 500);
    }

    void FormCreate() override
    {
        TF_Single_Form5::FormCreate();
        ++creations;
    }

    QLineEdit *edtCodigo;
    QCheckBox *chkAtivo;
    QComboBox *cmbTipo;
    QPlainTextEdit *memObs;
    DbGrid *DBGrid1;
    QLineEdit *edtUltimo;
    int creations = 0;
};

// A descendant that extends the exit handler, calling the base first.
class ExtendingForm : public SampleForm {
public:
    void B_SairClick() override
    {
        calls << QStringLiteral("base");
        TF_Single_Form5::B_SairClick();
        calls << QStringLiteral("own");
    }
    QStringList calls;
};

// A descendant whose exit handler refuses to close.
class RefusingForm : public SampleForm {
public:
    explicit RefusingForm(bool silently) : m_silently(silently) {}
    void B_SairClick() override
    {
        if (m_silently)
            throw Abort();
        throw std::runtime_error("Existem alterações pendentes");
    }

private:
    bool m_silently;
};

} // namespace

class SingleForm5Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndNames();
    void toolBarCaptionsAreWhole_data();
    void toolBarCaptionsAreWhole();
    void enterMovesToTheNextControl_data();
    void enterMovesToTheNextControl();
    void enterInAMultiLineBoxStartsANewLine();
    void otherCharactersReachTheControl();
    void enterInAPlainGridSelectsTheNextColumn_data();
    void enterInAPlainGridSelectsTheNextColumn();
    void enterInASuiteGridMovesToTheNextControl();
    void escapeClicksTheExitButton_data();
    void escapeClicksTheExitButton();
    void escapeRunsTheDescendantsOwnHandler();
    void escapeRunsAHandlerAttachedToTheButton();
    void escapeEndsAModalShowingWithCancel();
    void failingExitHandlerIsReportedAndTheWindowStays_data();
    void failingExitHandlerIsReportedAndTheWindowStays();
    void formCreateRunsOnceAfterConstruction();

private:
    std::unique_ptr<test::SampleProducts> m_fx;
};

void SingleForm5Test::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void SingleForm5Test::init()
{
    m_fx = std::make_unique<test::SampleProducts>(QStringLiteral("select id, nome, tipo from produto order by id"));
}

void SingleForm5Test::cleanup()
{
    m_fx.reset();
}

void SingleForm5Test::toolBarCaptionsAreWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << QStringLiteral("&Sair");
    QTest::newRow("accented and long") << QStringLiteral("&Manutenção Ágil");
}

// The glyph and the caption under it fit in the button, the button in the tool bar and
// the tool bar in its panel above the bevel, in the fonts this machine has (the design's
// 26-high buttons cut the captions' lower half).
void SingleForm5Test::toolBarCaptionsAreWhole()
{
    QFETCH(QString, caption);
    TF_Single_Form5 form;
    korva::ui::addSpeedButton(form.ToolBar1, QStringLiteral("B_Extra"), caption, QString(), QStyle::SP_FileIcon);
    showActive(form);
    const auto buttons = form.ToolBar1->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    QVERIFY(buttons.size() >= 2);
    for (const QToolButton *button : buttons) {
        if (!button->isVisible())
            continue; // the tool bar's own extension arrow
        QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(button->objectName()));
        QVERIFY2(form.ToolBar1->rect().contains(button->geometry()), qPrintable(button->objectName()));
        const QRect inPanel(button->mapTo(form.Panel_ToolBar, QPoint(0, 0)), button->size());
        QVERIFY2(inPanel.top() > form.Panel_TopToolBar->geometry().bottom(), qPrintable(button->objectName()));
        // Only the button's bottom frame line may lie under the bevel, as designed.
        QVERIFY2(inPanel.bottom() - 1 < form.Bevel_Panel->geometry().top(), qPrintable(button->objectName()));
    }
}

void SingleForm5Test::layoutAndNames()
{
    TF_Single_Form5 form;
    showActive(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    // Design sizes, or taller where the fonts at hand need taller tool-bar buttons.
    const int grown = korva::ui::speedButtonHeight() - 26;
    QVERIFY(grown >= 0);
    QCOMPARE(form.size(), QSize(398, 210)); // resizable: the client area gives the room
    QVERIFY(form.maximumWidth() > 398); // sizeable, unlike the global base
    QCOMPARE(form.findChild<QFrame *>(QStringLiteral("Panel_ToolBar"))->height(), 37 + grown);
    QCOMPARE(form.findChild<QFrame *>(QStringLiteral("Panel_TopToolBar"))->height(), 5);
    QCOMPARE(form.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->height(), 30 + grown);
    QCOMPARE(form.findChild<QFrame *>(QStringLiteral("Panel_Separator_1"))->width(), 1);
    const auto *bevel = form.findChild<QFrame *>(QStringLiteral("Bevel_Panel"));
    QCOMPARE(bevel->height(), 3);
    QCOMPARE(bevel->geometry().bottom(), form.Panel_ToolBar->height() - 1);
    const auto *exit = form.findChild<QToolButton *>(QStringLiteral("B_Sair"));
    QVERIFY(exit);
    QCOMPARE(exit->size(), QSize(65, 26 + grown));
    QCOMPARE(exit->text(), QStringLiteral("&Sair"));
    QCOMPARE(exit->toolTip(), QStringLiteral("Fechar a tela"));
    QVERIFY(exit->font().bold());
    QCOMPARE(form.ToolBar1->widgetForAction(form.ToolBar1->actions().first()), exit); // at the left end
    const auto *item = form.findChild<QAction *>(QStringLiteral("Sair1"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Sair"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_Escape));
    QVERIFY(form.findChild<QMenu *>(QStringLiteral("PopupMenu3"))->actions().contains(form.Sair1));

    TF_Global_Form5 global;
    QCOMPARE(global.size(), QSize(398, 210 + grown)); // fixed: the client area keeps its design room
    QCOMPARE(global.maximumSize(), QSize(398, 210 + grown));
    QCOMPARE(global.objectName(), QStringLiteral("F_Global_Form5"));
}

void SingleForm5Test::enterMovesToTheNextControl_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("edit-box") << "edtCodigo" << "chkAtivo";
    QTest::newRow("check-box") << "chkAtivo" << "cmbTipo";
    QTest::newRow("combo-box") << "cmbTipo" << "memObs";
}

void SingleForm5Test::enterMovesToTheNextControl()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    SampleForm form(&m_fx->source);
    showActive(form);
    auto *start = form.findChild<QWidget *>(from);
    start->setFocus();
    QSignalSpy returned(form.edtCodigo, &QLineEdit::returnPressed);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(returned.count(), 0); // the edit box never saw the key
    QCOMPARE(form.chkAtivo->isChecked(), false);
    QVERIFY(form.isVisible());
}

void SingleForm5Test::enterInAMultiLineBoxStartsANewLine()
{
    SampleForm form(&m_fx->source);
    showActive(form);
    form.memObs->setFocus();
    QTest::keyClicks(form.memObs, QStringLiteral("um"));
    QTest::keyClick(form.memObs, Qt::Key_Return);
    QTest::keyClicks(form.memObs, QStringLiteral("dois"));
    QVERIFY(form.memObs->hasFocus());
    QCOMPARE(form.memObs->toPlainText(), QStringLiteral("um\ndois"));
}

void SingleForm5Test::otherCharactersReachTheControl()
{
    SampleForm form(&m_fx->source);
    showActive(form);
    form.edtCodigo->setFocus();
    QTest::keyClicks(form.edtCodigo, QStringLiteral("12a"));
    QCOMPARE(form.edtCodigo->text(), QStringLiteral("12a"));
    QVERIFY(form.edtCodigo->hasFocus());
}

void SingleForm5Test::enterInAPlainGridSelectsTheNextColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("next");
    QTest::newRow("first-column") << 0 << 1;
    QTest::newRow("middle-column") << 1 << 2;
    QTest::newRow("last-column-wraps") << 2 << 0;
}

void SingleForm5Test::enterInAPlainGridSelectsTheNextColumn()
{
    QFETCH(int, column);
    QFETCH(int, next);
    SampleForm form(&m_fx->source);
    showActive(form);
    m_fx->query.moveTo(2);
    form.DBGrid1->setFocus();
    form.DBGrid1->setSelectedIndex(column);
    QSignalSpy activated(form.DBGrid1, &QAbstractItemView::activated);
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    QCOMPARE(form.DBGrid1->selectedIndex(), next);
    QCOMPARE(form.DBGrid1->currentIndex().row(), 1);
    QCOMPARE(m_fx->query.recNo(), 2);
    QVERIFY(form.DBGrid1->hasFocus());
    QCOMPARE(activated.count(), 1); // the grid still got the key
}

void SingleForm5Test::enterInASuiteGridMovesToTheNextControl()
{
    SampleForm form(&m_fx->source);
    form.DBGrid1->setKind(DbGrid::Kind::Suite);
    showActive(form);
    form.DBGrid1->setFocus();
    form.DBGrid1->setSelectedIndex(2);
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    QCOMPARE(form.DBGrid1->selectedIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), form.edtUltimo);
}

void SingleForm5Test::escapeClicksTheExitButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("edit-box") << "edtCodigo";
    QTest::newRow("multi-line-box") << "memObs";
    QTest::newRow("grid") << "DBGrid1";
    QTest::newRow("combo-box") << "cmbTipo";
}

void SingleForm5Test::escapeClicksTheExitButton()
{
    QFETCH(QString, focused);
    SampleForm form(&m_fx->source);
    showActive(form);
    auto *control = form.findChild<QWidget *>(focused);
    control->setFocus();
    QSignalSpy clicked(form.B_Sair, &QToolButton::clicked);
    QTest::keyClick(control, Qt::Key_Escape);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!form.isVisible());
}

void SingleForm5Test::escapeRunsTheDescendantsOwnHandler()
{
    ExtendingForm form;
    showActive(form);
    form.edtCodigo->setFocus();
    QTest::keyClick(form.edtCodigo, Qt::Key_Escape);
    QCOMPARE(form.calls, QStringList({QStringLiteral("base"), QStringLiteral("own")}));
    QVERIFY(!form.isVisible());
    form.calls.clear();
    showActive(form);
    QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    QCOMPARE(form.calls, QStringList({QStringLiteral("base"), QStringLiteral("own")}));
}

void SingleForm5Test::escapeRunsAHandlerAttachedToTheButton()
{
    SampleForm form;
    QStringList seen;
    connectGuarded(form.B_Sair, &QToolButton::clicked, &form, [&] { seen << form.edtCodigo->text(); });
    showActive(form);
    form.edtCodigo->setFocus();
    QTest::keyClicks(form.edtCodigo, QStringLiteral("7"));
    QTest::keyClick(form.edtCodigo, Qt::Key_Escape);
    QCOMPARE(seen, QStringList{QStringLiteral("7")});
}

void SingleForm5Test::escapeEndsAModalShowingWithCancel()
{
    SampleForm form;
    m_fx->ui.modal().runModal([](QDialog &d) {
        auto &f = static_cast<SampleForm &>(d);
        f.edtCodigo->setFocus();
        QTest::keyClick(f.edtCodigo, Qt::Key_Escape);
    });
    QCOMPARE(UiServices::current().modal().exec(form), int(QDialog::Rejected));
    QVERIFY(m_fx->ui.modal().failures().isEmpty());
}

void SingleForm5Test::failingExitHandlerIsReportedAndTheWindowStays_data()
{
    QTest::addColumn<bool>("silently");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("error") << false << QStringList{QStringLiteral("Existem alterações pendentes")};
    QTest::newRow("silent-abort") << true << QStringList();
}

void SingleForm5Test::failingExitHandlerIsReportedAndTheWindowStays()
{
    QFETCH(bool, silently);
    QFETCH(QStringList, shown);
    RefusingForm form(silently);
    showActive(form);
    form.edtCodigo->setFocus();
    QTest::keyClick(form.edtCodigo, Qt::Key_Escape);
    QCOMPARE(m_fx->ui.messages().texts(), shown);
    QVERIFY(form.isVisible());
}

void SingleForm5Test::formCreateRunsOnceAfterConstruction()
{
    auto made = createForm<SampleForm>(&m_fx->source);
    QCOMPARE(made->creations, 1);
    showActive(*made);
    QCOMPARE(made->creations, 1);

    SampleForm direct;
    QCOMPARE(direct.creations, 0);
    showActive(direct);
    QCOMPARE(direct.creations, 1);
    direct.hide();
    showActive(direct);
    QCOMPARE(direct.creations, 1);
}

QTEST_MAIN(SingleForm5Test)
#include "tst_singleform5.moc"

// The list of technical sheets: new, change and delete through the editor, the print
// marks, the tool bar in three languages, the actions with no rows. The report that
// "Imprime" starts has tests of its own (tst_fichatecnicarelatorio).
#include "Database.h"
#include "ClickChoice.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FaultPlan.h"
#include "Query.h"
#include "RealWindows.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SelectionMarks.h"
#include "SheetsFixture.h"
#include "ShowActive.h"
#include "TestEngine.h"
#include "ToolBarButtons.h"
#include "TypeOver.h"
#include "U_Datamodule_Library.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "SkipOrFail.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

// Each test runs on its own fixture with the three sheets init() writes and opens the list itself,
// after adding the rows it needs. Most drive the window by real clicks and then compare three
// things: the messages shown, the rows the list holds and the tables as stored.
class FichaTecnicaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listShowsEverySheet();
    void newSheetShowsItsDefaultsAndSavesTheRow();
    void changeSavesTheHeader();
    void deleteAsksAndCascades_data();
    void deleteAsksAndCascades();
    void deleteOfAUsedSheetNamesItsUsers_data();
    void deleteOfAUsedSheetNamesItsUsers();
    void deleteOfAUsedSheetThroughRealWindows();
    void headerRefusals_data();
    void headerRefusals();
    void codeInUseThroughRealWindows();
    void blankCodeTakesTheKey_data();
    void blankCodeTakesTheKey();
    void usedComponentStaysAComponent_data();
    void usedComponentStaysAComponent();
    void typeChangeThroughRealWindows();
    void injectedFailureAtEachStatementOfTheDelete();
    void marks_data();
    void marks();
    void keysCompareAsTheirText_data();
    void keysCompareAsTheirText();
    void markReadsAsOne_data();
    void markReadsAsOne();
    void marksNeverWrite();
    void marksReachTheGridOnce_data();
    void marksReachTheGridOnce();
    void marksByMouse_data();
    void marksByMouse();
    void marksWithNoRows();
    void toolBarInEveryLanguage_data();
    void toolBarInEveryLanguage();
    void copyAndBatchOpenTheirWindowsAndReloadTheList_data();
    void copyAndBatchOpenTheirWindowsAndReloadTheList();
    void longWorkRunsUnderTheBusyCursor_data();
    void longWorkRunsUnderTheBusyCursor();

private:
    using EditorAction = std::function<void(TF_FichaTecnicaDetalhe &)>;
    // Assign the result to m_list: inEditor(), column() and the checks work on that member.
    std::unique_ptr<TF_FichaTecnica> openList();
    // Opens the editor through "Novo" (row 0) or "Altera" on that row of the list; the
    // user's part runs inside its modal loop and closes it.
    void inEditor(int row, const EditorAction &action);
    void openListOnSheet2UsedBy(int users);
    static void sheet2UserRows();
    QString sheets();
    QString column(const QString &field) const;
    QStringList errors() const;

    // Declared before m_list, so that the list window is destroyed before the database and data
    // module it works on.
    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<TF_FichaTecnica> m_list;
};

// Sheet 2 is the one component and the one with a factor other than 1; the tests of the component
// rule and of the number format rely on both. Codes equal the keys, as addSheet writes them.
void FichaTecnicaTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 2.5);
    m_fx->addSheet(3, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("PC"), 1);
}

// The list goes first, since its table still uses the fixture's database.
void FichaTecnicaTest::cleanup()
{
    m_list.reset();
    m_fx.reset();
}

// The rows in the order of their codes.
std::unique_ptr<TF_FichaTecnica> FichaTecnicaTest::openList()
{
    return m_fx->openList(0);
}

// Besides 0 and a row number from 1, a negative row presses "Altera" on whichever row is current,
// which suits a test that placed the list with locate().
void FichaTecnicaTest::inEditor(int row, const EditorAction &action)
{
    // Scripted before the click, because the click does not return until the editor has closed.
    // The lambda copies the action, so the script holds its own.
    m_fx->ui().modal().runModal([=](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        showActive(editor);
        action(editor);
    });
    if (row == 0) {
        QTest::mouseClick(m_list->B_Novo, Qt::LeftButton);
    } else {
        if (row > 0)
            m_list->MainTable.moveTo(row);
        QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    }
    // A failure here marks the test as failed but returns only from this helper, so the caller's
    // remaining lines still run.
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
}

// Sheet 1 and the sheets 10, 11, ... use sheet 2 as a component; the list shows sheet 2.
void FichaTecnicaTest::openListOnSheet2UsedBy(int users)
{
    m_fx->addItem(11, 1, QStringLiteral("C"), QVariant(), QVariant(), 2.0);
    // Sheet 1 is the first user, so the loop adds users - 1 more: 6 users give sheets 10 to 14
    // with items 100 to 104. A count of 1 adds none.
    for (int i = 0; i < users - 1; ++i) {
        const double sheet = 10 + i;
        m_fx->addSheet(sheet, QStringLiteral("P"), QStringLiteral("Banco %1").arg(sheet), QStringLiteral("PC"), 1);
        m_fx->addItem(100 + i, sheet, QStringLiteral("C"), QVariant(), QVariant(), 2.0);
    }
    m_list = openList();
    // Placed by key, so the added sheets cannot shift the row the test acts on.
    m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), 2.0);
}

// The users of sheet 2 and how a message names them: a few, then "...".
void FichaTecnicaTest::sheet2UserRows()
{
    QTest::addColumn<int>("users");
    QTest::addColumn<QString>("named");
    QTest::newRow("one sheet") << 1 << QStringLiteral("1 - Mesa");
    // Five users is the largest number named in full; with a sixth the same five names are
    // followed by "...". The two rows hold both sides of that limit.
    QTest::newRow("five sheets") << 5 << QStringLiteral("1 - Mesa, 10 - Banco 10, 11 - Banco 11, 12 - Banco 12, 13 - Banco 13");
    QTest::newRow("six sheets")
        << 6 << QStringLiteral("1 - Mesa, 10 - Banco 10, 11 - Banco 11, 12 - Banco 12, 13 - Banco 13, ...");
}

// The three sheets of the fixture as stored: "id|code|type|description|unit;...".
QString FichaTecnicaTest::sheets()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida "
                                     "from korva_pcp.ficha_tecnica where id_ficha_tecnica <= 3 order by id_ficha_tecnica"),
                      QStringLiteral("id_ficha_tecnica|codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida"));
}

// One field of every row of the list, in list order.
QString FichaTecnicaTest::column(const QString &field) const
{
    QStringList values;
    db::Query &table = m_list->MainTable;
    const int at = table.fieldByName(field).index();
    for (int row = 0; row < table.recordCount(); ++row)
        values << db::Field::textOf(table.rowValue(row, at));
    return values.join(u',');
}

// Questions are left out, so a test that answered one can still demand that no error or warning
// was shown.
QStringList FichaTecnicaTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error || message.kind == MessageKind::Warning)
            texts << message.text;
    return texts;
}

void FichaTecnicaTest::listShowsEverySheet()
{
    m_list = openList();
    QCOMPARE(m_list->windowTitle(), QStringLiteral("Ficha Técnica"));
    QCOMPARE(column(QStringLiteral("ID_FICHA_TECNICA")), QStringLiteral("1,2,3"));
    QCOMPARE(column(QStringLiteral("DESCRICAO_TIPO")), QStringLiteral("Produto Acabado,Componente,Produto Acabado"));
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringLiteral("0,0,0"));
    DbGrid *grid = m_list->DBTVFichaTecnica;
    QStringList captions;
    // Each column reads as caption/width, then "h" or a blank for hidden, then "r" or "w" for
    // read-only or writable. "Imprimir/73 w" is thus a visible column the user can change, the
    // single writable one, and "/-1hr" a hidden one without a caption.
    for (const GridColumn &c : grid->columns())
        captions << c.caption + u'/' + QString::number(c.width) + (c.hidden ? u'h' : u' ') + (c.readOnly ? u'r' : u'w');
    QCOMPARE(captions.join(u';'), QStringLiteral("Ficha Técnica/99 r;Descrição/313 r;Und/55 r;Fator/-1 r;Tipo/104 r;"
                                                 "Imprimir/73 w;/-1hr"));
    QCOMPARE(m_list->MainTable.fieldByName(QStringLiteral("FATOR")).displayFormat(), QStringLiteral(",0.0000"));
    // Record numbers count from 1, so this is sheet 2 with factor 2.5. Four fixed decimals and the
    // Brazilian comma make it "2,5000".
    m_list->MainTable.moveTo(2);
    QCOMPARE(m_list->MainTable.fieldByName(QStringLiteral("FATOR")).displayText(), QStringLiteral("2,5000"));
}

// Follows a new sheet from "Novo" to the stored row: the defaults are read as the editor opens,
// then description and unit are typed and saved.
void FichaTecnicaTest::newSheetShowsItsDefaultsAndSavesTheRow()
{
    m_list = openList();
    QString shownCode, shownType, shownFator, focused;
    double id = 0;
    // The values are copied out here and compared after the click, because a failed QCOMPARE would
    // only leave the lambda. They are read before any typing, so they are the defaults and not the
    // user's input.
    m_fx->ui().modal().respond(QDialog::Accepted, [&](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        id = editor.idFichaTecnica();
        shownCode = editor.DBEditCodigo->text();
        shownType = editor.DBRadioGroupTipo->value().toString();
        shownFator = m_list->MainTable.fieldByName(QStringLiteral("FATOR")).asString();
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        editor.DBEditDescricao->setFocus();
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Banco"));
        editor.DBEditUnidade->setFocus();
        QTest::keyClicks(editor.DBEditUnidade, QStringLiteral("PC"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(m_list->B_Novo, Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QVERIFY(id > 0);
    // The proposed code is the new key itself. Format 'f' without decimals writes all the digits
    // of a large key, never an exponent.
    QCOMPARE(shownCode, QString::number(id, 'f', 0));
    QCOMPARE(shownType, QStringLiteral("P"));
    QCOMPARE(shownFator, QStringLiteral("1"));
    QCOMPARE(focused, QStringLiteral("DBEditCodigo"));
    const QString key = QString::number(id, 'f', 0);
    // Read back from the table by the new key, not from the list, so this is what was stored. The
    // path nobody filled in shows as NULL.
    QCOMPARE(m_fx->rows(QStringLiteral("select id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, "
                                       "codigo_unidade_medida, fator, caminho_documento from korva_pcp.ficha_tecnica "
                                       "where id_ficha_tecnica = :id"),
                        QStringLiteral("id_ficha_tecnica|codigo_ficha_tecnica|tipo|descricao|codigo_unidade_medida|fator|caminho_documento"), {{QStringLiteral("id"), id}}),
             key + u'|' + key + QStringLiteral("|P|Banco|PC|1|NULL"));
    QCOMPARE(m_list->MainTable.fieldByName(QStringLiteral("DESCRICAO_TIPO")).asString(),
             QStringLiteral("Produto Acabado"));
    // A change left pending in the list's table could be written by a later, unrelated save.
    QVERIFY(!m_list->MainTable.updatesPending());
}

// Changes the type and the description of sheet 2 in one save. The change from component to
// finished product is accepted here because no item in this test uses the sheet.
void FichaTecnicaTest::changeSavesTheHeader()
{
    m_list = openList();
    m_list->MainTable.moveTo(2);
    m_fx->ui().modal().respond(QDialog::Accepted, [&](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        editor.DBRadioGroupTipo->button(0)->click();
        editor.DBEditDescricao->setFocus();
        // Selecting the old text makes the typed one replace it instead of joining it.
        editor.DBEditDescricao->selectAll();
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Tampo de vidro"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(m_fx->rows(QStringLiteral("select tipo, descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = 2"),
                        QStringLiteral("tipo|descricao")),
             QStringLiteral("P|Tampo de vidro"));
    // The list has to show the new type's description after the editor closes, without the test
    // reopening it.
    QCOMPARE(m_list->MainTable.fieldByName(QStringLiteral("DESCRICAO_TIPO")).asString(),
             QStringLiteral("Produto Acabado"));
}

void FichaTecnicaTest::deleteAsksAndCascades_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Sheet 3 gets one row in each of three dependent tables, so the delete has something to take
// along. The snapshot is taken after those rows are in, so the "no" case compares against the
// complete state.
void FichaTecnicaTest::deleteAsksAndCascades()
{
    QFETCH(bool, yes);
    m_fx->addItem(11, 3, QStringLiteral("M"), QVariant(), 1001.0, QVariant(), QString(), 2, 1);
    m_fx->addUnit(21, 3, QStringLiteral("CX"), 4);
    m_fx->addProcess(31, 3, 10, 1);
    const QString before = m_fx->snapshot();
    m_list = openList();
    m_list->MainTable.moveTo(3);
    // The answer is queued before the click, since the question comes up while the click is being
    // handled.
    m_fx->ui().messages().scriptAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
    QTest::mouseClick(m_list->B_Exclui, Qt::LeftButton);
    QCOMPARE(m_fx->ui().messages().texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    if (!yes) {
        QCOMPARE(m_fx->snapshot(), before);
        QCOMPARE(column(QStringLiteral("ID_FICHA_TECNICA")), QStringLiteral("1,2,3"));
        return;
    }
    QCOMPARE(column(QStringLiteral("ID_FICHA_TECNICA")), QStringLiteral("1,2"));
    // No row of the three tables may still name sheet 3; the sheets themselves are compared right
    // after, which also shows that 1 and 2 stayed.
    for (const char *table : {"ficha_tecnica_item", "ficha_tecnica_unidade", "ficha_tecnica_processo"})
        QCOMPARE(m_fx->rows(QStringLiteral("select count(*) n from korva_pcp.%1 where id_ficha_tecnica = 3")
                                .arg(QString::fromLatin1(table)),
                            QStringLiteral("N")),
                 QStringLiteral("0"));
    QCOMPARE(m_fx->rows(QStringLiteral("select id_ficha_tecnica from korva_pcp.ficha_tecnica order by 1"),
                        QStringLiteral("id_ficha_tecnica")),
             QStringLiteral("1;2"));
}

void FichaTecnicaTest::deleteOfAUsedSheetNamesItsUsers_data()
{
    sheet2UserRows();
}

// Sheet 2 is a component of others: the user is told which, and nothing is asked or deleted.
void FichaTecnicaTest::deleteOfAUsedSheetNamesItsUsers()
{
    QFETCH(int, users);
    QFETCH(QString, named);
    openListOnSheet2UsedBy(users);
    const QString before = m_fx->snapshot();
    QTest::mouseClick(m_list->B_Exclui, Qt::LeftButton);
    // Comparing the complete list of messages also proves that no confirmation was asked before or
    // after the refusal.
    QCOMPARE(m_fx->ui().messages().texts(),
             QStringList{QStringLiteral("Ficha técnica usada como componente por %1. Exclusão não permitida!").arg(named)});
    QCOMPARE(errors().size(), 1);
    QCOMPARE(m_fx->snapshot(), before);
    // The three sheets of init() plus the users - 1 added ones: 8 rows for six users, none of them
    // gone.
    QCOMPARE(m_list->MainTable.recordCount(), 3 + users - 1);
    QCOMPARE(m_list->MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat(), 2.0);
    QVERIFY(!m_list->MainTable.updatesPending());
    QVERIFY(!m_fx->db().inTransaction());
}

// The same refusal, but with RealWindows handling the message box in place of the scripted
// answers. Here sheet 3 is the user, so the text names another sheet than the scripted test does.
void FichaTecnicaTest::deleteOfAUsedSheetThroughRealWindows()
{
    m_fx->addItem(11, 3, QStringLiteral("C"), QVariant(), QVariant(), 2.0);
    const QString before = m_fx->snapshot();
    m_list = openList();
    m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), 2.0);
    RealWindows windows;
    // Announced before the click, because the click is still being handled while the message box
    // waits for its OK.
    windows.expectMessage(QStringLiteral("OK"));
    QTest::mouseClick(m_list->B_Exclui, Qt::LeftButton);
    QCOMPARE(windows.faults(), QString());
    // Nothing may be left waiting: an expected window that never came would otherwise go
    // unnoticed.
    QCOMPARE(windows.pending(), 0);
    QCOMPARE(windows.messages(),
             QStringList{QStringLiteral("Ficha técnica usada como componente por 3 - Cadeira. Exclusão não permitida!")});
    QCOMPARE(m_fx->snapshot(), before);
    QCOMPARE(column(QStringLiteral("ID_FICHA_TECNICA")), QStringLiteral("1,2,3"));
}

// row is the argument of inEditor(): 0 is a new sheet, any other number a row of the list. field
// and focus are object names of the editor's inputs, and they differ where the missing value is
// not in the field that was typed into.
void FichaTecnicaTest::headerRefusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString inUse = QStringLiteral("Código já utilizado pela ficha técnica %1!");
    const QString noDescription = QStringLiteral("É necessário informar a descrição da ficha técnica!");
    const QString noUnit = QStringLiteral("Unidade de medida não encontrada!");
    // The codes equal the keys here, so typing "2" on row 3 meets the code of Tampo.
    QTest::newRow("code of another sheet") << 3 << "DBEditCodigo" << "2" << inUse.arg(QStringLiteral("2 - Tampo")) << "DBEditCodigo";
    QTest::newRow("new sheet, code of another") << 0 << "DBEditCodigo" << "1" << inUse.arg(QStringLiteral("1 - Mesa")) << "DBEditCodigo";
    QTest::newRow("description deleted") << 1 << "DBEditDescricao" << "" << noDescription << "DBEditDescricao";
    QTest::newRow("description of blanks") << 1 << "DBEditDescricao" << "   " << noDescription << "DBEditDescricao";
    // Only the unit is filled in. It is valid, so the empty description is what stops the save,
    // and the focus moves there from the unit.
    QTest::newRow("new sheet, no description") << 0 << "DBEditUnidade" << "PC" << noDescription << "DBEditDescricao";
    QTest::newRow("unit that is none") << 2 << "DBEditUnidade" << "KGX" << noUnit << "DBEditUnidade";
    // A single blank counts as a unit that does not exist, not as an empty field.
    QTest::newRow("unit of a blank") << 2 << "DBEditUnidade" << " " << noUnit << "DBEditUnidade";
}

// The save is refused with a message, the focus goes to the field, the editor stays
// open; leaving it without saving writes nothing.
void FichaTecnicaTest::headerRefusals()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const QString before = m_fx->snapshot();
    m_list = openList();
    QString focused;
    bool open = false;
    inEditor(row, [&](TF_FichaTecnicaDetalhe &editor) {
        // findChild returns null for an unknown name and the result is dereferenced at once, so
        // the field column has to match a DbEdit of the editor exactly.
        typeOver(*editor.findChild<DbEdit *>(field), typed);
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        // Read before "Sair" is clicked, since that click and its question can move the focus.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        open = editor.isVisible();
        // Leaving with unsaved changes asks whether to save; "No" drops them, so the snapshot must
        // stay the same.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
        QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
    QCOMPARE(m_fx->ui().messages().texts(),
             (QStringList{message, QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
    QCOMPARE(focused, focus);
    QVERIFY(open);
    QCOMPARE(m_fx->snapshot(), before);
    QCOMPARE(column(QStringLiteral("ID_FICHA_TECNICA")), QStringLiteral("1,2,3"));
    QVERIFY(!m_fx->db().inTransaction());
}

// Refuses once and then succeeds in the same editor: code 1 belongs to Mesa, so the message comes
// and the focus returns to the code; code 33 is free and is saved. That shows a refused save
// leaves the editor in working order.
void FichaTecnicaTest::codeInUseThroughRealWindows()
{
    m_list = openList();
    m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), 3.0);
    RealWindows windows;
    QString focused;
    windows.expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        typeOver(*editor.DBEditCodigo, QStringLiteral("1"));
        // The message is announced inside the editor's own script, because it appears on top of
        // the editor while "Grava" is being handled.
        windows.expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        // The window's focus, where the keys go once it is active again.
        focused = editor.focusWidget() ? editor.focusWidget()->objectName() : QString();
        // The user puts a free code and saves.
        typeOver(*editor.DBEditCodigo, QStringLiteral("33"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QCOMPARE(windows.faults(), QString());
    QCOMPARE(windows.pending(), 0);
    QCOMPARE(windows.messages(), QStringList{QStringLiteral("Código já utilizado pela ficha técnica 1 - Mesa!")});
    QCOMPARE(focused, QStringLiteral("DBEditCodigo"));
    // Sheet 3 keeps its key 3 and takes the code 33, while the other two rows are as init() wrote
    // them.
    QCOMPARE(sheets(), QStringLiteral("1|1|P|Mesa|PC;2|2|C|Tampo|UN;3|33|P|Cadeira|PC"));
}

void FichaTecnicaTest::blankCodeTakesTheKey_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a sheet of the list") << 3;
    QTest::newRow("a new sheet") << 0;
}

void FichaTecnicaTest::blankCodeTakesTheKey()
{
    QFETCH(int, row);
    // Sheet 3 gets a code that differs from its key. With its original code 3 the final check
    // would hold even if the blank code had been ignored.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set codigo_ficha_tecnica = 30 where id_ficha_tecnica = 3"));
    m_list = openList();
    double id = 0;
    inEditor(row, [&](TF_FichaTecnicaDetalhe &editor) {
        id = editor.idFichaTecnica();
        typeOver(*editor.DBEditCodigo, QString());
        // A new sheet starts without a description and would be refused for that before the code
        // could be tested.
        if (row == 0)
            typeOver(*editor.DBEditDescricao, QStringLiteral("Banco"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    const QString key = db::Field::textOf(id);
    QCOMPARE(m_fx->rows(QStringLiteral("select codigo_ficha_tecnica from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
                        QStringLiteral("codigo_ficha_tecnica"), {{QStringLiteral("id"), id}}),
             key);
}

void FichaTecnicaTest::usedComponentStaysAComponent_data()
{
    sheet2UserRows();
}

// Sheet 2, a component of other sheets, does not become a finished product: the
// items of those sheets would be refused at their next save.
void FichaTecnicaTest::usedComponentStaysAComponent()
{
    QFETCH(int, users);
    QFETCH(QString, named);
    openListOnSheet2UsedBy(users);
    const QString before = m_fx->snapshot();
    QWidget *focused = nullptr;
    QRadioButton *produto = nullptr;
    // A negative row keeps the list on sheet 2, where openListOnSheet2UsedBy() left it.
    inEditor(-1, [&](TF_FichaTecnicaDetalhe &editor) {
        produto = editor.DBRadioGroupTipo->button(0);
        clickChoice(*produto);
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        // Taken between the refused save and the exit. The focus is expected on the "Produto
        // Acabado" button, the choice that was refused.
        focused = QApplication::focusWidget();
        m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
        QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
    QCOMPARE(m_fx->ui().messages().texts(),
             (QStringList{QStringLiteral("Ficha técnica usada como componente por %1. Ela não pode ser Produto Acabado!")
                              .arg(named),
                          QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
    QCOMPARE(focused, produto);
    QCOMPARE(m_fx->snapshot(), before);
}

// The refusal concerns the type alone: after the choice goes back to "Componente", the same editor
// saves the description typed before. The stored row therefore ends as C with the new text.
void FichaTecnicaTest::typeChangeThroughRealWindows()
{
    m_fx->addItem(11, 3, QStringLiteral("C"), QVariant(), QVariant(), 2.0);
    m_list = openList();
    m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), 2.0);
    RealWindows windows;
    windows.expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        // Button 0 is "Produto Acabado" and button 1 is "Componente"; sheet 3 uses this sheet, so
        // the first choice is the one refused.
        clickChoice(*editor.DBRadioGroupTipo->button(0));
        typeOver(*editor.DBEditDescricao, QStringLiteral("Tampo de vidro"));
        windows.expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        // Back to "Componente", the rest of the change is saved.
        clickChoice(*editor.DBRadioGroupTipo->button(1));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QCOMPARE(windows.faults(), QString());
    QCOMPARE(windows.pending(), 0);
    QCOMPARE(windows.messages(),
             QStringList{QStringLiteral(
                 "Ficha técnica usada como componente por 3 - Cadeira. Ela não pode ser Produto Acabado!")});
    QCOMPARE(sheets(), QStringLiteral("1|1|P|Mesa|PC;2|2|C|Tampo de vidro|UN;3|3|P|Cadeira|PC"));
}

// Every statement of the delete fails in turn: the database is as before, the row
// is still listed, and the same delete then succeeds.
void FichaTecnicaTest::injectedFailureAtEachStatementOfTheDelete()
{
    m_fx->addItem(11, 3, QStringLiteral("M"), QVariant(), 1001.0, QVariant(), QString(), 2, 1);
    const QString before = m_fx->snapshot();
    // The loop has no limit of its own. Round 1 fails the first statement, round 2 the second, and
    // so on, until failAt is higher than the number of statements the delete runs; then no failure
    // happens and the loop ends.
    for (int failAt = 1;; ++failAt) {
        m_list = openList();
        m_list->MainTable.moveTo(3);
        auto plan = std::make_shared<db::FaultPlan>();
        plan->failStatement(failAt);
        m_fx->db().setFaultPlan(plan);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(m_list->B_Exclui, Qt::LeftButton);
        // The plan is taken off before anything is checked, so that the statements of snapshot()
        // neither count nor fail.
        m_fx->db().setFaultPlan(nullptr);
        if (plan->failuresInjected() == 0) {
            // Without a failure in the first round the delete would have run nothing, and the
            // whole test would have proved nothing.
            QVERIFY2(failAt > 1, "the delete ran no statement");
            break;
        }
        // Names the round in each failure message, as the same checks run for every statement.
        const QByteArray at = "failing statement " + QByteArray::number(failAt);
        QVERIFY2(m_fx->snapshot() == before, at.constData());
        QVERIFY2(column(QStringLiteral("ID_FICHA_TECNICA")) == QStringLiteral("1,2,3"), at.constData());
        QVERIFY2(!m_fx->db().inTransaction(), at.constData());
        m_fx->ui().messages().clear();
        // The second attempt uses the same list, with no reopening between, so state left behind
        // by the failed one would show here.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(m_list->B_Exclui, Qt::LeftButton);
        QVERIFY2(errors().isEmpty(), at.constData());
        QVERIFY2(column(QStringLiteral("ID_FICHA_TECNICA")) == QStringLiteral("1,2"), at.constData());
        // Puts back sheet 3, and below it item 11, with the same values as at the start. The
        // snapshot taken before the loop stays valid for the next round only if every column
        // matches.
        m_fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, "
                                 "descricao, codigo_unidade_medida, fator) values (3, 3, 'P', 'Cadeira', 'PC', 1)"));
        m_fx->addItem(11, 3, QStringLiteral("M"), QVariant(), 1001.0, QVariant(), QString(), 2, 1);
        m_fx->ui().messages().clear();
        // Closes this round's window before the next one opens; a plain assignment would create
        // the new list while the old one still exists.
        m_list.reset();
    }
}

// Each row gives the marks, the sheet keys of the same rows, the button and the marks afterwards.
// "all" and "none" ignore the keys. "invert" skips a row whose key equals that of the row before
// it.
void FichaTecnicaTest::marks_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << "0,1,0" << "1,2,3" << "all" << "1,1,1";
    QTest::newRow("none") << "1,1,0" << "1,2,3" << "none" << "0,0,0";
    QTest::newRow("invert") << "1,0,0" << "1,2,3" << "invert" << "0,1,1";
    // Row 1 flips to 1 and row 2 has the same key, so it keeps 0; row 3 flips from 1 to 0 and row
    // 4 keeps 0. The rows of one sheet may thus end with different marks.
    QTest::newRow("invert, one sheet twice in a row") << "0,0,1,0" << "1,1,2,2" << "invert" << "1,0,0,0";
    // Only the neighbouring row counts: the second key 1 follows a 2, so it flips as well.
    QTest::newRow("invert, one sheet apart") << "0,0,0" << "1,2,1" << "invert" << "1,1,1";
    QTest::newRow("invert, decimal keys") << "0,0,1" << "1.5,1.5,2.25" << "invert" << "1,0,0";
    QTest::newRow("invert, text keys") << "0,0,0" << "'a','a','b'" << "invert" << "1,0,1";
    // The first null follows 3 and flips; the second equals the null before it and keeps its 0.
    QTest::newRow("invert, null keys in a row") << "0,0,0" << "3,null,null" << "invert" << "1,1,0";
    QTest::newRow("invert, one key written three ways") << "0,0,0" << "1,1.0,'1'" << "invert" << "1,0,0";
    // The walk starts as if a key 0 had just been flipped, so a first row with key 0 keeps its
    // mark and the row with key 1 flips.
    QTest::newRow("invert, key 0 first is taken as the one flipped before") << "0,0" << "0,1" << "invert" << "0,1";
    // The text '0' equals that starting key too: the first mark stays 0 and the second flips from
    // 1 to 0.
    QTest::newRow("invert, text key 0 first") << "0,1" << "'0','1'" << "invert" << "0,0";
}

// The marking buttons' rule on rows as the list holds them, also where one sheet
// fills two rows.
void FichaTecnicaTest::marks()
{
    // Builds a small result set out of constants, since the sheet table could not hold duplicate,
    // null or text keys. marks and keys must have the same number of entries, at least two.
    QFETCH(QString, marks);
    QFETCH(QString, keys);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    const QStringList markList = marks.split(u',');
    const QStringList keyList = keys.split(u',');
    QStringList selects;
    // For the first row of "all" this gives "select 0 pos, 1 id_ficha_tecnica, 0 imprimir from
    // dual". pos keeps the rows in the written order after the union.
    for (int i = 0; i < markList.size(); ++i)
        selects << QStringLiteral("select %1 pos, %2 id_ficha_tecnica, %3 imprimir from dual")
                       .arg(i)
                       .arg(keyList[i], markList[i]);
    db::Query query(&m_fx->db());
    query.setSql({QStringLiteral("select * from (") + selects.join(QStringLiteral(" union all ")) +
                  QStringLiteral(") order by pos")});
    query.setCachedUpdates(true);
    query.open();
    // The mark is set up as a field kept in memory, and the last check of this test demands that
    // the walk leaves no update pending.
    query.fieldByName(QStringLiteral("IMPRIMIR")).setMemoryOnly(true);
    // Starts on the second record so that the walk's return can be checked; from the first record
    // a walk that simply rewinds would look right.
    query.moveTo(2);
    QList<int> progress;
    const auto record = [&](int i) { progress << i; };
    SelectionMarks selection(query, QStringLiteral("IMPRIMIR"), record);
    if (button == QLatin1String("invert"))
        selection.invert(QStringLiteral("ID_FICHA_TECNICA"));
    else if (button == QLatin1String("all"))
        selection.markAll();
    else
        selection.unmarkAll();
    QStringList result;
    for (int row = 0; row < query.recordCount(); ++row)
        result << db::Field::textOf(query.rowValue(row, query.fieldByName(QStringLiteral("IMPRIMIR")).index()));
    QCOMPARE(result.join(u','), expected);
    // The callback has to fire once for every row, skipped ones included, with indexes from 0, so
    // the last one is the row count minus 1.
    QCOMPARE(progress.size(), markList.size());
    QCOMPARE(progress.last(), markList.size() - 1);
    QCOMPARE(query.recNo(), 2);
    QVERIFY(!query.updatesPending());
}

// Keys compare as the module reads them as text: a number and its text are one key,
// a null is the empty text, two numbers of the same 15-digit text are one key.
void FichaTecnicaTest::keysCompareAsTheirText_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("integer and double") << QVariant(qlonglong(4)) << QVariant(4.0) << true;
    QTest::newRow("int and double") << QVariant(4) << QVariant(4.0) << true;
    QTest::newRow("double and its text") << QVariant(4.0) << QVariant(QStringLiteral("4")) << true;
    QTest::newRow("two integers") << QVariant(qlonglong(4)) << QVariant(qlonglong(5)) << false;
    QTest::newRow("equal decimals") << QVariant(2.5) << QVariant(2.5) << true;
    // The decimal comma comes from the default locale the fixture sets in init(), which is why the
    // row with "2.5" below expects a different key.
    QTest::newRow("decimal and its text in the locale") << QVariant(2.5) << QVariant(QStringLiteral("2,5")) << true;
    QTest::newRow("decimal and a text with a point") << QVariant(2.5) << QVariant(QStringLiteral("2.5")) << false;
    // 0.1 + 0.2 differs from 0.3 in its 17th digit, beyond the 15 digits of the text, so both read
    // the same.
    QTest::newRow("decimals of one 15-digit text") << QVariant(0.1 + 0.2) << QVariant(0.3) << true;
    QTest::newRow("different decimals") << QVariant(0.25) << QVariant(0.5) << false;
    QTest::newRow("negative zero and zero") << QVariant(-0.0) << QVariant(qlonglong(0)) << true;
    // 1e15 has 16 digits before the point, more than a 15-digit text can write out, while the
    // integer shows them all. Equal values thus give different keys.
    QTest::newRow("large double and integer") << QVariant(1e15) << QVariant(qlonglong(1000000000000000)) << false;
    QTest::newRow("large equal doubles") << QVariant(1e15) << QVariant(1e15) << true;
    QTest::newRow("integer and a text with a leading zero") << QVariant(7) << QVariant(QStringLiteral("07")) << false;
    QTest::newRow("equal texts") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a")) << true;
    QTest::newRow("texts of another case") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("A")) << false;
    // An empty variant and a typed null count as the same null. The rows below set them apart from
    // zero, whose text is "0" and not empty.
    QTest::newRow("two nulls") << QVariant() << QVariant(QMetaType(QMetaType::Double)) << true;
    QTest::newRow("null and empty text") << QVariant() << QVariant(QString()) << true;
    QTest::newRow("null and zero") << QVariant() << QVariant(0.0) << false;
    QTest::newRow("null double and zero") << QVariant(QMetaType(QMetaType::Double)) << QVariant(0.0) << false;
    QTest::newRow("null and the text 0") << QVariant() << QVariant(QStringLiteral("0")) << false;
}

// Every pair is checked three times: by comparing the two texts, which is the rule itself, and
// through sameKey in both orders, so the answer cannot depend on which side holds the number or
// the text.
void FichaTecnicaTest::keysCompareAsTheirText()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, same);
    QCOMPARE(db::Field::textOf(a) == db::Field::textOf(b), same); // the rule the table follows
    QCOMPARE(SelectionMarks::sameKey(a, b), same);
    QCOMPARE(SelectionMarks::sameKey(b, a), same);
}

void FichaTecnicaTest::markReadsAsOne_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("marked");
    QTest::newRow("double 1") << QVariant(1.0) << true;
    QTest::newRow("integer 1") << QVariant(qlonglong(1)) << true;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
    // The extra amount lies beyond 15 digits, so the text is plain "1" and the row counts as
    // marked.
    QTest::newRow("1 at the 17th digit reads 1") << QVariant(1.0000000000000002) << true;
    QTest::newRow("zero") << QVariant(0.0) << false;
    QTest::newRow("two") << QVariant(qlonglong(2)) << false;
    // A text is taken as it stands: "1.0" equals one as a number but is not the text "1".
    QTest::newRow("text 1.0") << QVariant(QStringLiteral("1.0")) << false;
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("null double") << QVariant(QMetaType(QMetaType::Double)) << false;
}

void FichaTecnicaTest::markReadsAsOne()
{
    QFETCH(QVariant, value);
    QFETCH(bool, marked);
    QCOMPARE(db::Field::textOf(value) == QLatin1String("1"), marked);
    QCOMPARE(SelectionMarks::isMark(value), marked);
}

// Marks set by the grid's check box and by the three buttons never reach the
// database, and no save of the list writes them later.
// A click on the mark of each row, the current one included, ticks it: on a fresh
// list and on the list the sheet editor just went back to (a sheet added there has no
// mark yet, which counts as unchecked).
void FichaTecnicaTest::marksByMouse_data()
{
    // A 3 also occurs: a new sheet saved through "Novo", which leaves four rows in the list
    // instead of three.
    QTest::addColumn<int>("editor"); // 0 none, 1 opened and left, 2 a change saved
    QTest::newRow("fresh list") << 0;
    QTest::newRow("after the editor closed") << 1;
    QTest::newRow("after a change saved in the editor") << 2;
    QTest::newRow("after a new sheet saved") << 3;
}

// Ticks every row by mouse after different histories of the list, then prints to see that the
// marks are read where the clicks put them.
void FichaTecnicaTest::marksByMouse()
{
    QFETCH(int, editor);
    m_list = openList();
    DbGrid *grid = m_list->DBTVFichaTecnica;
    // Each branch scripts the editor's part first; the click that opens it follows further down.
    if (editor == 1)
        m_fx->ui().modal().respond(QDialog::Rejected);
    if (editor == 2)
        m_fx->ui().modal().respond(QDialog::Accepted, [](QDialog &dialog) {
            auto &sheet = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
            sheet.DBEditDescricao->setFocus();
            sheet.DBEditDescricao->selectAll();
            QTest::keyClicks(sheet.DBEditDescricao, QStringLiteral("Mesa grande"));
            QTest::mouseClick(sheet.B_Grava, Qt::LeftButton);
        });
    if (editor == 3)
        m_fx->ui().modal().respond(QDialog::Accepted, [](QDialog &dialog) {
            auto &sheet = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
            sheet.DBEditDescricao->setFocus();
            QTest::keyClicks(sheet.DBEditDescricao, QStringLiteral("Banco"));
            sheet.DBEditUnidade->setFocus();
            QTest::keyClicks(sheet.DBEditUnidade, QStringLiteral("PC"));
            QTest::mouseClick(sheet.B_Grava, Qt::LeftButton);
        });
    if (editor == 1 || editor == 2)
        QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    if (editor == 3)
        QTest::mouseClick(m_list->B_Novo, Qt::LeftButton);
    // Column indexes count from 0: "Imprimir" is the sixth caption in listShowsEverySheet().
    const int imprimir = 5;
    // Counted after the editor has closed, so a sheet added there is clicked and expected as well.
    const int rows = m_list->MainTable.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex cell = grid->model()->index(row, imprimir);
        // visualRect gives coordinates of the viewport, so the click has to go to the viewport and
        // not to the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    }
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringList(rows, QStringLiteral("1")).join(u','));
    // Printing keeps them: the key-1 rows are the three sheets.
    m_fx->ui().modal().respond(QDialog::Rejected);
    QTest::mouseClick(m_list->B_Print, Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    // Printing stores the marked sheets as rows with chave 1. The expected number is the row count
    // of the list, so a mark lost on the way to the report would show: 4 rows after a new sheet, 3
    // otherwise.
    QCOMPARE(m_fx->rows(QStringLiteral("select count(*) n from korva.clausula_in where chave = 1"), QStringLiteral("n")),
             QString::number(rows));
}

// Sets marks through the check box and the buttons, then saves a sheet in the editor while the
// marks are set. The snapshots before, after that save and at the end have to be equal.
void FichaTecnicaTest::marksNeverWrite()
{
    const QString before = m_fx->snapshot();
    m_list = openList();
    DbGrid *grid = m_list->DBTVFichaTecnica;
    const int imprimir = 5;
    // Model rows count from 0, so row 1 is the second sheet and the marks become 0,1,0. Inverting
    // them gives 1,0,1.
    grid->tableModel().setData(grid->tableModel().index(1, imprimir), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringLiteral("0,1,0"));
    QTest::mouseClick(m_list->b_InverterSelecao, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringLiteral("1,0,1"));
    // The bar runs over row indexes from 0, so three rows give a maximum of 2, and it ends full.
    QCOMPARE(m_list->ProgressBarSelecao->maximum(), 2);
    QCOMPARE(m_list->ProgressBarSelecao->value(), 2);
    QTest::mouseClick(m_list->b_SelecionarTodos, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringLiteral("1,1,1"));
    QVERIFY(!m_list->MainTable.updatesPending());
    // A save of another sheet afterwards writes that sheet only.
    m_list->MainTable.moveTo(1);
    // The editor is saved without a change, so any difference in the next snapshot would come from
    // the marks.
    m_fx->ui().modal().respond(QDialog::Accepted, ScriptedModalService::clickButton(QStringLiteral("B_Grava")));
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(m_fx->snapshot(), before);
    QTest::mouseClick(m_list->b_DesmarcarTodos, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), QStringLiteral("0,0,0"));
    QCOMPARE(m_fx->snapshot(), before);
}

void FichaTecnicaTest::marksReachTheGridOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Selecionar Todos") << QStringLiteral("b_SelecionarTodos") << QStringLiteral("1,1,1");
    QTest::newRow("Desmarcar Todos") << QStringLiteral("b_DesmarcarTodos") << QStringLiteral("0,0,0");
    QTest::newRow("Inverter Seleção") << QStringLiteral("b_InverterSelecao") << QStringLiteral("1,0,1");
}

// A button walks every row, yet the grid hears of it once, when the walk is over:
// all its cells are repainted with the new marks and its current cell never moves.
void FichaTecnicaTest::marksReachTheGridOnce()
{
    // Starts from the marks 0,1,0, so each of the three buttons has at least one row to change.
    QFETCH(QString, button);
    QFETCH(QString, expected);
    m_list = openList();
    DbGrid *grid = m_list->DBTVFichaTecnica;
    const int imprimir = 5;
    grid->tableModel().setData(grid->tableModel().index(1, imprimir), Qt::Checked, Qt::CheckStateRole);
    const QModelIndex current = grid->currentIndex();
    // Ticking a row also makes it the current one. Index 1 in the grid is record 2 in the table,
    // which the end of the test expects unchanged.
    QCOMPARE(current.row(), 1);
    // The spies are created after the tick, so they count the signals of the button alone.
    QSignalSpy repainted(&grid->tableModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy moved(grid->selectionModel(), &QItemSelectionModel::currentChanged);
    QTest::mouseClick(m_list->findChild<QToolButton *>(button), Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), expected);
    QCOMPARE(repainted.count(), 1);
    const QModelIndex first = repainted.first().at(0).toModelIndex();
    const QModelIndex last = repainted.first().at(1).toModelIndex();
    // The single signal has to span from the first cell to the last column of the third row; a
    // smaller range would leave cells with old marks on the screen.
    QCOMPARE(QList<int>({first.row(), first.column(), last.row(), last.column()}),
             QList<int>({0, 0, 2, grid->tableModel().columnCount() - 1}));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(grid->currentIndex(), current);
    QCOMPARE(m_list->MainTable.recNo(), 2);
    // The check states are read through the grid's model as well, since the table could hold the
    // right marks while the grid still gives out old ones.
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << (grid->tableModel().data(grid->tableModel().index(row, imprimir), Qt::CheckStateRole).toInt() == Qt::Checked
                      ? QStringLiteral("1")
                      : QStringLiteral("0"));
    QCOMPARE(shown.join(u','), expected);
}

// With an empty table the marking buttons have to pass without an error, the buttons that need a
// sheet are disabled and "Novo" stays available.
void FichaTecnicaTest::marksWithNoRows()
{
    m_fx->run(QStringLiteral("delete from korva_pcp.ficha_tecnica"));
    m_list = openList();
    for (QToolButton *button : {m_list->b_SelecionarTodos, m_list->b_DesmarcarTodos, m_list->b_InverterSelecao})
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(errors().isEmpty());
    QCOMPARE(m_list->MainTable.recordCount(), 0);
    QVERIFY(!m_list->B_Altera->isEnabled());
    QVERIFY(!m_list->B_Exclui->isEnabled());
    QVERIFY(!m_list->B_Print->isEnabled());
    QVERIFY(m_list->B_Novo->isEnabled());
    // A double click on the empty grid must not open the editor; shown() would list its window.
    QTest::mouseDClick(m_list->DBTVFichaTecnica->viewport(), Qt::LeftButton);
    QCOMPARE(m_fx->ui().modal().shown(), QStringList());
}

void FichaTecnicaTest::toolBarInEveryLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("novo");
    QTest::newRow("Portuguese") << 1 << "&Novo";
    QTest::newRow("Spanish") << 2 << "&Nuevo";
    QTest::newRow("English") << 3 << "&New";
}

// The language changes while the list is open, so the texts of a living window have to follow.
// "Novo" is translated, while the captions of the copy and batch buttons and the batch button's
// hint stay Portuguese in all three languages.
void FichaTecnicaTest::toolBarInEveryLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, novo);
    m_list = openList();
    DataModule_Library->siLangDispatcher_Main.setLanguage(language);
    QCOMPARE(m_list->B_Novo->text(), novo);
    QCOMPARE(m_list->B_Pesquisa_Principal->text(), QStringLiteral("&Copiar"));
    QCOMPARE(m_list->btnManutencao->text(), QStringLiteral("&Manutenção"));
    QCOMPARE(m_list->btnManutencao->toolTip(),
             QStringLiteral("Alterar em Lote o Material ou o Componete das Fichas Técnicas Selecionadas"));
    // The tool bar's locate button stays hidden here in every language, while the copy button is
    // shown.
    QVERIFY(!forms::ToolBarButtons::isShown(m_list->B_Localiza));
    QVERIFY(forms::ToolBarButtons::isShown(m_list->B_Pesquisa_Principal));
    DataModule_Library->siLangDispatcher_Main.setLanguage(1);
}

void FichaTecnicaTest::copyAndBatchOpenTheirWindowsAndReloadTheList_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("copy, cancelled") << "B_Pesquisa_Principal" << "F_FichaTecnicaCopiar" << false;
    QTest::newRow("batch, closed") << "btnManutencao" << "F_FichaTecnicaManutencao" << true;
}

// The tool bar opens the copy and batch windows; the batch window reloads the list
// (dropping its marks) however it ends, a cancelled copy does not.
void FichaTecnicaTest::copyAndBatchOpenTheirWindowsAndReloadTheList()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, reloads);
    m_list = openList();
    // Marking every row first makes a reload visible: freshly read rows have the mark 0, rows that
    // were not reloaded keep their 1.
    QTest::mouseClick(m_list->b_SelecionarTodos, Qt::LeftButton);
    m_fx->ui().modal().respond(QDialog::Rejected);
    QTest::mouseClick(m_list->findChild<QToolButton *>(button), Qt::LeftButton);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(m_fx->ui().modal().shown(), QStringList{window});
    QCOMPARE(column(QStringLiteral("IMPRIMIR")), reloads ? QStringLiteral("0,0,0") : QStringLiteral("1,1,1"));
}

// Creates main() with an application object, which the windows and mouse events need. The class is
// declared above, so the test bodies that follow still belong to it.
QTEST_MAIN(FichaTecnicaTest)
// What can take seconds on a large database shows the hourglass while its statements
// run: each statement of the operation that matches the row's pattern is seen by the
// session with the busy cursor set.
void FichaTecnicaTest::longWorkRunsUnderTheBusyCursor_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("statements");
    QTest::newRow("opening the list") << QStringLiteral("open") << QStringLiteral("imprimir");
    QTest::newRow("ordering by a title") << QStringLiteral("title") << QStringLiteral("imprimir");
    QTest::newRow("printing: the marked sheets") << QStringLiteral("print") << QStringLiteral("clausula_in");
}

// Watches the session during one operation and notes for each matching statement whether the wait
// cursor was set at that moment. Checking afterwards would be too late, as the cursor is restored
// when the work ends.
void FichaTecnicaTest::longWorkRunsUnderTheBusyCursor()
{
    QFETCH(QString, operation);
    QFETCH(QString, statements);
    const QRegularExpression pattern(statements, QRegularExpression::CaseInsensitiveOption);
    QStringList seen;
    // No failure is set on this plan; it serves only to carry the observer.
    auto plan = std::make_shared<db::FaultPlan>();
    plan->setObserver([&](db::FaultPlan::Operation, const QString &text) {
        if (!pattern.match(text).hasMatch())
            return;
        const QCursor *cursor = QGuiApplication::overrideCursor();
        seen << (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("busy") : QStringLiteral("idle"));
    });
    // Attached by hand at the right moment: opening the list runs a statement that matches
    // "imprimir" too, and the title and print cases must not count it.
    const auto watch = [&] { m_fx->db().setFaultPlan(plan); };
    // Detaches the plan on every way out, a failed check included, because its observer refers to
    // local variables of this function. Being declared after them, the guard runs before they are
    // destroyed.
    const auto stop = qScopeGuard([this] { m_fx->db().setFaultPlan(nullptr); });
    if (operation == u"open") {
        watch();
        m_list = openList();
    } else {
        m_list = openList();
        watch();
        if (operation == u"title") {
            // Orders by column 1, "Descrição", so the list has to be read again in another order
            // than the one it was opened with.
            m_list->CliqueTituloCxGrid(m_list->DBTVFichaTecnica, 1);
        } else {
            // Printing works on the marked sheets, so some must be marked for its statements to
            // run. The window it opens is dismissed by the script on the next line.
            QTest::mouseClick(m_list->b_SelecionarTodos, Qt::LeftButton);
            m_fx->ui().modal().respond(QDialog::Rejected);
            QTest::mouseClick(m_list->B_Print, Qt::LeftButton);
        }
    }
    // With no matching statement the check for "idle" would hold for nothing, for instance after a
    // change in the statement's text.
    QVERIFY2(!seen.isEmpty(), "no statement of the operation was seen");
    QCOMPARE(seen.filter(QStringLiteral("idle")), QStringList());
    // Once the operation is over the busy cursor has to be gone; each override that is set needs
    // its own restore.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

#include "tst_fichatecnica.moc"

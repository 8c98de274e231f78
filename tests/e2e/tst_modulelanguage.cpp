// The module's language beyond its own texts, through libfichatecnica.so as korva-host
// drives it: Qt's standard buttons, and the number format where the user has no
// regional settings (this program runs under the C locale, LC_ALL=C).
#include "CursorText.h"
#include "Database.h"
#include "DatabaseFixture.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "ModalAnswers.h"
#include "ModuleLibrary.h"
#include "SkipOrFail.h"
#include "Story.h"
#include "TechnicalSheetData.h"
#include "TestEngine.h"
#include "UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace userinput;

// Each row of a test gets its own database, story and answers from init(). Within m_story.run() a
// test starts the module, registers what to do with each window before the click that opens it,
// and ends with stopModule(). Language 1 is Portuguese, 2 Spanish and 3 English.
class ModuleLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void standardButtonsSpeakTheModulesLanguage_data();
    void standardButtonsSpeakTheModulesLanguage();
    void fileDialogSpeaksTheModulesLanguage_data();
    void fileDialogSpeaksTheModulesLanguage();
    void numbersFollowTheLanguageUnderTheCLocale_data();
    void numbersFollowTheLanguageUnderTheCLocale();
    void theFirstSheetOpenedShowsItsFactorFormatted();

private:
    // Loads the module as korva-host does and shows its list; the list when it is up.
    QDialog &startModule(int language);
    void stopModule(QDialog &list);
    // The rows of a query, "a|b;c|d"; columns as rowsText() takes them.
    QString rows(const QString &sql, const QString &columns);

    // Declared before m_answers, which is constructed on it, so that it is also destroyed later.
    Story m_story;
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<korva::test::DatabaseFixture> m_database;
    std::unique_ptr<korva::host::ModuleLibrary> m_module;
};

namespace {

// Clicks the first row whose displayed text in `column` equals `text`, which makes it the row the
// list's buttons act on.
void selectRow(QAbstractItemView &grid, int column, const QString &text)
{
    const QAbstractItemModel *model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, column).data().toString() == text) {
            clickCell(grid, row, column);
            return;
        }
    throw std::runtime_error(("the grid has no row " + text).toStdString());
}

QMessageBox &messageBox(QDialog &dialog)
{
    auto *box = qobject_cast<QMessageBox *>(&dialog);
    if (!box)
        throw std::runtime_error("the window is no message box");
    return *box;
}

} // namespace

void ModuleLanguageTest::initTestCase()
{
    // Both the system's locale and Qt's default must be C. Under Portuguese regional settings a
    // decimal comma would appear without the module doing anything, and the number tests would
    // prove nothing.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QCOMPARE(QLocale().language(), QLocale::C);
}

void ModuleLanguageTest::init()
{
    KORVA_OPEN_TEST_DATABASE(m_database, korva::test::loadTechnicalSheetData);
    m_database->db().setHandle(nullptr);
    // The answers are built on the story, so the new story has to be in place first.
    m_story = Story();
    m_answers = std::make_unique<ModalAnswers>(m_story);
}

void ModuleLanguageTest::cleanup()
{
    // After a failed step stopModule() may not have been reached, so the module can still be
    // loaded here. It goes before the database, whose connection dbSync() handed to it.
    m_module.reset();
    m_answers.reset();
    m_database.reset();
}

// The order counts: the session is prepared on the connection, the library is loaded and given
// that same connection, and only then is the list opened. The list must be visible when
// exFichaTecnica() returns, as topLevel() throws otherwise; callers therefore run this inside a
// story step.
QDialog &ModuleLanguageTest::startModule(int language)
{
    korva::host::HostOptions options;
    options.database = korva::hostcommon::DatabaseUri::parse(m_database->uri());
    options.user = QStringLiteral("ana");
    options.language = language;
    korva::host::prepareSession(m_database->connection(), options);
    m_module = std::make_unique<korva::host::ModuleLibrary>(QStringLiteral(KORVA_MODULE_LIBRARY));
    m_module->dbSync(m_database->connection());
    m_module->exFichaTecnica(false);
    QDialog &list = topLevel(QStringLiteral("F_FichaTecnica"));
    activate(list);
    return list;
}

// Closes the list and lets the module go; nothing of its language may stay with Qt.
void ModuleLanguageTest::stopModule(QDialog &list)
{
    // The list is closed while the library is still loaded, then the module shuts down, and only
    // then is it released. The two checks afterwards look at Qt alone.
    click(list, QStringLiteral("B_Sair"));
    m_module->libExit();
    m_module.reset();
    // translate() gives back its source text when no translator knows it. A Portuguese translator
    // left installed would return "&Sim" here.
    m_story.compare(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"),
                    QStringLiteral("Qt's Yes once the module is gone"));
    m_story.check(QLocale().language() == QLocale::C, QStringLiteral("the C locale is not back once the module is gone"));
}

QString ModuleLanguageTest::rows(const QString &sql, const QString &columns)
{
    korva::db::Database &db = m_database->db();
    // Outside this function the Database stays without a handle, as init() left it. The text is
    // complete before the handle is taken away again.
    db.setHandle(&m_database->connection());
    const QString text = korva::test::rowsText(*db.openQuery(sql), columns);
    db.setHandle(nullptr);
    return text;
}

void ModuleLanguageTest::standardButtonsSpeakTheModulesLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("captions");
    // Yes comes first and No second, joined as the test joins the two buttons' texts.
    QTest::newRow("portuguese") << 1 << "&Sim|&Não";
    QTest::newRow("spanish") << 2 << "&Sí|&No";
    QTest::newRow("english") << 3 << "&Yes|&No";
}

// The question before a sheet is deleted, answered No by a click on its button.
void ModuleLanguageTest::standardButtonsSpeakTheModulesLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, captions);
    // Taken before the module starts and compared at the end, so the answer No is shown to have
    // deleted nothing.
    const QString sheets = rows(QStringLiteral("SELECT descricao FROM korva_pcp.ficha_tecnica ORDER BY 1"), QStringLiteral("#0"));
    m_story.begin(1, QStringLiteral("delete a sheet, then answer No"), QStringLiteral("TF_FichaTecnica"));
    m_story.run([&] {
        QDialog &list = startModule(language);
        // Registered before B_Exclui is clicked, since that click does not return until the
        // question has been answered.
        m_answers->expect(QStringLiteral("MessageBox"), [&](QDialog &dialog) {
            QMessageBox &box = messageBox(dialog);
            // The buttons are fetched by their role. A wrong caption then fails as a comparison of
            // texts and not as a missing button.
            QAbstractButton *yes = box.button(QMessageBox::Yes);
            QAbstractButton *no = box.button(QMessageBox::No);
            if (!yes || !no)
                throw std::runtime_error("the question has no Yes and No buttons");
            m_story.compare(yes->text() + u'|' + no->text(), captions, QStringLiteral("the buttons' captions"));
            QTest::mouseClick(no, Qt::LeftButton);
        });
        // By the time this returns the question has been answered, and the module can be stopped.
        click(list, QStringLiteral("B_Exclui"));
        stopModule(list);
    });
    QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));
    QCOMPARE(m_answers->pending(), 0);
    QCOMPARE(rows(QStringLiteral("SELECT descricao FROM korva_pcp.ficha_tecnica ORDER BY 1"), QStringLiteral("#0")), sheets);
}

void ModuleLanguageTest::fileDialogSpeaksTheModulesLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("portuguese") << 1 << "Procurar em:";
    QTest::newRow("spanish") << 2 << "Ver en:";
    QTest::newRow("english") << 3 << "Look in:";
}

// Qt's file dialog behind Assento's "+" (a document to attach), left with Cancel.
void ModuleLanguageTest::fileDialogSpeaksTheModulesLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, lookIn);
    const QString documents = QStringLiteral("SELECT descricao, caminho_documento FROM korva_pcp.ficha_tecnica ORDER BY 1");
    // Descriptions together with document paths, so a path stored in spite of Cancel would change
    // the text compared at the end.
    const QString before = rows(documents, QStringLiteral("#0|#1"));
    m_story.begin(1, QStringLiteral("look for a document for Assento, then cancel"), QStringLiteral("TF_FichaTecnica"));
    m_story.run([&] {
        QDialog &list = startModule(language);
        selectRow(child<QAbstractItemView>(list, QStringLiteral("DBTVFichaTecnica")), 1, QStringLiteral("Assento"));
        // The expectations nest as the windows do: the editor's is set before B_Altera is clicked,
        // the file dialog's from inside the editor before the button that opens it.
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
            m_answers->expect(QStringLiteral("OpenDialog"), [&](QDialog &dialog) {
                // lookInLabel and buttonBox are the object names inside Qt's own file dialog; a
                // native dialog of the platform would have neither.
                m_story.compare(child<QLabel>(dialog, QStringLiteral("lookInLabel")).text(), lookIn,
                                QStringLiteral("the file dialog's 'Look in'"));
                auto &buttons = child<QDialogButtonBox>(dialog, QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons.button(QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            click(editor, QStringLiteral("btnAdicDocumento"));
            click(editor, QStringLiteral("B_Sair"));
        });
        click(list, QStringLiteral("B_Altera"));
        stopModule(list);
    });
    QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));
    QCOMPARE(m_answers->pending(), 0);
    QCOMPARE(rows(documents, QStringLiteral("#0|#1")), before);
}

void ModuleLanguageTest::numbersFollowTheLanguageUnderTheCLocale_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedShown");
    // The stored 2.5 is shown with four decimals as "2,5000", and the typed "3,75" becomes
    // "3,7500". English has the same numbers with a point.
    QTest::newRow("portuguese") << 1 << "2,5000" << "3,75" << "3,7500";
    QTest::newRow("spanish") << 2 << "2,5000" << "3,75" << "3,7500";
    QTest::newRow("english") << 3 << "2.5000" << "3.75" << "3.7500";
}

// Assento's factor (2.5) shown in the editor, a new one typed over it and saved.
void ModuleLanguageTest::numbersFollowTheLanguageUnderTheCLocale()
{
    QFETCH(int, language);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, typedShown);
    m_story.begin(1, QStringLiteral("change Assento's factor"), QStringLiteral("TF_FichaTecnica"));
    m_story.run([&] {
        QDialog &list = startModule(language);
        selectRow(child<QAbstractItemView>(list, QStringLiteral("DBTVFichaTecnica")), 1, QStringLiteral("Assento"));
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
            // The reference stays on the same edit box, so reading it again after typing gives the
            // new text.
            const QLineEdit &factor = child<QLineEdit>(editor, QStringLiteral("DBEditFator"));
            m_story.compare(factor.text(), shown, QStringLiteral("the factor as the editor shows it"));
            // typeInto() ends with Tab, and leaving the box is what turns "3,75" into "3,7500" for
            // the next comparison.
            typeInto(editor, QStringLiteral("DBEditFator"), typed);
            m_story.compare(factor.text(), typedShown, QStringLiteral("the typed factor once the cursor left it"));
            click(editor, QStringLiteral("B_Grava"));
        });
        click(list, QStringLiteral("B_Altera"));
        stopModule(list);
    });
    QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));
    QCOMPARE(m_answers->pending(), 0);
    // The database gives 3.75 with a point whatever language it was typed in. The condition leaves
    // out sheets with factor 1, and Mesa's 3 shows that no other factor was changed.
    QCOMPARE(rows(QStringLiteral("SELECT descricao, fator FROM korva_pcp.ficha_tecnica WHERE fator <> 1 ORDER BY 1"),
                  QStringLiteral("descricao|fator")),
             QStringLiteral("Assento|3.75;Mesa|3"));
}

// Straight after start, on the row the list opened on: the first editor once showed the
// factor unformatted ("1" where every later opening showed "1,0000").
void ModuleLanguageTest::theFirstSheetOpenedShowsItsFactorFormatted()
{
    // Lives outside the step so that the pattern can be checked after the module has been stopped.
    QString shown;
    m_story.begin(1, QStringLiteral("open the first sheet"), QStringLiteral("TF_FichaTecnica"));
    m_story.run([&] {
        QDialog &list = startModule(1);
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
            shown = child<QLineEdit>(editor, QStringLiteral("DBEditFator")).text();
            click(editor, QStringLiteral("B_Sair"));
        });
        click(list, QStringLiteral("B_Altera"));
        stopModule(list);
    });
    QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));
    // One to three digits, further groups of three after a point, then a comma and exactly four
    // decimals. "1,0000" and "1.234,5000" match; a bare "1" does not.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{4}$")).match(shown).hasMatch(), qPrintable(shown));
}

QTEST_MAIN(ModuleLanguageTest)
#include "tst_modulelanguage.moc"

/*
 * Tests how an application changes its language while running. A LanguageDispatcher holds a
 * language number counted from 1 and signals changes; a TranslationTable linked to it writes that
 * language's captions into named widgets and actions and answers message texts by key.
 * TextLocalizer is tested apart from them: it parses sections of keys and texts and counts its
 * languages from 0. NumberLocale and QtTranslation change process-wide state for as long as they
 * live, so their tests look once inside a block and again after it.
 */
#include "LanguageDispatcher.h"
#include "NumberLocale.h"
#include "QtTranslation.h"
#include "TextLocalizer.h"
#include "TranslationTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace korva::i18n;

namespace {

// The order carries the numbers: the dispatcher's language 1 is the first entry, so 3 names
// English. The localizer test expects the same list from its sections in file order.
const QStringList kLanguages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};

// A window with a button, a label inside a frame and an action, each with three captions.
struct TranslatedWindow {
    // The window has to stay the first member: the widgets, the action and the table below are
    // built as its descendants, and its destructor deletes them.
    QDialog window;
    QPushButton *button = new QPushButton(QStringLiteral("&Novo"), &window);
    QWidget *frame = new QWidget(&window);
    // The label sits one level deeper than the button, so the table reaches it only by looking
    // below the window's direct children.
    QLabel *label = new QLabel(QStringLiteral("Descrição"), frame);
    QAction *action = new QAction(QStringLiteral("Sair"), &window);
    // Being a child of the window, the table gets its target from its parent; its captions refer
    // to objects by name.
    TranslationTable *table = new TranslationTable(&window);

    TranslatedWindow()
    {
        // These names are the keys the captions below are stored under. F_Teste is the window
        // itself, so the table must match its own parent as well as the children.
        window.setObjectName(QStringLiteral("F_Teste"));
        button->setObjectName(QStringLiteral("B_Novo"));
        label->setObjectName(QStringLiteral("Label1"));
        action->setObjectName(QStringLiteral("Sair1"));
        const QStringList buttons{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")};
        const QStringList labels{QStringLiteral("Descrição"), QStringLiteral("Descripción"), QStringLiteral("Description")};
        const QStringList actions{QStringLiteral("Sair"), QStringLiteral("Salir"), QStringLiteral("Exit")};
        const QStringList titles{QStringLiteral("Cadastro"), QStringLiteral("Registro"), QStringLiteral("Register")};
        const QStringList strings{QStringLiteral("Confirma a exclusão?"), QStringLiteral("¿Confirma la eliminación?"),
                                  QStringLiteral("Confirm the deletion?")};
        // Languages count from 1 and the lists from 0, hence language - 1: language 2 takes
        // "&Nuevo" from index 1.
        for (int language = 1; language <= 3; ++language) {
            table->setCaption(QStringLiteral("B_Novo"), "text", language, buttons[language - 1]);
            table->setCaption(QStringLiteral("Label1"), "text", language, labels[language - 1]);
            table->setCaption(QStringLiteral("Sair1"), "text", language, actions[language - 1]);
            table->setCaption(QStringLiteral("F_Teste"), "windowTitle", language, titles[language - 1]);
            table->setString(QStringLiteral("IDS_0"), language, strings[language - 1]);
        }
    }

    // The captions as one line: window title, button, label, action, IDS_0.
    QString texts() const
    {
        // One string covers four properties and a message text, so a single comparison shows
        // whether they all changed together.
        return QStringList{window.windowTitle(), button->text(), label->text(), action->text(),
                           table->string(QStringLiteral("IDS_0"))}
            .join(u'|');
    }
};

} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name, which then runs once per row.
class I18nTest : public QObject {
    Q_OBJECT

private slots:
    void dispatcherRecordsAnyNumber_data();
    void dispatcherRecordsAnyNumber();
    void dispatcherSignalsOnlyChanges();
    void tableFollowsTheDispatcher_data();
    void tableFollowsTheDispatcher();
    void numberOutsideTheTableChangesNothing();
    void tableLinkedLaterShowsTheCurrentLanguage();
    void missingTextFallsBackToLanguageOne();
    void misspeltPropertyIsNotCreated();
    void localizerReadsSectionsInFileOrder();
    void localizerIgnoresWhatIsNoText();
    void localizerWithoutSelectionGivesTheFallback();
    void localizerMissingFile();
    void numberLocaleReplacesOnlyTheCLocale_data();
    void numberLocaleReplacesOnlyTheCLocale();
    void qtTranslationLastsAsLongAsItsObject_data();
    void qtTranslationLastsAsLongAsItsObject();
};

// Numbers outside 1 to 3 are valid input here: they are kept as given and have an empty name.
void I18nTest::dispatcherRecordsAnyNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("portuguese") << 1 << "Portuguese";
    QTest::newRow("spanish") << 2 << "Spanish";
    QTest::newRow("english") << 3 << "English";
    QTest::newRow("seven") << 7 << "";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("negative") << -1 << "";
}

// A new dispatcher starts at 1. After setLanguage(7) with three names, language() is 7 and
// languageName() is empty: the number is neither clamped nor refused.
void I18nTest::dispatcherRecordsAnyNumber()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    LanguageDispatcher dispatcher(kLanguages);
    QCOMPARE(dispatcher.language(), 1);
    dispatcher.setLanguage(number);
    QCOMPARE(dispatcher.language(), number);
    QCOMPARE(dispatcher.languageName(), name);
}

// Four calls give two signals. Setting 1 repeats the starting value and the second 7 repeats the
// first, so just the steps to 7 and to 2 are announced.
void I18nTest::dispatcherSignalsOnlyChanges()
{
    LanguageDispatcher dispatcher(kLanguages);
    QSignalSpy spy(&dispatcher, &LanguageDispatcher::languageChanged);
    dispatcher.setLanguage(1);
    dispatcher.setLanguage(7);
    dispatcher.setLanguage(7);
    dispatcher.setLanguage(2);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
}

void I18nTest::tableFollowsTheDispatcher_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("texts");
    QTest::newRow("spanish") << 2 << "Registro|&Nuevo|Descripción|Salir|¿Confirma la eliminación?";
    QTest::newRow("english") << 3 << "Register|&New|Description|Exit|Confirm the deletion?";
    QTest::newRow("back-to-portuguese") << 1 << "Cadastro|&Novo|Descrição|Sair|Confirma a exclusão?";
}

// The Portuguese row needs the detour through 3: a new dispatcher already stands at 1, so setting
// 1 directly would signal nothing. In the other rows the first call sets 1 again and has no
// effect.
void I18nTest::tableFollowsTheDispatcher()
{
    QFETCH(int, language);
    QFETCH(QString, texts);
    LanguageDispatcher dispatcher(kLanguages);
    TranslatedWindow w;
    w.table->setDispatcher(&dispatcher);
    dispatcher.setLanguage(language == 1 ? 3 : 1); // start from some other language
    dispatcher.setLanguage(language);
    QCOMPARE(w.table->language(), language);
    QCOMPARE(w.texts(), texts);
}

// Dispatcher and table may disagree. After 7 the dispatcher reports 7, while the table stays at 3
// with its English texts, because it holds no captions for 7.
void I18nTest::numberOutsideTheTableChangesNothing()
{
    LanguageDispatcher dispatcher(kLanguages);
    TranslatedWindow w;
    w.table->setDispatcher(&dispatcher);
    dispatcher.setLanguage(3);
    const QString english = w.texts();

    dispatcher.setLanguage(7);

    QCOMPARE(dispatcher.language(), 7);
    QCOMPARE(w.table->language(), 3);
    QCOMPARE(w.texts(), english);
}

void I18nTest::tableLinkedLaterShowsTheCurrentLanguage()
{
    LanguageDispatcher dispatcher(kLanguages);
    // The language is chosen before the window exists, so its table has missed the signal. Linking
    // must therefore apply the dispatcher's current language by itself.
    dispatcher.setLanguage(2);
    TranslatedWindow w;
    w.table->setDispatcher(&dispatcher);
    QCOMPARE(w.button->text(), QStringLiteral("&Nuevo"));

    // Once unlinked, the window keeps its texts.
    w.table->setDispatcher(nullptr);
    dispatcher.setLanguage(3);
    QCOMPARE(w.button->text(), QStringLiteral("&Nuevo"));
}

// Language 1 is the fallback, even where another language has a text: IDS_1 exists in 1 and 3, and
// asking in 2 gives the text of 1. A key known in no language gives an empty string.
void I18nTest::missingTextFallsBackToLanguageOne()
{
    QWidget window;
    // The button starts without a text, so the caption checked below can only have come from the
    // table.
    auto *button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("B_Grava"));
    auto *table = new TranslationTable(&window);
    table->setCaption(QStringLiteral("B_Grava"), "text", 1, QStringLiteral("&Grava"));
    table->setString(QStringLiteral("IDS_1"), 1, QStringLiteral("Registro gravado"));
    table->setString(QStringLiteral("IDS_1"), 3, QStringLiteral("Record saved"));

    table->apply(2);

    QCOMPARE(button->text(), QStringLiteral("&Grava"));
    QCOMPARE(table->string(QStringLiteral("IDS_1")), QStringLiteral("Registro gravado"));
    QCOMPARE(table->string(QStringLiteral("IDS_9")), QString());
}

// QObject::setProperty adds a dynamic property when the class declares none of that name.
// QPushButton has no "caption", so the table has to check first, or a wrong name would be stored
// unnoticed.
void I18nTest::misspeltPropertyIsNotCreated()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("&Grava"), &window);
    button->setObjectName(QStringLiteral("B_Grava"));
    auto *table = new TranslationTable(&window);
    table->setCaption(QStringLiteral("B_Grava"), "caption", 2, QStringLiteral("&Graba"));

    table->apply(2);

    QCOMPARE(button->text(), QStringLiteral("&Grava"));
    QVERIFY(!button->property("caption").isValid());
}

void I18nTest::localizerReadsSectionsInFileOrder()
{
    TextLocalizer localizer;
    // The text mixes what real files contain: a byte order mark, a comment, spaces around the
    // equals sign and both kinds of line end. None of it may show up in keys, values or section
    // names.
    localizer.loadText(QStringLiteral("\uFEFF; grid texts\n"
                                      "[Portuguese]\n"
                                      "GridNoData = <Sem dados>\n"
                                      "[Spanish]\r\n"
                                      "GridNoData=<No hay datos>\r\n"
                                      "GridGroupBox=Arrastre una columna aquí\n"
                                      "[English]\n"
                                      "GridNoData=<No data>\n"));
    QCOMPARE(localizer.languages(), kLanguages);
    // Loading selects nothing; -1 stands for no language.
    QCOMPARE(localizer.languageIndex(), -1);

    localizer.setLanguageIndex(1);
    localizer.setActive(true);

    QCOMPARE(localizer.languageName(), QStringLiteral("Spanish"));
    QCOMPARE(localizer.text(QStringLiteral("GridNoData"), QStringLiteral("<No data to display>")),
             QStringLiteral("<No hay datos>"));
    QCOMPARE(localizer.text(QStringLiteral("GridGroupBox")), QStringLiteral("Arrastre una columna aquí"));
    // This key is in no section, so the caller's own text comes back.
    QCOMPARE(localizer.text(QStringLiteral("GridFooter"), QStringLiteral("Total")), QStringLiteral("Total"));
}

void I18nTest::localizerIgnoresWhatIsNoText()
{
    TextLocalizer localizer;
    // A line before the first section belongs to no language and is dropped, as are lines without
    // an equals sign or without a key. "Key=a=b" splits at the first equals sign and gives "a=b".
    // The second [English] adds to the first instead of making a third language.
    localizer.loadText(QStringLiteral("Orphan=before any section\n"
                                      "[English]\n"
                                      "# comment\n"
                                      "no equals sign\n"
                                      "=no key\n"
                                      "Key=a=b\n"
                                      "[Portuguese]\n"
                                      "[English]\n"
                                      "Other=second part\n"));
    QCOMPARE(localizer.languages(), (QStringList{QStringLiteral("English"), QStringLiteral("Portuguese")}));
    localizer.setLanguageIndex(0);
    localizer.setActive(true);
    QCOMPARE(localizer.text(QStringLiteral("Orphan"), QStringLiteral("-")), QStringLiteral("-"));
    QCOMPARE(localizer.text(QStringLiteral("Key")), QStringLiteral("a=b"));
    QCOMPARE(localizer.text(QStringLiteral("Other")), QStringLiteral("second part"));
}

// A text is found only with the localizer active and a valid index selected. Each half of the test
// lacks one of the two and gets the caller's text.
void I18nTest::localizerWithoutSelectionGivesTheFallback()
{
    TextLocalizer localizer;
    localizer.loadText(QStringLiteral("[English]\nGridNoData=<No data>\n"));
    localizer.setLanguageIndex(0);
    QCOMPARE(localizer.text(QStringLiteral("GridNoData"), QStringLiteral("own")), QStringLiteral("own")); // not active
    localizer.setActive(true);
    // With one language the valid index is 0, so 4 falls back to -1 instead of keeping the earlier
    // selection.
    localizer.setLanguageIndex(4);
    QCOMPARE(localizer.languageIndex(), -1);
    QCOMPARE(localizer.text(QStringLiteral("GridNoData"), QStringLiteral("own")), QStringLiteral("own"));
}

// A failed load also drops what was loaded before, so no texts of an earlier file remain in use.
void I18nTest::localizerMissingFile()
{
    QTemporaryDir dir;
    TextLocalizer localizer;
    localizer.loadText(QStringLiteral("[English]\nA=b\n"));
    QVERIFY(!localizer.loadFile(dir.filePath(QStringLiteral("absent.ini"))));
    QVERIFY(localizer.languages().isEmpty());
}

// The German row expects the same "2,5" as the replaced C locale. It is the locale name, compared
// in the test, that tells de_DE from pt_BR.
void I18nTest::numberLocaleReplacesOnlyTheCLocale_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("inUse");
    QTest::newRow("c-takes-the-fallback") << "C" << "2,5";
    QTest::newRow("english-user-keeps-his") << "en_US" << "2.5";
    QTest::newRow("german-user-keeps-his") << "de_DE" << "2,5";
}

void I18nTest::numberLocaleReplacesOnlyTheCLocale()
{
    QFETCH(QString, user);
    QFETCH(QString, inUse);
    // QLocale's default belongs to the whole process. It is kept here and put back at the end, so
    // that later tests do not run under the row's locale.
    const QLocale before;
    QLocale::setDefault(QLocale(user));
    {
        // The block ends the object's life, and its destructor has to bring back the user's
        // locale, which is checked right after the block.
        const NumberLocale numbers(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(numbers.replaced(), user == QLatin1String("C"));
        QCOMPARE(QLocale().toString(2.5), inUse);
        QCOMPARE(QLocale().name(), user == QLatin1String("C") ? QStringLiteral("pt_BR") : user);
    }
    QCOMPARE(QLocale().name(), user);
    QLocale::setDefault(before);
}

void I18nTest::qtTranslationLastsAsLongAsItsObject_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << true << "Cancelar";
    QTest::newRow("portuguese") << QLocale(QLocale::Portuguese, QLocale::Brazil) << true << "Cancelar";
    // No Zulu translation is expected, so installed() is false and the English source text stays.
    QTest::newRow("no-translation") << QLocale(QLocale::Zulu) << false << "Cancel";
}

// Qt's own texts, as the standard buttons read them.
void I18nTest::qtTranslationLastsAsLongAsItsObject()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, installed);
    QFETCH(QString, cancel);
    {
        const QtTranslation translation(locale);
        QCOMPARE(translation.installed(), installed);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }
    // With the object gone the lookup finds no translator and returns its source text. This holds
    // for the Zulu row too, where nothing had been installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// QTEST_MAIN creates the application object that the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(I18nTest)
#include "tst_i18n.moc"

#include "Database.h"
#include "ModuleLibrary.h"
#include "ModuleTypes.h"
#include "SkipOrFail.h"
#include "SqliteFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

// libfichatecnica.so as a host sees it: three C functions and nothing else.
class ExportsTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheThreeFunctionsAreExported();
    void theExportsDriveTheModule();
    void theHostLoadsTheModuleAgainAfterUnloading();
    void enterPicksTheRowInTheSearchDialogsOfALoadedModule_data();
    void enterPicksTheRowInTheSearchDialogsOfALoadedModule();
};

namespace {

QDialog *visibleList()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("F_FichaTecnica") && window->isVisible())
            return qobject_cast<QDialog *>(window);
    return nullptr;
}

} // namespace

void ExportsTest::onlyTheThreeFunctionsAreExported()
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(KORVA_MODULE_LIBRARY)});
    if (!nm.waitForStarted())
        KORVA_SKIP("nm (binutils) is not installed");
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList names;
    for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        names << line.split(u' ', Qt::SkipEmptyParts).last();
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_FichaTecnica"), QStringLiteral("LibExit")}));
}

void ExportsTest::theExportsDriveTheModule()
{
    korva::test::SqliteFixture host;
    host.open();
    host.db().execSql(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)"));
    host.db().setHandle(nullptr);

    QLibrary library(QStringLiteral(KORVA_MODULE_LIBRARY));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    const auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(library.resolve("DBSync"));
    const auto exFichaTecnica = reinterpret_cast<void (*)(void *, bool)>(library.resolve("Ex_F_FichaTecnica"));
    const auto libExit = reinterpret_cast<void (*)()>(library.resolve("LibExit"));
    QVERIFY(dbSync && exFichaTecnica && libExit);

    dbSync(nullptr, &host.connection(), nullptr);
    QSqlQuery rows(host.connection());
    QVERIFY(rows.exec(QStringLiteral("SELECT count(*) FROM \"korva.korva_session\"")) && rows.next());
    QCOMPARE(rows.value(0).toInt(), 0);

    // A call without waiting shows the list of sheets among the top-level windows.
    exFichaTecnica(nullptr, false);
    QDialog *list = visibleList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("Ficha Técnica"));
    list->close();

    libExit();
    QVERIFY(host.connection().isOpen());
    library.unload();
}

// Qt's type registry keeps the description of every type it was given, also after the
// library that gave it is unloaded; a second load meeting one of those names would read
// unmapped memory. The module registers none of its own.
void ExportsTest::theHostLoadsTheModuleAgainAfterUnloading()
{
    korva::test::SqliteFixture host;
    host.open();
    host.db().setHandle(nullptr);
    for (int round = 1; round <= 2; ++round) {
        {
            korva::host::ModuleLibrary module(QStringLiteral(KORVA_MODULE_LIBRARY));
            module.dbSync(host.connection());
            module.exFichaTecnica(false);
            QDialog *list = visibleList();
            QVERIFY2(list, qPrintable(QStringLiteral("round %1: no list shown").arg(round)));
            list->close();
            module.libExit();
            QCOMPARE(typesRegisteredFrom(QStringLiteral(KORVA_MODULE_LIBRARY)), QStringList());
        }
    }
}

void ExportsTest::enterPicksTheRowInTheSearchDialogsOfALoadedModule_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *name : {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The search dialogs are built while the library loads; their keys must be whole then
// (Enter once did nothing in the list of a loaded module, yet worked in a test program).
void ExportsTest::enterPicksTheRowInTheSearchDialogsOfALoadedModule()
{
    QFETCH(QString, dialog);
    korva::test::SqliteFixture host;
    host.open();
    host.db().setHandle(nullptr);
    korva::host::ModuleLibrary module(QStringLiteral(KORVA_MODULE_LIBRARY));
    module.dbSync(host.connection());
    QDialog *search = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == dialog)
            search = qobject_cast<QDialog *>(window);
    QVERIFY(search);
    // Shown, a search dialog reads its statement: the key that picks is checked on the action.
    const auto *ok = search->findChild<QAction *>(QStringLiteral("OK1"));
    QVERIFY(ok);
    const QList<QKeySequence> keys = ok->shortcuts();
    module.libExit();
    QVERIFY2(keys.contains(QKeySequence(Qt::Key_Return)), qPrintable(dialog));
}

QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"

#include "ClockCheck.h"
#include "Database.h"
#include "DatabaseError.h"
#include "EKorvaError.h"
#include "ErrorHandler.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "ModuleApplication.h"
#include "U_Erro.h"
#include "ModuleObjects.h"
#include "Query.h"
#include "SqliteFixture.h"
#include "TranslationTable.h"
#include "U_Datamodule_Library.h"
#include "U_FichaTecnica.h"
#include "U_KORVA.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace korva;
using korva::db::Database;
using korva::db::Params;

namespace {

struct SessionRow {
    QString name;
    QString value;
    double order;
};

// The host's side: its connection with the schema and a company, and the rows it
// writes for the module. The fixture's own session is detached whenever the module
// works, as the host's is.
class HostSide {
public:
    HostSide()
    {
        m_sqlite.open();
        m_sqlite.db().execSql(QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Korva')"));
        m_sqlite.db().setHandle(nullptr);
    }

    QSqlDatabase &connection() { return m_sqlite.connection(); }
    void *handle() { return &m_sqlite.connection(); }

    void writeRows(const QList<SessionRow> &rows)
    {
        Database &db = m_sqlite.db();
        db.setHandle(&m_sqlite.connection());
        for (const SessionRow &row : rows)
            db.execSql(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:n, :c, :o)"),
                       Params{{QStringLiteral("n"), row.name}, {QStringLiteral("c"), row.value}, {QStringLiteral("o"), row.order}});
        db.setHandle(nullptr);
    }

    // Plain Qt: the module's session may be attached meanwhile.
    int sessionRowsLeft()
    {
        QSqlQuery query(m_sqlite.connection());
        if (!query.exec(QStringLiteral("SELECT count(*) FROM \"korva.korva_session\"")) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

private:
    korva::test::SqliteFixture m_sqlite;
};

// A window that the list's factory would make.
QDialog *plainListWindow(QWidget *owner)
{
    auto *dialog = new QDialog(owner);
    dialog->setObjectName(QStringLiteral("F_FichaTecnica"));
    return dialog;
}

// An object that notes its destruction and whether its reference was cleared first.
struct Noted {
    QStringList &log;
    QString name;
    Noted *const *reference;
    ~Noted() { log << name + (*reference == nullptr ? QStringLiteral(":cleared") : QStringLiteral(":still-set")); }
};

} // namespace

class ModuleTest : public QObject {
    Q_OBJECT

private slots:
    void loadCreatesTheDataModuleWithoutDatabase();
    void dbSyncTakesOverTheParameters();
    void dbSyncLanguage_data();
    void dbSyncLanguage();
    void secondDbSyncWithoutFreshRows();
    void dbSyncClosesOpenDataSets();
    void dbSyncWhenTheParametersCannotBeRead();
    void dbSyncWithoutHandle();
    void exFichaTecnicaOpensTheSheetList_data();
    void exFichaTecnicaOpensTheSheetList();
    void twoModelessCallsLeaveTwoLists();
    void exFichaTecnicaModeless();
    void exFichaTecnicaModal();
    void exFichaTecnicaModalWithClocksFarApart();
    void exFichaTecnicaModelessIgnoresTheClock();
    void exFichaTecnicaWhenTheClockCannotBeRead();
    void libExitReleasesTheModuleWideObjects();
    void moduleObjectsGoInTheirOrder();
    void clocksDifferTooMuch_data();
    void clocksDifferTooMuch();
    void errorHandlerFallsBackUntilInstalled();
};

void ModuleTest::loadCreatesTheDataModuleWithoutDatabase()
{
    ModuleApplication module;
    QVERIFY(DataModule_Library);
    QVERIFY(!DataModule_Library->Database1.isAttached());
    QCOMPARE(DataModule_Library->Database1.params(), TDataModule_Library::builtInParams());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), 1);
    // The four search dialogs, F_Erro, then DataModule_Library.
    QCOMPARE(module.objects().count(), 6);
    QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 && F_PesquisaGlobal5Report && F_Erro);
    QVERIFY(!F_PesquisaGlobal5->isVisible());
    QVERIFY(!module.ownerWindow());
    QVERIFY(!module.errorHandler().isInstalled());
}

void ModuleTest::dbSyncTakesOverTheParameters()
{
    HostSide host;
    host.writeRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 3},
                    {QStringLiteral("*BDE*USER NAME"), QStringLiteral("PLANEJADOR"), 1},
                    {QStringLiteral("*BDE*SERVER NAME"), QStringLiteral("sqlite:/srv/korva.sqlite"), 2}});
    ModuleApplication module;

    module.DBSync(host.handle());

    const Database &db = DataModule_Library->Database1;
    QCOMPARE(db.params(), (QStringList{QStringLiteral("USER NAME=PLANEJADOR"),
                                       QStringLiteral("SERVER NAME=sqlite:/srv/korva.sqlite"), QStringLiteral("LANGUAGE=2")}));
    QVERIFY(db.isAttached());
    QCOMPARE(db.handle(), &host.connection());
    QCOMPARE(host.sessionRowsLeft(), 0);
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), 2);
    QVERIFY(module.ownerWindow());
    QVERIFY(!module.ownerWindow()->isVisible());
    QVERIFY(module.errorHandler().isInstalled());
}

void ModuleTest::dbSyncLanguage_data()
{
    QTest::addColumn<QString>("language"); // "-": no LANGUAGE row
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // what a window linked to the dispatcher shows
    QTest::newRow("spanish") << "2" << 2 << "Spanish" << "&Nuevo";
    QTest::newRow("english") << "3" << 3 << "English" << "&New";
    QTest::newRow("missing") << "-" << 1 << "Portuguese" << "&Novo";
    QTest::newRow("not-a-number") << "abc" << 1 << "Portuguese" << "&Novo";
    QTest::newRow("not-whole") << "2.5" << 1 << "Portuguese" << "&Novo";
    QTest::newRow("seven-is-kept-but-shows-nothing-new") << "7" << 7 << "" << "&New";
}

void ModuleTest::dbSyncLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    HostSide host;
    QList<SessionRow> rows{{QStringLiteral("*BDE*USER NAME"), QStringLiteral("PLANEJADOR"), 1}};
    if (language != QLatin1String("-"))
        rows.append({QStringLiteral("*BDE*language"), language, 2});
    host.writeRows(rows);
    ModuleApplication module;
    QWidget window;
    auto *button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("B_Novo"));
    auto *table = new korva::i18n::TranslationTable(&window);
    table->setCaption(QStringLiteral("B_Novo"), "text", 1, QStringLiteral("&Novo"));
    table->setCaption(QStringLiteral("B_Novo"), "text", 2, QStringLiteral("&Nuevo"));
    table->setCaption(QStringLiteral("B_Novo"), "text", 3, QStringLiteral("&New"));
    table->setDispatcher(&DataModule_Library->siLangDispatcher_Main);
    DataModule_Library->siLangDispatcher_Main.setLanguage(3); // the window shows English before

    module.DBSync(host.handle());

    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), number);
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.languageName(), name);
    QCOMPARE(button->text(), caption);
}

void ModuleTest::secondDbSyncWithoutFreshRows()
{
    HostSide host;
    host.writeRows({{QStringLiteral("*BDE*USER NAME"), QStringLiteral("PLANEJADOR"), 1},
                    {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2}});
    ModuleApplication module;
    module.DBSync(host.handle());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), 3);

    module.DBSync(host.handle());

    QCOMPARE(DataModule_Library->Database1.params(), QStringList());
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), 1);
    QVERIFY(DataModule_Library->Database1.isAttached());
}

void ModuleTest::dbSyncClosesOpenDataSets()
{
    HostSide host;
    ModuleApplication module;
    module.DBSync(host.handle());
    korva::db::Query list(&DataModule_Library->Database1);
    list.sql() = QStringList{QStringLiteral("SELECT codigo_empresa FROM korva_fis.empresa")};
    list.open();
    QVERIFY(list.isActive());

    module.DBSync(host.handle());

    QVERIFY(!list.isActive());
    list.open(); // the query still works on the session, attached again
    QCOMPARE(list.recordCount(), 1);
}

void ModuleTest::dbSyncWhenTheParametersCannotBeRead()
{
    HostSide host;
    host.writeRows({{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1}});
    QStringList handled;
    ModuleHooks hooks;
    hooks.unhandledError = [&](const std::exception &error) { handled << QString::fromUtf8(error.what()); };
    ModuleApplication module(hooks);
    module.DBSync(host.handle());
    QSqlQuery drop(host.connection());
    QVERIFY2(drop.exec(QStringLiteral("DROP TABLE \"korva.korva_session\"")), qPrintable(drop.lastError().text()));

    QVERIFY_THROWS_EXCEPTION(korva::db::DatabaseError, module.DBSync(host.handle()));

    QVERIFY(DataModule_Library->Database1.isAttached());
    QCOMPARE(DataModule_Library->Database1.handle(), &host.connection());
    QCOMPARE(DataModule_Library->Database1.params(), QStringList{QStringLiteral("LANGUAGE=2")});
    QCOMPARE(DataModule_Library->siLangDispatcher_Main.language(), 2);
    module.errorHandler().handle(EKorvaError(QStringLiteral("depois")));
    QCOMPARE(handled, QStringList{QStringLiteral("depois")});
}

void ModuleTest::dbSyncWithoutHandle()
{
    ModuleApplication module;
    QVERIFY_THROWS_EXCEPTION(EKorvaError, module.DBSync(nullptr));
    QVERIFY(!DataModule_Library->Database1.isAttached());
}

void ModuleTest::exFichaTecnicaOpensTheSheetList_data()
{
    QTest::addColumn<int>("localMinusServer"); // seconds
    QTest::addColumn<bool>("shown");
    QTest::newRow("same clock") << 0 << true;
    QTest::newRow("2 h 59 min ahead") << 3 * 3600 - 60 << true;
    QTest::newRow("2 h 59 min behind") << -(3 * 3600 - 60) << true;
    QTest::newRow("3 h 1 min ahead") << 3 * 3600 + 60 << false;
    QTest::newRow("3 h 1 min behind") << -(3 * 3600 + 60) << false;
}

// Without a hook of its own the module opens the list of technical sheets; a modal
// call shows it (F_FichaTecnica set before) or warns, and destroys it either way.
// The exact 3-hour edge is the comparison's (clocksDifferTooMuch).
void ModuleTest::exFichaTecnicaOpensTheSheetList()
{
    QFETCH(int, localMinusServer);
    QFETCH(bool, shown);
    HostSide host;
    QStringList shownTitles;
    QStringList warnings;
    bool referenceSetBeforeShowing = false;
    ModuleHooks hooks;
    hooks.showModal = [&](QDialog &dialog) {
        shownTitles << dialog.windowTitle();
        referenceSetBeforeShowing = sheets::F_FichaTecnica == &dialog;
    };
    hooks.warn = [&](QWidget *, const QString &text) { warnings << text; };
    hooks.localClock = [localMinusServer] { return DataHoraServidor().addSecs(localMinusServer); };
    ModuleApplication module(hooks);
    module.DBSync(host.handle());

    module.Ex_F_FichaTecnica(true);

    QCOMPARE(shownTitles, shown ? QStringList{QStringLiteral("Ficha Técnica")} : QStringList());
    QCOMPARE(referenceSetBeforeShowing, shown);
    QCOMPARE(warnings, shown ? QStringList()
                             : QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
    QVERIFY(!module.newestListWindow());
}

void ModuleTest::twoModelessCallsLeaveTwoLists()
{
    HostSide host;
    ModuleApplication module;
    module.DBSync(host.handle());
    module.Ex_F_FichaTecnica(false);
    QPointer<QDialog> first = module.newestListWindow();
    module.Ex_F_FichaTecnica(false);
    QPointer<QDialog> second = module.newestListWindow();
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    QCOMPARE(static_cast<QDialog *>(sheets::F_FichaTecnica), second.data());
    QVERIFY(qobject_cast<sheets::TF_FichaTecnica *>(first.data()));
    // A DBSync while the lists are open closes their queries.
    auto *list = static_cast<sheets::TF_FichaTecnica *>(second.data());
    QVERIFY(list->MainTable.isActive());
    module.DBSync(host.handle());
    QVERIFY(!list->MainTable.isActive());
    first->close();
    second->close();
    QVERIFY(first && second); // closed, not destroyed
}

void ModuleTest::exFichaTecnicaModeless()
{
    HostSide host;
    QPointer<QDialog> first;
    QPointer<QDialog> second;
    {
        ModuleHooks hooks;
        hooks.createListWindow = plainListWindow;
        hooks.showModal = [](QDialog &) { QFAIL("a modeless call ran a modal loop"); };
        ModuleApplication module(hooks);
        module.DBSync(host.handle());

        module.Ex_F_FichaTecnica(false);
        first = module.newestListWindow();
        module.Ex_F_FichaTecnica(false);
        second = module.newestListWindow();

        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(second->parentWidget(), module.ownerWindow());
        first->close();
        QVERIFY(first); // closed by the user, still alive
        module.LibExit();
        QVERIFY(second);
    }
    QVERIFY(!first); // gone with the module's application object
    QVERIFY(!second);
}

void ModuleTest::exFichaTecnicaModal()
{
    HostSide host;
    QStringList shown;
    QStringList warnings;
    ModuleHooks hooks;
    hooks.createListWindow = plainListWindow;
    hooks.showModal = [&](QDialog &dialog) { shown << dialog.objectName(); };
    hooks.warn = [&](QWidget *, const QString &text) { warnings << text; };
    ModuleApplication module(hooks);
    module.DBSync(host.handle());

    module.Ex_F_FichaTecnica(true);

    QCOMPARE(shown, QStringList{QStringLiteral("F_FichaTecnica")});
    QVERIFY(warnings.isEmpty());
    QVERIFY(!module.newestListWindow()); // destroyed before the call returned
}

void ModuleTest::exFichaTecnicaModalWithClocksFarApart()
{
    HostSide host;
    QStringList shown;
    QStringList warnings;
    ModuleHooks hooks;
    hooks.createListWindow = plainListWindow;
    hooks.showModal = [&](QDialog &dialog) { shown << dialog.objectName(); };
    hooks.warn = [&](QWidget *, const QString &text) { warnings << text; };
    hooks.localClock = [] { return QDateTime::currentDateTime().addDays(-2); };
    ModuleApplication module(hooks);
    module.DBSync(host.handle());

    module.Ex_F_FichaTecnica(true);

    QVERIFY(shown.isEmpty());
    QCOMPARE(warnings, QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
    QVERIFY(!module.newestListWindow());
}

void ModuleTest::exFichaTecnicaModelessIgnoresTheClock()
{
    HostSide host;
    QStringList warnings;
    ModuleHooks hooks;
    hooks.createListWindow = plainListWindow;
    hooks.warn = [&](QWidget *, const QString &text) { warnings << text; };
    hooks.localClock = [] { return QDateTime::currentDateTime().addDays(5); };
    ModuleApplication module(hooks);
    module.DBSync(host.handle());

    module.Ex_F_FichaTecnica(false);

    QVERIFY(warnings.isEmpty());
    QVERIFY(module.newestListWindow() && module.newestListWindow()->isVisible());
}

void ModuleTest::exFichaTecnicaWhenTheClockCannotBeRead()
{
    ModuleHooks hooks;
    hooks.createListWindow = plainListWindow;
    hooks.showModal = [](QDialog &) { QFAIL("shown without a clock"); };
    ModuleApplication module(hooks);
    DataModule_Library->Database1.setParams({}); // no DBSync: nothing to connect to

    QVERIFY_THROWS_EXCEPTION(korva::db::DatabaseError, module.Ex_F_FichaTecnica(true));

    QPointer<QDialog> form = module.newestListWindow();
    QVERIFY(form); // neither shown nor destroyed: it stays with its owner
    QVERIFY(!form->isVisible());
    QCOMPARE(form->parentWidget(), module.ownerWindow());
}

void ModuleTest::libExitReleasesTheModuleWideObjects()
{
    HostSide host;
    ModuleApplication module;
    module.DBSync(host.handle());

    module.LibExit();

    QVERIFY(!DataModule_Library);
    QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 && !F_PesquisaGlobal5Report && !F_Erro);
    QCOMPARE(module.objects().count(), 0);
    QVERIFY(host.connection().isOpen()); // the host's connection stays open and usable
    QSqlQuery query(host.connection());
    QVERIFY2(query.exec(QStringLiteral("SELECT count(*) FROM \"korva_fis.empresa\"")), qPrintable(query.lastError().text()));
    QVERIFY_THROWS_EXCEPTION(EKorvaError, module.DBSync(host.handle()));
}

void ModuleTest::moduleObjectsGoInTheirOrder()
{
    QStringList log;
    Noted *first = nullptr;
    Noted *second = nullptr;
    Noted *third = nullptr;
    {
        ModuleObjects objects;
        objects.add(std::unique_ptr<Noted>(new Noted{log, QStringLiteral("first"), &first}), &first);
        objects.add(std::unique_ptr<Noted>(new Noted{log, QStringLiteral("second"), &second}), &second);
        objects.add(std::unique_ptr<Noted>(new Noted{log, QStringLiteral("third"), &third}), &third);
        QVERIFY(first && second && third);
        QCOMPARE(second->name, QStringLiteral("second"));
        objects.destroyAll();
        QCOMPARE(objects.count(), 0);
    }
    QCOMPARE(log, (QStringList{QStringLiteral("first:cleared"), QStringLiteral("second:cleared"),
                               QStringLiteral("third:cleared")}));
}

void ModuleTest::clocksDifferTooMuch_data()
{
    QTest::addColumn<qint64>("serverAheadSeconds");
    QTest::addColumn<bool>("tooMuch");
    QTest::newRow("same") << qint64(0) << false;
    QTest::newRow("ahead-exactly-3h") << qint64(3 * 3600) << false;
    QTest::newRow("behind-exactly-3h") << qint64(-3 * 3600) << false;
    QTest::newRow("ahead-3h-and-1s") << qint64(3 * 3600 + 1) << true;
    QTest::newRow("behind-3h-and-1s") << qint64(-3 * 3600 - 1) << true;
    QTest::newRow("days-apart") << qint64(-3 * 86400) << true;
}

void ModuleTest::clocksDifferTooMuch()
{
    QFETCH(qint64, serverAheadSeconds);
    QFETCH(bool, tooMuch);
    const QDateTime local(QDate(2026, 3, 1), QTime(1, 30)); // around midnight and a month's end
    QCOMPARE(korva::clocksDifferTooMuch(local.addSecs(serverAheadSeconds), local), tooMuch);
}

void ModuleTest::errorHandlerFallsBackUntilInstalled()
{
    QStringList log;
    ErrorHandler handler([&](const std::exception &e) { log << QStringLiteral("plain:") + QString::fromUtf8(e.what()); });
    handler.handle(EKorvaError(QStringLiteral("antes")));
    handler.install([&](const std::exception &e) {
        log << QStringLiteral("dialog:") + QString::fromUtf8(e.what());
        throw EKorvaError(QStringLiteral("inside the handler"));
    });
    handler.handle(EKorvaError(QStringLiteral("depois"))); // the handler's own error goes nowhere
    QCOMPARE(log, (QStringList{QStringLiteral("plain:antes"), QStringLiteral("dialog:depois")}));
}

QTEST_MAIN(ModuleTest)
#include "tst_module.moc"

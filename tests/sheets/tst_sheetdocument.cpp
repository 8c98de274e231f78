/*
 * Checks how a sheet's attached document is named, copied for viewing and stored in the database.
 * The opening tests pass stored bytes or a path to DocumentOpener, then inspect the
 * OpenedDocument, the files on disk and what the recording desktop was asked to open. The saving
 * tests use two steps: DocumentStorage::read fetches the bytes for a path, and
 * DocumentStorage::write puts them in the sheet's row, which sheetRow then reads back. init builds
 * a temporary folder, the scripted services and a 1 MB limit for each run; the database is made
 * only by tests that call openDatabase.
 */
#include "CursorText.h"
#include "Database.h"
#include "DatabaseFixture.h"
#include "DocumentFileName.h"
#include "DocumentLimit.h"
#include "DocumentOpener.h"
#include "DocumentSource.h"
#include "DocumentSources.h"
#include "DocumentStorage.h"
#include "EKorvaError.h"
#include "RecordingDesktop.h"
#include "ScriptedUiServices.h"
#include "TemporaryDocuments.h"
#include "SkipOrFail.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using korva::sheets::DocumentLimit;
using korva::sheets::DocumentOpener;
using korva::sheets::DocumentSource;
using korva::sheets::DocumentStorage;
using korva::sheets::OpenedDocument;
using korva::sheets::TemporaryDocuments;
using Outcome = OpenedDocument::Outcome;
using namespace std::chrono_literals;

namespace {

// The one sheet openDatabase inserts. The update statement in storesTheDocumentAsReadAtTheSave
// spells out 7, so the two must change together.
constexpr double sheetId = 7;
// Long enough for a loaded machine to serve a local request, short enough for a test.
constexpr std::chrono::milliseconds quietServerLimit = 300ms;

// The short limit only where the server never answers: a loaded machine may take longer
// than that for an answer that does come.
std::chrono::milliseconds timeLimitFor(const QString &source)
{
    return source == u"quiet" ? quietServerLimit : korva::sheets::DocumentSource::defaultTimeLimit;
}

// The text sits in a PDF comment, so documents with different texts differ in their bytes and a
// test can tell which source a copy came from.
QByteArray pdf(const char *text)
{
    return QByteArray("%PDF-1.4\n% ") + text + "\n%%EOF\n";
}

// Matches the form in which sheetRow shows a blob: the bytes "old" become "0x6f6c64".
QString hex(const QByteArray &bytes)
{
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex());
}

// Returns void because the QtTest checks leave the function they stand in with a plain return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker stands in for a failed check, which a function returning a value cannot use. It
// equals no result of pdf(), so a comparison with an unreadable file fails and shows why.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every file below a folder, hidden ones too, relative to it and sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to be comparable with a fixed one.
    files.sort();
    return files;
}

// Sets access and modification time 48 hours back, well past the one-day limit under test. On a
// folder this must come after its files are written, since creating an entry renews the folder's
// modification time.
void makeOld(const QString &path)
{
    const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 3600;
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

// The attached document without its window: the name the link shows, the private
// temporary copy handed to a recording desktop, and the bytes stored in a save's
// transaction on the engine of the run.
class SheetDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNameOfStoredPath_data();
    void fileNameOfStoredPath();
    void temporaryNameIsABarePdfName_data();
    void temporaryNameIsABarePdfName();

    void hostileNamesStayInsideThePrivateFolder_data();
    void hostileNamesStayInsideThePrivateFolder();
    void storedBytesAreWrittenAndOpened();
    void viewerThatCannotOpenIsReported();
    void withoutStoredBytesTheDocumentIsCopied_data();
    void withoutStoredBytesTheDocumentIsCopied();
    void nothingToShowOpensNothing_data();
    void nothingToShowOpensNothing();
    void copiesLastAsLongAsTheOpener();
    void foldersLeftByEarlierRunsAreRemovedAfterADay();

    void documentUpToTheLimitIsRead_data();
    void documentUpToTheLimitIsRead();
    void limitIsASetting_data();
    void limitIsASetting();

    void storesTheDocumentAsReadAtTheSave_data();
    void storesTheDocumentAsReadAtTheSave();
    void unreadableDocumentFailsTheSave_data();
    void unreadableDocumentFailsTheSave();
    void blankPathStoresNull_data();
    void blankPathStoresNull();
    void withoutTheMarkNothingIsWritten();
    void vanishedSheetFailsTheSave();
    void documentReadForAnotherPathIsNotWritten();

private:
    // Canonical, so that comparisons with other canonical paths hold even where the system's
    // temporary folder is reached through a symbolic link.
    QString base() const { return QFileInfo(m_base->path()).canonicalFilePath(); }
    // Two levels below base() on purpose of the checks: a copy lies in root()/<private folder>, so
    // even a name climbing three levels, such as "..\\..\\..\\vitima.pdf", would land in base(),
    // where filesUnder(base()) finds it.
    QString root() const { return base() + QStringLiteral("/tmp/user"); }
    // The reference belongs to m_database and ends with cleanup or with another call, which
    // replaces the fixture.
    korva::db::Database &openDatabase();
    QString sheetRow();

    std::unique_ptr<QTemporaryDir> m_base;
    // Not passed to DocumentOpener, yet its desktop records what the opener opens, so it has to
    // exist before a test opens a document.
    std::unique_ptr<korva::ui::ScriptedUiServices> m_ui;
    // Null until openDatabase is called; sheetRow must not be used before that.
    std::unique_ptr<korva::test::DatabaseFixture> m_database;
};

void SheetDocumentTest::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    QVERIFY(m_base->isValid());
    // root() is derived from m_base, so the temporary folder has to exist before this path can be
    // made.
    QVERIFY(QDir().mkpath(root()));
    m_ui = std::make_unique<korva::ui::ScriptedUiServices>();
    // Small enough for a test to write a document over it.
    qputenv("KORVA_MAX_DOCUMENT_MB", "1");
}

void SheetDocumentTest::cleanup()
{
    // The variable belongs to the whole process, so it is removed after each run; limitIsASetting
    // also relies on init setting it again for whatever runs next.
    qunsetenv("KORVA_MAX_DOCUMENT_MB");
    m_database.reset();
    m_ui.reset();
    m_base.reset();
}

// A fresh database on the engine under test with sheet 7 "Mesa" holding the bytes "old".
korva::db::Database &SheetDocumentTest::openDatabase()
{
    m_database = std::make_unique<korva::test::DatabaseFixture>();
    m_database->open();
    korva::db::Params params{{QStringLiteral("ID"), sheetId}};
    // Bound as a blob explicitly, so that the PDF column receives bytes and not text. The same :id
    // fills both the sheet's id and its code.
    params.set(QStringLiteral("PDF"), QByteArray("old"), korva::db::FieldKind::Blob);
    m_database->db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, "
                                            "tipo, descricao, arquivo_pdf) values (:id, :id, 'P', 'Mesa', :pdf)"),
                             params);
    return m_database->db();
}

// Gives the row as one line, "0x6f6c64|Mesa" for the untouched sheet or "NULL|Mesa" once the
// document is cleared, so one comparison covers both the document and the description.
QString SheetDocumentTest::sheetRow()
{
    auto cursor = m_database->db().openQuery(
        QStringLiteral("select arquivo_pdf, descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id"),
        {{QStringLiteral("ID"), sheetId}});
    return korva::test::rowsText(*cursor, QStringLiteral("ARQUIVO_PDF|DESCRICAO"));
}

// The database tests run on the engine of this run (SQLite, or PostgreSQL when a server is set).
#define OPEN_DATABASE_OR_SKIP(db)                                                                                      \
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());                                                                   \
    korva::db::Database &db = openDatabase()

void SheetDocumentTest::fileNameOfStoredPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("windows path") << QStringLiteral("C:\\Projetos\\Desenho 12.pdf") << QStringLiteral("Desenho 12.pdf");
    QTest::newRow("network path") << QStringLiteral("\\\\servidor\\docs\\Ficha.pdf") << QStringLiteral("Ficha.pdf");
    QTest::newRow("linux path") << QStringLiteral("/home/ana/Desenhos/Mesa.pdf") << QStringLiteral("Mesa.pdf");
    QTest::newRow("file url") << QStringLiteral("file:///tmp/a.pdf") << QStringLiteral("a.pdf");
    QTest::newRow("http url") << QStringLiteral("https://h/x/y.pdf") << QStringLiteral("y.pdf");
    // The query and the fragment are dropped and %20 is decoded, leaving "Desenho 12.pdf".
    QTest::newRow("url decoded, no query") << QStringLiteral("http://h/x/Desenho%2012.pdf?v=2#p3")
                                           << QStringLiteral("Desenho 12.pdf");
    QTest::newRow("drive and name") << QStringLiteral("D:Desenho.pdf") << QStringLiteral("Desenho.pdf");
    // A colon separates just as a slash or backslash does, which is what makes "D:Desenho.pdf"
    // work. The price is that "Folha:3.pdf" shows as "3.pdf".
    QTest::newRow("colon in name") << QStringLiteral("C:\\Docs\\Folha:3.pdf") << QStringLiteral("3.pdf");
    QTest::newRow("bare name") << QStringLiteral("Desenho.pdf") << QStringLiteral("Desenho.pdf");
    // An empty or blank path has no file name, and the link then shows the fixed word "Nenhum".
    QTest::newRow("empty") << QString() << QStringLiteral("Nenhum");
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("Nenhum");
}

void SheetDocumentTest::fileNameOfStoredPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(korva::sheets::documentFileName(stored), shown);
}

void SheetDocumentTest::temporaryNameIsABarePdfName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("C:\\Projetos\\Desenho 12.pdf") << QStringLiteral("Desenho 12.pdf");
    // The ending is recognised in either case, so ".PDF" does not gain a second ".pdf".
    QTest::newRow("upper-case ending kept") << QStringLiteral("/d/PLANTA.PDF") << QStringLiteral("PLANTA.PDF");
    QTest::newRow("parent folders") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc.pdf");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd.pdf");
    QTest::newRow("windows parents") << QStringLiteral("..\\..\\Windows\\win.ini") << QStringLiteral("win.ini.pdf");
    QTest::newRow("dot dot alone") << QStringLiteral("..") << QStringLiteral("documento.pdf");
    // Runs of dots shrink to one: "a..b...pdf" becomes "a.b.pdf". Leading dots go entirely, as the
    // ".bashrc" row shows.
    QTest::newRow("dots inside") << QStringLiteral("a..b...pdf") << QStringLiteral("a.b.pdf");
    // Decoding has to come before the cut at the last separator. The last part decodes to
    // "../../escape.pdf", from which only "escape.pdf" remains; cutting first would leave the
    // slashes in the name.
    QTest::newRow("encoded slashes") << QStringLiteral("https://h/a/%2E%2E%2F%2E%2E%2Fescape.pdf")
                                     << QStringLiteral("escape.pdf");
    QTest::newRow("encoded dot dot") << QStringLiteral("file:///tmp/x/%2e%2e") << QStringLiteral("documento.pdf");
    // %0A, %01 and %7F decode to control characters, which are dropped, so only a, b and c are
    // left before the ending.
    QTest::newRow("control characters") << QStringLiteral("file:///tmp/a%0Ab%01c%7F.pdf") << QStringLiteral("abc.pdf");
    QTest::newRow("direction override") << QString::fromUtf8("\u202Efdp.exe") << QStringLiteral("fdp.exe.pdf");
    // Any other ending is kept but followed by ".pdf", so the desktop picks a PDF viewer by name
    // instead of treating the copy as a launcher.
    QTest::newRow("program") << QStringLiteral("/x/lancador.desktop") << QStringLiteral("lancador.desktop.pdf");
    // Nothing follows the last separator, so the fallback name is used, as it is when only dots
    // and blanks remain.
    QTest::newRow("trailing separator") << QStringLiteral("C:\\Docs\\") << QStringLiteral("documento.pdf");
    QTest::newRow("only dots and blanks") << QStringLiteral(" . .. ") << QStringLiteral("documento.pdf");
    QTest::newRow("empty") << QString() << QStringLiteral("documento.pdf");
}

void SheetDocumentTest::temporaryNameIsABarePdfName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QCOMPARE(korva::sheets::temporaryFileName(stored), name);
}

void SheetDocumentTest::hostileNamesStayInsideThePrivateFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("parent folders") << QStringLiteral("../../.bashrc");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
    QTest::newRow("windows parents") << QStringLiteral("..\\..\\..\\vitima.pdf");
    QTest::newRow("encoded slashes") << QStringLiteral("https://h/%2E%2E%2F%2E%2E%2F.profile");
    QTest::newRow("dot dot alone") << QStringLiteral("..");
    // Each é takes two bytes in UTF-8, so this name is 600 bytes before its ending. A limit
    // counted in characters could still exceed the 255 bytes checked below.
    QTest::newRow("long name") << QStringLiteral("/d/") + QString(300, u'é') + QStringLiteral(".pdf");
}

void SheetDocumentTest::hostileNamesStayInsideThePrivateFolder()
{
    QFETCH(QString, stored);
    // One row names this very file, so its modification time is taken before the opening and
    // compared afterwards.
    const QFileInfo passwd(QStringLiteral("/etc/passwd"));
    const QDateTime passwdChanged = passwd.lastModified();
    DocumentOpener opener(root());

    const OpenedDocument opened = opener.open(pdf("guardado"), stored);

    QCOMPARE(opened.outcome, Outcome::Opened);
    QCOMPARE(m_ui->desktop().opened(), QStringList{opened.filePath});
    const QFileInfo file(opened.filePath);
    const QFileInfo folder(file.canonicalPath());
    // The parent of the copy's folder must be root() itself: the copy lies exactly one folder
    // down, neither beside the private folder nor deeper.
    QCOMPARE(QFileInfo(folder.canonicalPath()).canonicalFilePath(), QFileInfo(root()).canonicalFilePath());
    QVERIFY(folder.fileName().startsWith(TemporaryDocuments::folderPrefix()));
    QCOMPARE(file.fileName(), korva::sheets::temporaryFileName(stored));
    QVERIFY(file.fileName().toUtf8().size() <= 255);
    QCOMPARE(contentOf(opened.filePath), pdf("guardado"));
    // The one file written anywhere below the test's folder is the copy.
    QCOMPARE(filesUnder(base()), QStringList{QDir(base()).relativeFilePath(file.canonicalFilePath())});
    QCOMPARE(QFileInfo(QStringLiteral("/etc/passwd")).lastModified(), passwdChanged);
    // Private: the folder is its owner's alone, the file is not executable.
    QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The User flags describe the rights of whoever runs the test and are masked out. What remains
    // must be read and write for the owner alone, so a group, other or execute bit fails the
    // comparison.
    QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

void SheetDocumentTest::storedBytesAreWrittenAndOpened()
{
    DocumentSources sources(base(), pdf("no disco"));
    const QString onDisk = sources.location(QStringLiteral("path"));
    DocumentOpener opener(root());

    // The stored bytes win over the file the path names (it may since have changed).
    const OpenedDocument first = opener.open(pdf("guardado"), onDisk);
    // With the file gone, the second opening can succeed only from the stored bytes.
    QFile::remove(onDisk);
    const OpenedDocument second = opener.open(pdf("guardado"), onDisk);

    for (const OpenedDocument &opened : {first, second}) {
        QCOMPARE(opened.outcome, Outcome::Opened);
        // The bytes came from the database, so there is nothing left for the caller to store.
        QVERIFY(!opened.mustStoreBytes);
        QCOMPARE(QFileInfo(opened.filePath).fileName(), QStringLiteral("Desenho 12.pdf"));
        QCOMPARE(contentOf(opened.filePath), pdf("guardado"));
    }
    // Both copies keep the name "Desenho 12.pdf", so each opening needs a path of its own or the
    // second would overwrite a copy that a viewer may have open.
    QVERIFY(first.filePath != second.filePath);
    // The extra parentheses are needed because braces do not protect a comma from the
    // preprocessor; without them QCOMPARE would see three arguments.
    QCOMPARE(m_ui->desktop().opened(), (QStringList{first.filePath, second.filePath}));
}

// A refusal by the desktop comes after the copy is written, so the outcome is ViewerFailed, not
// NotCopied, and the path still leads to a complete file.
void SheetDocumentTest::viewerThatCannotOpenIsReported()
{
    m_ui->desktop().setResult(false);
    DocumentOpener opener(root());

    const OpenedDocument opened = opener.open(pdf("guardado"), QStringLiteral("C:\\a.pdf"));

    QCOMPARE(opened.outcome, Outcome::ViewerFailed);
    QCOMPARE(m_ui->desktop().opened(), QStringList{opened.filePath});
    QCOMPARE(contentOf(opened.filePath), pdf("guardado"));
}

void SheetDocumentTest::withoutStoredBytesTheDocumentIsCopied_data()
{
    DocumentSources::addReadableRows();
}

void SheetDocumentTest::withoutStoredBytesTheDocumentIsCopied()
{
    QFETCH(QString, source);
    DocumentSources sources(base(), pdf("no disco"));
    DocumentOpener opener(root());

    const OpenedDocument opened = opener.open(QByteArray(), sources.location(source));

    QCOMPARE(opened.outcome, Outcome::Opened);
    // Empty stored bytes send the opener to the path, and the flag tells the caller that the
    // database still lacks the document.
    QVERIFY(opened.mustStoreBytes);
    QCOMPARE(QFileInfo(opened.filePath).fileName(), QStringLiteral("Desenho 12.pdf"));
    QCOMPARE(contentOf(opened.filePath), pdf("no disco"));
    QCOMPARE(m_ui->desktop().opened(), QStringList{opened.filePath});
    // The web source must be fetched exactly once, and the other sources must not touch the server
    // at all.
    QCOMPARE(sources.server().requestCount(), source == u"http" ? 1 : 0);
}

void SheetDocumentTest::nothingToShowOpensNothing_data()
{
    DocumentSources::addUnreadableRows();
    // These rows extend the table begun by addUnreadableRows, so their values must follow its
    // columns: first the source, then a fragment of the expected failure text.
    QTest::newRow("empty file") << QStringLiteral("empty") << QStringLiteral("está vazio");
    QTest::newRow("no path") << QStringLiteral("blank") << QStringLiteral("não tem documento");
}

void SheetDocumentTest::nothingToShowOpensNothing()
{
    QFETCH(QString, source);
    QFETCH(QString, failure);
    DocumentSources sources(base(), pdf("no disco"));
    DocumentOpener opener(root());
    // Has to be set before open, which waits for the source while it runs.
    opener.setTimeLimit(timeLimitFor(source));

    const OpenedDocument opened = opener.open(QByteArray(), sources.location(source));

    QCOMPARE(opened.outcome, Outcome::NotCopied);
    // The flag reports that no bytes were stored, whether or not the copy worked; a caller must
    // look at the outcome before relying on it.
    QVERIFY(opened.mustStoreBytes);
    QVERIFY(opened.filePath.isEmpty());
    QVERIFY2(opened.failure.contains(failure), qPrintable(opened.failure));
    QVERIFY(m_ui->desktop().opened().isEmpty());
    QVERIFY(filesUnder(root()).isEmpty());
}

void SheetDocumentTest::copiesLastAsLongAsTheOpener()
{
    // Held by pointer so the opener can be destroyed in the middle of the test, while the folder
    // is still there to inspect.
    auto opener = std::make_unique<DocumentOpener>(root());
    const QString copy = opener->open(pdf("guardado"), QStringLiteral("a.pdf")).filePath;
    QVERIFY(QFile::exists(copy));

    opener.reset();

    QVERIFY(!QFile::exists(copy));
    QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void SheetDocumentTest::foldersLeftByEarlierRunsAreRemovedAfterADay()
{
    const QString prefix = TemporaryDocuments::folderPrefix();
    // Three cases: "velha1" has the prefix and is old, so it goes; "nova01" has the prefix but is
    // recent, as for another run still in use; "outra-velha" is old but lacks the prefix, so it is
    // not the opener's to remove.
    for (const QString &name : {prefix + "velha1", prefix + "nova01", QStringLiteral("outra-velha")}) {
        QVERIFY(QDir(root()).mkdir(name));
        writeFile(QDir(root()).filePath(name + "/a.pdf"), pdf("antigo"));
    }
    makeOld(QDir(root()).filePath(prefix + "velha1"));
    makeOld(QDir(root()).filePath(QStringLiteral("outra-velha")));
    DocumentOpener opener(root());

    const QString copy = opener.open(pdf("guardado"), QStringLiteral("b.pdf")).filePath;

    // filesUnder returns a sorted list and the new copy's folder name is not known beforehand, so
    // the expected list is sorted too.
    QStringList kept{QDir(root()).relativeFilePath(copy), prefix + "nova01/a.pdf", QStringLiteral("outra-velha/a.pdf")};
    kept.sort();
    QCOMPARE(filesUnder(root()), kept);
}

void SheetDocumentTest::documentUpToTheLimitIsRead_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("file") << QStringLiteral("limit");
    QTest::newRow("http") << QStringLiteral("limithttp");
}

void SheetDocumentTest::documentUpToTheLimitIsRead()
{
    QFETCH(QString, source);
    DocumentSources sources(base(), pdf("pequeno"));

    const korva::sheets::DocumentBytes read = DocumentSource::read(sources.location(source));

    QVERIFY2(read.ok(), qPrintable(read.error));
    // init sets the limit to 1 MB and these sources deliver exactly that size, so the limit itself
    // is still accepted, from a file and over HTTP alike.
    QCOMPARE(read.bytes.size(), DocumentLimit::megabyte);
    QVERIFY(read.bytes.startsWith("%PDF-1.4\nxxx"));
}

void SheetDocumentTest::limitIsASetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("not set") << QByteArray() << 100 * DocumentLimit::megabyte;
    QTest::newRow("megabytes") << QByteArray("250") << 250 * DocumentLimit::megabyte;
    QTest::newRow("zero") << QByteArray("0") << 100 * DocumentLimit::megabyte;
    QTest::newRow("negative") << QByteArray("-5") << 100 * DocumentLimit::megabyte;
    // The whole value must be a number: "10MB" is not read as 10 but falls back to 100 megabytes,
    // like zero and negative values.
    QTest::newRow("not a number") << QByteArray("10MB") << 100 * DocumentLimit::megabyte;
    // Multiplied by a megabyte, this number would exceed the range of qint64, so it must be turned
    // down before it is used.
    QTest::newRow("absurd") << QByteArray("99999999999999") << 100 * DocumentLimit::megabyte;
}

void SheetDocumentTest::limitIsASetting()
{
    QFETCH(QByteArray, setting);
    QFETCH(qint64, bytes);
    // A null array means the variable is absent, which is different from one set to a useless
    // value. The rows share one process, so the limit must be worked out on each call and not
    // remembered from the first.
    if (setting.isNull())
        qunsetenv("KORVA_MAX_DOCUMENT_MB");
    else
        qputenv("KORVA_MAX_DOCUMENT_MB", setting);

    QCOMPARE(DocumentLimit::bytes(), bytes);
}

void SheetDocumentTest::storesTheDocumentAsReadAtTheSave_data()
{
    DocumentSources::addReadableRows();
}

void SheetDocumentTest::storesTheDocumentAsReadAtTheSave()
{
    QFETCH(QString, source);
    OPEN_DATABASE_OR_SKIP(db);
    DocumentSources sources(base(), pdf("escolhido"));
    const QString chosen = sources.location(source);
    sources.setContent(pdf("na gravacao")); // changed between choosing and saving

    // Reading comes before the transaction starts, so a slow source does not keep one open. The
    // bytes are those of this moment, "na gravacao", not those present when the path was chosen.
    const DocumentStorage::Pending read = DocumentStorage::read(chosen, true);
    db.startTransaction();
    db.execSql(QStringLiteral("update korva_pcp.ficha_tecnica set descricao = 'Mesa nova' where id_ficha_tecnica = 7"));
    // Runs in the same transaction as the description's update, so one commit makes both visible.
    // True means that the document column was written.
    QVERIFY(DocumentStorage::write(db, sheetId, chosen, read));
    db.commit();

    QCOMPARE(sheetRow(), hex(pdf("na gravacao")) + QStringLiteral("|Mesa nova"));
}

void SheetDocumentTest::unreadableDocumentFailsTheSave_data()
{
    DocumentSources::addUnreadableRows();
}

void SheetDocumentTest::unreadableDocumentFailsTheSave()
{
    QFETCH(QString, source);
    QFETCH(QString, failure);
    // Called separately here instead of through the macro, because the test needs no db variable:
    // read throws before there is anything to write.
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    openDatabase();
    DocumentSources sources(base(), pdf("no disco"));
    const QString path = sources.location(source);

    // Stays empty if read does not throw, and the checks below then fail.
    QString message;
    try {
        DocumentStorage::read(path, true, timeLimitFor(source));
    } catch (const korva::EKorvaError &error) {
        message = error.message();
    }

    QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(path)), qPrintable(message));
    QVERIFY2(message.contains(failure), qPrintable(message));
    QVERIFY2(message.startsWith(QStringLiteral("O documento da ficha técnica não pôde ser gravado.")), qPrintable(message));
    QCOMPARE(sheetRow(), hex("old") + QStringLiteral("|Mesa"));
}

void SheetDocumentTest::blankPathStoresNull_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void SheetDocumentTest::blankPathStoresNull()
{
    QFETCH(QString, path);
    OPEN_DATABASE_OR_SKIP(db);

    // With the mark set, a blank path is a request to clear the document: nothing is read, and
    // write replaces "old" with NULL. Blanks alone count as empty.
    const DocumentStorage::Pending read = DocumentStorage::read(path, true);
    db.startTransaction();
    QVERIFY(DocumentStorage::write(db, sheetId, path, read));
    db.commit();

    QCOMPARE(sheetRow(), QStringLiteral("NULL|Mesa"));
}

void SheetDocumentTest::withoutTheMarkNothingIsWritten()
{
    OPEN_DATABASE_OR_SKIP(db);
    DocumentSources sources(base(), pdf("novo"));

    for (const char *source : {"path", "blank", "missing"}) {
        const QString path = sources.location(QString::fromLatin1(source));
        // Without the mark, read must not throw for any of these sources, and write returns false.
        // That includes the blank path, which with the mark would store NULL.
        QVERIFY(!DocumentStorage::write(db, sheetId, path, DocumentStorage::read(path, false)));
    }

    QCOMPARE(sheetRow(), hex("old") + QStringLiteral("|Mesa"));
}

void SheetDocumentTest::vanishedSheetFailsTheSave()
{
    OPEN_DATABASE_OR_SKIP(db);
    DocumentSources sources(base(), pdf("novo"));

    const QString path = sources.location(QStringLiteral("path"));

    // Sheet 8 was never inserted, so the update reaches no row. That has to raise an error both
    // when storing bytes and when storing NULL, or the save would appear to succeed.
    QVERIFY_THROWS_EXCEPTION(korva::EKorvaError, DocumentStorage::write(db, 8, path, DocumentStorage::read(path, true)));
    QVERIFY_THROWS_EXCEPTION(korva::EKorvaError,
                             DocumentStorage::write(db, 8, QString(), DocumentStorage::read(QString(), true)));
    QCOMPARE(sheetRow(), hex("old") + QStringLiteral("|Mesa"));
}

// The bytes read at the start of a save belong to the path they were read from.
void SheetDocumentTest::documentReadForAnotherPathIsNotWritten()
{
    OPEN_DATABASE_OR_SKIP(db);
    DocumentSources sources(base(), pdf("novo"));
    const DocumentStorage::Pending read = DocumentStorage::read(sources.location(QStringLiteral("path")), true);

    QVERIFY_THROWS_EXCEPTION(korva::EKorvaError, DocumentStorage::write(db, sheetId, QStringLiteral("/outro.pdf"), read));
    // An empty path is a mismatch too: it must raise an error and not be taken as a request to
    // clear the document.
    QVERIFY_THROWS_EXCEPTION(korva::EKorvaError, DocumentStorage::write(db, sheetId, QString(), read));
    QCOMPARE(sheetRow(), hex("old") + QStringLiteral("|Mesa"));
}

// Runs with a QCoreApplication and so needs no display. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SheetDocumentTest)
#include "tst_sheetdocument.moc"

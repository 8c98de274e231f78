// The attached document as a planner meets it: the sheet list and editor with real
// message boxes and modal loops, "+", "-", the link and "Grava" clicked, each message
// box answered by a click on its button. Only the file dialog's answers are scripted.
// The database is checked afterwards.
#include "Database.h"
#include "DocumentServer.h"
#include "Params.h"
#include "RealWindows.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"
#include "SheetsFixture.h"
#include "SkipOrFail.h"
#include "TestEngine.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "LinkLabel.h"
#include "Query.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;

namespace {

QByteArray pdf(const char *text)
{
    return QByteArray("%PDF-1.4\n% ") + text + "\n%%EOF\n";
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A short fingerprint of some bytes; none for none.
QString sha256(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("-");
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

class FichaTecnicaDocumentoTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pathAndBytesBelongTogether_data();
    void pathAndBytesBelongTogether();
    void refusedFileIsNotAttached_data();
    void refusedFileIsNotAttached();
    void documentIsReadBeforeTheSaveTransaction();
    void documentGrownOverTheLimitFailsTheSave();
    void missingViewerIsReported();

private:
    using EditorAction = std::function<void(TF_FichaTecnicaDetalhe &)>;
    // Opens sheet 1 with "Altera" from the list (opened at the first call) and runs
    // the action inside the editor's own loop; the action closes the editor.
    void inEditor(const EditorAction &action);
    void play(TF_FichaTecnicaDetalhe &editor, const QString &steps);
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString storedPath();
    QByteArray storedBytes();
    // "path|fingerprint of the stored bytes" against "path|fingerprint of the file the path names".
    QString storedDocument();
    QString documentOnDisk(const QString &path);

    std::unique_ptr<QTemporaryDir> m_files; // one per test: each writes its own files
    QString m_old;
    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<RealWindows> m_windows;
    std::unique_ptr<TF_FichaTecnica> m_list;
};

void FichaTecnicaDocumentoTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    // The sheet starts with a document whose stored bytes are those of its file.
    m_old = writeFile(QStringLiteral("antigo.pdf"), pdf("antigo"));
    db::Params params{{QStringLiteral("path"), m_old}};
    params.set(QStringLiteral("bytes"), pdf("antigo"), db::FieldKind::Blob);
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set caminho_documento = :path, arquivo_pdf = :bytes "
                             "where id_ficha_tecnica = 1"),
              params);
    writeFile(QStringLiteral("a.pdf"), pdf("documento a"));
    writeFile(QStringLiteral("b.pdf"), pdf("documento b"));
    m_windows = std::make_unique<RealWindows>(RealWindows::Files::Scripted);
}

void FichaTecnicaDocumentoTest::cleanup()
{
    m_list.reset();
    m_windows.reset();
    m_fx.reset();
    m_files.reset();
    qunsetenv("KORVA_MAX_DOCUMENT_MB");
}

void FichaTecnicaDocumentoTest::inEditor(const EditorAction &action)
{
    if (!m_list)
        m_list = m_fx->openList();
    m_windows->expect(QStringLiteral("F_FichaTecnicaDetalhe"),
                    [action](QDialog &dialog) { action(static_cast<TF_FichaTecnicaDetalhe &>(dialog)); });
    m_list->MainTable.moveTo(1);
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    QVERIFY2(m_windows->faults().isEmpty(), qPrintable(m_windows->faults()));
    QCOMPARE(m_windows->pending(), 0);
}

// Steps, blank-separated: "+a", "+b" (a file chosen after "+"), "+cancel", "+missing"
// (a file that is not there: its message is answered), "-", "link-cancel" (a click on
// "Nenhum", the dialog cancelled), "link-b" (a click on "Nenhum", b chosen), "open" (a
// click on the link: what opens must be the file the link names).
void FichaTecnicaDocumentoTest::play(TF_FichaTecnicaDetalhe &editor, const QString &steps)
{
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const bool viaLink = step.startsWith(u"link-");
        const QString chosen = viaLink ? step.mid(5) : step.startsWith(u'+') ? step.mid(1) : QString();
        if (chosen == u"cancel") {
            m_windows->fileDialog().scriptPath(QString());
        } else if (chosen == u"missing") {
            m_windows->fileDialog().scriptPath(m_files->filePath(QStringLiteral("nao-existe.pdf")));
            m_windows->expectMessage(QStringLiteral("OK"));
        } else if (!chosen.isEmpty()) {
            m_windows->fileDialog().scriptPath(m_files->filePath(chosen + QStringLiteral(".pdf")));
        }

        if (step.startsWith(u'+')) {
            QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        } else if (step == u"-") {
            QTest::mouseClick(editor.btnExcDocumento, Qt::LeftButton);
        } else if (viaLink) {
            QCOMPARE(editor.lblNomeDocumento->text(), QStringLiteral("Nenhum"));
            QTest::mouseClick(editor.lblNomeDocumento, Qt::LeftButton);
        } else if (step == u"open") {
            const QString shown = editor.lblNomeDocumento->text();
            QTest::mouseClick(editor.lblNomeDocumento, Qt::LeftButton);
            const QStringList opened = m_windows->desktop().opened();
            QVERIFY(!opened.isEmpty());
            QCOMPARE(QFileInfo(opened.last()).fileName(), shown);
            QCOMPARE(sha256(contentOf(opened.last())), sha256(contentOf(m_files->filePath(shown))));
        } else {
            QFAIL(qPrintable(QStringLiteral("no step ") + step));
        }
    }
}

QString FichaTecnicaDocumentoTest::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString FichaTecnicaDocumentoTest::storedPath()
{
    return m_fx->rows(QStringLiteral("select caminho_documento from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1"),
                      QStringLiteral("caminho_documento"));
}

QByteArray FichaTecnicaDocumentoTest::storedBytes()
{
    db::Query stored(&m_fx->db());
    stored.setSql({QStringLiteral("select arquivo_pdf from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1")});
    stored.open();
    return stored.fieldByName(QStringLiteral("ARQUIVO_PDF")).asBytes();
}

QString FichaTecnicaDocumentoTest::storedDocument()
{
    db::Query stored(&m_fx->db());
    stored.setSql({QStringLiteral("select caminho_documento, arquivo_pdf from korva_pcp.ficha_tecnica "
                                  "where id_ficha_tecnica = 1")});
    stored.open();
    return QFileInfo(stored.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString()).fileName() + u'|'
           + sha256(stored.fieldByName(QStringLiteral("ARQUIVO_PDF")).asBytes());
}

QString FichaTecnicaDocumentoTest::documentOnDisk(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("|-") : name + u'|' + sha256(contentOf(m_files->filePath(name)));
}

void FichaTecnicaDocumentoTest::pathAndBytesBelongTogether_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("document"); // the file the sheet names after the save; empty for none
    QTest::newRow("nothing") << QString() << QStringLiteral("antigo.pdf");
    QTest::newRow("+ cancelled") << QStringLiteral("+cancel") << QStringLiteral("antigo.pdf");
    QTest::newRow("+ chosen, + cancelled") << QStringLiteral("+a +cancel") << QStringLiteral("a.pdf");
    QTest::newRow("+ chosen twice, + cancelled") << QStringLiteral("+a +b +cancel") << QStringLiteral("b.pdf");
    QTest::newRow("+ chosen, + a missing file") << QStringLiteral("+a +missing") << QStringLiteral("a.pdf");
    QTest::newRow("- then Nenhum cancelled") << QStringLiteral("- link-cancel") << QString();
    QTest::newRow("- then + cancelled") << QStringLiteral("- +cancel") << QString();
    QTest::newRow("+ chosen, -, Nenhum cancelled") << QStringLiteral("+a - link-cancel") << QString();
    QTest::newRow("+ cancelled, -") << QStringLiteral("+cancel -") << QString();
    QTest::newRow("- then Nenhum chosen") << QStringLiteral("- link-b") << QStringLiteral("b.pdf");
    QTest::newRow("+ chosen, opened") << QStringLiteral("+a open") << QStringLiteral("a.pdf");
    QTest::newRow("+ chosen, + cancelled, opened") << QStringLiteral("+a +cancel open") << QStringLiteral("a.pdf");
}

// Whatever the user did before "Grava", the stored bytes are those of the file the
// stored path names, and the link then opens that file.
void FichaTecnicaDocumentoTest::pathAndBytesBelongTogether()
{
    QFETCH(QString, steps);
    QFETCH(QString, document);
    QString link;
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        play(editor, steps);
        link = editor.lblNomeDocumento->text();
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(link, document.isEmpty() ? QStringLiteral("Nenhum") : document);
    QCOMPARE(storedDocument(), documentOnDisk(document));
    QCOMPARE(m_windows->messages(),
             steps.contains(u"missing") ? QStringList{QStringLiteral("O arquivo não foi encontrado!")} : QStringList());

    if (document.isEmpty())
        return;
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        play(editor, QStringLiteral("open"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(storedDocument(), documentOnDisk(document));
}

void FichaTecnicaDocumentoTest::refusedFileIsNotAttached_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("pipe") << QStringLiteral("pipe.pdf") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("folder") << QStringLiteral("pasta.pdf") << QStringLiteral("é uma pasta");
    QTest::newRow("over the limit") << QStringLiteral("grande.pdf") << QStringLiteral("tem mais de 1 MB");
}

// A chosen name that is no document is refused at once with a message; the sheet keeps
// its document, and the save stores nothing else.
void FichaTecnicaDocumentoTest::refusedFileIsNotAttached()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    qputenv("KORVA_MAX_DOCUMENT_MB", "1");
    QVERIFY(::mkfifo(QFile::encodeName(m_files->filePath(QStringLiteral("pipe.pdf"))).constData(), 0600) == 0);
    QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("pasta.pdf")));
    writeFile(QStringLiteral("grande.pdf"), QByteArray(1024 * 1024 + 1, 'x'));
    const QString path = chosen.startsWith(u'/') ? chosen : m_files->filePath(chosen);
    const QString before = m_fx->snapshot();
    QString link;
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        m_windows->fileDialog().scriptPath(path);
        m_windows->expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        link = editor.lblNomeDocumento->text();
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(m_windows->messages().size(), 1);
    QVERIFY2(m_windows->messages().first().contains(message), qPrintable(m_windows->messages().first()));
    QVERIFY2(m_windows->messages().first().contains(path), qPrintable(m_windows->messages().first()));
    QCOMPARE(link, QStringLiteral("antigo.pdf"));
    QCOMPARE(m_fx->snapshot(), before);
    QCOMPARE(storedDocument(), documentOnDisk(QStringLiteral("antigo.pdf")));
}

// A document at an address, never stored: opening it marks its bytes to be stored, and
// "Grava" fetches it again before its transaction starts, never inside it.
void FichaTecnicaDocumentoTest::documentIsReadBeforeTheSaveTransaction()
{
    DocumentServer server(200, pdf("no servidor"));
    const QString address = server.url(QStringLiteral("/docs/planta.pdf"));
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica set caminho_documento = :path, arquivo_pdf = null "
                             "where id_ficha_tecnica = 1"),
              {{QStringLiteral("path"), address}});
    QStringList transactionAtRequest;
    server.onRequest([&] { transactionAtRequest << (m_fx->db().inTransaction() ? "in" : "out"); });
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        QCOMPARE(editor.lblNomeDocumento->text(), QStringLiteral("planta.pdf"));
        QTest::mouseClick(editor.lblNomeDocumento, Qt::LeftButton);
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(transactionAtRequest, (QStringList{QStringLiteral("out"), QStringLiteral("out")}));
    QCOMPARE(m_windows->desktop().opened().size(), 1);
    QCOMPARE(contentOf(m_windows->desktop().opened().first()), pdf("no servidor"));
    QCOMPARE(storedPath(), address);
    QCOMPARE(storedBytes(), pdf("no servidor"));
}

// The limit holds at the save too: a file that grew past it after it was chosen fails
// the save with a message, nothing is written, and the editor stays open.
void FichaTecnicaDocumentoTest::documentGrownOverTheLimitFailsTheSave()
{
    qputenv("KORVA_MAX_DOCUMENT_MB", "1");
    const QString path = writeFile(QStringLiteral("cresce.pdf"), pdf("pequeno"));
    const QString before = m_fx->snapshot();
    QString afterFailure;
    bool openAfterFailure = false;
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        m_windows->fileDialog().scriptPath(path);
        QTest::mouseClick(editor.btnAdicDocumento, Qt::LeftButton);
        writeFile(QStringLiteral("cresce.pdf"), QByteArray(1024 * 1024 + 1, 'x'));
        m_windows->expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        afterFailure = m_fx->snapshot();
        openAfterFailure = editor.isVisible();
        // Leaving without saving: the question is answered "Não".
        m_windows->expectMessage(QStringLiteral("Não"));
        QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
    QVERIFY(openAfterFailure);
    QCOMPARE(afterFailure, before);
    QCOMPARE(m_windows->messages().size(), 2);
    QVERIFY2(m_windows->messages().first().contains(QStringLiteral("tem mais de 1 MB")), qPrintable(m_windows->messages().first()));
    QCOMPARE(m_fx->snapshot(), before);
    QCOMPARE(storedDocument(), documentOnDisk(QStringLiteral("antigo.pdf")));
}

// Without a viewer for PDF the click on the link says so, naming where the copy is.
void FichaTecnicaDocumentoTest::missingViewerIsReported()
{
    m_windows->desktop().setResult(false);
    inEditor([&](TF_FichaTecnicaDetalhe &editor) {
        m_windows->expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(editor.lblNomeDocumento, Qt::LeftButton);
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(m_windows->desktop().opened().size(), 1);
    const QString copy = m_windows->desktop().opened().first();
    QCOMPARE(contentOf(copy), pdf("antigo"));
    QCOMPARE(m_windows->messages().size(), 1);
    QVERIFY2(m_windows->messages().first().contains(QStringLiteral("Nenhum programa para abrir o documento")),
             qPrintable(m_windows->messages().first()));
    QVERIFY2(m_windows->messages().first().contains(copy), qPrintable(m_windows->messages().first()));
    QCOMPARE(storedDocument(), documentOnDisk(QStringLiteral("antigo.pdf")));
}

QTEST_MAIN(FichaTecnicaDocumentoTest)
#include "tst_fichatecnicadocumento.moc"

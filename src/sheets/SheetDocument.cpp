/*
 * Handles a sheet's document through two pieces of shared state: the path in the list's current
 * row and the changed mark FAlterouImagem in the list. Choosing or removing a document sets the
 * mark, and open uses it to decide whether the stored bytes may be shown. A save calls
 * readForSave, then writeInSave, then saved, which clears the mark.
 */
#include "SheetDocument.h"

#include "BusyCursor.h"
#include "DocumentFile.h"
#include "DocumentFileName.h"
#include "DocumentLimit.h"
#include "DocumentOpener.h"
#include "FileDialogService.h"
#include "MessageService.h"
#include "SheetEditorData.h"
#include "U_FichaTecnica.h"
#include "UiServices.h"

#include <QDir>
#include <QFileInfo>

namespace korva::sheets {

namespace {

korva::ui::MessageService &messages()
{
    return korva::ui::UiServices::current().messages();
}

} // namespace

SheetDocument::SheetDocument(TF_FichaTecnica &list) : m_list(list), m_opener(std::make_unique<DocumentOpener>()) {}

SheetDocument::~SheetDocument() = default;

QString SheetDocument::noneText()
{
    return documentFileName(QString());
}

QString SheetDocument::path() const
{
    return m_list.MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString();
}

QString SheetDocument::shownName() const
{
    return documentFileName(path());
}

std::optional<QString> SheetDocument::choose(QWidget *dialogParent)
{
    const QString chosen = korva::ui::UiServices::current().fileDialog().openFile(
        dialogParent, QStringLiteral("Documento"), QString(), QStringLiteral("SomentePDF (*.pdf)"));
    if (chosen.isEmpty())
        return std::nullopt;
    // Both checks come before the row is touched, so a missing or refused file leaves the old path
    // and the mark as they were.
    if (!QFileInfo::exists(chosen)) {
        messages().error(QStringLiteral("O arquivo não foi encontrado!"));
        return std::nullopt;
    }
    if (const QString refused = DocumentFile::refusal(chosen, DocumentLimit::bytes()); !refused.isEmpty()) {
        messages().error(refused);
        return std::nullopt;
    }
    m_list.MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).setValue(chosen);
    m_list.FAlterouImagem = true;
    return documentFileName(chosen);
}

void SheetDocument::remove()
{
    // Only the path is cleared here; with the mark set, open no longer reads the stored bytes of
    // the removed document.
    m_list.MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).clear();
    m_list.FAlterouImagem = true;
}

// Read from the sheet's row in the database: the list's row keeps the bytes it read
// when it opened, which a save since then has replaced.
QByteArray SheetDocument::storedBytes() const
{
    korva::db::Query &sheet = m_list.MainTable;
    // A row still being inserted has no stored copy yet, so the database is not asked.
    if (sheet.state() == korva::db::Query::State::Insert)
        return QByteArray();
    return SheetEditorData(*sheet.database())
        .storedDocument(sheet.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat());
}

void SheetDocument::open()
{
    OpenedDocument opened;
    {
        const korva::ui::BusyCursor busy;
        // A document changed since the last save is shown from its path: the stored
        // bytes belong to the one before.
        const QByteArray stored = m_list.FAlterouImagem ? QByteArray() : storedBytes();
        opened = m_opener->open(stored, path());
    }
    // Opening can raise the mark too, though the path is unchanged. It is not lowered here, so a
    // change waiting for a save is kept.
    if (opened.mustStoreBytes)
        m_list.FAlterouImagem = true;
    report(opened);
}

// When the viewer fails there is still a copy on disk, so that message names its path; the other
// failures bring their own text.
void SheetDocument::report(const OpenedDocument &opened) const
{
    using Outcome = OpenedDocument::Outcome;
    if (opened.outcome == Outcome::Opened)
        return;
    const QString text =
        opened.outcome == Outcome::ViewerFailed
            ? QStringLiteral("Nenhum programa para abrir o documento foi encontrado. Instale um leitor de PDF; "
                             "a cópia do documento está em \"%1\".")
                  .arg(QDir::toNativeSeparators(opened.filePath))
            : opened.failure;
    messages().warning(text);
}

void SheetDocument::readForSave()
{
    m_toStore = m_list.LeDocumento();
}

void SheetDocument::writeInSave()
{
    m_list.GravaDocumento(m_toStore);
}

// Has to wait for the commit: with the mark cleared earlier, a failed save would leave open
// passing the old stored bytes along with a new path.
void SheetDocument::saved()
{
    m_list.FAlterouImagem = false;
}

} // namespace korva::sheets

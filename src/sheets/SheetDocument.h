#pragma once

#include "DocumentStorage.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace korva::sheets {

class DocumentOpener;
struct OpenedDocument;
class TF_FichaTecnica;

// The attached document of the list's current sheet, as the sheet editor handles it:
// chosen, removed, opened, and stored with the header's save. The path lives in the
// sheet's row and the document-changed mark in the list; no widget of its own.
class SheetDocument {
public:
    explicit SheetDocument(TF_FichaTecnica &list);
    ~SheetDocument();

    // What the editor's link shows when the sheet has no document.
    static QString noneText();
    // The file name of the sheet's document.
    QString shownName() const;

    // Asks for a PDF (dialogParent parents the file dialog); the name to show once one
    // is chosen. The mark stays as it is until a document is chosen: cleared by a
    // cancelled dialog, it would let the save keep a new path with the bytes of the
    // document before.
    std::optional<QString> choose(QWidget *dialogParent);
    void remove();
    // Shows the document in the desktop's viewer, or tells why it cannot.
    void open();

    // The header's save: the document is read before its transaction (a slow address
    // or a large file never keeps it open; one that cannot be read stops the save),
    // written inside it after the sheet row, and forgotten after it.
    void readForSave();
    void writeInSave();
    void forget() { m_toStore = {}; }
    // The save was committed: the stored bytes are the document's.
    void saved();

private:
    QString path() const;
    QByteArray storedBytes() const;
    void report(const OpenedDocument &opened) const;

    TF_FichaTecnica &m_list;
    // The temporary copies of opened documents live as long as this object.
    std::unique_ptr<DocumentOpener> m_opener;
    DocumentStorage::Pending m_toStore;
};

} // namespace korva::sheets

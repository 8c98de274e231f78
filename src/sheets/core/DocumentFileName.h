#pragma once

#include <QString>

namespace korva::sheets {

// What the document link shows for a stored CAMINHO_DOCUMENTO: the text after its
// last "\", "/" or ":" ("C:\Projetos\Desenho 12.pdf" gives "Desenho 12.pdf"), the
// decoded file name of a file: or http(s): address, and "Nenhum" when the path is
// blank. The slash counts as well because paths stored on Linux use it.
QString documentFileName(const QString &storedPath);

// The name under which a copy of the document is written on this machine: the file
// name above without path separators, "..", control characters or leading dots,
// ending in ".pdf" (the desktop opens it as the PDF it must be, never as a program or
// launcher a hostile stored name would ask for), at most 255 bytes, and never empty
// ("documento.pdf").
QString temporaryFileName(const QString &storedPath);

// A file: or http(s): address, as opposed to a path on disk ("C:\x.pdf" is a path).
bool isDocumentUrl(const QString &storedPath);

} // namespace korva::sheets

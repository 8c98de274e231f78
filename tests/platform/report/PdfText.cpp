#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

namespace korva::test {

bool PdfText::available(const QString &tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

QString PdfText::toolOutput(const QString &tool, const QString &pdfPath)
{
    QProcess process;
    QStringList arguments{pdfPath};
    if (tool == QLatin1String("pdftotext"))
        arguments = QStringList{QStringLiteral("-layout"), pdfPath, QStringLiteral("-")};
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError())).toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfText::pages(const QString &pdfPath)
{
    QStringList pages = toolOutput(QStringLiteral("pdftotext"), pdfPath).split(u'\f');
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

} // namespace korva::test

/*
 * Reads and writes go straight to Qt's application clipboard; no copy is kept here.
 */
#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace korva::ui {

void SystemClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace korva::ui

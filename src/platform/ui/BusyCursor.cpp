/*
 * Pushes a wait cursor on construction and pops it on destruction, as a pair.
 */
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace korva::ui {

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace korva::ui

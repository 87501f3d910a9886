/*
 * setWait replaces an existing override cursor rather than stacking another, and setDefault pops
 * overrides until none is left, so one call always restores the normal pointer.
 */
#include "MousePointer.h"

#include <QApplication>
#include <QCursor>

namespace pointer {

void setWait()
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setDefault()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool isWait()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

}  // namespace pointer

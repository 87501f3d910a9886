/*
 * Prefers the modal widget in front over the active window; either may be null.
 */
#include "OwnerWindow.h"

#include <QApplication>
#include <QWidget>

QWidget* ownerWindow()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

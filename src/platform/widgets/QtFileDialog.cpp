/*
 * Asks for an existing folder through Qt's folder chooser over ownerWindow(). instance() returns
 * an installed dialog first.
 */
#include "QtFileDialog.h"

#include "OwnerWindow.h"

#include <QFileDialog>

FileDialog& FileDialog::instance()
{
    static QtFileDialog qt;
    if (FileDialog* d = installed())
        return *d;
    return qt;
}

QString QtFileDialog::existingFolder(const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(ownerWindow(), title, start);
}

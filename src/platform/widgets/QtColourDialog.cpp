/*
 * Shows Qt's colour dialog for a colour packed into a long and returns the choice packed the same
 * way, or nothing when cancelled. instance() prefers an installed dialog.
 */
#include "QtColourDialog.h"

#include "OwnerWindow.h"

#include <QColorDialog>

ColourDialog& ColourDialog::instance()
{
    static QtColourDialog qt;
    if (ColourDialog* d = installed())
        return *d;
    return qt;
}

std::optional<long> QtColourDialog::chooseColour(long colour, const QString& title, const QString& name)
{
    // Red is the low byte, green the next, blue the third: 0x0000FF opens as pure red.
    QColorDialog dialog(QColor(int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255)),
                        ownerWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setObjectName(name);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return long(chosen.red()) | (long(chosen.green()) << 8) | (long(chosen.blue()) << 16);
}

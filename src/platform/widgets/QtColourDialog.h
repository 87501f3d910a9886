#pragma once

#include "ColourDialog.h"

// Qt's own colour dialog (not the desktop's), modal over the window that
// asked (ownerWindow()). ColourDialog::instance() hands it out where no other
// dialog is installed.
class QtColourDialog final : public ColourDialog {
public:
    std::optional<long> chooseColour(long colour, const QString& title, const QString& name) override;
};

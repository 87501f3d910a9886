#pragma once

#include "FileDialog.h"

// Qt's file dialogs over the window that asked (ownerWindow()).
// FileDialog::instance() hands them out where no other dialogs are
// installed.
class QtFileDialog final : public FileDialog {
public:
    QString existingFolder(const QString& title, const QString& start) override;
};

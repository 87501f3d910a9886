#pragma once

#include <QString>

// The file dialogs of the program: the folder chooser of the data-set
// transfer. On screen Qt's dialogs (QtFileDialog, in the platform's widget
// layer) over the active window; tests may install a stand-in that answers
// as the test says (tests/support/ScriptedFileDialog.h).
class FileDialog {
public:
    virtual ~FileDialog() = default;

    // Asks for an existing folder, opening at `start`; empty when the user
    // cancels.
    virtual QString existingFolder(const QString& title, const QString& start) = 0;

    // The dialogs in use: the ones installed, else Qt's. Defined by the
    // platform's widget layer, which every program with a screen links.
    static FileDialog& instance();
    // Installs the dialogs (not owned); nullptr restores Qt's.
    static void install(FileDialog* dialogs);
    // The dialogs installed by install(), or nullptr.
    static FileDialog* installed();
};

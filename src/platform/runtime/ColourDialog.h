#pragma once

#include <QString>
#include <optional>

// The colour dialog of the page layout. Colours are RGB values as the
// program's Long colours hold them, 0x00BBGGRR (red in the lowest byte); the
// caller resolves a system colour to its RGB value before it asks.
//
// On screen Qt's colour dialog (QtColourDialog, in the platform's widget
// layer) over the active window; tests may install a stand-in that answers
// as the test says (tests/support/ScriptedColourDialog.h).
class ColourDialog {
public:
    virtual ~ColourDialog() = default;

    // Asks for a colour, starting from `colour`; nothing when the user
    // cancels. `name` names the dialog's window.
    virtual std::optional<long> chooseColour(long colour, const QString& title, const QString& name) = 0;

    // The dialog in use: the one installed, else Qt's. Defined by the
    // platform's widget layer, which every program with a screen links.
    static ColourDialog& instance();
    // Installs a dialog (not owned); nullptr restores Qt's.
    static void install(ColourDialog* dialog);
    // The dialog installed by install(), or nullptr.
    static ColourDialog* installed();
};

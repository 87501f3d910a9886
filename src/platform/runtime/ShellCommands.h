#pragma once

// The main window's commands that the input form and the pages trigger with
// their keys, without linking the main window: the status-bar buttons (a key
// and a click do exactly the same), the menu entry "&Beenden" and the
// visibility of a status-bar button. The main window installs itself; tests
// install a recorder. Without an installed one the calls do nothing.
class ShellCommands {
public:
    virtual ~ShellCommands() = default;

    // A click on status-bar panel `index` (8 OK, 9 Abbrechen, 10 Anzeigen,
    // 11 Drucken, 12 Kopie, 13 Word, 14 AutoCAD, 15 Schließen).
    virtual void stbMAIN_PanelClick(int index) = 0;
    // The menu entry "&Beenden".
    virtual void mnuBEENDEN_Click() = 0;
    // Shows or hides status-bar panel `index`.
    virtual void setPanelVisible(int index, bool visible) = 0;

    // Installs the commands (not owned); nullptr removes them.
    static void install(ShellCommands* commands);
    static ShellCommands* installed();
};

// The calls the form and the pages make; no effect without installed commands.
namespace shell {
void pressPanel(int index);
void quit();
void setPanelVisible(int index, bool visible);
}  // namespace shell

/*
 * Holds the installed ShellCommands and forwards the shell:: calls to it, doing nothing while none
 * is installed.
 */
#include "ShellCommands.h"

namespace {
ShellCommands* g_commands = nullptr;
}

void ShellCommands::install(ShellCommands* commands) { g_commands = commands; }
ShellCommands* ShellCommands::installed() { return g_commands; }

namespace shell {

// Acts like a click on that panel; the index is passed on unchecked.
void pressPanel(int index)
{
    if (g_commands)
        g_commands->stbMAIN_PanelClick(index);
}

void quit()
{
    if (g_commands)
        g_commands->mnuBEENDEN_Click();
}

void setPanelVisible(int index, bool visible)
{
    if (g_commands)
        g_commands->setPanelVisible(index, visible);
}

}  // namespace shell

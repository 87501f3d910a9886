#pragma once

#include "ShellCommands.h"
#include "StandIn.h"

#include <QList>
#include <QString>
#include <QStringList>

// Records the shell commands that the form and the pages trigger, installed
// while it lives: "panel 15", "Beenden", "hide 14", "show 10".
class ShellCommandRecorder : public ShellCommands {
public:
    void stbMAIN_PanelClick(int index) override { calls << QStringLiteral("panel %1").arg(index); }
    void mnuBEENDEN_Click() override { calls << QStringLiteral("Beenden"); }
    void setPanelVisible(int index, bool visible) override
    {
        calls << QStringLiteral("%1 %2").arg(visible ? QStringLiteral("show") : QStringLiteral("hide")).arg(index);
    }

    QStringList calls;

private:
    InstalledStandIn<ShellCommands> m_installed{this};
};

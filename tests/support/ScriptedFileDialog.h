#pragma once

#include "FileDialog.h"
#include "StandIn.h"

#include <QString>

struct FolderQuestion {
    QString title;
    QString start;
};

// Stand-in for the file dialogs while it lives: records every question and
// answers from a queue the test fills beforehand (a folder, or an empty one
// to cancel); an unexpected question is cancelled. Installs itself; the
// previous dialogs come back at its end.
class ScriptedFileDialog final : public FileDialog, public QueuedAnswers<FolderQuestion, QString> {
public:
    using Question = FolderQuestion;

    QString existingFolder(const QString& title, const QString& start) override
    {
        return ask(Question{title, start}, QString());
    }

private:
    InstalledStandIn<FileDialog> m_installed{this};
};

#pragma once

#include "ColourDialog.h"
#include "StandIn.h"

#include <QString>
#include <optional>

struct ColourQuestion {
    long colour = 0;
    QString title;
    QString name;
};

// Stand-in for the colour dialog while it lives: records every question and
// answers from a queue the test fills beforehand (a colour, or nothing to
// cancel); an unexpected question is cancelled. Installs itself; the
// previous dialog comes back at its end.
class ScriptedColourDialog final : public ColourDialog, public QueuedAnswers<ColourQuestion, std::optional<long>> {
public:
    using Question = ColourQuestion;

    std::optional<long> chooseColour(long colour, const QString& title, const QString& name) override
    {
        return ask(Question{colour, title, name}, std::nullopt);
    }

private:
    InstalledStandIn<ColourDialog> m_installed{this};
};

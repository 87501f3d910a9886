#pragma once

#include "MessageService.h"

#include <QString>
#include <functional>
#include <initializer_list>

class RuntimeError;

// Runs a routine whose failures show an error box where OK goes on with the
// next step and Cancel leaves the routine. Each step is a callable; a
// RuntimeError (or any other exception) thrown by a step shows
//     prefix + number + "\n" + description
// with the runner's title, icon and buttons. The default box is the common
// one: "VB-Fehler: ", OK and Cancel, warning icon.
//
// A database failure after which nothing can be written (the working copy
// gone or locked by another program, failures::endsOperation) shows its own
// message instead, only once within the running operation, and leaves the
// routine as Cancel does. Every failure is noted (failures::note).
//
//     StepRunner run(QStringLiteral("Bild 23"));
//     if (!run.step([&] { ... })) return;   // Cancel: leave the routine
//     run.steps({ [&] { ... }, [&] { ... } });
class StepRunner {
public:
    struct Style {
        QString prefix = QStringLiteral("VB-Fehler: ");
        QString title;
        int style = vb::OKCancel | vb::Exclamation;
        // Optional: builds the whole text from the error (for the boxes whose
        // text has another shape, e.g. "FehlerNr. " lines).
        std::function<QString(const RuntimeError&)> format;
        // The routine stops after any box (boxes with OK only that end the
        // routine, such as the info dialog's).
        bool leaveAfterBox = false;
        // No box at all: a failure is written to the error output and the
        // routine goes on with its next step (the program being ended by
        // the system, with nobody to ask).
        bool quiet = false;
    };

    explicit StepRunner(const QString& title);
    explicit StepRunner(Style style);

    // Shell boxes: "VB-Error: " with the given title.
    static StepRunner shell(const QString& title);
    // The same, quiet (see Style::quiet) when quiet is true.
    static StepRunner shell(const QString& title, bool quiet);

    // Runs one step. Returns true when the step went through or failed and
    // the user chose OK (go on); false when the user chose Cancel (leave).
    bool step(const std::function<void()>& body);
    // Runs the steps in order; returns false as soon as one is cancelled.
    bool steps(std::initializer_list<std::function<void()>> bodies);

    // How many steps failed so far (whatever the answer).
    int failures() const { return m_failures; }
    // A step met a database that can no longer be written, and the routine
    // was left for it (not by the user's Cancel).
    bool leftForDatabase() const { return m_leftForDatabase; }
    // The box text for an error, as step() shows it.
    QString text(const RuntimeError& error) const;
    // Shows the box for an error and returns true for OK (go on).
    bool report(const RuntimeError& error);

    const Style& style() const { return m_style; }

private:
    Style m_style;
    int m_failures = 0;
    bool m_leftForDatabase = false;
};

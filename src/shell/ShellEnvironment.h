#pragma once

#include "PrintDialog.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// What the main window takes from the machine it runs on. The program uses
// the real one; tests run the start-up and the exit against fixture folders
// with their own user, locale, settings file and a recorder for the
// launcher.
struct ShellEnvironment {
    // Folder of the running program (the executable's folder).
    QString programFolder;
    // The account name as the system reports it; no value on failure.
    std::function<std::optional<QString>()> accountName;
    // The user's locale: language and decimal separator.
    QLocale locale;
    // INI file of the per-user settings; "" for the per-user store.
    QString settingsFile;
    // Starts another program by path; false when it could not be started.
    std::function<bool(const QString&)> startProgram;
    // Opens a document (help, read-me, an output document) with the
    // desktop's default program; false when none could be started.
    std::function<bool(const QString&)> openDocument;
    // Waits the given milliseconds while yielding (the pauses of the
    // status-bar press and of the progress bar's end); tests skip the wait.
    std::function<void(int)> pause;
    // The print dialog of the page output (tests answer in its place).
    std::function<PrintChoice(const PrintRequest&)> printDialog;

    // The running program's environment.
    static ShellEnvironment system();
};

#pragma once

#include "Connection.h"

#include <QString>
#include <cstdint>

// Settings of the running program, fixed by the main window's start-up and
// read by everyone else (the gateway, the pages, the calculation). The main
// window owns the connections; this record only shares them.
struct ProgramSettings {
    int16_t SPRACHE = 3;          // 1 English, 3 German
    QString DEZIMALPUNKT;         // the locale's decimal separator
    QString PROJEKTSPFAD;         // folder holding the project folders
    QString PROJEKT;              // project folder name
    QString BEARBEITER;           // engineer
    QString programFolder;        // folder of the running program
    bool developerMode = false;   // a folder of the program path is named SOURCE

    ConnectionPtr cnnX;           // working copy
    ConnectionPtr cnnX_V;         // presets (not opened in developer mode)

    static ProgramSettings& current();
    // Back to the defaults (tests).
    static void reset();
};

// Of a text and its translation, the one in the running program's language
// (SPRACHE of the current settings): English where it is 1, German for every
// other value. The one way a text in the program's language is chosen.
QString inProgramLanguage(const QString& german, const QString& english);

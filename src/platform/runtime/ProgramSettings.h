#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Settings of the running program, fixed by the main window's start-up and
// read by everyone else (the gateway, the pages, the calculation). The open
// connections of the running program are the database room's
// (OpenConnections.h); they go back to none with these settings.
struct ProgramSettings {
    int16_t SPRACHE = 3;          // 1 English, 3 German
    QString DEZIMALPUNKT;         // the locale's decimal separator
    QString PROJEKTSPFAD;         // folder holding the project folders
    QString PROJEKT;              // project folder name
    QString BEARBEITER;           // engineer
    QString programFolder;        // folder of the running program
    bool developerMode = false;   // a folder of the program path is named SOURCE

    static ProgramSettings& current();
    // Back to the defaults (the start, and the tests), and with them what a
    // room above keeps for the running program (whenReset).
    static void reset();
    // Runs what at every reset() from now on: how the rooms that know more
    // than the runtime (the database room's open connections) drop what
    // they keep for the running program.
    static void whenReset(std::function<void()> what);
};

// Of a text and its translation, the one in the running program's language
// (SPRACHE of the current settings): English where it is 1, German for every
// other value; German, whatever SPRACHE says, in the work of a
// WordedInGerman. The one way a text in the program's language is chosen.
QString inProgramLanguage(const QString& german, const QString& english);

// While it lives, the messages that the work on this thread words (through
// inProgramLanguage) are German in both languages of the program: the
// database gateway's messages are, and so is what the platform words for
// it (a link not followed, a file that cannot be read). The program's
// language itself (SPRACHE) stays as it is for every other reader, and
// whatever runs while the work lets pending events in (events::yield,
// events::pause: a repaint, a timer) words its texts in the program's
// language as ever.
class WordedInGerman {
public:
    WordedInGerman();
    ~WordedInGerman();
    WordedInGerman(const WordedInGerman&) = delete;
    WordedInGerman& operator=(const WordedInGerman&) = delete;

    // The program's language again while it lives: what events run in a
    // yield is no part of the work (EventPump.cpp).
    class LetIn {
    public:
        LetIn();
        ~LetIn();
        LetIn(const LetIn&) = delete;
        LetIn& operator=(const LetIn&) = delete;

    private:
        int m_depth;
    };
};

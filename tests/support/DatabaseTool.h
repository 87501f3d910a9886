#pragma once

#include <QString>

// The database tool of this build (travenna_mkdb), whose commands the
// program's messages offer by its path beside the program, and a command
// run as it is pasted into a shell.

// The build's tool.
QString builtDatabaseTool();
// A copy of it that every account may run wherever the build lies (a
// checkout in a folder that only its owner may enter keeps the others from
// the build's): made once per test process in a folder of its own among the
// system's temporary files, removed as the process ends. Empty (and the
// test failed) when it cannot be made.
QString runnableDatabaseTool();

// Puts the tool beside the program in a program folder, as an installation
// has it: a link to runnableDatabaseTool(), which every account may run, or
// (copied) a copy of this account's, for a test that needs none but root to
// be able to change the very file beside the program (run as root). Call
// inside ASSERT_NO_FATAL_FAILURE.
void installDatabaseTool(const QString& programFolder, bool copied = false);

// A command run with bash -c as this process's account, nothing typed after
// it (a command that asks would wait on its input): its exit status (-1
// when it did not end by itself within five minutes) and what it wrote to
// its standard output and error.
struct Pasted {
    int status = -1;
    QString output;
};
Pasted runPasted(const QString& command);

#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <sys/types.h>

// The commands that messages offer to type into a shell (to the
// administrator of an installation, to whoever looks after a project): every
// path and name in them goes through shellQuoted, so that the command does
// what its sentence says when pasted as it stands, whatever the path holds
// (blanks, "&", ";", "$", quotes, umlauts).

// The word in single quotes, within which a POSIX shell takes every
// character as it stands; a single quote in it is written '\'' (the quotes
// closed, the quote escaped, the quotes opened again).
QString shellQuoted(const QString& word);

// A command on a folder whose name other accounts may turn between the
// message and the paste (rename the folder away and put another one, or a
// link, in its place), safe for whoever runs it, root too: the shell enters
// the folder by its path, goes on only while the folder it entered is the
// very folder the program judged (its device and inode numbers, as stat
// prints them), and then acts on ".", the folder entered, which nobody can
// turn any more (chmod, chgrp and setfacl follow a link given by its name;
// "." is none). Each step acts on "." (or on no file at all); where another
// folder lies under the path by then, the command stops before its first
// step, with exit status 1. Entering the folder needs the right to search
// it: root has it, and so has its owner as a rule.
//   cd '<path>' && test "$(stat -c %d:%i .)" = '<device>:<inode>' && <step> && ...
QString inFolderAsJudged(const QString& path, dev_t device, ino_t inode, const QStringList& steps);

// A command as a message offers it: on a line of its own, after the colon
// that introduces it ("... kann es root:" + onALineOfItsOwn(command)), so
// that its reader selects it whole and nothing else (a box's text can be
// selected and copied), and no word of the sentence around it comes along
// into the shell. Whatever the message says after it begins on a new line.
//
// The text stays plain (what a test compares is what the user reads); the
// command is remembered instead, among the last ones offered by the
// running program (a few hundred, the oldest forgotten first), so that a
// box can tell its commands from its sentences (commandLinesOf,
// forPasting).
QString onALineOfItsOwn(const QString& command);

// For each line of text (split at "\n"), whether it belongs to a command
// that onALineOfItsOwn put on a line of its own: one of the commands
// remembered, standing there whole, from a line's start to a line's end (a
// path with a line break in it gives a command of several lines).
QList<bool> commandLinesOf(const QString& text);

// What a copy of a message's text gives the shell it is pasted into, line
// by line or in one go: every command offered exactly as it stands, and
// every other line inert, a comment ("# " before it), whatever a path in
// its sentence holds ("$(...)", ";", ">", a quote that would open a string
// over the next lines). Control characters, which a terminal takes as keys
// (Ctrl+U erases what was typed, Ctrl+A goes back before the "#", a tab
// completes, Escape ends a paste), stand as "?" in such a line; a command
// that holds one is given as a comment too, since typed it would not
// arrive as it stands. (A box gives a piece selected within one line as
// it stands: its reader chose it.)
QString forPasting(const QString& copied);

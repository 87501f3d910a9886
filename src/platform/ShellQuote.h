#pragma once

#include <QString>

// The commands that messages offer to type into a shell (to the
// administrator of an installation, to whoever looks after a project): every
// path and name in them goes through shellQuoted, so that the command does
// what its sentence says when pasted as it stands, whatever the path holds
// (blanks, "&", ";", "$", quotes, umlauts).

// The word in single quotes, within which a POSIX shell takes every
// character as it stands; a single quote in it is written '\'' (the quotes
// closed, the quote escaped, the quotes opened again).
QString shellQuoted(const QString& word);

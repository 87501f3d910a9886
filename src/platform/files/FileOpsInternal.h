#pragma once

// What the files of the file operations (FileOps_*.cpp) share among
// themselves and nobody else: the run-time's error numbers they throw, the
// checks of a path that most of them begin with, and the copying from one
// descriptor into another in pieces. Callers use FileOps.h.

#include "FileOps.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sys/stat.h>

class Sha256;

namespace files::detail {

constexpr long FileAlreadyExists = 58;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccessError = 75;

// Error 53 when no file lies at path (its links followed).
void requireFile(const QString& path);
// Error 76 when the folder that is to hold path is not there.
void requireFolderOf(const QString& path);

QDateTime modifiedIn(const struct stat& st);

// Copies the file held by fd (path names it in messages) from its start
// into target from target's current position (targetName names it), in
// pieces added to hash (when given), with pending events let in between;
// returns the bytes copied.
qint64 copyPieces(int fd, const QString& path, int target, const QString& targetName, Sha256* hash = nullptr);

// A file as the look that gave st found it (no access control list).
FoundFile foundIn(const struct stat& st);

}  // namespace files::detail

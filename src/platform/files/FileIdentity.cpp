// Which file lies at a path: its links followed, or the entry itself.

#include "FileIdentity.h"

#include "FilesInternal.h"

#include <sys/stat.h>

namespace files {

using sys::identityIn;
using sys::native;

FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(native(path).constData(), &st) != 0)
        return {};
    return identityIn(st);
}

FileIdentity entryIdentityOf(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return {};
    return identityIn(st);
}

}  // namespace files

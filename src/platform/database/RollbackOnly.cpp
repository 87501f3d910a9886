#include "RollbackOnly.h"

#include "HeldFile.h"

#include <sqlite3.h>

namespace rollbackonly {

namespace {

using filelayer::Route;
using filelayer::Side;

// A file shared with other programs that is only read (see RollbackOnly.h):
// the shared layers' way (filelayer::Layer), without a log.
class RollbackOnlyLayer final : public filelayer::Layer {
public:
    RollbackOnlyLayer() : Layer("travenna-rollback-only", filelayer::Held::Kind::Shared, heldfile::Shared::fileSize())
    {
    }

private:
    int openDatabase(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return heldfile::Shared::openDatabase(static_cast<const heldfile::Shared&>(*routed.held), file, flags,
                                              outFlags);
    }
    // SQLite looks into a journal lying there (a killed program's), under
    // its name in the folder held, never through a link.
    int openJournal(const Route& routed, sqlite3_file* file, int flags, int* outFlags) override
    {
        return openReached(routed, file, flags | SQLITE_OPEN_NOFOLLOW, outFlags);
    }
    // No log exists for it: none is opened (openLog), and nothing that is
    // not there is removed or looked at.
    int remove(const Route& routed, int syncDirectory) override
    {
        return routed.isHeld() && routed.side == Side::Log ? SQLITE_OK : Layer::remove(routed, syncDirectory);
    }
    int access(const Route& routed, int flags, int* result) override
    {
        if (routed.isHeld() && routed.side == Side::Log) {
            *result = 0;
            return SQLITE_OK;
        }
        return Layer::access(routed, flags, result);
    }
};

}  // namespace

const char* vfsName()
{
    static RollbackOnlyLayer& layer = *new RollbackOnlyLayer;
    return layer.vfsName();
}

}  // namespace rollbackonly

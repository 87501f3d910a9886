/*
 * Maps each Opening to the name of the SQLite file layer it opens through, with nullptr for
 * SQLite's own layer.
 */
#include "LayerOfOpening.h"

#include "HeldFile.h"
#include "OwnJournal.h"
#include "RollbackOnly.h"

const char* layerOf(Opening opening)
{
    switch (opening) {
    case Opening::New:
    case Opening::ByName: return nullptr;
    case Opening::Held: return heldfile::vfsName();
    case Opening::SharedWritten: return ownjournal::vfsName();
    case Opening::SharedRead: return rollbackonly::vfsName();
    }
    // Reached only for a value outside the enumeration's listed cases.
    return nullptr;
}

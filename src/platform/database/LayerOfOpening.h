#pragma once

// Which SQLite file layer each way of opening a database goes through: the
// one place that decides it. Every opening of a Connection asks layerOf,
// and nothing else names a layer to SQLite.
enum class Opening {
    // A new database (Connection::createNew: the template, test fixtures),
    // made where only this account writes: SQLite's own unix layer.
    New,
    // A file opened by its name (Connection::openExisting and open: the
    // working copy, in the user's own folder that no other account may
    // enter; tableNamesOf): SQLite's own unix layer, its journal beside it.
    ByName,
    // A file that this program made or took and holds open, reached through
    // its descriptor alone (Connection::openHeld: the save's copy as a log
    // is played into it and as it is checked, a file of a kind looked at
    // before it is lent, one in write-ahead-log mode only read in place):
    // the held layer (heldfile::vfsName, HeldFile.h), since its name lies
    // where others may put something else under it.
    Held,
    // A file shared with other programs, in a folder other accounts may
    // write, that this program writes (Connection::openOfKind forWriting and
    // openShared where the account may write it; settleJournal's play-back):
    // the own-journal layer (ownjournal::vfsName, OwnJournal.h), which takes
    // a journal lying there only as judged and makes its own with the
    // database's rights.
    SharedWritten,
    // A file shared with other programs that this program only reads
    // (openOfKind and openShared otherwise): the rollback-only layer
    // (rollbackonly::vfsName, RollbackOnly.h), which never looks at a log
    // beside it, nor plays a journal back.
    SharedRead,
};

// The name of the layer for sqlite3_open_v2 (nullptr: SQLite's own unix
// layer), registered with SQLite on the first call.
const char* layerOf(Opening opening);

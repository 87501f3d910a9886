#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files and database files as the tests look at them from outside: the
// file operations, the database files and the working copy's life cycle.

#include <sys/types.h>

// A database file with table E1 as a project keeps it, holding the ten
// data sets PROJ numbered 1 to 10, or the rows that fill (an INSERT into E1)
// puts there in their place.
void makeProjectDatabase(const QString& file, const QString& fill = QString());
// A project folder of a team, as an installation lays one out: name in the
// folder in (which every account may look into), set-group-id and of root
// and group (02775), with its database TRAVENNA.mdb (makeProjectDatabase,
// 0664 of root and group). Sets database to its name. Call it inside
// ASSERT_NO_FATAL_FAILURE.
void makeTeamProject(const QString& in, const QString& name, gid_t group, QString& database,
                     const QString& fill = QString());

// The labels (E1.KEN) of a database file's data sets, sorted.
QStringList labelsOf(const QString& databaseFile);

// The bytes of a file, for checks that it stayed as it was.
QByteArray bytesOf(const QString& file);
void writeFile(const QString& file, const QByteArray& bytes);
// Overwrites the first page of table E1 with rubbish: the file still opens,
// SQLite's integrity check finds the damage.
void damageTableE1(const QString& databaseFile);

// What another SQLite tool can leave: the database switched to a write-ahead
// log, with `statement` committed into the log ("<file>-wal") and not yet
// into the file itself, as when the tool was ended before its checkpoint.
// A tool that ended normally (ended) has played the log into the file and
// removed it; the file stays in write-ahead-log mode. The database is
// written by SQLite alone, not through the program. A set-up that fails is a
// fatal failure of the helper alone: call it inside ASSERT_NO_FATAL_FAILURE,
// so that the test ends there.
void leaveInWriteAheadLog(const QString& databaseFile, const QString& statement, bool ended = false);
// What an SQLite tool killed in the middle of a write leaves: the data sets
// of E1 replaced by 3000 others in one transaction, whose changed pages
// reached the file before the commit, and the rollback journal beside it
// (hot: it holds the last commit). The tool is a child process that ends
// without committing or closing. Call it inside ASSERT_NO_FATAL_FAILURE.
void leaveHotJournal(const QString& databaseFile);
// The same with another unfinished write: the statements (after BEGIN) of
// the transaction that never commits, which must change enough pages that
// some reach the file.
void leaveHotJournal(const QString& databaseFile, const QString& unfinishedWrite);
// What a write that made a table (name, filled with 3000 rows, then the
// further statements) leaves when it stops in the middle of writing the
// file's first page: its hot journal (leaveHotJournal), and the first page
// of the write's schema, which names the new table, while its header still
// counts the pages of the last commit. The file cannot be read as it lies
// ("invalid rootpage"); its journal holds its last commit. Call it inside
// ASSERT_NO_FATAL_FAILURE.
void leaveHotJournalOfAWriteThatMadeATable(const QString& databaseFile, const QString& name,
                                           const QString& further = QString());
// What an SQLite tool killed in the middle of a short write leaves when it
// is killed before it changes the file (the changed pages still in its
// cache, as a write of one row keeps them until the commit): its rollback
// journal, whose header SQLite has not written yet. It holds nothing to play
// back, and the file is its last commit. The file's bytes stay as they
// were. Call it inside ASSERT_NO_FATAL_FAILURE.
void leaveJournalOfAnUnstartedWrite(const QString& databaseFile, const QString& unfinishedWrite);
// What anybody who may write a hot journal can add to it: the name of a
// further file, as SQLite records the super-journal of a transaction over
// several databases at the journal's end (after its pages; the journal's
// page size from its header). SQLite, playing the journal back, reads the
// file named and removes it when no journal of its list points to it. Call
// it inside ASSERT_NO_FATAL_FAILURE.
void nameASuperJournal(const QString& journal, const QString& file);
// What an SQLite tool leaves that is killed in the commit of one
// transaction over two database files (the second attached to the first):
// the statements write into both, and the tool is killed right after it
// removed the transaction's super-journal (committed: the removal is the
// commit of both files, whose journals, naming it, are left and have
// nothing to play back), or right before (not committed: the super-journal
// is left as well, and both journals hold the files' last commit). The
// tool is a child process. Returns the super-journal's name. Call it
// inside ASSERT_NO_FATAL_FAILURE.
void leaveJournalsOfATransactionOverTwoFiles(const QString& first, const QString& second, const QString& statements,
                                             bool committed, QString* superJournal = nullptr);
// The journal mode that a database file's header records: true for a
// write-ahead log, false for the rollback journal.
bool headerSaysWriteAheadLog(const QString& databaseFile);

#pragma once

// The file errors of the program, with the run-time's error numbers so that
// the error boxes read as they always have (vberr, RuntimeError.h):
//   53 File not found, 58 File already exists, 70 Permission denied,
//   75 Path/File access error, 76 Path not found.
// Paths use "/"; every file operation of this room throws RuntimeError on
// failure. A failure of the system itself (no room, no right to write, a
// read-only disk) is a files::FileError, whose description names the file
// or folder and the cause in the program's language (FileErrors.cpp words
// each cause).

#include "RuntimeError.h"

#include <QString>

namespace files {

// What kept the system from reading or writing a file.
enum class Cause {
    NoRoom,          // the disk (or the account's quota) is full
    NoPermission,    // the account may not read or write it (error 70)
    ReadOnlyFile,    // the file is marked read-only (error 70)
    ReadOnlyDisk,    // the file system is mounted read-only (error 70)
    InUse,           // another program is writing it right now: the temporary
                     // copy of another save (detail: who holds it locked, the
                     // program, its account and process) (error 70)
    InTheWay,        // a link or file this program did not make lies where it
                     // makes its temporary copy, or was put there the moment
                     // after it made it (detail: what lies there, and whose
                     // it is) (error 58)
    Overtaken,       // another program's save came in between while this one
                     // made its temporary copy: it found the other's copy, and
                     // the other put it in place or removed it meanwhile (error 70)
    Replaced,        // the temporary copy that this program made was replaced
                     // under its name by something it did not make (error 58)
    TargetTurned,    // the target's name led elsewhere at the last check before
                     // the rename than where the copy was to go (path: the name
                     // given; detail: where it led when the copy began, when
                     // that was through a link); read: the name that a file was
                     // opened by leads to another file now (error 58)
    TurnedSinceStart,  // a name held since the program's start (HeldName) is no
                       // longer what it was then: another link, a link where a
                       // file was, a file or nothing where a link was (path: the
                       // name; detail: what lay there at the start, in words)
                       // (error 58)
    FolderInTheWay,  // a folder lies under the name of a file to be written
                     // (path: the name) (error 75)
    LinkNotFollowed,  // a link on the way to a file in a folder where others may
                      // write is not followed by the rule for links (LinkRule.h;
                      // path: the link; thrown as files::LinkNotFollowed) (error 70)
    FolderRefuses,   // the permission bits or the access control list of a
                     // folder let this account make nothing in it (path: the
                     // folder; detail: who may not, the folder's owner, group
                     // and mode or the entry of its list that refuses, and
                     // the command that lets it, HeldFolder::whyItsModeRefuses)
                     // (error 70)
    SecondName,      // a file to be written in a folder where others may write
                     // has more than one name: it also lies elsewhere, where
                     // whatever is written into it would stand too (path: the
                     // name the program was to write) (error 75)
    AccessList,      // the access control list of a file that a new one
                     // replaces cannot be given to the new one (path: the
                     // file; detail: the system's words) (error 75)
    Other,           // anything else (error 75)
    GroupNotCarried,  // the group of a file that a new one replaces cannot be
                      // given to the new one: the account is no member, and the
                      // folder does not hand the group down (path: the file;
                      // detail: why, and what lets the next copy carry it)
                      // (error 75)
    LeftOver,        // a temporary copy that a killed copy left, which this
                     // account can neither remove nor tell from one being
                     // written (path: it; detail: its owner and the command
                     // that removes it) (error 58)
};

class FileError : public RuntimeError {
public:
    // path: the file or folder that refused; writing: whether it was being
    // written (else read). detail: the system's words for Other; for
    // NoPermission, the account that owns the file, when it is named.
    // decidedBy, for NoPermission: the sentence that names the entry of the
    // file's access control list that refuses, and the command that lets
    // the account in (files::whyTheListRefuses), where the list decides.
    FileError(Cause cause, const QString& path, bool writing, const QString& detail = QString(),
              const QString& decidedBy = QString());
    Cause cause() const { return m_cause; }
    const QString& path() const { return m_path; }
    bool writing() const { return m_writing; }
    const QString& detail() const { return m_detail; }
    // Refused by what lies under the name as it is opened: a link that its
    // maker could not use himself, or a file of several names.
    bool refusedAsOpened() const { return m_cause == Cause::LinkNotFollowed || m_cause == Cause::SecondName; }

private:
    Cause m_cause;
    QString m_path;
    bool m_writing;
    QString m_detail;
};

}  // namespace files

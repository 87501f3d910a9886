#pragma once

#include <QByteArray>
#include <QString>

// The program reaches a file it holds open by the name of its descriptor in
// /proc/self/fd (a file opened anew through the one judged, SQLite's layers
// on the file and the folder held, an access list read through a
// descriptor of a path only): the very file, whatever its name leads to by
// now. A view of the file system without /proc (a container, a chroot, a
// sandbox that leaves it out) has no such names.
namespace selfdescriptors {

// The name that leads to what descriptor holds: "/proc/self/fd/<descriptor>"
// (what lies in a folder held: nameOf(folder) + "/" + its name).
QByteArray nameOf(int descriptor);

// Whether /proc/self/fd is there in the program's view.
bool available();

// Throws a RuntimeError (dberr::OpenFailed) that names database (the file
// that was to be opened) and the cause, a view without /proc, and what to
// do, where they are not there; returns where they are.
void require(const QString& database);

}  // namespace selfdescriptors

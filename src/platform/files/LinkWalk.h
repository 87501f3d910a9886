#pragma once

// How the platform's holders of names (HeldName, HeldFolder::under) follow
// a name by the one rule for links (LinkRule.h): part by part, each folder
// held by its descriptor and each link read through itself, so that what is
// judged and held is what was looked at. For the platform's files only.

#include "FilesInternal.h"
#include "HeldFolder.h"
#include "LinkRule.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace files::walk {

// Where a walk ended: the folder where its last part lies, held, and that
// part ("." when the walk ended on a folder itself), with every link met.
struct Reached {
    HeldFolder folder;
    QString folderPath;  // as the way reached it: every link replaced by where it led
    QByteArray name;
    std::vector<LinkOnTheWay> links;
    // The end, for messages.
    QString endPath() const;
};

// Follows path from the root (or the current folder, for a relative path),
// every link on the way, and a link in its last part only with followLast.
// Error 76 when a folder on the way is missing, 75 for more than 40 links or
// a file where a folder must be; a FileError for the system's refusals.
Reached follow(const QString& path, bool followLast);
// The same for the link under name in the folder held (at path): the way
// from there on, its own link first.
Reached followFrom(const HeldFolder& folder, const QString& path, const QByteArray& name);

// What lies under end.name in end.folder itself (a link not followed), held
// as a path only: closed when nothing lies there.
sys::Descriptor openEnd(const Reached& end);

// Throws LinkNotFollowed (naming name) for the first of links, in their
// order, that is neither root's nor this account's and whose owner could not
// itself do use on what held holds (closed: nothing, where the program
// would make it) in end.folder: every folder up from there to the root and
// the end are judged by their descriptors, never by a name.
void judge(const QString& name, const std::vector<LinkOnTheWay>& links, const Reached& end, int held, Use use);

// Whether any of links is judged by its maker's rights (neither root's nor
// this account's).
bool judgedByItsMakers(const std::vector<LinkOnTheWay>& links);

}  // namespace files::walk

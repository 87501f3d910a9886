#pragma once

// The demo project's walls as data set 1 of a working copy, for tests that
// spoil them with SQL as a foreign writer or a damaged file leaves them.

#include "DemoProject.h"
#include "TestDatabase.h"

namespace demowall {

// The demo wall of a method (0 "Kragwand", 1 "Verschub", 2 "Baugrube") as
// data set 1, current, with the A1 row the shell makes before a calculation.
inline void wall(TestDatabase& db, int method)
{
    const demo::Label label{1, QStringLiteral("W"), QString(), true};
    if (method == 0)
        demo::givenLoads(db.connection(), label);
    else if (method == 1)
        demo::givenDisplacements(db.connection(), label);
    else
        demo::displacementDependent(db.connection(), label);
    db.insert(QStringLiteral("A1"), {{"ID", 1}, {"BONEU", true}});
}

inline void sql(TestDatabase& db, const char* statement) { db.connection()->execute(QString::fromUtf8(statement)); }

// The rows of the result tables A2 to A11.
inline int results(TestDatabase& db)
{
    int n = 0;
    for (const char* t : {"A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11"})
        n += db.count(QLatin1String(t));
    return n;
}

}  // namespace demowall

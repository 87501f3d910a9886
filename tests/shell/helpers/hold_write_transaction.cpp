// Stands in for the program killed in the middle of a long write on its
// working copy (a compaction, a calculation): opens the database, rewrites
// every data set inside one transaction with a page cache so small that the
// changed pages reach the file before the commit, says so on stdout and
// waits to be killed.
//
//   hold_write_transaction <database file>

#include "Connection.h"
#include "RuntimeError.h"

#include <QString>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_write_transaction <database file>\n");
        return 2;
    }
    // Kept open to the end: closing would roll the transaction back.
    ConnectionPtr db;
    try {
        db = Connection::openExisting(QString::fromLocal8Bit(argv[1]));
        db->execute(QStringLiteral("PRAGMA cache_size=4"));
        db->begin();
        db->execute(QStringLiteral("DELETE FROM E1"));
        for (int i = 0; i < 3000; ++i) {
            db->execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (?,?,?,?)"),
                        {int32_t(100000 + i), QStringLiteral("T%1").arg(i),
                         QStringLiteral("halb geschrieben %1").arg(i).leftJustified(50, QLatin1Char('#')), false});
        }
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("in transaction\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

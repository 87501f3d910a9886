#pragma once

#include "Connection.h"
#include "Schema.h"
#include "Variant.h"

#include <QString>

// Whole data sets as the tests of their transfer and deletion write and
// count them.

// A data set with 16 rows in five of the 28 data-set tables: its E1 row
// (commented "Kommentar <label>", current when akt), an E2 and an A1 row,
// twelve rows of A10 and a G0 row.
inline void addDataSetWithRows(const ConnectionPtr& db, int id, const QString& ken, bool akt)
{
    db->execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (?,?,?,?)"),
                {int32_t(id), ken, QStringLiteral("Kommentar ") + ken, akt});
    db->execute(QStringLiteral("INSERT INTO E2 (ID, BVERF, L, IT) VALUES (?, 0, 10, 20)"), {Variant(id)});
    db->execute(QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (?, 0)"), {Variant(id)});
    for (int i = 0; i < 12; ++i)
        db->execute(QStringLiteral("INSERT INTO A10 (ID, I0, K, I1, I3) VALUES (?, 0, 1, ?, 0)"),
                    {Variant(id), Variant(i)});
    db->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, XMIN) VALUES (?, 11, -50)"), {Variant(id)});
}

// The rows that carry the data set's number, in all 28 tables.
inline int rowsOfDataSet(const ConnectionPtr& db, int id)
{
    int n = 0;
    for (const QString& t : Schema::dataSetTables())
        n += db->scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE ID=?").arg(t), {Variant(id)}).toInt32();
    return n;
}

#pragma once

#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "Variant.h"
#include "clsDATEN.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

// A working copy with data set 7 marked current, and the scripted message
// boxes. The gateway tests write only the rows each case needs.
class GatewayTest : public ScriptedTest {
protected:
    TestDatabase db;

    void SetUp() override { db.insert("E1", {{"ID", 7}, {"KEN", "A7"}, {"AKT", true}}); }

    // Rows of a table for one data set, column by column, in key order.
    QList<Variant> column(const QString& table, const QString& column, const QString& where = QStringLiteral("ID = 7"),
                          const QString& order = QStringLiteral("I0, I1"))
    {
        QList<Variant> out;
        Recordset rs = Recordset::open(db.connection(), QStringLiteral("SELECT [%1] FROM [%2] WHERE %3 ORDER BY %4")
                                                            .arg(column, table, where, order));
        while (!rs.eof()) {
            out.append(rs.value(0));
            rs.moveNext();
        }
        return out;
    }
};

// Addresses the measurement-import presets of data set 4 by the text key
// SPALTE = c'3, with a second text key FORMAT named without a value (it
// selects "" but is not written): the text keys of a new row.
inline void textKeyedPresets(clsDATEN& g)
{
    g.ETABELLE("TRAVENNA_VE2");
    g.ESPID("IDK");
    g.ESPIDW(4);
    g.ESPK1("SPALTE");
    g.ESPK1W("c'3");
    g.ESPK2("FORMAT");
}

// The decimal separator for one test (a German desktop writes 1,5).
struct DecimalSeparator {
    QChar previous = VbLocale::decimalSeparator();
    explicit DecimalSeparator(QChar c) { VbLocale::setDecimalSeparator(c); }
    ~DecimalSeparator() { VbLocale::setDecimalSeparator(previous); }
};

// The number of the run-time error a call throws (0 when it throws none).
inline long thrownNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

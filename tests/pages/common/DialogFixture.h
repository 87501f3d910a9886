#pragma once

// A data set with its E2 and A1 rows and a page host of stand-in pages that
// record which figures are drawn, for the tests of the diagram dialogs.

#include "FakePageHost.h"
#include "ScriptedDialogs.h"
#include "ShellCommandRecorder.h"
#include "TestDatabase.h"

#include "RecordingPage.h"

#include <QStringList>

class DialogTest : public ScriptedTest {
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "DLG"}, {"AKT", true}});
        for (const char* name : {"mdiSEITE1", "mdiSEITE2", "mdiSEITE3", "mdiESEITE1"}) {
            const QString n = QString::fromLatin1(name);
            host.registerPage(n, [n] { return new RecordingPage(n); });
        }
    }

    RecordingPage* load(const char* name)
    {
        return static_cast<RecordingPage*>(host.loadPage(QString::fromLatin1(name)));
    }

    // One stored value of data set 1 (Empty for no row, Null for none).
    Variant stored(const char* table, const char* column, const QString& where = QStringLiteral("1=1"))
    {
        const QString sql = QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=1 AND %3")
                                .arg(QLatin1String(column), QLatin1String(table), where);
        if (db.count(QString::fromLatin1(table), QStringLiteral("ID=1 AND ") + where) == 0)
            return Variant();
        return db.scalar(sql);
    }
    Variant view(int figure, const char* column)
    {
        return stored("G0", column, QStringLiteral("IDOBJEKT=%1").arg(figure));
    }

    TestDatabase db;
    ShellCommandRecorder shell;
    FakePageHost host;
};

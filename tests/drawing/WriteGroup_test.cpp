// The view-record writes of a drawing as one group: in the file at the
// routine's commit, never from the group's end.

#include "Connection.h"
#include "ScriptedDialogs.h"
#include "StepRunner.h"
#include "TestDatabase.h"
#include "WriteGroup.h"

#include <gtest/gtest.h>

namespace {

class WriteGroupTest : public ScriptedTest {
protected:
    TestDatabase db;

    void write(int16_t figure)
    {
        db.connection()->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, XMIN) VALUES (7, ?, -50)"),
                                 {Variant(figure)});
    }
    // The rows another program reading the file sees.
    int rowsInTheFile()
    {
        ConnectionPtr reader = Connection::openExisting(db.path());
        const int n = reader->scalar(QStringLiteral("SELECT count(*) FROM G0")).toInt32();
        reader->close();
        return n;
    }
};

}  // namespace

TEST_F(WriteGroupTest, TheWritesReachTheFileTogetherAtTheCommit)
{
    StepRunner run(QStringLiteral("Bild 11"));
    WriteGroup writes(run);
    writes.ensure();
    write(11);
    writes.ensure();
    write(14);
    EXPECT_EQ(rowsInTheFile(), 0);
    writes.commit();
    EXPECT_FALSE(db.connection()->inTransaction());
    EXPECT_EQ(rowsInTheFile(), 2);
    writes.commit();
    EXPECT_EQ(run.failures(), 0);
}

TEST_F(WriteGroupTest, AGroupNeverCommittedEndsWithoutAWriteOrABox)
{
    {
        StepRunner run(QStringLiteral("Bild 11"));
        WriteGroup writes(run);
        writes.ensure();
        write(11);
    }
    EXPECT_FALSE(db.connection()->inTransaction());
    EXPECT_EQ(db.count(QStringLiteral("G0")), 0);
    EXPECT_EQ(rowsInTheFile(), 0);
}

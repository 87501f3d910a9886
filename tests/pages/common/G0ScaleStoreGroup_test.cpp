// The view writes of a drawing on G0 as one group: one transaction on the
// working copy, in the file at the routine's commit, never from the
// group's end.

#include "ViewRecordFixture.h"

#include "Connection.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "StepRunner.h"
#include "WriteGroup.h"

namespace {

class G0GroupTest : public GrafikTest {
protected:
    // A view value written the way the diagrams write it, and a row the
    // way the pages' gateway does, on the same connection.
    void writeBoth(int16_t figure)
    {
        G0ScaleStore::instance().open(DataSet, figure)->writeSingle(QStringLiteral("XMIN"), -50);
        db.connection()->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, XMIN) VALUES (?, ?, -50)"),
                                 {Variant(DataSet), Variant(int16_t(figure + 1))});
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

TEST_F(G0GroupTest, TheWritesReachTheFileTogetherAtTheCommit)
{
    StepRunner run(QStringLiteral("Bild 11"));
    WriteGroup writes(run);
    writes.ensure();
    writeBoth(11);
    writes.ensure();
    writeBoth(14);
    EXPECT_EQ(rowsInTheFile(), 0);
    writes.commit();
    EXPECT_FALSE(db.connection()->inTransaction());
    EXPECT_EQ(rowsInTheFile(), 4);
    writes.commit();
    EXPECT_EQ(run.failures(), 0);
}

TEST_F(G0GroupTest, AGroupNeverCommittedEndsWithoutAWriteOrABox)
{
    {
        StepRunner run(QStringLiteral("Bild 11"));
        WriteGroup writes(run);
        writes.ensure();
        writeBoth(11);
    }
    EXPECT_FALSE(db.connection()->inTransaction());
    EXPECT_EQ(db.count(QStringLiteral("G0")), 0);
    EXPECT_EQ(rowsInTheFile(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(G0GroupTest, WithoutAnOpenWorkingCopyThereIsNoGroup)
{
    const ConnectionPtr cnn = OpenConnections::current().cnnX;
    OpenConnections::current().cnnX.reset();
    EXPECT_EQ(G0ScaleStore::instance().group(), nullptr);
    OpenConnections::current().cnnX = cnn;
    cnn->close();
    EXPECT_EQ(G0ScaleStore::instance().group(), nullptr);
}

// The view writes of a drawing as one group of the scale store: opened once
// before the first write, committed by the routine, undone without a word
// when never committed; a failed commit is the routine's failure. The store
// here keeps the views in memory and logs its groups and writes.

#include "FigureFixture.h"
#include "MemoryScaleStore.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "WriteGroup.h"
#include "clsGRAFIK.h"

#include <gtest/gtest.h>

namespace {

// Tests WriteGroup against a memory store that logs every group it opens, every single written
// through a figure it opens, and how each group ends. The store hands out a logged group whose
// destructor logs an undo unless commit ran. It also wraps each figure so that its writes are
// logged before they reach the memory views. Each test drives a StepRunner and a WriteGroup, then
// compares the log, the runner's failure count and the boxes shown. Setting failCommit makes
// commit log an undo and throw error 3051.
class GroupingStore : public MemoryScaleStore {
public:
    explicit GroupingStore(int32_t current) : MemoryScaleStore(current) {}

    QStringList log;
    bool failCommit = false;

    std::unique_ptr<Group> group() override
    {
        // Logged before the group exists, so the log's order shows whether the group was opened
        // before the first write.
        log << QStringLiteral("group");
        return std::make_unique<LoggedGroup>(*this);
    }
    std::unique_ptr<Figure> open(int32_t dataSet, int16_t figure) override
    {
        return std::make_unique<LoggedFigure>(*this, MemoryScaleStore::open(dataSet, figure));
    }

private:
    class LoggedGroup : public Group {
    public:
        explicit LoggedGroup(GroupingStore& store) : m_store(store) {}
        ~LoggedGroup() override
        {
            // m_open stays true only when commit never ran, so a committed or failed group logs
            // nothing more here.
            if (m_open)
                m_store.log << QStringLiteral("undo");
        }
        void commit() override
        {
            // Cleared before the failure check, so a failed commit's own undo is the only one
            // logged; the failing test expects exactly one.
            m_open = false;
            if (m_store.failCommit) {
                m_store.log << QStringLiteral("undo");
                // The runner is expected to show this error as "VB-Fehler: 3051" above its text,
                // in a box titled with the routine's name.
                throw RuntimeError(3051, QStringLiteral("The file cannot be written."));
            }
            m_store.log << QStringLiteral("commit");
        }

    private:
        GroupingStore& m_store;
        bool m_open = true;
    };
    class LoggedFigure : public Figure {
    public:
        LoggedFigure(GroupingStore& store, std::unique_ptr<Figure> figure) : m_store(store), m_figure(std::move(figure))
        {
        }
        // Reads pass straight through unlogged; only writes appear in the log.
        bool readInteger(const QString& name, int16_t& value) override { return m_figure->readInteger(name, value); }
        bool readSingle(const QString& name, float& value) override { return m_figure->readSingle(name, value); }
        bool writeSingle(const QString& name, float value) override
        {
            m_store.log << QStringLiteral("write ") + name;
            return m_figure->writeSingle(name, value);
        }

    private:
        GroupingStore& m_store;
        std::unique_ptr<Figure> m_figure;
    };
};

class WriteGroupTest : public GrafikTest {
protected:
    GroupingStore grouping{DataSet};

    void write(const char* name, float value)
    {
        // Opens figure 11 anew through the logging store for each call, so every write is logged;
        // the figure is dropped at the end of the statement.
        grouping.open(DataSet, 11)->writeSingle(QString::fromLatin1(name), value);
    }
};

}  // namespace

TEST_F(WriteGroupTest, TheWritesOfARoutineReachTheStoreAsOneGroup)
{
    StepRunner run(QStringLiteral("Bild 11"));
    WriteGroup writes(run);
    writes.ensure();
    write("XMIN", -50);
    // A second ensure opens no second group: the log holds "group" once.
    writes.ensure();
    write("XMAX", 50);
    writes.commit();
    // A second commit adds nothing to the log.
    writes.commit();
    EXPECT_EQ(grouping.log, (QStringList{"group", "write XMIN", "write XMAX", "commit"}));
    EXPECT_EQ(run.failures(), 0);
    EXPECT_FLOAT_EQ(grouping.value(DataSet, 11, QStringLiteral("XMAX")).toSingle(), 50);
}

TEST_F(WriteGroupTest, AGroupNeverCommittedIsUndoneWithoutABox)
{
    {
        StepRunner run(QStringLiteral("Bild 11"));
        WriteGroup writes(run);
        writes.ensure();
        write("XMIN", -50);
    }
    EXPECT_EQ(grouping.log, (QStringList{"group", "write XMIN", "undo"}));
    // The undo of an uncommitted group is silent, so no box is shown.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(WriteGroupTest, AFailedCommitIsTheRoutinesFailure)
{
    grouping.failCommit = true;
    StepRunner run(QStringLiteral("Bild 14"));
    WriteGroup writes(run);
    writes.ensure();
    write("MX", 0.5f);
    boxes.answer(vb::OK);
    // The thrown error does not leave commit: it is counted as one failure, and its box is
    // answered with OK.
    writes.commit();
    EXPECT_EQ(run.failures(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Bild 14"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler: 3051\nThe file cannot be written."));
    // The store undid the group once, as its commit failed.
    EXPECT_EQ(grouping.log, (QStringList{"group", "write MX", "undo"}));
}

TEST_F(WriteGroupTest, WithoutGroupsTheWritesGoOneByOne)
{
    // No store, and a store whose writes last by themselves.
    StepRunner run(QStringLiteral("Bild 11"));
    // With no store, ensure and commit do nothing and count no failure.
    WriteGroup none(run, nullptr);
    none.ensure();
    none.commit();
    // The fixture's plain store, not the logging one, so the write lasts by itself and the logging
    // store's log stays empty.
    WriteGroup plain(run, &store);
    plain.ensure();
    store.open(DataSet, 11)->writeSingle(QStringLiteral("XMIN"), -5);
    plain.commit();
    EXPECT_FLOAT_EQ(store.value(DataSet, 11, QStringLiteral("XMIN")).toSingle(), -5);
    EXPECT_EQ(run.failures(), 0);
    EXPECT_TRUE(grouping.log.isEmpty());
}

TEST_F(WriteGroupTest, AScalingWritesItsScalesInOneGroupOfItsOwnStore)
{
    // The diagram keeps the store it was made with.
    const auto g = unscaledFigure();
    // Made after the diagram, this store gets none of the scaling's writes, as the log of the
    // logging store must show.
    MemoryScaleStore later(DataSet);
    g->SKALEN();
    ASSERT_GE(grouping.log.size(), 4);
    EXPECT_EQ(grouping.log.first(), QStringLiteral("group"));
    EXPECT_TRUE(grouping.log.contains(QStringLiteral("write MX")));
    EXPECT_TRUE(grouping.log.contains(QStringLiteral("write MY")));
    EXPECT_EQ(grouping.log.last(), QStringLiteral("commit"));
    // One group only, though at least two scales were written.
    EXPECT_EQ(grouping.log.count(QStringLiteral("group")), 1);
}

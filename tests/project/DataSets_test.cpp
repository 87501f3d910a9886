// Whole data sets without a window: their numbers, their deletion and their
// copy into another project database, each all or nothing.

#include "DataSets.h"

#include "DataSetRows.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QFile>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class DataSetsTest : public ScriptedTest {
protected:
    static void addDataSet(const ConnectionPtr& c, int id, const QString& ken)
    {
        c->execute(QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (?,?,?,?)"),
                   {int32_t(id), ken, QStringLiteral("Kommentar ") + ken, false});
    }
    ConnectionPtr otherProject()
    {
        return db.createFile(Schema::File::Project, db.projectFolder() + QStringLiteral("/ANDERES.mdb"));
    }

    TestDatabase db;
};

TEST_F(DataSetsTest, NewNumbersSkipEveryIdStillHeldByAnyTable)
{
    const ConnectionPtr c = db.connection();
    EXPECT_EQ(datasets::nextId(c), 1);
    for (int id : {1, 2, 7})
        addDataSet(c, id, QStringLiteral("D%1").arg(id));
    EXPECT_EQ(datasets::nextId(c), 8);
    // Rows a deleted data set left in another table keep their number taken.
    c->execute(QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (12, -1)"));
    EXPECT_EQ(datasets::nextId(c), 13);
    c->execute(QStringLiteral("INSERT INTO G3 (ID, IDOBJEKT, I1) VALUES (40, 1, 0)"));
    EXPECT_EQ(datasets::nextId(c), 41);
}

// Before, the highest number a data set can have gave the next one as
// -2147483648, a data set that no list shows.
TEST_F(DataSetsTest, NoNewNumberBeyondTheHighestAndNoneBelowOne)
{
    const ConnectionPtr source = db.connection();
    const ConnectionPtr target = otherProject();
    addDataSetWithRows(source, 3, QStringLiteral("A7"), false);
    // Numbers below 1, which no list shows, are passed over.
    target->execute(QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (-5, 'M', 0)"));
    EXPECT_EQ(datasets::nextId(target), 1);
    // A row of the highest number, in any table, leaves none; nor does a
    // number beyond the column's range that another program left.
    for (const char* highest : {"2147483647", "2147483648", "9e99"}) {
        SCOPED_TRACE(highest);
        target->execute(QStringLiteral("DELETE FROM G3"));
        target->execute(
            QStringLiteral("INSERT INTO G3 (ID, IDOBJEKT, I1) VALUES (%1, 1, 0)").arg(QLatin1String(highest)));
        EXPECT_EQ(datasets::nextId(target), std::nullopt);
        const datasets::Copy copy = datasets::copy(source, 3, target);
        EXPECT_EQ(copy.result, datasets::Copy::Result::NoNumberLeft);
        EXPECT_EQ(s(copy.label), "A7");
        EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
        EXPECT_FALSE(target->inTransaction());
    }
    target->execute(QStringLiteral("UPDATE G3 SET ID=2147483646"));
    EXPECT_EQ(datasets::nextId(target), 2147483647);
    ProgramSettings::current().SPRACHE = 1;
    EXPECT_EQ(s(datasets::noNumberLeft()), "No number is left for a new data set: the project holds the highest "
                                           "number, 2147483647. Nothing was created.");
    ProgramSettings::current().SPRACHE = 3;
    EXPECT_EQ(s(datasets::noNumberLeft()), "Für einen neuen Datensatz ist keine Nummer mehr frei: Das Projekt "
                                           "enthält schon die höchste Nummer, 2147483647. Es wurde nichts angelegt.");
}

TEST_F(DataSetsTest, ADeletionThatFailsLeavesEveryRow)
{
    const ConnectionPtr c = db.connection();
    addDataSetWithRows(c, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(c, 2, QStringLiteral("B1"), false);
    // The file refuses the deletion in a table late in the order.
    c->execute(QStringLiteral("CREATE TRIGGER KEEP BEFORE DELETE ON G0 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(datasets::remove(c, 2), RuntimeError);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(rowsOfDataSet(c, 2), 16);

    c->execute(QStringLiteral("DROP TRIGGER KEEP"));
    datasets::remove(c, 2);
    EXPECT_EQ(rowsOfDataSet(c, 2), 0);
    EXPECT_EQ(rowsOfDataSet(c, 1), 16);
}

TEST_F(DataSetsTest, ACopyBringsTheWholeDataSetUnderTheTargetsNextNumber)
{
    const ConnectionPtr source = db.connection();
    const ConnectionPtr target = otherProject();
    addDataSetWithRows(source, 3, QStringLiteral("A7"), false);
    addDataSetWithRows(source, 4, QStringLiteral("B1"), false);
    addDataSetWithRows(target, 5, QStringLiteral("B1"), false);
    target->execute(QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (11, -1)"));  // left behind
    EXPECT_TRUE(datasets::layoutDifference(source, target).isEmpty());

    const datasets::Copy copied = datasets::copy(source, 3, target);
    ASSERT_EQ(copied.result, datasets::Copy::Result::Copied);
    EXPECT_EQ(s(copied.label), "A7");
    EXPECT_EQ(copied.newId, 12);
    EXPECT_EQ(rowsOfDataSet(target, 12), 16);
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT KEN FROM E1 WHERE ID=12")).displayText().toStdString(), "A7");
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT XMIN FROM G0 WHERE ID=12")).toDouble(), -50.0);
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT sum(I1) FROM A10 WHERE ID=12")).toInt32(), 66);

    // A label the target has: nothing is written.
    const datasets::Copy taken = datasets::copy(source, 4, target);
    EXPECT_EQ(taken.result, datasets::Copy::Result::LabelTaken);
    EXPECT_EQ(s(taken.label), "B1");
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 2);

    // Values go over by position: a column more is a different layout.
    target->execute(QStringLiteral("ALTER TABLE E5 ADD COLUMN XNEU DOUBLE"));
    EXPECT_TRUE(datasets::layoutDifference(source, target).startsWith(QStringLiteral("Tabelle E5, Spalte ")))
        << s(datasets::layoutDifference(source, target));
}

// Rows that another program wrote past the declared column types, or a
// target that refuses a row: the copy ends in the table where it stopped, and
// nothing of that data set stays in the target.
TEST_F(DataSetsTest, ACopyThatFailsLeavesNothingOfItsDataSet)
{
    const struct {
        const char* label;
        const char* spoil;  // on the source; ?1 is the data set's ID, ?2 a label of 300 characters
        const char* table;
        long number;
    } cases[] = {
        {"ABC", "UPDATE E2 SET KA='abc' WHERE ID=?1", "E2", dberr::TypeConversion},             // SINGLE
        {"LANG", "UPDATE E1 SET KEN=?2 WHERE ID=?1", "E1", dberr::MultipleStep},                // TEXT(8)
        {"SHORT", "UPDATE A10 SET I1=40000 WHERE ID=?1 AND I1=11", "A10", dberr::MultipleStep}, // SHORT
        {"ZUKUNFT", "UPDATE G0 SET XMIN='1e300' WHERE ID=?1", "G0", dberr::MultipleStep},       // SINGLE
        {"REFUSED", "", "A10", -1},  // the target's trigger
    };
    const ConnectionPtr source = db.connection();
    const ConnectionPtr target = otherProject();
    addDataSetWithRows(target, 1, QStringLiteral("DA"), false);
    target->execute(QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON A10 "
                                   "WHEN (SELECT KEN FROM E1 WHERE ID=NEW.ID)='REFUSED' "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    target->close();
    const QString targetFile = db.projectFolder() + QStringLiteral("/ANDERES.mdb");
    QFile file(targetFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    target->open(targetFile);

    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        addDataSetWithRows(source, id, QString::fromLatin1(c.label), false);
        const QString spoil = QString::fromLatin1(c.spoil);
        if (!spoil.isEmpty())
            source->execute(spoil, spoil.contains(QStringLiteral("?2"))
                                       ? QList<Variant>{Variant(id), Variant(QStringLiteral("L").repeated(300))}
                                       : QList<Variant>{Variant(id)});
        const datasets::Copy failed = datasets::copy(source, id, target);
        ASSERT_EQ(failed.result, datasets::Copy::Result::Failed);
        ASSERT_TRUE(failed.error);
        if (c.number >= 0) {
            EXPECT_EQ(failed.error->number(), c.number) << s(failed.error->description());
        }
        EXPECT_EQ(s(failed.table), c.table);
        EXPECT_FALSE(target->inTransaction());
        ++id;
    }
    EXPECT_EQ(target->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
    target->close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the other project's file changed";
}

}  // namespace

#include "Recordset.h"
#include "RuntimeError.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

// A file with one table of every column type, in a temporary folder.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.mdb"));
        db = Connection::createNew(path);
        db->execute(QStringLiteral(
            "CREATE TABLE [T] ([ID] LONG, [I1] SHORT DEFAULT 0, [S] SINGLE, [D] DOUBLE, [B] YESNO NOT NULL DEFAULT 0, "
            "[DT] DATETIME, [KEN] TEXT(8) COLLATE NOCASE, [M] LONGTEXT COLLATE NOCASE)"));
    }
    void TearDown() override { VbLocale::setDecimalSeparator(QChar('.')); }

    void addRow(int id, int i1, const QString& ken)
    {
        db->execute(QStringLiteral("INSERT INTO [T] ([ID],[I1],[KEN]) VALUES (?,?,?)"),
                    {Variant(int32_t(id)), Variant(int16_t(i1)), Variant(ken)});
    }

    QStringList labels(const QString& sql)
    {
        QStringList out;
        Recordset rs = Recordset::open(db, sql);
        while (!rs.eof()) {
            out << rs.value(QStringLiteral("KEN")).displayText();
            rs.moveNext();
        }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    ConnectionPtr db;
};

long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(RecordsetTest, SnapshotKeepsItsOrderAndCountsExactlyWhileAddingAndDeleting)
{
    addRow(1, 2, "b");
    addRow(1, 0, "a");
    addRow(1, 5, "c");
    addRow(2, 1, "other data set");

    Recordset rs = Recordset::open(db, "SELECT [KEN],[ID],[I1] FROM [T] WHERE [ID] = ?1 ORDER BY [I1]",
                                   {Variant(int32_t(1))});
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.value(0), Variant("a"));

    // Another writer's row does not appear in the open snapshot.
    addRow(1, 1, "late");
    EXPECT_EQ(rs.recordCount(), 3);

    // A row added through the snapshot comes last and is current.
    rs.addNew();
    rs.setValue("ID", 1);
    rs.setValue("I1", 3);
    rs.setValue("KEN", "new");
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value("KEN"), Variant("new"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    // Delete the second row while walking: it is gone, the count drops and
    // moving on reaches the row after it.
    rs.moveFirst();
    rs.moveNext();
    EXPECT_EQ(rs.value("KEN"), Variant("b"));
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(errorOf([&] { rs.value("KEN"); }), dberr::BofOrEof);
    rs.moveNext();
    EXPECT_EQ(rs.value("KEN"), Variant("c"));
    rs.movePrevious();  // skips the deleted row
    EXPECT_EQ(rs.value("KEN"), Variant("a"));
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), dberr::BofOrEof);
    rs.moveLast();
    EXPECT_EQ(rs.value("KEN"), Variant("new"));
    rs.moveNext();
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), dberr::BofOrEof);
    rs.close();

    EXPECT_EQ(labels("SELECT [KEN] FROM [T] WHERE [ID]=1 ORDER BY [I1]"),
              QStringList({"a", "late", "new", "c"}));
}

// The i-th row written must be the i-th row read: rows that agree in every
// ordering column, and all rows of a selection without ordering, come in the
// order they were stored, whatever index the look-up uses.
TEST_F(RecordsetTest, RowsThatTheOrderingLeavesOpenComeInTheStoresOrder)
{
    db->execute("CREATE INDEX [IX_T] ON [T] ([ID],[I1])");
    // Stored with falling I1, so that the index order differs from the
    // store's order.
    const QStringList stored = {"r0", "r1", "r2", "r3", "r4", "r5"};
    for (int i = 0; i < stored.size(); ++i)
        addRow(1, (10 - i) / 4, stored[i]);  // I1 = 2, 2, 2, 1, 1, 1
    EXPECT_EQ(labels("SELECT [KEN],[ID] FROM [T] WHERE [ID] = 1"), stored);
    EXPECT_EQ(labels("SELECT [KEN],[ID] FROM [T] WHERE [ID] = 1 ORDER BY [ID]"), stored);
    EXPECT_EQ(labels("SELECT [KEN],[I1] FROM [T] WHERE [ID] = 1 ORDER BY [I1]"),
              QStringList({"r3", "r4", "r5", "r0", "r1", "r2"}));
    EXPECT_EQ(labels("SELECT [KEN],[I1] FROM [T] WHERE [ID] = 1 ORDER BY [I1] DESC LIMIT 4;"),
              QStringList({"r0", "r1", "r2", "r3"}));
}

TEST_F(RecordsetTest, EmptySelectionIsBofAndEofAndHasNoCurrentRow)
{
    Recordset rs = Recordset::open(db, "SELECT [KEN] FROM [T] WHERE [ID]=?", {Variant(int32_t(9))});
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(0); }), dberr::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), dberr::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.setValue(0, "x"); }), dberr::BofOrEof);
    EXPECT_EQ(errorOf([&] { rs.deleteCurrent(); }), dberr::BofOrEof);

    // Deleting the only row leaves an empty selection.
    addRow(9, 0, "x");
    Recordset one = Recordset::open(db, "SELECT [KEN] FROM [T] WHERE [ID]=?", {Variant(int32_t(9))});
    one.deleteCurrent();
    EXPECT_EQ(one.recordCount(), 0);
    EXPECT_TRUE(one.eof());
}

TEST_F(RecordsetTest, UpdateWritesOnlyTheChangedFieldsSoAnotherWritersColumnsSurvive)
{
    addRow(1, 0, "a");
    Recordset first = Recordset::open(db, "SELECT * FROM [T] WHERE [ID]=1");
    Recordset second = Recordset::open(db, "SELECT * FROM [T] WHERE [ID]=1");
    first.setValue("S", 1.5f);
    first.update();
    second.setValue("D", 2.25);
    second.update();  // second still holds the old S, but does not write it

    Recordset check = Recordset::open(db, "SELECT [S],[D],[KEN] FROM [T] WHERE [ID]=1");
    EXPECT_EQ(check.value("S"), Variant(1.5f));
    EXPECT_EQ(check.value("D"), Variant(2.25));
    EXPECT_EQ(check.value("KEN"), Variant("a"));

    // A row that another writer deleted cannot be updated.
    db->execute("DELETE FROM [T]");
    first.setValue("KEN", "z");
    EXPECT_EQ(errorOf([&] { first.update(); }), dberr::RowNotLocated);
}

TEST_F(RecordsetTest, PendingEditsAreWrittenByMovingOffAndForgottenByCancelOrClose)
{
    addRow(1, 0, "a");
    addRow(1, 1, "b");
    {
        Recordset rs = Recordset::open(db, "SELECT [KEN] FROM [T] ORDER BY [I1]");
        rs.setValue(0, "A2");
        EXPECT_TRUE(rs.editPending());
        EXPECT_EQ(rs.value(0), Variant("A2"));  // the pending value reads back
        rs.moveNext();                          // writes the edit of the first row
        EXPECT_FALSE(rs.editPending());
        rs.setValue(0, "B2");
        rs.cancelUpdate();
        EXPECT_EQ(rs.value(0), Variant("b"));
        rs.setValue(0, "B3");
        rs.close();  // not written
    }
    EXPECT_EQ(labels("SELECT [KEN] FROM [T] ORDER BY [I1]"), QStringList({"A2", "b"}));

    // An added row that is cancelled is not written, and the row that was
    // current before comes back.
    Recordset rs = Recordset::open(db, "SELECT [KEN],[I1] FROM [T] ORDER BY [I1]");
    rs.moveLast();
    rs.addNew();
    rs.setValue("KEN", "c");
    rs.cancelUpdate();
    EXPECT_EQ(rs.value("KEN"), Variant("b"));
    EXPECT_EQ(rs.recordCount(), 2);
    // addNew with a pending edit writes the edit first.
    rs.setValue("KEN", "B4");
    rs.addNew();
    rs.setValue("KEN", "d");
    rs.setValue("I1", 7);
    rs.moveFirst();  // writes the new row
    EXPECT_EQ(labels("SELECT [KEN] FROM [T] ORDER BY [I1]"), QStringList({"A2", "B4", "d"}));
}

TEST_F(RecordsetTest, AddedRowReadsBackTheTablesDefaults)
{
    Recordset rs = Recordset::open(db, "SELECT [ID],[I1],[B],[S] FROM [T] WHERE [ID]=?", {Variant(int32_t(4))});
    rs.addNew();
    rs.setValue("ID", 4);
    rs.update();
    EXPECT_EQ(rs.value("I1"), Variant(int16_t(0)));
    EXPECT_EQ(rs.value("B"), Variant(false));
    EXPECT_TRUE(rs.value("S").isNull());
}

// Values that the column cannot take fail like Jet and leave the row as it
// was; an added row is not written at all.
TEST_F(RecordsetTest, ValuesTheColumnCannotTakeFailAndWriteNothing)
{
    struct Case {
        const char* column;
        Variant value;
        long error;
    };
    const Case cases[] = {
        {"I1", Variant("abc"), dberr::TypeConversion},
        {"I1", Variant(int32_t(40000)), dberr::MultipleStep},
        {"I1", Variant("40000"), dberr::MultipleStep},
        {"I1", Variant(32767.5), dberr::MultipleStep},  // rounds to 32768
        {"ID", Variant(2147483648.0), dberr::MultipleStep},
        {"S", Variant("1,5x"), dberr::TypeConversion},
        {"S", Variant(1e39), dberr::MultipleStep},
        {"D", Variant(""), dberr::TypeConversion},
        {"D", Variant(std::nan("")), dberr::MultipleStep},  // would be stored as Null
        {"S", Variant(std::nan("")), dberr::MultipleStep},
        {"D", Variant(HUGE_VAL), dberr::MultipleStep},
        {"B", Variant("Ja"), dberr::TypeConversion},
        {"DT", Variant("gestern"), dberr::TypeConversion},
        {"KEN", Variant("123456789"), dberr::MultipleStep},
    };
    addRow(1, 3, "keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.value.displayText().toStdString());
        {
            Recordset rs = Recordset::open(db, "SELECT * FROM [T] WHERE [ID]=1");
            EXPECT_EQ(errorOf([&] { rs.setValue(c.column, c.value); }), c.error);
            EXPECT_FALSE(rs.editPending());
            rs.update();
        }
        {
            Recordset rs = Recordset::open(db, "SELECT * FROM [T] WHERE 0");
            rs.addNew();
            rs.setValue("ID", 2);
            EXPECT_EQ(errorOf([&] { rs.setValue(c.column, c.value); }), c.error);
            rs.close();
        }
        EXPECT_EQ(db->scalar("SELECT count(*) FROM [T]"), Variant(int32_t(1)));
        EXPECT_EQ(db->scalar("SELECT [I1] FROM [T]"), Variant(int16_t(3)));
        EXPECT_EQ(db->scalar("SELECT [KEN] FROM [T]"), Variant("keep"));
        EXPECT_TRUE(db->scalar("SELECT [S] FROM [T]").isNull());
    }
}

// What an assignment stores, read back from the file: conversions as Jet
// does them (expected values worked out by hand from the rules).
TEST_F(RecordsetTest, AssignmentsConvertLikeJetAndReadBackInTheColumnsType)
{
    struct Case {
        const char* column;
        Variant value;
        QChar separator;
        Variant stored;
    };
    const Case cases[] = {
        {"I1", Variant("2.5"), '.', Variant(int16_t(2))},   // half to even
        {"I1", Variant(3.5), '.', Variant(int16_t(4))},
        {"I1", Variant(-32768.5), '.', Variant(int16_t(-32768))},  // even, so it fits
        {"I1", Variant(" -7 "), '.', Variant(int16_t(-7))},
        {"I1", Variant(true), '.', Variant(int16_t(-1))},
        {"ID", Variant(int16_t(12)), '.', Variant(int32_t(12))},
        {"S", Variant("2,5"), ',', Variant(2.5f)},
        {"S", Variant(0.1), '.', Variant(0.1f)},  // the single nearest 0.1
        {"S", Variant(3.0), '.', Variant(3.0f)},
        {"D", Variant(0.1f), '.', Variant(static_cast<double>(0.1f))},
        {"D", Variant("1E-05"), '.', Variant(1e-05)},
        {"B", Variant(int16_t(5)), '.', Variant(true)},
        {"B", Variant(int16_t(0)), '.', Variant(false)},
        {"B", Variant::null(), '.', Variant(false)},  // a yes/no field holds no Null
        {"KEN", Variant(2.5f), ',', Variant("2,5")},
        {"KEN", Variant(""), '.', Variant("")},
        {"KEN", Variant("12345678"), '.', Variant("12345678")},
        {"KEN", Variant("ÄÖÜäöüß€"), '.', Variant("ÄÖÜäöüß€")},  // characters, not bytes
        {"KEN", Variant::null(), '.', Variant::null()},
        {"KEN", Variant(), '.', Variant::null()},
        {"M", Variant("0123"), '.', Variant("0123")},  // stays text
        {"DT", Variant::date(36526.5), '.', Variant::date(36526.5)},
        {"DT", Variant("2000-01-01T12:00:00"), '.', Variant::date(36526.5)},
    };
    addRow(1, 0, "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.value.displayText().toStdString());
        VbLocale::setDecimalSeparator(c.separator);
        {
            Recordset rs = Recordset::open(db, "SELECT * FROM [T]");
            rs.setValue(c.column, c.value);
            rs.update();
        }
        Recordset rs = Recordset::open(db, "SELECT * FROM [T]");
        EXPECT_EQ(rs.value(c.column), c.stored);
    }
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndByPosition)
{
    addRow(1, 0, "a");
    Recordset rs = Recordset::open(db, "SELECT [ken] AS Label, [ID], [S] FROM [T]");
    EXPECT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(0), QStringLiteral("Label"));
    EXPECT_EQ(rs.fieldIndex("LABEL"), 0);
    EXPECT_EQ(rs.fieldIndex("id"), 1);
    EXPECT_EQ(rs.fieldIndex("nope"), -1);
    EXPECT_EQ(rs["label"], Variant("a"));
    EXPECT_EQ(rs.value(1), Variant(int32_t(1)));
    EXPECT_EQ(rs.fieldType(0), ColumnType::Text);
    EXPECT_EQ(rs.definedSize(0), 8);
    EXPECT_EQ(rs.fieldType(2), ColumnType::Single);
    EXPECT_EQ(rs.definedSize(2), 0);
    EXPECT_EQ(errorOf([&] { rs.value("nope"); }), dberr::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.value(3); }), dberr::ItemNotFound);

    // An alias writes to the column it stands for.
    rs.setValue("label", "b");
    rs.update();
    EXPECT_EQ(db->scalar("SELECT [KEN] FROM [T]"), Variant("b"));
}

TEST_F(RecordsetTest, AggregatesJoinsAndExpressionsAreReadOnly)
{
    addRow(1, 0, "a");
    addRow(2, 0, "b");
    db->execute("CREATE TABLE [U] ([ID] LONG, [X] SHORT)");
    db->execute("INSERT INTO [U] VALUES (1, 10)");

    const char* readOnly[] = {
        "SELECT max([ID]) FROM [T]",
        "SELECT count(*) AS N FROM [T]",
        "SELECT [T].[KEN] FROM [T] JOIN [U] ON [T].[ID]=[U].[ID]",
        "SELECT [T].[KEN] FROM [T], [U] WHERE [T].[ID]=[U].[ID]",
        "SELECT DISTINCT [KEN] FROM [T]",
        "SELECT [KEN] FROM [T] GROUP BY [KEN]",
        "SELECT [KEN] FROM [T] UNION SELECT 'x'",
        "SELECT [KEN], [ID]+1 FROM [T]",
        "SELECT [KEN] FROM (SELECT [KEN] FROM [T])",
    };
    for (const char* sql : readOnly) {
        SCOPED_TRACE(sql);
        Recordset rs = Recordset::open(db, sql);
        ASSERT_GE(rs.recordCount(), 1);
        rs.value(0);
        EXPECT_EQ(errorOf([&] { rs.setValue(0, "z"); }), dberr::NotUpdatable);
        EXPECT_EQ(errorOf([&] { rs.addNew(); }), dberr::NotUpdatable);
        EXPECT_EQ(errorOf([&] { rs.deleteCurrent(); }), dberr::NotUpdatable);
    }
    Recordset n = Recordset::open(db, "SELECT count(*) FROM [T]");
    EXPECT_EQ(n.value(0), Variant(int32_t(2)));
    Recordset m = Recordset::open(db, "SELECT max([I1]) FROM [T]");
    EXPECT_EQ(m.value(0).toInt32(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM [T]"), Variant(int32_t(2)));

    // A sub-select in the condition still selects rows of one table.
    Recordset sub = Recordset::open(db, "SELECT [KEN] FROM [T] WHERE [ID] IN (SELECT [ID] FROM [U])");
    ASSERT_EQ(sub.recordCount(), 1);
    sub.setValue(0, "A");
    sub.update();
    EXPECT_EQ(db->scalar("SELECT [KEN] FROM [T] WHERE [ID]=1"), Variant("A"));
}

TEST_F(RecordsetTest, ParametersAreBoundSoQuotesInLabelsAreHarmless)
{
    const QString label = QStringLiteral("O'Hara");
    Recordset add = Recordset::open(db, "SELECT * FROM [T] WHERE [KEN]=?", {Variant(label)});
    EXPECT_EQ(add.recordCount(), 0);
    add.addNew();
    add.setValue("ID", 1);
    add.setValue("KEN", label);
    add.update();
    addRow(2, 0, "other");

    Recordset found = Recordset::open(db, "SELECT [ID] FROM [T] WHERE [KEN]=?", {Variant(label)});
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.value(0), Variant(int32_t(1)));
    // A text that would change a spliced statement is only a value here.
    Recordset none = Recordset::open(db, "SELECT [ID] FROM [T] WHERE [KEN]=?", {Variant("x' OR '1'='1")});
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(db->execute("DELETE FROM [T] WHERE [KEN]=?1", {Variant("'; DELETE FROM [T]; --")}), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM [T]"), Variant(int32_t(2)));

    // Missing or surplus parameters are an error, not a silent Null.
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELECT [ID] FROM [T] WHERE [KEN]=?"); }), dberr::SyntaxError);
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELECT [ID] FROM [T]", {Variant(1)}); }), dberr::SyntaxError);
}

TEST_F(RecordsetTest, StatementErrorsAndClosedObjectsFail)
{
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELECT [NOPE] FROM [T]"); }), dberr::SyntaxError);
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELECT * FROM [NOPE]"); }), dberr::SyntaxError);
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELEC * FROM [T]"); }), dberr::SyntaxError);
    Recordset rs;
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(errorOf([&] { rs.recordCount(); }), dberr::ObjectClosed);
    db->close();
    EXPECT_EQ(errorOf([&] { Recordset::open(db, "SELECT * FROM [T]"); }), dberr::ObjectClosed);
}

// The compaction closes and reopens the connection; whoever holds it, a
// record set included, goes on working with the reopened file.
TEST_F(RecordsetTest, RecordsetSurvivesCloseAndReopenOfItsConnection)
{
    addRow(1, 0, "a");
    Recordset rs = Recordset::open(db, "SELECT [KEN] FROM [T]");
    db->close();
    db->open(path);
    rs.setValue(0, "b");
    rs.update();
    db->compact();
    EXPECT_EQ(db->scalar("SELECT [KEN] FROM [T]"), Variant("b"));
}

}  // namespace

namespace {

// The walk "delete, move next" to the end of a selection, as the column
// writer uses to drop surplus rows, also when it deletes the last row left.
TEST_F(RecordsetTest, DeletingToTheEndReachesEofWithoutError)
{
    addRow(1, 1, "a");
    addRow(1, 2, "b");
    addRow(1, 3, "c");
    Recordset rs = Recordset::open(db, QStringLiteral("SELECT [KEN] FROM [T] WHERE [ID]=? ORDER BY [I1]"),
                                   {Variant(int32_t(1))});
    rs.moveNext();  // keep "a", delete the rest
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    EXPECT_EQ(rs.recordCount(), 1);
    rs.close();
    EXPECT_EQ(labels(QStringLiteral("SELECT [KEN] FROM [T]")), QStringList({"a"}));

    Recordset all = Recordset::open(db, QStringLiteral("SELECT [KEN] FROM [T]"));
    all.deleteCurrent();
    EXPECT_NO_THROW(all.moveNext());
    EXPECT_TRUE(all.eof());
    EXPECT_EQ(errorOf([&] { all.moveNext(); }), dberr::BofOrEof);
}

}  // namespace

namespace {

// A statement run again after the table behind it changed (a column added,
// the table made anew with other types, replaced by a view, dropped) must
// see the table as it is now, exactly as on a connection that never ran it.
TEST_F(RecordsetTest, SameStatementFollowsItsTableThroughSchemaChanges)
{
    db->execute("CREATE TABLE [U] ([A] SHORT, [B] TEXT(4))");
    db->execute("INSERT INTO [U] ([A],[B]) VALUES (1,'x')");
    const QString all = QStringLiteral("SELECT * FROM [U]");
    const QString one = QStringLiteral("SELECT [A] FROM [U] ORDER BY [A]");
    {
        Recordset rs = Recordset::open(db, all);
        EXPECT_EQ(rs.fieldCount(), 2);
        Recordset a = Recordset::open(db, one);
        EXPECT_EQ(a.fieldType(0), ColumnType::Short);
        a.setValue(0, 2);
        a.update();
    }

    // A column added: the same text now selects it, typed and writable.
    db->execute("ALTER TABLE [U] ADD COLUMN [C] DOUBLE");
    {
        Recordset rs = Recordset::open(db, all);
        ASSERT_EQ(rs.fieldCount(), 3);
        EXPECT_EQ(rs.fieldName(2), "C");
        EXPECT_EQ(rs.fieldType(2), ColumnType::Double);
        EXPECT_TRUE(rs.value(2).isNull());
        rs.setValue(2, "2.5");
        rs.update();
    }
    EXPECT_EQ(db->scalar("SELECT [C] FROM [U]"), Variant(2.5));

    // The table made anew with other types: the text column's size and
    // conversions hold, not those of the dropped number column.
    db->execute("DROP TABLE [U]");
    db->execute("CREATE TABLE [U] ([A] TEXT(3), [B] SHORT)");
    db->execute("INSERT INTO [U] ([A],[B]) VALUES ('abc',1)");
    {
        Recordset a = Recordset::open(db, one);
        EXPECT_EQ(a.fieldType(0), ColumnType::Text);
        EXPECT_EQ(a.definedSize(0), 3);
        EXPECT_EQ(a.value(0), Variant("abc"));
        EXPECT_EQ(errorOf([&] { a.setValue(0, "abcd"); }), dberr::MultipleStep);
        a.setValue(0, "xyz");
        a.update();
        Recordset rs = Recordset::open(db, all);
        EXPECT_EQ(rs.fieldCount(), 2);
        EXPECT_EQ(rs.fieldType(1), ColumnType::Short);
    }
    EXPECT_EQ(db->scalar("SELECT [A] FROM [U]"), Variant("xyz"));

    // A view in the table's place reads, but cannot be changed.
    db->execute("DROP TABLE [U]");
    db->execute("CREATE VIEW [U] AS SELECT [ID] AS [A] FROM [T]");
    addRow(5, 0, "v");
    {
        Recordset a = Recordset::open(db, one);
        EXPECT_EQ(a.recordCount(), 1);
        EXPECT_EQ(a.value(0).toInt32(), 5);
        EXPECT_EQ(errorOf([&] { a.setValue(0, 6); }), dberr::NotUpdatable);
    }

    // Gone: the statement fails as a statement naming no table.
    db->execute("DROP VIEW [U]");
    EXPECT_EQ(errorOf([&] { Recordset::open(db, one); }), dberr::SyntaxError);
    EXPECT_EQ(errorOf([&] { Recordset::open(db, all); }), dberr::SyntaxError);
}

// A column selected twice (the gateway selects the data-set column twice
// when it serves as the value column too) is one value: set through either
// field, shown by both, written once, whichever fields changed before.
TEST_F(RecordsetTest, ColumnSelectedTwiceIsOneValue)
{
    const QString sql = QStringLiteral("SELECT [ID],[KEN],[id] FROM [T] ORDER BY [ID]");
    {
        Recordset rs = Recordset::open(db, sql);
        rs.addNew();
        rs.setValue(2, 5);
        EXPECT_EQ(rs.value(0), Variant(int32_t(5)));
        rs.setValue(1, "a");
        rs.update();
        rs.addNew();
        rs.setValue(0, 6);
        rs.update();
        EXPECT_EQ(rs.value(2), Variant(int32_t(6)));
    }
    EXPECT_EQ(labels(sql), QStringList({"a", ""}));
    // Each pass adds 10 to the first row in ID order, through one field or
    // the other: a 5 -> 15, then b 6 -> 16, then a 15 -> 25.
    for (int field : {0, 2, 0}) {
        Recordset rs = Recordset::open(db, sql);
        const int before = rs.value(field).toInt32();
        rs.setValue(field, before + 10);
        rs.update();
        EXPECT_EQ(rs.value(0), rs.value(2));
        EXPECT_EQ(rs.value(0), Variant(int32_t(before + 10)));
    }
    EXPECT_EQ(db->scalar("SELECT [ID] FROM [T] WHERE [KEN]='a'"), Variant(int32_t(25)));
    EXPECT_EQ(db->scalar("SELECT [ID] FROM [T] WHERE [KEN] IS NULL"), Variant(int32_t(16)));
}

// The connection object reopened on another file (the compaction reopens
// it on the same one) runs a known statement against the file it has now.
TEST_F(RecordsetTest, SameStatementOnAReopenedConnectionSeesTheFileItHasNow)
{
    const QString otherPath = dir.filePath(QStringLiteral("u.mdb"));
    {
        ConnectionPtr other = Connection::createNew(otherPath);
        other->execute("CREATE TABLE [T] ([ID] LONG, [KEN] SHORT)");
        other->execute("INSERT INTO [T] ([ID],[KEN]) VALUES (1, 7)");
    }
    addRow(1, 0, "a");
    const QString sql = QStringLiteral("SELECT [KEN] FROM [T] WHERE [ID]=?");
    const QList<Variant> id{Variant(int32_t(1))};
    EXPECT_EQ(Recordset::open(db, sql, id).fieldType(0), ColumnType::Text);

    db->close();
    db->open(otherPath);
    {
        Recordset rs = Recordset::open(db, sql, id);
        EXPECT_EQ(rs.fieldType(0), ColumnType::Short);
        EXPECT_EQ(rs.value(0), Variant(int16_t(7)));
        EXPECT_EQ(errorOf([&] { rs.setValue(0, "abc"); }), dberr::TypeConversion);
        rs.setValue(0, "8");
        rs.update();
    }
    EXPECT_EQ(db->scalar("SELECT [KEN] FROM [T]"), Variant(int16_t(8)));

    db->close();
    db->open(path);
    db->compact();
    {
        Recordset rs = Recordset::open(db, sql, id);
        EXPECT_EQ(rs.fieldType(0), ColumnType::Text);
        EXPECT_EQ(rs.value(0), Variant("a"));
        rs.setValue(0, "b");
        rs.update();
        rs.addNew();
        rs.setValue(0, "c");
        rs.update();
    }
    EXPECT_EQ(labels("SELECT [KEN] FROM [T] ORDER BY _rowid_"), QStringList({"b", "c"}));
}

// Two tables with the same column names but other types: every write goes
// to the table of its own selection, converted for that table's columns,
// whatever the other table's record sets wrote just before with the same
// fields changed.
TEST_F(RecordsetTest, TablesWithTheSameColumnNamesKeepTheirOwnWrites)
{
    db->execute("CREATE TABLE [P] ([ID] LONG, [V] SINGLE, [W] SHORT)");
    db->execute("CREATE TABLE [Q] ([ID] LONG, [V] TEXT(2), [W] TEXT(5))");
    auto open = [&](const char* table, int id) {
        return Recordset::open(db, QStringLiteral("SELECT [V],[W],[ID] FROM [%1] WHERE [ID]=?").arg(table),
                               {Variant(int32_t(id))});
    };
    for (const char* table : {"P", "Q"}) {
        Recordset rs = open(table, 1);
        rs.addNew();
        rs.setValue(0, "12");
        rs.setValue(2, 1);
        rs.update();
    }
    // The same fields changed in both tables, one after the other.
    struct Case {
        const char* table;
        int field;
        Variant value;
        long error;
    };
    const Case cases[] = {
        {"P", 0, Variant("1.5"), 0},
        {"Q", 0, Variant("ab"), 0},
        {"Q", 0, Variant("abc"), dberr::MultipleStep},     // longer than TEXT(2)
        {"P", 0, Variant("abc"), dberr::TypeConversion},   // no number for SINGLE
        {"P", 1, Variant(int32_t(40000)), dberr::MultipleStep},
        {"Q", 1, Variant(int32_t(40000)), 0},
        {"P", 1, Variant("3"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 field %2 %3").arg(c.table).arg(c.field).arg(c.value.displayText()).toStdString());
        Recordset rs = open(c.table, 1);
        EXPECT_EQ(errorOf([&] {
                      rs.setValue(c.field, c.value);
                      rs.update();
                  }),
                  c.error);
    }
    // Both fields at once, then each table's row as written.
    for (const char* table : {"P", "Q"}) {
        Recordset rs = open(table, 1);
        rs.setValue(1, "9");
        rs.setValue(2, 2);
        rs.update();
    }
    Recordset p = open("P", 2);
    EXPECT_EQ(p.value(0), Variant(1.5f));
    EXPECT_EQ(p.value(1), Variant(int16_t(9)));
    Recordset q = open("Q", 2);
    EXPECT_EQ(q.value(0), Variant("ab"));
    EXPECT_EQ(q.value(1), Variant("9"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM [P]").toInt32() + db->scalar("SELECT count(*) FROM [Q]").toInt32(), 2);
}

}  // namespace

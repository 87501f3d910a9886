#include "JetTypes.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>

namespace {

// One column as the file stores it: the declared type is the raw text from the file, and the
// default is kept as display text so that it compares with the strings the definitions expect.
struct StoredColumn {
    QString name;
    QString declared;
    bool notNull = false;
    QString defaultValue;
};

// The table name is bound as ?1, so no name needs quoting. ORDER BY cid returns the columns in
// declaration order, which the index-by-index comparison below relies on. An unknown table yields
// an empty list, which then fails the size check.
QList<StoredColumn> storedColumns(const ConnectionPtr& c, const QString& table)
{
    QList<StoredColumn> out;
    Recordset rs = Recordset::open(c, QStringLiteral("SELECT name, type, [notnull], dflt_value FROM "
                                                     "pragma_table_info(?1) ORDER BY cid"),
                                   {Variant(table)});
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toInt32() != 0,
                    rs.value(3).displayText()});
    return out;
}

// Names are upper-cased here, as the expected names are when collected, so the two lists differ
// only in content and never in letter case.
QStringList storedTables(const ConnectionPtr& c)
{
    QStringList out;
    Recordset rs = Recordset::open(c, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(0).toString().toUpper();
    return out;
}

// Walks the table definitions against a database file: every table, every
// column in its order, its declared type, its default, and nothing more.
void expectFileMatchesSchema(const QString& path, Schema::File kind)
{
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path)) << "the build makes this file";
    ConnectionPtr c = Connection::openExisting(path);
    QStringList expectedTables;
    for (const TableDef& t : Schema::tables(kind)) {
        SCOPED_TRACE(t.name.toStdString());
        expectedTables << t.name.toUpper();
        const QList<StoredColumn> stored = storedColumns(c, t.name);
        // A fatal check: the loop below indexes both lists by the same position, so unequal
        // lengths must stop the table here.
        ASSERT_EQ(stored.size(), t.columns.size());
        for (int i = 0; i < stored.size(); ++i) {
            const ColumnDef& def = t.columns[i];
            SCOPED_TRACE(def.name.toStdString());
            EXPECT_EQ(stored[i].name, def.name);
            // The declared text is mapped back to a column type and size, so the file is checked
            // against the type the program sees rather than the raw spelling.
            const jet::DeclaredType type = jet::parseDeclaredType(stored[i].declared);
            EXPECT_EQ(type.type, def.type);
            // Only text columns carry a size worth comparing.
            if (def.type == ColumnType::Text) {
                EXPECT_EQ(type.size, def.size);
            }
            // Yes/no columns must be NOT NULL with default 0 whatever defaultZero says. Every
            // other column defaults to 0 only when defaultZero is set; otherwise its stored
            // default must read as an empty string.
            if (def.type == ColumnType::YesNo) {
                EXPECT_TRUE(stored[i].notNull);
                EXPECT_EQ(stored[i].defaultValue, QStringLiteral("0"));
            } else {
                EXPECT_EQ(stored[i].defaultValue, def.defaultZero ? QStringLiteral("0") : QString());
            }
        }
    }
    // Both lists are sorted, so the order in which Schema lists its tables does not matter.
    expectedTables.sort();
    EXPECT_EQ(storedTables(c), expectedTables);
}

TEST(SchemaTest, BuiltFilesHoldEveryTableColumnAndType)
{
    // The folder holding the built files comes from the environment; an empty value fails at once
    // instead of looking in the current folder.
    const QString data = qEnvironmentVariable("TRAVENNA_TEST_DATA");
    ASSERT_FALSE(data.isEmpty());
    const Schema::File kinds[] = {Schema::File::Project, Schema::File::Archive, Schema::File::Presets,
                                  Schema::File::Kolpa, Schema::File::Mirelo};
    for (Schema::File kind : kinds)
        expectFileMatchesSchema(QDir(data).filePath(Schema::fileName(kind)), kind);
    // The program folder's empty template, beside where the program runs.
    expectFileMatchesSchema(QDir(data).filePath(QStringLiteral("../dev/SOURCE/TRAVENNA.mdb")), Schema::File::Project);
}

TEST(SchemaTest, EveryDataSetTableStartsWithTheDataSetNumber)
{
    const QStringList tables = Schema::dataSetTables();
    // The count and both ends pin the list exactly, so adding or reordering a data-set table fails
    // here.
    ASSERT_EQ(tables.size(), 28);
    EXPECT_EQ(tables.first(), QStringLiteral("E1"));
    EXPECT_EQ(tables.last(), QStringLiteral("G3"));
    for (const QString& name : tables) {
        SCOPED_TRACE(name.toStdString());
        const TableDef* t = Schema::table(Schema::File::Project, name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->columns.first().name, QStringLiteral("ID"));
        EXPECT_EQ(t->columns.first().type, ColumnType::Long);
    }
    // E1 keeps ID, KEN, KOM in the first three places: the transfer reads
    // them by position.
    const TableDef* e1 = Schema::table(Schema::File::Project, "e1");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->columns[1].name, QStringLiteral("KEN"));
    EXPECT_EQ(e1->columns[2].name, QStringLiteral("KOM"));
    EXPECT_EQ(e1->columns[3].name, QStringLiteral("AKT"));
}

// What a row holds that is added with its data set alone, as the gateway
// adds rows: keys 0, yes/no False, everything else Null.
TEST(SchemaTest, FreshRowsHoldZeroKeysFalseFlagsAndNullValues)
{
    TestDatabase db;
    db.insert("A11", {{"ID", 1}, {"ANIT", 4}});
    // A11 is inserted without I0, yet the row must be counted under I0 = 0.
    EXPECT_EQ(db.count("A11", "[ID]=1 AND [I0]=0"), 1);
    db.insert("A2", {{"ID", 1}, {"EHS", 1.5f}});
    Recordset a2 = Recordset::open(db.connection(), "SELECT [I0],[K],[I1],[OUEG],[EVS] FROM [A2]");
    EXPECT_EQ(a2.value("I0"), Variant(int16_t(0)));
    EXPECT_EQ(a2.value("K"), Variant(int16_t(0)));
    EXPECT_EQ(a2.value("I1"), Variant(int16_t(0)));
    EXPECT_EQ(a2.value("OUEG"), Variant(int16_t(0)));
    EXPECT_TRUE(a2.value("EVS").isNull());

    db.insert("A1", {{"ID", 1}, {"BONEU", true}});
    Recordset a1 = Recordset::open(db.connection(), "SELECT * FROM [A1] WHERE [ID]=?", {Variant(1)});
    EXPECT_EQ(a1.value("BONEU"), Variant(true));
    // BOA3 comes back False as a yes/no column would, while the choice columns listed below stay
    // Null.
    EXPECT_EQ(a1.value("BOA3"), Variant(false));
    for (const char* choice : {"AKTIZ", "AKTIT", "BOA1", "BOA2", "BOA4", "BOA5", "WL"})
        EXPECT_TRUE(a1.value(choice).isNull()) << choice;

    db.insert("E2", {{"ID", 1}, {"BVERF", 2}});
    EXPECT_EQ(db.count("E2", "[BO0] IS NULL AND [BO6] IS NULL"), 1);
    db.insert("A9_1", {{"ID", 1}, {"E0", -3.5f}});
    EXPECT_EQ(db.scalar("SELECT [BOAKT] FROM [A9_1]"), Variant(false));
}

TEST(SchemaTest, DataSetNumbersAreUniqueAndLabelsLimited)
{
    TestDatabase db;
    db.insert("E1", {{"ID", 1}, {"KEN", "A7"}, {"AKT", true}});
    // A second row with ID 1 must throw; error stays 0 if nothing is thrown, which then fails the
    // comparison.
    long error = 0;
    try {
        db.insert("E1", {{"ID", 1}, {"KEN", "B1"}});
    } catch (const RuntimeError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, dberr::OpenFailed);
    error = 0;
    try {
        // The nine-character KEN must be refused.
        db.insert("E1", {{"ID", 2}, {"KEN", "123456789"}});
    } catch (const RuntimeError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, dberr::MultipleStep);
    // Neither refused insert may leave a row behind, so only the first row remains.
    EXPECT_EQ(db.count("E1"), 1);
    // The current data set is found the way the program asks for it.
    EXPECT_EQ(db.scalar("SELECT [ID] FROM [E1] WHERE [AKT]=true"), Variant(int32_t(1)));
}

// The launcher writes user names in capitals; the look-up finds the row
// whatever the case, umlauts included, and with a quote in the name.
TEST(SchemaTest, AdminRowsAreFoundByUserNameWithoutRegardToCase)
{
    TestDatabase db;
    ConnectionPtr archive = db.createArchive();
    db.insert(archive, "ADMIN", {{"BENUTZER", "MÜLLER"}, {"PROG", "KALMORA"}, {"PROJEKT", "TE0001.00"}});
    db.insert(archive, "ADMIN", {{"BENUTZER", "O'NEIL"}, {"PROG", "KALMORA"}, {"PROJEKT", "TE0002.00"}});
    // The bound parameter is lower-case with an umlaut while the stored name is in capitals; the
    // row must be found all the same.
    EXPECT_EQ(archive->scalar("SELECT [PROJEKT] FROM [ADMIN] WHERE [BENUTZER]=?", {Variant("müller")}),
              Variant("TE0001.00"));
    // The quote travels inside a bound value, so no escaping is involved.
    EXPECT_EQ(archive->scalar("SELECT [PROJEKT] FROM [ADMIN] WHERE [BENUTZER]=?", {Variant("o'neil")}),
              Variant("TE0002.00"));
}

TEST(SchemaTest, FixtureInstallsTheWorkingCopyAndItsNeighbours)
{
    QString folder;
    {
        TestDatabase db;
        // The folder path is kept outside the inner block so that its removal can be checked after
        // the fixture is destroyed.
        folder = db.folder();
        EXPECT_EQ(OpenConnections::current().cnnX, db.connection());
        EXPECT_EQ(ProgramSettings::current().PROJEKTSPFAD, db.folder());
        EXPECT_EQ(ProgramSettings::current().PROJEKT, QStringLiteral("TE0000.00"));
        ConnectionPtr presets = db.createPresets();
        EXPECT_EQ(OpenConnections::current().cnnX_V, presets);
        EXPECT_TRUE(presets->tableExists("TRAVENNA_VE1"));
        ConnectionPtr kolpa = db.createSibling(Schema::File::Kolpa);
        EXPECT_TRUE(QFileInfo::exists(QDir(db.projectFolder()).filePath("KOLPA.mdb")));
        EXPECT_TRUE(kolpa->tableExists("A2"));
        // Developer mode reads the presets from the working copy.
        EXPECT_TRUE(db.connection()->tableExists("TRAVENNA_VE2"));
    }
    // Destroying the fixture must clear the current main connection and delete its folder.
    EXPECT_EQ(OpenConnections::current().cnnX, nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace

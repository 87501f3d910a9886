// Writing and reading values and lists between variables and the tables.
#include "GatewayFixture.h"
#include "HandClock.h"

#include <QTimer>
#include <cmath>

namespace {

// Fixture whose gateway `g` starts on data set 7 and table E3. Tests switch tables with ETABELLE,
// and the data set with ESPID/ESPIDW, before their calls.
class GatewayTransfer : public GatewayTest {
protected:
    clsDATEN g;
    void SetUp() override
    {
        GatewayTest::SetUp();
        // Data set 7 is what every call selects. The data set 8 row that fiveRows adds therefore
        // serves as a control that must come through each test unchanged.
        g.ESPIDW(7);
        g.ETABELLE("E3");
    }
    // Five supports of time step 0, Z = 1..5, and one of data set 8 that
    // no call of data set 7 may touch.
    void fiveRows()
    {
        // Z equals I1 (1.0 to 5.0), so a Z read back shows which support a value came from or went
        // to.
        for (int16_t i = 1; i <= 5; ++i)
            db.insert("E3", {{"ID", 7}, {"I0", int16_t(0)}, {"I1", i}, {"Z", float(i)}});
        // Same I0 and I1 as the first row of data set 7; only the ID keeps it out of the
        // selection.
        db.insert("E3", {{"ID", 8}, {"I0", int16_t(0)}, {"I1", int16_t(1)}, {"Z", 99.0f}});
    }
};

// I1 is named without a value. All five rows match on I0 = 0, so the write reduces them to the
// lowest-I1 row holding 7.5, and data set 8 keeps its row.
TEST_F(GatewayTransfer, SingleWriteReducesTheSelectionToOneRow)
{
    fiveRows();
    // Only I0 given: all five rows of time step 0 agree on it; the first in
    // key order keeps the value, the others go.
    ASSERT_TRUE(g.DVTS("Z", 7.5f, "I0", int16_t(0), "I1"));
    EXPECT_EQ(column("E3", "Z"), QList<Variant>({7.5f}));
    EXPECT_EQ(column("E3", "I1"), QList<Variant>({int16_t(1)}));
    EXPECT_EQ(db.count("E3", "ID = 8"), 1);
}

// When nothing matches, DVTS adds a row. Per the expectations below, it holds IDK 4 and SPALTE c'3
// from textKeyedPresets, MNR 2 from the call and the value. POSITION, named without a value, stays
// Null.
TEST_F(GatewayTransfer, SingleWriteOnNoRowAddsOneWithAllItsKeys)
{
    textKeyedPresets(g);
    ASSERT_TRUE(g.DVTS("FAKTOR", 0.5f, "MNR", int16_t(2), "POSITION"));
    Recordset rs = Recordset::open(db.connection(), "SELECT IDK, MNR, SPALTE, FAKTOR, POSITION, FORMAT FROM TRAVENNA_VE2");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("IDK"), Variant(int32_t(4)));
    EXPECT_EQ(rs.value("MNR"), Variant(int16_t(2)));
    EXPECT_EQ(rs.value("SPALTE"), Variant("c'3"));
    EXPECT_EQ(rs.value("FAKTOR"), Variant(0.5f));
    EXPECT_TRUE(rs.value("POSITION").isNull()) << "a name without a value is not written";
    EXPECT_TRUE(rs.value("FORMAT").isNull());
}

// Each value names both keys, so each (I0, I1) pair gets its own row. The six rows hold Z = 10·t +
// i: 0, 1, 2, 10, 11, 12.
TEST_F(GatewayTransfer, ResultsWrittenValueByValueEachRowByItsKeys)
{
    // As the calculation writes a result table: every value names all keys
    // of its row, rows of other keys stay.
    for (int16_t t = 0; t < 2; ++t) {
        for (int16_t i = 0; i < 3; ++i)
            ASSERT_TRUE(g.DVTS("Z", 10.0f * t + i, "I0", t, "I1", i));
    }
    // Both keys are given and the row exists, so only Z of that one row changes: 11 becomes -1. No
    // row is added.
    ASSERT_TRUE(g.DVTS("Z", -1.0f, "I0", int16_t(1), "I1", int16_t(1)));
    EXPECT_EQ(column("E3", "Z"), QList<Variant>({0.0f, 1.0f, 2.0f, 10.0f, -1.0f, 12.0f}));
}

// List writers pair list elements with the selected rows in key order. Extra rows are deleted, and
// extra elements become new rows.
TEST_F(GatewayTransfer, ListWritesOverwriteAddAndDelete)
{
    fiveRows();
    // Three over five: rows 1 to 3 in key order overwritten, 4 and 5 deleted.
    ASSERT_TRUE(g.DVTSF("Z", {0.5f, 1.5f, 2.5f}, "I0", int16_t(0), "I1"));
    EXPECT_EQ(column("E3", "Z"), QList<Variant>({0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(column("E3", "I1"), QList<Variant>({int16_t(1), int16_t(2), int16_t(3)}));

    // Three over one: row 1 overwritten and two rows added; the index
    // column named without a value is not numbered on the added rows.
    db.connection()->execute("DELETE FROM E3 WHERE ID = 7 AND I1 > 1");
    ASSERT_TRUE(g.DVTIF("UPK", {int16_t(4), int16_t(5), int16_t(6)}, "I0", int16_t(0), "I1"));
    // Ordered by rowid, so the two added rows follow the overwritten one regardless of their I1
    // values.
    EXPECT_EQ(column("E3", "UPK", "ID = 7", "rowid"), QList<Variant>({int16_t(4), int16_t(5), int16_t(6)}));
    EXPECT_EQ(column("E3", "I1", "ID = 7", "rowid"), QList<Variant>({int16_t(1), int16_t(0), int16_t(0)}));
    EXPECT_EQ(db.count("E3", "ID = 8"), 1);

    // Texts: an empty one goes in as Null.
    g.ETABELLE("TRAVENNA_VE2");
    // TRAVENNA_VE2 keys its data sets by IDK. Data set 3 has no rows yet, so all three elements
    // below become new rows.
    g.ESPID("IDK");
    g.ESPIDW(3);
    ASSERT_TRUE(g.DVTTF("SPALTE", {"first", "", "third"}, "MNR"));
    EXPECT_EQ(column("TRAVENNA_VE2", "SPALTE", "IDK = 3", "rowid"),
              QList<Variant>({Variant("first"), Variant::null(), Variant("third")}));
}

TEST_F(GatewayTransfer, ListWriteFailureShowsItsBox)
{
    // The answer is queued for the one box the failed write shows. OKOnly offers no choice, so the
    // write ends False whatever the answer.
    boxes.answer(vb::OK);
    // "1" converts and is saved before "zwei" fails, which is why one row with Z = 1 remains.
    EXPECT_FALSE(g.DVTTF("Z", {"1", "zwei"}, "I0", int16_t(0), "I1"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Werte können nicht in Spalte Z der Tabelle E3 gespeichert werden!");
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    // No transaction: the row saved before the failure stays.
    EXPECT_EQ(column("E3", "Z"), QList<Variant>({1.0f}));
}

// Readers treat a Null field and a missing row alike. Each target is set to its type's empty value
// and the call still returns true.
TEST_F(GatewayTransfer, NothingSelectedAndNullReadAsTheEmptyValue)
{
    db.insert("E3", {{"ID", 7}, {"I0", int16_t(0)}, {"I1", int16_t(1)}});  // Z, UPK Null
    g.ETABELLE("E3");
    // Row with Null fields (I1 = 1) and no row at all (I1 = 2), same result.
    for (int16_t i1 : {int16_t(1), int16_t(2)}) {
        // Non-zero starting values show that every reader overwrites its target rather than
        // leaving it alone.
        float s = 9;
        double d = 9;
        int16_t i = 9;
        int32_t l = 9;
        bool b = true;
        QString t = "x";
        double date = 9;
        Variant v = Variant::null();
        EXPECT_TRUE(g.DTVS("Z", s, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVD("Z", d, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVI("UPK", i, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVL("UPK", l, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVB("UPK", b, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVT("Z", t, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVA("Z", date, "I0", int16_t(0), "I1", i1));
        EXPECT_TRUE(g.DTVV("Z", v, "I0", int16_t(0), "I1", i1));
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(d, 0.0);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(l, 0);
        EXPECT_FALSE(b);
        EXPECT_EQ(t, "");
        EXPECT_EQ(date, 0.0);
        // Variant reads give Empty here, distinct from the Null that DTVCOL and list reads skip.
        EXPECT_TRUE(v.isEmpty()) << "Empty, not Null";
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayTransfer, WrittenValuesReadBackEmptyTextAsNull)
{
    g.ETABELLE("E1");
    ASSERT_TRUE(g.DVTT("KOM", "Baugrube Süd"));
    QString kom;
    ASSERT_TRUE(g.DTVT("KOM", kom));
    EXPECT_EQ(kom, "Baugrube Süd");
    // Writing "" stores Null. Reading it back into text gives "" and replaces the "x" set below.
    ASSERT_TRUE(g.DVTT("KOM", ""));
    EXPECT_TRUE(db.scalar("SELECT KOM FROM E1 WHERE ID = 7").isNull());
    kom = "x";
    ASSERT_TRUE(g.DTVT("KOM", kom));
    EXPECT_EQ(kom, "");

    // A variant: 0 stays 0, Null and "" become Null.
    g.ETABELLE("A1");
    // A variant write keeps 0 as 0. Only Null and "" store Null.
    ASSERT_TRUE(g.DVTV("AKTIZ", int16_t(0)));
    EXPECT_EQ(db.scalar("SELECT AKTIZ FROM A1 WHERE ID = 7"), Variant(int16_t(0)));
    ASSERT_TRUE(g.DVTV("AKTIZ", Variant::null()));
    EXPECT_TRUE(db.scalar("SELECT AKTIZ FROM A1 WHERE ID = 7").isNull());
    ASSERT_TRUE(g.DVTV("WL", ""));
    EXPECT_TRUE(db.scalar("SELECT WL FROM A1 WHERE ID = 7").isNull());
    ASSERT_TRUE(g.DVTV("WL", 12.5f));
    Variant wl;
    ASSERT_TRUE(g.DTVV("WL", wl));
    EXPECT_EQ(wl, Variant(12.5f)) << "a variant takes the stored value with its type";

    // Yes/no, 32-bit and double columns.
    ASSERT_TRUE(g.DVTB("BONEU", true));
    bool boneu = false;
    ASSERT_TRUE(g.DTVB("BONEU", boneu));
    EXPECT_TRUE(boneu);
    g.ETABELLE("A6");
    // A6 rows are keyed by I0, K, I1 and I2; all four are given, so exactly one row is selected.
    ASSERT_TRUE(g.DVTD("P", 1.0 / 3.0, "I0", int16_t(0), "K", int16_t(1), "I1", int16_t(1), "I2", int16_t(4)));
    double p = 0;
    ASSERT_TRUE(g.DTVD("P", p, "I0", int16_t(0), "K", int16_t(1), "I1", int16_t(1), "I2", int16_t(4)));
    EXPECT_EQ(p, 1.0 / 3.0) << "a double column keeps the double";
    g.ETABELLE("E3");
    ASSERT_TRUE(g.DVTL("UPK", 1234, "I0", int16_t(0), "I1", int16_t(1)));
    int32_t upk = 0;
    ASSERT_TRUE(g.DTVL("UPK", upk, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(upk, 1234);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Rows I2 = 1..5 hold 2.5, 3.5, -2.5, 1.5 and 0. Integer reads round half to even (2, 4, -2, 2,
// 0). Boolean reads are true for any non-zero value.
TEST_F(GatewayTransfer, ConversionsOfTheReaders)
{
    // Values stored in the table, read into the targets; expected values by
    // the conversion rules (half to even, locale text).
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(1)}, {"P", 2.5}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(2)}, {"P", 3.5}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(3)}, {"P", -2.5}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(4)}, {"P", 1.5}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(5)}, {"P", 0.0}});
    g.ETABELLE("A6");
    struct Case {
        int16_t row;
        int16_t asInt;
        bool asBool;
        const char* asTextPoint;
        const char* asTextComma;
    };
    for (const Case& c : {Case{1, 2, true, "2.5", "2,5"}, Case{2, 4, true, "3.5", "3,5"},
                          Case{3, -2, true, "-2.5", "-2,5"}, Case{4, 2, true, "1.5", "1,5"},
                          Case{5, 0, false, "0", "0"}}) {
        int16_t i = 0;
        int32_t l = 0;
        bool b = !c.asBool;
        QString t;
        ASSERT_TRUE(g.DTVI("P", i, "I2", c.row));
        ASSERT_TRUE(g.DTVL("P", l, "I2", c.row));
        ASSERT_TRUE(g.DTVB("P", b, "I2", c.row));
        ASSERT_TRUE(g.DTVT("P", t, "I2", c.row));
        EXPECT_EQ(i, c.asInt) << c.row;
        EXPECT_EQ(l, c.asInt) << c.row;
        EXPECT_EQ(b, c.asBool) << c.row;
        EXPECT_EQ(t, c.asTextPoint) << c.row;
        // The separator is set only for this second read, so the first read in each iteration
        // expects the point form.
        DecimalSeparator comma(',');
        ASSERT_TRUE(g.DTVT("P", t, "I2", c.row));
        EXPECT_EQ(t, c.asTextComma) << c.row;
    }
    // A text typed with the locale's decimal comma goes into a number column.
    DecimalSeparator comma(',');
    g.ETABELLE("E3");
    // With the comma separator in force, "1,5" converts to the number 1.5 before it is stored in
    // the float column Z.
    ASSERT_TRUE(g.DVTT("Z", "1,5", "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(column("E3", "Z"), QList<Variant>({1.5f}));
}

TEST_F(GatewayTransfer, ValuesThatDoNotConvertAreRaisedToTheCaller)
{
    // 40000 exceeds the int16 range (max 32767) but fits int32. DTVI and DTVL below show both
    // sides of that limit.
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(1)}, {"P", 40000.0}});
    db.insert("E1", {{"ID", 8}, {"KEN", "abc"}});
    g.ETABELLE("A6");
    int16_t i = 11;
    // A conversion failure is thrown to the caller, not shown in a box, and leaves `i` at its
    // starting 11.
    EXPECT_EQ(thrownNumber([&] { g.DTVI("P", i, "I2", int16_t(1)); }), vberr::Overflow);
    EXPECT_EQ(i, 11) << "the variable keeps its value";
    int32_t l = 0;
    EXPECT_TRUE(g.DTVL("P", l, "I2", int16_t(1)));
    EXPECT_EQ(l, 40000);

    g.ETABELLE("E1");
    g.ESPIDW(8);
    float z = 1.0f;
    bool b = true;
    // "abc" is not a number, so the float and boolean reads throw TypeMismatch and leave their
    // targets as they were.
    EXPECT_EQ(thrownNumber([&] { g.DTVS("KEN", z); }), vberr::TypeMismatch);
    EXPECT_EQ(thrownNumber([&] { g.DTVB("KEN", b); }), vberr::TypeMismatch);
    EXPECT_EQ(z, 1.0f);
    EXPECT_TRUE(b);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "the caller's own error box reports it";
}

TEST_F(GatewayTransfer, WritesTheStoreRefusesGiveTheirMessage)
{
    struct Case {
        QString table, column;
        std::function<bool(clsDATEN&)> write;
        QString message;
    };
    // Each case is a value its column refuses: text in a number column, 40000 in UPK, a
    // nine-character label in KEN, and a column that does not exist. Each gives the Datenfehler
    // box with that value and column.
    const QList<Case> cases = {
        {"E3", "Z", [](clsDATEN& d) { return d.DVTT("Z", "abc", "I0", int16_t(0), "I1", int16_t(1)); },
         "Wert abc kann nicht in die Spalte Z der Tabelle E3 gespeichert werden!"},
        {"E3", "UPK", [](clsDATEN& d) { return d.DVTL("UPK", 40000, "I0", int16_t(0), "I1", int16_t(1)); },
         "Wert 40000 kann nicht in die Spalte UPK der Tabelle E3 gespeichert werden!"},
        {"E1", "KEN", [](clsDATEN& d) { return d.DVTT("KEN", "NEUNZEICH"); },
         "Wert NEUNZEICH kann nicht in die Spalte KEN der Tabelle E1 gespeichert werden!"},
        {"E3", "NOCOL", [](clsDATEN& d) { return d.DVTS("NOCOL", 1.5f); },
         "Wert 1.5 kann nicht in die Spalte NOCOL der Tabelle E3 gespeichert werden!"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        boxes.answer(vb::OK);
        g.ETABELLE(c.table);
        EXPECT_FALSE(c.write(g)) << c.message.toStdString();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(text(0), c.message);
        EXPECT_EQ(title(0), "Datenfehler");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    }
    // E1 still holds A7 for data set 7, so the refused KEN write changed nothing.
    EXPECT_EQ(db.count("E3"), 0) << "a refused value writes no row";
    EXPECT_EQ(db.scalar("SELECT KEN FROM E1 WHERE ID = 7"), Variant("A7"));
}

TEST_F(GatewayTransfer, ReadOfAMissingColumnGivesItsMessage)
{
    boxes.answer(vb::OK);
    float z = 2.0f;
    // A missing column fails with a box and False. The message's value slot is empty because
    // nothing was read, and `z` keeps 2.0.
    EXPECT_FALSE(g.DTVS("NOCOL", z, "I0", int16_t(0)));
    EXPECT_EQ(z, 2.0f);
    EXPECT_EQ(text(0), "Wert  kann nicht aus der Spalte NOCOL der Tabelle E3 eingelesen werden!");
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
}

// UPK becomes 10·I1 with row 2 Null. Element n takes the n-th selected row: a Null leaves its
// element as it was, and rows past the list end give a box each.
TEST_F(GatewayTransfer, ListReadersFillByRowAndKeepTheListSize)
{
    fiveRows();
    db.connection()->execute("UPDATE E3 SET UPK = I1 * 10 WHERE ID = 7");
    db.connection()->execute("UPDATE E3 SET UPK = NULL WHERE ID = 7 AND I1 = 2");

    // Row 2 Null: element 1 keeps its value, row 3 still goes to element 2.
    QList<int16_t> upk = {-1, -2, -3};
    // Two answers are queued, one for each of rows 4 and 5 that have no element. OK on both lets
    // the read finish and return true.
    boxes.answer(vb::OK);  // rows 4 and 5 lie beyond the list
    boxes.answer(vb::OK);
    EXPECT_TRUE(g.DTVIF("UPK", upk, "I0", int16_t(0), "I1"));
    EXPECT_EQ(upk, QList<int16_t>({10, -2, 30}));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(text(0), "Werte der Spalte UPK der Tabelle E3 können nicht aus der Spalte UPK eingelesen werden!\n"
                       "VB-Fehler: 9\nSubscript out of range");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);

    // Cancel ends with False; what was read stays.
    boxes.clear();
    // Cancel on the first out-of-range box (row 4) ends the read with False. Elements 0–2 already
    // hold Z 1 to 3.
    boxes.answer(vb::Cancel);
    QList<float> z = {0, 0, 0};
    EXPECT_FALSE(g.DTVSF("Z", z, "I0", int16_t(0), "I1"));
    EXPECT_EQ(z, QList<float>({1, 2, 3}));
    EXPECT_EQ(boxes.boxes().size(), 1);

    // Fewer rows than elements: the rest is untouched.
    boxes.clear();
    // Only I1 = 1 and 2 remain, so two rows fill the first two elements and the third keeps its
    // value.
    db.connection()->execute("DELETE FROM E3 WHERE ID = 7 AND I1 > 2");
    QStringList t = {"a", "b", "c"};
    EXPECT_TRUE(g.DTVTF("Z", t, "I0", int16_t(0), "I1"));
    EXPECT_EQ(t, QStringList({"1", "2", "c"}));
    QList<bool> b = {false, false, true};
    EXPECT_TRUE(g.DTVBF("Z", b, "I0", int16_t(0), "I1"));
    // Z 1 and 2 read as true, and the untouched third element was already true.
    EXPECT_EQ(b, QList<bool>({true, true, true}));
    QList<Variant> v(3);
    EXPECT_TRUE(g.DTVVF("UPK", v, "I0", int16_t(0), "I1"));
    // Row 2's UPK is Null, so element 1 keeps the default Variant, like the untouched element 2.
    EXPECT_EQ(v, QList<Variant>({int16_t(10), Variant(), Variant()}));
}

TEST_F(GatewayTransfer, ListReaderSkipsAValueThatDoesNotConvert)
{
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(1)}, {"P", 1.0}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(2)}, {"P", 1e6}});
    db.insert("A6", {{"ID", 7}, {"I2", int16_t(3)}, {"P", 3.0}});
    g.ETABELLE("A6");
    QList<int16_t> p = {0, 0, 0};
    boxes.answer(vb::OK);
    // 1e6 overflows int16. That element keeps 0 and one box reports it; after OK the read goes on
    // to row 3 and still returns true.
    EXPECT_TRUE(g.DTVIF("P", p, "I2"));
    EXPECT_EQ(p, QList<int16_t>({1, 0, 3}));
    EXPECT_EQ(text(0), "Werte der Spalte P der Tabelle A6 können nicht aus der Spalte P eingelesen werden!\n"
                       "VB-Fehler: 6\nOverflow");
}

TEST_F(GatewayTransfer, CollectionOfAllNonNullValues)
{
    // With no selected rows the collection is left as passed; with rows, the expectation below
    // holds only the read values, so "kept" is gone.
    QList<Variant> x = {"kept"};
    EXPECT_TRUE(g.DTVCOL("Z", x, "I0", int16_t(0)));
    EXPECT_EQ(x, QList<Variant>({"kept"})) << "no rows: the collection stays as passed";

    fiveRows();
    db.connection()->execute("UPDATE E3 SET Z = NULL WHERE ID = 7 AND I1 = 4");
    // The Null at I1 = 4 is left out, so four values come back in key order.
    EXPECT_TRUE(g.DTVCOL("Z", x, "I0", int16_t(0), "I1"));
    EXPECT_EQ(x, QList<Variant>({1.0f, 2.0f, 3.0f, 5.0f}));
    // An unknown column returns False and, as the check after it shows, no box.
    EXPECT_FALSE(g.DTVCOL("NOCOL", x));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayTransfer, WritersLetPendingEventsRunWhenTheyAreDue)
{
    // HandClock supplies the time the writers check. Until it is advanced, no write finds the
    // yield interval passed.
    HandClock clock;
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });
    ASSERT_TRUE(g.DVTS("Z", 1.0f, "I0", int16_t(0), "I1", int16_t(1)));
    ASSERT_TRUE(g.DVTSF("Z", {1, 2}, "I0", int16_t(0), "I1"));
    EXPECT_EQ(fired, 0) << "within the interval a row does not yield";
    // A timer due now fires inside the write, not after it.
    clock.advance(events::YieldIntervalMs);
    ASSERT_TRUE(g.DVTS("Z", 1.0f, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(fired, 1);

    // With the interval passed at every row, every row of a list yields.
    clock.everyLookDue = true;
    LoopTurns ticks;
    ASSERT_TRUE(g.DVTSF("Z", {1, 2, 3, 4}, "I0", int16_t(0), "I1"));
    ticks.stop();
    EXPECT_EQ(ticks.count(), 4);
}

}  // namespace

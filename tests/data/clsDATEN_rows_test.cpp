// Writing several columns of one keyed row at once (DVTZ, DVTZN).
#include "CaseName.h"
#include "GatewayFixture.h"
#include "HandClock.h"
#include "OpenConnections.h"

#include <QTimer>
#include <cmath>
#include <limits>
#include <random>

namespace {

class GatewayRows : public GatewayTest {
protected:
    clsDATEN g;
    void SetUp() override
    {
        GatewayTest::SetUp();
        g.ESPIDW(7);
        g.ETABELLE("A9_1");
    }
    // Every column of every row of a table, in the order the rows were
    // stored, the row id included.
    static QList<QList<Variant>> table(const ConnectionPtr& cnn, const QString& name)
    {
        QList<QList<Variant>> rows;
        Recordset rs = Recordset::open(cnn, QStringLiteral("SELECT _rowid_ AS R, * FROM [%1] ORDER BY _rowid_").arg(name));
        for (; !rs.eof(); rs.moveNext()) {
            QList<Variant> row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row.append(rs.value(c));
            rows.append(row);
        }
        return rows;
    }
};

// The three row writers: DVTZ (the row may exist, with others of its
// keys), DVTZN (it does not exist) and DVTZW (if it exists, it is the only
// one of its keys).
enum class Writer { Z, N, W };
const Writer kWriters[] = {Writer::Z, Writer::N, Writer::W};

bool writeRow(clsDATEN& g, Writer w, const QStringList& columns, const QList<Variant>& values, const QString& SPI1,
              const Variant& SPI1W, const QString& SPI2 = {}, const Variant& SPI2W = {}, const QString& SPI3 = {},
              const Variant& SPI3W = {})
{
    switch (w) {
    case Writer::Z: return g.DVTZ(columns, values, SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W);
    case Writer::N: return g.DVTZN(columns, values, SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W);
    case Writer::W: return g.DVTZW(columns, values, SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W);
    }
    return false;
}

// The row rule, case by case: what the row writers leave in A9_1 after rows
// set up beforehand. Keys given: I0, K, I1 unless the case names fewer.
struct RowCase {
    const char* what;
    Writer writer;
    int16_t earlierRows;  // rows of data set 7 at I0 = 1, K = 1, I1 = 1, 2, ...
    bool allKeys;         // false: only I0 and K given, I1 named without a value
    // Expected: (I1, E0, EAF, PER) of data set 7, in key order.
    QList<QList<Variant>> rows;
};

class GatewayRowRule : public GatewayRows, public ::testing::WithParamInterface<RowCase> {};

TEST_P(GatewayRowRule, LeavesTheRowsTheSingleValueWritersWould)
{
    const RowCase& c = GetParam();
    for (int16_t i = 1; i <= c.earlierRows; ++i)
        db.insert("A9_1", {{"ID", 7}, {"I0", int16_t(1)}, {"K", int16_t(1)}, {"I1", i}, {"E0", float(-i)},
                           {"PER", 4.0f}});
    // Another data set and another time step that no write may touch.
    db.insert("A9_1", {{"ID", 8}, {"I0", int16_t(1)}, {"K", int16_t(1)}, {"I1", int16_t(1)}, {"E0", 99.0f}});
    db.insert("A9_1", {{"ID", 7}, {"I0", int16_t(2)}, {"K", int16_t(1)}, {"I1", int16_t(1)}, {"E0", 98.0f}});

    const QStringList columns{"E0", "EAF"};
    const QList<Variant> values{Variant(2.5f), Variant(-1.25f)};
    const Variant i1 = c.allKeys ? Variant(int16_t(1)) : Variant();
    ASSERT_TRUE(writeRow(g, c.writer, columns, values, "I0", int16_t(1), "K", int16_t(1), "I1", i1));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    QList<QList<Variant>> rows;
    Recordset rs = Recordset::open(db.connection(), "SELECT I1, E0, EAF, PER FROM A9_1 WHERE ID = 7 AND I0 = 1 "
                                                    "ORDER BY I1, _rowid_");
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.value(0), rs.value(1), rs.value(2), rs.value(3)});
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(db.count("A9_1", "ID = 8 AND E0 = 99"), 1);
    EXPECT_EQ(db.count("A9_1", "ID = 7 AND I0 = 2 AND E0 = 98"), 1);
}

const Variant N = Variant::null();
INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayRowRule,
    ::testing::Values(
        RowCase{"a new row holds the data set, every given key and the values", Writer::Z, 0, true,
                {{int16_t(1), 2.5f, -1.25f, N}}},
        RowCase{"an existing row takes the values and keeps its other columns", Writer::Z, 1, true,
                {{int16_t(1), 2.5f, -1.25f, 4.0f}}},
        RowCase{"three rows agreeing on the keys given: the first takes the values, the others go", Writer::Z, 3,
                false, {{int16_t(1), 2.5f, -1.25f, 4.0f}}},
        RowCase{"a key named without a value is not written on a new row", Writer::Z, 0, false,
                {{int16_t(0), 2.5f, -1.25f, N}}},
        RowCase{"added without a look-up", Writer::N, 0, true, {{int16_t(1), 2.5f, -1.25f, N}}},
        RowCase{"the only row of its keys takes the values and keeps its other columns", Writer::W, 1, true,
                {{int16_t(1), 2.5f, -1.25f, 4.0f}}},
        RowCase{"the only row of its keys, not there yet: added", Writer::W, 0, true,
                {{int16_t(1), 2.5f, -1.25f, N}}}),
    CaseName());

TEST_F(GatewayRows, NewRowCarriesTextKeysAndStoresAnEmptyTextAsNull)
{
    textKeyedPresets(g);
    for (Writer w : kWriters) {
        db.connection()->execute("DELETE FROM TRAVENNA_VE2");
        const QStringList columns{"FAKTOR", "PRAEFIX"};
        const QList<Variant> values{Variant("0,5"), Variant("")};
        DecimalSeparator comma(QLatin1Char(','));
        ASSERT_TRUE(writeRow(g, w, columns, values, "MNR", int16_t(2)));
        Recordset rs =
            Recordset::open(db.connection(), "SELECT IDK, MNR, SPALTE, FAKTOR, PRAEFIX, FORMAT FROM TRAVENNA_VE2");
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("IDK"), Variant(int32_t(4)));
        EXPECT_EQ(rs.value("MNR"), Variant(int16_t(2)));
        EXPECT_EQ(rs.value("SPALTE"), Variant("c'3"));
        EXPECT_EQ(rs.value("FAKTOR"), Variant(0.5f)) << "converted with the locale's separator";
        EXPECT_TRUE(rs.value("PRAEFIX").isNull());
        EXPECT_TRUE(rs.value("FORMAT").isNull());
    }
}

TEST_F(GatewayRows, ValueItsColumnCannotTakeLeavesTheRowAsItWas)
{
    // Two rows for the keys: a failing write neither updates the first nor
    // deletes the second.
    for (int16_t n = 0; n < 2; ++n)
        db.insert("A9_1", {{"ID", 7}, {"I0", int16_t(1)}, {"K", int16_t(1)}, {"I1", int16_t(1)}, {"E0", 1.0f},
                           {"BNR", n}});
    const auto before = table(db.connection(), "A9_1");

    struct Failure {
        QStringList columns;
        QList<Variant> values;
        const char* text;
    };
    const Failure failures[] = {
        {{"E0", "EAF"}, {Variant(2.0f), Variant("zwei")},
         "Wert zwei kann nicht in die Spalte EAF der Tabelle A9_1 gespeichert werden!"},
        {{"E0", "BNR"}, {Variant(2.0f), Variant(int32_t(40000))},
         "Wert 40000 kann nicht in die Spalte BNR der Tabelle A9_1 gespeichert werden!"},
        {{"E0", "NICHTDA"}, {Variant(2.0f), Variant(3.0f)},
         "Wert 3 kann nicht in die Spalte NICHTDA der Tabelle A9_1 gespeichert werden!"},
        // A value that does not fit is reported even when the column comes first.
        {{"UAF", "E0"}, {Variant(1e39), Variant(2.0f)},
         "Wert 1E+39 kann nicht in die Spalte UAF der Tabelle A9_1 gespeichert werden!"},
    };
    for (const Failure& f : failures) {
        for (Writer w : kWriters) {
            boxes.clear();
            boxes.answer(vb::OK);
            EXPECT_FALSE(writeRow(g, w, f.columns, f.values, "I0", int16_t(1), "K", int16_t(1), "I1", int16_t(1)))
                << f.text;
            ASSERT_EQ(boxes.boxes().size(), 1) << f.text;
            EXPECT_EQ(text(0), QString::fromUtf8(f.text));
            EXPECT_EQ(title(0), "Datenfehler");
            EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
            EXPECT_EQ(table(db.connection(), "A9_1"), before) << f.text;
        }
    }
}

TEST_F(GatewayRows, KeyGivenWithoutTextFailsAsTheSelectionWould)
{
    boxes.answer(vb::OK);
    EXPECT_FALSE(g.DVTZ({"E0"}, {Variant(1.0f)}, "I0", Variant(""), "K", int16_t(1)));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Wert 1 kann nicht in die Spalte E0 der Tabelle A9_1 gespeichert werden!");
    EXPECT_EQ(db.count("A9_1"), 0);
    // And as the single-value writer does.
    boxes.answer(vb::OK);
    EXPECT_FALSE(g.DVTS("E0", 1.0f, "I0", Variant(""), "K", int16_t(1)));
    EXPECT_EQ(db.count("A9_1"), 0);
}

TEST_F(GatewayRows, RowsYieldWhenDue)
{
    HandClock clock;
    LoopTurns ticks;
    auto writeRows = [&] {
        for (int16_t i = 0; i < 3; ++i)
            ASSERT_TRUE(g.DVTZN({"E0", "EAF", "EPF"}, {Variant(1.0f), Variant(2.0f), Variant(3.0f)}, "I0",
                                int16_t(0), "K", int16_t(1), "I1", i));
        ASSERT_TRUE(g.DVTZ({"PEM", "UR"}, {Variant(1.0f), Variant(2.0f)}, "I0", int16_t(0), "K", int16_t(1), "I1",
                           int16_t(1)));
    };
    writeRows();
    EXPECT_EQ(ticks.count(), 0) << "within the interval no row yields";
    // With the interval passed at every row, every row yields.
    clock.everyLookDue = true;
    writeRows();
    ticks.stop();
    EXPECT_EQ(ticks.count(), 4);
}

// The calculation's way of writing a step, once row by row and once value by
// value into two working copies: rows of several steps with values of every
// kind a calculation produces (Null-ing NaN, signed zeros, extremes), some
// rows written again later with further columns, one written again with a
// changed value, and the table holding rows of another data set. The tables
// must come out identical, row ids included.
TEST_F(GatewayRows, RowWritesLeaveTheTablesOfValueByValueWrites)
{
    TestDatabase::Values other = {{"ID", 8}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"I1", int16_t(0)},
                                  {"E0", 5.0f}};
    db.insert("A9_1", other);
    const QString second = db.folder() + "/SECOND.mdb";
    ConnectionPtr copy = db.createFile(Schema::File::Project, second);
    db.insert(copy, "A9_1", other);

    clsDATEN byRow;  // on the working copy
    byRow.ESPIDW(7);
    byRow.ETABELLE("A9_1");
    OpenConnections::current().cnnX = copy;
    clsDATEN byValue;
    byValue.ESPIDW(7);
    byValue.ETABELLE("A9_1");
    OpenConnections::current().cnnX = db.connection();

    std::mt19937 rng(18);
    std::uniform_real_distribution<float> u(-1000, 1000);
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(), 1e-30f};
    int next = 0;
    auto value = [&] { return (rng() % 7 == 0) ? special[next++ % 6] : u(rng); };

    const QStringList first{"BNR", "EAF", "UAF", "EPF", "UPF", "E0", "PER", "UM", "EM"};
    auto write = [&](Writer w, const QStringList& columns, const QList<Variant>& values, int16_t t, int16_t i,
                     int16_t k) {
        const Variant I0(t), I1(i), K(k);
        ASSERT_TRUE(writeRow(byRow, w, columns, values, "I0", I0, "I1", I1, "K", K));
        for (int c = 0; c < columns.size(); ++c) {
            if (values[c].type() == Variant::Type::Integer)
                ASSERT_TRUE(byValue.DVTI(columns[c], values[c].toInt16(), "I0", I0, "I1", I1, "K", K));
            else
                ASSERT_TRUE(byValue.DVTS(columns[c], values[c].toSingle(), "I0", I0, "I1", I1, "K", K));
        }
    };
    // As in a calculation, one transaction per copy (and no wait for the
    // disk after every value).
    db.connection()->begin();
    copy->begin();
    for (int16_t t = 0; t <= 3; ++t) {
        for (int16_t i = 0; i < 6; ++i) {
            for (int16_t k = 1; k <= 2; ++k) {
                QList<Variant> values{Variant(int16_t(rng() % 3 == 0 ? -32768 : i))};
                for (int c = 1; c < first.size(); ++c)
                    values.append(Variant(value()));
                // The rows of step t are new unless the step before already
                // wrote their start displacement.
                write(t > 0 ? Writer::W : Writer::N, first, values, t, i, k);
            }
        }
        for (int16_t i = 0; i < 6; ++i) {
            for (int16_t k = 1; k <= 2; ++k) {
                if (t > 0)
                    write(Writer::W, {"PEM"}, {Variant(value())}, t, i, k);
                if (t < 3)
                    write(Writer::N, {"UR"}, {Variant(value())}, int16_t(t + 1), i, k);
            }
        }
    }
    write(Writer::Z, {"E0", "UR"}, {Variant(1.5f), Variant(-2.5f)}, 2, 3, 1);
    db.connection()->commit();
    copy->commit();

    const auto rows = table(db.connection(), "A9_1");
    EXPECT_EQ(rows.size(), 1 + 4 * 6 * 2);
    EXPECT_EQ(rows, table(copy, "A9_1"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace

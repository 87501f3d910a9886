// The measurement-file import in its three layouts, under a German and an
// English desk, with damaged and missing cycles, and the row thinning.
#include "GridRig.h"
#include "ProgramSettings.h"
#include "TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

LooseValue i16(int v) { return LooseValue(int16_t(v)); }

class Import : public ScriptedTest {
protected:
    TestDatabase db;
    ConnectionPtr presets;
    GridRig rig{0, QSize(700, 300)};
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    void SetUp() override
    {
        presets = db.createPresets();
        // A grid for logged values: running number, date, time, two values.
        flx.ELSB(LooseValue::list({i16(12), i16(20), i16(20), i16(15), i16(15)}));
        flx.ELST1(LooseValue::texts({"Nr.", "Datum", "Uhrzeit", "A", "B"}));
        flx.ELSTYP(LooseValue::list({i16(1), i16(4), i16(5), i16(0), i16(0)}));
        const LooseValue missing = LooseValue::missing();
        flx.ELFORMAT(LooseValue::list({LooseValue("#0"), missing, missing, missing, missing}));
        flx.ELSELEK(LooseValue::texts({"", "D", "T", "A", "B"}));
    }

    // A configuration and its mappings (column key, position in the cycle,
    // prefix, factor).
    struct Map {
        QString column;
        Variant position;
        QString prefix;
        float factor;
    };
    void configure(int32_t id, const QString& name, int16_t values, const QString& TZS, const QString& TZZ,
                   const QString& startNumber, const QString& startMark, const QList<Map>& maps,
                   const QString& date = QStringLiteral("TT.MM.JJJJ"), const QString& time = QStringLiteral("hh:mm:ss"))
    {
        db.insert(presets, "TRAVENNA_VE1",
                  {{"IDK", id}, {"AKVK", name}, {"ZL", values}, {"DATUM", date}, {"UHRZEIT", time},
                   {"KENZ1NR", startNumber}, {"KENZ1KZ", startMark}, {"TZS", TZS}, {"TZZ", TZZ}});
        for (int m = 0; m < maps.size(); ++m)
            db.insert(presets, "TRAVENNA_VE2",
                      {{"IDK", id}, {"MNR", int16_t(m)}, {"SPALTE", maps[m].column}, {"POSITION", maps[m].position},
                       {"PRAEFIX", maps[m].prefix}, {"SUFFIX", ""}, {"FAKTOR", maps[m].factor}, {"FORMAT", ""}});
    }
    // A configuration without date and time whose values A and B stand at
    // positions posA and posB of a cycle, unscaled.
    struct Layout {
        const char* name;
        int16_t values;
        const char* TZS = "";
        const char* TZZ = "";
        const char* startNumber = "";
        const char* startMark = "";
        int16_t posA, posB;
    };
    void configure(int32_t id, const Layout& l)
    {
        configure(id, l.name, l.values, l.TZS, l.TZZ, l.startNumber, l.startMark,
                  {{"A", l.posA, "", 1.0f}, {"B", l.posB, "", 1.0f}}, QString(), QString());
    }
    // An empty grid of two rows: the import's first cycle goes into row 1.
    void emptyGrid()
    {
        grid.setRows(2);
        grid.Clear();
    }
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = db.folder() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QList<QStringList> rows()
    {
        QList<QStringList> out;
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            out << cells;
        }
        return out;
    }
    // One cycle per line: date; time with a prefix; two values; the units
    // end each line with two check characters.
    void cyclePerLine()
    {
        configure(1, "Zeile", 4, ";", "", "", "",
                  {{"D", int16_t(0), "", 1.0f}, {"T", int16_t(1), "T=", 1.0f}, {"A", int16_t(2), "", 1.0f},
                   {"B", int16_t(3), "", 2.0f}});
    }
};

TEST_F(Import, CyclePerLineUnderBothDesks)
{
    cyclePerLine();
    const QByteArray content = "25.11.1998;T=08:15:30;1,5;-,25 *\r\n"
                               "25.11.1998;T=08:16:00;3.75;.5 *\r\n"
                               "26.11.1998;T=00:00:05;x;12 *\r\n";
    struct Desk {
        QChar separator;
        QList<QStringList> expected;
    };
    // By hand: the date and time laid out by their patterns; a leading
    // separator gets its zero; both separators turn into the desk's own;
    // column B doubled (-0.25 * 2 = -0.5, 0.5 * 2 = 1, 12 * 2 = 24).
    const Desk desks[] = {
        {QLatin1Char(','),
         {{"0", "25.11.98", "08:15:30", "1,5", "-0,5"},
          {"1", "25.11.98", "08:16:00", "3,75", "1"},
          {"2", "26.11.98", "00:00:05", "x", "24"}}},
        {QLatin1Char('.'),
         {{"0", "25.11.98", "08:15:30", "1.5", "-0.5"},
          {"1", "25.11.98", "08:16:00", "3.75", "1"},
          {"2", "26.11.98", "00:00:05", "x", "24"}}},
    };
    for (const Desk& d : desks) {
        SCOPED_TRACE(QString(d.separator).toStdString());
        LocaleSeparator desk(d.separator);
        emptyGrid();
        ASSERT_TRUE(flx.IMPORTIEREN("Zeile", file("zeile.txt", content)));
        EXPECT_EQ(rows(), d.expected) << "a grid of two rows takes the first cycle in row 1";
    }
    // A grid with more rows takes the first cycle in a new row behind them.
    grid.setRows(4);
    ASSERT_TRUE(flx.IMPORTIEREN("Zeile", file("zeile.txt", content)));
    EXPECT_EQ(grid.Rows(), 7);
    EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("25.11.98"));
}

TEST_F(Import, EveryLayoutUnderBothDesks)
{
    // The same two cycles of values A and B in each layout, their decimals
    // written with a point or a comma (and without the leading zero), as
    // logging units write them whatever the desk is.
    struct Case {
        Layout layout;
        QByteArray content;
    };
    const Case cases[] = {
        {{.name = "Zeilen", .values = 3, .TZS = ";", .posA = 0, .posB = 1}, "1.5;-,25;xx\n2,5;.5;xx\n"},
        {{.name = "Werte", .values = 4, .posA = 2, .posB = 3}, "3\n0\n1.5\n-,25\n3\n1\n2,5\n.5\n"},
        {{.name = "Einzeilig", .values = 2, .TZS = ";", .TZZ = "|", .startNumber = "0", .posA = 0, .posB = 1},
         "#1.5;-,25xx|2,5;.5xx|\n"},
    };
    int32_t id = 10;
    for (const Case& c : cases)
        configure(++id, c.layout);
    for (QChar desk : {QLatin1Char(','), QLatin1Char('.')}) {
        LocaleSeparator separator(desk);
        const QString d(desk);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.layout.name) + " " + d.toStdString());
            emptyGrid();
            ASSERT_TRUE(flx.IMPORTIEREN(c.layout.name, file("m.txt", c.content)));
            EXPECT_EQ(rig.column(3), QStringList({"1" + d + "5", "2" + d + "5"}));
            EXPECT_EQ(rig.column(4), QStringList({"-0" + d + "25", "0" + d + "5"}));
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Import, CyclePerLineSplitsByTheSeparatorAndDropsTwoCharacters)
{
    configure(1, {.name = "Drei", .values = 3, .TZS = ";", .posA = 0, .posB = 2});
    // "1;2;3;x" gives 1, 2, 3; "1;2;3x" gives an empty last value.
    ASSERT_TRUE(flx.IMPORTIEREN("Drei", file("a.txt", "1;2;3;x\n4;5;6x\n")));
    EXPECT_EQ(rig.column(3), QStringList({"1", "4"}));
    EXPECT_EQ(rig.column(4), QStringList({"3", ""}));

    // "1;2;3": the last value would have a negative length: False, and the
    // rows written before stay.
    grid.setRows(2);
    EXPECT_FALSE(flx.IMPORTIEREN("Drei", file("b.txt", "7;8;9;x\n1;2;3\n")));
    EXPECT_EQ(rig.column(3), QStringList({"7", "1"}));

    // A damaged line: OK drops it and the next line fills its row again.
    grid.setRows(2);
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Drei", file("c.txt", "1;2;3;x\n5\n6;7;8;x\n")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("ZyklusNr. 1 ist beschädigt!"));
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Importieren"));
    EXPECT_EQ(boxes.boxes().at(0).style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(rig.column(3), QStringList({"1", "6"}));

    // Cancel ends it with False, keeping what was written.
    grid.setRows(2);
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(flx.IMPORTIEREN("Drei", file("c.txt", "1;2;3;x\n5\n6;7;8;x\n")));
    EXPECT_EQ(rig.column(3).first(), QStringLiteral("1"));
}

TEST_F(Import, ValuePerLineWithDamagedAndMissingCycles)
{
    configure(2, {.name = "Block", .values = 4, .posA = 2, .posB = 3});
    // Cycles of four lines: the count 3, the cycle number, A and B. Cycle 1
    // lacks a line; it is found at the next count line, and after OK the
    // next complete cycle (3) fills its row.
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Block", file("v.txt", "3\r0\r1\r2\r3\r1\r3\r3\r2\r5\r6\r3\r3\r7\r8\r")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("ZyklusNr. 1 der Elektronikdatei ist beschädigt!"));
    EXPECT_EQ(rig.column(3), QStringList({"1", "7"}));
    EXPECT_EQ(rig.column(4), QStringList({"2", "8"}));

    // Numbers jumping from 1 to 4: after OK the count goes on from 4 in the
    // next row, no empty rows for the missing ones.
    grid.setRows(2);
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Block", file("v.txt", "3\n0\n1\n2\n3\n1\n3\n4\n3\n4\n5\n6\n3\n5\n7\n8\n")));
    EXPECT_EQ(text(1), QStringLiteral("Es fehlen ein oder mehrere Zyklen nach ZyklusNr. 1 !"));
    EXPECT_EQ(rig.column(3), QStringList({"1", "3", "5", "7"}));

    // A wrong first count line: the configuration does not fit the file.
    grid.setRows(2);
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(flx.IMPORTIEREN("Block", file("v.txt", "5\n0\n1\n2\n")));
    EXPECT_EQ(text(2), QStringLiteral("Elektronikvorgaben passen nicht zur Struktur der Elektronikdatei!"));
}

TEST_F(Import, ValuePerLineFromANumberedStart)
{
    // Start mark 2: 2 x 4 lines skipped, the first cycle read is number 2.
    configure(3, "Ab2", 4, "", "", "2", "", {{"A", int16_t(1), "", 1.0f}}, QString(), QString());
    ASSERT_TRUE(flx.IMPORTIEREN("Ab2", file("n.txt", "3\n0\n1\n2\n3\n1\n3\n4\n3\n2\n5\n6\n3\n3\n7\n8\n")));
    EXPECT_EQ(rig.column(3), QStringList({"2", "3"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Import, SingleLineWithBlanksBetweenValues)
{
    LocaleSeparator comma(QLatin1Char(','));
    configure(4, "Eine", 2, "<BLANK>", "|", "", "START",
              {{"A", int16_t(0), "", 1.0f}, {"B", int16_t(1), "", 0.5f}}, QString(), QString());
    // The cycles begin two characters after the marker; the last one has no
    // closing separator and is not imported; each cycle's last value loses
    // two characters. B halved: 3 / 2 = 1.5, 0.25 / 2 = 0.125 (three
    // decimals kept).
    ASSERT_TRUE(flx.IMPORTIEREN("Eine", file("s.txt", "kopf START#1.5 3xx|2 ,25xx|9 9xx\n")));
    EXPECT_EQ(rig.column(3), QStringList({"1,5", "2"}));
    EXPECT_EQ(rig.column(4), QStringList({"1,5", "0,125"}));
}

// A value that cannot be scaled (beyond single precision) stays as read, and
// the import names it. Before, it stayed unscaled without a word: a column
// of values off by the factor but one.
TEST_F(Import, AValueThatCannotBeScaledIsNamed)
{
    configure(7, "Gross", 3, ";", "", "", "", {{"A", int16_t(0), "", 1.0f}, {"B", int16_t(1), "", 2.0f}}, QString(),
              QString());
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Gross", file("g.txt", "1;1E+39;xx\n2;3;xx\n")));
    EXPECT_EQ(rig.column(4), QStringList({"1E+39", "6"}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("MSFlexGrid / Importieren"));
    EXPECT_EQ(boxes.boxes().at(0).style, vb::OKOnly | vb::Exclamation);
    EXPECT_EQ(text(0), QStringLiteral("Diese Werte konnten nicht aufbereitet werden und stehen so in der Tabelle, wie "
                                      "sie gelesen wurden:\nZeile 1, Spalte 5: \"1E+39\""));
}

TEST_F(Import, WhereReadingStartsInEachLayout)
{
    // Where the first cycle begins: a number of cycles to skip or a marker,
    // in the layouts the other tests start at the top of the file.
    struct Case {
        Layout layout;
        QByteArray content;
        QStringList A, B;
    };
    const Case cases[] = {
        // One value per line: the lines in front of the marker count as
        // cycles (four lines: one cycle, so the first cycle read must be
        // number 1), and the marker stands for the first count line.
        {{.name = "WerteMarke", .values = 4, .startMark = "START", .posA = 2, .posB = 3},
         "k\nk\nk\nk\n START \n1\n1\n2\n3\n2\n3\n4\n",
         {"1", "3"},
         {"2", "4"}},
        // One cycle per line: two lines skipped ...
        {{.name = "ZeilenNr", .values = 3, .TZS = ";", .startNumber = "2", .posA = 0, .posB = 1},
         "kopf\n9;9;xx\n1;2;xx\n3;4;xx\n",
         {"1", "3"},
         {"2", "4"}},
        // ... or every line up to the one holding the marker, that one too.
        {{.name = "ZeilenMarke", .values = 3, .TZS = ";", .startMark = "Daten:", .posA = 0, .posB = 1},
         "kopf\n-- Daten: --\n1;2;xx\n3;4;xx\n",
         {"1", "3"},
         {"2", "4"}},
    };
    int32_t id = 20;
    for (const Case& c : cases)
        configure(++id, c.layout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        emptyGrid();
        ASSERT_TRUE(flx.IMPORTIEREN(c.layout.name, file("start.txt", c.content)));
        EXPECT_EQ(rig.column(3), c.A);
        EXPECT_EQ(rig.column(4), c.B);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // All cycles in one line need a start: without one nothing is read.
    configure(30, "OhneStart", 2, ";", "|", "", "", {{"A", int16_t(0), "", 1.0f}}, QString(), QString());
    emptyGrid();
    EXPECT_FALSE(flx.IMPORTIEREN("OhneStart", file("o.txt", "1;2xx|3;4xx|\n")));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
}

TEST_F(Import, SingleLineWithADamagedCycle)
{
    configure(6, {.name = "Zeichen", .values = 2, .TZS = "s", .TZZ = "|", .startNumber = "0", .posA = 0, .posB = 1});
    // The first separator of a cycle is found in either case ("1S2"); cycle
    // 1 has none, and after OK cycle 2 fills its row.
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Zeichen", file("z.txt", "#1S2xx|3xx|4s5xx|\n")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("ZyklusNr. 1 ist beschädigt!"));
    EXPECT_EQ(rig.column(3), QStringList({"1", "4"}));
    EXPECT_EQ(rig.column(4), QStringList({"2", "5"}));
}

TEST_F(Import, RefusalsBeforeReading)
{
    cyclePerLine();
    const QString path = file("zeile.txt", "25.11.1998;T=08:15:30;1;2 *\n");
    // No import keys: False before the file is read.
    clsFLX other;
    GridWidget g;
    other.EFLX(&g);
    EXPECT_FALSE(other.IMPORTIEREN("Zeile", path));
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    // An empty table is refused.
    flx.ZEILEENTFERNEN();
    EXPECT_FALSE(flx.IMPORTIEREN("Zeile", path));
    EXPECT_EQ(grid.TextMatrix(1, 3), QString());
    // A file that is not there.
    flx.ZEILEEINFUEGEN();
    EXPECT_FALSE(flx.IMPORTIEREN("Zeile", db.folder() + "/nichts.txt"));
}

TEST_F(Import, WrongDatePatternKeepsTheDates)
{
    configure(5, "Klein", 2, ";", "", "", "", {{"D", int16_t(0), "", 1.0f}}, QStringLiteral("tt.mm.jjjj"),
              QStringLiteral("hh:mm:ss"));
    boxes.answer(vb::OK);
    ASSERT_TRUE(flx.IMPORTIEREN("Klein", file("d.txt", "1998-11-25;xx\n")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Es wurde für diese Konfiguration ein ungültiges Datumsformat im Menü "
                                      "Elektronikvorgaben eingegeben!"));
    EXPECT_EQ(boxes.boxes().at(0).style, vb::OKOnly | vb::Exclamation);
    EXPECT_EQ(rig.column(1), QStringList({"1998-11-25"}));
}

// ---- row thinning ------------------------------------------------------------------

class Thinning : public ScriptedTest {
protected:
    GridRig rig;
    GridWidget& grid = *rig.grid;
    clsFLX& flx = rig.flx;

    void SetUp() override
    {
        flx.ELSB(LooseValue::list({i16(15), i16(15)}));
        grid.setRows(31);  // rows 1 to 30 hold their own numbers
        for (int r = 1; r < 31; ++r)
            grid.setTextMatrix(r, 1, QString::number(r));
    }
    void answers(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            boxes.answerInput(t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt);
    }
};

TEST_F(Thinning, KeepsTheMultiplesOfTheStep)
{
    // Rows 11 to 30 down to 5: step 19 / 5 = 3.8 -> 4; rows 12, 16, 20, 24
    // and 28 of the range stay, with every row outside it.
    answers({"11", "30", "5"});
    flx.ZEILENFILTER();
    QStringList expected;
    for (int r = 1; r <= 10; ++r)
        expected << QString::number(r);
    expected << "12" << "16" << "20" << "24" << "28";
    EXPECT_EQ(rig.column(1), expected);
}

TEST_F(Thinning, StepsZeroOneAndThree)
{
    struct Case {
        const char* first;
        const char* last;
        const char* count;
        QStringList kept;  // of rows 1 to 30
        bool refused;
    };
    auto all = [] {
        QStringList l;
        for (int r = 1; r <= 30; ++r)
            l << QString::number(r);
        return l;
    };
    QStringList step3;
    for (int r = 1; r <= 30; ++r)
        if (r < 3 || r > 12 || r % 3 == 0)
            step3 << QString::number(r);
    const Case cases[] = {
        // 1 / 2 = 0.5 rounds to the even 0: nothing is removed.
        {"5", "6", "2", all(), true},
        // A count that is no number leaves 0: no step.
        {"5", "6", "viele", all(), true},
        // 29 / 30 rounds to 1: every row is a multiple.
        {"1", "30", "30", all(), false},
        // Rows 3 to 12 down to 3: 9 / 3 = 3; rows 3, 6, 9 and 12 stay.
        {"3", "12", "3", step3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.last + " " + c.count);
        boxes.clear();
        SetUp();
        answers({c.first, c.last, c.count});
        if (c.refused)
            boxes.answer(vb::OK);
        flx.ZEILENFILTER();
        EXPECT_EQ(rig.column(1), c.kept);
        if (c.refused) {
            ASSERT_EQ(boxes.boxes().size(), 4);
            EXPECT_EQ(title(3), QStringLiteral("MSFlexGrid / Zeilenfilter"));
            EXPECT_TRUE(text(3).startsWith(QStringLiteral("Ungültige Angabe für die reduzierte Zeilenanzahl!")));
        } else {
            EXPECT_EQ(boxes.boxes().size(), 3);
        }
    }
}

TEST_F(Thinning, InvalidAnswersAskAgainOrEnd)
{
    // A first row that is no number: OK asks again; answers in the desk's
    // notation are rounded down.
    {
        LocaleSeparator comma(QLatin1Char(','));
        answers({"erste"});
        boxes.answer(vb::OK);
        answers({"2,7", "20,2", "2"});
        flx.ZEILENFILTER();
    }
    EXPECT_EQ(text(1), QStringLiteral("Ungültige Angabe für die Nummer der ersten Zeile!"));
    EXPECT_EQ(title(0), QStringLiteral("Zeilenfilter"));
    EXPECT_EQ(text(0), QStringLiteral("Erste Zeile: "));
    EXPECT_EQ(text(3), QStringLiteral("Letzte Zeile: "));
    EXPECT_EQ(text(4), QStringLiteral("Reduzierte Zeilenanzahl: "));
    // Rows 2 to 20 down to 2: step 18 / 2 = 9: rows 9 and 18 stay of the range.
    EXPECT_EQ(rig.column(1), QStringList({"1", "9", "18", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"}));

    // Cancel at an invalid last row ends without a change.
    SetUp();
    boxes.clear();
    answers({"1", nullptr});
    boxes.answer(vb::Cancel);
    flx.ZEILENFILTER();
    EXPECT_EQ(rig.column(1).size(), 30);
    EXPECT_EQ(text(2), QStringLiteral("Ungültige Angabe für die Nummer der letzten Zeile!"));
}

}  // namespace

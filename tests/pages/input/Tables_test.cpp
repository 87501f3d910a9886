// The tables of the input graphics page by method: the general data (112),
// the layer course (113) with its scroll bar, and the soil parameters
// (115), checked on the cells each hands to its table and on the sheet.

#include "InputPageTest.h"

#include "FigureScrollBar.h"
#include "clsTABELLE.h"

namespace {

using Rows = QList<QStringList>;

// Fixture that adds only the header helper to InputPageTest; each test fills a data set, loads the
// page and compares the texts that a table numbered 112, 113 or 115 receives, sometimes also the
// printed sheet.
class TablesTest : public InputPageTest {
protected:
    // Joins each row of table n's header (row 0 of cellTexts; row 1 is the body) with '|', so a
    // two-line header compares as two strings, e.g. "Seite|Schicht|Kote" and "Nr.|Nr.|[m]".
    static QStringList header(mdiESEITE1* page, int n)
    {
        QStringList lines;
        for (const QStringList& row : cellTexts(page, n, 0))
            lines << row.join(QLatin1Char('|'));
        return lines;
    }
};

// Each case is one calculation method (BVERF) with a number of supports; the header names the wall
// type and what is given, and the body lists only the rows that this combination shows.
TEST_F(TablesTest, GeneralDataByMethodAndSupports)
{
    const QString m = QStringLiteral("[m]"), none = QStringLiteral("[-]"), MN = QStringLiteral("[MNm{h,1}2]");
    const QString kN = QStringLiteral("[kN/m{h,1}2]");
    const QString strip = QStringLiteral("Streifenteilung mit {g,1}Dz{t,3}max ");
    // Each case's what string labels every failure message; supports is the number of E3 rows
    // inserted; header and body are the expected row 0 and row 1 of table 112.
    const struct {
        const char* what;
        General general;
        int supports;
        QStringList header;
        Rows body;
    } cases[] = {
        {"A: free wall, equal strips; the accuracy with its digits, the entered largest number of passes",
         {.BVERF = 0, .Z = -0.3f, .L = 8, .IT = 10, .STPA = 1, .E = 120, .EPS = 0.0001f, .DEZMAX = 0.2f, .NMAX = 30},
         0,
         {QStringLiteral("Freistehende Wand")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("-0.30"), m},
          {QStringLiteral("1. Annahme für die Wandlänge L"), QStringLiteral("8.00"), m},
          {QStringLiteral("Iterationsgenauigkeit {g,1}e für L"), QStringLiteral("0.0001"), m},
          {QStringLiteral("max. Anzahl der Iterationen für L"), QStringLiteral("30.00"), none},
          {QStringLiteral("Anzahl der Streifenunterteilungen"), QStringLiteral("10.00"), none},
          {QStringLiteral("Biegesteifigkeit EI"), QStringLiteral("120.00"), MN}}},
        {"A: adapted strips, no EI",
         {.BVERF = 0, .Z = 0, .L = 8, .IT = 10, .STPA = 0, .E = 0, .EPS = 0.005f, .DEZMAX = 0.25f, .NMAX = 20},
         0,
         {QStringLiteral("Freistehende Wand")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("1. Annahme für die Wandlänge L"), QStringLiteral("8.00"), m},
          {QStringLiteral("Iterationsgenauigkeit {g,1}e für L"), QStringLiteral("0.005"), m},
          {QStringLiteral("max. Anzahl der Iterationen für L"), QStringLiteral("20.00"), none},
          {strip, QStringLiteral("0.25"), m}}},
        {"B: one support, no degree of fixity",
         {.BVERF = 0, .Z = 0, .L = 9.5f, .IT = 10, .STPA = 1, .E = 50, .DEZMAX = 0.1f},
         1,
         {QStringLiteral("Einfach gestützte Wand"), QStringLiteral("Vorgegeben: Wandlänge L")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("Wandlänge L"), QStringLiteral("9.50"), m},
          {strip, QStringLiteral("0.10"), m},
          {QStringLiteral("Biegesteifigkeit EI"), QStringLiteral("50.00"), MN}}},
        {"C: one support, degree of fixity 0.5",
         {.BVERF = 0, .Z = 0, .L = 9.5f, .IT = 10, .STPA = 1, .E = 0, .KA = 0.5f, .EPS = 0.01f, .DEZMAX = 0.1f},
         1,
         {QStringLiteral("Einfach gestützte Wand"), QStringLiteral("Vorgegeben: Einspannungsgrad {g,1}k")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("1. Annahme für die Wandlänge L"), QStringLiteral("9.50"), m},
          {QStringLiteral("Einspannungsgrad {g,1}k"), QStringLiteral("0.50"), none},
          {QStringLiteral("Iterationsgenauigkeit {g,1}e für L"), QStringLiteral("0.01"), m},
          {strip, QStringLiteral("0.10"), m}}},
        {"D: three supports; EI shown even when 0, the degree of fixity never",
         {.BVERF = 0, .Z = 0, .L = 12, .IT = 24, .STPA = 1, .E = 0, .KA = 0.5f},
         3,
         {QStringLiteral("Zwei- oder mehrfach gestützte Wand"), QStringLiteral("Vorgegeben: Wandlänge L")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("Wandlänge L"), QStringLiteral("12.00"), m},
          {QStringLiteral("Anzahl der Wandabschnitte"), QStringLiteral("24.00"), none},
          {QStringLiteral("Biegesteifigkeit EI"), QStringLiteral("0.00"), MN}}},
        // The given displacements keep the digits they were given with.
        {"E: given displacements",
         {.BVERF = 1, .Z = 0, .L = 10, .IT = 20, .IZ = 2, .E = 0},
         0,
         {QStringLiteral("Vorgegebene Verschiebungen")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("Wandlänge L"), QStringLiteral("10.00"), m},
          {QStringLiteral("Anzahl der Wandabschnitte"), QStringLiteral("20.00"), none},
          {QStringLiteral("Anzahl der Zeitschritte"), QStringLiteral("2.00"), none},
          {QStringLiteral("Parallelverschiebung u"), QStringLiteral("0.02"), m},
          {QStringLiteral("Drehpunkt z"), QStringLiteral("7.50"), m},
          {QStringLiteral("Drehwinkel"), QStringLiteral("0.25"), QStringLiteral("[°]")},
          {QStringLiteral("Durchbiegung f"), QStringLiteral("0.012"), m}}},
        {"F: displacement-dependent loads; the relative accuracy without unit",
         {.BVERF = 2, .Z = 0, .L = 10, .IT = 20, .IZ = 3, .E = 75, .EPS = 0.0005f, .NMAX = 40},
         0,
         {QStringLiteral("Verschiebungsabhängige Belastungen")},
         {{QStringLiteral("Kote Wandkopf"), QStringLiteral("0.00"), m},
          {QStringLiteral("Wandlänge L"), QStringLiteral("10.00"), m},
          {QStringLiteral("Anzahl der Wandabschnitte"), QStringLiteral("20.00"), none},
          {QStringLiteral("Anzahl der Zeitschritte"), QStringLiteral("3.00"), none},
          {QStringLiteral("Iterationsgenauigkeit {g,1}e"), QStringLiteral("0.0005"), none},
          {QStringLiteral("max. Anzahl der Iterationen"), QStringLiteral("40.00"), none},
          {QStringLiteral("Biegesteifigkeit EI"), QStringLiteral("75.00"), MN},
          // Surcharges at the step shown (1): the left one of step 0, the
          // right one only from step 2 on.
          {QStringLiteral("Auflast p auf linker Seite"), QStringLiteral("12.50"), kN},
          {QStringLiteral("Auflast p auf rechter Seite"), QStringLiteral("0.00"), kN}}},
    };
    // Every case makes a fresh TestDatabase current and loads a fresh page into its own host, so
    // no rows or page state carry over from one case to the next.
    for (const auto& c : cases) {
        TestDatabase local;
        currentDataSet(local);
        // AKTIZ 1 is the step that case F's surcharges are read at.
        local.insert(QStringLiteral("A1"), {{"ID", 1}, {"AKTIZ", 1}});
        const General& g = c.general;
        // Fields a case leaves out go in through orNull; case B sets no KA and expects no
        // degree-of-fixity row, while case D sets KA 0.5 and still expects none because it has
        // three supports.
        local.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", g.BVERF}, {"Z", g.Z}, {"L", g.L}, {"IT", g.IT},
                                            {"IZ", g.IZ}, {"STPA", g.STPA}, {"E", g.E}, {"KA", orNull(g.KA)},
                                            {"EPS", orNull(g.EPS)}, {"DEZMAX", orNull(g.DEZMAX)},
                                            {"NMAX", orNull(g.NMAX)}});
        // Supports spread over the middle sections, so that no box comes.
        for (int i = 0; i < c.supports; ++i)
            local.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 0}, {"I1", i}, {"Z", 4.0 + 2 * i}});
        // The E8 and E9 rows go into every case, but only case E lists the E8 values (0.02, 7.50,
        // 0.25, 0.012) and only case F the surcharges; the other methods must leave them out.
        local.insert(QStringLiteral("E8"), {{"ID", 1}, {"U", 0.02}, {"Z", 7.5}, {"DEAL", 0.25}, {"PAU", 0.012}});
        // Left side (K 1) from step 0 with 12.5: at the shown step 1 it appears as 12.50.
        local.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", 0}, {"K", 1}, {"SP", 12.5}});
        // Right side from step 2 only, which is after the shown step 1, so case F expects 0.00 on
        // the right.
        local.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", 2}, {"K", 2}, {"SP", 30}});
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        EXPECT_EQ(header(page, 112), c.header) << c.what;
        EXPECT_EQ(cellTexts(page, 112, 1), c.body) << c.what;
    }
}

// BVERF 7 matches no case: the page hands table 112 no cells at all, and nothing is printed in its
// area.
TEST_F(TablesTest, GeneralDataOfAnUnknownMethodLeaveTheBoxEmpty)
{
    general({.BVERF = 7});
    mdiESEITE1* page = load();
    EXPECT_EQ(page->cells(112, 0), nullptr);
    auto paper = print(page);
    EXPECT_TRUE(textsOf(*paper, printedArea(page, 112)).isEmpty());
}

TEST_F(TablesTest, GeneralDataOnPaperWithTheirTitle)
{
    general({.BVERF = 0, .Z = 0, .L = 8, .IT = 10, .STPA = 1, .E = 120, .EPS = 0.0001f, .NMAX = 30});
    mdiESEITE1* page = load();
    auto paper = print(page);
    const QStringList t = textsOf(*paper, printedArea(page, 112));
    EXPECT_TRUE(t.contains(QStringLiteral("Allgemeine Daten")));
    EXPECT_TRUE(t.contains(QStringLiteral("Freistehende Wand")));
    // The accuracy keeps its four decimals (0.0001), while L is printed with two (8.00).
    EXPECT_TRUE(t.contains(QStringLiteral("0.0001")));
    EXPECT_TRUE(t.contains(QStringLiteral("8.00")));
    // The table block at its box plus the print offsets (5, 7.5) and the
    // margins (3 left, 16 above).
    const Area a = printedArea(page, 112);
    // Several boxes may be drawn, so only one of them needs to start at the area's corner plus the
    // margins; the 1e-3 tolerance absorbs float rounding.
    const QList<DrawOp> frames = paper->ops(DrawOp::Type::Box);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const DrawOp& op) {
        return std::abs(op.x1 - (a.left + 3)) < 1e-3 && std::abs(op.y1 - (a.top + 16)) < 1e-3;
    }));
}

// Method 0 without time steps: the rows are listed only when a side has more than one layer; one
// layer per side, or none, gives a single row of three dashes.
TEST_F(TablesTest, LayerCourseOfGivenLoads)
{
    const struct {
        const char* what;
        QList<QPair<int, double>> rows;  // (side, z)
        Rows body;
    } cases[] = {
        {"one row on each side: not listed", {{1, 0}, {2, 0}}, {{"-", "-", "-"}}},
        {"no rows", {}, {{"-", "-", "-"}}},
        {"two rows on one side alone", {{1, 0}, {1, 2.5}}, {{"1", "0", "0"}, {"1", "1", "2.5"}}},
        {"two left, one right", {{1, 0}, {1, -0.3}, {2, 1}},
         {{"1", "0", "0"}, {"1", "1", "-0.3"}, {"2", "0", "1"}}},
    };
    for (const auto& c : cases) {
        TestDatabase local;
        currentDataSet(local);
        local.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 0}, {"Z", 0}, {"L", 10}, {"IT", 10}, {"STPA", 1}});
        // Indexed by side K (1 or 2; index 0 stays unused), this numbers each side's layers I1
        // from 0 in insert order, e.g. {1, 0}, {1, 2.5} become layers 0 and 1 of side 1.
        int next[3] = {0, 0, 0};
        for (const auto& [k, z] : c.rows)
            local.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", 0}, {"K", k}, {"I1", next[k]++}, {"BNR", 1}, {"Z", z}});
        FakePageHost h;
        mdiESEITE1* page = loadIn(h);
        // Without time steps the header has three columns; the step column comes in only with the
        // time-step method.
        EXPECT_EQ(header(page, 113), (QStringList{QStringLiteral("Seite|Schicht|Kote"), QStringLiteral("Nr.|Nr.|[m]")}))
            << c.what;
        EXPECT_EQ(cellTexts(page, 113, 1), c.body) << c.what;
    }
}

TEST_F(TablesTest, LayerCourseWithTimeStepsPerSide)
{
    // Step shown 2: the left side's latest rows are those of step 1, the
    // right side's those of step 2.
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 3});
    shownStep(2);
    // The first three arguments read as step, side and level: the left side has rows at steps 0
    // and 1, the right side at steps 0, 2 and 3.
    layer(0, 1, 0, 1);
    layer(1, 1, 0, 1);
    layer(1, 1, 2.5, 2);
    layer(0, 2, 0, 1);
    layer(2, 2, 4, 2);
    // This step 3 row lies beyond the shown step 2 and must not be listed.
    layer(3, 2, 6, 2);
    mdiESEITE1* page = load();
    EXPECT_EQ(header(page, 113),
              (QStringList{QStringLiteral("Z.sch.|Seite|Schicht|Kote"), QStringLiteral("Nr.|Nr.|Nr.|[m]")}));
    // The single right row of step 2 is listed beside the two left rows of step 1; the 0 for each
    // side is the layer number, restarting per side.
    EXPECT_EQ(cellTexts(page, 113, 1), (Rows{{"1", "1", "0", "0"}, {"1", "1", "1", "2.5"}, {"2", "2", "0", "4"}}));
    auto paper = print(page);
    const QStringList t = textsOf(*paper, printedArea(page, 113));
    EXPECT_TRUE(t.contains(QStringLiteral("Schichtenverlauf")));
    // The cells hold 2.5 and 4, but the sheet prints them with two decimals.
    EXPECT_TRUE(t.contains(QStringLiteral("2.50")));
    EXPECT_TRUE(t.contains(QStringLiteral("4.00")));

    // Nothing up to the step shown: one row of four dashes.
    shownStep(0);
    // With step 0 shown and its rows deleted, no row up to the shown step remains; the page
    // redraws 111 and then 113 before the cells are read again.
    db.connection()->execute(QStringLiteral("DELETE FROM E4 WHERE I0 = 0"));
    page->BILD(111);
    page->BILD(113);
    // The dash row keeps the four columns of the time-step header.
    EXPECT_EQ(cellTexts(page, 113, 1), (Rows{{"-", "-", "-", "-"}}));
}

TEST_F(TablesTest, ManyLayersScrollOnScreenAndPrintTheWindowOfTheBar)
{
    general({.BVERF = 1, .Z = 0, .L = 30, .IT = 10});
    // Thirty layers on each side at levels 0 to 29 give 60 rows, more than the box shows at once,
    // so the scroll bar must appear.
    for (int i = 0; i < 30; ++i) {
        layer(0, 1, i, 1);
        layer(0, 2, i, 1);
    }
    mdiESEITE1* page = load();
    FigureScrollBar* scrollBar = page->vscBILD(113);
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_TRUE(scrollBar->Visible());
    // Before any scrolling the window starts at 0.
    EXPECT_EQ(page->TABELLE(113)->EEZ(), 0);
    scrollBar->setValue(scrollBar->Max());  // redraws the table from the scrollBar's place
    const int first = page->TABELLE(113)->EEZ();
    EXPECT_GT(first, 0);
    // The 60 rows of both sides make the expected 59 one below their count, with the bar at its
    // end.
    EXPECT_EQ(page->TABELLE(113)->ELZ(), 59);
    auto paper = print(page);
    // 29.00 is the deepest level and 0.00 the first; with the bar at its end only the deepest must
    // reach the sheet, since printing follows the bar's place.
    EXPECT_TRUE(textsOf(*paper, printedArea(page, 113)).contains(QStringLiteral("29.00")));
    EXPECT_FALSE(textsOf(*paper, printedArea(page, 113)).contains(QStringLiteral("0.00")))
        << "the printed window starts at the bar's place";
}

TEST_F(TablesTest, SoilParametersOneLinePerSoilNumber)
{
    general({.BVERF = 1, .Z = 0, .L = 10, .IT = 10});
    // Only soils 1 and 3 are stored; soil 3 sets just PH, so its other fifteen values stay Null.
    soil(1, {{"GAO", 19}, {"GAU", 11}, {"C", 5}, {"PH", 32.5}, {"KAGA", 0.28}, {"KAV", 0.28}, {"KAC", 1.06},
             {"KPGA", 4.5}, {"KPV", 4.5}, {"KPC", 4.24}, {"BA", 1}, {"CA", 2}, {"BP", 1.5}, {"CP", 2.5},
             {"USAF", 0.0012}, {"USPF", 0.02}});
    soil(3, {{"PH", 27.5}});
    mdiESEITE1* page = load();
    const Rows body = cellTexts(page, 115, 1);
    // The lines run from 0 up to the highest stored soil number, so the unstored soils 0 and 2 get
    // lines as well.
    ASSERT_EQ(body.size(), 4) << "soils 0 to 3";
    // Each line is the soil number plus 16 empty cells, one for each value column.
    EXPECT_EQ(body[0], (QStringList{"0"} << QStringList(16, QString())));
    EXPECT_EQ(body[2], (QStringList{"2"} << QStringList(16, QString())));
    EXPECT_EQ(body[3][0], QStringLiteral("3"));
    // Column 4 is the friction angle (header {g,1}f); the cell holds the value as stored, 27.5,
    // without padding digits.
    EXPECT_EQ(body[3][4], QStringLiteral("27.5"));
    EXPECT_EQ(body[3][1], QString()) << "a Null value leaves its cell empty";
    const QList<QStringList> head = cellTexts(page, 115, 0);
    ASSERT_EQ(head.size(), 2);
    EXPECT_EQ(head[0][4], QStringLiteral("{g,1}f"));
    // The unit weights in the unit the calculation takes them in (the
    // earth pressure is their product with a depth, in kN/m²).
    EXPECT_EQ(head[1][1], QStringLiteral("[kN/m³]"));
    EXPECT_EQ(head[1][2], QStringLiteral("[kN/m³]"));

    auto paper = print(page);
    const QStringList t = textsOf(*paper, printedArea(page, 115));
    EXPECT_TRUE(t.contains(QStringLiteral("Bodenkennwerte")));
    // On paper each column has its own digits: PH 32.5 as 32.50, KPGA 4.5 as 4.500, KAGA 0.28 as
    // 0.280, GAO 19 as 19.00, USAF 0.0012 unchanged.
    for (const char* shown : {"32.50", "4.500", "0.0012", "19.00", "0.280"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(shown))) << shown;
    // Exactly the two unit-weight columns carry this unit on the sheet.
    EXPECT_EQ(t.count(QStringLiteral("[kN/m³]")), 2) << "printed";
}

TEST_F(TablesTest, SoilParametersWithoutSoils)
{
    general({.BVERF = 2, .Z = 0, .L = 10, .IT = 10, .IZ = 1});
    mdiESEITE1* page = load();
    // With no soils stored, the table still has one line, for soil 0, with all 16 cells empty.
    EXPECT_EQ(cellTexts(page, 115, 1), (Rows{QStringList{"0"} << QStringList(16, QString())}));
}

}  // namespace

// Page tables: header spans, rules, cell placement, paging by the scroll
// bar, statistics and legend symbols. Positions are worked out by hand from
// the block layout (2 * ERZ + EZH + (lines - 1) * EZH * EZA) with the
// recording surface's Arial 8 (1.6 mm per character, EZH = 3.2 mm).

#include "Colors.h"
#include "FigureScrollBar.h"
#include "RecordingSurface.h"
#include "RuntimeError.h"
#include "ScriptedDialogs.h"
#include "Variant.h"
#include "clsTABELLE.h"

#include <gtest/gtest.h>

namespace {

using Cells = clsTABELLE::Cells;
using List = clsTABELLE::List;

Cells cells(int columns, int rows)
{
    return Cells(0, columns - 1, 0, rows - 1);
}

List numbers(std::initializer_list<double> values)
{
    List out;
    for (double v : values)
        out.append(Variant(v));
    return out;
}

// Cells "r0", "r1", ... in column 0 of a data part, columns 1 and 2 empty.
Cells rowsNamed(int rows)
{
    Cells x = cells(3, rows);
    for (int r = 0; r < rows; ++r)
        x(0, r) = Variant(QStringLiteral("r%1").arg(r));
    return x;
}

bool sameLine(const DrawOp& op, double x1, double y1, double x2, double y2)
{
    auto eq = [](double a, double b) { return std::fabs(a - b) < 1e-4; };
    return (eq(op.x1, x1) && eq(op.y1, y1) && eq(op.x2, x2) && eq(op.y2, y2))
        || (eq(op.x1, x2) && eq(op.y1, y2) && eq(op.x2, x1) && eq(op.y2, y1));
}

}  // namespace

class TabelleTest : public ScriptedTest {
protected:
    RecordingSurface surface{150, 60};
    clsTABELLE t;

    void SetUp() override
    {
        surface.setScaleMode(scalemode::Millimetre);
        surface.setName(QStringLiteral("picBILD12"));
        t.EOBJEKT(&surface);
        t.ELSB(numbers({20, 30, 25}));
        t.ELA(numbers({0, 0, 0}));
        t.ELFORMAT(QStringList{QString(), QString(), QString()});
    }
    QList<DrawOp> texts() const { return surface.ops(DrawOp::Type::Text); }
    QStringList firstColumn() const
    {
        QStringList out;
        for (const DrawOp& op : texts())
            if (op.text.startsWith(QLatin1Char('r')))
                out << op.text;
        return out;
    }
};

TEST_F(TabelleTest, HeaderCaptionsSpanBoundariesWithoutRules)
{
    t.ELGIT(numbers({1, 2, 0}));
    t.ELGITLEER(numbers({1, 0}));
    Cells h = cells(3, 2);
    h(0, 0) = Variant("AB");  // spans columns 0 and 1 in line 0
    h(1, 0) = Variant("never");
    h(2, 0) = Variant("C");
    h(0, 1) = Variant("a");
    h(1, 1) = Variant("b");
    h(2, 1) = Variant("c");
    t.TABELLE(h);

    // Two lines: 2 * 1.5 + 3.2 + 3.2 = 9.4 high, from (2.5, 2.5), 75 wide.
    const QList<DrawOp> drawnBoxes = surface.ops(DrawOp::Type::Box);
    ASSERT_EQ(drawnBoxes.size(), 2);
    EXPECT_TRUE(sameLine(drawnBoxes[0], 2.5, 2.5, 77.5, 11.9));
    EXPECT_TRUE(sameLine(drawnBoxes[1], 2, 2, 78, 12.4));
    const QList<DrawOp> l = surface.ops(DrawOp::Type::Line);
    ASSERT_EQ(l.size(), 3);
    // The first rule starts 1 * EZH + ERZ + 1 below the top and runs to the
    // lower frame line; the second is double.
    EXPECT_TRUE(sameLine(l[0], 22.5, 8.2, 22.5, 11.9));
    EXPECT_TRUE(sameLine(l[1], 52.5, 2.5, 52.5, 11.9));
    EXPECT_TRUE(sameLine(l[2], 53, 2.5, 53, 11.9));

    const QList<DrawOp> tx = texts();
    QStringList shown;
    for (const DrawOp& op : tx)
        shown << op.text;
    EXPECT_EQ(shown, (QStringList{"AB", "C", "a", "b", "c"}));
    // "AB" centred over both columns (27.5) and on 1.5 mm above the base
    // line 7.2.
    EXPECT_NEAR(tx[0].x1, 27.5 - 1.6, 1e-4);
    EXPECT_NEAR(tx[0].y1, 5.7 - 1.6, 1e-4);
    EXPECT_NEAR(tx[2].x1, 12.5 - 0.8, 1e-4);
    EXPECT_NEAR(tx[2].y1, 8.9 - 1.6, 1e-4);
    EXPECT_NEAR(t.HOEHE(), 9.4, 1e-4);
}

TEST_F(TabelleTest, ListsAndPartsInTheirOrder)
{
    // Rules set before the widths are lost.
    clsTABELLE u;
    u.EOBJEKT(&surface);
    u.ELGIT(numbers({1, 1, 1}));
    u.ELSB(numbers({20, 30}));
    EXPECT_TRUE(u.ELGIT()->at(0).isEmpty());
    EXPECT_EQ(u.ELGITLEER()->size(), 1);
    EXPECT_EQ(u.HOEHE(), 0.0f);

    // The line height is fixed by the first part, in the font then in use.
    u.ELA(numbers({0, 0}));
    u.ELFORMAT(QStringList{QString(), QString()});
    Cells h = cells(2, 1);
    u.TABELLE(h, 3);  // any other position draws a header
    EXPECT_FLOAT_EQ(u.EZH(), 3.2f);
    u.SCHRIFTEINSTELLUNGEN(QString(), 12, true);
    Cells d = cells(2, 2);
    u.TABELLE(d, 1);
    EXPECT_FLOAT_EQ(u.EZH(), 3.2f);
    EXPECT_NEAR(u.HOEHE(), 6.2 + 9.4, 1e-4);

    // Only as many columns as there are widths.
    surface.clearLog();
    Cells wide = cells(4, 1);
    for (int i = 0; i < 4; ++i)
        wide(i, 0) = Variant(QStringLiteral("c%1").arg(i));
    u.TABELLE(wide);
    EXPECT_EQ(surface.texts(), (QStringList{"c0", "c1"}));
}

TEST_F(TabelleTest, WithoutColumnWidthsTheTableSaysSoAndDrawsNothing)
{
    clsTABELLE u;
    u.EOBJEKT(&surface);
    boxes.answer(vb::OK);
    Cells h = cells(1, 1);
    u.TABELLE(h);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), QStringLiteral("Angabe der Spaltenbreiten in Objekt picBILD12 fehlt !"));
    EXPECT_EQ(title(0), QStringLiteral("Tabelle"));
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(TabelleTest, CellsAlignedAndFormatted)
{
    t.ELA(List{Variant(), Variant(2.0), Variant(3.0)});
    t.ELFORMAT(QStringList{QString(), QStringLiteral("0.00"), QStringLiteral("#0.00")});
    Cells h = cells(3, 1);
    t.TABELLE(h);
    surface.clearLog();
    Cells d = cells(3, 2);
    d(0, 0) = Variant("left");
    d(1, 0) = Variant(1.005);
    d(2, 0) = Variant(12.34);
    d(0, 1) = Variant("n.b.");
    d(1, 1) = Variant("-");
    d(2, 1) = Variant(1.5);
    t.TABELLE(d, 1);
    const QList<DrawOp> tx = texts();
    ASSERT_EQ(tx.size(), 6);
    // Base line of row 0: 2.5 + 6.2 + 1.5 + 3.2 = 13.4; texts centred on 12.4.
    EXPECT_EQ(tx[0].text, QStringLiteral("left"));
    EXPECT_NEAR(tx[0].x1, 2.5 + 1.5, 1e-4);  // an empty alignment is left
    EXPECT_NEAR(tx[0].y1, 12.4 - 1.6, 1e-4);
    EXPECT_EQ(tx[1].text, QStringLiteral("1.01"));
    EXPECT_NEAR(tx[1].x1, 52.5 - 1.5 - 6.4, 1e-4);  // right-aligned
    // Decimal alignment in a 25 mm column from 52.5 with "#0.00": the point's
    // right edge at 52.5 + 12.5 + 0.5 * 11 / 5 = 66.1 for both numbers.
    EXPECT_EQ(tx[2].text, QStringLiteral("12.34"));
    EXPECT_NEAR(tx[2].x1 + 3 * 1.6, 66.1, 1e-4);
    EXPECT_EQ(tx[3].text, QStringLiteral("n.b."));
    EXPECT_EQ(tx[4].text, QStringLiteral("-"));  // not a number: unchanged
    EXPECT_EQ(tx[5].text, QStringLiteral("1.50"));
    EXPECT_NEAR(tx[5].x1 + 2 * 1.6, 66.1, 1e-4);
    EXPECT_NEAR(tx[5].y1, 12.4 + 3.2 - 1.6, 1e-4);

    // Under a decimal comma the columns line up on the comma, as they do on
    // the point; a text without the locale's separator ("n.b." has only
    // points) starts where the separator's right edge would be.
    VbLocale::setDecimalSeparator(QChar(','));
    surface.clearLog();
    Cells c = d;
    c(0, 0) = Variant("n.b.");
    t.ELA(List{Variant(3.0), Variant(2.0), Variant(3.0)});
    t.ELFORMAT(QStringList{QStringLiteral("#0.00"), QStringLiteral("0.00"), QStringLiteral("#0.00")});
    t.TABELLE(c, 1);
    VbLocale::setDecimalSeparator(QChar('.'));
    ASSERT_EQ(texts().size(), 6);
    EXPECT_EQ(texts()[2].text, QStringLiteral("12,34"));
    EXPECT_NEAR(texts()[2].x1 + 3 * 1.6, 66.1, 1e-4);
    EXPECT_EQ(texts()[5].text, QStringLiteral("1,50"));
    EXPECT_NEAR(texts()[5].x1 + 2 * 1.6, 66.1, 1e-4);
    // Column 0 from 2.5, 20 mm wide: 2.5 + 10 + 0.5 * 8.5 / 5 = 13.35.
    EXPECT_EQ(texts()[0].text, QStringLiteral("n.b."));
    EXPECT_NEAR(texts()[0].x1, 13.35, 1e-4);
    t.ELA(List{Variant(), Variant(2.0), Variant(3.0)});
    t.ELFORMAT(QStringList{QString(), QStringLiteral("0.00"), QStringLiteral("#0.00")});

    // Alignment 4 draws nothing; an empty format with decimal alignment and
    // a Null cell fail to the caller.
    surface.clearLog();
    t.ELA(numbers({4, 0, 0}));
    t.TABELLE(d, 1);
    EXPECT_EQ(texts().size(), 4);
    t.ELA(numbers({3, 0, 0}));
    EXPECT_THROW(t.TABELLE(d, 1), RuntimeError);
    t.ELA(numbers({0, 0, 0}));
    d(1, 1) = Variant::null();
    EXPECT_THROW(t.TABELLE(d, 1), RuntimeError);
}

TEST_F(TabelleTest, RowsPagedByTheScrollBarOnScreenAndOnPaper)
{
    FigureScrollBar bar;
    bar.setVisible(false);
    t.EYBALKEN(&bar);
    Cells h = cells(3, 1);
    t.TABELLE(h);
    // 20 rows do not fit into 60 mm: the bar is placed right of the table
    // and rows 0..13 are drawn (base lines from 13.4 in steps of 3.2 up to
    // 57.5).
    Cells d = rowsNamed(20);
    t.TABELLE(d, 1);
    EXPECT_TRUE(bar.Visible());
    EXPECT_NEAR(bar.Top(), 2.5 + 6.2 + 0.5, 1e-5);
    EXPECT_NEAR(bar.Left(), 2.5 + 75 + 1.5, 1e-5);
    EXPECT_DOUBLE_EQ(bar.Width(), 5);
    EXPECT_NEAR(bar.Height(), 60 - 9.2 - 2.5, 1e-5);
    EXPECT_EQ(bar.Max(), 10000);
    EXPECT_EQ(bar.LargeChange(), 2000);
    EXPECT_EQ(bar.SmallChange(), 300);
    EXPECT_EQ(t.EEZ(), 0);
    EXPECT_EQ(t.ELZ(), 13);
    EXPECT_EQ(firstColumn().size(), 14);

    struct Case {
        int value;
        int first, last;
    };
    for (const Case& c : {Case{10000, 6, 19}, Case{5000, 3, 16}}) {
        bar.setValue(c.value);
        surface.clearLog();
        t.TABELLE(d, 1);
        EXPECT_EQ(t.EEZ(), c.first) << c.value;
        EXPECT_EQ(t.ELZ(), c.last) << c.value;
        EXPECT_EQ(firstColumn().first(), QStringLiteral("r%1").arg(c.first));
        // The row's base line counts from the window's first row.
        EXPECT_NEAR(texts()[0].y1, 13.4 - 1 - 1.6, 1e-4);
    }

    // The printer prints the window the bar shows, measured against the
    // bar's height: from 2 * 1.5 + 3.2 = 6.2 to 48.3, rows 3..16 again.
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    paper.setScaleMode(scalemode::Millimetre);
    clsTABELLE p;
    p.EOBJEKT(&paper);
    p.ELSB(numbers({20, 30, 25}));
    p.ELA(numbers({0, 0, 0}));
    p.ELFORMAT(QStringList{QString(), QString(), QString()});
    p.EYBALKEN(&bar);
    p.TABELLE(h);
    p.TABELLE(d, 1);
    EXPECT_EQ(p.EEZ(), 3);
    EXPECT_EQ(p.ELZ(), 16);
    EXPECT_NEAR(p.HOEHE(), 6.2 + 3 + 3.2 + 13 * 3.2, 1e-4);
    // With the bar hidden, all rows.
    bar.setVisible(false);
    p.TABELLE(d, 1);
    EXPECT_EQ(p.EEZ(), 0);
    EXPECT_EQ(p.ELZ(), 19);

    // Fewer rows at a scroll value other than 0: all rows from row 0, the
    // bar stays where it is.
    bar.setVisible(true);
    Cells few = rowsNamed(5);
    surface.clearLog();
    t.TABELLE(few, 1);
    EXPECT_EQ(t.EEZ(), 0);
    EXPECT_EQ(t.ELZ(), 4);
    EXPECT_TRUE(bar.Visible());
    // At value 0 rows that fit hide the bar.
    bar.setValue(0);
    t.TABELLE(few, 1);
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(t.ELZ(), 4);
}

TEST_F(TabelleTest, StatisticsOfAllDataRows)
{
    t.ELMW(numbers({0, 1, 1}));
    t.ELFORMAT(QStringList{QString(), QStringLiteral("0.00"), QStringLiteral("0.00")});
    Cells h = cells(3, 1);
    t.TABELLE(h);
    // Column 1: 2, 4, 6: mean 4, sample standard deviation
    // sqrt((4 + 16 + 36 - 3 * 16) / 2) = 2, coefficient 0.5. Column 2 holds
    // a 0: "-" everywhere.
    Cells d = cells(3, 3);
    d(1, 0) = Variant(2.0), d(1, 1) = Variant(4.0), d(1, 2) = Variant(6.0);
    d(2, 0) = Variant(1.0), d(2, 1) = Variant(0.0), d(2, 2) = Variant(3.0);
    t.TABELLE(d, 1);
    EXPECT_FLOAT_EQ(t.MITTELWERT()[1].toSingle(), 4);
    EXPECT_FLOAT_EQ(t.STANDARDABWEICHUNG()[1].toSingle(), 2);
    EXPECT_FLOAT_EQ(t.VARIATIONSKOEFFIZIENT()[1].toSingle(), 0.5f);
    EXPECT_EQ(t.MITTELWERT()[2].toString(), QStringLiteral("-"));
    EXPECT_TRUE(t.MITTELWERT()[0].isEmpty());

    surface.clearLog();
    Cells s = cells(3, 3);
    s(0, 0) = Variant("MW");
    t.TABELLE(s, 2);
    EXPECT_FLOAT_EQ(s(1, 0).toSingle(), 4);
    EXPECT_FLOAT_EQ(s(1, 2).toSingle(), 0.5f);
    EXPECT_EQ(s(2, 1).toString(), QStringLiteral("-"));
    EXPECT_EQ(surface.texts(), (QStringList{"MW", "4.00", "-", "2.00", "-", "0.50", "-"}));
    // Its frame 1 mm below the data block: 2.5 + 6.2 + 12.6 + 1.
    EXPECT_NEAR(surface.ops(DrawOp::Type::Box)[0].y1, 22.3, 1e-4);

    // One data row: deviation and coefficient 0. A zero mean fails.
    float mean = 0, sd = 0, cv = 0;
    clsTABELLE::STATISTIK({5}, mean, sd, cv);
    EXPECT_EQ(mean, 5);
    EXPECT_EQ(sd, 0);
    EXPECT_EQ(cv, 0);
    EXPECT_THROW(clsTABELLE::STATISTIK({1, -1}, mean, sd, cv), RuntimeError);
}

TEST_F(TabelleTest, LegendSymbolsInTheirOwnColours)
{
    t.ELFORMAT(QStringList{QStringLiteral("SYMBOL"), QString(), QString()});
    Cells h = cells(3, 1);
    t.TABELLE(h);
    surface.setForeColor(colors::qbColor(4));
    surface.setFillStyle(fillstyle::Solid);
    surface.clearLog();
    Cells d = cells(3, 4);
    d(0, 0) = Variant(3.0);
    d(0, 1) = Variant(4.0);
    d(0, 2) = Variant(8.0);   // no symbol
    // d(0, 3) empty: symbol 0
    t.TABELLE(d, 1);
    const QList<DrawOp> c = surface.ops(DrawOp::Type::Circle);
    ASSERT_EQ(c.size(), 2);
    // Centred in the column, half a line above the base line 13.4.
    EXPECT_NEAR(c[0].x1, 12.5, 1e-4);
    EXPECT_NEAR(c[0].y1, 13.4 - 1.6, 1e-4);
    EXPECT_EQ(c[0].color, colors::rgb(255, 0, 0));
    EXPECT_EQ(c[0].fillStyle, fillstyle::Solid);
    // After symbol 3 the fill is transparent, so symbol 4 is an outline.
    EXPECT_EQ(c[1].color, colors::rgb(255, 0, 255));
    EXPECT_EQ(c[1].fillStyle, fillstyle::Transparent);
    EXPECT_EQ(surface.FillColor(), colors::Black);
    int crossStrokes = 0;
    for (const DrawOp& op : surface.ops(DrawOp::Type::Line))
        if (op.color == colors::rgb(0, 0, 255))
            ++crossStrokes;
    EXPECT_EQ(crossStrokes, 4);
    EXPECT_EQ(surface.ForeColor(), colors::qbColor(4));
}

TEST_F(TabelleTest, TitleAndFootnote)
{
    t.EYDO(10);
    t.TITEL(Variant("Allgemeine Daten"));
    Cells h = cells(3, 1);
    t.TABELLE(h);
    Cells d = rowsNamed(2);
    t.TABELLE(d, 1);
    t.TITEL(Variant("Allgemeine Daten"));
    t.FUSSNOTE(Variant("{g,1}a = 1"));
    const QList<DrawOp> tx = texts();
    // The title's foot at 12.5 - 1.5 - 1.5, before and after the parts.
    EXPECT_NEAR(tx[0].y1, 9.5 - 3.2, 1e-4);
    EXPECT_NEAR(tx[0].x1, 2.5, 1e-4);
    int titles = 0;
    for (const DrawOp& op : tx)
        if (op.text == QStringLiteral("Allgemeine Daten")) {
            ++titles;
            EXPECT_NEAR(op.y1, 9.5 - 3.2, 1e-4);
        }
    EXPECT_EQ(titles, 2);
    // The footnote 1.5 below the data block (6.2 + 9.4 high), Greek raised
    // like the diagrams'.
    const DrawOp& alpha = tx[tx.size() - 2];
    EXPECT_EQ(alpha.shown, QStringLiteral("α"));
    EXPECT_NEAR(alpha.x1, 4, 1e-4);
    EXPECT_NEAR(alpha.y1, 12.5 + 6.2 + 9.4 + 1.5 + 1.5 - 0.32, 1e-4);
}

// The tables of result pages 2 and 3, each as one case table over the four
// data sets of BeddingFixture.h (the expected rows are worked out there):
// header, rows as printed, title.

#include "BeddingFixture.h"
#include "PrintedSheet.h"

namespace {

struct TableCase {
    const char* what;
    BeddingTest::Writer write;
    QStringList header;  // lines joined by "|"
    Rows rows;
    const char* title;   // "" no title
};

QStringList split(const char* line) { return QString::fromUtf8(line).split(QLatin1Char('|')); }
Rows rowsOf(std::initializer_list<const char*> lines)
{
    Rows rows;
    for (const char* l : lines)
        rows << split(l);
    return rows;
}

class TablesTest : public BeddingTest {
protected:
    // Draws the page set and checks figure n of the page against the case.
    void check(const TableCase& c, int n)
    {
        SCOPED_TRACE(c.what);
        loadWith(c.write);
        TablePage* page = n < 30 ? static_cast<TablePage*>(host.page(QStringLiteral("mdiSEITE2")))
                                 : static_cast<TablePage*>(page3());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(header(page, n), c.header);
        EXPECT_EQ(shown(page, n), c.rows);
        const auto sheet = drawn(page, n);
        const QStringList t = sheet->texts();
        if (*c.title)
            EXPECT_EQ(t.isEmpty() ? QString() : t.last(), QString::fromUtf8(c.title)) << "the title is drawn last";
        else
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
};

TEST_F(TablesTest, BeddingAndLoads)
{
    const TableCase cases[] = {
        {"given loads: nothing", &aFreeWall, {}, {}, ""},
        {"given displacements: the title alone", &givenDisplacements, {}, {}, "Leere Seite"},
        {"step 1: the acting spring side, stiffness, bedding force and load per section",
         &changesOfStepOne,
         {QStringLiteral("Absch.|Seite|K|K{t,1}A|S|P"),
          QStringLiteral("Nr.||[kN/m{h,1}2]|[kN/m{h,1}2]|[kN/m]|[kN/m]")},
         rowsOf({"0|l.S.|1500.00|500.00|-12.00|5.00", "1|r.S.|2500.50|750.25|20.50|10.00",
                 "2|-|0.00|0.00|30.00|15.00"}),
         "Bettung und Lasten"},
    };
    for (const TableCase& c : cases)
        check(c, 21);
}

// The supports of step 1 of twoSteps() and two more given in step 0 and
// unchanged since: 3 "P und K" at 5 m with 30 kN/m, 4 "nur u" at 5.5 m with
// 4 mm (no force rows).
void supportsOfStepZero(BeddingTest& t, bool sums)
{
    t.twoSteps(sums);
    t.supportRow(0, 2, 3, 2, 5.0, 0, 30, 7000, 8000);
    t.supportRow(0, 3, 4, 4, 5.5, 0.004);
}
void sumsWithSupportsOfStepZero(BeddingTest& t) { supportsOfStepZero(t, true); }
void changesWithSupportsOfStepZero(BeddingTest& t) { supportsOfStepZero(t, false); }

TEST_F(TablesTest, SupportElements)
{
    const QString m2 = QStringLiteral("Nr.|[m]||[mm]|[kN/m]|[kN/m{h,1}2]     |[kN/m{h,1}2]     |[kN/m]");
    const TableCase cases[] = {
        {"given loads without supports: one row of dashes",
         &aFreeWall,
         {QStringLiteral("Lfd.|z|u|A"), QStringLiteral("Nr.|[m]|[mm]|[kN/m]")},
         rowsOf({"-|-|-|-"}),
         "Stützelemente"},
        {"given loads: every support, 12 mm from 0.012 m, the third without a force row",
         &threeSupports,
         {QStringLiteral("Lfd.|z|u|A"), QStringLiteral("Nr.|[m]|[mm]|[kN/m]")},
         rowsOf({"0|1.50|12.00|120.50", "1|4.00|0.00|80.25", "2|5.00|1.00|"}),
         "Stützelemente"},
        {"given displacements: nothing", &givenDisplacements, {}, {}, ""},
        // Support 1 is removed in step 1: support 2 shows its own force (50),
        // not the removed one's (-40), which stands at its position. The
        // changes list the removed support in that step where it stood,
        // with its release (-40) as its load and force; the sums do not.
        {"step 1, sums", &sumsOfStepOne,
         {QStringLiteral("Stütze|z|u/P/K|{g,1}Du|{g,1}DP|K{t,4}u(+)|K{t,4}u(-)|A"), m2},
         rowsOf({"0|1.00|nur K|-|-|5000.00|6000.00|30.00", "2|3.00|nur P|-|50.00|-|-|50.00"}), "Stützelemente"},
        {"step 1, changes", &changesOfStepOne,
         {QStringLiteral("Stütze|z|u/P/K|{g,1}Du|{g,1}DP|K{t,4}u(+)|K{t,4}u(-)|{g,1}DA"), m2},
         rowsOf({"0|1.00|nur K|-|-|5000.00|6000.00|12.00", "1|2.00|nicht vorh.|-|-40.00|-|-|-40.00",
                 "2|3.00|nur P|-|50.00|-|-|50.00"}),
         "Stützelemente"},
        // A support given in an earlier step and unchanged since shows that
        // state with the sums; in the changes of a later step it is given
        // no displacement and no load (the calculation applies them in the
        // step of their row alone), except that what a row of step 0 gives
        // acts in step 1 (step 0 moves nothing): the changes of step 1 list
        // the 30 kN/m and the 4 mm of step 0 (CalculatedWall.
        // AGivenLoadOfStepZeroIsListedOnPageTwoInStepOne: nothing in step 2).
        {"step 1, sums, supports of step 0", &sumsWithSupportsOfStepZero,
         {QStringLiteral("Stütze|z|u/P/K|{g,1}Du|{g,1}DP|K{t,4}u(+)|K{t,4}u(-)|A"), m2},
         rowsOf({"0|1.00|nur K|-|-|5000.00|6000.00|30.00", "2|3.00|nur P|-|50.00|-|-|50.00",
                 "3|5.00|P und K|-|30.00|7000.00|8000.00|", "4|5.50|nur u|4.00|-|-|-|"}),
         "Stützelemente"},
        {"step 1, changes, supports of step 0", &changesWithSupportsOfStepZero,
         {QStringLiteral("Stütze|z|u/P/K|{g,1}Du|{g,1}DP|K{t,4}u(+)|K{t,4}u(-)|{g,1}DA"), m2},
         rowsOf({"0|1.00|nur K|-|-|5000.00|6000.00|12.00", "1|2.00|nicht vorh.|-|-40.00|-|-|-40.00",
                 "2|3.00|nur P|-|50.00|-|-|50.00", "3|5.00|P und K|-|30.00|7000.00|8000.00|",
                 "4|5.50|nur u|4.00|-|-|-|"}),
         "Stützelemente"},
    };
    for (const TableCase& c : cases)
        check(c, 22);
    // The printed page of the changes, for a person to look at.
    loadWith(&changesWithSupportsOfStepZero);
    PrintedSheet sheet(*host.page(QStringLiteral("mdiSEITE2")), QStringLiteral("result_page_2_support_changes.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

TEST_F(TablesTest, StripForces)
{
    const TableCase cases[] = {
        {"given loads: both sides' forces as stored",
         &aFreeWall,
         {QStringLiteral("||linke Seite|||rechte Seite||"),
          QStringLiteral("Absch.|z|E{t,1}h|E{t,1}v|W|E{t,1}h|E{t,1}v|W"),
          QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]")},
         rowsOf({"0|1.00|22.00|1.00|5.00|-11.00|0.00|0.00", "1|3.00|42.00|2.00|20.00|-21.00|0.00|0.00",
                 "2|5.00|52.00|3.00|40.00|-26.00|0.00|0.00"}),
         "Streifenkräfte"},
        {"given displacements: nothing", &givenDisplacements, {}, {}, ""},
        {"sums: the note alone", &sumsOfStepOne, {}, {}, "Streifenkräfte (werden bei Summenwerten nicht angegeben)"},
        {"changes: force changes, no E_v, water against step 0",
         &changesOfStepOne,
         {QStringLiteral("||linke Seite||||rechte Seite|||"),
          QStringLiteral("Absch.|z|{g,1}DE{h,1}R|{g,1}DE{h,1}M|E{t,1}v|W|{g,1}DE{h,1}R|{g,1}DE{h,1}M|E{t,1}v|W"),
          QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]|[kN/m]")},
         rowsOf({"0|1.00|6.00|2.00|0.00|2.00|-4.00|0.00|0.00|0.00", "1|3.00|10.00|4.00|0.00|6.00|-8.00|-2.00|0.00|2.00",
                 "2|5.00|14.00|-2.00|0.00|10.00|0.00|6.00|0.00|2.00"}),
         "Streifenkräfte"},
    };
    for (const TableCase& c : cases)
        check(c, 25);
}

TEST_F(TablesTest, Pressures)
{
    const QString kN2 = QStringLiteral("[kN/m{h,1}2]");
    const TableCase cases[] = {
        {"given loads: two rows per node, water repeated",
         &aFreeWall,
         {QStringLiteral("Absch.|z|o/u|e{t,2}h1|e{t,2}h2|w{t,2}h1|w{t,2}h2"),
          QStringLiteral("Nr.|[m]|[-]|") + kN2 + QLatin1Char('|') + kN2 + QLatin1Char('|') + kN2 + QLatin1Char('|') + kN2},
         rowsOf({"0|0.00|o|0.00|0.00|0.00|0.00", "0|0.00|u|0.00|0.00|0.00|0.00", "1|2.00|o|10.00|-5.00|5.00|0.00",
                 "1|2.00|u|12.00|-6.00|5.00|0.00", "2|4.00|o|20.00|-10.00|15.00|0.00",
                 "2|4.00|u|22.00|-11.00|15.00|0.00", "3|6.00|o|30.00|-15.00|25.00|0.00",
                 "3|6.00|u|30.00|-15.00|25.00|0.00"}),
         "Erd- und Wasserdruck"},
        {"given displacements: every step, node by node",
         &givenDisplacements,
         {QStringLiteral("Z.sch.|Absch.|z|e{t,2}h1|e{t,2}h2"), QStringLiteral("Nr.|Nr.|[m]|") + kN2 + QLatin1Char('|') + kN2},
         rowsOf({"0|0|0.00|0.00|0.00", "0|1|2.00|10.00|5.00", "0|2|4.00|20.00|10.00", "0|3|6.00|30.00|15.00",
                 "1|0|0.00|0.00|0.00", "1|1|2.00|12.00|6.00", "1|2|4.00|25.00|40.00", "1|3|6.00|28.00|8.00",
                 "2|0|0.00|0.00|0.00", "2|1|2.00|15.00|2.00", "2|2|4.00|22.00|3.00", "2|3|6.00|35.00|4.00"}),
         "Erddruck"},
        {"step 1, sums: forces on sections of 2 m as pressures",
         &sumsOfStepOne,
         {QStringLiteral("Absch.|z|e{t,2}h1|e{t,2}h2|w{t,2}h1|w{t,2}h2"),
          QStringLiteral("Nr.|[m]|") + QStringList(4, kN2).join(QLatin1Char('|'))},
         rowsOf({"0|1.00|10.00|-5.00|2.00|0.00", "1|3.00|20.00|-15.00|4.00|1.00", "2|5.00|30.00|-25.00|6.00|1.00"}),
         "Erd- und Wasserdruck"},
        {"step 1, changes",
         &changesOfStepOne,
         {QStringLiteral("Absch.|z|{g,1}De{t,2}h1|{g,1}De{t,2}h2|{g,1}Dw{t,2}h1|{g,1}Dw{t,2}h2"),
          QStringLiteral("Nr.|[m]|") + QStringList(4, kN2).join(QLatin1Char('|'))},
         rowsOf({"0|1.00|4.00|-2.00|1.00|0.00", "1|3.00|7.00|-5.00|3.00|1.00", "2|5.00|6.00|3.00|5.00|1.00"}),
         "Erd- und Wasserdruck"},
    };
    for (const TableCase& c : cases)
        check(c, 31);
}

TEST_F(TablesTest, ShearForceAndMoment)
{
    const TableCase cases[] = {
        {"given loads: with the node loads",
         &aFreeWall,
         {QStringLiteral("Absch.|z|P|Q|M"), QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kNm/m]")},
         rowsOf({"0|0.00|0.00|0.00|0.00", "1|2.00|33.30|20.50|15.00", "2|4.00|63.50|-10.25|30.13",
                 "3|6.00|30.00|0.00|0.00"}),
         "Q- und M-Verlauf"},
        {"given displacements without stiffness: M / EI of every step, three decimals",
         &givenDisplacements,
         {QStringLiteral("Z.sch.|Absch.|z|M / EI"), QStringLiteral("Nr.|Nr.|[m]|[m{h,2}-1]")},
         rowsOf({"0|0|0.00|0.000", "0|1|2.00|0.001", "0|2|4.00|0.013", "0|3|6.00|0.000", "1|0|0.00|0.000",
                 "1|1|2.00|-0.003", "1|2|4.00|0.001", "1|3|6.00|0.000", "2|0|0.00|0.000", "2|1|2.00|0.004",
                 "2|2|4.00|-0.001", "2|3|6.00|0.000"}),
         "M-Verlauf"},
        // Shear force and moment at the borders, each load at its node's
        // depth: between two borders in a row of its own, at the head and
        // the foot in the border's row.
        // Support 1, removed in step 1, is stored in section 2 (A6.I2), the
        // node at 5 m: what that node's load holds beyond its section's own
        // (A8.R), 5 - 15 = -10, is the support's given load there, which the
        // sums leave out from its removal on: 5 - (-10) = 15.
        {"step 1, sums: the loads of steps 1 .. 1 at their nodes, without the removed support's",
         &sumsOfStepOne,
         {QStringLiteral("Absch.|z|P|Q|M"), QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kNm/m]")},
         rowsOf({"0|0.00|0.00|0.00|0.00", "|1.00|15.00||", "1|2.00||12.00|6.00", "|3.00|25.00||",
                 "2|4.00||-8.00|14.00", "|5.00|15.00||", "3|6.00|-4.00|0.00|0.00"}),
         "Q- und M-Verlauf"},
        {"step 1, changes: the step's own load, shear force and moment as stored",
         &changesOfStepOne,
         {QStringLiteral("Absch.|z|{g,1}DP|{g,1}DQ|{g,1}DM"), QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kNm/m]")},
         rowsOf({"0|0.00|0.00|0.00|0.00", "|1.00|15.00||", "1|2.00||2.00|1.00", "|3.00|25.00||",
                 "2|4.00||-3.00|4.00", "|5.00|5.00||", "3|6.00|-4.00|0.00|0.00"}),
         "Q- und M-Verlauf"},
        // At 5 m 5 + 2, and the removed support's -10 of step 1 left out: 17.
        {"step 2, sums: the loads of steps 1 and 2 added, step 0 left out",
         &sumsOfStepTwo,
         {QStringLiteral("Absch.|z|P|Q|M"), QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kNm/m]")},
         rowsOf({"0|0.00|0.00|0.00|0.00", "|1.00|12.00||", "1|2.00||9.00|4.00", "|3.00|30.50||",
                 "2|4.00||-2.50|16.00", "|5.00|17.00||", "3|6.00|-2.75|0.00|0.00"}),
         "Q- und M-Verlauf"},
        {"step 2, changes: step 2's own loads",
         &changesOfStepTwo,
         {QStringLiteral("Absch.|z|{g,1}DP|{g,1}DQ|{g,1}DM"), QStringLiteral("Nr.|[m]|[kN/m]|[kN/m]|[kNm/m]")},
         rowsOf({"0|0.00|0.00|0.00|0.00", "|1.00|-3.00||", "1|2.00||-3.00|-2.00", "|3.00|5.50||",
                 "2|4.00||5.50|2.00", "|5.00|2.00||", "3|6.00|1.25|0.00|0.00"}),
         "Q- und M-Verlauf"},
    };
    for (const TableCase& c : cases)
        check(c, 32);
}

TEST_F(TablesTest, Deflection)
{
    const TableCase cases[] = {
        {"given loads, no support: the integration's P* and Q*",
         &aFreeWall,
         {QStringLiteral("Absch.|z|P*|Q*|f"), QStringLiteral("Nr.|[m]|[kNm]|[kNm]|[mm]")},
         rowsOf({"0|0.00|0.50|-1.00|1.23E+1", "1|2.00|1.50|-2.00|8.10E+0", "2|4.00|2.50|-3.00|3.50E+0",
                 "3|6.00|3.50|-4.00|0.00E+0"}),
         "Biegelinie"},
        {"given loads, three supports, no stiffness: no P* and Q*, EI·f in MNm³ of the kNm²·mm stored",
         &threeSupports,
         {QStringLiteral("Absch.|z|P*|Q*|EIf"), QStringLiteral("Nr.|[m]|[kNm]|[kNm]|[MNm{h,1}3]")},
         rowsOf({"0|0.00|-|-|1.23E-5", "1|2.00|-|-|8.10E-6", "2|4.00|-|-|3.50E-6", "3|6.00|-|-|0.00E+0"}),
         "Biegelinie"},
        {"given displacements: every step",
         &givenDisplacements,
         {QStringLiteral("Z.sch.|Absch.|z|f"), QStringLiteral("Nr.|Nr.|[m]|[mm]")},
         rowsOf({"0|0|0.00|0.0", "0|1|2.00|1.3", "0|2|4.00|2.0", "0|3|6.00|3.0", "1|0|0.00|0.0", "1|1|2.00|2.0",
                 "1|2|4.00|4.0", "1|3|6.00|6.0", "2|0|0.00|0.0", "2|1|2.00|-1.0", "2|2|4.00|-2.0",
                 "2|3|6.00|-3.3"}),
         "Verschiebungsverlauf"},
        {"step 1, sums", &sumsOfStepOne, {QStringLiteral("Absch.|z|f"), QStringLiteral("Nr.|[m]|[mm]")},
         rowsOf({"0|0.00|4.5", "1|2.00|3.3", "2|4.00|1.5", "3|6.00|0.5"}), "Verschiebungsverlauf"},
        {"step 1, changes: as stored", &changesOfStepOne,
         {QStringLiteral("Absch.|z|{g,1}Df"), QStringLiteral("Nr.|[m]|[mm]")},
         rowsOf({"0|0.00|1.5", "1|2.00|1.3", "2|4.00|0.5", "3|6.00|0.0"}), "Verschiebungsverlauf"},
    };
    for (const TableCase& c : cases)
        check(c, 33);
}

}  // namespace

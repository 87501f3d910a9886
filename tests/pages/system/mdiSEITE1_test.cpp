// Result page 1 over data sets whose result rows are written directly: the
// page's layout, load and printing, tables 12 and 13 by method, the view rows
// of a first drawing, the axis titles by what the result columns hold, and
// the printed sheet as a picture and a PDF. Expected numbers are worked out
// by hand in PageFixture.h.

#include "PageFixture.h"
#include "PrintedSheet.h"
#include "RecordingPage.h"

#include "ImageSurface.h"
#include "PrinterSurface.h"
#include "clsTABELLE.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString joined(const QStringList& t) { return t.join(QLatin1Char('|')); }

using Writer = PageOneTest::Writer;
void aFreeWall(PageOneTest& t) { t.freeWall(); }
void givenDisplacements(PageOneTest& t) { t.displacements(); }
void sumsOfSteps(PageOneTest& t) { t.timeSteps(true); }
void changesOfSteps(PageOneTest& t) { t.timeSteps(false); }

TEST_F(PageOneTest, BoxesPlacedInOneBlockOfTwoRows)
{
    freeWall();
    mdiSEITE1* page = load();
    EXPECT_EQ(page->objectName(), QStringLiteral("mdiSEITE1"));
    const struct {
        int n;
        double x, y, w, h;  // mm
        const char* tag;
    } figureBoxes[] = {
        {11, 15, 30, 80, 67.5, "11"},  {17, 95, 30, 25, 67.5, "12"},   {12, 120, 30, 79, 67.5, "12"},
        {13, 199, 30, 56, 67.5, "13"}, {14, 15, 97.5, 80, 62.5, "14"}, {15, 95, 97.5, 80, 62.5, "14"},
        {16, 175, 97.5, 80, 62.5, "14"},
    };
    QStringList order;
    for (PictureBox* b : page->pictureBoxes())
        order << b->objectName();
    EXPECT_EQ(joined(order), QStringLiteral("picBILD11|picBILD12|picBILD13|picBILD14|picBILD15|picBILD16|picBILD17"));
    for (const auto& b : figureBoxes) {
        PictureBox* box = page->picBILD(b.n);
        ASSERT_NE(box, nullptr) << b.n;
        // Whole pixels of 15 twips.
        EXPECT_NEAR(box->leftTwips(), b.x * 56.7, 15) << b.n;
        EXPECT_NEAR(box->topTwips(), b.y * 56.7, 15) << b.n;
        EXPECT_NEAR(box->width() * 15.0, b.w * 56.7, 15) << b.n;
        EXPECT_NEAR(box->height() * 15.0, b.h * 56.7, 15) << b.n;
        EXPECT_EQ(box->Tag(), QString::fromLatin1(b.tag)) << b.n;
    }
}

TEST_F(PageOneTest, LoadMovesTheBarDrawsByMethodAndThenLoadsPageTwo)
{
    QStringList tableBeforePageTwo;
    host.registerPage(QStringLiteral("mdiSEITE2"), [&] {
        auto* p1 = static_cast<mdiSEITE1*>(host.page(QStringLiteral("mdiSEITE1")));
        tableBeforePageTwo << QString::number(p1 && p1->TABELLE(13) != nullptr);
        return new RecordingPage(QStringLiteral("mdiSEITE2"));
    });
    const struct {
        Writer write;
        bool shearForce;
    } cases[] = {{&aFreeWall, true}, {&givenDisplacements, false}, {&sumsOfSteps, true}};
    for (const auto& c : cases) {
        bar.values.clear();
        host.loaded.clear();
        delete host.page(QStringLiteral("mdiSEITE2"));
        mdiSEITE1* page = loadWith(c.write);
        // 20 is set for the given displacements too, without figure 14.
        EXPECT_EQ(bar.values, (QList<double>{5, 10, 20, 30, 40, 50}));
        EXPECT_EQ(page->GRAFIK(14) != nullptr, c.shearForce);
        EXPECT_EQ(page->GRAFIK(17) != nullptr, c.shearForce);
        for (int n : {11, 15, 16})
            EXPECT_NE(page->GRAFIK(n), nullptr) << n;
        EXPECT_EQ(host.loaded, (QStringList{QStringLiteral("mdiSEITE1"), QStringLiteral("mdiSEITE2")}));
        EXPECT_FALSE(page->BONEU()) << "later drawings use the stored view rows";
        EXPECT_TRUE(page->BOKF);
        EXPECT_TRUE(page->BOKFS);
    }
    EXPECT_EQ(joined(tableBeforePageTwo), QStringLiteral("1|1|1"));
}

TEST_F(PageOneTest, PrintedSheetCarriesHeaderAndFiguresAtTheirOffsets)
{
    const struct {
        Writer write;
        const char* pages;
        const char* figures;
    } cases[] = {
        {&aFreeWall, "Seite 2/4", "11|12|13|14|15|16|17"},
        {&givenDisplacements, "Seite 2/4", "11|12|13|15|16"},
        {&sumsOfSteps, "Seite 2/5", "11|12|13|14|15|16|17"},
    };
    for (const auto& c : cases) {
        mdiSEITE1* page = loadWith(c.write);
        RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
        ASSERT_TRUE(page->DRUCKEN(paper));
        const QStringList t = paper.texts();
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.pages))) << c.pages;
        EXPECT_TRUE(t.contains(QStringLiteral("Datensatz BG-OST")));
        EXPECT_TRUE(t.contains(QStringLiteral("Baugrube Ost, Achse 4")));
        EXPECT_TRUE(t.contains(QStringLiteral("Projekt P-2031")));
        EXPECT_EQ(paper.ops(DrawOp::Type::EndDoc).size(), 1);
        // The figures of the method, each titled once.
        QStringList figures;
        const char* titles[][2] = {{"11", nullptr}, {"12", "Allgemeine Daten"}, {"13", "Extremwerte"},
                                   {"14", "Querkraftverlauf"}, {"15", "Momentenverlauf"}, {"16", nullptr},
                                   {"17", "e l.S."}};
        for (const auto& f : titles) {
            const bool drawn = f[1] ? t.contains(QString::fromUtf8(f[1]))
                                    : (QString::fromLatin1(f[0]) == QLatin1String("11") ? true : t.contains(QStringLiteral("f [mm]")) || t.contains(QStringLiteral("EIf [MNm")));
            if (drawn)
                figures << QString::fromLatin1(f[0]);
        }
        EXPECT_EQ(joined(figures), QString::fromLatin1(c.figures));
    }

    // Offsets: table 13 10 mm right and 7 mm down of its box, its outer
    // frame 3 - 0.5 mm and 16 mm inside; the legend 5 mm left and 8 mm down, its lines from
    // 1 mm.
    mdiSEITE1* page = loadWith(&aFreeWall);
    RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
    ASSERT_TRUE(page->DRUCKEN(paper));
    const double x13 = page->picBILD(13)->leftTwips() / 56.7, y13 = page->picBILD(13)->topTwips() / 56.7;
    const double x17 = page->picBILD(17)->leftTwips() / 56.7, y17 = page->picBILD(17)->topTwips() / 56.7;
    bool frame13 = false, legend = false;
    for (const DrawOp& op : paper.ops(DrawOp::Type::Box))
        frame13 = frame13 || (std::abs(op.x1 - (x13 + 10 + 3 - 0.5)) < 1e-3 && std::abs(op.y1 - (y13 + 7 + 16)) < 1e-3);
    for (const DrawOp& op : paper.ops(DrawOp::Type::Line))
        legend = legend || (std::abs(op.x1 - (x17 - 5 + 1)) < 1e-3 && std::abs(op.y1 - (y17 + 8 + 41)) < 1e-3
                            && std::abs(op.x2 - (x17 - 5 + 11)) < 1e-3);
    EXPECT_TRUE(frame13);
    EXPECT_TRUE(legend);

    // Without page numbers the sheet has none.
    page->BOKFS = false;
    RecordingSurface bare(297, 210, 600, Surface::Kind::Printer);
    ASSERT_TRUE(page->DRUCKEN(bare));
    for (const QString& s : bare.texts())
        EXPECT_FALSE(s.startsWith(QStringLiteral("Seite"))) << s.toStdString();
}

TEST_F(PageOneTest, GeneralDataByMethod)
{
    const QString stiffness = QStringLiteral("Biegesteifigkeit EI|50.00|[MNm|2|]");
    const struct {
        const char* name;
        Writer write;
        QString texts;
    } cases[] = {
        {"free wall", &aFreeWall,
         QStringLiteral("Freistehende Wand|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|[m]|Iterationsgenauigkeit |e| für L|"
                        "0.01|[m]|Anzahl der Iterationen für L|7.00|[-]|Anzahl der Wandabschnitte|4.00|[-]|")
             + stiffness},
        {"free wall, no EI, strips", [](PageOneTest& t) { t.freeWall(0, 0); },
         QStringLiteral("Freistehende Wand|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|[m]|Iterationsgenauigkeit |e| für L|"
                        "0.01|[m]|Anzahl der Iterationen für L|7.00|[-]|Streifenteilung mit |D|z|max| |0.25|[m]")},
        {"one support, length given", [](PageOneTest& t) { t.oneSupport(); },
         QStringLiteral("Einfach gestützte Wand|Vorgegeben: Wandlänge L|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|[m]|"
                        "Anzahl der Wandabschnitte|4.00|[-]|Tangentenwinkel |j|2.50|[°]|Einspannungsgrad |k|n.b.|[1]|"
                        "Iterationsgenauigkeit |e| für L|-|[m]|Anzahl der Iterationen für L|-|[-]|")
             + stiffness},
        {"one support, fixity given", [](PageOneTest& t) { t.oneSupport(Variant(0.5)); },
         QStringLiteral("Einfach gestützte Wand|Vorgegeben: Einspannungsgrad|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|"
                        "[m]|Anzahl der Wandabschnitte|4.00|[-]|Tangentenwinkel |j|2.50|[°]|Einspannungsgrad |k|0.50|"
                        "[1]|Iterationsgenauigkeit |e| für L|0.01|[m]|Anzahl der Iterationen für L|7.00|[-]|")
             + stiffness},
        {"two supports", [](PageOneTest& t) { t.twoSupports(); },
         QStringLiteral("Zwei- oder mehrfach gestützte Wand|Vorgegeben: Wandlänge L|Kote Wandkopf|0.00|[m]|Wandlänge L|"
                        "6.00|[m]|Anzahl der Wandabschnitte|4.00|[-]|")
             + stiffness + QStringLiteral("|Tangentenwinkel |j|2.50|[°]")},
        {"given displacements", &givenDisplacements,
         QStringLiteral("Vorgegebene Verschiebungen|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|[m]|Anzahl der "
                        "Wandabschnitte|3.00|[-]|Anzahl der Zeitschritte|2.00|[-]|Parallelverschiebung u|0.01|[m]|"
                        "Drehpunkt z|6.00|[m]|Drehwinkel|0.50|[°]|Durchbiegung f|0.02|[m]")},
        // Values given to finer digits keep them: an accuracy of 0.000001
        // and a shift of 6 mm (in metres) read neither 0.00 nor 0.01.
        {"given displacements of millimetres",
         [](PageOneTest& t) {
             t.displacements();
             t.execute(QStringLiteral("UPDATE E8 SET U=0.006, Z=5.25, DEAL=0.125, PAU=0.0004"));
         },
         QStringLiteral("Vorgegebene Verschiebungen|Kote Wandkopf|0.00|[m]|Wandlänge L|6.00|[m]|Anzahl der "
                        "Wandabschnitte|3.00|[-]|Anzahl der Zeitschritte|2.00|[-]|Parallelverschiebung u|0.006|[m]|"
                        "Drehpunkt z|5.25|[m]|Drehwinkel|0.125|[°]|Durchbiegung f|0.0004|[m]")},
        {"accuracy of a millionth",
         [](PageOneTest& t) {
             t.timeSteps(true);
             t.execute(QStringLiteral("UPDATE E2 SET EPS=0.000001"));
         },
         QStringLiteral("Verschiebungsabhängige Belastungen|Kote Wandkopf|0.00|[m]|Wandlänge L|4.00|[m]|Anzahl der "
                        "Zeitschritte|2.00|[-]|Iterationsgenauigkeit |e|0.000001|[-]|Anzahl der Iterationen|9.00|[-]|"
                        "Anzahl der Wandabschnitte|4.00|[-]|Biegesteifigkeit EI|100.00|[MNm|2|]|Auflast p auf linker "
                        "Seite|15.00|[kN/m|2|]|Auflast p auf rechter Seite|0.00|[kN/m|2|]")},
        {"sums", &sumsOfSteps,
         QStringLiteral("Verschiebungsabhängige Belastungen|Kote Wandkopf|0.00|[m]|Wandlänge L|4.00|[m]|Anzahl der "
                        "Zeitschritte|2.00|[-]|Iterationsgenauigkeit |e|0.001|[-]|Anzahl der Iterationen|9.00|[-]|Anzahl "
                        "der Wandabschnitte|4.00|[-]|Biegesteifigkeit EI|100.00|[MNm|2|]|Auflast p auf linker Seite|"
                        "15.00|[kN/m|2|]|Auflast p auf rechter Seite|0.00|[kN/m|2|]")},
        {"changes", &changesOfSteps,
         QStringLiteral("Verschiebungsabhängige Belastungen|Kote Wandkopf|0.00|[m]|Wandlänge L|4.00|[m]|Anzahl der "
                        "Zeitschritte|2.00|[-]|Iterationsgenauigkeit |e|0.001|[-]|Anzahl der Iterationen|9.00|[-]|Anzahl "
                        "der Wandabschnitte|4.00|[-]|Biegesteifigkeit EI|100.00|[MNm|2|]|Auflast |D|p auf linker Seite|"
                        "5.00|[kN/m|2|]|Auflast |D|p auf rechter Seite|0.00|[kN/m|2|]")},
        // Step 1 has no surcharge row: it adds none.
        {"changes at step 1",
         [](PageOneTest& t) {
             t.timeSteps(false);
             t.execute(QStringLiteral("UPDATE A1 SET AKTIZ=1"));
         },
         QStringLiteral("Verschiebungsabhängige Belastungen|Kote Wandkopf|0.00|[m]|Wandlänge L|4.00|[m]|Anzahl der "
                        "Zeitschritte|2.00|[-]|Iterationsgenauigkeit |e|0.001|[-]|Anzahl der Iterationen|4.00|[-]|Anzahl "
                        "der Wandabschnitte|4.00|[-]|Biegesteifigkeit EI|100.00|[MNm|2|]|Auflast |D|p auf linker Seite|"
                        "0.00|[kN/m|2|]|Auflast |D|p auf rechter Seite|0.00|[kN/m|2|]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(c.write, 12), c.texts + QStringLiteral("|Allgemeine Daten")) << c.name;
}

// Table 12 of the displacement-dependent method shows each side's
// surcharge at the shown step: with the sums the running sum as it stands
// (a step without a row of its own keeps the sum of the latest step that
// has one), with the changes the change made in exactly that step, 0.00
// where the step adds none, as the calculation applies it. Before, a step
// without a row showed the change of the latest earlier step that had one:
// 10.00 on the left in step 1 for the surcharge added in step 0, 8.00 on
// the right in step 2 for the one added in step 1. The data set: the steps
// of timeSteps(), the left side loaded with 10 kN/m² in step 0 and 5 more
// in step 2, the right side with 8 kN/m² in step 1.
TEST_F(PageOneTest, TheSurchargeOfAStepIsWhatItAddsAndTheSumSoFar)
{
    const struct {
        int step;
        bool sums;
        const char *left, *right;
        int without;  // the side without a row of the step (0: none)
        double sum;   // the running sum of that side before the step
    } cases[] = {
        {0, true, "10.00", "0.00", 2, 0},  {0, false, "10.00", "0.00", 2, 0}, {1, true, "10.00", "8.00", 1, 10},
        {1, false, "0.00", "8.00", 1, 10}, {2, true, "15.00", "8.00", 2, 8},  {2, false, "5.00", "0.00", 2, 8},
    };
    // The data set at the shown step; `added` gives the side without a row
    // of the step one that adds so much to its sum.
    auto load = [&](int step, bool sums, int side = 0, double sum = 0, double added = 0) {
        clearDataSet();
        timeSteps(sums);
        row("E9", {{"ID", 1}, {"I0", 1}, {"K", 2}, {"P", 8.0}, {"SP", 8.0}});
        if (side > 0)
            row("E9", {{"ID", 1}, {"I0", step}, {"K", side}, {"P", added}, {"SP", sum + added}});
        execute(QStringLiteral("UPDATE A1 SET AKTIZ=%1").arg(step));
        return PageOneTest::load();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("step %1, %2").arg(c.step).arg(c.sums ? "sums" : "changes").toStdString());
        // Printed: the page's print on a recording sheet.
        mdiSEITE1* page = load(c.step, c.sums);
        RecordingSurface paper(297, 210, 600, Surface::Kind::Printer);
        ASSERT_TRUE(page->DRUCKEN(paper));
        const QString delta = c.sums ? QString() : QStringLiteral("|D|");
        const QString rows = QStringLiteral("Auflast %1p auf linker Seite|%2|[kN/m|2|]|Auflast %1p auf rechter Seite|"
                                            "%3|[kN/m|2|]|Allgemeine Daten")
                                 .arg(delta, QLatin1String(c.left), QLatin1String(c.right));
        EXPECT_TRUE(joined(paper.texts()).contains(rows)) << joined(paper.texts()).toStdString();
        EXPECT_TRUE(joined(drawn(page, 12)->texts()).endsWith(rows));
        // On screen: the figure's box shows what it shows when the side
        // without a row of the step has one that adds nothing, and not what
        // it shows when that row adds 1.
        const QImage screen = page->picBILD(12)->surface().image().copy();
        EXPECT_TRUE(load(c.step, c.sums, c.without, c.sum, 0)->picBILD(12)->surface().image() == screen);
        EXPECT_FALSE(load(c.step, c.sums, c.without, c.sum, 1)->picBILD(12)->surface().image() == screen);
    }
    // The printed page of step 2 with its changes, for a person to look at.
    PrintedSheet sheet(*load(2, false), QStringLiteral("result_page_1_surcharge_changes.png"));
    EXPECT_TRUE(sheet.printed && sheet.saved);
}

TEST_F(PageOneTest, ExtremesByMethodWithUnitsOfWhatTheColumnsHold)
{
    const QString kN2 = QStringLiteral("[kN/m|2|]");
    auto earthAndWater = [&](const QString& d, const char* el, const char* er, const char* wl, const char* wr) {
        return d + QStringLiteral("e|max|, linke S.|%1|").arg(QLatin1String(el)) + kN2 + QLatin1Char('|') + d
               + QStringLiteral("e|max|, rechte S.|%1|").arg(QLatin1String(er)) + kN2 + QLatin1Char('|') + d
               + QStringLiteral("w|max|, linke S.|%1|").arg(QLatin1String(wl)) + kN2 + QLatin1Char('|') + d
               + QStringLiteral("w|max|, rechte S.|%1|").arg(QLatin1String(wr)) + kN2;
    };
    const struct {
        const char* name;
        Writer write;
        QString texts;
    } cases[] = {
        // The left foot value -40 does not replace the larger -50; the right
        // one, 44, is the largest; left water alone counts.
        {"free wall", &aFreeWall,
         earthAndWater(QString(), "50.00", "44.00", "20.00", "0.00")
             + QStringLiteral("|Q|min|-5.00|[kN/m]|Q|max|20.00|[kN/m]|M|min|-8.00|[kNm/m]|M|max|12.00|[kNm/m]|"
                              "f|min|0.00|[mm]|f|max|3.00|[mm]")},
        // No stiffness: the deflection column holds EI·f in kNm²·mm, 0 to
        // 3 * 10⁶ here, shown in MNm³ (10⁶ kNm²·mm).
        {"free wall, no EI",
         [](PageOneTest& t) {
             t.freeWall(0);
             t.execute(QStringLiteral("UPDATE A8 SET F = F * 1000000"));
         },
         earthAndWater(QString(), "50.00", "44.00", "20.00", "0.00")
             + QStringLiteral("|Q|min|-5.00|[kN/m]|Q|max|20.00|[kN/m]|M|min|-8.00|[kNm/m]|M|max|12.00|[kNm/m]|"
                              "EIf|min|0.00|[MNm|3|]|EIf|max|3.00|[MNm|3|]")},
        // No stiffness: the moment column holds M / EI; f stays in mm.
        {"given displacements", &givenDisplacements,
         QStringLiteral("e|max|, linke S.|35.00|") + kN2 + QStringLiteral("|e|max|, rechte S.|40.00|") + kN2
             + QStringLiteral("|(M/EI)|min|-3.00|[m|-1|]|(M/EI)|max|4.00|[m|-1|]|f|min|-3.00|[mm]|f|max|6.00|[mm]")},
        {"sums", &sumsOfSteps,
         earthAndWater(QString(), "12.00", "20.00", "6.00", "1.00")
             + QStringLiteral("|Q|min|0.00|[kN/m]|Q|max|40.00|[kN/m]|M|min|0.00|[kNm/m]|M|max|50.00|[kNm/m]|"
                              "f|min|0.00|[mm]|f|max|4.00|[mm]")},
        {"changes", &changesOfSteps,
         earthAndWater(QStringLiteral("D|"), "7.00", "3.00", "5.00", "1.00")
             + QStringLiteral("|D|Q|min|-4.00|[kN/m]|D|Q|max|2.00|[kN/m]|D|M|min|-6.00|[kNm/m]|D|M|max|2.00|[kNm/m]|"
                              "D|f|min|-1.00|[mm]|D|f|max|1.00|[mm]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(c.write, 13), c.texts + QStringLiteral("|Extremwerte")) << c.name;
}

TEST_F(PageOneTest, AxisTitlesSayWhatTheColumnsHold)
{
    const struct {
        const char* name;
        Writer write;
        double E;
        const char* q;
        const char* m;
        const char* f;
    } cases[] = {
        {"given loads", &aFreeWall, 50, "Q [kN/m]", "M [kNm/m]", "f [mm]"},
        {"given loads, no EI", &aFreeWall, 0, "Q [kN/m]", "M [kNm/m]", "EIf [MNm{h,1}3]"},
        {"given loads, EI < 0", &aFreeWall, -1, "Q [kN/m]", "M [kNm/m]", "EIf [MNm{h,1}3]"},
        {"given displacements", &givenDisplacements, 20, "", "M [kNm/m]", "f [mm]"},
        {"given displacements, no EI", &givenDisplacements, 0, "", "M / EI [m{h,2}-1]", "f [mm]"},
        {"sums, no EI", &sumsOfSteps, 0, "Q [kN/m]", "M [kNm/m]", "f [mm]"},
        {"changes", &changesOfSteps, 100, "{g,1}DQ [kN/m]", "{g,1}DM [kNm/m]", "{g,1}Df [mm]"},
    };
    for (const auto& c : cases) {
        clearDataSet();
        c.write(*this);
        execute(QStringLiteral("UPDATE E2 SET E=%1").arg(c.E));
        mdiSEITE1* page = load();
        if (*c.q) {
            EXPECT_EQ(page->GRAFIK(14)->ETEXTX(), QString::fromLatin1(c.q)) << c.name;
        }
        EXPECT_EQ(page->GRAFIK(15)->ETEXTX(), QString::fromLatin1(c.m)) << c.name;
        EXPECT_EQ(page->GRAFIK(16)->ETEXTX(), QString::fromLatin1(c.f)) << c.name;
    }
}

TEST_F(PageOneTest, FirstDrawingAfterACalculationWritesTheViewRowsLaterDrawingsUseThem)
{
    freeWall();
    mdiSEITE1* page = load();
    const struct {
        int figure;
        const char* column;
        double value;
    } defaults[] = {
        {11, "OX", 1},   {11, "OY", -1},  {11, "RL", 10},  {11, "RR", 10},  {11, "RO", 15},   {11, "RU", 11},
        {11, "MYMX", 0}, {14, "OX", -1},  {14, "OY", -1},  {14, "RO", 10},  {14, "RU", 11},   {15, "OX", -1},
        {16, "RL", 10},  {17, "OX", 1},   {17, "OY", -1},  {17, "RL", 0},   {17, "RU", 0},    {17, "MX", 1},
        {17, "MY", 1},   {17, "MYMX", 1},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(view(d.figure, d.column), d.value) << d.figure << " " << d.column;
    // The legend's world is the box in millimetres.
    EXPECT_NEAR(view(17, "XMAX"), 25, 0.2);
    EXPECT_NEAR(view(17, "YMAX"), 67.5, 0.2);
    // The ranges come from the data: x symmetric (-50 .. 44 gives -50 .. 50),
    // depth 0 .. 6 rounded to 0 .. 10; figures 14 to 16 copy the depths.
    EXPECT_EQ(view(11, "XMIN"), -50);
    EXPECT_EQ(view(11, "XMAX"), 50);
    EXPECT_EQ(view(11, "YMIN"), 0);
    EXPECT_EQ(view(11, "YMAX"), 10);
    for (int n : {14, 15, 16}) {
        EXPECT_EQ(view(n, "YMIN"), 0) << n;
        EXPECT_EQ(view(n, "YMAX"), 10) << n;
    }
    // Shear force -5 .. 20: -20 .. 20.
    EXPECT_EQ(view(14, "XMIN"), -20);
    EXPECT_EQ(view(14, "XMAX"), 20);

    // Later drawings write no defaults and keep the stored ranges, whatever
    // the data hold now.
    execute(QStringLiteral("UPDATE G0 SET RL=20 WHERE IDOBJEKT IN (11, 14, 17)"));
    execute(QStringLiteral("UPDATE A7 SET Q=Q*10"));
    execute(QStringLiteral("UPDATE E6 SET EEGH=EEGH*10"));
    page->BILD(11);
    page->BILD(14);
    page->BILD(17);
    for (int n : {11, 14, 17})
        EXPECT_EQ(view(n, "RL"), 20) << n;
    EXPECT_EQ(view(11, "XMIN"), -50);
    EXPECT_EQ(view(14, "XMIN"), -20);
    EXPECT_FLOAT_EQ(page->GRAFIK(14)->view().XMIN, -20);
    // The extremes follow the data all the same.
    EXPECT_EQ(page->extremes().QMAX, 200);
}

TEST_F(PageOneTest, DisplacementDependentScalingFollowsTheDialogsChoice)
{
    timeSteps(true);
    mdiSEITE1* page = load();
    // Automatic: every drawing takes the range from the data.
    execute(QStringLiteral("UPDATE G0 SET XMIN=-300, XMAX=300, MX=7 WHERE IDOBJEKT IN (11, 14)"));
    page->BILD(11);
    page->BILD(14);
    EXPECT_EQ(view(11, "XMIN"), -20);
    EXPECT_EQ(view(14, "XMIN"), -40);
    EXPECT_NE(view(14, "MX"), 7);
    // Preset: the stored ranges stay.
    execute(QStringLiteral("UPDATE A1 SET BOA4=1"));
    execute(QStringLiteral("UPDATE G0 SET XMIN=-300, XMAX=300, MX=0, MY=0 WHERE IDOBJEKT IN (11, 14)"));
    page->BILD(11);
    page->BILD(14);
    EXPECT_EQ(view(11, "XMIN"), -300);
    EXPECT_EQ(view(14, "XMAX"), 300);
    EXPECT_FLOAT_EQ(page->GRAFIK(14)->view().XMIN, -300);
}

TEST_F(PageOneTest, PrintedPageAsPictureAndPdf)
{
    timeSteps(true);
    mdiSEITE1* page = load();
    PrintedSheet sheet(*page, QStringLiteral("result_page_1.png"));
    ASSERT_TRUE(sheet.printed);
    ASSERT_TRUE(sheet.saved);
    // Ink in the header band, in both rows of figures and in the footer.
    EXPECT_GT(sheet.inkIn(0, 10, 297, 28, 128), 50);
    EXPECT_GT(sheet.inkIn(0, 40, 297, 100, 128), 500);
    EXPECT_GT(sheet.inkIn(0, 105, 297, 165, 128), 500);
    EXPECT_GT(sheet.inkIn(0, 185, 297, 205, 128), 50);

    // The file is read back, so it is this process's own: the same case runs
    // in several processes at once (alone and whole, under each locale).
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("result_page_1.pdf"));
    {
        auto printer = PrinterSurface::toPdf(pdf);
        ASSERT_TRUE(page->DRUCKEN(*printer));
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_GT(content.size(), 5000);
    // One A4 sheet in landscape (points).
    EXPECT_TRUE(content.contains("/MediaBox [0 0 842")) << content.mid(content.indexOf("/MediaBox"), 40).toStdString();
}

}  // namespace

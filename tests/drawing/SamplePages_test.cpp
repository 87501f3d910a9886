// Sample drawings written as PNG files beside the test program, for a person
// to look at: a diagram (axes, two curves, a stepped curve, arrows, a level
// triangle, ground hatching, a marked-up title with Greek letters and a
// superscript) and a page with a table, a header and a footer. The same
// drawing on the recording surface shows that the elements are there.

#include "FigureFixture.h"

#include "Colors.h"
#include "ImageSurface.h"
#include "ProgramInfo.h"
#include "clsKOPFFUSS.h"
#include "clsTABELLE.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

QString outputPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Earth and water pressure over depth, as the result pages draw it.
void drawDiagram(Surface& s, float EXDL, float EYDO, float ELX, float ELY)
{
    clsGRAFIK g;
    g.EIDOBJEKT(11);
    g.EOBJEKT(&s);
    g.EXDL(EXDL);
    g.EYDO(EYDO);
    g.ELX(ELX);
    g.ELY(ELY);
    g.ELXMIN(QList<float>{-100, -50, 0, 50, 100});
    g.ELXDIFF(QList<float>{100, 200});
    g.ELXIT(QList<float>{4, 8});
    g.ELXGIT(QList<float>{4, 4});
    g.ELXZL(QList<float>{4, 4});
    g.ELYMIN(QList<float>{0, 5, 10});
    g.ELYDIFF(QList<float>{10, 20});
    g.ELYIT(QList<float>{10, 10});
    g.ELYGIT(QList<float>{2, 2});
    g.ELYZL(QList<float>{5, 5});
    g.EBOXMIN(true);
    g.EBOXMAX(true);
    g.EBOYMIN(true);
    g.EBOYMAX(true);
    g.ESKZX(QStringLiteral("#0"));
    g.ESKZY(QStringLiteral("#0"));
    g.ETEXTX(QStringLiteral("e, w [kN/m{h,1}2]"));
    g.ETEXTY(QStringLiteral("z [m]"));
    g.LINIENEINSTELLUNGEN(0, 0, 0);
    g.SCHRIFTEINSTELLUNGEN();
    clsGRAFIK::Series xs(0, 1), ys(0, 1);
    xs(0) = -80, xs(1) = 60, ys(0) = 0, ys(1) = 10;
    g.SKALEN(-1, &xs, &ys);

    // Title with Greek letters and a superscript, centred above the plot.
    g.SCHRIFTEINSTELLUNGEN(QString(), 10, true);
    g.TEXT(ELX / 2, 5, QStringLiteral("Erddruck {g,1}s{t,1}h und {g,1}De{h,1}R, Wasserdruck w [kN/m{h,1}2]"), 2, 0, 1,
           0);
    g.SCHRIFTEINSTELLUNGEN();

    // Earth pressure, left side: a curve in light red with a label along it.
    clsGRAFIK::Series ex(0, 5), ez(0, 5);
    const float e[] = {0, -12, -25, -41, -58, -72};
    for (int i = 0; i < 6; ++i) {
        ex(i) = e[i];
        ez(i) = 2.0f * i;
    }
    g.LINIENEINSTELLUNGEN(0, 0.3f, colors::qbColor(12));
    g.POLYGON(ex, ez, -2, 3, 0, QStringLiteral("e{t,2}ah l.S."), 10);

    // Water pressure, right side: dotted light blue, from the water level.
    clsGRAFIK::Series wx(0, 2), wz(0, 2);
    wx(0) = 0, wx(1) = 30, wx(2) = 60;
    wz(0) = 3, wz(1) = 6, wz(2) = 9;
    g.LINIENEINSTELLUNGEN(2, 0.3f, colors::qbColor(9));
    g.POLYGON(wx, wz, 0, 0, 0, QStringLiteral("w r.S."), 3);

    // A stepped series with its base point on the wall axis.
    clsGRAFIK::Series sx(-1, 3), sz(-1, 3);
    sx(-1) = 0, sz(-1) = 0;
    const float steps[] = {15, 28, 22, 35};
    for (int i = 0; i < 4; ++i) {
        sx(i) = steps[i];
        sz(i) = 1.5f + 2.8f * i;
    }
    g.LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(2));
    g.EPTYP(7);
    g.POLYGON(sx, sz);
    g.EPTYP(0);

    // The wall, a strut with an arrow head, the water level and the ground.
    g.LINIENEINSTELLUNGEN(0, 0.5f, 0);
    clsGRAFIK::Series wall(0, 1), wallz(0, 1);
    wall(0) = 0, wall(1) = 0, wallz(0) = 0, wallz(1) = 10;
    g.POLYGON(wall, wallz);
    g.LINIENEINSTELLUNGEN(0, 0.2f, 0);
    clsGRAFIK::Series strut(0, 1), strutz(0, 1);
    strut(0) = 40, strut(1) = 0, strutz(0) = 1.5f, strutz(1) = 1.5f;
    g.POLYGON(strut, strutz, 0, 0, 0, QString(), 0, 1);
    g.LINIENEINSTELLUNGEN(0, 0, colors::qbColor(9));
    // Level triangle a twenty-fifth of the depth range high.
    g.KOTENDREIECK(30, 3, 10.0f / 25, 0, 1, 3);
    g.LINIENEINSTELLUNGEN(0, 0, 0);
    g.GELAENDESCHRAFFUR(-95, 0, 1.2f, 8, 0, 2);
    g.GELAENDESCHRAFFUR(5, 0, 1.2f, 8, 0, 2);
    g.KREIS(-60, 16, 6, 0, 0, 0, false, 1);
}

void drawTable(Surface& s, float EXDL, float EYDO)
{
    clsTABELLE t;
    t.EOBJEKT(&s);
    t.EXDL(EXDL);
    t.EYDO(EYDO);
    t.ELSB(QList<Variant>{Variant(16.0), Variant(24.0), Variant(24.0), Variant(18.0)});
    t.ELGIT(QList<Variant>{Variant(2.0), Variant(1.0), Variant(1.0), Variant()});
    t.ELGITLEER(QList<Variant>{Variant(), Variant(1.0), Variant()});
    t.ELA(QList<Variant>{Variant(1.0), Variant(3.0), Variant(3.0), Variant(1.0)});
    t.ELFORMAT(QStringList{QStringLiteral("0.00"), QStringLiteral("#0.00"), QStringLiteral("#0.00"),
                           QStringLiteral("SYMBOL")});
    clsTABELLE::Cells h(0, 3, 0, 1);
    h(0, 0) = Variant("z");
    h(1, 0) = Variant("Erddruck e{t,1}h");
    h(3, 0) = Variant("Linie");
    h(0, 1) = Variant("[m]");
    h(1, 1) = Variant("links [kN/m{h,1}2]");
    h(2, 1) = Variant("rechts [kN/m{h,1}2]");
    h(3, 1) = Variant("");
    t.TABELLE(h);
    clsTABELLE::Cells d(0, 3, 0, 7);
    for (int r = 0; r < 8; ++r) {
        d(0, r) = Variant(1.5 * r);
        d(1, r) = Variant(-3.25 * r * r);
        d(2, r) = Variant(12.5 + 0.8 * r);
        d(3, r) = Variant(double(r));
    }
    t.TABELLE(d, 1);
    t.SCHRIFTEINSTELLUNGEN(QString(), 8, true);
    t.TITEL(Variant("Erddruck {g,1}s{t,1}h der Zeitschritte"));
}

void drawHeader(Surface& s)
{
    clsKOPFFUSS k;
    k.AUSGABEOBJEKT(&s, &s);
    k.UEBERSCHRIFT(program::productTitle());
    k.KENNZEICHNUNG(Variant("A1"));
    k.KOMMENTAR(QStringLiteral("Baugrube Nord, Bauzustand 3 ({g,1}j = 32.5{c,176})"));
    k.PROJEKT(QStringLiteral("TE0000.00"));
    k.SEITE(2);
    k.SEITENANZAHL(4);
    k.BEARBEITER(QStringLiteral("Muster"));
    k.PROGRAMMIERER(program::developerCredit());
    k.COPYRIGHT(program::legalNotice());
    k.DATUM(45650);
    k.UHRZEIT(0.5);
    k.KOPFFUSSZEILE();
}

bool hasInk(const QImage& img)
{
    int dark = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (qGray(img.pixel(x, y)) < 128)
                ++dark;
    return dark > 100;
}

}  // namespace

TEST_F(GrafikTest, SampleDiagramAndTablePageAsPictures)
{
    ViewRow v;
    v.OX = 1, v.OY = -1, v.RL = 22, v.RR = 8, v.RO = 14, v.RU = 18;
    writeView(11, v);

    // The diagram in a figure box of 160 x 150 mm at 150 pixels per inch.
    auto box = ImageSurface::fromMillimetres(160, 150, 150);
    box->setScaleMode(scalemode::Millimetre);
    box->setBackColor(colors::White);
    box->Cls();
    drawDiagram(*box, 0, 0, 160, 150);
    const QString diagramFile = outputPath(QStringLiteral("sample_diagram.png"));
    QFile::remove(diagramFile);
    ASSERT_TRUE(box->save(diagramFile));
    EXPECT_TRUE(hasInk(box->image()));

    // A page: header and footer, the diagram and the table.
    auto page = ImageSurface::fromMillimetres(297, 210, 150, Surface::Kind::Printer);
    page->setScaleMode(scalemode::Millimetre);
    page->setBackColor(colors::White);
    page->Cls();
    drawHeader(*page);
    drawDiagram(*page, 15, 32, 150, 150);
    drawTable(*page, 175, 40);
    const QString pageFile = outputPath(QStringLiteral("sample_table.png"));
    QFile::remove(pageFile);
    ASSERT_TRUE(page->save(pageFile));
    EXPECT_TRUE(hasInk(page->image()));

    // The same on the recording surface: the title's Greek letters and
    // superscript, the level triangle's hatching and the hatching of the
    // ground, the curves' colours, the table's symbols, the footer.
    RecordingSurface rec(297, 210, 150, Surface::Kind::Printer);
    rec.setScaleMode(scalemode::Millimetre);
    drawHeader(rec);
    drawDiagram(rec, 15, 32, 150, 150);
    drawTable(rec, 175, 40);
    QStringList shown;
    for (const DrawOp& op : rec.ops(DrawOp::Type::Text))
        shown << op.shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("σ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Δ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("φ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Travenna")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Programmentwicklung: Travenna-Entwicklergruppe")));
    int red = 0, blue = 0, symbolColours = 0;
    for (const DrawOp& op : rec.ops(DrawOp::Type::Line)) {
        red += op.color == colors::qbColor(12);
        blue += op.color == colors::qbColor(9);
        symbolColours += op.color == colors::rgb(0, 0, 180);
    }
    EXPECT_GE(red, 5);
    EXPECT_GE(blue, 2 + 9);  // the water line and the level triangle
    EXPECT_EQ(symbolColours, 6);  // the star (symbol 6)
    EXPECT_FALSE(rec.ops(DrawOp::Type::DeviceText).isEmpty());  // turned y numbers and label
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

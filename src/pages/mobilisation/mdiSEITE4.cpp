// Result page 4: layout, load, header with the section caption, printing,
// redraw and the dialog of figures 41 and 42. The figures live in
// mdiSEITE4_diagrams.cpp (41, 42), mdiSEITE4_normalised.cpp (44, 45) and
// mdiSEITE4_tables.cpp (43, 46).

#include "mdiSEITE4.h"

#include "EventPump.h"
#include "PageHost.h"
#include "PictureBox.h"
#include "Progress.h"
#include "StepRunner.h"
#include "Surface.h"
#include "Units.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"
#include "frmKONTEXT42.h"

mdiSEITE4::mdiSEITE4() : OutputPage(QStringLiteral("mdiSEITE4"))
{
    for (int n = 41; n <= 46; ++n)
        addFigureBox(n);
    // The tables page with their scroll bars; a move redraws the table.
    addScrollBar(43, {43});
    addScrollBar(46, {46});
}

mdiSEITE4::~mdiSEITE4() = default;

clsGRAFIK* mdiSEITE4::grafik(int n) const
{
    const auto it = m_grafik.find(n);
    return it == m_grafik.end() ? nullptr : it->second.get();
}

clsTABELLE* mdiSEITE4::tabelle(int n) const
{
    const auto it = m_tabelle.find(n);
    return it == m_tabelle.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------
// Load.

void mdiSEITE4::layout()
{
    // Three diagrams' width in the upper row over 240 mm, half of 135 mm
    // high; each box follows from the one before. The lower row's diagrams
    // are square plot areas: their width is the upper boxes' height less 5.
    const double left = 15, top = 30, width = 240.0 / 3, height = 135.0 / 2;
    placeBox(41, left, top, width, height);
    placeBox(42, left + width, top, width, height);
    placeBox(43, left + 2 * width, top, width + 5, height);
    const double lowerWidth = height - 5;
    placeBox(44, left, top + height, lowerWidth, height);
    placeBox(45, left + lowerWidth, top + height, lowerWidth, height);
    placeBox(46, left + 2 * lowerWidth, top + height, 240 - 2 * lowerWidth + 5, height);
}

void mdiSEITE4::Form_Load()
{
    layout();
    BOKF = true;
    BOKFS = true;
    openDataSet({"E5", "A3", "A8", "A9_1", "A10", "A11", "G0"});
    table("E2").DTVI(QStringLiteral("IZ"), m_IZ);

    // Only the displacement-dependent method has mobilisation results; for
    // another method the page writes no marks and no view records and
    // stays empty.
    if (m_BVERF != 2)
        return;

    // After a new calculation only step 0 of section 0 is shown. A failed
    // mark leaves the page empty; the pages before it and the main window
    // go on.
    if (m_BONEU && !resetShownSteps())
        return;

    SEITENKOPFFUSS(0);
    events::yield();
    const struct {
        int n;
        double bar;
    } figures[] = {{41, 75}, {42, 80}, {43, 83}, {44, 85}, {45, 90}, {46, 95}};
    for (const auto& f : figures) {
        progress::setValue(f.bar);
        BILD(f.n, 0, 0, 0);
        events::yield();
    }
    m_BONEU = false;
}

bool mdiSEITE4::resetShownSteps()
{
    const QString BOAKT = QStringLiteral("BOAKT");
    clsDATEN& A9_1 = table("A9_1");
    for (int16_t K = 1; K <= 2; ++K) {
        if (!A9_1.DVTB(BOAKT, true, QStringLiteral("K"), K, QStringLiteral("I1"), int16_t(0), QStringLiteral("I0"),
                       int16_t(0)))
            return false;
        for (int16_t I0 = 1; I0 <= m_IZ; ++I0)
            if (!A9_1.DVTB(BOAKT, false, QStringLiteral("K"), K, QStringLiteral("I1"), int16_t(0),
                           QStringLiteral("I0"), I0))
                return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Figures, header, printing and redraw.

void mdiSEITE4::BILD(int n, int OBJ, float XDL, float YDO)
{
    switch (n) {
    case 41: mobilisationDiagram(1, OBJ, XDL, YDO); break;
    case 42: mobilisationDiagram(2, OBJ, XDL, YDO); break;
    case 43: deviationTable(OBJ, XDL, YDO); break;
    case 44: normalisedDiagram(1, OBJ, XDL, YDO); break;
    case 45: normalisedDiagram(2, OBJ, XDL, YDO); break;
    case 46: limitStateTable(OBJ, XDL, YDO); break;
    default: break;
    }
}

void mdiSEITE4::BILD41(int OBJ, float XDL, float YDO) { BILD(41, OBJ, XDL, YDO); }
void mdiSEITE4::BILD42(int OBJ, float XDL, float YDO) { BILD(42, OBJ, XDL, YDO); }
void mdiSEITE4::BILD43(int OBJ, float XDL, float YDO) { BILD(43, OBJ, XDL, YDO); }
void mdiSEITE4::BILD44(int OBJ, float XDL, float YDO) { BILD(44, OBJ, XDL, YDO); }
void mdiSEITE4::BILD45(int OBJ, float XDL, float YDO) { BILD(45, OBJ, XDL, YDO); }
void mdiSEITE4::BILD46(int OBJ, float XDL, float YDO) { BILD(46, OBJ, XDL, YDO); }

QList<OutputPage::Figure> mdiSEITE4::printedFigures() const
{
    // On paper the upper row moves 10 mm down, the lower 12.5 mm, and the
    // tables 17 mm to the right, so that both rows end at 277 mm. Figure 41
    // comes before 42 and 44 before 45 in every sequence.
    return {{41, 0, 10}, {42, 0, 10}, {43, 17, 10}, {44, 0, 12.5f}, {45, 0, 12.5f}, {46, 17, 12.5f}};
}

void mdiSEITE4::readDisplayChoices()
{
    table("A1").DTVI(QStringLiteral("AKTIT"), m_AKTIT);
    table("A1").DTVI(QStringLiteral("BOA1"), m_BOA1);
    table("A1").DTVI(QStringLiteral("BOA2"), m_BOA2);
    table("A1").DTVI(QStringLiteral("BOA5"), m_BOA5);
}

void mdiSEITE4::sectionCaption(int OBJ)
{
    // Above the deviation table: on screen the wall section, on paper the
    // strip, as the engineers call the printed section.
    const PictureBox* box = picBILD(43);
    Surface* paper = OBJ == 1 ? printer() : nullptr;
    Surface& s = paper ? *paper : windowSurface();
    if (!paper)
        s.Cls();
    SurfaceFont f;
    f.name = QStringLiteral("Arial");
    f.size = 8;
    f.setBold(true);
    s.setFont(f);
    if (paper) {
        s.setCurrentX(units::twipsToMm(box->leftTwips()) + 21);
        s.setCurrentY(units::twipsToMm(box->topTwips()));
        s.Print(QStringLiteral("Streifen %1").arg(m_AKTIT));
    } else {
        // The page's picture is measured in twips.
        s.setCurrentX(box->leftTwips() + units::mmToTwips(3.5));
        s.setCurrentY(box->topTwips() - units::mmToTwips(7.5));
        s.Print(QStringLiteral("Wandabschnitt %1").arg(m_AKTIT));
    }
}

void mdiSEITE4::SEITENKOPFFUSS(int OBJ)
{
    StepRunner run(QStringLiteral("Kopffusszeile"));
    if (!run.steps({[&] { readDisplayChoices(); }, [&] { sectionCaption(OBJ); }}))
        return;
    // The header does not clear the page: the caption stays.
    KOPFFUSS(OBJ, 5, 5, false);
}

void mdiSEITE4::redrawAfterPrint() { drawFiguresOnScreen(); }

void mdiSEITE4::KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC)
{
    if (!HBOKF) {
        StepRunner run(QStringLiteral("Kopffusszeile"));
        run.step([&] { readDisplayChoices(); });
    }
    OutputPage::KONTEXT(HBOKF, HBOKFS, FARBEMDI, FARBEPIC);
}

void mdiSEITE4::figureMouseDown(int n, Qt::MouseButton)
{
    if (n != 41 && n != 42)
        return;
    PictureBox* box = picBILD(n);
    PageHost* host = PageHost::installed();
    {
        frmKONTEXT42 dialog(*this, *box, host ? host->dialogOwner() : nullptr);
        dialog.exec();
    }
    // The answer stays until the dialog writes it again: a dialog closed by
    // its close box leaves the previous one.
    if (Tag == QLatin1String("OK"))
        KONTEXT(BOKF, BOKFS, BackColor(), box->BackColor());
}

/*
 * Builds the system output page with figures 11 to 17: one box per figure, laid out in millimetres
 * on load, filled from values read from the data tables, then drawn one figure at a time with
 * progress updates. Figures 14 and 17 appear only when m_BVERF is 0 or 2, both on screen and in
 * print. BILD routes a figure number to its drawing method. GRAFIK and TABELLE hand out the
 * drawing objects, with 12 and 13 as tables and the rest as diagrams. A right click on figure 11,
 * 14, 15 or 16 opens that figure's context menu.
 */
#include "mdiSEITE1.h"

#include "EventPump.h"
#include "PageHost.h"
#include "Progress.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"
#include "frmKONTEXT11.h"
#include "frmKONTEXTACHSE.h"

mdiSEITE1::mdiSEITE1() : OutputPage(QStringLiteral("mdiSEITE1"))
{
    // Control order: 11, 12, 13, 14, 15, 16, 17; the Tags as designed.
    addFigureBox(11, QStringLiteral("11"));
    addFigureBox(12, QStringLiteral("12"));
    addFigureBox(13, QStringLiteral("13"));
    addFigureBox(14, QStringLiteral("14"));
    addFigureBox(15, QStringLiteral("14"));
    addFigureBox(16, QStringLiteral("14"));
    addFigureBox(17, QStringLiteral("12"));
}

mdiSEITE1::~mdiSEITE1() = default;

void mdiSEITE1::Form_Load()
{
    // One block of 240 mm by 130 mm from (15, 30): three diagrams of 80 mm
    // across, a first row of 67.5 mm and a second of 62.5 mm.
    const double left = 15, top = 30, width = 240, height = 130;
    // With the numbers above: w11 = 80, h11 = 67.5 and h14 = 62.5. The first row is 11 at x 15, 17
    // at 95 (w17 = 25), 12 at 120 (w12 = 79) and 13 at 199 (w13 = 56), ending at 255. The second
    // row starts at 97.5.
    const double w11 = width / 3, h11 = (height - 5) / 2 + 5;
    const double w17 = 25, w12 = w11 - 1, w13 = width - w11 - w17 - w12;
    const double h14 = (height - 5) / 2;
    placeBox(11, left, top, w11, h11);
    placeBox(17, left + w11, top, w17, h11);
    placeBox(12, left + w11 + w17, top, w12, h11);
    placeBox(13, left + w11 + w17 + w12, top, w13, h11);
    placeBox(14, left, top + h11, w11, h14);
    placeBox(15, left + w11, top + h11, w11, h14);
    placeBox(16, left + 2 * w11, top + h11, w11, h14);

    BOKF = true;
    BOKFS = true;

    // The return values of these reads are not checked.
    openDataSet({"E3", "E4", "E6", "E7", "E8", "E9", "E10", "A2", "A3", "A6", "A7", "A8", "A9_1", "A11", "G0"});
    table("A1").DTVS(QStringLiteral("WL"), m_WL);
    clsDATEN& E2 = table("E2");
    E2.DTVI(QStringLiteral("STPA"), m_STPA);
    E2.DTVV(QStringLiteral("KA"), m_KA);
    E2.DTVS(QStringLiteral("IT"), m_IT);
    E2.DTVS(QStringLiteral("E"), m_E);
    E2.DTVS(QStringLiteral("L"), m_L);
    E2.DTVI(QStringLiteral("IZ"), m_IZ);
    E2.DTVS(QStringLiteral("Z"), m_Z);

    SEITENKOPFFUSS(0);
    events::yield();

    // With m_BVERF = 1, figures 14 and 17 are skipped here, in line with printedFigures.
    const bool shearForce = m_BVERF == 0 || m_BVERF == 2;
    progress::setValue(5);
    // Drawn in the order 11, 12, 14, 15, 16, 13, 17, with progress rising from 5 to 50 and
    // events::yield called after each drawing.
    BILD11(0, 0, 0);
    events::yield();
    progress::setValue(10);
    BILD12(0, 0, 0);
    events::yield();
    progress::setValue(20);
    if (shearForce) {
        BILD14(0, 0, 0);
        events::yield();
    }
    progress::setValue(30);
    BILD15(0, 0, 0);
    events::yield();
    progress::setValue(40);
    BILD16(0, 0, 0);
    events::yield();
    progress::setValue(50);
    BILD13(0, 0, 0);
    events::yield();
    if (shearForce) {
        BILD17(0, 0, 0);
        events::yield();
    }

    // The next page loads only when a host is installed.
    if (PageHost* host = PageHost::installed())
        host->loadPage(QStringLiteral("mdiSEITE2"));
    // Later drawings (printing, redraws, dialogs) use the stored view rows.
    m_BONEU = false;
}

// Numbers outside 11 to 17 draw nothing.
void mdiSEITE1::BILD(int n, int OBJ, float XDL, float YDO)
{
    switch (n) {
    case 11: BILD11(OBJ, XDL, YDO); break;
    case 12: BILD12(OBJ, XDL, YDO); break;
    case 13: BILD13(OBJ, XDL, YDO); break;
    case 14: BILD14(OBJ, XDL, YDO); break;
    case 15: BILD15(OBJ, XDL, YDO); break;
    case 16: BILD16(OBJ, XDL, YDO); break;
    case 17: BILD17(OBJ, XDL, YDO); break;
    default: break;
    }
}

QList<OutputPage::Figure> mdiSEITE1::printedFigures() const
{
    // Without figures 14 and 17 when m_BVERF is 1.
    if (m_BVERF == 1)
        return {{11, 0, 8}, {12, 5, 7.5f}, {13, 10, 7}, {15, 2, 13}, {16, 3, 13}};
    return {{11, 0, 8}, {12, 5, 7.5f}, {13, 10, 7}, {14, 0, 13}, {15, 2, 13}, {16, 3, 13}, {17, -5, 8}};
}

void mdiSEITE1::SEITENKOPFFUSS(int OBJ)
{
    // The mobilisation page makes five pages of the displacement-dependent
    // method.
    KOPFFUSS(OBJ, 2, m_BVERF == 2 ? 5 : 4);
}

void mdiSEITE1::figureMouseDown(int n, Qt::MouseButton button)
{
    // Only a right click opens a menu. Figures 12, 13 and 17 have none.
    if (button != Qt::RightButton)
        return;
    switch (n) {
    case 11: frmKONTEXT11::showFor(this); break;
    case 14: frmKONTEXTACHSE::showFor(frmKONTEXTACHSE::figure14(), this); break;
    case 15: frmKONTEXTACHSE::showFor(frmKONTEXTACHSE::figure15(), this); break;
    case 16: frmKONTEXTACHSE::showFor(frmKONTEXTACHSE::figure16(), this); break;
    default: break;
    }
}

clsGRAFIK* mdiSEITE1::GRAFIK(int n) const
{
    // Figures 12 and 13 are tables, so they give nullptr here; TABELLE returns them instead.
    switch (n) {
    case 11: return GRAFIK11.get();
    case 14: return GRAFIK14.get();
    case 15: return GRAFIK15.get();
    case 16: return GRAFIK16.get();
    case 17: return GRAFIK17.get();
    default: return nullptr;
    }
}

clsTABELLE* mdiSEITE1::TABELLE(int n) const
{
    return n == 12 ? TABELLE12.get() : n == 13 ? TABELLE13.get() : nullptr;
}


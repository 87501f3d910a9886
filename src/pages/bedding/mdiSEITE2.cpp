// Result page 2: layout, load, header, figure list and the right mouse
// button on the bedding diagram. The tables live in mdiSEITE2_tables.cpp,
// the diagram, its sketch and its legend in mdiSEITE2_BILD23.cpp.

#include "mdiSEITE2.h"

#include "EventPump.h"
#include "PageHost.h"
#include "Progress.h"
#include "clsDATEN.h"
#include "frmKONTEXTACHSE.h"

mdiSEITE2::mdiSEITE2() : TablePage(QStringLiteral("mdiSEITE2"))
{
    for (int n = 21; n <= 25; ++n)
        addFigureBox(n);
    // The long tables page with their bars; the caption of figure 26 stands
    // in the box of table 21 and is written again after it.
    addScrollBar(21, {21, 26});
    addScrollBar(22, {22});
    addScrollBar(25, {25});
}

mdiSEITE2::~mdiSEITE2() = default;

void mdiSEITE2::Form_Load()
{
    // Two rows ending at 160 mm: the tables 21 and 22 above, the diagram
    // with its legend and the strip forces below; each box takes its place
    // from the boxes placed before it.
    const double left = 15, top = 30;
    placeBox(21, left, top, 105, 67.5);
    placeBox(22, left + 105, top, 135, 45);
    placeBox(23, left, top + 67.5, 80, 62.5);
    placeBox(24, left + 80, top + 67.5, 25, 62.5);
    placeBox(25, left + 80 + 25, top + 45, 245 - 80 - 25, 85);

    BOKF = true;
    BOKFS = true;
    openDataSet({"E3", "E4", "E7", "E9", "A3", "A4", "A6", "A8", "A9_1", "A9_2", "G0"});
    table("E2").DTVS(QStringLiteral("IT"), m_IT);
    table("E2").DTVS(QStringLiteral("L"), m_L);
    table("E2").DTVS(QStringLiteral("Z"), m_Z);

    SEITENKOPFFUSS(0);
    events::yield();
    progress::setValue(55);
    BILD21(0, 0, 0);
    events::yield();
    if (m_BVERF != 1) {
        BILD22(0, 0, 0);
        events::yield();
    }
    if (m_BVERF == 2) {
        BILD23(0, 0, 0);
        events::yield();
        BILD24(0, 0, 0);
        events::yield();
        BILD26(0, 0, 0);
        events::yield();
    }
    BILD25(0, 0, 0);
    events::yield();
    progress::setValue(65);

    if (PageHost* host = PageHost::installed())
        host->loadPage(QStringLiteral("mdiSEITE3"));
    // Later drawings (printing, redraws, dialogs) use the stored view rows.
    m_BONEU = false;
}

void mdiSEITE2::BILD(int n, int OBJ, float XDL, float YDO)
{
    switch (n) {
    case 21: BILD21(OBJ, XDL, YDO); break;
    case 22: BILD22(OBJ, XDL, YDO); break;
    case 23: BILD23(OBJ, XDL, YDO); break;
    case 24: BILD24(OBJ, XDL, YDO); break;
    case 25: BILD25(OBJ, XDL, YDO); break;
    case 26: BILD26(OBJ, XDL, YDO); break;
    default: break;
    }
}

void mdiSEITE2::BILD26(int OBJ, float XDL, float YDO) { ZEITSCHRITTANGABE(26, 21, OBJ, XDL, YDO); }

QList<OutputPage::Figure> mdiSEITE2::printedFigures() const
{
    // Table 21 first: it reads the display choices the others show.
    switch (m_BVERF) {
    case 1: return {{21, 0, 8}, {25, 0, 8}};
    case 2: return {{21, 0, 8}, {22, 0, 8}, {23, 0, 8}, {24, -5, 8}, {26, 0, 8}, {25, 0, 8}};
    default: return {{21, 0, 8}, {22, 0, 8}, {25, 0, 8}};
    }
}

void mdiSEITE2::SEITENKOPFFUSS(int OBJ) { KOPFFUSS(OBJ, 3, m_BVERF == 2 ? 5 : 4); }

void mdiSEITE2::figureMouseDown(int n, Qt::MouseButton button)
{
    // The diagram shows forces only for the changes of a step of the
    // displacement-dependent method; with sums it holds a note.
    if (n == 23 && button == Qt::RightButton && m_BVERF == 2 && !m_BOA3)
        frmKONTEXTACHSE::showFor(frmKONTEXTACHSE::figure23(), this);
}

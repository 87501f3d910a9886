// Result page 3: layout, load, header and figure list. The tables live in
// mdiSEITE3_tables.cpp.

#include "mdiSEITE3.h"

#include "EventPump.h"
#include "PageHost.h"
#include "Progress.h"
#include "clsDATEN.h"

mdiSEITE3::mdiSEITE3() : TablePage(QStringLiteral("mdiSEITE3"))
{
    for (int n = 31; n <= 33; ++n)
        addFigureBox(n);
    // The caption of figure 34 stands in the box of table 31 and is written
    // again after it.
    addScrollBar(31, {31, 34});
    addScrollBar(32, {32});
    addScrollBar(33, {33});
}

mdiSEITE3::~mdiSEITE3() = default;

void mdiSEITE3::Form_Load()
{
    // Three columns of 130 mm from 30 mm down, ending at 260 mm from the
    // left as the strip forces on page 2.
    const double left = 15, top = 30, height = 130;
    placeBox(31, left, top, 102, height);
    placeBox(32, left + 102, top, 69, height);
    placeBox(33, left + 102 + 69, top, 69 + 5, height);

    BOKF = true;
    BOKFS = true;
    openDataSet({"E3", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9_1", "G0"});
    table("E2").DTVS(QStringLiteral("E"), m_E);
    table("E2").DTVS(QStringLiteral("IT"), m_IT);
    table("E2").DTVS(QStringLiteral("L"), m_L);

    SEITENKOPFFUSS(0);
    events::yield();
    progress::setValue(70);
    BILD31(0, 0, 0);
    events::yield();
    BILD32(0, 0, 0);
    events::yield();
    if (m_BVERF != 2)
        progress::setValue(95);
    BILD33(0, 0, 0);
    events::yield();
    if (m_BVERF == 2) {
        BILD34(0, 0, 0);
        events::yield();
        // The mobilisation page moves the bar on from 75.
        if (PageHost* host = PageHost::installed())
            host->loadPage(QStringLiteral("mdiSEITE4"));
    }
    m_BONEU = false;
}

void mdiSEITE3::BILD(int n, int OBJ, float XDL, float YDO)
{
    switch (n) {
    case 31: BILD31(OBJ, XDL, YDO); break;
    case 32: BILD32(OBJ, XDL, YDO); break;
    case 33: BILD33(OBJ, XDL, YDO); break;
    case 34: BILD34(OBJ, XDL, YDO); break;
    default: break;
    }
}

void mdiSEITE3::BILD34(int OBJ, float XDL, float YDO) { ZEITSCHRITTANGABE(34, 31, OBJ, XDL, YDO); }

QList<OutputPage::Figure> mdiSEITE3::printedFigures() const
{
    // Tables 32 and 33 move on paper by how wide the method's table 31 is.
    switch (m_BVERF) {
    case 1: return {{31, 0, 8}, {32, -12, 8}, {33, -16, 8}};
    case 2: return {{31, 0, 8}, {32, -5, 8}, {33, -3, 8}, {34, 0, 8}};
    default: return {{31, 0, 8}, {32, 2, 8}, {33, 4, 8}};
    }
}

void mdiSEITE3::SEITENKOPFFUSS(int OBJ) { KOPFFUSS(OBJ, 4, m_BVERF == 2 ? 5 : 4); }

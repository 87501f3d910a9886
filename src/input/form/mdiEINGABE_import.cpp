// Pressures taken over from the sibling programs' databases: the earth
// pressure of a KOLPA data set into the earth-pressure grids, the water
// pressure of a MIRELO data set into the water-pressure grids.

#include "mdiEINGABE.h"

#include "GridWidget.h"
#include "Variant.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QComboBox>
#include <QTabWidget>

void mdiEINGABE::cmdLS_Click() { earthImport(1, cboKENLS, true); }
void mdiEINGABE::cmdRS_Click() { earthImport(2, cboKENRS, false); }
void mdiEINGABE::cmdWLS_Click() { waterImport(6, cboKENWLS); }
void mdiEINGABE::cmdWRS_Click() { waterImport(7, cboKENWRS); }

void mdiEINGABE::earthImport(int grid, QComboBox* list, bool left)
{
    if (list->currentIndex() < 0 || !DATENKOLPAA2)
        return;
    GridWidget* g = msgFLX[grid];
    // The grid starts again from one blank row.
    g->setRows(2);
    for (int c = 0; c < g->Cols(); ++c)
        g->setTextMatrix(1, c, QString());
    clsDATEN& a2 = *DATENKOLPAA2;
    a2.ESPIDW(list->currentData().toInt());
    const QStringList columns{QStringLiteral("I1"), QStringLiteral("OUE"), QStringLiteral("ZE"), QStringLiteral("EV"),
                              QStringLiteral("EH")};
    for (int c = 0; c < columns.size(); ++c) {
        const bool read = left ? a2.DTFF(columns[c], *g, QString::number(c), QStringLiteral("I1"), {},
                                         QStringLiteral("OUE"), {})
                               : a2.DTFFM(columns[c], *g, QString::number(c), QStringLiteral("I1"), {},
                                          QStringLiteral("OUE"), {});
        if (!read)
            return;
    }
    // The sibling gives the earth pressure as a magnitude; on the left side
    // this program counts it negative.
    if (left) {
        for (int32_t j = 1; j < g->Rows(); ++j) {
            const QString eh = g->TextMatrix(j, 4);
            if (vb::isNumber(eh))
                g->setTextMatrix(j, 4, vb::doubleText(vb::parseNumber(eh) * -1));
        }
    }
    FLX(grid).AKTUALISIEREN();
}

void mdiEINGABE::waterImport(int grid, QComboBox* list)
{
    if (list->currentIndex() < 0 || !DATENMIRELOA2)
        return;
    GridWidget* g = msgFLX[grid];
    clsDATEN& a2 = *DATENMIRELOA2;
    a2.ESPIDW(list->currentData().toInt());
    const QStringList columns{QStringLiteral("I4"), QStringLiteral("Z"), QStringLiteral("WH")};
    for (int c = 0; c < columns.size(); ++c) {
        if (!a2.DTFF(columns[c], *g, QString::number(c + 1), QStringLiteral("K"), Variant(int16_t(1)),
                     QStringLiteral("OU"), Variant(int16_t(1)), QStringLiteral("I4"), {}, QString(), 0))
            return;
    }
    REITERAKTUALISIEREN(static_cast<int16_t>(SSTab->currentIndex()));
}

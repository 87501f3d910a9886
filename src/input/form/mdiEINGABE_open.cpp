// Opening a data set: every value the save writes from a control or a grid
// column is read back into it, from the same table column under the same
// keys.

#include "mdiEINGABE.h"

#include "ComboBoxAdapter.h"
#include "GridWidget.h"
#include "StepRunner.h"
#include "TextBoxAdapter.h"
#include "Variant.h"
#include "clsDATEN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The text of a support kind in the list column.
QString supportKindText(const Variant& code)
{
    static const QStringList texts = {QStringLiteral("nicht vorh."), QStringLiteral("u und K"),
                                      QStringLiteral("P und K"),     QStringLiteral("nur K"),
                                      QStringLiteral("nur u"),       QStringLiteral("nur P")};
    if (code.isNull() || code.isEmpty() || !code.isNumeric())
        return texts[0];
    const double v = code.toDouble();
    for (int k = 1; k <= 5; ++k) {
        if (v == k)
            return texts[k];
    }
    return texts[0];
}

Variant side(int k) { return Variant(int16_t(k)); }

}  // namespace

bool mdiEINGABE::OEFFNEN(int32_t AKTID)
{
    (void)AKTID;  // the gateway objects address the data set already
    InputBlock block(m_busy);
    return readTables();
}

bool mdiEINGABE::readTables()
{
    StepRunner run(QStringLiteral("Datei/Öffnen"));
    bool whole = true;
    // One read of the open: a failed read or a cancelled error box ends it.
    auto read = [&](const std::function<bool()>& body) {
        bool result = true;
        if (!run.step([&] { result = body(); }))
            return false;
        return result;
    };
    struct Keys {
        QString n1;
        Variant v1;
        QString n2;
        Variant v2;
        QString n3;
        Variant v3;
    };
    auto columns = [&](clsDATEN& e, int grid, const QStringList& names, const Keys& k) {
        for (int c = 0; c < names.size(); ++c) {
            if (names[c].isEmpty())
                continue;
            if (!read([&] {
                    return e.DTFF(names[c], *msgFLX[grid], QString::number(c), k.n1, k.v1, k.n2, k.v2, k.n3, k.v3);
                }))
                return false;
        }
        return true;
    };
    auto text = [&](clsDATEN& e, const char* column, QLineEdit* box, const Variant& step = {}, const Variant& k = {}) {
        return read([&] {
            TextBoxAdapter t(box);
            if (step.isEmpty())
                return e.DTFT(QString::fromLatin1(column), t);
            return e.DTFT(QString::fromLatin1(column), t, QStringLiteral("I0"), step, QStringLiteral("K"), k);
        });
    };
    const Variant none;

    BONEUDATENSATZ = false;

    // E1: label and comment (a comment that cannot be read does not end the open).
    clsDATEN& e1 = DATENE(1);
    if (!text(e1, "KEN", txtKEN))
        return false;
    if (!text(e1, "KOM", txtKOM))
        whole = false;

    // E2: the method (its list's handling runs), the sections, the fixity.
    clsDATEN& e2 = DATENE(2);
    if (!read([&] { return e2.DTFML(QStringLiteral("BVERF"), *m_cboBVERF); }))
        return false;
    int16_t stpa = 0;
    if (!read([&] { return e2.DTVI(QStringLiteral("STPA"), stpa); }))
        return false;
    if (!run.step([&] {
            if (stpa == 1)
                optSTPA[0]->setChecked(true);
            else if (stpa == 0)
                optSTPA[1]->setChecked(true);
        }))
        return false;
    if (!text(e2, "KA", txtKA))
        return false;
    if (!run.step([&] { chkKA->setChecked(!txtKA->text().isEmpty()); }))
        return false;
    for (const auto& [column, box] : {std::pair{"E", txtE}, std::pair{"L", txtL}, std::pair{"IT", txtIT},
                                      std::pair{"DEZMAX", txtDEZMAX}, std::pair{"Z", txtZW}, std::pair{"EPS", txtEPS},
                                      std::pair{"IZ", txtITV}, std::pair{"V", txtV}, std::pair{"W", txtW},
                                      std::pair{"NMAX", txtNMAX}}) {
        if (!text(e2, column, box))
            return false;
    }

    // E3: supports into the grid of the method shown now.
    clsDATEN& e3 = DATENE(3);
    const Keys byStep{QStringLiteral("I0"), none, QStringLiteral("I1"), none, QString(), none};
    if (method() <= 1) {
        if (!columns(e3, 8, {"I0", "I1", "Z", "U"}, byStep))
            return false;
    } else {
        if (!columns(e3, 5, {"I0", "I1", "K", "Z"}, byStep))
            return false;
        // The support kinds from the same selection, one grid row per row
        // read, so that each kind stands beside its own support.
        GridWidget* g = msgFLX[5];
        if (g->Enabled()) {
            QList<Variant> kinds(g->Rows() - g->FixedRows());
            if (!read([&] { return e3.DTVVF(QStringLiteral("UPK"), kinds, QStringLiteral("I0"), none,
                                            QStringLiteral("I1"), none); }))
                return false;
            for (int r = 0; r < kinds.size(); ++r) {
                if (!run.step([&] { g->setTextMatrix(g->FixedRows() + r, 4, supportKindText(kinds[r])); }))
                    return false;
            }
        }
        if (!columns(e3, 5, {"", "", "", "", "", "U", "P", "KK", "KKZ"}, byStep))
            return false;
    }

    // E4 to E7, E9, E11: the grids; E8 and (method 1) E10: the boxes.
    for (int k : {1, 2}) {
        if (!columns(DATENE(4), k == 1 ? 3 : 4, {"I0", "I1", "BNR", "Z"},
                     {QStringLiteral("I0"), none, QStringLiteral("K"), side(k), QStringLiteral("I1"), none}))
            return false;
    }
    if (!columns(DATENE(5), 0,
                 {"BNR", "GAO", "GAU", "C", "PH", "KAGA", "KAV", "KAC", "KPGA", "KPV", "KPC", "BA", "CA", "BP", "CP",
                  "USAF", "USPF"},
                 {QStringLiteral("BNR"), none, QString(), none, QString(), none}))
        return false;
    for (int k : {1, 2}) {
        if (!columns(DATENE(6), k, {"I1", "OUEG", "Z", "EEGV", "EEGH"},
                     {QStringLiteral("K"), side(k), QStringLiteral("I1"), none, QStringLiteral("OUEG"), none}))
            return false;
    }
    for (int k : {1, 2}) {
        if (!columns(DATENE(7), k == 1 ? 6 : 7, {"I0", "I1", "Z", "W"},
                     {QStringLiteral("I0"), none, QStringLiteral("K"), side(k), QStringLiteral("I1"), none}))
            return false;
    }
    for (const auto& [column, box] :
         {std::pair{"U", txtU}, std::pair{"Z", txtZ}, std::pair{"DEAL", txtDEAL}, std::pair{"PAU", txtPAU}}) {
        if (!text(DATENE(8), column, box))
            return false;
    }
    for (int k : {1, 2}) {
        if (!columns(DATENE(9), k == 1 ? 9 : 10, {"I0", "P"},
                     {QStringLiteral("I0"), none, QStringLiteral("K"), side(k), QString(), none}))
            return false;
    }
    if (method() == 1) {
        if (!text(DATENE(10), "Z", txtWSPL, Variant(int16_t(0)), side(1)))
            return false;
        if (!text(DATENE(10), "Z", txtWSPR, Variant(int16_t(0)), side(2)))
            return false;
    }
    if (!columns(DATENE(11), 11, {"I0", "Q0", "M0", "QN", "MN"},
                 {QStringLiteral("I0"), none, QString(), none, QString(), none}))
        return false;

    REITERAKTUALISIEREN(0);
    REITERFORMATIEREN(0);
    // A step that failed and was let pass left a part of the data set unread.
    return whole && run.failures() == 0;
}

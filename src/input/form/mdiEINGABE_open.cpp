// Opening a data set: every value the save writes from a control or a grid
// column is read back into it, from the same table column under the same
// keys.

#include "mdiEINGABE.h"

#include "ComboBoxAdapter.h"
#include "GridWidget.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "TextBoxAdapter.h"
#include "Variant.h"
#include "clsDATEN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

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

// Whether a stored method is one of the list: 0, 1 or 2, or none at all
// (which the list reads as the first).
bool listedMethod(const Variant& v)
{
    if (v.isEmpty() || v.isNull())
        return true;
    try {
        const double d = v.toDouble();
        return d == std::floor(d) && d >= 0 && d <= 2;
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace

bool mdiEINGABE::OEFFNEN(int32_t AKTID)
{
    (void)AKTID;  // the gateway objects address the data set already
    InputBlock block(m_busy);
    return readTables();
}

// The reads of one open: a failed read or a cancelled error box ends it.
class mdiEINGABE::TableReads {
public:
    explicit TableReads(mdiEINGABE& form) : m_form(form) {}

    bool read(const std::function<bool()>& body)
    {
        bool result = true;
        if (!run.step([&] { result = body(); }))
            return false;
        return result;
    }
    // A column into a box, from the current row or the row of the keys I0
    // and K.
    bool text(clsDATEN& e, const char* column, QLineEdit* box, const Variant& step = {}, const Variant& k = {})
    {
        return read([&] {
            TextBoxAdapter t(box);
            if (step.isEmpty())
                return e.DTFT(QString::fromLatin1(column), t);
            return e.DTFT(QString::fromLatin1(column), t, QStringLiteral("I0"), step, QStringLiteral("K"), k);
        });
    }
    bool columns(const GridTable& g)
    {
        return m_form.transferColumns(g, false, [this](const std::function<bool()>& body) { return read(body); });
    }

    StepRunner run{QStringLiteral("Datei/Öffnen")};

private:
    mdiEINGABE& m_form;
};

// E2: the method (its list's handling runs), the sections, the fixity. A
// method the list does not hold (a data set another program wrote) is told;
// the list keeps no choice until the tab normalisation makes its own, and
// stays open for the engineer's.
bool mdiEINGABE::readGeneralData(TableReads& r, bool& known)
{
    clsDATEN& e2 = DATENE(2);
    Variant stored;
    if (!r.read([&] { return e2.DTVV(QStringLiteral("BVERF"), stored); }))
        return false;
    known = listedMethod(stored);
    m_methodToChoose = !known;
    if (known) {
        if (!r.read([&] { return e2.DTFML(QStringLiteral("BVERF"), *m_cboBVERF); }))
            return false;
    } else {
        msgBox(inProgramLanguage(
                   "Das gespeicherte Berechnungsverfahren %1 ist unbekannt. Bitte wählen Sie auf dem Reiter „%2“ "
                   "das Verfahren des Datensatzes, bevor Sie ihn speichern.",
                   "The stored calculation method %1 is unknown. Please choose the data set's method on the tab "
                   "\"%2\" before you save it.")
                   .arg(stored.displayText(), SSTab->tabText(0)),
               vb::OKOnly | vb::Exclamation, r.run.style().title);
    }
    int16_t stpa = 0;
    if (!r.read([&] { return e2.DTVI(QStringLiteral("STPA"), stpa); }))
        return false;
    if (!r.run.step([&] {
            if (stpa == 1)
                optSTPA[0]->setChecked(true);
            else if (stpa == 0)
                optSTPA[1]->setChecked(true);
        }))
        return false;
    if (!r.text(e2, "KA", txtKA))
        return false;
    if (!r.run.step([&] { chkKA->setChecked(!txtKA->text().isEmpty()); }))
        return false;
    for (const auto& [column, box] : {std::pair{"E", txtE}, std::pair{"L", txtL}, std::pair{"IT", txtIT},
                                      std::pair{"DEZMAX", txtDEZMAX}, std::pair{"Z", txtZW}, std::pair{"EPS", txtEPS},
                                      std::pair{"IZ", txtITV}, std::pair{"V", txtV}, std::pair{"W", txtW},
                                      std::pair{"NMAX", txtNMAX}}) {
        if (!r.text(e2, column, box))
            return false;
    }
    return true;
}

// E3: supports into the grid of the method shown now; in method 2 the kinds
// from the same selection, one grid row per row read, so that each kind
// stands beside its own support. Without a known method (shown -1) into
// both grids, so that the method the engineer then chooses finds them.
bool mdiEINGABE::readSupports(TableReads& r, int shown)
{
    if (shown <= 1 && !r.columns(gridTables(3, 0).first()))
        return false;
    if (!(shown == 2 || shown < 0))
        return true;
    const QList<GridTable> supports = gridTables(3, 2);
    if (!r.columns(supports.first()))
        return false;
    GridWidget* g = msgFLX[5];
    if (g->Enabled()) {
        const Variant none;
        QList<Variant> kinds(g->Rows() - g->FixedRows());
        if (!r.read([&] {
                return DATENE(3).DTVVF(QStringLiteral("UPK"), kinds, QStringLiteral("I0"), none, QStringLiteral("I1"),
                                       none);
            }))
            return false;
        for (int k = 0; k < kinds.size(); ++k) {
            if (!r.run.step([&] { g->setTextMatrix(g->FixedRows() + k, 4, supportKindText(kinds[k])); }))
                return false;
        }
    }
    return r.columns(supports.last());
}

bool mdiEINGABE::readTables()
{
    TableReads r(*this);
    bool whole = true;

    BONEUDATENSATZ = false;

    // E1: label and comment (a comment that cannot be read does not end the open).
    clsDATEN& e1 = DATENE(1);
    if (!r.text(e1, "KEN", txtKEN))
        return false;
    if (!r.text(e1, "KOM", txtKOM))
        whole = false;

    bool known = false;
    if (!readGeneralData(r, known))
        return false;
    const int shown = known ? method() : -1;
    if (!readSupports(r, shown))
        return false;

    // E4 to E11 in the order of the save: grids, the boxes of E8 and, in
    // method 1, of E10.
    for (int table : {4, 5, 6, 7}) {
        for (const GridTable& g : gridTables(table)) {
            if (!r.columns(g))
                return false;
        }
    }
    // The right side's layers as saved are the engineer's, none a mirror.
    if (msgFLX[4]->Enabled())
        markTyped(4, msgFLX[4]->FixedRows(), msgFLX[4]->Rows() - 1);
    for (const auto& [column, box] :
         {std::pair{"U", txtU}, std::pair{"Z", txtZ}, std::pair{"DEAL", txtDEAL}, std::pair{"PAU", txtPAU}}) {
        if (!r.text(DATENE(8), column, box))
            return false;
    }
    for (const GridTable& g : gridTables(9)) {
        if (!r.columns(g))
            return false;
    }
    if (shown == 1 || shown < 0) {
        if (!r.text(DATENE(10), "Z", txtWSPL, Variant(int16_t(0)), side(1)))
            return false;
        if (!r.text(DATENE(10), "Z", txtWSPR, Variant(int16_t(0)), side(2)))
            return false;
    }
    if (!r.columns(gridTables(11).first()))
        return false;

    REITERAKTUALISIEREN(0);
    REITERFORMATIEREN(0);
    // A step that failed and was let pass left a part of the data set unread.
    return whole && r.run.failures() == 0;
}

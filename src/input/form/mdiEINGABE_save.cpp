// Saving a data set: the form written into the input tables E1 to E11 under
// the data set's ID, after its field checks, its tab normalisation and the
// test of the grids' keys.

#include "mdiEINGABE.h"

#include "ComboBoxAdapter.h"
#include "ControlAccess.h"
#include "RuntimeError.h"
#include "GridWidget.h"
#include "MessageService.h"
#include "ProgramSettings.h"
#include "StepRunner.h"
#include "SupportDepths.h"
#include "TextMarkup.h"
#include "Variant.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// A text box as the save writes it: leading and trailing blanks removed, so
// that a box of blanks is stored as Null.
class TrimmedText final : public TextBoxAccess {
public:
    explicit TrimmedText(const QLineEdit* box) : m_text(box->text().trimmed()) {}
    QString Text() const override { return m_text; }
    void setText(const QString&) override {}

private:
    QString m_text;
};

Variant side(int k) { return Variant(int16_t(k)); }

// The support kind of a text of the list column (its position in the list).
int16_t supportKind(const QString& text)
{
    static const QStringList kinds = {QStringLiteral("u und K"), QStringLiteral("P und K"), QStringLiteral("nur K"),
                                      QStringLiteral("nur u"), QStringLiteral("nur P")};
    return static_cast<int16_t>(kinds.indexOf(text) + 1);  // any other text: 0
}

// The time step of a cell, when it has one that a table can hold.
std::optional<int16_t> timeStep(const QString& text)
{
    try {
        return vb::toInt16(vb::parseNumber(text));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

bool mdiEINGABE::OK(int32_t AKTID)
{
    InputBlock block(m_busy);
    if (!readyToSave())
        return false;
    return saveTables(AKTID);
}

bool mdiEINGABE::checkBeforeSave()
{
    InputBlock block(m_busy);
    return readyToSave();
}

// Everything a save refuses, before anything is written or asked. Run a
// second time on a form nobody changed in between, it comes to the same
// result without a message: the normalisation settles at its first run.
bool mdiEINGABE::readyToSave()
{
    if (!commitOpenEdits() || !checkAllFields())
        return false;
    // The save puts every grid in order, the one being typed into as well;
    // that grid shows the order from now on and keeps its rows in place
    // again while the engineer goes on typing there.
    const std::bitset<GridCount> held = std::exchange(m_rowsHeld, {});
    for (int tab = 0; tab < SSTab->count(); ++tab)
        REITERAKTUALISIEREN(static_cast<int16_t>(tab));
    m_rowsHeld = held;
    return checkListCells() && checkSupportValues() && checkRepeatedSupports() && checkSupportDepths()
           && checkRepeatedSteps();
}

// A value still in a grid's editor belongs to the data set: it is committed
// (checked like any other) before the save. A value the check refuses keeps
// its editor open and ends the save.
bool mdiEINGABE::commitOpenEdits()
{
    for (int i = 0; i < GridCount; ++i) {
        if (!editorOpen(i))
            continue;
        FLX(i).EINFUEGEN(0);
        if (editorOpen(i)) {
            // As a refused field: the refused value keeps the focus.
            focusOnItsTab(txtFLX[i]->isHidden() ? static_cast<QWidget*>(cboFLX[i]) : txtFLX[i]);
            return false;
        }
    }
    return true;
}

// A name as the form's messages quote it.
QString mdiEINGABE::quoted(const QString& name)
{
    return inProgramLanguage(QStringLiteral("„%1“"), QStringLiteral("\"%1\"")).arg(name);
}

// A column of a grid as its header names it: the caption and, below it, the
// unit, without the mark-up's codes.
QString mdiEINGABE::columnName(int grid, int col) const
{
    const clsFLX& flx = FLX(grid);
    QString name = markup::plainText(flx.ELST1().at(col).toString());
    const QString unit = markup::plainText(flx.ELST2().at(col).toString());
    if (!unit.isEmpty())
        name += QLatin1Char(' ') + unit;
    return name;
}

// Where a refused cell stands, as the engineer finds it: tab, row of the
// grid counted from its top (in the support grid with the time step and the
// support), column.
QString mdiEINGABE::cellPlace(int grid, int32_t row, int col) const
{
    GridWidget* g = msgFLX[grid];
    QString place = inProgramLanguage(QStringLiteral("Reiter %1, Zeile %2"), QStringLiteral("Tab %1, row %2"))
                        .arg(quoted(SSTab->tabText(tabOf(grid))))
                        .arg(row - g->FixedRows() + 1);
    if (grid == 5) {
        QStringList about{inProgramLanguage(QStringLiteral("Zeitschritt %1"), QStringLiteral("time step %1"))
                              .arg(g->TextMatrix(row, 0))};
        if (!g->TextMatrix(row, 2).trimmed().isEmpty())
            about << inProgramLanguage(QStringLiteral("Stütze %1"), QStringLiteral("support %1"))
                         .arg(g->TextMatrix(row, 2).trimmed());
        place += QStringLiteral(" (") + about.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return place + inProgramLanguage(QStringLiteral(", Spalte %1"), QStringLiteral(", column %1"))
                       .arg(quoted(columnName(grid, col)));
}

// The title of OK's own refusals, in the desk's language. (The label's
// check and the gateway's boxes of a failed write keep their German
// "Datenfehler" on every desk.)
QString mdiEINGABE::refusalTitle()
{
    return inProgramLanguage(QStringLiteral("Datenfehler"), QStringLiteral("Data error"));
}

// A refusal of OK on one cell: the message, the cell made current on its
// tab.
bool mdiEINGABE::refuseCell(int grid, int32_t row, int col, const QString& problem)
{
    msgBox(cellPlace(grid, row, col) + QStringLiteral(": ") + problem, vb::OKOnly | vb::Exclamation, refusalTitle());
    GridWidget* g = msgFLX[grid];
    focusOnItsTab(g);
    g->setRow(row);
    g->setCol(col);
    return false;
}

// A list cell holds one of its items, as the save reads it from the text:
// any other text (one pasted, or none in a row opened and left) would be
// stored as something else; an empty support kind as "nicht vorh.", which
// removes the support.
bool mdiEINGABE::checkListCells()
{
    QList<int> written;
    for (int table : {3, 4, 5, 6, 7, 9, 11}) {
        for (const GridTable& t : gridTables(table)) {
            if (!written.contains(t.grid))
                written << t.grid;
        }
    }
    for (int i : written) {
        GridWidget* g = msgFLX[i];
        if (!g->Enabled())
            continue;
        for (int c = 0; c < g->Cols(); ++c) {
            const QStringList items = FLX(i).listItems(c);
            if (items.isEmpty())
                continue;
            QStringList choices;
            for (const QString& item : items)
                choices << quoted(item);
            const QString last = choices.takeLast();
            const QString offered = choices.join(QStringLiteral(", "))
                                    + inProgramLanguage(QStringLiteral(" oder "), QStringLiteral(" or ")) + last;
            for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
                const QString text = g->TextMatrix(j, c);
                if (items.contains(text))
                    continue;
                const QString problem =
                    text.trimmed().isEmpty()
                        ? inProgramLanguage(QStringLiteral("Die Zelle ist leer; die Spalte nimmt %1."),
                                            QStringLiteral("the cell is empty; the column takes %1."))
                              .arg(offered)
                        : inProgramLanguage(QStringLiteral("%1 steht nicht in der Liste der Spalte; sie nimmt %2."),
                                            QStringLiteral("%1 is not in the list of the column; it takes %2."))
                              .arg(quoted(text), offered);
                return refuseCell(i, j, c, problem);
            }
        }
    }
    return true;
}

// Every value of a support row acts in the calculation: a displacement in a
// row whose kind holds the support at it (u), a load where the kind takes
// one (P), a stiffness where the support is a spring (K). A value that the
// row's kind does not take would be stored and act nowhere: OK refuses it
// and says where it belongs. Every row of time step 0, the ground at rest,
// is "nur K" (the tab's normalisation makes it so).
bool mdiEINGABE::checkSupportValues()
{
    GridWidget* g = msgFLX[5];
    if (method() != 2 || !g->Enabled())
        return true;
    enum Column { U = 5, P = 6, KPlus = 7, KMinus = 8 };
    for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
        const QString kind = g->TextMatrix(j, 4);
        const int16_t code = supportKind(kind);
        const bool restRow = g->TextMatrix(j, 0).trimmed() == QLatin1String("0");
        for (int c : {U, P, KPlus, KMinus}) {
            const QString value = g->TextMatrix(j, c).trimmed();
            if (!vb::isNumber(value) || vb::parseNumber(value) == 0)
                continue;
            const bool takes = c == U ? (code == 1 || code == 4) : c == P ? (code == 2 || code == 5)
                                                                           : (code >= 1 && code <= 3);
            if (takes)
                continue;
            QString problem;
            if (restRow && c == P) {
                problem = inProgramLanguage(
                              QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist jede Stütze %1 und nimmt keine "
                                             "Last: der Wert %2 wirkte nirgends. Eine Vorspannung gehört in den "
                                             "Zeitschritt, in dem der Anker festgelegt wird, mit %3."),
                              QStringLiteral("in time step 0, the ground at rest, every support is %1 and takes no "
                                             "load: the value %2 would act nowhere. A prestress belongs in the time "
                                             "step in which the anchor is locked off, with %3."))
                              .arg(quoted(kind), value, quoted(QStringLiteral("P und K")));
            } else if (restRow && c == U) {
                problem = inProgramLanguage(
                              QStringLiteral("Im Zeitschritt 0, dem Ruhezustand, ist jede Stütze %1 und bewegt sich "
                                             "nicht: der Wert %2 wirkte nirgends. Eine vorgegebene Verschiebung gehört "
                                             "in den Zeitschritt, in dem sie aufgebracht wird, mit %3 oder %4."),
                              QStringLiteral("in time step 0, the ground at rest, every support is %1 and does not "
                                             "move: the value %2 would act nowhere. A given displacement belongs in "
                                             "the time step in which it is applied, with %3 or %4."))
                              .arg(quoted(kind), value, quoted(QStringLiteral("u und K")),
                                   quoted(QStringLiteral("nur u")));
            } else if (c == P) {
                problem = inProgramLanguage(
                              QStringLiteral("Die Art %1 nimmt keine Last: der Wert %2 wirkte nirgends. Eine "
                                             "vorgegebene Last gehört in eine Zeile mit %3 oder %4, eine Vorspannung "
                                             "in den Zeitschritt, in dem der Anker festgelegt wird."),
                              QStringLiteral("the kind %1 takes no load: the value %2 would act nowhere. A given load "
                                             "belongs in a row with %3 or %4, a prestress in the time step in which "
                                             "the anchor is locked off."))
                              .arg(quoted(kind), value, quoted(QStringLiteral("P und K")),
                                   quoted(QStringLiteral("nur P")));
            } else if (c == U) {
                problem = inProgramLanguage(
                              QStringLiteral("Die Art %1 nimmt keine Verschiebung: der Wert %2 wirkte nirgends. Eine "
                                             "vorgegebene Verschiebung gehört in eine Zeile mit %3 oder %4."),
                              QStringLiteral("the kind %1 takes no displacement: the value %2 would act nowhere. A "
                                             "given displacement belongs in a row with %3 or %4."))
                              .arg(quoted(kind), value, quoted(QStringLiteral("u und K")),
                                   quoted(QStringLiteral("nur u")));
            } else {
                // A stiffness acts only where the support springs: one held
                // at its displacement ("u und K") takes whatever force that
                // needs, and the stiffness of its row changes no result.
                problem = inProgramLanguage(
                              QStringLiteral("Die Art %1 hat keine Steifigkeit: der Wert %2 wirkte nirgends. Eine "
                                             "Steifigkeit wirkt nur an einer federnden Stütze, in einer Zeile mit %3 "
                                             "oder %4. Mit %5 hält die Stütze ihre vorgegebene Verschiebung; eine "
                                             "Steifigkeit wirkt dort nicht."),
                              QStringLiteral("the kind %1 has no stiffness: the value %2 would act nowhere. A "
                                             "stiffness acts only on a support that springs, in a row with %3 or %4. "
                                             "With %5 the support holds its given displacement; a stiffness does "
                                             "not act there."))
                              .arg(quoted(kind), value, quoted(QStringLiteral("P und K")),
                                   quoted(QStringLiteral("nur K")), quoted(QStringLiteral("u und K")));
            }
            return refuseCell(5, j, c, problem);
        }
    }
    return true;
}

// The rows of the support grid as the save writes them (time step, Lfd.
// Nr., St. Nr., kind, depth; the grid row as their place), in the grid's
// order, which the save keeps.
std::vector<supportdepths::Row> mdiEINGABE::supportRows() const
{
    GridWidget* g = msgFLX[5];
    auto number = [&](int32_t j, int c) -> std::optional<double> {
        const QString text = g->TextMatrix(j, c).trimmed();
        if (!vb::isNumber(text))
            return std::nullopt;
        return vb::parseNumber(text);
    };
    std::vector<supportdepths::Row> rows;
    for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
        const std::optional<int16_t> step = timeStep(g->TextMatrix(j, 0));
        const std::optional<double> running = number(j, 1), support = number(j, 2), z = number(j, 3);
        // A row without its numbers or its depth is refused by their writes.
        if (!step || !running || !support || !z || std::fabs(*running) > 32767 || std::fabs(*support) > 32767)
            continue;
        float depth = 0;
        try {
            depth = vb::toSingle(*z);
        } catch (const RuntimeError&) {
            continue;  // too large for the column: its write says so
        }
        rows.push_back({*step, int(*running), int(*support), supportKind(g->TextMatrix(j, 4)), depth, int(j)});
    }
    return rows;
}

// The calculation reads the first row of a support in a time step: a second
// row of the same support in that step would be stored and act nowhere. OK
// refuses it, naming both rows, on its St. Nr.
bool mdiEINGABE::checkRepeatedSupports()
{
    if (method() != 2 || !msgFLX[5]->Enabled())
        return true;
    const std::vector<supportdepths::Repeated> repeated = supportdepths::repeatedSupports(supportRows());
    if (repeated.empty())
        return true;
    return refuseCell(5, repeated.front().again.place, 2, supportdepths::repeatedText(repeated.front()));
}

// A later row of a support at another depth than the row that set it would
// move the support and leave the force it carried where it stood: OK
// refuses it and says how a support is moved.
bool mdiEINGABE::checkSupportDepths()
{
    if (method() != 2 || !msgFLX[5]->Enabled())
        return true;
    const std::vector<supportdepths::Moved> moved = supportdepths::movedSupports(supportRows());
    if (moved.empty())
        return true;
    return refuseCell(5, moved.front().moved.place, 3, supportdepths::movedText(moved.front()));
}

// A surcharge is given once per side and time step (the running sum of a
// side keeps one row per step), and the loads at the wall ends of the
// displacement-dependent method once per time step: two rows of one step
// would end as one row, or give one row's values to the other's key.
bool mdiEINGABE::checkRepeatedSteps()
{
    struct Keyed {
        int grid;
        const char* german;
        const char* english;
    };
    QList<Keyed> grids{{9, "Lotrechte Gleichlasten, linke Seite (K = 1)", "Surcharges, left side (K = 1)"},
                       {10, "Lotrechte Gleichlasten, rechte Seite (K = 2)", "Surcharges, right side (K = 2)"}};
    // The loads at the wall ends count wherever their tab is offered: without
    // time steps (given loads) every row is one of step 0.
    if (method() != 1)
        grids.append({11, "Lasten an Wandenden", "Loadings at the edge of wall"});
    for (const Keyed& k : grids) {
        GridWidget* g = msgFLX[k.grid];
        if (!g->Enabled())
            continue;
        QList<int16_t> seen;
        for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
            const std::optional<int16_t> t = timeStep(g->TextMatrix(j, 0));
            if (!t)
                continue;  // the write of the time step reports it
            if (!seen.contains(*t)) {
                seen << *t;
                continue;
            }
            msgBox(inProgramLanguage(k.german, k.english)
                       + inProgramLanguage(
                             ": Der Zeitschritt %1 steht in mehr als einer Zeile!\r\nJe Zeitschritt ist nur eine "
                             "Zeile möglich.",
                             ": time step %1 is given in more than one row!\r\nOnly one row per time step is "
                             "possible.")
                             .arg(*t),
                   vb::OKOnly | vb::Exclamation, refusalTitle());
            focusOnItsTab(g);
            g->setRow(j);
            g->setCol(0);
            return false;
        }
    }
    return true;
}

// The writes of one save: a failure ends it. A column that could not be
// committed has rolled the caller's transaction back, and with it
// everything written so far.
class mdiEINGABE::TableWrites {
public:
    explicit TableWrites(mdiEINGABE& form)
        : m_form(form), m_cnn(form.DATENE(1).connection()), m_owned(m_cnn && m_cnn->inTransaction())
    {
    }

    // One write, run as a step of the save.
    bool write(const std::function<bool()>& body)
    {
        bool result = true;
        if (!run.step([&] { result = body(); }))
            return false;
        if (!result)
            return false;
        return stillOpen();
    }
    // The trimmed text of a box into a column of the current row, or of the
    // row of the keys I0 and K.
    bool text(clsDATEN& e, const char* column, const QLineEdit* box, const Variant& k1 = {}, const Variant& k2 = {})
    {
        return write([&] {
            const TrimmedText t(box);
            if (k1.isEmpty())
                return e.DFTT(QString::fromLatin1(column), t);
            return e.DFTT(QString::fromLatin1(column), t, QStringLiteral("I0"), k1, QStringLiteral("K"), k2);
        });
    }
    bool columns(const GridTable& g)
    {
        return m_form.transferColumns(g, true, [this](const std::function<bool()>& body) { return write(body); });
    }
    // The caller's transaction has not been rolled back.
    bool stillOpen() const { return !(m_owned && !m_cnn->inTransaction()); }

    StepRunner run{QStringLiteral("OK")};

private:
    mdiEINGABE& m_form;
    const ConnectionPtr m_cnn;
    const bool m_owned;
};

bool mdiEINGABE::saveLabel(TableWrites& w, int32_t AKTID)
{
    // E1: label, comment, current flag.
    clsDATEN& e1 = DATENE(1);
    e1.ESPIDW(AKTID);
    if (!w.text(e1, "KEN", txtKEN))
        return false;
    // The comment's write may fail without ending the save.
    if (!w.run.step([&] { e1.DFTT(QStringLiteral("KOM"), TrimmedText(txtKOM)); }))
        return false;
    if (!w.stillOpen())
        return false;
    return w.write([&] { return e1.DVTB(QStringLiteral("AKT"), true); });
}

bool mdiEINGABE::saveGeneralData(TableWrites& w, int32_t AKTID)
{
    // E2: general data.
    clsDATEN& e2 = DATENE(2);
    e2.ESPIDW(AKTID);
    if (!w.write([&] { return e2.DFTML(QStringLiteral("BVERF"), *m_cboBVERF); }))
        return false;
    if (!w.write([&] {
            const int16_t stpa = optSTPA[0]->isChecked() ? 1 : 0;
            return e2.DVTI(QStringLiteral("STPA"), stpa);
        }))
        return false;
    for (const auto& [column, box] : {std::pair{"KA", txtKA}, std::pair{"E", txtE}, std::pair{"IT", txtIT},
                                      std::pair{"DEZMAX", txtDEZMAX}, std::pair{"Z", txtZW}, std::pair{"EPS", txtEPS},
                                      std::pair{"IZ", txtITV}, std::pair{"V", txtV}, std::pair{"W", txtW},
                                      std::pair{"NMAX", txtNMAX}, std::pair{"L", txtL}}) {
        if (!w.text(e2, column, box))
            return false;
    }
    return true;
}

bool mdiEINGABE::saveSupports(TableWrites& w, int32_t AKTID, int m)
{
    // E3: supports, from the grid of the method; the kinds of method 2
    // between the key and the value columns.
    DATENE(3).ESPIDW(AKTID);
    const QList<GridTable> supports = gridTables(3);
    if (!w.columns(supports.first()))
        return false;
    if (m != 2)
        return true;
    GridWidget* g = msgFLX[5];
    if (g->Enabled()) {
        for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
            if (!w.write([&] {
                    const int16_t code = supportKind(g->TextMatrix(j, 4));
                    const int16_t t = vb::toInt16(vb::parseNumber(g->TextMatrix(j, 0)));
                    const int16_t n = vb::toInt16(vb::parseNumber(g->TextMatrix(j, 1)));
                    return DATENE(3).DVTV(QStringLiteral("UPK"), Variant(code), QStringLiteral("I0"), Variant(t),
                                          QStringLiteral("I1"), Variant(n));
                }))
                return false;
        }
    }
    return w.columns(supports.last());
}

bool mdiEINGABE::saveSurcharges(TableWrites& w, int32_t AKTID)
{
    // E9: surcharges of both sides with their running sums.
    clsDATEN& e9 = DATENE(9);
    e9.ESPIDW(AKTID);
    for (const GridTable& surcharges : gridTables(9)) {
        if (!w.columns(surcharges))
            return false;
        GridWidget* g = msgFLX[surcharges.grid];
        if (!g->Enabled())
            continue;
        float sum = 0;
        for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
            if (!w.write([&] {
                    const QString p = g->TextMatrix(j, 1);
                    if (vb::isNumber(p))
                        sum = sum + vb::toSingle(vb::parseNumber(p));
                    const int16_t t = vb::toInt16(vb::parseNumber(g->TextMatrix(j, 0)));
                    return e9.DVTV(QStringLiteral("SP"), Variant(sum), QStringLiteral("K"), surcharges.value2,
                                   QStringLiteral("I0"), Variant(t));
                }))
                return false;
        }
    }
    return true;
}

bool mdiEINGABE::saveWaterLevels(TableWrites& w, int32_t AKTID, int m)
{
    // E10: water levels. The data set's rows go first, so that a side whose
    // groundwater was removed keeps none.
    clsDATEN& e10 = DATENE(10);
    e10.ESPIDW(AKTID);
    if (!w.write([&] { return e10.LOESCHEN(); }))
        return false;
    auto level = [&](int16_t step, int k, const QString& z) {
        return w.write([&] {
            return e10.DVTV(QStringLiteral("Z"), Variant(z), QStringLiteral("I0"), Variant(step), QStringLiteral("K"),
                            side(k));
        });
    };
    switch (m) {
    case 0:
        // The first ordinate of a side's water pressure is its water level.
        for (int k : {1, 2}) {
            GridWidget* g = msgFLX[k == 1 ? 6 : 7];
            if (g->Enabled() && !level(0, k, g->TextMatrix(g->FixedRows(), 2)))
                return false;
        }
        break;
    case 1:
        if (!w.text(e10, "Z", txtWSPL, Variant(int16_t(0)), side(1)))
            return false;
        if (!w.text(e10, "Z", txtWSPR, Variant(int16_t(0)), side(2)))
            return false;
        break;
    case 2:
        // One level per group of rows of one time step, numbered in row order.
        for (int k : {1, 2}) {
            GridWidget* g = msgFLX[k == 1 ? 6 : 7];
            if (!g->Enabled())
                continue;
            int16_t group = 0;
            for (int32_t j = g->FixedRows(); j < g->Rows(); ++j) {
                if (j > g->FixedRows() && g->TextMatrix(j, 0) == g->TextMatrix(j - 1, 0))
                    continue;
                if (!level(group, k, g->TextMatrix(j, 2)))
                    return false;
                ++group;
            }
        }
        break;
    default: break;
    }
    return true;
}

bool mdiEINGABE::saveTables(int32_t AKTID)
{
    TableWrites w(*this);
    const int m = method();
    if (!saveLabel(w, AKTID) || !saveGeneralData(w, AKTID) || !saveSupports(w, AKTID, m))
        return false;

    // E4 to E7: soil layers, soils, earth and water pressure.
    for (int table : {4, 5, 6, 7}) {
        DATENE(table).ESPIDW(AKTID);
        for (const GridTable& g : gridTables(table)) {
            if (!w.columns(g))
                return false;
        }
    }

    // E8: prescribed wall displacement.
    clsDATEN& e8 = DATENE(8);
    e8.ESPIDW(AKTID);
    for (const auto& [column, box] :
         {std::pair{"U", txtU}, std::pair{"Z", txtZ}, std::pair{"DEAL", txtDEAL}, std::pair{"PAU", txtPAU}}) {
        if (!w.text(e8, column, box))
            return false;
    }

    if (!saveSurcharges(w, AKTID) || !saveWaterLevels(w, AKTID, m))
        return false;

    // E11: loads at the wall ends.
    DATENE(11).ESPIDW(AKTID);
    return w.columns(gridTables(11).first());
}

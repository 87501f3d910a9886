// Tables of result page 1: general data and method (figure 12), extreme
// values (figure 13); and the legend of the pressure diagram (figure 17).

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DeflectionUnit.h"
#include "DiagramHelpers.h"
#include "NumberFormat.h"
#include "StepRunner.h"
#include "WriteGroup.h"
#include "Units.h"
#include "ViewRow.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"

#include <QScopeGuard>
#include <cmath>

namespace {

const QString I0 = QStringLiteral("I0");

Variant v16(int i) { return Variant(int16_t(i)); }

using Row = std::array<Variant, 3>;  // text, value, unit

clsTABELLE::Cells cellsOf(const QList<Row>& rows, int columns)
{
    clsTABELLE::Cells X(0, columns - 1, 0, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < columns; ++col)
            X(col, r) = rows[r][col];
    return X;
}

clsTABELLE::List widths(std::initializer_list<double> w)
{
    clsTABELLE::List l;
    for (double x : w)
        l << Variant(x);
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Figure 12: general data and the method.

void mdiSEITE1::BILD12(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(12));
    clsTABELLE* t = nullptr;
    run.steps({
        [&] { t = &newTable(TABELLE12, 12, OBJ, XDL, YDO); },
        [&] {
            t->ERO(16);
            t->ERZ(1.5f);
            t->EZA(1.2f);
            t->EZH(3.4f);
            t->ERL(4);
            // The values come formatted (generalTable): two decimals, and
            // the values given to finer digits with the digits they were
            // given with.
            t->ELFORMAT({QString(), QString(), QString()});
            t->ELA(widths({0, 2, 0}));
        },
        [&] {
            // The iteration count of the shown step (method 0 has only
            // step 0); 0 where the step has none.
            m_ANIT = 0;
            if (m_BVERF == 0)
                table("A11").DTVI(QStringLiteral("ANIT"), m_ANIT, I0, v16(0));
            else if (m_BVERF == 2)
                table("A11").DTVI(QStringLiteral("ANIT"), m_ANIT, I0, v16(m_fig11.AKTIZ));
        },
        [&] {
            t->LINIENEINSTELLUNGEN(0, 0, 0);
            t->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
        },
        [&] { generalTable(*t); },
    });
}

// Figure 12's rows of the given-displacements method.
QList<std::array<Variant, 3>> mdiSEITE1::givenDisplacementRows()
{
    const QString m = QStringLiteral("[m]"), none = QStringLiteral("[-]");
    const QString sections = QStringLiteral("Anzahl der Wandabschnitte");
    const Variant Z(m_Z);
    float U = 0, Z8 = 0, DEAL = 0, PAU = 0;
    table("E8").DTVS(QStringLiteral("U"), U);
    table("E8").DTVS(QStringLiteral("Z"), Z8);
    table("E8").DTVS(QStringLiteral("DEAL"), DEAL);
    table("E8").DTVS(QStringLiteral("PAU"), PAU);
    // The given displacements with the digits they were given with: a
    // shift of 6 mm is 0.006 m, not 0.01.
    auto given = [](float v) { return Variant(numfmt::asEntered(Variant(v))); };
    return {{Variant("Kote Wandkopf"), Z, Variant(m)},
            {Variant("Wandlänge L"), Variant(m_L), Variant(m)},
            {Variant(sections), Variant(m_IT), Variant(none)},
            {Variant("Anzahl der Zeitschritte"), Variant(m_IZ), Variant(none)},
            {Variant("Parallelverschiebung u"), given(U), Variant(m)},
            {Variant("Drehpunkt z"), given(Z8), Variant(m)},
            {Variant("Drehwinkel"), given(DEAL), Variant("[°]")},
            {Variant("Durchbiegung f"), given(PAU), Variant(m)}};
}

// Figure 12's rows of the displacement-dependent method, with the iteration
// accuracy and the bending stiffness's row as the table has them.
QList<std::array<Variant, 3>> mdiSEITE1::displacementDependentRows(const Variant& EPS, const std::array<Variant, 3>& EI)
{
    const Choices& c = m_fig11;
    const QString m = QStringLiteral("[m]"), none = QStringLiteral("[-]");
    const QString sections = QStringLiteral("Anzahl der Wandabschnitte");
    const Variant Z(m_Z);
    // The surcharge of each side as figure 11 read it for the shown
    // step: the running sum as it stands (a step without a row of its
    // own keeps the sum of the latest step that has one), or the change
    // made in exactly that step, none where it adds nothing (the
    // calculation applies a change only in the step of its row).
    const float p[3] = {0, c.BOA3 ? c.SPL : c.PL, c.BOA3 ? c.SPR : c.PR};
    const QString load = c.BOA3 ? QStringLiteral("Auflast p auf %1 Seite") : QStringLiteral("Auflast {g,1}Dp auf %1 Seite");
    return {{Variant("Kote Wandkopf"), Z, Variant(m)},
            {Variant("Wandlänge L"), Variant(m_L), Variant(m)},
            {Variant("Anzahl der Zeitschritte"), Variant(m_IZ), Variant(none)},
            {Variant("Iterationsgenauigkeit {g,1}e"), EPS, Variant(none)},
            {Variant("Anzahl der Iterationen"), Variant(m_ANIT), Variant(none)},
            {Variant(sections), Variant(m_IT), Variant(none)},
            EI,
            {Variant(load.arg(QStringLiteral("linker"))), Variant(p[1]), Variant("[kN/m{h,1}2]")},
            {Variant(load.arg(QStringLiteral("rechter"))), Variant(p[2]), Variant("[kN/m{h,1}2]")}};
}

namespace {

// The header lines and the rows of figure 12, every other number with two
// decimals (counts too: 10 sections read 10.00); texts such as "n.b." and
// the values formatted before as they stand.
void drawGeneralTable(clsTABELLE& t, const QStringList& header, QList<Row> body, const clsTABELLE::List& bodyWidths,
                      bool innerRules)
{
    for (Row& r : body)
        if (r[1].isNumeric())
            r[1] = Variant(numfmt::format(r[1], QStringLiteral("0.00")));

    t.ELSB(widths({70}));
    clsTABELLE::Cells head(0, 0, 0, int(header.size()) - 1);
    for (int r = 0; r < header.size(); ++r)
        head(0, r) = Variant(header[r]);
    t.TABELLE(head, 0);
    t.ELSB(bodyWidths);
    if (innerRules)
        t.ELGIT(widths({0, 0}));
    clsTABELLE::Cells cells = cellsOf(body, 3);
    t.TABELLE(cells, 1);
    t.SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0);
    t.TITEL(Variant("Allgemeine Daten"));
}

}  // namespace

void mdiSEITE1::generalTable(clsTABELLE& t)
{
    const Choices& c = m_fig11;
    const QString m = QStringLiteral("[m]"), none = QStringLiteral("[-]"), stiffness = QStringLiteral("[MNm{h,1}2]");
    const QString sections = QStringLiteral("Anzahl der Wandabschnitte");
    const Variant Z(m_Z), length(m_WL - m_Z);
    QStringList header;
    QList<Row> body;
    clsTABELLE::List bodyWidths = widths({42, 15, 13});
    bool innerRules = false;
    Variant EPS, DEZMAX, PHI;
    table("E2").DTVV(QStringLiteral("EPS"), EPS);
    // An iteration accuracy of 0.000001 must not read 0.00.
    EPS = Variant(numfmt::asEntered(EPS));
    // Sections of equal height, or strips that follow the pressure
    // distributions with their largest height.
    auto division = [&]() -> Row {
        if (m_STPA != 0)
            return {Variant(sections), Variant(m_IT), Variant(none)};
        table("E2").DTVV(QStringLiteral("DEZMAX"), DEZMAX);
        return {Variant("Streifenteilung mit {g,1}Dz{t,3}max "), DEZMAX, Variant(m)};
    };
    const Row EI = {Variant("Biegesteifigkeit EI"), Variant(m_E), Variant(stiffness)};

    if (m_BVERF == 0 && c.STUETZENANZAHL == 0) {
        header = {QStringLiteral("Freistehende Wand")};
        body = {{Variant("Kote Wandkopf"), Z, Variant(m)},
                {Variant("Wandlänge L"), length, Variant(m)},
                {Variant("Iterationsgenauigkeit {g,1}e für L"), EPS, Variant(m)},
                {Variant("Anzahl der Iterationen für L"), Variant(m_ANIT), Variant(none)},
                division()};
        if (m_E != 0)
            body << EI;
    } else if (m_BVERF == 0 && c.STUETZENANZAHL == 1) {
        const bool fixity = !m_KA.isEmpty() && !m_KA.isNull();
        header = {QStringLiteral("Einfach gestützte Wand"),
                  fixity ? QStringLiteral("Vorgegeben: Einspannungsgrad") : QStringLiteral("Vorgegeben: Wandlänge L")};
        table("A1").DTVV(QStringLiteral("PHI"), PHI);
        body = {{Variant("Kote Wandkopf"), Z, Variant(m)},
                {Variant("Wandlänge L"), length, Variant(m)},
                division(),
                {Variant("Tangentenwinkel {g,1}j"), PHI, Variant("[°]")},
                {Variant("Einspannungsgrad {g,1}k"), fixity ? m_KA : Variant("n.b."), Variant("[1]")},
                {Variant("Iterationsgenauigkeit {g,1}e für L"), fixity ? EPS : Variant("-"), Variant(m)},
                {Variant("Anzahl der Iterationen für L"), fixity ? Variant(m_ANIT) : Variant("-"), Variant(none)}};
        if (m_E != 0)
            body << EI;
        innerRules = true;
    } else if (m_BVERF == 0) {
        header = {QStringLiteral("Zwei- oder mehrfach gestützte Wand"), QStringLiteral("Vorgegeben: Wandlänge L")};
        table("A1").DTVV(QStringLiteral("PHI"), PHI);
        body = {{Variant("Kote Wandkopf"), Z, Variant(m)},
                {Variant("Wandlänge L"), length, Variant(m)},
                {Variant(sections), Variant(m_IT), Variant(none)},
                EI,
                {Variant("Tangentenwinkel {g,1}j"), PHI, Variant("[°]")}};
        innerRules = true;
    } else if (m_BVERF == 1) {
        header = {QStringLiteral("Vorgegebene Verschiebungen")};
        bodyWidths = widths({45, 15, 10});
        body = givenDisplacementRows();
    } else if (m_BVERF == 2) {
        header = {QStringLiteral("Verschiebungsabhängige Belastungen")};
        body = displacementDependentRows(EPS, EI);
    } else {
        return;
    }

    drawGeneralTable(t, header, body, bodyWidths, innerRules);
}

// ---------------------------------------------------------------------------
// Figure 13: the extremes that figures 11 and 14 to 16 found.

void mdiSEITE1::BILD13(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(13));
    clsTABELLE* t = nullptr;
    const Extremes& x = m_ext;
    QList<Row> rows;
    run.steps({
        [&] { t = &newTable(TABELLE13, 13, OBJ, XDL, YDO); },
        [&] {
            t->ERL(3);
            t->ERO(16);
            t->ELGIT(widths({0, 0}));
            t->ELGITLEER(widths({0, 0}));
            t->ERZ(1.5f);
            t->EZA(1.2f);
            t->EZH(3.4f);
            t->ELFORMAT({QString(), QStringLiteral("#0.00"), QString()});
            t->ELA(widths({0, 2, 0}));
            t->ELSB(widths({20, 15, 14}));
        },
        [&] {
            t->LINIENEINSTELLUNGEN(0, 0, 0);
            t->SCHRIFTEINSTELLUNGEN();
        },
        [&] {
            // The captions and units say what the figures show: the
            // given-loads method gives EI·f where no stiffness was given,
            // the given-displacements method M / EI.
            const QString pressure = QStringLiteral("[kN/m{h,1}2]");
            const bool delta = m_BVERF == 2 && !m_fig11.BOA3;
            const QString d = delta ? QStringLiteral("{g,1}D") : QString();
            const bool EIf = deflection::isEIf(m_BVERF, m_E);
            const bool MEI = m_BVERF == 1 && m_E <= 0;
            const QString f = EIf ? QStringLiteral("EIf") : QStringLiteral("f");
            const Variant fUnit(EIf ? QStringLiteral("[MNm{h,1}3]") : QStringLiteral("[mm]"));
            const QString M = MEI ? QStringLiteral("(M/EI)") : QStringLiteral("M");
            const Variant mUnit(MEI ? QStringLiteral("[m{h,2}-1]") : QStringLiteral("[kNm/m]"));
            // A value that its figure did not find has an empty cell, as
            // the page's tables show a value they do not have.
            auto row = [&](const QString& label, float value, bool found, const Variant& unit) {
                rows << Row{Variant(label), found ? Variant(value) : Variant(), unit};
            };
            const Extremes::Found& has = x.found;
            if (m_BVERF == 0 || m_BVERF == 2) {
                row(d + QStringLiteral("e{t,3}max, linke S."), std::fabs(x.EMAXL), has.EMAXL, Variant(pressure));
                row(d + QStringLiteral("e{t,3}max, rechte S."), std::fabs(x.EMAXR), has.EMAXR, Variant(pressure));
                row(d + QStringLiteral("w{t,3}max, linke S."), std::fabs(x.WMAXL), has.WMAXL, Variant(pressure));
                row(d + QStringLiteral("w{t,3}max, rechte S."), std::fabs(x.WMAXR), has.WMAXR, Variant(pressure));
                row(d + QStringLiteral("Q{t,3}min"), x.QMIN, has.Q, Variant("[kN/m]"));
                row(d + QStringLiteral("Q{t,3}max"), x.QMAX, has.Q, Variant("[kN/m]"));
                row(d + QStringLiteral("M{t,3}min"), x.MMIN, has.M, mUnit);
                row(d + QStringLiteral("M{t,3}max"), x.MMAX, has.M, mUnit);
                row(d + f + QStringLiteral("{t,3}min"), x.FMIN, has.F, fUnit);
                row(d + f + QStringLiteral("{t,3}max"), x.FMAX, has.F, fUnit);
            } else if (m_BVERF == 1) {
                row(QStringLiteral("e{t,3}max, linke S."), std::fabs(x.EMAXL), has.EMAXL, Variant(pressure));
                row(QStringLiteral("e{t,3}max, rechte S."), std::fabs(x.EMAXR), has.EMAXR, Variant(pressure));
                row(M + QStringLiteral("{t,3}min"), x.MMIN, has.M, mUnit);
                row(M + QStringLiteral("{t,3}max"), x.MMAX, has.M, mUnit);
                row(f + QStringLiteral("{t,3}min"), x.FMIN, has.F, fUnit);
                row(f + QStringLiteral("{t,3}max"), x.FMAX, has.F, fUnit);
            }
        },
        [&] {
            if (rows.isEmpty())
                return;
            clsTABELLE::Cells cells = cellsOf(rows, 3);
            t->TABELLE(cells, 1);
            t->SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0);
            t->TITEL(Variant("Extremwerte"));
        },
    });
}

// ---------------------------------------------------------------------------
// Figure 17: the legend of the pressure diagram.

void mdiSEITE1::BILD17(int OBJ, float XDL, float YDO)
{
    StepRunner run(figureTitle(17));
    WriteGroup writes(run);
    // Every way out commits the figure's view writes.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });
    writes.ensure();
    clsGRAFIK* g = nullptr;
    struct Entry {
        float y;
        int style;
        float width;
        int colour;
        const char* text;
    };
    static const Entry sums[] = {
        {41, 0, 0.2f, 12, "e l.S."}, {46, 2, 0.3f, 12, "e r.S."}, {51, 0, 0.2f, 9, "w l.S."}, {56, 2, 0.3f, 9, "w r.S."}};
    static const Entry changes[] = {
        {31, 0, 0.2f, 2, "{g,1}De{h,1}R l.S."},  {36, 2, 0.3f, 2, "{g,1}De{h,1}R r.S."},
        {41, 0, 0.2f, 12, "{g,1}De{h,1}M l.S."}, {46, 2, 0.3f, 12, "{g,1}De{h,1}M r.S."},
        {51, 0, 0.2f, 9, "{g,1}Dw l.S."},        {56, 2, 0.3f, 9, "{g,1}Dw r.S."}};
    const bool viewWritten = run.step([&] {
        // World coordinates: millimetres from the box's top left corner.
        if (!m_BONEU)
            return;
        PictureBox* box = picBILD(17);
        const float width = float(box->width() * units::TwipsPerPixel / units::TwipsPerMm);
        const float height = float(box->height() * units::TwipsPerPixel / units::TwipsPerMm);
        clsDATEN& G0 = table("G0");
        viewrow::write(G0, 17, {{"OX", int16_t(1)}, {"OY", int16_t(-1)}, {"RL", 0.0f}, {"RR", 0.0f}, {"RO", 0.0f},
                                {"RU", 0.0f}, {"MX", 1.0f}, {"MY", 1.0f}, {"XMAX", width}, {"YMAX", height},
                                {"MYMX", 1.0f}});
    });
    // A legend whose object could not be made is left out after its box.
    if (!viewWritten || !run.step([&] { g = &newDiagram(GRAFIK17, 17, OBJ, XDL, YDO); }) || !g)
        return;
    run.steps({
        [&] {
            g->EAXEX(0);
            g->EAXEY(0);
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            g->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
            g->SKALEN(0);
        },
        [&] {
            const Entry* begin = nullptr;
            const Entry* end = nullptr;
            if (m_BVERF == 0 || (m_BVERF == 2 && m_fig11.BOA3)) {
                begin = std::begin(sums);
                end = std::end(sums);
            } else if (m_BVERF == 2) {
                begin = std::begin(changes);
                end = std::end(changes);
            }
            for (const Entry* e = begin; e != end; ++e) {
                g->LINIENEINSTELLUNGEN(e->style, e->width, colors::qbColor(e->colour));
                diagram::line(*g, 1, e->y, 11, e->y);
            }
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            for (const Entry* e = begin; e != end; ++e)
                g->TEXT(13, e->y, QString::fromUtf8(e->text), 2, 0, 0, 1);
        },
    });
}

#pragma once

// Result pages 2 and 3 on the fake page host over data sets whose result
// rows are written directly, and the rows their tables show as the table
// prints them (each cell in its column's format).
//
// The data sets; the numbers the tests expect follow from the rows by
// hand and are worked out in the comments:
//   freeWall()        given loads, no support, four nodes at 0, 2, 4, 6 m
//   supports()        the same wall on three supports (the third without a
//                     force row), no bending stiffness
//   displacements()   given displacements, steps 0 to 2, no stiffness
//   twoSteps(sums)    displacement-dependent loads, steps 0 and 1, step 1
//                     shown: three sections of 2 m, a support removed and
//                     one added in step 1; page 1's depth range -1 .. 6 m
//   threeSteps(sums)  the same with a step 2 of table 32's rows, shown

#include "QStringPrinter.h"
#include "ResultPageTest.h"

#include "RecordingPage.h"
#include "NumberFormat.h"
#include "clsTABELLE.h"
#include "mdiSEITE2.h"
#include "mdiSEITE3.h"

using Rows = QList<QStringList>;

class BeddingTest : public ResultPageTest {
public:
    void SetUp() override
    {
        ResultPageTest::SetUp();
        host.registerPage(QStringLiteral("mdiSEITE2"), [] { return new mdiSEITE2; });
        host.registerPage(QStringLiteral("mdiSEITE3"), [] { return new mdiSEITE3; });
        // Page 4 stands in: it records that page 3 loaded it.
        host.registerPage(QStringLiteral("mdiSEITE4"), [] { return new RecordingPage(QStringLiteral("mdiSEITE4")); });
    }

    // Page 2 loaded afresh (it loads page 3, which loads page 4 for the
    // displacement-dependent method); pages loaded before go.
    mdiSEITE2* load()
    {
        endRows();
        for (const char* name : {"mdiSEITE2", "mdiSEITE3", "mdiSEITE4"})
            delete host.page(QString::fromLatin1(name));
        host.loaded.clear();
        return static_cast<mdiSEITE2*>(host.loadPage(QStringLiteral("mdiSEITE2")));
    }
    mdiSEITE3* page3() { return static_cast<mdiSEITE3*>(host.page(QStringLiteral("mdiSEITE3"))); }

    using Writer = void (*)(BeddingTest&);
    mdiSEITE2* loadWith(Writer write)
    {
        clearDataSet();
        write(*this);
        return load();
    }

    // The rows of table figure n as printed: every cell in its column's
    // format, a cell without value as "".
    static Rows shown(const TablePage* page, int n)
    {
        Rows rows;
        const auto* cells = page->cells(n, 1);
        const clsTABELLE* table = page->tabelle(n);
        if (!cells || !table || !table->ELFORMAT())
            return rows;
        const QStringList formats = *table->ELFORMAT();
        for (int j = cells->lbound(2); j <= cells->ubound(2); ++j) {
            QStringList row;
            for (int i = cells->lbound(1); i <= cells->ubound(1); ++i) {
                const Variant& v = (*cells)(i, j);
                const QString f = i < formats.size() ? formats[i] : QString();
                row << (f.isEmpty() ? v.displayText() : numfmt::format(v, f));
            }
            rows << row;
        }
        return rows;
    }
    // The header lines of table figure n, each joined by "|".
    static QStringList header(const TablePage* page, int n)
    {
        QStringList lines;
        const auto* cells = page->cells(n, 0);
        if (!cells)
            return lines;
        for (int j = cells->lbound(2); j <= cells->ubound(2); ++j) {
            QStringList line;
            for (int i = cells->lbound(1); i <= cells->ubound(1); ++i)
                line << (*cells)(i, j).displayText();
            lines << line.join(QLatin1Char('|'));
        }
        return lines;
    }

    // ---- Rows -------------------------------------------------------------

    struct General {
        int BVERF = 0;
        double Z = 0, L = 6, IT = 3;
        int IZ = 0;
        double E = 50;
    };
    void general(const General& g)
    {
        row("E2", {{"ID", 1}, {"BVERF", g.BVERF}, {"Z", g.Z}, {"L", g.L}, {"IT", g.IT}, {"IZ", g.IZ}, {"E", g.E},
                   {"BO0", 1}, {"BO1", 1}, {"BO2", 1}, {"BO3", 1}, {"BO4", 1}, {"BO5", 1}, {"BO6", 1}});
    }
    void state(int AKTIZ, bool BOA3, int BOA4 = 0, bool BONEU = true)
    {
        row("A1", {{"ID", 1}, {"BONEU", BONEU}, {"AKTIZ", AKTIZ}, {"BOA3", BOA3}, {"BOA4", BOA4}});
    }
    // The pressure diagram's depth range on page 1, which figure 23 copies.
    void pressureView(double YMIN, double YMAX)
    {
        row("G0", {{"ID", 1}, {"IDOBJEKT", 11}, {"YMIN", YMIN}, {"YMAX", YMAX}});
    }

    // Given loads, head at 0, wall 6 m in three sections, EI 50 MNm²; nodes
    // 0 .. 3 at 0, 2, 4, 6 m.
    //   A2 earth pressure above / below, water:
    //     left   0/0  10/12  20/22  30/30    water 0 5 15 25
    //     right  0/0  -5/-6 -10/-11 -15/-15  water 0 0 0 0
    //   A3 sections at 1, 3, 5 m: left E_h 22 42 52, E_v 1 2 3, W 5 20 40;
    //     right E_h -11 -21 -26, E_v and W 0.
    //   A5 node loads 0 33.3 63.5 30; A7 Q 0 20.5 -10.25 0, M 0 15 30.125 0;
    //   A8 f 12.3 8.1 3.5 0, P* 0.5 1.5 2.5 3.5, Q* -1 -2 -3 -4.
    void freeWall(double E = 50)
    {
        general({.BVERF = 0, .E = E});
        state(0, true);
        const double eL[4][2] = {{0, 0}, {10, 12}, {20, 22}, {30, 30}}, wL[4] = {0, 5, 15, 25};
        const double eR[4][2] = {{0, 0}, {-5, -6}, {-10, -11}, {-15, -15}};
        for (int i = 0; i < 4; ++i) {
            for (int o = 0; o < 2; ++o) {
                pressure(0, 1, i, o, 2.0 * i, eL[i][o], wL[i]);
                pressure(0, 2, i, o, 2.0 * i, eR[i][o], 0);
            }
        }
        const double PEH[2][3] = {{22, 42, 52}, {-11, -21, -26}}, PEV[3] = {1, 2, 3}, PW[3] = {5, 20, 40};
        for (int i = 0; i < 3; ++i) {
            row("A3", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"I1", i}, {"ZP", 1.0 + 2 * i}, {"PEH", PEH[0][i]}, {"PEV", PEV[i]},
                       {"PW", PW[i]}});
            row("A3", {{"ID", 1}, {"I0", 0}, {"K", 2}, {"I1", i}, {"ZP", 1.0 + 2 * i}, {"PEH", PEH[1][i]}, {"PEV", 0.0},
                       {"PW", 0.0}});
        }
        const double PRH[4] = {0, 33.3, 63.5, 30}, Q[4] = {0, 20.5, -10.25, 0}, M[4] = {0, 15, 30.125, 0};
        const double F[4] = {12.3, 8.1, 3.5, 0}, PS[4] = {0.5, 1.5, 2.5, 3.5}, QS[4] = {-1, -2, -3, -4};
        for (int i = 0; i < 4; ++i) {
            row("A5", {{"ID", 1}, {"I1", i}, {"PRH", PRH[i]}});
            row("A7", {{"ID", 1}, {"I0", 0}, {"I1", i}, {"ZP", 2.0 * i}, {"Q", Q[i]}, {"M", M[i]}});
            row("A8", {{"ID", 1}, {"I0", 0}, {"I1", i}, {"ZPS", 2.0 * i}, {"F", F[i]}, {"PS", PS[i]}, {"QS", QS[i]}});
        }
    }
    void pressure(int I0, int K, int I1, int OUEG, double ZPS, double EHS, double WS)
    {
        row("A2", {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"OUEG", OUEG}, {"ZPS", ZPS}, {"EHS", EHS}, {"WS", WS}});
    }

    // The free wall on three supports at 1.5, 4 and 5 m, given displacements
    // 12, 0 and 1 mm, no bending stiffness (EI·f stored, in kNm²·mm); forces
    // 120.5 and 80.25 kN/m of the first two, none stored for the third.
    void supports()
    {
        freeWall(0);
        const double Z[3] = {1.5, 4.0, 5.0}, U[3] = {0.012, 0, 0.001};
        for (int i = 0; i < 3; ++i)
            row("E3", {{"ID", 1}, {"I0", 0}, {"I1", i}, {"Z", Z[i]}, {"U", U[i]}});
        row("A6", {{"ID", 1}, {"I1", 0}, {"P", 120.5}});
        row("A6", {{"ID", 1}, {"I1", 1}, {"P", 80.25}});
    }

    // Given displacements, wall 6 m in three sections, steps 0 to 2, no
    // stiffness (the moment column holds M / EI). Nodes 0 .. 3 at 2i m:
    //   earth left   step 0: 0 10 20 30; 1: 0 12 25 28; 2: 0 15 22 35
    //         right  step 0: 0  5 10 15; 1: 0  6 40  8; 2: 0  2  3  4
    //   M / EI       step 0: 0 0.001 0.0125 0; 1: 0 -0.003 0.001 0;
    //                2: 0 0.004 -0.001 0
    //   f            step 0: 0 1.25 2 3; 1: 0 2 4 6; 2: 0 -1 -2 -3.25
    void displacements()
    {
        general({.BVERF = 1, .IZ = 2, .E = 0});
        state(1, false);
        const double left[3][4] = {{0, 10, 20, 30}, {0, 12, 25, 28}, {0, 15, 22, 35}};
        const double right[3][4] = {{0, 5, 10, 15}, {0, 6, 40, 8}, {0, 2, 3, 4}};
        const double m[3][4] = {{0, 0.001, 0.0125, 0}, {0, -0.003, 0.001, 0}, {0, 0.004, -0.001, 0}};
        const double f[3][4] = {{0, 1.25, 2, 3}, {0, 2, 4, 6}, {0, -1, -2, -3.25}};
        for (int t = 0; t < 3; ++t) {
            for (int i = 0; i < 4; ++i) {
                pressure(t, 1, i, 0, 2.0 * i, left[t][i], 0);
                pressure(t, 2, i, 0, 2.0 * i, right[t][i], 0);
                row("A7", {{"ID", 1}, {"I0", t}, {"I1", i}, {"ZP", 2.0 * i}, {"M", m[t][i]}});
                row("A8", {{"ID", 1}, {"I0", t}, {"I1", i}, {"ZPS", 2.0 * i}, {"F", f[t][i]}});
            }
        }
    }

    // Displacement-dependent loads: wall 0 to 6 m in three sections of 2 m
    // (middles 1, 3, 5 m), steps 0 and 1, step 1 shown, EI 100 MNm².
    //   A3 step 1: left E_h 20 40 60, W 4 8 12; right E_h -10 -30 -50, W 0 2 2
    //      step 0: left E_h 10 20 30, W 2 2 2; right E_h -5 -15 -25, W 0 0 0
    //   A9_1 step 1: left ΔE^R 6 10 14, ΔE^M 2 4 -2; right ΔE^R -4 -8 0,
    //      ΔE^M 0 -2 6
    //   Sums / 2 m: e 10 20 30 and -5 -15 -25, w 2 4 6 and 0 1 1.
    //   Changes / 2 m: e (6+2)/2 = 4, 7, 6 and -2, -5, 3; w (4-2)/2 = 1, 3, 5
    //      and 0, 1, 1. Strip forces: W left 2 6 10, right 0 2 2.
    //   Borders 0 .. 3 at 0 .. 6 m, step 1: Q 0 12 -8 0, M 0 6 14 0, ΔQ 0 2
    //      -3 0, ΔM 0 1 4 0; f 4.5 3.25 1.5 0.5, Δf 1.5 1.25 0.5 0.
    //   Nodes 0 .. 4 at the head, the middles and the foot (0 1 3 5 6 m),
    //      step 1: A4 P 0 15 25 5 -4, the step's own loads, shown at their
    //      depths in the changes and, as the total of steps 1 .. 1, in the
    //      sums (step 0: 0 10 10 10 0, neither subtracted, nor added), there
    //      without the removed support's given load: 0 15 25 15 -4.
    //   A9_2 step 1, sections 0 .. 2: sides 1 2 0, K 1500 2500.5 0, K_A 500
    //      750.25 0; step 0 without values. A8 S -12 20.5 30, P 5 10 15.
    //   Supports: 0 "nur K" at 1 m from step 0 (K 5000 / 6000); 1 "u und K"
    //      at 2 m, 5 mm, from step 0, removed in step 1; 2 "nur P" at 3 m,
    //      50 kN/m, from step 1. The calculation lists step 1 as 0, the
    //      removed 1 (with a load) and 2: forces 12, -40, 50 (sums 30, 0,
    //      50), A6.I2 1, 2, 3. The sums of table 32 leave out the removed
    //      support's given load of step 1 (A4.PRH - A8.R of its section 2:
    //      5 - 15 = -10 at 5 m).
    //   Surcharge left 10 from step 0 (sum 10), 5 more in step 1 (sum 15);
    //   layers: left ground at 0 m, boundary at 2 m (soils 1, 3); right
    //   ground at 1 m from step 1 (soil 1, boundary 3 m, soil 4); water left
    //   level 0.5 m with a second ordinate.
    void twoSteps(bool sums)
    {
        general({.BVERF = 2, .IZ = 1, .E = 100});
        state(1, sums);
        pressureView(-1, 6);
        const double PEH[2][2][3] = {{{10, 20, 30}, {-5, -15, -25}}, {{20, 40, 60}, {-10, -30, -50}}};
        const double PW[2][2][3] = {{{2, 2, 2}, {0, 0, 0}}, {{4, 8, 12}, {0, 2, 2}}};
        const double PER[2][3] = {{6, 10, 14}, {-4, -8, 0}}, PEM[2][3] = {{2, 4, -2}, {0, -2, 6}};
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 2; ++k) {
                for (int i = 0; i < 3; ++i) {
                    row("A3", {{"ID", 1}, {"I0", t}, {"K", k + 1}, {"I1", i}, {"ZP", 1.0 + 2 * i},
                               {"PEH", PEH[t][k][i]}, {"PW", PW[t][k][i]}});
                    row("A9_1", {{"ID", 1}, {"I0", t}, {"K", k + 1}, {"I1", i}, {"PER", t == 1 ? PER[k][i] : PEH[0][k][i]},
                                 {"PEM", t == 1 ? PEM[k][i] : 0.0}});
                }
            }
        }
        const double PRH[2][5] = {{0, 10, 10, 10, 0}, {0, 15, 25, 5, -4}}, ZK[5] = {0, 1, 3, 5, 6};
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 5; ++k)
                row("A4", {{"ID", 1}, {"I0", t}, {"I1", k}, {"ZP", ZK[k]}, {"PRH", PRH[t][k]}});
        const double Q[4] = {0, 12, -8, 0}, M[4] = {0, 6, 14, 0}, DEQ[4] = {0, 2, -3, 0}, DEM[4] = {0, 1, 4, 0};
        const double F[4] = {4.5, 3.25, 1.5, 0.5}, DEF[4] = {1.5, 1.25, 0.5, 0};
        const double S[3] = {-12, 20.5, 30}, R[3] = {5, 10, 15};
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < 4; ++i) {
                const bool shown = t == 1;
                row("A7", {{"ID", 1}, {"I0", t}, {"I1", i}, {"ZP", 2.0 * i}, {"Q", shown ? Q[i] : 1.0},
                           {"M", shown ? M[i] : 1.0}, {"DEQ", shown ? DEQ[i] : 1.0}, {"DEM", shown ? DEM[i] : 1.0}});
                row("A8", {{"ID", 1}, {"I0", t}, {"I1", i}, {"ZPS", 2.0 * i}, {"F", shown ? F[i] : 1.0},
                           {"DEF", shown ? DEF[i] : 1.0}, {"S", i < 3 && shown ? S[i] : 0.0},
                           {"R", i < 3 && shown ? R[i] : 0.0}});
            }
        }
        const int IKM[3] = {1, 2, 0};
        const double KM[3] = {1500, 2500.5, 0}, KA[3] = {500, 750.25, 0};
        for (int i = 0; i < 3; ++i) {
            row("A9_2", {{"ID", 1}, {"I0", 0}, {"I1", i}});
            row("A9_2", {{"ID", 1}, {"I0", 1}, {"I1", i}, {"IKM", IKM[i]}, {"KM", KM[i]}, {"KA", KA[i]}});
        }
        supportRow(0, 0, 0, 3, 1.0, 0, 0, 5000, 6000);
        supportRow(0, 1, 1, 1, 2.0, 0.005, 0, 100, 200);
        supportRow(1, 0, 1, 0, 2.0);
        supportRow(1, 1, 2, 5, 3.0, 0, 50);
        force(0, 0, 0, 1, 18, 18);
        force(0, 1, 1, 2, 40, 40);
        force(1, 0, 0, 1, 12, 30);
        force(1, 1, 1, 2, -40, 0);
        force(1, 2, 2, 3, 50, 50);
        row("E9", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"P", 10.0}, {"SP", 10.0}});
        row("E9", {{"ID", 1}, {"I0", 1}, {"K", 1}, {"P", 5.0}, {"SP", 15.0}});
        layer(0, 1, 0, 0, 1);
        layer(0, 1, 1, 2, 3);
        layer(1, 2, 0, 1, 1);
        layer(1, 2, 1, 3, 4);
        row("E7", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"I1", 0}, {"Z", 0.5}, {"W", 0.0}});
        row("E7", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"I1", 1}, {"Z", 6.0}, {"W", 55.0}});
    }
    // twoSteps with a step 2 of table 32's rows alone, step 2 shown:
    //   nodes 0 .. 4, A4 P 0 -3 5.5 2 1.25: the sums of steps 1 and 2
    //      0 12 30.5 17 -2.75 (15 - 3, 25 + 5.5, 5 + 2 + 10 without the
    //      removed support's -10, -4 + 1.25);
    //   borders 0 .. 3, Q 0 9 -2.5 0, M 0 4 16 0, ΔQ 0 -3 5.5 0, ΔM 0 -2 2 0.
    void threeSteps(bool sums)
    {
        twoSteps(sums);
        execute(QStringLiteral("UPDATE E2 SET IZ=2"));
        execute(QStringLiteral("UPDATE A1 SET AKTIZ=2"));
        const double PRH[5] = {0, -3, 5.5, 2, 1.25}, ZK[5] = {0, 1, 3, 5, 6};
        for (int k = 0; k < 5; ++k)
            row("A4", {{"ID", 1}, {"I0", 2}, {"I1", k}, {"ZP", ZK[k]}, {"PRH", PRH[k]}});
        const double Q[4] = {0, 9, -2.5, 0}, M[4] = {0, 4, 16, 0}, DEQ[4] = {0, -3, 5.5, 0}, DEM[4] = {0, -2, 2, 0};
        for (int i = 0; i < 4; ++i)
            row("A7", {{"ID", 1}, {"I0", 2}, {"I1", i}, {"ZP", 2.0 * i}, {"Q", Q[i]}, {"M", M[i]}, {"DEQ", DEQ[i]},
                       {"DEM", DEM[i]}});
    }
    void supportRow(int I0, int I1, int K, int UPK, double Z, double U = 0, double P = 0, double KK = 0,
                    double KKZ = 0)
    {
        row("E3", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"K", K}, {"UPK", UPK}, {"Z", Z}, {"U", U}, {"P", P},
                   {"KK", KK}, {"KKZ", KKZ}});
    }
    // A support force as the displacement-dependent method stores it: its
    // position among the supports of the step, its number and node.
    void force(int I0, int I1, int K, int I2, double P, double SP)
    {
        row("A6", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"K", K}, {"I2", I2}, {"P", P}, {"SP", SP}});
    }
    void layer(int I0, int K, int I1, double Z, int BNR)
    {
        row("E4", {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"Z", Z}, {"BNR", BNR}});
    }
};

// The data sets as writers, for the case tables.
inline void aFreeWall(BeddingTest& t) { t.freeWall(); }
inline void threeSupports(BeddingTest& t) { t.supports(); }
inline void givenDisplacements(BeddingTest& t) { t.displacements(); }
inline void sumsOfStepOne(BeddingTest& t) { t.twoSteps(true); }
inline void changesOfStepOne(BeddingTest& t) { t.twoSteps(false); }
inline void sumsOfStepTwo(BeddingTest& t) { t.threeSteps(true); }
inline void changesOfStepTwo(BeddingTest& t) { t.threeSteps(false); }

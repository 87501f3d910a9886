#pragma once

// Result page 1 on the fake page host, over data sets whose result rows are
// written directly (no calculation), and what the figures draw on a
// recording surface.
//
// The data sets, with the numbers the tests expect worked out by hand in the
// comments of each builder:
//   freeWall()        given loads, no support, foot computed at 6 m
//   oneSupport(KA)    the same wall on one support
//   twoSupports()     the same wall on two supports
//   displacements()   given displacements, three time steps
//   timeSteps(sums)   displacement-dependent loads, three time steps
//   struts(t, sums)   the same method with a strut inside a section
//   cornerAtAMiddle(sums)  the same method, the moment's extremes at the
//                     middles of sections

#include "ResultPageTest.h"

#include "mdiSEITE1.h"

class PageOneTest : public ResultPageTest {
public:
    void SetUp() override
    {
        ResultPageTest::SetUp();
        host.registerPage(QStringLiteral("mdiSEITE1"), [] { return new mdiSEITE1; });
    }

    mdiSEITE1* load()
    {
        endRows();
        if (OutputPage* old = host.page(QStringLiteral("mdiSEITE1")))
            delete old;
        return static_cast<mdiSEITE1*>(host.loadPage(QStringLiteral("mdiSEITE1")));
    }

    // The page loaded anew over a data set written by `write`.
    using Writer = void (*)(PageOneTest&);
    mdiSEITE1* loadWith(Writer write)
    {
        clearDataSet();
        write(*this);
        return load();
    }

    // ---- Data sets -------------------------------------------------------

    struct General {
        int BVERF = 0, STPA = 1, IT = 4, IZ = 0;
        double Z = 0, L = 0, E = 50, EPS = 0.01, DEZMAX = 0.25;
        Variant KA = Variant();  // Empty: not given
    };
    void general(const General& g)
    {
        row("E2", {{"ID", 1}, {"BVERF", g.BVERF}, {"STPA", g.STPA}, {"IT", g.IT}, {"IZ", g.IZ}, {"Z", g.Z}, {"L", g.L},
                   {"E", g.E}, {"EPS", g.EPS}, {"DEZMAX", g.DEZMAX}, {"KA", g.KA.isEmpty() ? Variant::null() : g.KA},
                   {"BO0", 1}, {"BO1", 1}, {"BO2", 1}, {"BO3", 1}, {"BO4", 1}, {"BO5", 1}, {"BO6", 1}});
    }
    void state(double WL, double PHI = 0, int AKTIZ = 0, bool BOA3 = true, int BOA4 = 0)
    {
        row("A1", {{"ID", 1}, {"BONEU", true}, {"WL", WL}, {"PHI", PHI}, {"AKTIZ", AKTIZ}, {"BOA3", BOA3}, {"BOA4", BOA4}});
    }
    // A node of a given earth-pressure distribution, pressure just above and
    // just below.
    void earth(int K, int I1, double Z, double above, double below)
    {
        row("E6", {{"ID", 1}, {"K", K}, {"I1", I1}, {"OUEG", 0}, {"Z", Z}, {"EEGH", above}});
        row("E6", {{"ID", 1}, {"K", K}, {"I1", I1}, {"OUEG", 1}, {"Z", Z}, {"EEGH", below}});
    }
    void water(int I0, int K, int I1, double Z, double W)
    {
        row("E7", {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"Z", Z}, {"W", W}});
    }
    void layer(int I0, int K, int I1, double Z, int BNR)
    {
        row("E4", {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"Z", Z}, {"BNR", BNR}});
    }
    // Shear force, moment (and their changes) and deflection of a node.
    void node(int I0, int I1, double Z, double Q, double M, double F, double DEQ = 0, double DEM = 0, double DEF = 0)
    {
        row("A7", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"ZP", Z}, {"Q", Q}, {"M", M}, {"DEQ", DEQ}, {"DEM", DEM}});
        row("A8", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"ZPS", Z}, {"F", F}, {"DEF", DEF}});
    }

    // Given loads, wall head at 0, foot computed at 6 m (A1.WL), four
    // sections, EI 50 MNm², 7 iterations for L.
    //   Left earth pressure: 0 at 0 m, -50 above / -10 below 3 m, -60 at 8 m.
    //     Down to the foot the smallest is -50; the foot value
    //     -60 + 50 * (8 - 6) / 5 = -40 is not more extreme, so EMAXL = -50.
    //   Right earth pressure: 0 at 0 m, 10 / 20 at 3 m, 60 at 8 m: the foot
    //     value 60 - 40 * 2 / 5 = 44 is the largest, EMAXR = 44.
    //   Left water: 0 at 2 m, -30 at 8 m: at the foot -30 + 30 * 2 / 6 = -20,
    //     WMAXL = -20. Right water: one ordinate only, nothing drawn, 0.
    //   Shear force 0, 10, -5, 20, 0 and moment 0, 5, 12, -8, 0 at 0, 1.5,
    //     3, 4.5, 6 m; deflection 0, 1.5, 3, 2, 1 mm.
    void freeWall(double E = 50, int STPA = 1)
    {
        general({.STPA = STPA, .E = E});
        state(6, 2.5);
        earth(1, 0, 0, 0, 0);
        earth(1, 1, 3, -50, -10);
        earth(1, 2, 8, -60, -60);
        earth(2, 0, 0, 0, 0);
        earth(2, 1, 3, 10, 20);
        earth(2, 2, 8, 60, 60);
        water(0, 1, 0, 2, 0);
        water(0, 1, 1, 8, -30);
        water(0, 2, 0, 5, 0);
        layer(0, 1, 0, 0, 1);
        layer(0, 1, 1, 3, 2);
        layer(0, 1, 2, 8, 2);
        layer(0, 2, 0, 0, 1);
        layer(0, 2, 1, 3, 2);
        const double z[] = {0, 1.5, 3, 4.5, 6}, Q[] = {0, 10, -5, 20, 0}, M[] = {0, 5, 12, -8, 0},
                     F[] = {0, 1.5, 3, 2, 1};
        for (int i = 0; i < 5; ++i)
            node(0, i, z[i], Q[i], M[i], F[i]);
        row("A11", {{"ID", 1}, {"I0", 0}, {"ANIT", 7}});
    }
    void support(int I1, double Z, int I0 = 0, int K = 0, int UPK = 3)
    {
        row("E3", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"K", K}, {"Z", Z}, {"UPK", UPK}});
    }
    // The free wall on one support at 2 m, its length 6 m given (KA Empty)
    // or the degree of fixity given; tangent angle 2.5°.
    void oneSupport(const Variant& KA = Variant())
    {
        freeWall();
        execute(QStringLiteral("UPDATE E2 SET L=6, KA=%1").arg(KA.isEmpty() ? QStringLiteral("NULL") : KA.toString()));
        support(0, 2);
    }
    void twoSupports()
    {
        freeWall();
        execute(QStringLiteral("UPDATE E2 SET L=6"));
        support(0, 1);
        support(1, 4);
    }

    // Given displacements: wall 0 to 6 m in three sections, time steps 0 to
    // 2, no EI (the moment column holds M / EI).
    //   Node earth pressure (A2.EHS) at 0, 2, 4, 6 m:
    //     left  step 0: 0 10 20 30; step 1: 0 12 25 28; step 2: 0 15 22 35
    //     right step 0: 0  5 10 15; step 1: 0  6 40  8; step 2: 0  2  3  4
    //   so EMAXL = 35, EMAXR = 40; both sides start at node 1.
    //   M / EI: step 0: 0 1 2 0; step 1: 0 -3 1 0; step 2: 0 4 -1 0: -3 .. 4.
    //   f: step 0: 0 1 2 3; step 1: 0 2 4 6; step 2: 0 -1 -2 -3: -3 .. 6.
    //   Water levels: left at 0 m (a level), right none (Null).
    void displacements()
    {
        general({.BVERF = 1, .IT = 3, .IZ = 2, .L = 6, .E = 0});
        state(0);
        row("E8", {{"ID", 1}, {"U", 0.01}, {"Z", 6.0}, {"DEAL", 0.5}, {"PAU", 0.02}});
        row("E10", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"Z", 0.0}});
        row("E10", {{"ID", 1}, {"I0", 0}, {"K", 2}, {"Z", Variant::null()}});
        const double left[3][4] = {{0, 10, 20, 30}, {0, 12, 25, 28}, {0, 15, 22, 35}};
        const double right[3][4] = {{0, 5, 10, 15}, {0, 6, 40, 8}, {0, 2, 3, 4}};
        const double m[3][4] = {{0, 1, 2, 0}, {0, -3, 1, 0}, {0, 4, -1, 0}};
        const double f[3][4] = {{0, 1, 2, 3}, {0, 2, 4, 6}, {0, -1, -2, -3}};
        for (int t = 0; t < 3; ++t) {
            for (int i = 0; i < 4; ++i) {
                row("A2", {{"ID", 1}, {"I0", t}, {"K", 1}, {"I1", i}, {"ZPS", 2.0 * i}, {"EHS", left[t][i]}});
                row("A2", {{"ID", 1}, {"I0", t}, {"K", 2}, {"I1", i}, {"ZPS", 2.0 * i}, {"EHS", right[t][i]}});
                node(t, i, 2.0 * i, 0, m[t][i], f[t][i]);
            }
        }
    }

    // Displacement-dependent loads: wall 0 to 4 m in four sections of 1 m,
    // time steps 0 to 2, shown step 2, EI 100 MNm².
    //   Sections (middles 0.5 .. 3.5 m), step 2, forces on 1 m = pressures:
    //     PEH left 5 8 -12 4, right 3 6 9 20; PW left 0 2 4 6, right 0 1 1 1
    //     step 1: PW left 0 1 1 1, right 0 0 0 0
    //     PER left 1 -2 0 0, right 0 0 3 0; PEM left 0 0 -7 1, right 2 2 2 2
    //   Sums: EMAXL 12, EMAXR 20, WMAXL 6, WMAXR 1.
    //   Changes: water left 0 1 3 5, right 0 1 1 1; EMAXL 7, EMAXR 3,
    //     WMAXL 5, WMAXR 1.
    //   Nodes 0 .. 4 at 0 .. 4 m, step 2: Q 0 20 40 0 0, M 0 10 30 30 0,
    //     DEQ 0 -4 2 0 0, DEM 0 1 -6 2 0, f 0 1 2 3 4, DEF 0 -1 0 1 0.
    //   No supports: each section's force Q(i) - Q(i+1) acts at its middle.
    //   The moment line through the borders and the middles (sums), at 0,
    //     0.5, 1, 1.5 .. 4 m: 0, 0 + 0 * 0.5 = 0, 10, 10 + 20 * 0.5 = 20, 30,
    //     30 + 40 * 0.5 = 50, 30, 30 + 0 * 0.5 = 30, 0: MMIN 0, MMAX 50.
    //     Changes: 0, 0, 1, 1 - 4 * 0.5 = -1, -6, -6 + 2 * 0.5 = -5, 2, 2, 0:
    //     MMIN -6 (a border), MMAX 2.
    //   The shear force steps at the middles: sums 0 down to 0.5 m, 20 from
    //     0.5 to 1.5 m, 40 from 1.5 to 2.5 m, 0 below.
    //   Surcharge: left 10 from step 0, 5 more in step 2 (sum 15).
    void timeSteps(bool sums)
    {
        general({.BVERF = 2, .IT = 4, .IZ = 2, .L = 4, .E = 100, .EPS = 0.001});
        state(4, 0, 2, sums, 0);
        const double PEH[2][4] = {{5, 8, -12, 4}, {3, 6, 9, 20}};
        const double PW[2][4] = {{0, 2, 4, 6}, {0, 1, 1, 1}};
        const double PW1[2][4] = {{0, 1, 1, 1}, {0, 0, 0, 0}};
        const double PER[2][4] = {{1, -2, 0, 0}, {0, 0, 3, 0}};
        const double PEM[2][4] = {{0, 0, -7, 1}, {2, 2, 2, 2}};
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 4; ++i) {
                row("A3", {{"ID", 1}, {"I0", 2}, {"K", k + 1}, {"I1", i}, {"ZP", i + 0.5}, {"PEH", PEH[k][i]}, {"PW", PW[k][i]}});
                row("A3", {{"ID", 1}, {"I0", 1}, {"K", k + 1}, {"I1", i}, {"ZP", i + 0.5}, {"PEH", 1.0}, {"PW", PW1[k][i]}});
                row("A9_1", {{"ID", 1}, {"I0", 2}, {"K", k + 1}, {"I1", i}, {"PER", PER[k][i]}, {"PEM", PEM[k][i]}});
            }
        }
        const double Q[] = {0, 20, 40, 0, 0}, M[] = {0, 10, 30, 30, 0}, DEQ[] = {0, -4, 2, 0, 0},
                     DEM[] = {0, 1, -6, 2, 0}, F[] = {0, 1, 2, 3, 4}, DEF[] = {0, -1, 0, 1, 0};
        for (int i = 0; i < 5; ++i) {
            node(0, i, i, 0, 0, 0);
            node(1, i, i, 1, 1, 1, 1, 1, 1);
            node(2, i, i, Q[i], M[i], F[i], DEQ[i], DEM[i], DEF[i]);
        }
        row("E9", {{"ID", 1}, {"I0", 0}, {"K", 1}, {"P", 10.0}, {"SP", 10.0}});
        row("E9", {{"ID", 1}, {"I0", 2}, {"K", 1}, {"P", 5.0}, {"SP", 15.0}});
        row("A11", {{"ID", 1}, {"I0", 1}, {"ANIT", 4}});
        row("A11", {{"ID", 1}, {"I0", 2}, {"ANIT", 9}});
        layer(0, 1, 0, 0, 1);
        layer(0, 1, 1, 2, 3);
        layer(1, 2, 0, 1, 1);
        layer(1, 2, 1, 3, 4);
    }

    // Displacement-dependent loads, wall 0 to 4 m in four sections of 1 m,
    // steps 0 to 2, a strut (support 0) at 2.25 m inside section 2 and a
    // support 1 at 1 m on the border of sections 0 and 1 (in section 1, as
    // the calculation counts it). The rows are those of a wall in
    // equilibrium, worked out by hand:
    //   Step 1 (step 0 holds zeros, so sums and changes agree): soil 10, 10,
    //     10, 5 at the middles 0.5 .. 3.5 m, support 1 takes 5, the strut -40.
    //     Shear: 0 to 0.5 m, -10 to 1 m, -15 to 1.5 m, -25 to 2.25 m, 15 to
    //     2.5 m, 5 to 3.5 m, 0 below; borders 0, -10, -25, 5, 0.
    //     Moment: 0 at 0.5 m, -5 at 1 m, -5 - 15 * 0.5 = -12.5 at 1.5 m, -25
    //     at 2 m, -25 - 25 * 0.25 = -31.25 at the strut, -31.25 + 15 * 0.25 =
    //     -27.5 at 2.5 m, -25 at 3 m, -22.5 at 3.5 m and at 4 m; borders 0,
    //     -5, -25, -25, -22.5. MMIN -31.25 at the strut (the smallest border
    //     moment is -25), MMAX 0; QMIN -25, QMAX 15 (the largest border shear
    //     is 5). Carried on by half a section from the node's shear force
    //     alone, the middle of section 2 would have read -25 - 25 * 0.5 =
    //     -37.5.
    //   Step 2, changes: a head force 4 that the strut takes (+4), support 1
    //     takes nothing, no soil change: shear 4 down to 2.25 m, 0 below;
    //     moment 0, 4, 8 at the borders 0 .. 2 m, 9 from the strut down.
    //   Step 2, sums: borders Q 4, -6, -21, 5, 0 and M 0, -1, -17, -16, -13.5;
    //     the strut's sum -36 at 2.25 m, support 1's 5 at 1 m. Moment 2 at
    //     0.5 m (the largest), -1 - 11 * 0.5 = -6.5 at 1.5 m, -17 - 21 * 0.25
    //     = -22.25 at the strut (the smallest), -18.5 at 2.5 m, -13.5 at
    //     3.5 m. Shear 4, -6, -11 (from 1 m), -21 (from 1.5 m), 15 (from
    //     2.25 m), 5, 0: QMIN -21, QMAX 15.
    void struts(int AKTIZ, bool sums)
    {
        general({.BVERF = 2, .IT = 4, .IZ = 2, .L = 4, .E = 100});
        state(4, 0, AKTIZ, sums, 0);
        const double Q1[] = {0, -10, -25, 5, 0}, M1[] = {0, -5, -25, -25, -22.5};
        const double Q2[] = {4, -6, -21, 5, 0}, M2[] = {0, -1, -17, -16, -13.5};
        const double DEQ2[] = {4, 4, 4, 0, 0}, DEM2[] = {0, 4, 8, 9, 9};
        for (int i = 0; i < 5; ++i) {
            node(0, i, i, 0, 0, 0);
            node(1, i, i, Q1[i], M1[i], 0, Q1[i], M1[i]);
            node(2, i, i, Q2[i], M2[i], 0, DEQ2[i], DEM2[i]);
        }
        support(0, 2.25, 1, 0, 3);
        support(1, 1, 1, 1, 3);
        auto force = [&](int I0, int I1, int K, int I2, double P, double SP) {
            row("A6", {{"ID", 1}, {"I0", I0}, {"I1", I1}, {"K", K}, {"I2", I2}, {"P", P}, {"SP", SP}});
        };
        force(1, 0, 0, 2, -40, -40);
        force(1, 1, 1, 1, 5, 5);
        force(2, 0, 0, 2, 4, -36);
        force(2, 1, 1, 1, 0, 5);
        layer(0, 1, 0, 0, 1);
        layer(0, 2, 0, 0, 1);
    }

    // Displacement-dependent loads, wall 0 to 3 m in three sections of 1 m,
    // steps 0 and 1, a strut (support 0) at 0.25 m in section 0, above the
    // section's middle. Step 1 is a wall in equilibrium, worked out by hand
    // (step 0 holds zeros, so sums and changes agree):
    //   Forces, positive to the left: the strut 40 at 0.25 m (A6), the soil
    //     -60, 30, -10 at the middles 0.5, 1.5, 2.5 m (A8.S, where each
    //     section's spring sits); none at the ends. Their sum is
    //     40 - 60 + 30 - 10 = 0, their moment about the foot 40 * 2.75 -
    //     60 * 2.5 + 30 * 1.5 - 10 * 0.5 = 110 - 150 + 45 - 5 = 0.
    //   Shear: 0 from the head down to 0.25 m, less each force below it:
    //     -40 to 0.5 m, 20 to 1.5 m, -10 to 2.5 m, 0 below; borders 0, 20,
    //     -10, 0. QMIN -40, QMAX 20.
    //   Moment, M(z) = -sum F (z - zF) over the forces above z: 0 down to
    //     the strut, -40 * 0.25 = -10 at 0.5 m, -10 + 20 * 0.5 = 0 at 1 m,
    //     0 + 20 * 0.5 = 10 at 1.5 m, 10 - 10 * 0.5 = 5 at 2 m, 5 - 10 *
    //     0.5 = 0 at 2.5 m and 0 at 3 m. The rows hold the borders 0, 0, 5,
    //     0; MMIN -10 and MMAX 10 lie at the middles 0.5 and 1.5 m (straight
    //     from border to border the line would stay within 0 .. 5).
    void cornerAtAMiddle(bool sums)
    {
        general({.BVERF = 2, .IT = 3, .IZ = 1, .L = 3, .E = 100});
        state(3, 0, 1, sums, 0);
        const double Q[] = {0, 20, -10, 0}, M[] = {0, 0, 5, 0}, S[] = {-60, 30, -10};
        for (int i = 0; i < 4; ++i) {
            row("A7", {{"ID", 1}, {"I0", 0}, {"I1", i}, {"ZP", double(i)}, {"Q", 0.0}, {"M", 0.0}, {"DEQ", 0.0},
                       {"DEM", 0.0}});
            row("A7", {{"ID", 1}, {"I0", 1}, {"I1", i}, {"ZP", double(i)}, {"Q", Q[i]}, {"M", M[i]}, {"DEQ", Q[i]},
                       {"DEM", M[i]}});
        }
        for (int i = 0; i < 3; ++i) {
            row("A8", {{"ID", 1}, {"I0", 0}, {"I1", i}, {"ZPS", i + 0.5}, {"S", 0.0}});
            row("A8", {{"ID", 1}, {"I0", 1}, {"I1", i}, {"ZPS", i + 0.5}, {"S", S[i]}});
        }
        support(0, 0.25, 1, 0, 3);
        row("A6", {{"ID", 1}, {"I0", 1}, {"I1", 0}, {"K", 0}, {"I2", 0}, {"P", 40.0}, {"SP", 40.0}});
        layer(0, 1, 0, 0, 1);
        layer(0, 2, 0, 0, 1);
    }

    // ---- What was drawn ----------------------------------------------------

    // The texts of figure n of the page loaded over a data set, joined by
    // "|" (mark-up runs apart).
    QString textsOf(Writer write, int n)
    {
        mdiSEITE1* page = loadWith(write);
        return drawn(page, n)->texts().join(QLatin1Char('|'));
    }
};

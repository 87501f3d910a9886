#pragma once

// A data set written row by row into a working copy, for the tests of the
// given-displacements and displacement-dependent methods, and the reads of
// their results.

#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <QString>
#include <QStringList>

class WallDataSet {
public:
    TestDatabase db;

    WallDataSet()
    {
        db.insert(QStringLiteral("E1"), {{"ID", 1}, {"KEN", "WAND"}, {"AKT", true}});
        db.insert(QStringLiteral("A1"), {{"ID", 1}, {"BONEU", true}});
    }

    // The general data (E2): method, head level, length, sections, steps,
    // EI [MNm2], accuracy, passes, prestress exponent and factor.
    struct General {
        int BVERF = 2;
        double Z = 0, L = 10;
        int IT = 10, IZ = 1;
        double E = 100, EPS = 0.0001;
        int NMAX = 50;
        double V = 0, W = 0;
    };
    void general(const General& g)
    {
        db.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", g.BVERF}, {"STPA", 1}, {"E", g.E}, {"IT", g.IT},
                                         {"Z", g.Z}, {"EPS", g.EPS}, {"IZ", g.IZ}, {"V", g.V}, {"W", g.W},
                                         {"NMAX", g.NMAX}, {"L", g.L}});
    }

    struct Soil {
        double GAO = 18, GAU = 10, C = 0, PH = 30, KAGA = 0.3, KAV = 0.3, KAC = 0, KPGA = 3, KPV = 3, KPC = 0;
        double BA = 1, CA = 1, BP = 1, CP = 1, USAF = 0.01, USPF = 0.05;
    };
    void soil(int bnr, const Soil& s)
    {
        db.insert(QStringLiteral("E5"), {{"ID", 1},         {"BNR", bnr},       {"GAO", s.GAO},   {"GAU", s.GAU},
                                         {"C", s.C},        {"PH", s.PH},       {"KAGA", s.KAGA}, {"KAV", s.KAV},
                                         {"KAC", s.KAC},    {"KPGA", s.KPGA},   {"KPV", s.KPV},   {"KPC", s.KPC},
                                         {"BA", s.BA},      {"CA", s.CA},       {"BP", s.BP},     {"CP", s.CP},
                                         {"USAF", s.USAF},  {"USPF", s.USPF}});
    }
    void layer(int I0, int K, int I1, int BNR, double Z)
    {
        db.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"BNR", BNR}, {"Z", Z}});
    }
    // Soil 0 on both sides, its ground at z = 0 from step 0 on: the start of
    // most walls in soil.
    void soilOnBothSides(const Soil& s)
    {
        soil(0, s);
        layer(0, 1, 0, 0, 0.0);
        layer(0, 2, 0, 0, 0.0);
    }
    void soilOnBothSides() { soilOnBothSides(Soil{}); }
    void water(int I0, int K, int I1, double Z, double W)
    {
        db.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"Z", Z}, {"W", W}});
    }
    void waterLevel(int I0, int K, double Z)
    {
        db.insert(QStringLiteral("E10"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"Z", Z}});
    }
    // Surcharge added in step I0 and the running sum the input form keeps.
    void surcharge(int I0, int K, double P, double SP)
    {
        db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"P", P}, {"SP", SP}});
    }
    void endLoads(int I0, double Q0, double M0, double QN, double MN)
    {
        db.insert(QStringLiteral("E11"), {{"ID", 1}, {"I0", I0}, {"Q0", Q0}, {"M0", M0}, {"QN", QN}, {"MN", MN}});
    }
    struct Support {
        int I0 = 0, I1 = 0, K = 0, UPK = 3;
        double Z = 0, U = 0, P = 0, KK = 0, KKZ = 0;
    };
    void support(const Support& s)
    {
        db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", s.I0}, {"I1", s.I1}, {"K", s.K}, {"UPK", s.UPK}, {"Z", s.Z},
                                         {"U", s.U}, {"P", s.P}, {"KK", s.KK}, {"KKZ", s.KKZ}});
    }
    void displacement(double U, double Z, double DEAL, double PAU)
    {
        db.insert(QStringLiteral("E8"), {{"ID", 1}, {"U", U}, {"Z", Z}, {"DEAL", DEAL}, {"PAU", PAU}});
    }

    // An excavation on the right of a 10 m wall in 20 sections of 0.5 m,
    // held by struts on section borders: the ground goes down to 2, 4 and
    // 5 m in steps 1 to 3; the upper strut at 1.5 m with a given load in
    // step 1, the lower one at 3.5 m from step 2, the upper one removed in
    // step 3; a surcharge on the left from step 2, the water on the right
    // lowered in step 2. Steps 0 .. IZ are calculated.
    void strutExcavation(int IZ)
    {
        general({.L = 10, .IT = 20, .IZ = IZ, .E = 100, .EPS = 0.0001, .NMAX = 200});
        soil(0, {.BA = 2, .CA = 1, .BP = 1, .CP = 1, .USAF = 0.01, .USPF = 0.05});
        layer(0, 1, 0, 0, 0.0);
        layer(0, 2, 0, 0, 0.0);
        layer(1, 2, 0, 0, 2.0);
        layer(2, 2, 0, 0, 4.0);
        layer(3, 2, 0, 0, 5.0);
        support({.I0 = 1, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.5, .P = 5, .KK = -8000, .KKZ = -8000});
        support({.I0 = 2, .I1 = 0, .K = 0, .UPK = 2, .Z = 1.5, .KK = -8000, .KKZ = -8000});
        support({.I0 = 2, .I1 = 1, .K = 1, .UPK = 3, .Z = 3.5, .KK = -10000, .KKZ = -10000});
        support({.I0 = 3, .I1 = 0, .K = 0, .UPK = 0, .Z = 1.5});
        support({.I0 = 3, .I1 = 1, .K = 1, .UPK = 3, .Z = 3.5, .KK = -10000, .KKZ = -10000});
        surcharge(2, 1, 10, 10);
        water(0, 1, 0, 3, 0);
        water(0, 1, 1, 10, -70);
        water(0, 2, 0, 3, 0);
        water(0, 2, 1, 10, 70);
        water(2, 2, 0, 5, 0);
        water(2, 2, 1, 10, 50);
    }

    // An excavation on the right of a 10 m wall in IT sections, dug in
    // steps 1 to 3 to 2.0, 3.0 and 4.0 m, held in between and then let go:
    // a strut ("nur K") at zStrut from step 2, removed in step 4; an anchor
    // ("P und K") at zAnchor from step 3, prestressed with P kN/m in that
    // step, removed in step 5, after which the wall stands free in its
    // ground; with strutAgain the strut is set again in step 5, at its
    // depth, pressed against the wall with 20 kN/m ("P und K"). Steps 0 .. 5.
    void removedSupports(int IT, double zStrut, double zAnchor, double P, bool strutAgain = false)
    {
        general({.L = 10, .IT = IT, .IZ = 5, .E = 60, .EPS = 1e-5, .NMAX = 200});
        soilOnBothSides({.KAV = 0, .KPV = 0, .BA = 2, .BP = 2, .USAF = 0.002, .USPF = 0.03});
        layer(1, 2, 0, 0, 2.0);
        support({.I0 = 2, .I1 = 0, .K = 0, .UPK = 3, .Z = zStrut, .KK = -20000, .KKZ = -20000});
        layer(2, 2, 0, 0, 3.0);
        support({.I0 = 3, .I1 = 0, .K = 1, .UPK = 2, .Z = zAnchor, .P = P, .KK = -15000, .KKZ = -15000});
        layer(3, 2, 0, 0, 4.0);
        support({.I0 = 4, .I1 = 0, .K = 0, .UPK = 0, .Z = zStrut});
        support({.I0 = 5, .I1 = 0, .K = 1, .UPK = 0, .Z = zAnchor});
        if (strutAgain)
            support({.I0 = 5, .I1 = 1, .K = 0, .UPK = 2, .Z = zStrut, .P = 20, .KK = -20000, .KKZ = -20000});
    }

    bool run()
    {
        clsBERECHNEN calculation;
        return calculation.BERECHNUNG();
    }

    // One value of a result row of data set 1; "conditions" like "I0=1 AND K=2".
    double value(const QString& table, const QString& column, const QString& conditions)
    {
        const Variant v = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID=1 AND %3").arg(column, table, conditions));
        return v.isEmpty() || v.isNull() ? qQNaN() : v.toDouble();
    }
    // The steepest slope the laws of section I1 can have in step I0 of the
    // displacement-dependent method [kN/m²], from the laws' closed form:
    // towards the passive limit the slope is CP (1 - w^BP)^(CP-1) BP
    // w^(BP-1) (EPF - E0) / UPF with w = 1 - u / UPF in 0 .. 1, for
    // exponents of at least 1 at most BP CP |EPF - E0| / UPF; towards the
    // active limit likewise BA CA |E0 - EAF| / |UAF|. Summed over the sides
    // with soil (a section's bedding takes both; A9_1 holds each side's law
    // of the step, its limit displacements in mm, E5 the soil's exponents),
    // plus the weak spring 0.0001 of a section that nothing holds.
    double steepestSlope(int I0, int I1)
    {
        return db.scalar(QStringLiteral("SELECT 0.0001 + total(CASE WHEN s.E0 = 0 THEN 0 ELSE 1000 * "
                                        "max(e.BP * e.CP * abs(s.EPF - s.E0) / abs(s.UPF), "
                                        "e.BA * e.CA * abs(s.E0 - s.EAF) / abs(s.UAF)) END) "
                                        "FROM A9_1 s JOIN E5 e ON e.ID = s.ID AND e.BNR = s.BNR "
                                        "WHERE s.ID = 1 AND s.I0 = ? AND s.I1 = ?"),
                         {Variant(int32_t(I0)), Variant(int32_t(I1))})
            .toDouble();
    }

    int rows(const QString& table, const QString& conditions = QStringLiteral("1=1"))
    {
        return db.count(table, QStringLiteral("ID=1 AND ") + conditions);
    }
};

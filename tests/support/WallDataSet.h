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
    int rows(const QString& table, const QString& conditions = QStringLiteral("1=1"))
    {
        return db.count(table, QStringLiteral("ID=1 AND ") + conditions);
    }
};

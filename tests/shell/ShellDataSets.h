#pragma once

// Data sets of each calculation method, written into the shell's working
// copy as data set 1 ("BG-1", current), the walls of the calculation tests:
//
//   givenLoads             free wall, triangular pressures (GivenLoads tests)
//   givenDisplacements     6 m, two soils, two steps (GivenDisplacements tests)
//   displacementDependent  6 m, a strut from step 1 (DisplacementMethod tests)

#include "Connection.h"
#include "TestDatabase.h"

namespace datasets {

inline void current(const ConnectionPtr& db, const QString& ken = QStringLiteral("BG-1"))
{
    TestDatabase::insert(db, QStringLiteral("E1"), {{"ID", 1}, {"KEN", ken}, {"KOM", "Baugrube Nord"}, {"AKT", true}});
}

inline void earth(const ConnectionPtr& db, int side, int i, double z, double h)
{
    for (int oueg : {0, 1})
        TestDatabase::insert(db, QStringLiteral("E6"), {{"ID", 1}, {"K", side}, {"I1", i}, {"OUEG", oueg}, {"Z", z},
                                                        {"EEGH", h}, {"EEGV", 0}});
}

// L = 0 is a wall the calculation refuses.
inline void givenLoads(const ConnectionPtr& db, double L = 9.3)
{
    current(db);
    TestDatabase::insert(db, QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 0}, {"STPA", 0}, {"E", 100}, {"IT", 10},
                                                    {"DEZMAX", 0.1}, {"Z", 0}, {"EPS", 0.0001}, {"NMAX", 30}, {"L", L}});
    earth(db, 2, 0, 0, 0);
    earth(db, 2, 1, 12, 72);
    earth(db, 1, 0, 0, 0);
    earth(db, 1, 1, 4, 0);
    earth(db, 1, 2, 12, -240);
}

inline void soil(const ConnectionPtr& db, int bnr, double GAO, double GAU, double C, double PH, double KA, double KP)
{
    TestDatabase::insert(db, QStringLiteral("E5"),
                         {{"ID", 1}, {"BNR", bnr}, {"GAO", GAO}, {"GAU", GAU}, {"C", C}, {"PH", PH}, {"KAGA", KA},
                          {"KAV", KA}, {"KAC", 0}, {"KPGA", KP}, {"KPV", KP}, {"KPC", 0}, {"BA", 1}, {"CA", 1},
                          {"BP", 1}, {"CP", 1}, {"USAF", 0.01}, {"USPF", 0.05}});
}

inline void layer(const ConnectionPtr& db, int I0, int K, int I1, int BNR, double Z)
{
    TestDatabase::insert(db, QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", I1}, {"BNR", BNR}, {"Z", Z}});
}

inline void givenDisplacements(const ConnectionPtr& db)
{
    current(db);
    TestDatabase::insert(db, QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 1}, {"STPA", 1}, {"E", 10}, {"IT", 6}, {"Z", 0},
                                                    {"EPS", 0.0001}, {"IZ", 2}, {"V", 0}, {"W", 0}, {"NMAX", 50}, {"L", 6}});
    soil(db, 0, 18, 10, 0, 30, 0.3, 3);
    soil(db, 1, 19, 11, 5, 25, 0.35, 2.5);
    layer(db, 0, 1, 0, 0, 0.0);
    layer(db, 0, 1, 1, 1, 3.5);
    layer(db, 0, 2, 0, 1, 2.0);
    TestDatabase::insert(db, QStringLiteral("E10"), {{"ID", 1}, {"I0", 0}, {"K", 2}, {"Z", 4.5}});
    TestDatabase::insert(db, QStringLiteral("E8"), {{"ID", 1}, {"U", 0.005}, {"Z", 0}, {"DEAL", 0}, {"PAU", 0}});
}

inline void displacementDependent(const ConnectionPtr& db)
{
    current(db);
    TestDatabase::insert(db, QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 2}, {"STPA", 1}, {"E", 100}, {"IT", 6}, {"Z", 0},
                                                    {"EPS", 1e-6}, {"IZ", 2}, {"V", 0}, {"W", 0}, {"NMAX", 50}, {"L", 6}});
    soil(db, 0, 18, 10, 0, 30, 0.3, 3);
    layer(db, 0, 1, 0, 0, 0.0);
    layer(db, 0, 2, 0, 0, 0.0);
    layer(db, 1, 2, 0, 0, 1.0);
    layer(db, 2, 2, 0, 0, 2.0);
    TestDatabase::insert(db, QStringLiteral("E3"), {{"ID", 1}, {"I0", 1}, {"I1", 0}, {"K", 0}, {"UPK", 2}, {"Z", 2.5},
                                                    {"U", 0}, {"P", 5}, {"KK", -8000}, {"KKZ", -8000}});
}

}  // namespace datasets

#pragma once

// A data set of the given-loads method written row by row into a working
// copy, a recorder of the progress bar, and reads of the result rows.

#include "ProgressRecorder.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsBERECHNEN.h"

#include <QList>
#include <QString>
#include <cmath>

class GivenLoadsTest : public ScriptedTest {
public:
    TestDatabase db;
    ProgressRecorder bar;
    int m_points[3] = {0, 0, 0};
    int m_water[3] = {0, 0, 0};
    int m_supports = 0;

    // Data set 1, current, with the A1 row the shell makes before a
    // calculation.
    void dataSet(int id = 1)
    {
        beginRows();
        db.insert(QStringLiteral("E1"), {{"ID", id}, {"KEN", QStringLiteral("T%1").arg(id)}, {"AKT", id == 1}});
        db.insert(QStringLiteral("A1"), {{"ID", id}, {"BONEU", true}});
    }

    struct General {
        double Z = 0, L = 10, E = 100, EPS = 0.0001, DEZMAX = 0.1;
        int STPA = 0, IT = 10, NMAX = 30;
        Variant KA{};  // Empty: not given
    };
    void general(const General& g)
    {
        db.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", 0}, {"STPA", g.STPA}, {"KA", g.KA.isEmpty() ? Variant::null() : g.KA},
                                         {"E", g.E}, {"IT", g.IT}, {"DEZMAX", g.DEZMAX}, {"Z", g.Z},
                                         {"EPS", g.EPS}, {"NMAX", g.NMAX}, {"L", g.L}});
    }
    // One point of a side's earth-pressure distribution: horizontal and
    // vertical pressure just above and just below the depth.
    void earth(int side, double z, double hAbove, double hBelow, double vAbove = 0, double vBelow = 0)
    {
        const int i = m_points[side]++;
        db.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", side}, {"I1", i}, {"OUEG", 0}, {"Z", z}, {"EEGH", hAbove},
                                         {"EEGV", vAbove}});
        db.insert(QStringLiteral("E6"), {{"ID", 1}, {"K", side}, {"I1", i}, {"OUEG", 1}, {"Z", z}, {"EEGH", hBelow},
                                         {"EEGV", vBelow}});
    }
    void water(int side, double z, double w)
    {
        db.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", 0}, {"K", side}, {"I1", m_water[side]++}, {"Z", z}, {"W", w}});
    }
    // A wall from the head at 0 to L in IT equal sections, under an earth
    // pressure on the right growing straight from `top` at the head to
    // `foot` at L, and none on the left.
    void loadedWall(double L, int IT, double top, double foot, double E = 100)
    {
        general({.L = L, .E = E, .STPA = 1, .IT = IT});
        earth(2, 0, top, top);
        earth(2, L, foot, foot);
        earth(1, 0, 0, 0);
        earth(1, L, 0, 0);
    }
    void support(double z, double u = 0)
    {
        db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", 0}, {"I1", m_supports++}, {"Z", z}, {"U", u}});
    }
    void endLoads(double Q0, double M0, double QN = 0, double MN = 0)
    {
        db.insert(QStringLiteral("E11"), {{"ID", 1}, {"I0", 0}, {"Q0", Q0}, {"M0", M0}, {"QN", QN}, {"MN", MN}});
    }

    // Removes the input and result rows (not E1 and A1), for the next case
    // of a table-driven test.
    void clearRows()
    {
        beginRows();
        for (const char* t : {"E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "A2", "A3", "A4", "A5",
                              "A6", "A7", "A8", "A9_1", "A9_2", "A10", "A11"})
            db.connection()->execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        m_points[1] = m_points[2] = 0;
        m_water[1] = m_water[2] = 0;
        m_supports = 0;
        boxes.clear();
        bar.values.clear();
    }

    // The rows of a case are written in one transaction (one disk sync),
    // committed before the calculation starts.
    void beginRows()
    {
        if (!m_batch) {
            db.connection()->begin();
            m_batch = true;
        }
    }
    void endRows()
    {
        if (m_batch) {
            db.connection()->commit();
            m_batch = false;
        }
    }
    bool m_batch = false;

    bool run()
    {
        endRows();
        clsBERECHNEN calculation;
        return calculation.BERECHNUNG();
    }

    // One value of a result row of data set 1 ("conditions" like "K=2 AND
    // I1=3"); NaN when there is no such row or the field is empty.
    double value(const QString& table, const QString& column, const QString& conditions = QStringLiteral("1=1"))
    {
        const Variant v =
            db.scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID=1 AND %3").arg(column, table, conditions));
        return v.isEmpty() || v.isNull() ? std::nan("") : v.toDouble();
    }
    double at(const QString& table, const QString& column, int I1) { return value(table, column, QStringLiteral("I1=%1").arg(I1)); }
    int rows(const QString& table, const QString& conditions = QStringLiteral("1=1"))
    {
        return db.count(table, QStringLiteral("ID=1 AND ") + conditions);
    }
    int lastRow(const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT max(I1) FROM [%1] WHERE ID=1").arg(table)).toInt32();
    }
};

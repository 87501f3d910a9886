#pragma once

// How far the totals that a step of the displacement-dependent method
// stores leave the wall out of balance, read back from the result rows of
// data set 1.

#include "WallDataSet.h"

#include <cmath>

// The earth and water forces of both sides of every section (A3) at its
// mid-point, every support's total force (A6.SP) at its level (E3.Z of its
// row in force), the end loads in force (E11). With the head at 0 and the
// wall H long, the wall is in balance when Q0 - QN = sum F and M0 + Q0 H -
// MN = sum F (H - z); `force` and `moment` are what is left of these two.
// `scale` is the sum of the magnitudes of the forces.
struct Balance {
    double force = 0, moment = 0, scale = 0;
};
inline Balance storedBalance(WallDataSet& w, double H, int IT, int t)
{
    Balance b;
    auto add = [&](double F, double z) {
        b.force -= F;
        b.moment -= F * (H - z);
        b.scale += std::fabs(F);
    };
    for (int i = 0; i < IT; ++i) {
        const QString now = QStringLiteral("I0=%1 AND I1=%2").arg(t).arg(i);
        add(w.value("A3", "sum(PEH + PW)", now), w.value("A3", "ZP", now + " AND K=1"));
    }
    for (int K = 0; w.rows("E3", QStringLiteral("K=%1").arg(K)) > 0; ++K) {
        const QString row = QStringLiteral("I0=%1 AND K=%2").arg(t).arg(K);
        if (w.rows("A6", row) > 0)
            add(w.value("A6", "SP", row),
                w.value("E3", "Z", QStringLiteral("K=%1 AND I0<=%2 ORDER BY I0 DESC LIMIT 1").arg(K).arg(t)));
    }
    const QString ends = QStringLiteral("I0<=%1 ORDER BY I0 DESC LIMIT 1").arg(t);
    if (w.rows("E11", QStringLiteral("I0<=%1").arg(t)) > 0) {
        const double Q0 = w.value("E11", "Q0", ends), M0 = w.value("E11", "M0", ends);
        b.force += Q0 - w.value("E11", "QN", ends);
        b.moment += M0 + Q0 * H - w.value("E11", "MN", ends);
    }
    return b;
}

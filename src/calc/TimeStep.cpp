/*
 * Finds the latest time step at or before t for which the table holds rows, trying t first and
 * then each earlier step down to 0.
 */
#include "TimeStep.h"

#include "clsDATEN.h"

int16_t LETZTERZEITSCHRITT(int16_t t, clsDATEN& table, const Variant& K)
{
    const QString I0 = QStringLiteral("I0");
    auto rows = [&](int16_t s) {
        int16_t mini = 0, maxi = 0, an = 0;
        // An Empty K counts rows by I0 alone; any other K must match too.
        if (K.isEmpty())
            table.Index(mini, maxi, an, I0, Variant(s), I0);
        else
            table.Index(mini, maxi, an, I0, Variant(s), QStringLiteral("K"), K, I0);
        return an;
    };
    if (rows(t) >= 1)
        return t;
    for (int s = t - 1; s >= 0; --s) {
        if (rows(static_cast<int16_t>(s)) > 0)
            return static_cast<int16_t>(s);
    }
    // A negative t skips the loop, so only t itself was tried.
    return -1;
}

/*
 * Builds the standard axis-scale lists once and hands the x lists or the y lists to a diagram's
 * setters. It also sets a diagram's depth axis from the y lists.
 */
#include "SKALENLISTEN.h"

#include "clsGRAFIK.h"

const SKALENLISTEN& SKALENLISTEN::standard()
{
    // A function-local static, built on the first call and shared by every later one.
    static const SKALENLISTEN lists = [] {
        SKALENLISTEN l;
        // 27 negative start values, 0 and the 27 positive ones symmetric to them.
        const QList<float> positive{1,   5,   10,  20,  30,  40,  50,   60,   70,   80,   90,   100,  150, 200,
                                    250, 300, 400, 500, 600, 700, 800, 900, 1000, 2000, 3000, 4000, 5000};
        // Walking the positive values backwards gives the negatives in ascending order (-5000 up
        // to -1); with 0 and the positives this makes 55 start values.
        for (auto it = positive.crbegin(); it != positive.crend(); ++it)
            l.ELXMIN.append(-*it);
        l.ELXMIN.append(0);
        l.ELXMIN.append(positive);
        // The third range is 10; there is no 5.
        l.ELXDIFF = {1,   2,   10,  20,  40,  60,   80,   100,  120,  140,  160,  180,  200,  300,
                     400, 500, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 4000, 6000, 8000, 10000};
        for (int i = 0; i < l.ELXDIFF.size(); ++i) {
            l.ELXIT.append(4);
            l.ELXGIT.append(1);
            // There is one entry per x range (28 in all); the ranges 1 and 2 take a label at every
            // interval, all the others at every fourth.
            l.ELXZL.append(i < 2 ? 1 : 4);
        }
        l.ELYMIN = {0, 5, 10, 12, 15, 20, 25, 30, 35, 40, 50, 60, 70, 80};
        l.ELYDIFF = {5, 10, 12, 15, 20, 25, 30, 35, 40, 50, 60, 70, 80};
        l.ELYIT = {5, 5, 6, 5, 5, 5, 6, 7, 8, 5, 6, 7, 8};
        for (int i = 0; i < l.ELYDIFF.size(); ++i)
            l.ELYGIT.append(1);
        // The y axes take a label at every interval.
        l.ELYZL = l.ELYIT;
        return l;
    }();
    return lists;
}

void SKALENLISTEN::applyX(clsGRAFIK& g) const
{
    g.ELXMIN(ELXMIN);
    g.ELXDIFF(ELXDIFF);
    g.ELXIT(ELXIT);
    g.ELXGIT(ELXGIT);
    g.ELXZL(ELXZL);
}

void SKALENLISTEN::applyY(clsGRAFIK& g) const
{
    g.ELYMIN(ELYMIN);
    g.ELYDIFF(ELYDIFF);
    g.ELYIT(ELYIT);
    g.ELYGIT(ELYGIT);
    g.ELYZL(ELYZL);
}

void SKALENLISTEN::depthAxis(clsGRAFIK& g, bool fromData) const
{
    g.EBOYMIN(fromData);
    g.EBOYMAX(fromData);
    g.EAXEY(1);
    g.ESKTY(0);
    applyY(g);
    g.ETEXTY(QStringLiteral("z [m]"));
    g.ESKZY(QStringLiteral("#0"));
}

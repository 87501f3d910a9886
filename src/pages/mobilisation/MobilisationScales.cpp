#include "MobilisationScales.h"

namespace mobscales {

const SKALENLISTEN& diagrams()
{
    static const SKALENLISTEN lists = [] {
        SKALENLISTEN l;
        l.ELXMIN = {-8000, -4000, -2000, -1800, -1400, -1000, -800, -600, -400, -720, -300, -280, -240, -200,
                    -180,  -160,  -140,  -120,  -100,  -90,   -80,  -70,  -60,  -50,  -45,  -40,  -35,  -30,
                    -25,   -20,   -15,   -10,   -9,    -8,    -7,   -6,   -5,   -4.5f, -3.5f, -3,  -2.5f, -2,
                    -1.5f, -1,    -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0,   0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1,
                    1.5f,  2,     2.5f,  3,     3.5f,  4,     4.5f, 5,    6,    7,    8,    9,    10,   15,
                    20,    25,    30,    35,    40,    45,    50,   60,   70,   80,   90,   100,  120,  140,
                    160,   180,   200,   240,   280,   300,   340,  380,  400,  600,  800,  1000, 1400, 1800,
                    2000,  4000,  8000};
        // Width, tick intervals and labelled intervals of the u axis.
        const struct {
            float width;
            float ticks;
            float labels;
        } u[] = {{0.1f, 4, 4}, {0.2f, 4, 4}, {0.3f, 3, 3}, {0.4f, 4, 4}, {0.5f, 5, 5}, {1, 5, 5},
                 {1.5f, 3, 3}, {2, 4, 4},    {2.5f, 5, 5}, {3, 3, 3},    {3.5f, 5, 5}, {4, 4, 4},
                 {4.5f, 5, 5}, {5, 5, 5},    {6, 3, 3},    {7, 7, 1},    {8, 4, 4},    {9, 3, 3},
                 {10, 5, 5},   {15, 5, 5},   {20, 5, 5},   {25, 5, 5},   {30, 5, 5},   {35, 5, 5},
                 {40, 4, 4},   {45, 5, 5},   {50, 5, 5},   {60, 3, 3},   {70, 7, 1},   {80, 4, 4},
                 {90, 3, 3},   {100, 5, 5},  {120, 6, 3},  {140, 7, 7},  {160, 8, 4},  {180, 4, 4},
                 {200, 4, 4},  {240, 4, 4},  {280, 4, 4},  {300, 4, 4},  {320, 4, 4},  {340, 7, 7},
                 {360, 6, 3},  {380, 7, 7},  {400, 4, 4},  {480, 6, 3},  {560, 8, 4},  {600, 6, 3},
                 {680, 7, 7},  {760, 4, 4},  {800, 4, 4},  {1000, 4, 4}, {1200, 6, 3}, {1400, 7, 7},
                 {1600, 4, 4}, {1800, 6, 3}, {2000, 4, 4}, {2800, 7, 7}, {3600, 6, 3}, {4000, 4, 4},
                 {8000, 4, 4}, {16000, 4, 4}};
        for (const auto& w : u) {
            l.ELXDIFF.append(w.width);
            l.ELXIT.append(w.ticks);
            l.ELXGIT.append(1);
            l.ELXZL.append(w.labels);
        }
        l.ELYMIN = {0,    1,    2,    3,    4,    5,    10,   15,   20,   25,   30,    35,    40,    45,   50,   60,
                    70,   80,   90,   100,  150,  200,  250,  300,  350,  400,  450,   500,   600,   700,  800,  900,
                    1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000, 7000,  8000,  9000,  10000, 50000,
                    100000};
        l.ELYDIFF = l.ELYMIN.mid(1);
        // Tick intervals of the E widths (the labels at every tick). The
        // widths from 4000 on repeat the counts of the hundreds: 4000 like
        // 400, 9000 like 900, and 50000 and 100000 in fifths.
        l.ELYIT = {1, 2, 3, 4, 5, 5, 3, 4, 5, 6, 7, 4, 3, 5, 3, 7, 4, 6, 5, 3, 4, 5, 6, 7,
                   4, 3, 5, 3, 7, 4, 6, 5, 4, 4, 3, 4, 5, 4, 3, 5, 3, 7, 4, 6, 5, 5, 5};
        for (int i = 0; i < l.ELYIT.size(); ++i)
            l.ELYGIT.append(1);
        l.ELYZL = l.ELYIT;
        return l;
    }();
    return lists;
}

const SKALENLISTEN& normalised()
{
    static const SKALENLISTEN lists = [] {
        SKALENLISTEN l;
        l.ELXMIN = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
        l.ELXDIFF = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
        l.ELXIT = {1, 2, 3, 4, 5, 3, 7, 4, 3, 5};
        l.ELXGIT = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // The range 0.7 is numbered at its ends only.
        l.ELXZL = {1, 2, 3, 4, 5, 3, 1, 4, 3, 5};
        l.ELYMIN = l.ELXMIN;
        l.ELYDIFF = l.ELXDIFF;
        l.ELYIT = l.ELXIT;
        l.ELYGIT = l.ELXGIT;
        l.ELYZL = l.ELXZL;
        return l;
    }();
    return lists;
}

}  // namespace mobscales

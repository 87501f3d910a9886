// The equation system of several supports solved banded and dense: the same
// bits. Loads from earth and water pressures as a data set has them.

#include "Numerics.h"
#include "ScriptedDialogs.h"
#include "SupportSystem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using SupportSystem = ScriptedTest;

struct Wall {
    int IT;
    std::vector<double> supports;  // levels [m]
    std::vector<double> u;         // given displacements [m]
    double Q0, M0, QN, MN;
};

}  // namespace

TEST_F(SupportSystem, BandedSolutionIsBitIdenticalToTheDenseOneOnRealWalls)
{
    // A 12 m wall: active earth pressure 6.3 z on the right, passive
    // -28 (z - 5) on the left below 5 m, water 10 (z - 2) on the right below
    // 2 m; EI = 150 MNm2.
    const Wall walls[] = {
        {6, {4.5, 6.5}, {0, 0}, 0, 0, 0, 0},
        {50, {1.5, 4.0, 7.5}, {0.002, 0, -0.001}, 3, -4, 1, 2},
        {120, {0.8, 3.3, 6.1, 9.0}, {0, 0.004, 0, 0.001}, -2, 10, 0, 0},
        {200, {0.5, 2.0, 4.4, 7.9, 10.5}, {0.01, 0, 0, 0, -0.003}, 5, 0, -5, 7},
    };
    const double H = 12, EI = 150000;
    for (const Wall& w : walls) {
        SCOPED_TRACE(w.IT);
        const double dz = H / w.IT;
        calc::Array1<float> F(0, w.IT + 1);
        F(0) = float(w.Q0);
        for (int k = 1; k <= w.IT; ++k) {
            const double z = (k - 0.5) * dz;
            const double p = 6.3 * z - (z > 5 ? 28 * (z - 5) : 0) + (z > 2 ? 10 * (z - 2) : 0);
            F(k) = float(p * dz);
        }
        F(w.IT + 1) = float(w.QN);
        const int NS = int(w.supports.size());
        calc::Array1<int16_t> field(0, NS - 1);
        calc::Array1<float> zS(0, NS - 1), u(0, NS - 1);
        for (int j = 0; j < NS; ++j) {
            field(j) = int16_t(std::ceil(w.supports[size_t(j)] / dz - 0.5));  // first mid-point at or below
            zS(j) = float(w.supports[size_t(j)]);
            u(j) = float(w.u[size_t(j)]);
        }
        SupportSystemInput in;
        in.IT = int16_t(w.IT);
        in.dz = float(dz);
        in.EI = EI;
        in.Q0 = w.Q0;
        in.M0 = w.M0;
        in.QN = w.QN;
        in.MN = w.MN;
        in.F = &F;
        in.NS = int16_t(NS);
        in.zS = &zS;
        in.field = &field;
        in.u = &u;
        BandMatrix band;
        calc::Array1<double> b;
        const SupportSystemLayout at = assembleSupportSystem(in, band, b);
        ASSERT_EQ(band.size(), 3 * w.IT - 2 + NS);
        // The order of unknowns and equations keeps the band narrow.
        EXPECT_LE(band.lower(), 6);
        EXPECT_LE(band.upper(), 4);

        calc::Array2<double> dense;
        band.toDense(dense);
        calc::Array1<double> bDense = b;
        calc::Array1<double> xBand(0, band.size() - 1), xDense(0, band.size() - 1);
        ASSERT_TRUE(GAUSS(band, b, xBand));
        ASSERT_TRUE(GAUSS(dense, int16_t(band.size()), bDense, xDense));
        EXPECT_TRUE(boxes.boxes().isEmpty());
        ASSERT_EQ(std::memcmp(xBand.data(), xDense.data(), sizeof(double) * size_t(band.size())), 0);

        // The support forces balance the loads with the end shears
        // (Q0 - QN = sum F + sum R), and their moments about the head, each
        // force at its own depth, the end moments: M0 + Q0 H - MN =
        // sum F zm + sum R zS.
        double sumF = 0, sumR = 0, momF = 0, momR = 0;
        for (int k = 1; k <= w.IT; ++k) {
            sumF += F(k);
            momF += F(k) * (k - 0.5) * dz;
        }
        for (int j = 0; j < NS; ++j) {
            sumR += xBand(at.R(j));
            momR += xBand(at.R(j)) * zS(j);
        }
        EXPECT_NEAR(w.Q0 - w.QN, sumF + sumR, 1e-6 * std::fabs(sumF));
        EXPECT_NEAR(w.MN - w.M0 - w.QN * H, momF + momR, 1e-6 * std::fabs(momF));
        // Each support holds its given displacement at its own depth, on the
        // straight line between the mid-points around it.
        for (int j = 0; j < NS; ++j) {
            const int a = field(j);
            const double t = (zS(j) - (a - 0.5) * dz) / dz;
            const double held = ((1 - t) * xBand(at.W(a - 1)) + t * xBand(at.W(a))) / EI;
            EXPECT_NEAR(held, u(j), 1e-9) << j;
        }
    }
}

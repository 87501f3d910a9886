// Shear, moment and bending lines of the given-loads beam model on small
// node lists, with hand-calculated values.

#include "ScriptedDialogs.h"
#include "clsBERECHNEN.h"

#include <gtest/gtest.h>

using calc::Array1;

// Reaches the private operations of the calculation object.
struct clsBERECHNENProbe {
    clsBERECHNEN c;
    void ends(float Q0, float M0, float EI)
    {
        c.Q0 = Q0;
        c.M0 = M0;
        c.EI = EI;
    }
    void QMVERLAUF(Array1<float>& F, Array1<float>& z, Array1<float>& Q, Array1<float>& M) { c.QMVERLAUF(F, z, Q, M); }
    void BIEGELINIEFUSS(Array1<float>& z, Array1<float>& M, Array1<float>& ZB, Array1<float>& P, Array1<float>& PHI,
                        Array1<float>& W)
    {
        c.BIEGELINIEFUSS(z, M, ZB, P, PHI, W);
    }
    void BIEGELINIESTUETZE(Array1<float>& z, Array1<float>& M, float ZS, Array1<float>& ZB, Array1<float>& P,
                           Array1<float>& PHI, Array1<float>& W, float& S)
    {
        c.BIEGELINIESTUETZE(z, M, ZS, ZB, P, PHI, W, S);
    }
};

namespace {

Array1<float> list(std::initializer_list<float> values)
{
    Array1<float> a(0, int(values.size()) - 1);
    int i = 0;
    for (float v : values)
        a(i++) = v;
    return a;
}

using BeamStatics = ScriptedTest;

}  // namespace

TEST_F(BeamStatics, ShearAndMomentLinesStartWithTheHeadValues)
{
    // Nodes at 0, 1, 3 m with forces (ignored at the head) 2 and 4 kN/m;
    // Q0 = 10, M0 = 5. By hand: Q = 10, 8, 4; M = 5, 5 + 10*1 = 15,
    // 15 + 8*2 = 31.
    clsBERECHNENProbe p;
    p.ends(10, 5, 0);
    auto F = list({99, 2, 4}), z = list({0, 1, 3});
    Array1<float> Q(0, 2), M(0, 2);
    p.QMVERLAUF(F, z, Q, M);
    EXPECT_EQ(Q(0), 10.0f);
    EXPECT_EQ(Q(1), 8.0f);
    EXPECT_EQ(Q(2), 4.0f);
    EXPECT_EQ(M(0), 5.0f);
    EXPECT_EQ(M(1), 15.0f);
    EXPECT_EQ(M(2), 31.0f);

    // A single node: only the head values.
    auto F1 = list({7}), z1 = list({2});
    Array1<float> Q1(0, 0), M1(0, 0);
    p.QMVERLAUF(F1, z1, Q1, M1);
    EXPECT_EQ(Q1(0), 10.0f);
    EXPECT_EQ(M1(0), 5.0f);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(BeamStatics, BendingLineOfAWallClampedAtItsFoot)
{
    // Nodes 0, 1, 2 m, moments 0, -1, -4 (M0 = 3 must not matter). By hand:
    // areas P = -0.5, -2.5 at 0.5 and 1.5 m; fictitious shear from the foot
    // 0, 2.5, 3 and 3 at the head; deflection times EI 4, 2.5, 0, 0 at
    // 0, 0.5, 1.5, 2 m; with EI = 2 halved.
    for (float EI : {0.0f, 2.0f}) {
        SCOPED_TRACE(EI);
        clsBERECHNENProbe p;
        p.ends(0, 3, EI);
        auto z = list({0, 1, 2}), M = list({0, -1, -4});
        Array1<float> ZB(0, 3), P(0, 3), PHI(0, 3), W(0, 3);
        p.BIEGELINIEFUSS(z, M, ZB, P, PHI, W);
        const float scale = EI > 0 ? EI : 1;
        const float zb[] = {0, 0.5, 1.5, 2}, pp[] = {0, -0.5, -2.5, 0}, phi[] = {3, 3, 2.5, 0}, w[] = {4, 2.5, 0, 0};
        for (int i = 0; i <= 3; ++i) {
            EXPECT_EQ(ZB(i), zb[i]) << i;
            EXPECT_EQ(P(i), pp[i]) << i;
            EXPECT_EQ(PHI(i), phi[i]) << i;
            EXPECT_EQ(W(i), w[i] / scale) << i;
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(BeamStatics, BendingLineOfAWallHeldAtASupportAndItsFoot)
{
    // Nodes 0, 1, 2, 3 m; moments 0, -2, 2, 0; support at 1 m (n = 4).
    // By hand: P(1..3) = -1, 0, 1 at ZB = 0.5, 1.5, 2.5 (ZB(4) = 3, the
    // foot); S = (1.5 - 1) * 0 + (2.5 - 1) * 1 = 1.5 (from P(4) = 0 up);
    // PHI(4) = -1.5 / 2 = -0.75, PHI(3) = 0.25, PHI(2) = 0.25, PHI(1) = -0.75,
    // PHI(0) = -0.75; W(4) = 0, W(3) = 0.5 * 0.75 = 0.375,
    // W(2) = 0.375 - 1 * 0.25 = 0.125, W(1) = 0.125 - 0.25 = -0.125,
    // W(0) = -0.125 - 0.5 * (-0.75) = 0.25. At the support (1 m, halfway
    // between ZB 0.5 and 1.5) the line passes through 0 although M0 = 7.
    clsBERECHNENProbe p;
    p.ends(0, 7, 0);
    auto z = list({0, 1, 2, 3}), M = list({0, -2, 2, 0});
    Array1<float> ZB(0, 4), P(0, 4), PHI(0, 4), W(0, 4);
    float S = 0;
    p.BIEGELINIESTUETZE(z, M, 1.0f, ZB, P, PHI, W, S);
    EXPECT_EQ(S, 1.5f);
    const float phi[] = {-0.75, -0.75, 0.25, 0.25, -0.75}, w[] = {0.25, -0.125, 0.125, 0.375, 0};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(PHI(i), phi[i]) << i;
        EXPECT_EQ(W(i), w[i]) << i;
    }
    EXPECT_EQ((W(1) + W(2)) / 2, 0.0f);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(BeamStatics, ASupportAtTheFootFailsInsideTheOperationOnly)
{
    // ZB(n) = ZS: the fictitious shear at the foot divides by zero. The box is
    // the operation's own; Cancel leaves the operation, nothing is thrown to
    // the calculation.
    clsBERECHNENProbe p;
    p.ends(0, 0, 0);
    auto z = list({0, 1, 2, 3}), M = list({0, -2, 2, 0});
    Array1<float> ZB(0, 4), P(0, 4), PHI(0, 4), W(0, 4);
    float S = 0;
    boxes.answer(vb::Cancel);
    EXPECT_NO_THROW(p.BIEGELINIESTUETZE(z, M, 3.0f, ZB, P, PHI, W, S));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Auswerten/Biegelinie"));
    EXPECT_EQ(text(0), QStringLiteral("VB-Fehler:6\nOverflow"));  // S = 0: 0 / 0
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(W(0), 0.0f);  // never reached
}

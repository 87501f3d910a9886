// Displacement-dependent loads (E2.BVERF = 2): the set-up, the equilibrium
// passes of every time step and the results per step. The input of a step
// and its earth-pressure state (ZEITSCHRITTDATEN) live in
// clsBERECHNEN_timestep.cpp.
#include "Method2Data.h"

#include "MessageService.h"
#include "Mobilisation.h"
#include "clsDATEN.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kI0 = QStringLiteral("I0");
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");
const QString kK = QStringLiteral("K");

// The smallest spring a section keeps, so that a section without soil or
// support spring does not make the system singular.
const float kMinimumSpring = -0.0001f;
// The stiffness the law returns at or beyond its passive limit.
const float kLimitSpring = -0.00001f;
// Difference step of the stabilising spring.
const float kStabilisingStep = 0.0001f;

Variant side(int k) { return Variant(static_cast<int16_t>(k)); }
Variant index(int i) { return Variant(calc::i16(i)); }

// The columns of the result rows, in the order of their values.
const QStringList kA10Left = {"E", "DEUM", "KM", "IKM"};
const QStringList kA10Right = {"E", "DEUM"};
const QStringList kA11 = {"AAAE", "AAPE", "RAAE", "RAPE"};
const QStringList kA11Passes = {"ANIT"};
const QStringList kA6 = {"P", "SP"};
const QStringList kA4 = {"ZP", "PRH"};
const QStringList kA7 = {"ZP", "DEQ", "DEM", "Q", "M"};
const QStringList kA8 = {"ZPS", "DEF", "F", "S", "R"};
const QStringList kA3 = {"ZP", "PW", "PEH"};
const QStringList kA9_1UR = {"UR"};
const QStringList kA9_1PEM = {"PEM"};
const QStringList kA9_2Springs = {"IKM", "KM", "KA"};

}  // namespace

void clsBERECHNEN::VERSCHIEBUNGSABHAENGIG()
{
    m_method2 = std::make_shared<Method2Data>();
    Method2Data& d = *m_method2;

    setUpDisplacementMethod();

    for (int16_t timeStep = 0; timeStep <= d.IZ; ++timeStep) {
        J = timeStep;
        // Per-step arrays start from zero.
        step([&] {
            d.UR.redim(0, d.IT - 1, 1, 2);
            d.DQ.redim(0, d.IT);
            d.DM.redim(0, d.IT);
            d.DU.redim(0, d.IT - 1);
            d.KS.redim(0, d.IT - 1);
            d.IKM.redim(0, d.IT - 1);
            d.PEM.redim(0, d.IT - 1, 1, 2);
            d.S.redim(0, d.IT - 1);
            d.KSST.redim(0, d.IT - 1);
            d.SPRINGSIDE.redim(0, d.IT - 1);
            d.LAST.redim(0, d.IT + 1);
        });
        // A private operation without failure handling of its own: a failure
        // skips the rest of it.
        step([&] { ZEITSCHRITTDATEN(); });

        if (J == 0) {
            // Step 0 is the initial state: nothing moves; its node loads are
            // only the end loads in force.
            step([&] {
                d.LAST(0) = d.Q0now;
                d.LAST(d.IT + 1) = d.QNnow;
            });
        } else {
            L = 0;
            for (;;) {
                step([&] { springsAndLoads(); });
                int solved = 0;
                step([&] {
                    // Each support at its own level; of two in one section
                    // (possible when others are listed between them) the
                    // later one acts, as its stiffness and load are the
                    // section's.
                    std::vector<SpringBeamSystem::Support> acting;
                    for (const Method2Data::Support& s : d.supports) {
                        SpringBeamSystem::Support a;
                        a.section = s.SEC;
                        a.offset = s.E;
                        a.K = d.KSST(s.SEC);
                        a.P = s.P;
                        a.held = s.UPK == 1 || s.UPK == 4;
                        a.U = s.U;
                        auto same = std::find_if(acting.begin(), acting.end(), [&](const SpringBeamSystem::Support& o) {
                            return o.section == a.section;
                        });
                        if (same != acting.end())
                            *same = a;
                        else
                            acting.push_back(a);
                    }
                    d.system.assemble(d.IT, d.DZ, EI, d.KS, d.LAST, d.Q0, d.M0, d.QN, d.MN, acting);
                    solved = d.system.solve(d.x) ? 1 : 2;
                });
                if (solved == 2)
                    refuse(QStringLiteral("Fehler in der Prozedur GAUSS"));
                step([&] { takeSolution(); });
                step([&] { writePassHistory(); });
                bool again = false;
                step([&] { again = anotherPass(); });
                if (!again)
                    break;
            }
            // The last pass stands as the step's result; a step that ran
            // out of passes before its changes settled is named at the end.
            if (!(d.RR <= EPS && d.RL <= EPS))
                d.unsettled.push_back(J);
        }
        stepResults();
    }
    if (!d.unsettled.empty())
        msgBox(unsettledStepsText(d.unsettled, NMAX, EPS), vb::OKOnly, programTitle());
}

// One plain message naming every step whose passes ran out, "im
// Zeitschritt 3" or "in den Zeitschritten 2, 3 und 5".
QString clsBERECHNEN::unsettledStepsText(const std::vector<int16_t>& steps, int16_t passes, float accuracy)
{
    QString list;
    for (size_t k = 0; k < steps.size(); ++k) {
        if (k > 0)
            list += k + 1 == steps.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
        list += QString::number(steps[k]);
    }
    const bool one = steps.size() == 1;
    return QStringLiteral("Die Gleichgewichtsiteration ist %1 %2 nicht konvergiert: Nach NMAX = %3 "
                          "Iterationsschritten ist die Genauigkeit EPS = %4 nicht erreicht. Die Ergebnisse %5 "
                          "sind trotzdem gespeichert.")
        .arg(one ? QStringLiteral("im Zeitschritt") : QStringLiteral("in den Zeitschritten"), list)
        .arg(passes)
        .arg(QString::number(double(accuracy)), one ? QStringLiteral("dieses Zeitschrittes")
                                                    : QStringLiteral("dieser Zeitschritte"));
}

// Sections, nodes, soil table and support numbers; the running arrays start
// from zero.
void clsBERECHNEN::setUpDisplacementMethod()
{
    Method2Data& d = *m_method2;
    step([&] {
        DATENE2->DTVI(QStringLiteral("IZ"), d.IZ);
        DATENE2->DTVI(QStringLiteral("IT"), d.IT);
        DATENE2->DTVS(QStringLiteral("V"), d.V);
        DATENE2->DTVS(QStringLiteral("W"), d.W);
    });
    // The beam needs a bending stiffness; an exponent between 0 and 1 would
    // make the prestress factor (1 - d)^-v exceed 1 and raise the at-rest
    // force of an unloaded soil above its earlier value.
    if (!(EI > 0))
        refuse(QStringLiteral("Biegesteigkeit EI muß > 0 sein!"));
    if (d.V > 0 && d.V < 1)
        refuse(QStringLiteral("Der Vorspannungsparameter v darf nicht zwischen 0 und 1 liegen!"));

    step([&] {
        d.ZM.redim(0, d.IT - 1);
        d.ZK.redim(0, d.IT + 1);
        d.QSUM.redim(0, d.IT);
        d.MSUM.redim(0, d.IT);
        d.F.redim(0, d.IT - 1);
        for (calc::Array2<float>* a : {&d.EAKT, &d.E0REFNEU, &d.E0REF, &d.PWVOR, &d.E00, &d.E0VOR})
            a->redim(0, d.IT - 1, 1, 2);
    });
    step([&] {
        d.DZ = calc::sng(calc::div(double(WL) - Z, d.IT));
        d.ZM(0) = calc::sng(double(d.DZ) / 2 + Z);
        for (int i = 1; i <= d.IT - 1; ++i)
            d.ZM(i) = calc::sng(double(d.ZM(i - 1)) + d.DZ);
    });
    step([&] { DATENA1->DVTS(QStringLiteral("WL"), WL); });
    step([&] {
        d.ZK(0) = Z;
        d.ZK(d.IT + 1) = WL;
        for (int k = 1; k <= d.IT; ++k)
            d.ZK(k) = d.ZM(k - 1);
    });
    step([&] {
        const QString BNR = QStringLiteral("BNR");
        int16_t mini = 0, maxi = 0, count = 0;
        DATENE5->Index(mini, maxi, count, BNR);
        d.soil.read(*DATENE5, maxi);
    });
    step([&] {
        int16_t mini = 0, maxi = 0, count = 0;
        DATENE3->Index(mini, maxi, count, kK);
        if (count > 0) {
            d.SPSUM.redim(0, maxi);
            d.NSK = calc::i16(maxi + 1);
        } else {
            d.NSK = 0;
        }
    });
    step([&] { PROGRESS(5); });
}

// ---------------------------------------------------------------- one pass

// Opens a pass: which soil of each section acts as a spring (the side the
// section moves into, with the tangent of its law) and which as a load (the
// other side, with the force change its law gives for the movement so far),
// the support springs and loads, and the node loads.
void clsBERECHNEN::springsAndLoads()
{
    Method2Data& d = *m_method2;
    const SoilTable& b = d.soil;
    for (calc::Array1<float>* a : {&d.KS, &d.KSST})
        a->redim(0, d.IT - 1);
    d.PEM.redim(0, d.IT - 1, 1, 2);
    d.SPRINGSIDE.redim(0, d.IT - 1);
    d.LAST.redim(0, d.IT + 1);
    d.LAST(0) = d.Q0;
    d.LAST(d.IT + 1) = d.QN;
    int16_t ALT = 0;

    auto stiffness = [&](int i, int k, float dx, float kdef) {
        const int16_t s = d.BNR(i, k);
        K = static_cast<int16_t>(k);
        return MOBSTEIFIGKEIT(d.UM(i, k), d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s), b.CA(s), d.EPF(i, k),
                              d.UPF(i, k), b.BP(s), b.CP(s), dx, kdef, mob::Counters{J, I, K, L});
    };
    auto increment = [&](int i, int k, float dex) {
        const int16_t s = d.BNR(i, k);
        K = static_cast<int16_t>(k);
        return DRUCKZUWACHS(d.UM(i, k), d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s), b.CA(s), d.EPF(i, k),
                            d.UPF(i, k), b.BP(s), b.CP(s), dex, mob::Counters{J, I, K, L});
    };

    for (int i = 0; i <= d.IT - 1; ++i) {
        I = calc::i16(i);
        const float du = d.DU(i);
        // Supports acting in the section: the stiffness of the direction in
        // which the support has moved (or now moves) at its level, and the
        // given load.
        for (const Method2Data::Support& s : d.supports) {
            if (s.SEC != i)
                continue;
            if (s.UPK >= 1 && s.UPK <= 3) {
                const double f = s.at(d.F, d.DZ), u = s.at(d.DU, d.DZ);
                d.KS(i) = (f > 0 || (f == 0 && u > 0)) ? s.KK : s.KKZ;
            }
            d.KSST(i) = d.KS(i);
            d.LAST(i + 1) = s.P;
        }
        // At rest the direction of the section's own load change decides.
        const float S = calc::sng(double(d.PER(i, 1)) + d.PER(i, 2) + d.LAST(i + 1));
        if (d.E0(i, 1) != 0) {
            if (du > 0 || (du == 0 && S > 0)) {
                d.KS(i) = calc::sng(double(d.KS(i)) + stiffness(i, 1, du, kLimitSpring));
                d.IKM(i) = 1;
                d.SPRINGSIDE(i) = 1;
            } else {
                d.PEM(i, 1) = calc::sng(-double(increment(i, 1, du)));
            }
        }
        if (d.E0(i, 2) != 0) {
            if (du < 0 || (du == 0 && S < 0)) {
                d.KS(i) = calc::sng(double(d.KS(i)) + stiffness(i, 2, calc::sng(-double(du)), kLimitSpring));
                d.IKM(i) = 2;
                d.SPRINGSIDE(i) = 2;
            } else {
                d.PEM(i, 2) = increment(i, 2, calc::sng(-double(du)));
            }
        }
        // The water enters as its change against the previous step.
        d.LAST(i + 1) = calc::sng(double(d.LAST(i + 1)) + d.PER(i, 1) + d.PER(i, 2) + d.PEM(i, 1) + d.PEM(i, 2)
                                  + (double(d.PW(i, 1)) - d.PWVOR(i, 1)) + (double(d.PW(i, 2)) - d.PWVOR(i, 2)));
        if (d.KS(i) > kMinimumSpring)
            d.KS(i) = kMinimumSpring;
        // Runs of sections between soil on both sides that no soil spring
        // holds get a weak spring of one side's soil, alternating, so that
        // the wall cannot drift; it adds to a support's spring.
        if (i >= 1) {
            int ks;
            if (ALT == 0) {
                ks = 2;
                ALT = 1;
            } else {
                ks = 1;
                ALT = 0;
            }
            if (d.E0(i, 1) != 0 && d.E0(i, 2) != 0 && d.IKM(i) == 0 && d.IKM(i - 1) == 0)
                d.KS(i) = calc::sng(double(d.KSST(i)) + stiffness(i, ks, kStabilisingStep, kLimitSpring));
        }
    }
}

// The pass's solution into the arrays of the step; the force change of every
// soil that acted as a spring in this pass.
void clsBERECHNEN::takeSolution()
{
    Method2Data& d = *m_method2;
    const calc::Array1<double>& x = d.x;
    d.DQ(0) = d.Q0;
    d.DM(0) = d.M0;
    d.S(0) = calc::sng(x(0));
    d.DU(0) = calc::sng(x(1));
    d.DQ(d.IT) = d.QN;
    d.DM(d.IT) = d.MN;
    for (int i = 1; i <= d.IT - 1; ++i) {
        d.S(i) = calc::sng(x(4 * i - 2));
        d.DQ(i) = calc::sng(x(4 * i - 1));
        d.DM(i) = calc::sng(x(4 * i));
        d.DU(i) = calc::sng(x(4 * i + 1));
    }
    // Only the soil whose spring is in KS in this pass: a side that was the
    // spring in an earlier pass and is a load now keeps the change its law
    // gave.
    for (int i = 0; i <= d.IT - 1; ++i) {
        const int k = d.SPRINGSIDE(i);
        if (k != 0 && d.IKM(i) == k)
            d.PEM(i, k) = calc::sng((double(d.KS(i)) - d.KSST(i)) * d.DU(i));
    }
}

void clsBERECHNEN::writePassHistory()
{
    Method2Data& d = *m_method2;
    const Variant t(J), pass(L);
    for (int i = 0; i <= d.IT - 1; ++i) {
        const Variant row = index(i);
        const float left = calc::sng(-(double(d.EAKT(i, 1)) + d.PER(i, 1) + d.PEM(i, 1)));
        const float right = calc::sng(double(d.EAKT(i, 2)) + d.PER(i, 2) + d.PEM(i, 2));
        newRow(*DATENA10, kA10Left, kI0, t, kI3, pass, kK, side(1), kI1, row)
            << left << calc::sng(double(d.DU(i)) * 1000) << calc::sng(double(d.KS(i)) - d.KSST(i)) << d.IKM(i);
        newRow(*DATENA10, kA10Right, kI0, t, kI3, pass, kK, side(2), kI1, row)
            << right << calc::sng(-double(d.DU(i)) * 1000);
    }
}

// The step is done when neither side's sum of soil force changes moved by
// more than EPS relative to itself, or when the pass number reached NMAX;
// the first pass is always followed by a second.
bool clsBERECHNEN::anotherPass()
{
    Method2Data& d = *m_method2;
    float sr = 0, sl = 0;
    for (int i = 0; i <= d.IT - 1; ++i) {
        if (d.IKM(i) == 1 || d.IKM(i) == 2) {
            sr = calc::sng(double(sr) + d.PEM(i, 2));
            sl = calc::sng(double(sl) + d.PEM(i, 1));
        }
    }
    d.SR = sr;
    d.SL = sl;
    auto next = [&] {
        L = calc::i16(L + 1);
        d.SRVOR = d.SR;
        d.SLVOR = d.SL;
        return true;
    };
    if (L == 0)
        return next();
    d.RR = 0;
    d.RL = 0;
    if (std::fabs(d.SR) > 0) {
        d.RR = calc::sng(std::fabs(calc::div(double(d.SRVOR) - d.SR, d.SR)));
        if (d.RR > EPS && L < NMAX)
            return next();
    }
    if (std::fabs(d.SL) > 0) {
        d.RL = calc::sng(std::fabs(calc::div(double(d.SLVOR) - d.SL, d.SL)));
        if (d.RL > EPS && L < NMAX)
            return next();
    }
    return false;
}

// ---------------------------------------------------------------- results

void clsBERECHNEN::stepResults()
{
    Method2Data& d = *m_method2;
    const Variant t(J);
    if (J >= 1) {
        step([&] { PROGRESS(5.0 + 95.0 * (J + 0.5) / (d.IZ + 1.0)); });
        step([&] { newRow(*DATENA11, kA11, kI0, t) << d.SR << d.SL << d.RR << d.RL; });
        // Supports: the force of the support spring plus the given load;
        // the section's spring force keeps the soil's part only.
        step([&] {
            for (size_t r = 0; r < d.supports.size(); ++r) {
                const Method2Data::Support& s = d.supports[r];
                const int i = s.SEC;
                // The force of the support spring, from the displacement at
                // the support's level.
                const float f = calc::sng(double(d.KSST(i)) * s.at(d.DU, d.DZ));
                d.SPSUM(s.K) = calc::sng(double(d.SPSUM(s.K)) + f + s.P);
                d.S(i) = calc::sng(double(d.S(i)) - f);
                newRow(*DATENA6, kA6, kI0, t, kI1, index(int(r)), kK, Variant(s.K), kI2, Variant(s.SEC))
                    << calc::sng(double(f) + s.P) << d.SPSUM(s.K);
            }
        });
        step([&] { rowAgain(*DATENA11, kA11Passes, kI0, t) << L; });
        // The end loads of this step are now on the wall.
        d.Q0done = d.Q0now;
        d.M0done = d.M0now;
        d.QNdone = d.QNnow;
        d.MNdone = d.MNnow;
    }
    step([&] {
        for (int k = 0; k <= d.IT + 1; ++k)
            newRow(*DATENA4, kA4, kI0, t, kI1, index(k)) << d.ZK(k) << d.LAST(k);
    });
    step([&] {
        for (int b = 0; b <= d.IT; ++b) {
            d.QSUM(b) = calc::sng(double(d.QSUM(b)) + d.DQ(b));
            d.MSUM(b) = calc::sng(double(d.MSUM(b)) + d.DM(b));
            newRow(*DATENA7, kA7, kI0, t, kI1, index(b))
                << calc::sng(double(Z) + double(b) * d.DZ) << d.DQ(b) << d.DM(b) << d.QSUM(b) << d.MSUM(b);
        }
    });
    step([&] {
        for (int i = 0; i <= d.IT - 1; ++i) {
            d.F(i) = calc::sng(double(d.F(i)) + d.DU(i));
            // The load of the section without the share of its spring side.
            double r = double(d.PER(i, 1)) + d.PER(i, 2);
            if (d.IKM(i) == 0)
                r += double(d.PEM(i, 1)) + d.PEM(i, 2);
            else if (d.IKM(i) == 1)
                r += d.PEM(i, 2);
            else if (d.IKM(i) == 2)
                r += d.PEM(i, 1);
            r += (double(d.PW(i, 1)) - d.PWVOR(i, 1)) + (double(d.PW(i, 2)) - d.PWVOR(i, 2));
            newRow(*DATENA8, kA8, kI0, t, kI1, index(i)) << d.ZM(i) << calc::sng(double(d.DU(i)) * 1000)
                                                         << calc::sng(double(d.F(i)) * 1000) << d.S(i) << calc::sng(r);
        }
    });
    const SoilTable& b = d.soil;
    for (int i = 0; i <= d.IT - 1; ++i) {
        step([&] {
            I = calc::i16(i);
            const Variant row = index(i);
            for (int k = 1; k <= 2; ++k) {
                if (J == 0) {
                    d.EAKT(i, k) = d.E0(i, k);
                    d.E0REF(i, k) = d.E0(i, k);
                    d.E0REFNEU(i, k) = d.E0(i, k);
                    d.UR(i, k) = 0;
                } else {
                    rowAgain(*DATENA9_1, kA9_1PEM, kI0, t, kI1, row, kK, side(k)) << d.PEM(i, k);
                    d.EAKT(i, k) = calc::sng(double(d.EAKT(i, k)) + d.PER(i, k) + d.PEM(i, k));
                    const int16_t s = d.BNR(i, k);
                    d.UR(i, k) = MOBINVERS(d.EAKT(i, k), d.E0(i, k), d.EAF(i, k), d.UAF(i, k), b.BA(s), b.CA(s),
                                           d.EPF(i, k), d.UPF(i, k), b.BP(s), b.CP(s));
                    d.E0REF(i, k) = d.E0REFNEU(i, k);
                }
                d.PWVOR(i, k) = d.PW(i, k);
                newRow(*DATENA3, kA3, kI0, t, kI1, row, kK, side(k)) << d.ZM(i) << d.PW(i, k) << d.EAKT(i, k);
                // The displacement at which the next step starts on the law;
                // that step's state comes into the same row.
                if (J < d.IZ)
                    newRow(*DATENA9_1, kA9_1UR, kI0, Variant(calc::i16(J + 1)), kI1, row, kK, side(k))
                        << calc::sng(double(d.UR(i, k)) * 1000);
            }
            // The state of the step's start is in the row already.
            if (J >= 1)
                rowAgain(*DATENA9_2, kA9_2Springs, kI0, t, kI1, row)
                    << d.IKM(i) << calc::sng(double(d.KS(i)) - d.KSST(i)) << d.KSST(i);
        });
    }
    step([&] { PROGRESS(5.0 + 95.0 * (J + 1.0) / (d.IZ + 1.0)); });
}

#include "Mobilisation.h"

#include "CalcRuntime.h"
#include "MessageService.h"
#include "Numerics.h"

#include <QString>
#include <cmath>

namespace mob {

QString counterLine(const Counters& c)
{
    return QStringLiteral("J = %1, I = %2, K = %3, L = %4").arg(c.J).arg(c.I).arg(c.K).arg(c.L);
}

namespace {

// The diagnostic boxes stop nothing: they report a law whose limits lie on the
// wrong side of its at-rest value, and the caller goes on with the value.
void diagnostic(const QString& condition, const Counters& counters)
{
    msgBox(condition + QLatin1Char('\n') + counterLine(counters), vb::OKOnly, QStringLiteral("TRAVENNA"));
}

}  // namespace
}  // namespace mob

float MOBILISIERUNG(float u, float e0, float ua, float ea, float ba, float ca, float up, float ep,
                    float bp, float cp)
{
    e0 = std::fabs(e0);
    ea = std::fabs(ea);
    ep = std::fabs(ep);
    if (u == 0)
        return e0;
    const double E0 = e0;
    if (u > 0) {
        if (u >= up)
            return ep;
        const double inner = 1.0 - calc::pow(1.0 - static_cast<double>(u) / up, bp);
        return calc::sng(E0 + calc::pow(inner, cp) * (static_cast<double>(ep) - E0));
    }
    if (u <= ua)
        return ea;
    const double inner = 1.0 - calc::pow(1.0 - static_cast<double>(u) / ua, ba);
    return calc::sng(E0 - calc::pow(inner, ca) * (E0 - static_cast<double>(ea)));
}

namespace {

// x^(1/c) as the inverse forms it: ten to the power of the decimal logarithm
// divided by c, each step rounded to single precision. A zero exponent is a
// division by zero.
float root(float x, float c)
{
    const float exponent = calc::sng(calc::div(LOG10(x), c));
    return calc::sng(calc::pow(10.0, exponent));
}

}  // namespace

float MOBINVERS(float e, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                float bp, float cp)
{
    e = std::fabs(e);
    e0 = std::fabs(e0);
    ea = std::fabs(ea);
    ep = std::fabs(ep);
    if (e == e0)
        return 0.0f;
    if (e < e0) {
        if (e <= ea)
            return ua;
        const float t = calc::sng(calc::div(static_cast<double>(e0) - e, static_cast<double>(e0) - ea));
        const float rest = calc::sng(1.0 - root(t, ca));
        // A value within rounding of the limit: the root of t rounds to 1.
        // The displacement is then the limit displacement, not 0 (which
        // would put a fully mobilised soil back at rest).
        if (rest <= 0)
            return ua;
        const float v = root(rest, ba);
        return calc::sng(static_cast<double>(ua) * (1.0 - v));
    }
    if (e >= ep)
        return up;
    const float t = calc::sng(calc::div(static_cast<double>(e) - e0, static_cast<double>(ep) - e0));
    const float rest = calc::sng(1.0 - root(t, cp));
    if (rest <= 0)
        return up;
    const float v = root(rest, bp);
    return calc::sng(static_cast<double>(up) * (1.0 - v));
}

float DRUCKZUWACHS(float u, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                   float bp, float cp, float DEX, const mob::Counters& counters)
{
    if (e0 == 0 || DEX == 0)
        return 0.0f;
    e0 = std::fabs(e0);
    ea = std::fabs(ea);
    ep = std::fabs(ep);
    const float e1 = MOBILISIERUNG(u, e0, ua, ea, ba, ca, up, ep, bp, cp);
    // A step in the direction the soil is already moving goes on along the
    // curve; a step back unloads onto the curve from zero displacement.
    const float from = calc::sgn(u) == calc::sgn(DEX) ? calc::sng(static_cast<double>(u) + DEX) : DEX;
    const float e2 = MOBILISIERUNG(from, e0, ua, ea, ba, ca, up, ep, bp, cp);
    const float DEE = calc::sng(static_cast<double>(e2) - e1);
    if (calc::sgn(DEE) != calc::sgn(DEX) && DEE != 0)
        mob::diagnostic(QStringLiteral("Sgn(DEE) <> Sgn(DEX)"), counters);
    return DEE;
}

float MOBSTEIFIGKEIT(float u, float e0, float ea, float ua, float ba, float ca, float ep, float up,
                     float bp, float cp, float dx, float kdef, const mob::Counters& counters)
{
    if (e0 == 0)
        return 0.0f;
    e0 = std::fabs(e0);
    ea = std::fabs(ea);
    ep = std::fabs(ep);
    const float e1 = MOBILISIERUNG(u, e0, ua, ea, ba, ca, up, ep, bp, cp);
    // Only the passive limit is tested: there the soil carries no more and
    // the spring is (almost) gone. On the active side beyond ua the forward
    // step below still finds a slope back towards the at-rest curve.
    if (u >= up || e1 >= ep)
        return -std::fabs(kdef);
    const float minimumStep = 0.001f;
    if (dx < minimumStep)
        dx = minimumStep;
    const float from = u < 0 ? dx : calc::sng(static_cast<double>(u) + dx);
    const float e2 = MOBILISIERUNG(from, e0, ua, ea, ba, ca, up, ep, bp, cp);
    const float KMF = calc::sng(-(static_cast<double>(e2) - e1) / dx);
    if (KMF > 0)
        mob::diagnostic(QStringLiteral("KMF > 0"), counters);
    return KMF;
}

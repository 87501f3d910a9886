// clsGRAFIK.KREIS: circles and arcs cut at the plot area, with arrow heads
// or dots at their ends.

#include "clsGRAFIK.h"

#include "Colors.h"
#include "GrafikBoxes.h"
#include "MessageService.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Degree = 0.017453292;
// 2 pi as the pages write it: twice pi in single precision.
constexpr double TwoPi = 2 * 3.1415927;

struct Crossing {
    double x, y;
    int type;  // 0 left, 1 lower, 2 right, 3 upper; points recorded in pairs keep 0
    bool paired;
    double angle = 0;
};

// An interval of page angles within [0, 2 pi].
struct Span {
    double lo, hi;
};

// The page angles from `from` down to `to` (an arc runs with decreasing
// page angle, counter-clockwise on the paper) as intervals within
// [0, 2 pi]: one when it does not pass 0, two when it does. Equal ends give
// nothing.
QList<Span> spans(double from, double to)
{
    if (from > to)
        return {Span{to, from}};
    if (from < to)
        return {Span{0, from}, Span{to, TwoPi}};
    return {};
}

}  // namespace

void clsGRAFIK::KREIS(float XM, float YM, float R, float AL1, float AL2, int LAGEPFEIL, bool BOKREISP, int KO)
{
    StepRunner run(grafikboxes::errorNumberLines(QStringLiteral("KREIS")));
    if (AL2 == 0)
        AL2 = float(TwoPi);
    double cx = 0, cy = 0, r = 0, sx = 0, sy = 0, ex = 0, ey = 0;

    if (KO == 1) {
        float pcx = 0, pcy = 0, psx = 0, psy = 0, pex = 0, pey = 0;
        if (!mapPoint(XM, YM, pcx, pcy)
            || !mapPoint(float(XM + R * std::cos(AL1)), float(YM + R * std::sin(AL1)), psx, psy)
            || !mapPoint(float(XM + R * std::cos(AL2)), float(YM + R * std::sin(AL2)), pex, pey))
            return;
        cx = pcx, cy = pcy, sx = psx, sy = psy, ex = pex, ey = pey;
        // Circular on the paper even when the two axes have different scales.
        r = std::hypot(sx - cx, sy - cy);
    } else {
        cx = XM, cy = YM;
        if (KO == 2) {
            cx = double(XM) + m_EXDL + m_scrollX;
            cy = double(YM) + m_EYDO + m_scrollY;
        }
        r = R;
        sx = cx + R * std::cos(AL1), sy = cy + R * std::sin(AL1);
        ex = cx + R * std::cos(AL2), ey = cy + R * std::sin(AL2);
    }

    const Rect a = plotArea();
    // The plot area lies inside the circle: nothing to draw.
    {
        auto within = [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
        const bool centreInside = a.left <= cx && cx <= a.right && a.top <= cy && cy <= a.bottom;
        if (centreInside && within(a.left, a.top) && within(a.right, a.top) && within(a.left, a.bottom)
            && within(a.right, a.bottom))
            return;
    }

    bool ended = false;
    if (BOKREISP)
        run.step([&] { kreisChords(float(cx), float(cy), float(r), AL1, AL2); });
    else
        run.step([&] { kreisExact(float(cx), float(cy), float(r), AL1, AL2, ended); });
    if (ended || LAGEPFEIL <= 0)
        return;

    kreisEnds(run, cx, cy, r, sx, sy, ex, ey, AL1, AL2, LAGEPFEIL);
}

// The marks at the ends of an arc from (sx, sy) to (ex, ey) round (cx, cy)
// on the page: arrow heads along the arc, dots of 0.5 mm, as LAGEPFEIL (1
// to 5) names them.
void clsGRAFIK::kreisEnds(StepRunner& run, double cx, double cy, double r, double sx, double sy, double ex,
                          double ey, float AL1, float AL2, int LAGEPFEIL)
{
    Surface* s = m_surface;
    if (!s)
        return;
    const int sense = (m_view.OX * m_view.OY != -1) ? 1 : -1;
    const double L = r * std::fabs(double(AL2) - AL1);
    auto arrow = [&](double px, double py, int sigma) {
        const double w = RICHTUNGSWINKEL(float(cx), float(cy), float(px), float(py));
        const double qx = px + sigma * L * std::sin(w);
        const double qy = py - sigma * L * std::cos(w);
        PFEIL(float(qx), float(qy), float(px), float(py));
    };
    auto dot = [&](double px, double py) { s->Circle(px, py, 0.5, s->ForeColor()); };
    run.steps({
        [&] {
            s->setFillColor(s->ForeColor());
            s->setFillStyle(fillstyle::Solid);
        },
        [&] {
            switch (LAGEPFEIL) {
            case 1: arrow(ex, ey, -sense); break;
            case 2: arrow(sx, sy, sense); break;
            case 3:
                arrow(sx, sy, sense);
                arrow(ex, ey, -sense);
                break;
            case 4:
                dot(sx, sy);
                arrow(ex, ey, -sense);
                break;
            case 5:
                arrow(sx, sy, sense);
                dot(ex, ey);
                break;
            default: break;
            }
        },
        [&] {
            s->setFillStyle(fillstyle::Transparent);
            s->setFillColor(colors::White);
        },
    });
}

void clsGRAFIK::kreisChords(float cx, float cy, float r, float AL1, float AL2)
{
    // Page angles of the arc's ends from the axis directions.
    const int ox = m_view.OX, oy = m_view.OY;
    double a1, a2;
    if (ox == 1 && oy == 1)
        a1 = TwoPi - AL1, a2 = TwoPi - AL2;
    else if (ox == -1 && oy == 1)
        a1 = M_PI + AL1, a2 = M_PI + AL2;
    else if (ox == 1 && oy == -1)
        a1 = AL1, a2 = AL2;
    else
        a1 = M_PI - AL1, a2 = M_PI - AL2;
    if (a1 > TwoPi)
        a1 -= TwoPi;
    if (a2 > TwoPi)
        a2 -= TwoPi;
    double sign;
    if (a1 != 0 && a2 != 0 && ((a1 < 0) != (a2 < 0)))
        sign = a2 > 0 ? 1 : -1;
    else
        sign = a2 > a1 ? 1 : (a2 < a1 ? -1 : 0);
    // A step of 0 (equal ends) draws nothing.
    if (sign == 0)
        return;
    const float delta = float(sign * 10 * Degree);
    // Bounded: never more chords than the two ends are apart, plus one.
    const long limit = long(std::ceil(std::fabs(a2 - a1) / std::fabs(delta))) + 2;
    float w = float(a1);
    for (long k = 0; k < limit && (delta > 0 ? w <= a2 : w >= a2); ++k) {
        LINIE(float(cx + r * std::cos(w)), float(cy + r * std::sin(w)), float(cx + r * std::cos(w + delta)),
              float(cy + r * std::sin(w + delta)));
        w = float(double(w) + delta);
    }
}

namespace {

// The plot area's edges in page millimetres.
struct Area {
    double left, top, right, bottom;
};

// The requested arc from AL1 to AL2 in page angles for the axis directions
// ox and oy, from P1 down to P2.
std::pair<double, double> requestedPageAngles(int ox, int oy, float AL1, float AL2)
{
    double P1, P2;
    if (ox == 1 && oy == 1)
        P1 = TwoPi - AL1, P2 = TwoPi - AL2;
    else if (ox == -1 && oy == 1)
        P1 = M_PI + AL2, P2 = M_PI + AL1;
    else if (ox == 1 && oy == -1)
        P1 = AL2, P2 = AL1;
    else
        P1 = M_PI - AL1, P2 = M_PI - AL2;
    if (P1 > TwoPi)
        P1 -= TwoPi;
    if (P2 > TwoPi)
        P2 -= TwoPi;
    return {P1, P2};
}

// The crossings of the circle with the edges of the plot area, walking round
// it counter-clockwise on the paper from its upper left corner; with the
// number of edges the circle crosses twice (pairs), and whether the first
// crossing is of such an edge.
struct Crossings {
    QList<Crossing> list;
    int pairs = 0;
    bool startsWithPair = false;
};

Crossings edgeCrossings(float cxf, float cyf, float rf, const Area& a)
{
    const double cx = cxf, cy = cyf;
    Crossings out;
    QList<Crossing>& list = out.list;
    auto edge = [&](bool vertical, double at, double lo, double hi, int type, bool reverse, bool centreBeyond) {
        float p[2] = {0, 0};
        const bool meets = vertical ? clsGRAFIK::KREISSCHNITTX(cxf, cyf, rf, float(at), p)
                                    : clsGRAFIK::KREISSCHNITTY(cxf, cyf, rf, float(at), p);
        if (!meets)
            return;
        const double p0 = p[0], p1 = p[1];
        auto point = [&](double along, int t, bool paired) {
            Crossing c{vertical ? at : along, vertical ? along : at, t, paired};
            list.append(c);
        };
        if (!(p1 > lo && p0 < hi && (p0 >= lo || p1 <= hi)))
            return;
        if (p0 < lo && lo < p1)
            point(p1, type, false);
        else if (p0 >= lo && p1 > hi)
            point(p0, type, false);
        else if ((lo < p0 && p1 < hi) || (p0 == lo && p1 == hi && centreBeyond)) {
            if (list.isEmpty())
                out.startsWithPair = true;
            if (reverse) {
                point(p1, 0, true);
                point(p0, 0, true);
            } else {
                point(p0, 0, true);
                point(p1, 0, true);
            }
            ++out.pairs;
        }
    };
    edge(true, a.left, a.top, a.bottom, 0, false, cx < a.left);
    edge(false, a.bottom, a.left, a.right, 1, false, cy > a.bottom);
    edge(true, a.right, a.top, a.bottom, 2, true, cx > a.right);
    edge(false, a.top, a.left, a.right, 3, true, cy < a.top);
    return out;
}

// The arcs of the circle inside the plot area, each from a start page angle
// down to an end one, from its crossings with the edges (their angles set).
QList<std::pair<double, double>> visibleArcs(const Crossings& crossings, double cx, double cy)
{
    const QList<Crossing>& list = crossings.list;
    QList<std::pair<double, double>> visible;
    const int n = int(list.size()) - 1;
    int singles = 0;
    for (const Crossing& c : list)
        if (!c.paired)
            ++singles;
    auto arcsOfPairs = [&] {
        for (int i = 0; i <= n - 1; i += 2) {
            const int to = (i + 2 > n) ? 0 : i + 2;
            visible.append({list[i + 1].angle, list[to].angle});
        }
    };
    if (crossings.pairs > 0 && singles == 0) {
        arcsOfPairs();
    } else if (crossings.pairs > 0) {
        if (crossings.startsWithPair)
            arcsOfPairs();
        else
            for (int i = 0; i <= n - 1; i += 2)
                visible.append({list[i].angle, list[i + 1].angle});
    } else if (list.size() >= 2) {
        const Crossing& c0 = list[0];
        const Crossing& c1 = list[1];
        bool forward = false;
        bool known = true;
        const int t0 = c0.type, t1 = c1.type;
        if ((t0 == 0 && t1 == 1) || (t0 == 0 && t1 == 2))
            forward = cy < c0.y;
        else if (t0 == 0 && t1 == 3)
            forward = cx < c1.x;
        else if ((t0 == 1 && t1 == 2) || (t0 == 1 && t1 == 3))
            forward = cx < c0.x;
        else if (t0 == 2 && t1 == 3)
            forward = cy > c0.y;
        else
            known = false;
        if (!known)
            visible.append({0.0, 0.0});
        else if (forward)
            visible.append({c0.angle, c1.angle});
        else
            visible.append({c1.angle, c0.angle});
    } else {
        visible.append({0.0, 0.0});
    }
    return visible;
}

}  // namespace

void clsGRAFIK::kreisExact(float cxf, float cyf, float rf, float AL1, float AL2, bool& ended)
{
    const double cx = cxf, cy = cyf, r = rf;
    Surface& s = surface();
    const Rect a = plotArea();
    const auto [P1, P2] = requestedPageAngles(m_view.OX, m_view.OY, AL1, AL2);

    // Nothing of the circle near the plot area.
    if (cx + r <= a.left || cx - r >= a.right || cy + r < a.top || cy - r > a.bottom) {
        ended = true;
        return;
    }
    // Wholly inside: one circle (the angles as given).
    if (cx - r >= a.left && cx + r <= a.right && cy - r >= a.top && cy + r <= a.bottom) {
        if (AL1 == 0 && double(AL2) == float(TwoPi))
            s.Circle(cx, cy, r, s.ForeColor());
        else
            s.Circle(cx, cy, r, s.ForeColor(), AL1, AL2);
        return;
    }

    Crossings crossings = edgeCrossings(cxf, cyf, rf, Area{a.left, a.top, a.right, a.bottom});
    if (crossings.list.size() % 2 == 1) {
        msgBox(QStringLiteral("Ungerade Anzahl von Schnittpunkten des Kreises mit den Grenzen"),
               vb::OKOnly | vb::Exclamation, QStringLiteral("Bogen"));
        ended = true;
        return;
    }
    for (Crossing& c : crossings.list)
        c.angle = RICHTUNGSWINKEL(cxf, cyf, float(c.x), float(c.y));
    const QList<std::pair<double, double>> visible = visibleArcs(crossings, cx, cy);

    // Each visible arc cut to the requested one: the common page angles,
    // drawn piece by piece. A requested arc from angle 0 (P1 = 2 pi) counts
    // as the same arc from 0, so it is cut like any other.
    const QList<Span> requested = (P1 == TwoPi && P2 == 0) ? QList<Span>{Span{0, TwoPi}} : spans(P1, P2);
    for (const auto& [from, to] : visible) {
        for (const Span& v : spans(from, to)) {
            for (const Span& q : requested) {
                const double lo = std::max(v.lo, q.lo);
                const double hi = std::min(v.hi, q.hi);
                if (lo >= hi)
                    continue;
                // Page angles from hi down to lo, as counter-clockwise angles
                // from the positive x direction.
                s.Circle(cx, cy, r, s.ForeColor(), TwoPi - hi, TwoPi - lo);
            }
        }
    }
}

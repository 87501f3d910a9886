// clsGRAFIK: arrow heads, level triangles, ground hatching, load areas and
// members with section-force symbols.

#include "clsGRAFIK.h"

#include "Colors.h"
#include "RuntimeError.h"
#include "ScaleStore.h"
#include "StepRunner.h"
#include "Surface.h"

#include <cmath>
#include <memory>

namespace {
// The radian factor of the pages: pi / 180 in single precision.
constexpr double Degree = 0.017453292;
constexpr double Pi = M_PI;
}  // namespace

// Draws a closed arrowhead at (XP2, YP2) as a triangle: two sides of length L at ±15° around the
// direction back towards the tail (XP1, YP1), and a closing line between their ends. BOSK is
// passed unchanged to every LINIE. The shaft itself is not drawn here.
void clsGRAFIK::PFEIL(float XP1, float YP1, float XP2, float YP2, int BOSK)
{
    StepRunner run(QStringLiteral("Pfeil"));
    double L = 2.5;
    const double w = 15 * Degree;
    double a = 0;
    double b1x = 0, b1y = 0, b2x = 0, b2y = 0;
    run.steps({
        // From the point back to the tail.
        [&] { a = RICHTUNGSWINKEL(XP2, YP2, XP1, YP1); },
        [&] {
            // The sides are never longer than half the arrow.
            const double D = std::hypot(double(XP2) - XP1, double(YP2) - YP1);
            // Example: for a shaft of length D = 4, L drops from 2.5 to 2, so the head covers half
            // the arrow and never reaches past the tail.
            if (2 * L > D)
                L = D / 2;
        },
        [&] {
            // Both corners lie L from the point, at angles a + w and a − w. Because a points
            // towards the tail, they flank the shaft.
            b1x = XP2 + L * std::cos(a + w);
            b1y = YP2 + L * std::sin(a + w);
            b2x = XP2 + L * std::cos(a - w);
            b2y = YP2 + L * std::sin(a - w);
        },
        [&] { LINIE(XP2, YP2, float(b1x), float(b1y), std::nullopt, BOSK); },
        [&] { LINIE(XP2, YP2, float(b2x), float(b2y), std::nullopt, BOSK); },
        [&] { LINIE(float(b1x), float(b1y), float(b2x), float(b2y), std::nullopt, BOSK); },
    });
}

// Draws a level marker at the mapped point (X, Y): a level line of length 2d in direction RIWI
// (degrees), a triangle standing on its point at the level, and optionally groundwater dashes (GW
// = 1) and hatching (VOLL). Every line runs as its own step, and the method returns as soon as a
// step reports false.
void clsGRAFIK::KOTENDREIECK(float X, float Y, float DH, float RIWI, int GW, int VOLL)
{
    StepRunner run(QStringLiteral("Kotendreieck"));
    const double w = RIWI * Degree;
    float px = 0, py = 0;
    if (!mapPoint(X, Y, px, py))
        return;
    double d = 0;
    // d is DH divided by the view's MY. It is half the level line's length and also the triangle's
    // height.
    if (!run.step([&] { d = calc::div(DH, m_view.MY); }))
        return;
    double x = px, y = py;
    auto line = [&](double x1, double y1, double x2, double y2) {
        return run.step([&] { LINIE(float(x1), float(y1), float(x2), float(y2)); });
    };
    // Level line, 2d long, centred on the level.
    if (!line(x, y, x + d * std::cos(w), y + d * std::sin(w))
        || !line(x, y, x + d * std::cos(w - Pi), y + d * std::sin(w - Pi)))
        return;
    // The triangle standing on its point at the level.
    const double side = d / std::cos(Pi / 4);
    // Worked case with w = 0 and d = 1: side = 1.414, so q1 = (x − 1, y − 1), q2 = q1 + (2, 0) =
    // (x + 1, y − 1), and q3 = q2 + 1.414 at 135° = (x, y). The triangle closes on the level
    // point.
    const double q1x = x + side * std::cos(w + Pi + Pi / 4), q1y = y + side * std::sin(w + Pi + Pi / 4);
    const double q2x = q1x + 2 * d * std::tan(Pi / 4) * std::cos(w), q2y = q1y + 2 * d * std::tan(Pi / 4) * std::sin(w);
    const double q3x = q2x + side * std::cos(w + Pi / 2 + Pi / 4), q3y = q2y + side * std::sin(w + Pi / 2 + Pi / 4);
    if (!line(x, y, q1x, q1y) || !line(q1x, q1y, q2x, q2y) || !line(q2x, q2y, q3x, q3y))
        return;
    // q3 falls back on the level point up to rounding, so the dashes and the hatching start from
    // the triangle's apex.
    x = q3x;
    y = q3y;
    // Groundwater: two dashes under the level, the lower one shorter.
    if (GW == 1) {
        for (int k = 2; k <= 3; ++k) {
            // For k = 2 the dash centre lies d/4 from the apex and its half-length is 0.75d. For k
            // = 3 these are d/2 and 0.25d. Both dashes lie on the side opposite the triangle's
            // base.
            const double sx = x + (k - 1) / 2.0 * (d / 2) * std::cos(w + Pi / 2);
            const double sy = y + (k - 1) / 2.0 * (d / 2) * std::sin(w + Pi / 2);
            const double h = (3.5 - k) * d / 2;
            if (!line(sx, sy, sx + h * std::cos(w + Pi), sy + h * std::sin(w + Pi))
                || !line(sx, sy, sx - h * std::cos(w + Pi), sy - h * std::sin(w + Pi)))
                return;
        }
    }
    // Hatching of a half (1 right, 2 left) or the whole triangle (3), from its
    // point to its upper side.
    if (VOLL >= 1) {
        // v runs from about 88.7° down to about 46.3°, so each ray stays inside the 45° sides. A
        // length of d / sin v makes each ray end exactly on the base, which lies at distance d.
        for (int i = 1; i <= 34; ++i) {
            const double v = (1 - i / 70.0) * Pi / 2;
            const double len = d / std::sin(v);
            if ((VOLL == 2 || VOLL == 3) && !line(x, y, x + len * std::cos(w + Pi + v), y + len * std::sin(w + Pi + v)))
                return;
            if ((VOLL == 1 || VOLL == 3) && !line(x, y, x + len * std::cos(w - v), y + len * std::sin(w - v)))
                return;
        }
    }
}

// Draws ANS ground-hatching marks in a row from (X1, Y1). Each mark is built from two vectors d1
// and d2 of length H1 and drawn as six two-point polygons. The points go to POLYGON without
// mapPoint.
void clsGRAFIK::GELAENDESCHRAFFUR(float X1, float Y1, float H1, int ANS, float BE, int KO)
{
    StepRunner run(QStringLiteral("Geländeschraffur"));
    const View& v = m_view;
    double SX = 1, SY = 1, V = 1, b = 0;
    double d1x = 0, d1y = 0, d2x = 0, d2y = 0;
    if (!run.steps({
            [&] {
                // For any other KO, SX and SY stay 1, so H1 is used directly in the units of X1
                // and Y1.
                if (KO == 2) {
                    // H1 in millimetres, turned into world units per axis.
                    SX = v.MX;
                    SY = v.MY;
                }
            },
            // Below the surface on the page whichever way y runs.
            [&] { V = v.OY == 1 ? 1 : -1; },
            [&] { b = BE * Degree * calc::div(v.MX, v.MY); },
            [&] {
                // With b = 0, V = 1 and SX = SY = 1, d1 = H1·(0.707, −0.707) and d2 = H1·(0.707,
                // 0.707). The next mark then starts 2.83·H1 further along x.
                d1x = H1 * std::cos(b - Pi / 4) * SX;
                d1y = H1 * std::sin(b - Pi / 4) * V * SY;
                d2x = -H1 * std::cos(b - 3 * Pi / 4) * SX;
                d2y = -H1 * std::sin(b - 3 * Pi / 4) * V * SY;
            },
        }))
        return;
    double ax = X1, ay = Y1;
    auto stroke = [&](double x1, double y1, double x2, double y2) {
        return run.step([&] {
            Series xs(0, 1), ys(0, 1);
            xs(0) = calc::sng(x1);
            xs(1) = calc::sng(x2);
            ys(0) = calc::sng(y1);
            ys(1) = calc::sng(y2);
            POLYGON(xs, ys);
        });
    };
    for (int mark = 0; mark < ANS; ++mark) {
        // The loop stops before the next mark once the mapping state reads Failed.
        if (m_map == Mapping::Failed)
            return;
        // A failing stroke ends the whole drawing. The last stroke ends at A + 2d1 + 2d2, which is
        // where the next mark begins, so the marks form one chain.
        if (!stroke(ax, ay, ax + d1x, ay + d1y) || !stroke(ax + d1x, ay + d1y, ax + 2 * d1x, ay + 2 * d1y)
            || !stroke(ax + d1x, ay + d1y, ax + d1x + d2x, ay + d1y + d2y)
            || !stroke(ax + 2 * d1x, ay + 2 * d1y, ax + 2 * d1x + d2x, ay + 2 * d1y + d2y)
            || !stroke(ax + 2 * d1x + d2x, ay + 2 * d1y + d2y, ax + 3 * d1x + d2x, ay + 3 * d1y + d2y)
            || !stroke(ax + 2 * d1x + d2x, ay + 2 * d1y + d2y, ax + 2 * d1x + 2 * d2x, ay + 2 * d1y + 2 * d2y))
            return;
        ax += 2 * d1x + 2 * d2x;
        ay += 2 * d1y + 2 * d2y;
    }
}

// Draws a two-layer trapezoidal load over the segment from (X(0), Y(0)) to (X(1), Y(1)). Rows 0–1
// of P form the first layer and rows 2–3 the second; columns 0 and 1 are the two ends. Each layer
// has IT + 1 arrows pointing at the layer below it, plus a closing line. The layers are drawn in
// colours 12 and 4.
void clsGRAFIK::LASTFLAECHEN(const Series& X, const Series& Y, const Loads& P, int IT)
{
    StepRunner run(QStringLiteral("Lastflächen"));
    float MSP = 0;
    std::unique_ptr<ScaleStore::Figure> stored;
    const int16_t figure = m_EIDOBJEKT;
    float b0x = 0, b0y = 0, b1x = 0, b1y = 0;
    double S[4][2] = {};
    double t0x = 0, t0y = 0, t1x = 0, t1y = 0, u0x = 0, u0y = 0, u1x = 0, u1y = 0;

    // The load scale of the figure: chosen once so that the larger end
    // resultant is 15 mm long, then kept with the figure's stored view.
    if (!run.steps({
            [&] {
                stored = store().open(m_EID, figure);
                stored->readSingle(QStringLiteral("MSP"), MSP);
            },
            [&] {
                if (MSP == 0) {
                    // Example: end loads of (3, 4) and (18, 24) give r0 = 5 and r1 = 30, so MSP =
                    // 2. A load of 30 is then drawn 15 mm long.
                    const double r0 = std::hypot(double(P(0, 0)) + P(2, 0), double(P(1, 0)) + P(3, 0));
                    const double r1 = std::hypot(double(P(0, 1)) + P(2, 1), double(P(1, 1)) + P(3, 1));
                    // Once a nonzero MSP is written back, later calls for the same figure read it
                    // and keep the same load scale.
                    MSP = calc::sng(r0 / 15);
                    if (r1 / 15 > MSP)
                        MSP = calc::sng(r1 / 15);
                    if (!stored)  // the store could not be opened
                        throw RuntimeError::objectNotSet();
                    stored->writeSingle(QStringLiteral("MSP"), MSP);
                }
            },
            [&] { stored.reset(); },
            [&] { LINIENEINSTELLUNGEN(0, 0, colors::qbColor(12)); },
        }))
        return;
    // Only the two segment ends are mapped. The scaled loads are then added in page units.
    if (!mapPoint(X(0), Y(0), b0x, b0y) || !mapPoint(X(1), Y(1), b1x, b1y))
        return;
    if (!run.steps({
            [&] { LINIE(b0x, b0y, b1x, b1y); },
            [&] {
                // S holds each load component divided by MSP, which is its length on the page.
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 2; ++j)
                        S[i][j] = calc::div(P(i, j), MSP);
            },
            [&] {
                // First layer: tails to the right (component 1) and above
                // (component 0) of the segment; heads touch the segment.
                t0x = b0x + S[1][0], t0y = b0y - S[0][0];
                t1x = b1x + S[1][1], t1y = b1y - S[0][1];
                // The segment is split into IT equal parts, giving arrows at both ends and between
                // them. For example, IT = 4 places arrows at 0, ¼, ½, ¾ and 1 of the length.
                const double bx = calc::div(double(b1x) - b0x, IT), by = calc::div(double(b1y) - b0y, IT);
                const double tx = (t1x - t0x) / IT, ty = (t1y - t0y) / IT;
                for (int i = 0; i <= IT; ++i) {
                    const float px = float(b0x + i * bx), py = float(b0y + i * by);
                    const float qx = float(t0x + i * tx), qy = float(t0y + i * ty);
                    LINIE(px, py, qx, qy);
                    // The arrow runs from the tail q to the point p, so the head sits on the
                    // segment.
                    PFEIL(qx, qy, px, py);
                }
            },
            [&] { LINIE(float(t0x), float(t0y), float(t1x), float(t1y)); },
            [&] { LINIENEINSTELLUNGEN(0, 0, colors::qbColor(4)); },
            [&] {
                // Second layer stacked on the first.
                u0x = t0x + S[3][0], u0y = t0y - S[2][0];
                // The second layer's tails are offset from the first layer's top line by rows 3
                // and 2. Its heads land on that top line.
                u1x = t1x + S[3][1], u1y = t1y - S[2][1];
                const double tx = calc::div(t1x - t0x, IT), ty = calc::div(t1y - t0y, IT);
                const double ux = (u1x - u0x) / IT, uy = (u1y - u0y) / IT;
                for (int i = 0; i <= IT; ++i) {
                    const float px = float(t0x + i * tx), py = float(t0y + i * ty);
                    const float qx = float(u0x + i * ux), qy = float(u0y + i * uy);
                    LINIE(px, py, qx, qy);
                    PFEIL(qx, qy, px, py);
                }
            },
            [&] { LINIE(float(u0x), float(u0y), float(u1x), float(u1y)); },
        }))
        return;
}

// Draws the member from P1 to P2 in colour 2. Where SY = 1 and TYP is 1 to 3, it adds a
// double-headed arrow of length SHHH centred on the member's middle.
void clsGRAFIK::SCHNITTKRAFT(float X1, float Y1, float X2, float Y2, float SHHH, int TYP, int SY)
{
    StepRunner run(QStringLiteral("Schnittkraft"));
    if (!run.step([&] { LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(2)); }))
        return;
    float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    if (!mapPoint(X1, Y1, p1x, p1y) || !mapPoint(X2, Y2, p2x, p2y))
        return;
    double a = 0, h = 0, e1x = 0, e1y = 0, e2x = 0, e2y = 0;
    if (!run.steps({
            [&] { LINIE(p1x, p1y, p2x, p2y); },
            [&] { a = RICHTUNGSWINKEL(p1x, p1y, p2x, p2y); },
            [&] { h = std::hypot(double(p2x) - p1x, double(p2y) - p1y) / 2; },
        }))
        return;
    // For any other SY or TYP, only the member line is drawn.
    if (SY != 1 || TYP < 1 || TYP > 3)
        return;
    if (TYP == 1) {
        // Across the member at its middle.
        const double mx = p1x + h * std::cos(a), my = p1y + h * std::sin(a);
        // (nx, ny) is the unit normal of the member, at a + 90°.
        const double nx = std::cos(a + Pi / 2), ny = std::sin(a + Pi / 2);
        e1x = mx - SHHH / 2.0 * nx, e1y = my - SHHH / 2.0 * ny;
        e2x = mx + SHHH / 2.0 * nx, e2y = my + SHHH / 2.0 * ny;
    } else {
        // Along the member, 1.25 mm to its left seen from P1 to P2.
        const double mx = p1x + h * std::cos(a) + 1.25 * std::cos(a - Pi / 2);
        const double my = p1y + h * std::sin(a) + 1.25 * std::sin(a - Pi / 2);
        e1x = mx - SHHH / 2.0 * std::cos(a), e1y = my - SHHH / 2.0 * std::sin(a);
        e2x = mx + SHHH / 2.0 * std::cos(a), e2y = my + SHHH / 2.0 * std::sin(a);
    }
    // Two PFEIL calls in opposite directions put a head at each end of the line.
    run.steps({
        [&] { LINIE(float(e1x), float(e1y), float(e2x), float(e2y)); },
        [&] { PFEIL(float(e1x), float(e1y), float(e2x), float(e2y)); },
        [&] { PFEIL(float(e2x), float(e2y), float(e1x), float(e1y)); },
    });
}

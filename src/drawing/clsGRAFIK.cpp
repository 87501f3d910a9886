// clsGRAFIK: object, properties, pen and font, world-to-page mapping and
// clipped lines. Scaling and axes: clsGRAFIK_SKALEN.cpp; text:
// clsGRAFIK_TEXT.cpp; data series: clsGRAFIK_POLYGON.cpp; arrows, level
// triangles, hatching, loads and members: clsGRAFIK_SYMBOLE.cpp; circles:
// clsGRAFIK_KREIS.cpp.

#include "clsGRAFIK.h"

#include "BasicNumerics.h"
#include "GrafikBoxes.h"
#include "RuntimeError.h"
#include "ScaleStore.h"
#include "StepRunner.h"
#include "Surface.h"

#include <cmath>

clsGRAFIK::clsGRAFIK() : m_store(ScaleStore::installed())
{
    // The data set: the one marked current. Failures go to the creator, which
    // reports them in its figure's box.
    m_EID = store().currentDataSet();
}

clsGRAFIK::clsGRAFIK(NoDataSet) : m_store(ScaleStore::installed()) {}

clsGRAFIK::~clsGRAFIK() = default;

Surface& clsGRAFIK::surface() const { return penfont::need(m_surface); }

ScaleStore& clsGRAFIK::store() const
{
    if (!m_store)
        throw RuntimeError::objectNotSet();
    return *m_store;
}

void clsGRAFIK::EOBJEKT(Surface* s)
{
    m_surface = s;
    if (s && (s->kind() == Surface::Kind::PictureBox || s->kind() == Surface::Kind::Printer)) {
        // Measure the device: switch to pixels and back (a user scale is put
        // back through Scale).
        const int mode = s->ScaleMode();
        const double left = s->ScaleLeft(), top = s->ScaleTop();
        const double right = left + s->ScaleWidth(), lower = top + s->ScaleHeight();
        s->setScaleMode(scalemode::Pixel);
        const double w = s->ScaleWidth(), h = s->ScaleHeight();
        if (mode != scalemode::User)
            s->setScaleMode(mode);
        else
            s->Scale(left, top, right, lower);
        m_pixelsX = float(w / (right - left));
        m_pixelsY = float(h / (lower - top));
        // The surface's size in millimetres, from its size in twips.
        ELX(float(s->Width() / 56.7));
        ELY(float(s->Height() / 56.7));
    }
    SCHRIFTEINSTELLUNGEN();
}

void clsGRAFIK::ELX(float v)
{
    m_ELX = v;
    m_ELXMIN = QList<float>{0.0f, v};
    m_ELXDIFF = QList<float>{v};
    m_ELXIT = QList<float>{1.0f};
    m_ELXGIT = QList<float>{0.0f};
    m_ELXZL = QList<float>{0.0f};
}

void clsGRAFIK::ELY(float v)
{
    m_ELY = v;
    m_ELYMIN = QList<float>{0.0f, v};
    m_ELYDIFF = QList<float>{v};
    m_ELYIT = QList<float>{1.0f};
    m_ELYGIT = QList<float>{0.0f};
    m_ELYZL = QList<float>{0.0f};
}

void clsGRAFIK::EXYIT(float v) { m_EXYIT = vb::toInt16(v); }

void clsGRAFIK::LINIENEINSTELLUNGEN(int LINIENART, float LINIENBREITE, long FARBE)
{
    StepRunner run(grafikboxes::withPrefix(QStringLiteral("VB-Fehler "), QStringLiteral("Linieneinstellungen")));
    penfont::LINIENEINSTELLUNGEN(m_surface, m_pixelsX, run, LINIENART, LINIENBREITE, FARBE);
}

void clsGRAFIK::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, int SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN,
                                     bool KURSIV, long FARBE)
{
    StepRunner run(grafikboxes::withPrefix(QStringLiteral("VB-Fehler:"), QStringLiteral("Schrifteinstellungen")));
    penfont::SCHRIFTEINSTELLUNGEN(m_surface, m_fonts, run, SCHRIFTART, SCHRIFTGROESSE, FETT, UNTERSTRICHEN, KURSIV,
                                  FARBE);
}

// ---------------------------------------------------------------------------
// Mapping

void clsGRAFIK::map(float X, float Y, float& XP, float& YP) const
{
    const View& v = m_view;
    const double dx = v.OX == 1 ? double(X) - v.XMIN : double(v.XMAX) - X;
    const double dy = v.OY == 1 ? double(v.YMAX) - Y : double(Y) - v.YMIN;
    const float xp = calc::sng(double(m_EXDL) + m_scrollX + v.RL + calc::div(dx, v.MX));
    const float yp = calc::sng(double(m_EYDO) + m_scrollY + v.RO + calc::div(dy, v.MY));
    XP = xp;
    YP = yp;
}

bool clsGRAFIK::mapPoint(float X, float Y, float& XP, float& YP)
{
    if (m_map == Mapping::Failed)
        return false;
    try {
        // Before SKALEN every scale is 0: the first coordinate fails.
        map(X, Y, XP, YP);
        return true;
    } catch (const RuntimeError& e) {
        // Reported once; the figure draws nothing more in world coordinates.
        if (!m_mapReported) {
            m_mapReported = true;
            StepRunner(QStringLiteral("Koordinatentransformation")).report(e);
        }
        m_map = Mapping::Failed;
        return false;
    }
}

void clsGRAFIK::KOORDTRANS(float X, float Y, float& XP, float& YP)
{
    if (m_map != Mapping::Scaled) {
        float xp = XP, yp = YP;
        if (mapPoint(X, Y, xp, yp)) {
            XP = xp;
            YP = yp;
        }
        return;
    }
    // X is read before XP is written and Y only for YP, so the caller may
    // pass the same variables.
    const View& v = m_view;
    StepRunner run(QStringLiteral("Koordinatentransformation"));
    const float x = X, y = Y;
    if (!run.step([&] {
            const double dx = v.OX == 1 ? double(x) - v.XMIN : double(v.XMAX) - x;
            XP = calc::sng(double(m_EXDL) + m_scrollX + v.RL + calc::div(dx, v.MX));
        }))
        return;
    run.step([&] {
        const double dy = v.OY == 1 ? double(v.YMAX) - y : double(y) - v.YMIN;
        YP = calc::sng(double(m_EYDO) + m_scrollY + v.RO + calc::div(dy, v.MY));
    });
}

void clsGRAFIK::KOORDTRANSINV(float XP, float YP, float& X, float& Y, int SKTX, int SKTY)
{
    const View& v = m_view;
    StepRunner run(QStringLiteral("Inverse Koordinatentransformation"));
    const float xp = XP, yp = YP;
    run.steps({
        [&] {
            X = v.OX == 1 ? calc::sng(double(v.MX) * (double(xp) - m_EXDL - v.RL - m_scrollX) + v.XMIN)
                          : calc::sng((double(m_EXDL) + v.RL + m_scrollX - xp) * v.MX + v.XMAX);
        },
        [&] {
            Y = v.OY == 1 ? calc::sng(double(v.MY) * (double(m_scrollY) + m_EYDO + v.RO - yp) + v.YMAX)
                          : calc::sng((double(yp) - m_EYDO - v.RO - m_scrollY) * v.MY + v.YMIN);
        },
        [&] {
            if (SKTX == 1)
                X = calc::sng(calc::pow(10.0, X));
        },
        [&] {
            if (SKTY == 1)
                Y = calc::sng(calc::pow(10.0, Y));
        },
    });
}

// ---------------------------------------------------------------------------
// Areas

clsGRAFIK::Rect clsGRAFIK::plotArea() const
{
    return Rect{double(m_EXDL) + m_view.RL, double(m_EYDO) + m_view.RO, double(m_EXDL) + m_ELX - m_view.RR,
                double(m_EYDO) + m_ELY - m_view.RU};
}

clsGRAFIK::Rect clsGRAFIK::clipRect(int BOSK) const
{
    if (BOSK == 1)
        return Rect{m_EXDL, m_EYDO, double(m_EXDL) + m_ELX, double(m_EYDO) + m_ELY};
    return plotArea();
}

bool clsGRAFIK::insidePlot(float x, float y) const
{
    const Rect r = plotArea();
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

// ---------------------------------------------------------------------------
// Clipped lines and boxes

namespace {

// An oblique segment from (x1, y1), the end with the smaller x, to (x2, y2)
// drawn where it lies inside the rectangle.
void obliqueClipped(Surface& s, float x1, float y1, float x2, float y2, double left, double top, double right,
                    double bottom)
{
    // The part of the segment inside the rectangle, from the end with the
    // smaller x: entering at the larger and leaving at the smaller of the
    // edge crossings along the segment. The crossings themselves are
    // computed by linear interpolation from the end points, so that a
    // crossing lies exactly on its edge.
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    double t0 = 0, t1 = 1;
    int in = -1, out = -1;  // 0 left, 1 lower, 2 right, 3 upper
    auto enter = [&](double t, int edge) {
        if (t > t0) {
            t0 = t;
            in = edge;
        }
    };
    auto leave = [&](double t, int edge) {
        if (t < t1) {
            t1 = t;
            out = edge;
        }
    };
    enter((left - x1) / dx, 0);
    leave((right - x1) / dx, 2);
    if (dy > 0) {
        enter((top - y1) / dy, 3);
        leave((bottom - y1) / dy, 1);
    } else {
        enter((bottom - y1) / dy, 1);
        leave((top - y1) / dy, 3);
    }
    if (t0 > t1)
        return;  // passes outside a corner
    auto crossing = [&](int edge, float& px, float& py) {
        switch (edge) {
        case 0: px = float(left), py = LININT(x1, x2, float(left), y1, y2); break;
        case 2: px = float(right), py = LININT(x1, x2, float(right), y1, y2); break;
        case 1: px = LININT(y1, y2, float(bottom), x1, x2), py = float(bottom); break;
        case 3: px = LININT(y1, y2, float(top), x1, x2), py = float(top); break;
        default: break;
        }
    };
    float ax = x1, ay = y1, bx = x2, by = y2;
    if (in >= 0)
        crossing(in, ax, ay);
    if (out >= 0)
        crossing(out, bx, by);
    s.Line(ax, ay, bx, by);
}

}  // namespace

void clsGRAFIK::LINIE(float XP1, float YP1, float XP2, float YP2, std::optional<long> FB, int BOSK)
{
    static const StepRunner::Style style = grafikboxes::errorNumberLines(QStringLiteral("LINIE"));
    StepRunner run(style);
    run.step([&] {
        Surface& s = surface();
        const Rect r = clipRect(BOSK);
        float x1 = XP1, y1 = YP1, x2 = XP2, y2 = YP2;
        if (!(x2 > x1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if ((x1 < r.left && x2 < r.left) || (x1 > r.right && x2 > r.right) || (y1 < r.top && y2 < r.top)
            || (y1 > r.bottom && y2 > r.bottom))
            return;
        if (FB) {
            const double left = std::max<double>(x1, r.left);
            const double right = std::min<double>(x2, r.right);
            const double top = std::max<double>(std::min(y1, y2), r.top);
            const double bottom = std::min<double>(std::max(y1, y2), r.bottom);
            s.FilledBox(left, top, right, bottom, *FB);
            return;
        }
        auto inside = [&](double x, double y) {
            return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
        };
        if (inside(x1, y1) && inside(x2, y2)) {
            s.Line(x1, y1, x2, y2);
            return;
        }
        if (x1 == x2) {
            s.Line(x1, std::max<double>(std::min(y1, y2), r.top), x1, std::min<double>(std::max(y1, y2), r.bottom));
            return;
        }
        if (y1 == y2) {
            s.Line(std::max<double>(x1, r.left), y1, std::min<double>(x2, r.right), y1);
            return;
        }
        obliqueClipped(s, x1, y1, x2, y2, r.left, r.top, r.right, r.bottom);
    });
}

// ---------------------------------------------------------------------------
// Small geometry helpers

float clsGRAFIK::RICHTUNGSWINKEL(float X1, float Y1, float X2, float Y2)
{
    const float halfPi = 1.5707964f;  // pi/2 in single precision
    const float pi = 3.1415927f;
    const float dx = calc::sng(double(X2) - X1);
    const float dy = calc::sng(double(Y2) - Y1);
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy > 0 ? halfPi : 3.0f * halfPi;
    if (dy == 0)
        return dx > 0 ? 0.0f : pi;
    const double a = std::atan(double(dy) / dx);
    if (dx > 0)
        return dy > 0 ? float(a) : float(a + 2.0 * double(pi));
    return float(a + double(pi));
}

// Where the line at `at` (across the axis) cuts the circle: solves
// u² - 2·along·u + (along² + (at - across)² - R²) = 0 for the coordinate u
// along the line; `along` and `across` are the centre's coordinates along
// and across it.
static bool chordEnds(float along, float across, float R, float at, float (&P)[2])
{
    const double c = calc::sng(double(along) * along + (double(at) - across) * (double(at) - across) - double(R) * R);
    const double disc = double(along) * along - c;
    if (disc < 0)
        return false;
    const double w = std::sqrt(disc);
    P[0] = float(along - w);
    P[1] = float(along + w);
    return true;
}

bool clsGRAFIK::KREISSCHNITTX(float XM, float YM, float R, float XS, float (&P)[2])
{
    return chordEnds(YM, XM, R, XS, P);
}

bool clsGRAFIK::KREISSCHNITTY(float XM, float YM, float R, float YS, float (&P)[2])
{
    return chordEnds(XM, YM, R, YS, P);
}

// clsGRAFIK.POLYGON: one data series in one of the drawing styles, with its
// point symbols, point numbers, label and arrow heads.

#include "clsGRAFIK.h"

#include "BasicNumerics.h"
#include "Colors.h"
#include "MarkupRenderer.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"

#include <cmath>
#include <functional>

namespace {

float at(const QList<float>& l, int i)
{
    if (i < 0 || i >= l.size())
        throw RuntimeError::subscriptOutOfRange();
    return l[i];
}

}  // namespace

bool clsGRAFIK::pagePoints(const Series& X, const Series& Y, const QList<float>& wx, const QList<float>& wy, int n,
                           StepRunner& run, QList<float>& px, QList<float>& py, float& BX, float& BY)
{
    if (!mapPoint(m_view.XMIN, m_view.YMIN, BX, BY))
        return false;
    px.reserve(n);
    py.reserve(n);
    for (int i = 0; i < n; ++i) {
        float a = 0, b = 0;
        if (!mapPoint(wx[i], wy[i], a, b))
            return false;
        px.append(a);
        py.append(b);
    }

    // The base point in index -1 replaces the default one (the lower ends
    // of the ranges) for the styles that read it. The styles that need two
    // points draw nothing for a single point.
    const int style = m_EPTYP;
    const bool needsTwo = style == 1 || style == 2 || style == 7 || style == 8;
    const bool readsBase = style == 2 || style == 4 || style == 5 || style == 6 || style == 7 || style == 8;
    if (readsBase && !(needsTwo && n < 2) && X.lbound() == -1) {
        float bx = 0, by = 0;
        bool read = false;
        if (!run.step([&] {
                bx = X(-1);
                by = Y(-1);
                read = true;
            }))
            return false;
        if (read && !mapPoint(bx, by, BX, BY))
            return false;
    }
    return true;
}

void clsGRAFIK::POLYGON(const Series& X, const Series& Y, int PSIT, int PSTYP, int PNR, const QString& TEXT,
                        int LAGETEXT, int LAGEPFEIL, bool FARBEN, const QList<Variant>* BOL)
{
    StepRunner run(QStringLiteral("Polygon"));
    long kept = 0;
    bool keptSet = false;
    auto restore = [&] {
        if (FARBEN && keptSet && m_surface)
            m_surface->setForeColor(kept);
    };

    if (!run.step([&] {
            kept = surface().ForeColor();
            keptSet = true;
        })) {
        restore();
        return;
    }

    // World values (logarithms on logarithmic axes; the base point as given).
    // A series that cannot be read to its end is left out: nothing is drawn
    // from the points read before the failure, whatever the answer.
    QList<float> wx, wy;
    int n = 0;
    bool read = false;
    if (!run.step([&] {
            if (!X.allocated())
                throw RuntimeError::subscriptOutOfRange();
            n = calc::i16(X.ubound() + 1);
            wx.reserve(n);
            wy.reserve(n);
            for (int i = 0; i < n; ++i) {
                float x = X(i), y = Y(i);
                if (m_ESKTX == 1)
                    x = LOG10(x);
                if (m_ESKTY == 1)
                    y = LOG10(y);
                wx.append(x);
                wy.append(y);
            }
            read = true;
        })
        || !read) {
        restore();
        return;
    }

    if (!run.step([&] {
            if (FARBEN) {
                static const int byType[8] = {1, 2, 3, 4, 5, 10, 9, 0};
                if (PSTYP >= 0 && PSTYP <= 7)
                    m_seriesColor = colors::qbColor(byType[PSTYP]);
                surface().setForeColor(m_seriesColor.value_or(colors::qbColor(0)));
            }
        })) {
        restore();
        return;
    }

    // Page points, once. A figure that cannot be mapped draws nothing.
    QList<float> px, py;
    float BX = 0, BY = 0;
    if (!pagePoints(X, Y, wx, wy, n, run, px, py, BX, BY)) {
        restore();
        return;
    }
    const int style = m_EPTYP;
    const bool needsTwo = style == 1 || style == 2 || style == 7 || style == 8;
    if (!(needsTwo && n < 2) && !drawStyle(px, py, BX, BY, BOL, run)) {
        restore();
        return;
    }
    run.step([&] { decorate(px, py, PSIT, PSTYP, PNR, TEXT, LAGETEXT, LAGEPFEIL); });
    restore();
}

// The lines of one drawing style through the page points XP, YP from the
// base point BX, BY. Each point (or segment) is its own step: a failure
// shows the box and the next point is drawn; Cancel ends the series.
class clsGRAFIK::StyleLines {
public:
    StyleLines(clsGRAFIK& g, const QList<float>& xs, const QList<float>& ys, float baseX, float baseY,
               StepRunner& run)
        : m_g(g), XP(xs), YP(ys), BX(baseX), BY(baseY), n(int(xs.size())), m_run(run)
    {
    }

    // Lines from point to point; a switch list draws only the segments
    // whose switch is the number 1.
    void polyline(const QList<Variant>* BOL)
    {
        each(1, n - 1, [&](int i) {
            if (BOL) {
                if (i - 1 >= BOL->size())
                    throw RuntimeError::subscriptOutOfRange();
                const Variant& sw = (*BOL)[i - 1];
                // Only the number 1 draws; True (-1), 0 and empty skip.
                if (!(sw.isNumeric() && sw.toDouble() == 1.0))
                    return;
            }
            lineP(i - 1, i);
        });
    }
    // Columns standing on BY, each point the middle of its column's top.
    void columns()
    {
        each(0, n - 1, [&](int i) {
            if (i == 0) {
                const float a = XP[0] - h(0);
                line(a, BY, a, YP[0]);
                line(a, YP[0], a + 2 * h(0), YP[0]);
            } else if (i < n - 1) {
                line(XP[i], YP[i], XP[i] - h(i - 1), YP[i]);
                line(XP[i], YP[i], XP[i] + h(i), YP[i]);
                const float m = XP[i - 1] + h(i - 1);
                line(m, YP[i - 1], m, YP[i]);
            } else {
                const float m = XP[i - 1] + h(i - 1);
                line(m, YP[i - 1], m, YP[i]);
                line(m, YP[i], m + 2 * h(i - 1), YP[i]);
                const float e = XP[i] + h(i - 1);
                line(e, YP[i], e, BY);
            }
        });
    }
    // Bars reaching out from BX, each point the middle of its bar's end.
    void bars()
    {
        each(0, n - 1, [&](int i) {
            if (i == 0) {
                const float b = YP[0] - v(0);
                line(BX, b, XP[0], b);
                line(XP[0], b, XP[0], b + 2 * v(0));
            } else if (i < n - 1) {
                line(XP[i], YP[i], XP[i], YP[i] - v(i - 1));
                line(XP[i], YP[i], XP[i], YP[i] + v(i));
                const float c = YP[i - 1] + v(i - 1);
                line(XP[i - 1], c, XP[i], c);
            } else {
                const float c = YP[i - 1] + v(i - 1);
                line(XP[i - 1], c, XP[i], c);
                line(XP[i], c, XP[i], c + 2 * v(i - 1));
                const float e = YP[i] + v(i - 1);
                line(XP[i], e, BX, e);
            }
        });
    }
    // The points inside the plot area, one pixel each.
    void dots()
    {
        each(0, n - 1, [&](int i) {
            if (m_g.insidePlot(XP[i], YP[i]))
                m_g.surface().PSet(XP[i], YP[i]);
        });
    }
    // Stairs from the base point, each step first along y, then along x,
    // back to BY at the end.
    void stairsAlongYFirst()
    {
        if (!step([&] {
                line(BX, BY, BX, at(YP, 0));
                line(BX, at(YP, 0), at(XP, 0), at(YP, 0));
            }))
            return;
        if (!each(0, n - 2, [&](int i) {
                line(XP[i], YP[i], XP[i], YP[i + 1]);
                line(XP[i], YP[i + 1], XP[i + 1], YP[i + 1]);
            }))
            return;
        step([&] { line(at(XP, n - 1), at(YP, n - 1), at(XP, n - 1), BY); });
    }
    // Stairs from the base point, each step first along x, then along y,
    // back to BX at the end.
    void stairsAlongXFirst()
    {
        if (!step([&] {
                line(BX, BY, at(XP, 0), BY);
                line(at(XP, 0), BY, at(XP, 0), at(YP, 0));
            }))
            return;
        if (!each(0, n - 2, [&](int i) {
                line(XP[i], YP[i], XP[i + 1], YP[i]);
                line(XP[i + 1], YP[i], XP[i + 1], YP[i + 1]);
            }))
            return;
        step([&] { line(at(XP, n - 1), at(YP, n - 1), BX, at(YP, n - 1)); });
    }
    // A line from the base point to the first point, then stairs first
    // along y.
    void stairsFromBasePoint()
    {
        if (!step([&] {
                line(BX, BY, at(XP, 0), at(YP, 0));
            }))
            return;
        each(0, n - 2, [&](int i) {
            line(XP[i], YP[i], XP[i], YP[i + 1]);
            line(XP[i], YP[i + 1], XP[i + 1], YP[i + 1]);
        });
    }
    // Each value held over the depths from the middle to the point before
    // to the middle to the point after, joined to BX at both ends.
    void valuesToMiddles()
    {
        each(0, n - 1, [&](int i) {
            auto c = [&](int k) { return YP[k] + v(k); };
            if (i == 0) {
                line(BX, YP[0], XP[0], YP[0]);
                line(XP[0], YP[0], XP[0], c(0));
                line(XP[0], c(0), XP[1], c(0));
            } else if (i < n - 1) {
                line(XP[i], c(i - 1), XP[i], YP[i]);
                line(XP[i], YP[i], XP[i], c(i));
                line(XP[i], c(i), XP[i + 1], c(i));
            } else {
                line(XP[i], c(i - 1), XP[i], YP[i]);
                line(XP[i], YP[i], BX, YP[i]);
            }
        });
    }

    // False once a step was cancelled.
    bool go = true;

private:
    bool step(const std::function<void()>& body)
    {
        if (go && !m_run.step(body))
            go = false;
        return go;
    }
    bool each(int from, int to, const std::function<void(int)>& body)
    {
        for (int i = from; i <= to && go; ++i)
            step([&] { body(i); });
        return go;
    }
    void line(float x1, float y1, float x2, float y2) { m_g.LINIE(x1, y1, x2, y2); }
    void lineP(int a, int b)
    {
        const float x1 = at(XP, a), y1 = at(YP, a);
        const float x2 = at(XP, b), y2 = at(YP, b);
        line(x1, y1, x2, y2);
    }
    // Half the way to the next point along x and along y.
    float h(int i) const { return (at(XP, i + 1) - at(XP, i)) / 2; }
    float v(int i) const { return (at(YP, i + 1) - at(YP, i)) / 2; }

    clsGRAFIK& m_g;
    const QList<float>& XP;
    const QList<float>& YP;
    const float BX, BY;
    const int n;
    StepRunner& m_run;
};

bool clsGRAFIK::drawStyle(const QList<float>& XP, const QList<float>& YP, float BX, float BY,
                          const QList<Variant>* BOL, StepRunner& run)
{
    StyleLines lines(*this, XP, YP, BX, BY, run);
    switch (m_EPTYP) {
    case 0: lines.polyline(BOL); break;
    case 1: lines.columns(); break;
    case 2:
    case 7: lines.bars(); break;
    case 3: lines.dots(); break;
    case 4: lines.stairsAlongYFirst(); break;
    case 5: lines.stairsAlongXFirst(); break;
    case 6: lines.stairsFromBasePoint(); break;
    case 8: lines.valuesToMiddles(); break;
    default: break;  // no line; the decorations are still drawn
    }
    return lines.go;
}

// The series' label at the place LAGETEXT names (0 to 14): along the last,
// the first or the middle segment, or beside the last or the first point.
void clsGRAFIK::seriesLabel(const QList<float>& XP, const QList<float>& YP, const QString& TEXT, int LAGETEXT)
{
    const int n = int(XP.size());
    if (TEXT.isEmpty() || LAGETEXT < 0 || LAGETEXT > 14 || n < 1)
        return;
    // Labels along a segment never stand upside down: the angle lies
    // between -90 and 90 degrees.
    auto slope = [&](int a, int b) {
        const double dx = double(XP[b]) - XP[a];
        const double dy = double(YP[a]) - YP[b];
        if (dx == 0)
            return 90;
        return int(vb::roundHalfEven(std::atan(dy / dx) / 0.017453292));
    };
    const float xl = XP[n - 1], yl = YP[n - 1], xf = XP[0], yf = YP[0];
    switch (LAGETEXT) {
    case 0:
        if (n >= 2)
            this->TEXT((XP[n - 2] + xl) / 2, (YP[n - 2] + yl) / 2, TEXT, 0, slope(n - 2, n - 1), 1, 2);
        break;
    case 1: this->TEXT(xl, yl, TEXT, 0, 0, 1, 2); break;
    case 2: this->TEXT(xl, yl, TEXT, 0, 0, 1, 0); break;
    case 3: this->TEXT(xl + 2, yl, TEXT, 0, 0, 0, 1); break;
    case 4: this->TEXT(xl - 2, yl, TEXT, 0, 0, 2, 1); break;
    case 5:
        if (n >= 2)
            this->TEXT((xf + XP[1]) / 2, (yf + YP[1]) / 2, TEXT, 0, slope(0, 1), 1, 2);
        break;
    case 6: this->TEXT(xf, yf, TEXT, 0, 0, 1, 2); break;
    case 7: this->TEXT(xf, yf, TEXT, 0, 0, 1, 0); break;
    case 8: this->TEXT(xf + 2, yf, TEXT, 0, 0, 0, 1); break;
    case 9: this->TEXT(xf - 2, yf, TEXT, 0, 0, 2, 1); break;
    case 10:
        if (n >= 2) {
            const int M = (n - 1) / 2;
            this->TEXT((XP[M] + XP[M + 1]) / 2, (YP[M] + YP[M + 1]) / 2, TEXT, 0, slope(M, M + 1), 1, 2);
        }
        break;
    case 11: this->TEXT(xl - 2, yl, TEXT, 0, 0, 2, 0); break;
    case 12: this->TEXT(xl - 2, yl, TEXT, 0, 0, 2, 2); break;
    case 13: this->TEXT(xl + 2, yl, TEXT, 0, 0, 0, 0); break;
    case 14: this->TEXT(xl + 2, yl, TEXT, 0, 0, 0, 2); break;
    default: break;
    }
}

// Arrow heads at the ends or along the segments, as LAGEPFEIL (1 to 6)
// names them.
void clsGRAFIK::arrowHeads(const QList<float>& XP, const QList<float>& YP, int LAGEPFEIL)
{
    const int n = int(XP.size());
    if (n < 2)
        return;
    auto head = [&](int from, int to) { PFEIL(XP[from], YP[from], XP[to], YP[to]); };
    switch (LAGEPFEIL) {
    case 1: head(n - 2, n - 1); break;
    case 2: head(1, 0); break;
    case 3:
        head(n - 2, n - 1);
        head(1, 0);
        break;
    case 4:
        for (int i = 1; i <= n - 1; ++i)
            head(i - 1, i);
        break;
    case 5:
        for (int i = 1; i <= n - 1; ++i)
            head(i, i - 1);
        break;
    case 6:
        for (int i = 1; i <= n - 1; ++i) {
            head(i - 1, i);
            head(i, i - 1);
        }
        break;
    default: break;
    }
}

void clsGRAFIK::decorate(const QList<float>& XP, const QList<float>& YP, int PSIT, int PSTYP, int PNR,
                         const QString& TEXT, int LAGETEXT, int LAGEPFEIL)
{
    const int n = int(XP.size());
    // The points chosen by a selection value: none (0), the first (-1), the
    // last (1), both ends (2), every s-th point (3 and more), all (-2 and
    // less).
    auto selected = [&](int k, const std::function<void(int)>& body) {
        if (k == 0)
            return;
        int step = 1;
        if (k > 2) {
            step = int(vb::roundHalfEven(double(n - 1) / (k - 1)));
            if (step == 0)
                step = 1;
        }
        for (int i = 0; i <= n - 1; i += step) {
            if (k == -1 && i > 0)
                break;
            int j = i;
            if (k == 1 || (k == 2 && i > 0))
                j = n - 1;
            i = j;
            body(j);
        }
    };

    Surface& s = surface();
    selected(PSIT, [&](int j) {
        if (PSTYP >= 0 && PSTYP <= 6 && insidePlot(XP[j], YP[j]))
            markupdraw::drawSymbol(s, PSTYP, XP[j], YP[j], s.ForeColor(), colors::White);
    });
    selected(PNR, [&](int j) { this->TEXT(XP[j] + 1, YP[j] - 1, QString::number(j), 0, 0, 0, 0); });

    seriesLabel(XP, YP, TEXT, LAGETEXT);
    arrowHeads(XP, YP, LAGEPFEIL);
}

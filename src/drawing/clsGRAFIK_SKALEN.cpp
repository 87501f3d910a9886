// clsGRAFIK: the figure's stored view, axis scaling against the scale tables,
// and the drawing of axes, ticks, numbers, grid lines and titles.

#include "clsGRAFIK.h"

#include "BasicNumerics.h"
#include "FigureScrollBar.h"
#include "GrafikBoxes.h"
#include "NumberFormat.h"
#include "RuntimeError.h"
#include "ScaleStore.h"
#include "StepRunner.h"
#include "WriteGroup.h"
#include "Surface.h"
#include "Variant.h"

#include <QScopeGuard>
#include <cmath>
#include <functional>
#include <memory>

namespace {

float tableAt(const QList<float>& t, int i)
{
    if (i < 0 || i >= t.size())
        throw RuntimeError::subscriptOutOfRange();
    return t[i];
}

const QList<float>& tableOf(const clsGRAFIK::Table& t)
{
    if (!t)
        throw RuntimeError::typeMismatch();  // the table is not an array
    return *t;
}

QList<float> dataOf(const clsGRAFIK::Series* s)
{
    if (!s)
        return QList<float>{0.0f};
    // The data must start at index 0.
    if (!s->allocated() || s->lbound() != 0)
        throw RuntimeError::subscriptOutOfRange();
    QList<float> out;
    out.reserve(s->ubound() + 1);
    for (int i = 0; i <= s->ubound(); ++i)
        out.append((*s)(i));
    return out;
}

// Rounding to three decimals with halves to the even neighbour.
double round3(double v) { return vb::roundHalfEven(v * 1000.0) / 1000.0; }

}  // namespace

// ---------------------------------------------------------------------------

namespace {

// Rounds a minimum down to a start value of MIN (unchanged at or above the
// last).
float roundDownToStart(const QList<float>& MIN, float v)
{
    const int last = int(MIN.size()) - 1;
    for (int k = 1; k <= last; ++k)
        if (tableAt(MIN, k - 1) <= v && v < tableAt(MIN, k))
            return tableAt(MIN, k - 1);
    return v;
}

// Rounds a maximum up to a start value of MIN (unchanged at or below the
// first).
float roundUpToStart(const QList<float>& MIN, float v)
{
    const int last = int(MIN.size()) - 1;
    for (int k = 1; k <= last; ++k)
        if (tableAt(MIN, k - 1) < v && v <= tableAt(MIN, k))
            return tableAt(MIN, k);
    return v;
}

// The ticks of a logarithmic axis from mn to mx at its ends and the decades
// between them.
QList<float> decadeTicks(float mn, float mx)
{
    QList<float> out{LOG10(mn)};
    for (int e = -10; e <= 10; ++e) {
        const float v = float(std::pow(10.0, e));
        if (mn < v && v < mx)
            out.append(LOG10(v));
    }
    out.append(LOG10(mx));
    return out;
}

// The ticks of a logarithmic axis from mn to mx at its ends and at 1 to 9
// times each decade between them.
QList<float> unitTicks(float mn, float mx)
{
    QList<float> points;
    for (int e = -10; e <= 10; ++e)
        for (int m = 1; m <= 9; ++m)
            points.append(float(m * std::pow(10.0, e)));
    float first = 0;
    bool found = false;
    for (float p : points)
        if (p >= mn) {
            first = p;
            found = true;
            break;
        }
    QList<float> ticks{LOG10(mn)};
    for (float p : points)
        if (found && p > first && p < mx)
            ticks.append(LOG10(p));
    ticks.append(LOG10(mx));
    return ticks;
}

}  // namespace

void clsGRAFIK::SKALIERUNG(bool xAxis, const QList<float>& A, int16_t NR, bool autoMin, bool autoMax)
{
    const QList<float>& MIN = tableOf(xAxis ? m_ELXMIN : m_ELYMIN);
    const int16_t type = xAxis ? m_ESKTX : m_ESKTY;
    float& lo = xAxis ? m_view.XMIN : m_view.YMIN;
    float& hi = xAxis ? m_view.XMAX : m_view.YMAX;
    const bool fromData = std::abs(NR) == 1;

    float mn = lo, mx = hi;
    if (autoMin) {
        mn = fromData ? tableAt(A, 0) : lo;
        for (float a : A)
            if (a < mn)
                mn = a;
    }
    if (autoMax) {
        mx = fromData ? tableAt(A, 0) : hi;
        for (float a : A)
            if (a > mx)
                mx = a;
    }
    if (type == 0)
        linearAxis(xAxis, MIN, mn, mx, NR, autoMin, autoMax);
    else if (type == 1)
        logarithmicAxis(xAxis, MIN, mn, mx, autoMin, autoMax);
}

void clsGRAFIK::linearAxis(bool xAxis, const QList<float>& MIN, float mn, float mx, int16_t NR, bool autoMin,
                           bool autoMax)
{
    const QList<float>& DIFF = tableOf(xAxis ? m_ELXDIFF : m_ELYDIFF);
    const int last = int(MIN.size()) - 1;
    if (autoMin)
        mn = mn < tableAt(MIN, 0) ? tableAt(MIN, 0) : roundDownToStart(MIN, mn);
    if (autoMax)
        mx = mx > tableAt(MIN, last) ? tableAt(MIN, last) : roundUpToStart(MIN, mx);
    float D = calc::sng(double(mx) - mn);
    const int lastDiff = int(DIFF.size()) - 1;
    if (D <= tableAt(DIFF, 0))
        D = tableAt(DIFF, 0);
    if (D >= tableAt(DIFF, lastDiff))
        D = tableAt(DIFF, lastDiff);
    int k = 0;
    while (k < lastDiff && !(D <= tableAt(DIFF, k)))
        ++k;
    D = tableAt(DIFF, k);
    if (NR != 1 && NR != 2)
        mx = calc::sng(double(mn) + D);
    (xAxis ? m_view.XMIN : m_view.YMIN) = mn;
    (xAxis ? m_view.XMAX : m_view.YMAX) = mx;
    Axis& axis = xAxis ? m_ax : m_ay;
    axis = Axis();
    axis.gridIntervals = calc::cint(tableAt(tableOf(xAxis ? m_ELXGIT : m_ELYGIT), k));
    axis.labelIntervals = calc::cint(tableAt(tableOf(xAxis ? m_ELXZL : m_ELYZL), k));
    const int16_t n = calc::cint(tableAt(tableOf(xAxis ? m_ELXIT : m_ELYIT), k));
    axis.intervals = n;
    const float step = calc::sng(calc::div(D, n));
    float t = mn;
    axis.ticks.append(t);
    for (int i = 1; i <= n; ++i) {
        t = calc::sng(double(t) + step);
        axis.ticks.append(t);
    }
    axis.hasTicks = true;
}

// A logarithmic axis: the ends are start values; ticks at the decades or at
// 1 to 9 times each decade.
void clsGRAFIK::logarithmicAxis(bool xAxis, const QList<float>& MIN, float mn, float mx, bool autoMin, bool autoMax)
{
    const int last = int(MIN.size()) - 1;
    bool clampedMax = false;
    if (autoMin && mn < tableAt(MIN, 0))
        mn = tableAt(MIN, 0);
    if (autoMax && mx > tableAt(MIN, last)) {
        mx = tableAt(MIN, last);
        clampedMax = true;
    }
    if (!clampedMax) {
        mn = roundDownToStart(MIN, mn);
        mx = roundUpToStart(MIN, mx);
    }
    (xAxis ? m_view.XMIN : m_view.YMIN) = mn;
    (xAxis ? m_view.XMAX : m_view.YMAX) = mx;
    Axis& axis = xAxis ? m_ax : m_ay;
    axis = Axis();
    const int16_t it = calc::cint(tableAt(tableOf(xAxis ? m_ELXIT : m_ELYIT), 0));
    const int16_t git = calc::cint(tableAt(tableOf(xAxis ? m_ELXGIT : m_ELYGIT), 0));
    if (it == 0) {
        axis.ticks = QList<float>{LOG10(mn)};
        axis.hasTicks = true;
    } else if (it == 1) {
        axis.ticks = decadeTicks(mn, mx);
        axis.hasTicks = true;
    } else if (it == 10) {
        axis.ticks = unitTicks(mn, mx);
        axis.hasTicks = true;
    }
    if (axis.hasTicks)
        axis.intervals = calc::i16(axis.ticks.size() - 1);
    axis.gridIntervals = git;
    if (axis.hasTicks && it == git)
        axis.grid = axis.ticks;
    else if (it == 10 && git == 1)
        axis.grid = decadeTicks(mn, mx);
    axis.labelIntervals = calc::cint(tableAt(tableOf(xAxis ? m_ELXZL : m_ELYZL), 0));
}

void clsGRAFIK::MASSSTAB()
{
    View& v = m_view;
    if (v.MX == 0)
        v.MX = calc::sng(calc::div(double(v.XMAX) - v.XMIN, double(m_ELX) - v.RL - v.RR));
    if (v.MY == 0)
        v.MY = calc::sng(calc::div(double(v.YMAX) - v.YMIN, double(m_ELY) - v.RO - v.RU));
    if (v.MYMX > 0) {
        // Tied scales: with a ratio of 1 both become the larger, so that both
        // ranges fit with equal millimetre scales.
        if (v.MX > v.MY)
            v.MY = calc::sng(double(v.MYMX) * v.MX);
        else
            v.MX = calc::sng(calc::div(v.MY, v.MYMX));
    }
}

void clsGRAFIK::scrollBars()
{
    // A figure without a surface fails here, bars or not.
    Surface& s = surface();
    scrollBar(true, s);
    scrollBar(false, s);
}

// One axis's bar: the x bar lies along the lower edge of the box, the y bar
// along its right edge, each 5 wide and clear of the other's corner. On the
// screen it shows only where the range at its scale is longer than the room
// between the margins; its value (0 to 10000) shifts the drawing along its
// axis, over the box's whole length on paper.
void clsGRAFIK::scrollBar(bool xAxis, const Surface& s)
{
    FigureScrollBar* const found = xAxis ? m_xBar : m_yBar;
    if (!found)
        return;
    FigureScrollBar& bar = *found;
    const View& v = m_view;
    const double range = xAxis ? double(v.XMAX) - v.XMIN : double(v.YMAX) - v.YMIN;
    const double L = calc::div(range, xAxis ? v.MX : v.MY);
    const float length = xAxis ? m_ELX : m_ELY;
    const float before = xAxis ? v.RL : v.RO;  // the margins at the axis's two ends
    const float after = xAxis ? v.RR : v.RU;
    double B = double(length) * 1.01 - before - after;
    if (s.kind() == Surface::Kind::PictureBox) {
        if (B > L) {
            bar.setValue(0);
            bar.setVisible(false);
        } else {
            bar.setTop(xAxis ? s.ScaleHeight() - 5 : 0);
            bar.setLeft(xAxis ? 0 : s.ScaleWidth() - 5);
            bar.setWidth(xAxis ? s.ScaleWidth() - 5 : 5);
            bar.setHeight(xAxis ? 5 : s.ScaleHeight() - 5);
            bar.setMin(0);
            bar.setMax(10000);
            bar.setLargeChange(vb::toInt16(10000.0 * B / L));
            bar.setSmallChange(vb::toInt16(bar.LargeChange() / 50.0));
            bar.setVisible(true);
        }
    } else if (s.kind() == Surface::Kind::Printer) {
        B = length;
    }
    const float shift = bar.Value() == 0 ? 0.0f : calc::sng(round3(bar.Value() / 10000.0) * (B - L - before - after));
    (xAxis ? m_scrollX : m_scrollY) = shift;
}

// The figure's stored view, opened at its first read; each read is one step
// of the scaling.
class clsGRAFIK::StoredView {
public:
    StoredView(StepRunner& run, std::function<std::unique_ptr<ScaleStore::Figure>()> open)
        : m_run(run), m_open(std::move(open))
    {
    }

    // Reads the directions (where ox is given) and the single values into
    // their targets; false when a read failed or the step was left.
    bool read(std::initializer_list<std::pair<const char*, float*>> singles, int16_t* ox, int16_t* oy)
    {
        bool readOk = true;
        const int failuresBefore = m_run.failures();
        m_run.step([&] {
            if (!m_stored)
                m_stored = m_open();
            if (ox) {
                int16_t value = 0;
                if (!(readOk = m_stored->readInteger(QStringLiteral("OX"), value)))
                    return;
                *ox = value;
                if (!(readOk = m_stored->readInteger(QStringLiteral("OY"), value)))
                    return;
                *oy = value;
            }
            for (const auto& [column, target] : singles) {
                float value = 0;
                if (!(readOk = m_stored->readSingle(QString::fromLatin1(column), value)))
                    return;
                *target = value;
            }
        });
        if (m_run.failures() != failuresBefore)
            readOk = false;
        return readOk;
    }
    ScaleStore::Figure& figure() { return *m_stored; }

private:
    StepRunner& m_run;
    std::function<std::unique_ptr<ScaleStore::Figure>()> m_open;
    std::unique_ptr<ScaleStore::Figure> m_stored;
};

void clsGRAFIK::tieRanges(const QList<float>& ax, const QList<float>& ay)
{
    View& v = m_view;
    if (m_EXYIT == 1) {
        v.YMAX = calc::sng(v.YMIN
                           + calc::div((double(v.XMAX) - v.XMIN) * (double(m_ELY) - v.RO - v.RU),
                                       double(m_ELX) - v.RL - v.RR));
        SKALIERUNG(false, ay, 0, false, false);
    } else if (m_EXYIT == 2) {
        v.XMAX = calc::sng(v.XMIN
                           + calc::div((double(v.YMAX) - v.YMIN) * (double(m_ELX) - v.RL - v.RR),
                                       double(m_ELY) - v.RO - v.RU));
        SKALIERUNG(true, ax, 0, false, false);
    }
}

void clsGRAFIK::logarithmicEnds()
{
    View& v = m_view;
    if (m_ESKTX == 1) {
        v.XMIN = LOG10(v.XMIN);
        v.XMAX = LOG10(v.XMAX);
    }
    if (m_ESKTY == 1) {
        v.YMIN = LOG10(v.YMIN);
        v.YMAX = LOG10(v.YMAX);
    }
}

// Whatever way SKALEN ends: a figure without usable scales draws nothing
// more in world coordinates; a box has already told why, when one came. A
// scaling of one axis alone (NR 1 or 2) leaves the mapping as it is.
void clsGRAFIK::scalingEnded(int16_t NR, const StepRunner& run)
{
    if (NR == 1 || NR == 2)
        return;
    const View& v = m_view;
    const bool usable = v.MX != 0 && v.MY != 0 && std::isfinite(v.MX) && std::isfinite(v.MY);
    m_map = usable ? Mapping::Scaled : Mapping::Failed;
    if (!usable && run.failures() > 0)
        m_mapReported = true;
}

// The stored view could not be read: nothing stored, nothing drawn.
void clsGRAFIK::viewUnread(int16_t NR)
{
    if (NR != 1 && NR != 2) {
        m_map = Mapping::Failed;
        m_mapReported = true;
    }
}

void clsGRAFIK::SKALEN(int16_t NR, const Series* X, const Series* Y)
{
    StepRunner run(grafikboxes::withPrefix(QStringLiteral("VB-Fehler:"), QStringLiteral("Skalen")));
    View& v = m_view;

    auto finish = [&] { scalingEnded(NR, run); };
    auto fail = [&] { viewUnread(NR); };

    QList<float> ax{0.0f}, ay{0.0f};
    if (!run.step([&] { ax = dataOf(X); }) || !run.step([&] { ay = dataOf(Y); }))
        return finish();

    const int16_t figure = m_EIDOBJEKT;
    StoredView stored(run, [&] { return store().open(m_EID, figure); });
    WriteGroup writes(run, m_store);
    // Every way out commits the values written.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });

    if (!stored.read({{"RL", &v.RL}, {"RR", &v.RR}, {"RO", &v.RO}, {"RU", &v.RU}, {"XMIN", &v.XMIN},
                      {"XMAX", &v.XMAX}, {"YMIN", &v.YMIN}, {"YMAX", &v.YMAX}},
                     &v.OX, &v.OY)) {
        fail();
        return;
    }
    if (!fitRanges(NR, ax, ay, run, stored, writes))
        return finish();

    if (NR == 1 || NR == 2)
        return;

    if (!run.step([&] { logarithmicEnds(); }))
        return finish();

    if (!stored.read({{"MYMX", &v.MYMX}, {"MX", &v.MX}, {"MY", &v.MY}}, nullptr, nullptr)) {
        fail();
        return;
    }
    if (!scalesStoredOrNew(run, stored, writes))
        return finish();

    bool barShown = false;
    if (!run.step([&] {
            scrollBars();
            barShown = (m_xBar && m_xBar->Visible()) || (m_yBar && m_yBar->Visible());
        }))
        return finish();
    finish();
    if (barShown || m_map != Mapping::Scaled)
        return;
    drawAxes(run);
}

// The ranges of the axes that ask for it from the data (ax, ay) and tied
// for equal millimetre scales, their automatic ends written where they
// changed; false when the engineer left the scaling.
bool clsGRAFIK::fitRanges(int16_t NR, const QList<float>& ax, const QList<float>& ay, StepRunner& run,
                          StoredView& stored, WriteGroup& writes)
{
    View& v = m_view;
    // The ends as stored: an automatic end that comes out the same is not
    // written again.
    const float readEnds[4] = {v.XMIN, v.XMAX, v.YMIN, v.YMAX};

    if (m_ELXMIN && !run.step([&] { SKALIERUNG(true, ax, NR, m_EBOXMIN, m_EBOXMAX); }))
        return false;
    if (m_ELYMIN && !run.step([&] { SKALIERUNG(false, ay, NR, m_EBOYMIN, m_EBOYMAX); }))
        return false;
    // Equal millimetre scales: one range follows the other before rounding.
    if (!run.step([&] { tieRanges(ax, ay); }))
        return false;

    // The automatic ends, each by itself; a failed write does not stop.
    const std::pair<bool, std::pair<const char*, float*>> stores[] = {
        {m_EBOXMIN, {"XMIN", &v.XMIN}},
        {m_EBOXMAX, {"XMAX", &v.XMAX}},
        {m_EBOYMIN, {"YMIN", &v.YMIN}},
        {m_EBOYMAX, {"YMAX", &v.YMAX}},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& [flag, field] = stores[i];
        if (flag && *field.second != readEnds[i] && !run.step([&] {
                writes.ensure();
                stored.figure().writeSingle(QString::fromLatin1(field.first), *field.second);
            }))
            return false;
    }
    return true;
}

// Stored scales are used as they are, even for a changed range; 0 asks for
// new ones, which are written. False when the engineer left the scaling.
bool clsGRAFIK::scalesStoredOrNew(StepRunner& run, StoredView& stored, WriteGroup& writes)
{
    const View& v = m_view;
    if (v.MX == 0 || v.MY == 0) {
        writes.ensure();
        if (!run.step([&] { MASSSTAB(); })
            || !run.step([&] { stored.figure().writeSingle(QStringLiteral("MX"), v.MX); })
            || !run.step([&] { stored.figure().writeSingle(QStringLiteral("MY"), v.MY); }))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Axes

void clsGRAFIK::drawAxes(StepRunner& run)
{
    if (m_EAXEX != 0 && !run.step([&] { drawAxis(true); }))
        return;
    if (m_EAXEY != 0)
        run.step([&] { drawAxis(false); });
}

// The world position w across an axis where it stands (EAXEX, EAXEY: at
// an end of the other range, or that many scale units beyond it), and its
// side s (x: +1 ticks and numbers below, -1 above; y: -1 left, +1 right).
void clsGRAFIK::axisPlace(bool xAxis, float& w, int& s) const
{
    const View& v = m_view;
    const int16_t position = xAxis ? m_EAXEX : m_EAXEY;
    const float acrossMin = xAxis ? v.YMIN : v.XMIN, acrossMax = xAxis ? v.YMAX : v.XMAX;
    const float acrossScale = xAxis ? v.MY : v.MX;
    const bool forward = (xAxis ? v.OY : v.OX) == 1;
    w = 0;
    s = xAxis ? 1 : -1;
    if (position == 1)
        w = forward ? acrossMin : acrossMax;
    else if (position == -1) {
        w = forward ? acrossMax : acrossMin;
        s = -s;
    } else if (position > 1)
        w = calc::sng(forward ? acrossMin - double(position) * acrossScale
                              : acrossMax + double(position) * acrossScale);
    else {
        w = calc::sng(forward ? acrossMax - double(position) * acrossScale
                              : acrossMin + double(position) * acrossScale);
        s = -s;
    }
}

// Both axes are one drawing written along the axis (its own world quantity
// and page coordinate) and across it (the other one): the x axis stands at a
// world y with its ticks and numbers below it, the y axis at a world x with
// them to its left and its texts turned by 90 degrees.
struct clsGRAFIK::AxisFrame {
    clsGRAFIK& owner;
    const bool xAxis;
    float alongA = 0, alongB = 0;  // the plot's ends along the axis [page mm]
    float w = 0;                   // the axis' world position across
    int s = 0;                     // its side (axisPlace)
    int ary = 0;                   // the alignment across its texts
    // Across the axis [page mm]: the axis, and the ends of the grid lines.
    float p0 = 0, gridFrom = 0, gridTo = 0;

    // World (along, across) to page (along, across), lines and texts given
    // along and across.
    bool map(float along, float across, float& pageAlong, float& pageAcross) const
    {
        return xAxis ? owner.mapPoint(along, across, pageAlong, pageAcross)
                     : owner.mapPoint(across, along, pageAcross, pageAlong);
    }
    void line(float along1, float across1, float along2, float across2) const
    {
        if (xAxis)
            owner.LINIE(along1, across1, along2, across2, std::nullopt, 1);
        else
            owner.LINIE(across1, along1, across2, along2, std::nullopt, 1);
    }
    void text(float along, float across, const QString& caption) const
    {
        if (xAxis)
            owner.TEXT(along, across, caption, 0, 0, 1, ary);
        else
            owner.TEXT(across, along, caption, 0, 90, 1, ary);
    }
};

void clsGRAFIK::drawAxis(bool xAxis)
{
    const Axis& a = xAxis ? m_ax : m_ay;
    if (!a.hasTicks)
        throw RuntimeError::subscriptOutOfRange();
    AxisFrame f{*this, xAxis};
    if (!placeAxis(f) || !drawTicks(f, a))
        return;
    const bool linear = (xAxis ? m_ESKTX : m_ESKTY) == 0;
    const double gap = (linear && (a.labelIntervals == 0 || a.labelIntervals == 1)) ? 2.0 : 6.0;
    f.text(float(std::min(f.alongA, f.alongB) + std::fabs(double(f.alongB) - f.alongA) / 2), float(f.p0 + gap * f.s),
           xAxis ? m_ETEXTX : m_ETEXTY);
}

// Where the axis stands on the page: the plot's ends along it, its world
// position across and its side, and across it the axis and the ends of the
// grid lines. False where a point cannot be mapped.
bool clsGRAFIK::placeAxis(AxisFrame& f)
{
    const View& v = m_view;
    const bool xAxis = f.xAxis;
    float xa = 0, ya = 0, xb = 0, yb = 0;
    if (!mapPoint(v.XMIN, v.YMIN, xa, ya) || !mapPoint(v.XMAX, v.YMAX, xb, yb))
        return false;
    f.alongA = xAxis ? xa : ya;
    f.alongB = xAxis ? xb : yb;

    // The axis' world position across, its side and the alignment across
    // its texts.
    const float acrossMin = xAxis ? v.YMIN : v.XMIN, acrossMax = xAxis ? v.YMAX : v.XMAX;
    axisPlace(xAxis, f.w, f.s);
    f.ary = f.s == 1 ? 0 : 2;
    const float alongMin = xAxis ? v.XMIN : v.YMIN;
    float dummy = 0;
    return f.map(alongMin, f.w, dummy, f.p0) && f.map(alongMin, acrossMin, dummy, f.gridFrom)
           && f.map(alongMin, acrossMax, dummy, f.gridTo);
}

// The axis line, a tick at every interval, the grid lines and the numbers:
// on a linear axis at every so many ticks, on a logarithmic one at the
// decades of its grid. False where a point cannot be mapped.
bool clsGRAFIK::drawTicks(const AxisFrame& f, const Axis& a)
{
    const bool linear = (f.xAxis ? m_ESKTX : m_ESKTY) == 0;
    const QString& format = f.xAxis ? m_ESKZX : m_ESKZY;
    const float w = f.w, p0 = f.p0, gridFrom = f.gridFrom, gridTo = f.gridTo;
    const int s = f.s;
    int g = 0, z = 0, gl = 0, zl = 0;
    for (int i = 0; i <= a.intervals; ++i) {
        f.line(f.alongA, p0, f.alongB, p0);
        const float t = tableAt(a.ticks, i);
        float ti = 0, across = 0;
        if (!f.map(t, w, ti, across))
            return false;
        f.line(ti, p0, ti, float(p0 + 1.5 * s));
        if (linear) {
            if (i == g && a.gridIntervals != 0) {
                f.line(ti, gridFrom, ti, gridTo);
                g = int(vb::roundHalfEven(g + double(a.intervals) / a.gridIntervals));
            }
            if (i == z && a.labelIntervals != 0) {
                f.text(ti, float(p0 + 2.0 * s), numfmt::format(t, format));
                z = int(vb::roundHalfEven(z + double(a.intervals) / a.labelIntervals));
            }
        } else {
            if (gl < a.grid.size() && a.gridIntervals != 0) {
                float tg = 0, ag = 0;
                if (!f.map(a.grid[gl], w, tg, ag))
                    return false;
                f.line(tg, gridFrom, tg, gridTo);
                ++gl;
            }
            if (zl < a.grid.size() && a.labelIntervals != 0 && a.labelIntervals == a.gridIntervals) {
                QString label = numfmt::format(float(std::pow(10.0, a.grid[zl])), format);
                if (label.endsWith(VbLocale::decimalSeparator()))
                    label.chop(1);
                float tg = 0, ag = 0;
                if (!f.map(a.grid[zl], w, tg, ag))
                    return false;
                f.text(tg, float(p0 + 2.0 * s), label);
                ++zl;
            }
        }
    }
    return true;
}

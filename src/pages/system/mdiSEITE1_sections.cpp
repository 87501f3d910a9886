// Figures 14 to 16 of result page 1: shear force, moment and deflection or
// displacement over the depth, each with the system sketch. One shape; the
// figures differ in their table, columns, titles, scale lists and curves.

#include "mdiSEITE1.h"

#include "Colors.h"
#include "DeflectionUnit.h"
#include "DiagramHelpers.h"
#include "ResultColumns.h"
#include "SKALENLISTEN.h"
#include "SectionForceLines.h"
#include "StepRunner.h"
#include "SystemSketch.h"
#include "ViewRow.h"
#include "clsDATEN.h"
#include "WriteGroup.h"
#include "clsGRAFIK.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), K = QStringLiteral("K");
const QString IDOBJEKT = QStringLiteral("IDOBJEKT");

// The displacement figure's own x lists: from fractions of a millimetre to
// EI·f in MNm³, without a start value 0.
void displacementLists(clsGRAFIK& g)
{
    const QList<float> starts = {-1e10f, -5e9f, -1e9f, -5e8f, -1e8f, -5e7f, -1e7f, -5e6f, -1e6f, -5e5f, -1e5f, -50000,
                                 -10000, -5000, -1000, -500,  -200,  -100,  -90,   -80,   -70,   -60,   -50,    -40,
                                 -30,    -20,   -10,   -5,    -1,    1,     5,     10,    20,    30,    40,     50,
                                 60,     70,    80,    90,    100,   150,   200,   250,   500,   1000,  5000,   10000,
                                 50000,  1e5f,  5e5f,  1e6f,  5e6f,  1e7f,  5e7f,  1e8f,  5e8f,  1e9f,  5e9f,   1e10f};
    const QList<float> ranges = {2,    10,   20,   40,   60,   80,   100,  120,  140,   160,   180,
                                 200,  400,  1000, 2000, 5000, 1e4f, 2e4f, 5e4f, 1e5f,  2e5f,  1e6f,
                                 2e6f, 1e7f, 2e7f, 1e8f, 2e8f, 1e9f, 2e9f, 1e10f, 2e10f};
    g.ELXMIN(starts);
    g.ELXDIFF(ranges);
    g.ELXIT(QList<float>(ranges.size(), 2));
    g.ELXGIT(QList<float>(ranges.size(), 1));
    g.ELXZL(QList<float>(ranges.size(), 2));
}

// The supports' forces on a wall whose rows lie at its section borders,
// each at the support's own depth. Given loads (one state, time step 0):
// the force of every support entered, placed by its depth (the rows do not
// say which section the calculation counted it in). Displacement-dependent
// loads: the force each support took in the step shown, or with sums in
// every step up to it, at its depth in that step and in the section the
// calculation put it in; a support removed gives its force back in the step
// it goes, so its sum ends at 0.
QList<sectionforces::PointForce> supportForces(clsDATEN& E3, clsDATEN& A6, int method, int supports, int step,
                                               bool sums)
{
    QList<sectionforces::PointForce> forces;
    if (method == 0) {
        if (step != 0)
            return forces;
        for (int j = 0; j < supports; ++j) {
            sectionforces::PointForce f;
            A6.DTVS(QStringLiteral("P"), f.force, I1, Variant(int16_t(j)));
            E3.DTVS(QStringLiteral("Z"), f.z, I1, Variant(int16_t(j)));
            forces << f;
        }
        return forces;
    }
    for (int J = sums ? 0 : step; J <= step; ++J) {
        const Variant at{int16_t(J)};
        int32_t smallest = 0, largest = 0, rows = 0;
        A6.INDEXL(smallest, largest, rows, I0, at, I1);
        for (int r = 0; r < rows; ++r) {
            const Variant row{int16_t(r)};
            int16_t number = 0, section = 0;
            sectionforces::PointForce f;
            A6.DTVI(K, number, I0, at, I1, row);
            A6.DTVI(QStringLiteral("I2"), section, I0, at, I1, row);
            A6.DTVS(QStringLiteral("P"), f.force, I0, at, I1, row);
            f.z = SystemSketch::supportDepth(E3, number, int16_t(J));
            f.section = section;
            forces << f;
        }
    }
    return forces;
}

// What tells figures 14 to 16 apart.
struct SectionFigure {
    int n;
    // The result table (A7 section forces, A8 displacements) and its
    // columns: the values of a state or sums of the steps, the changes
    // within a step, and the depths (each node's first row, or the rows of
    // step 0).
    const char* table;
    const char* total;
    const char* change;
    const char* depth;
    bool depthsOfStepZero;
    // Whether given displacements have values for the figure (they give no
    // shear force).
    bool givenDisplacements;
    // Whether the figure follows the wall's own line through the forces
    // between the section borders where the rows lie at them, and which.
    bool onBorders;
    sectionforces::Line sectionforces::Lines::*line;
    // Whether rows at the load points show the shear force below them: of
    // several rows at one depth, each the one below all of their forces.
    bool shearBelowNodes;
    // What a stored value is multiplied by to be shown in the unit of the
    // axis title.
    float (*shownPerStored)(int method, float E);
    // Searched only at the step shown, drawn at the step shown (time steps)
    // or at the one state of the given loads.
    bool shownStepOnly;
    // Stepped from the zero line at the head to the zero line at the foot.
    bool fromZeroLine;
    // Where its extremes go in the record of table 13, and whether they
    // were found.
    float mdiSEITE1::Extremes::*min;
    float mdiSEITE1::Extremes::*max;
    bool mdiSEITE1::Extremes::Found::*found;
    // The x axis: its scale lists, number format and title, and the title
    // of the figure.
    void (*xLists)(clsGRAFIK& g);
    const char* numberFormat;
    QString (*xTitle)(int method, bool changes, float E);
    QString (*heading)(int method);
};

void standardLists(clsGRAFIK& g) { SKALENLISTEN::standard().applyX(g); }
float asStored(int, float) { return 1; }

// Titles by what the columns hold: the given-displacements method stores
// M / EI and the given-loads method EI·f where no stiffness was given.
const SectionFigure ShearForce{
    .n = 14,
    .table = "A7",
    .total = "Q",
    .change = "DEQ",
    .depth = "ZP",
    .depthsOfStepZero = false,
    .givenDisplacements = false,
    .onBorders = true,
    .line = &sectionforces::Lines::shear,
    .shearBelowNodes = true,
    .shownPerStored = asStored,
    .shownStepOnly = true,
    .fromZeroLine = true,
    .min = &mdiSEITE1::Extremes::QMIN,
    .max = &mdiSEITE1::Extremes::QMAX,
    .found = &mdiSEITE1::Extremes::Found::Q,
    .xLists = standardLists,
    .numberFormat = "#0",
    .xTitle = [](int method, bool changes, float) {
        return method == 1 || changes ? QStringLiteral("{g,1}DQ [kN/m]") : QStringLiteral("Q [kN/m]");
    },
    .heading = [](int) { return QStringLiteral("Querkraftverlauf"); },
};
const SectionFigure Moment{
    .n = 15,
    .table = "A7",
    .total = "M",
    .change = "DEM",
    .depth = "ZP",
    .depthsOfStepZero = false,
    .givenDisplacements = true,
    .onBorders = true,
    .line = &sectionforces::Lines::moment,
    .shearBelowNodes = false,
    .shownPerStored = asStored,
    .shownStepOnly = false,
    .fromZeroLine = false,
    .min = &mdiSEITE1::Extremes::MMIN,
    .max = &mdiSEITE1::Extremes::MMAX,
    .found = &mdiSEITE1::Extremes::Found::M,
    .xLists = standardLists,
    .numberFormat = "#0",
    .xTitle = [](int method, bool changes, float E) {
        if (changes)
            return QStringLiteral("{g,1}DM [kNm/m]");
        return method == 1 && E <= 0 ? QStringLiteral("M / EI [m{h,2}-1]") : QStringLiteral("M [kNm/m]");
    },
    .heading = [](int) { return QStringLiteral("Momentenverlauf"); },
};
const SectionFigure Displacement{
    .n = 16,
    .table = "A8",
    .total = "F",
    .change = "DEF",
    .depth = "ZPS",
    .depthsOfStepZero = true,
    .givenDisplacements = true,
    .onBorders = false,
    .line = nullptr,
    .shearBelowNodes = false,
    .shownPerStored = deflection::shownPerStored,
    .shownStepOnly = false,
    .fromZeroLine = false,
    .min = &mdiSEITE1::Extremes::FMIN,
    .max = &mdiSEITE1::Extremes::FMAX,
    .found = &mdiSEITE1::Extremes::Found::F,
    .xLists = displacementLists,
    .numberFormat = "0E+0",
    .xTitle = [](int method, bool changes, float E) {
        if (changes)
            return QStringLiteral("{g,1}Df [mm]");
        return deflection::isEIf(method, E) ? QStringLiteral("EIf [MNm{h,1}3]") : QStringLiteral("f [mm]");
    },
    .heading = [](int method) {
        return method == 0 ? QStringLiteral("Biegelinie") : QStringLiteral("Verschiebungsverlauf");
    },
};

const SectionFigure& sectionFigure(int n)
{
    return n == ShearForce.n ? ShearForce : n == Moment.n ? Moment : Displacement;
}

// What a drawing shows: the method, the steps and the display choices of
// figure 11.
struct Shown {
    int method = 0;
    bool sums = false;
    int IZ = 0;     // the highest time step
    int AKTIZ = 0;  // the step shown
    int supports = 0;
    float E = 0;  // the bending stiffness entered [MNm²]
    // Rows at the section borders, with forces acting between them.
    bool bordered = false;

    bool changes() const { return method == 2 && !sums; }
    bool stepShown() const { return AKTIZ >= 0 && AKTIZ <= IZ; }
    // Given displacements and a figure they have no values for.
    bool noValues(const SectionFigure& f) const { return method == 1 && !f.givenDisplacements; }
};

// What a drawing read and worked out: node depths, the values shown (node
// by step), where the rows lie at the borders the line of each step, and
// the extremes.
struct SectionValues {
    int N = 0;
    QList<float> z;
    calc::Array2<float> v;
    QHash<int, sectionforces::Line> lines;
    float lo = 0, hi = 0;
};

calc::Array2<float> everyStep(clsDATEN& results, const char* column, int N, int IZ)
{
    return resultcolumns::byIndex2(results, QString::fromLatin1(column), {}, I1, 0, N, I0, 0, IZ);
}

// The depths and the values of every node and step.
void readValues(SectionValues& s, const SectionFigure& f, clsDATEN& results, const Shown& at)
{
    int16_t mini = 0, maxi = 0, an = 0;
    results.Index(mini, maxi, an, I1);
    s.N = std::max<int>(0, maxi);
    const QString depth = QString::fromLatin1(f.depth);
    const calc::Array1<float> z =
        f.depthsOfStepZero ? resultcolumns::byIndex(results, depth, {{I0, Variant(int16_t(0))}}, I1, 0, s.N)
                           : resultcolumns::byIndex(results, depth, {}, I1, 0, s.N);
    for (int i = 0; i <= s.N; ++i)
        s.z << z(i);
    s.v = at.noValues(f) ? calc::Array2<float>(0, s.N, 0, at.IZ)
                         : everyStep(results, at.changes() ? f.change : f.total, s.N, at.IZ);
    if (f.shearBelowNodes && !at.bordered) {
        const QList<int> shown = sectionforces::shearRowAtEachDepth(s.z);
        for (int j = 0; j <= at.IZ; ++j)
            for (int i = 0; i <= s.N; ++i)
                s.v(i, j) = s.v(shown[i], j);
    }
    const float unit = f.shownPerStored(at.method, at.E);
    for (int j = 0; j <= at.IZ; ++j)
        for (int i = 0; i <= s.N; ++i)
            s.v(i, j) *= unit;
}

// The lines of the steps drawn or searched: the step shown with time steps,
// every step of the given loads (one state). The figure's own values are at
// hand; the other section force is read.
void workOutLines(SectionValues& s, const SectionFigure& f, clsDATEN& results, clsDATEN& E3, clsDATEN& A6,
                  const Shown& at)
{
    auto column = [&](const char* total, const char* change) {
        return std::strcmp(total, f.total) == 0 ? s.v : everyStep(results, at.changes() ? change : total, s.N, at.IZ);
    };
    const calc::Array2<float> Q = column("Q", "DEQ");
    const calc::Array2<float> M = column("M", "DEM");
    for (int j = 0; j <= at.IZ; ++j) {
        if (at.method == 2 && j != at.AKTIZ)
            continue;
        QList<float> q, m;
        for (int i = 0; i <= s.N; ++i) {
            q << Q(i, j);
            m << M(i, j);
        }
        const sectionforces::Lines l =
            sectionforces::fromBorders(s.z, q, m, supportForces(E3, A6, at.method, at.supports, j, at.sums));
        s.lines.insert(j, l.*f.line);
    }
}

// Extremes: over the shown step (a figure searched there only, or time
// steps), else over every step. Where the rows lie at the borders, the
// extremes of the lines between them. The given loads and displacements
// start from the value of node 0 at step 0, which their curves hold. Time
// steps of the displacement-dependent method show one step: its extremes
// are those of that curve alone (step 0 of the method is the wall at rest,
// all zero, which the shown step need not touch), none without a curve.
void findExtremes(SectionValues& s, const SectionFigure& f, const Shown& at)
{
    s.lo = s.hi = 0;
    if (at.noValues(f))
        return;
    bool first = at.method == 2;
    if (!first)
        s.lo = s.hi = s.v(0, 0);
    auto take = [&](float lo, float hi) {
        s.lo = first ? lo : std::min(s.lo, lo);
        s.hi = first ? hi : std::max(s.hi, hi);
        first = false;
    };
    for (int j = 0; j <= at.IZ; ++j) {
        const bool searched = f.shownStepOnly || at.method == 2 ? j == at.AKTIZ : true;
        if (!searched)
            continue;
        if (at.bordered) {
            take(s.lines[j].lowest(), s.lines[j].highest());
            continue;
        }
        for (int i = 0; i <= s.N; ++i)
            take(s.v(i, j), s.v(i, j));
    }
}

// The steps whose curve is drawn: the step shown with time steps, the one
// state of the given loads for a figure of the shown step only, else every
// step.
QList<int> drawnSteps(const SectionFigure& f, const Shown& at)
{
    if (at.method == 2)
        return at.stepShown() ? QList<int>{at.AKTIZ} : QList<int>{};
    if (at.noValues(f))
        return {};
    if (f.shownStepOnly)
        return {0};
    QList<int> steps;
    for (int j = 0; j <= at.IZ; ++j)
        steps << j;
    return steps;
}

// The values of step j over the node depths; from the zero line, the base
// point at the head node.
void curveOf(clsGRAFIK& g, const SectionValues& s, int j, bool fromZeroLine)
{
    const int from = fromZeroLine ? -1 : 0;
    const int last = int(s.z.size()) - 1;
    clsGRAFIK::Series X(from, last), Y(from, last);
    if (fromZeroLine)
        Y(-1) = s.z[0];
    for (int i = 0; i <= last; ++i) {
        X(i) = s.v(i, j);
        Y(i) = s.z[i];
    }
    g.POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
}

// A line through its points; from and back to the zero line at the head and
// at the foot.
void lineOf(clsGRAFIK& g, const sectionforces::Line& l, bool fromZeroLine)
{
    if (l.z.isEmpty())
        return;
    const int last = int(l.z.size()) - 1 + (fromZeroLine ? 2 : 0);
    clsGRAFIK::Series X(0, last), Y(0, last);
    int k = 0;
    if (fromZeroLine) {
        X(k) = 0;
        Y(k++) = l.z.first();
    }
    for (qsizetype i = 0; i < l.z.size(); ++i) {
        X(k) = l.value[i];
        Y(k++) = l.z[i];
    }
    if (fromZeroLine) {
        X(k) = 0;
        Y(k) = l.z.last();
    }
    g.POLYGON(X, Y, 0, 0, 0, QString(), 0, 0, false);
}

void drawCurves(clsGRAFIK& g, const SectionFigure& f, SectionValues& s, const Shown& at)
{
    for (int j : drawnSteps(f, at)) {
        if (at.bordered)
            lineOf(g, s.lines[j], f.fromZeroLine);
        else
            curveOf(g, s, j, f.fromZeroLine);
    }
}

// What the figure shows: the method, sums or changes, the steps, the
// supports and the bending stiffness, as figure 11 left them.
Shown shownOf(const SectionFigure& f, int method, const mdiSEITE1::Choices& c, int IZ, float E)
{
    Shown at;
    at.method = method;
    at.sums = c.BOA3;
    at.IZ = std::max<int>(0, IZ);
    at.AKTIZ = c.AKTIZ;
    at.supports = c.STUETZENANZAHL;
    at.E = E;
    // The shear force and the moment follow the wall's own lines through
    // the forces.
    at.bordered = f.onBorders && (at.method == 2 || (at.method == 0 && at.supports >= 2));
    return at;
}

// The x axis of the figure's quantity over the depth axis.
void sectionAxes(clsGRAFIK& g, const SectionFigure& f, const Shown& at)
{
    g.EAXEX(1);
    g.ESKTX(0);
    f.xLists(g);
    g.ESKZX(QString::fromLatin1(f.numberFormat));
    g.ETEXTX(f.xTitle(at.method, at.changes(), at.E));
    SKALENLISTEN::standard().depthAxis(g, false);
}

// Scaled symmetric about 0 over the extremes, over the depths of the nodes.
void scaleToValues(clsGRAFIK& g, const SectionValues& s)
{
    float top = s.z[0], bottom = s.z[0];
    for (int i = 1; i <= s.N; ++i) {
        top = std::min(top, s.z[i]);
        bottom = std::max(bottom, s.z[i]);
    }
    const clsGRAFIK::Series X = diagram::symmetric(s.lo, s.hi), Y = diagram::pair(top, bottom);
    g.SKALEN(-1, &X, &Y);
}

}  // namespace

void mdiSEITE1::BILD14(int OBJ, float XDL, float YDO) { sectionDiagram(14, OBJ, XDL, YDO); }
void mdiSEITE1::BILD15(int OBJ, float XDL, float YDO) { sectionDiagram(15, OBJ, XDL, YDO); }
void mdiSEITE1::BILD16(int OBJ, float XDL, float YDO) { sectionDiagram(16, OBJ, XDL, YDO); }

// What one drawing of figures 14 to 16 works with: the figure's descriptor,
// what it shows, its results table, its object and the values read.
struct mdiSEITE1::SectionDrawing {
    int n = 0;
    const SectionFigure& f;
    const Shown at;
    clsDATEN& results;
    clsGRAFIK* g = nullptr;
    SectionValues s{};
};

void mdiSEITE1::sectionDiagram(int n, int OBJ, float XDL, float YDO)
{
    const SectionFigure& f = sectionFigure(n);
    StepRunner run(figureTitle(n));
    WriteGroup writes(run);
    // Every way out commits the figure's view writes.
    const auto commitWrites = qScopeGuard([&] { writes.commit(); });
    writes.ensure();
    std::unique_ptr<clsGRAFIK>& slot = n == 14 ? GRAFIK14 : n == 15 ? GRAFIK15 : GRAFIK16;
    SectionDrawing d{n, f, shownOf(f, m_BVERF, m_fig11, m_IZ, m_E), table(f.table)};
    // The figure's extremes are found anew, or not at all: table 13 shows
    // none for a figure left out before it found them.
    bool& found = m_ext.found.*f.found;
    found = false;

    // A figure whose object could not be made is left out after its box.
    if (!run.step([&] { d.g = &newDiagram(slot, n, OBJ, XDL, YDO); }) || !d.g)
        return;
    if (!setUpSectionDiagram(run, d) || !sectionValues(run, d))
        return;
    drawSectionDiagram(run, d);
}

// The view row, the scaling mode, the axes, pen and font of a section
// figure; false when the engineer left the figure.
bool mdiSEITE1::setUpSectionDiagram(StepRunner& run, SectionDrawing& d)
{
    const int n = d.n;
    const SectionFigure& f = d.f;
    const Shown& at = d.at;
    clsGRAFIK* g = d.g;
    const Variant row{int16_t(n)};
    return run.steps({
        [&] {
            // The first drawing after a calculation writes the default view
            // row: x growing to the left, depth downward, the depth range of
            // figure 11.
            if (!m_BONEU)
                return;
            clsDATEN& G0 = table("G0");
            viewrow::write(G0, n, {{"OX", int16_t(-1)}, {"OY", int16_t(-1)}, {"RL", 10.0f}, {"RR", 10.0f},
                                   {"RO", 10.0f}, {"RU", 11.0f}, {"MX", 0.0f}, {"MY", 0.0f}, {"MYMX", 0.0f}});
            viewrow::copyDepthRange(G0, 11, n);
        },
        [&] { table("A1").DTVI(QStringLiteral("BOA4"), m_fig11.BOA4); },
        [&] {
            // The x range: from the data only after a calculation for the
            // methods whose results do not change, at every drawing for the
            // displacement-dependent method when scaled automatically.
            bool automatic = false;
            if (at.method == 0 || (at.method == 1 && f.givenDisplacements))
                automatic = m_BONEU;
            else if (at.method == 2) {
                automatic = m_fig11.BOA4 == 0;
                if (automatic) {
                    table("G0").DVTS(QStringLiteral("MX"), 0, IDOBJEKT, row);
                    table("G0").DVTS(QStringLiteral("MY"), 0, IDOBJEKT, row);
                }
            }
            g->EBOXMIN(automatic);
            g->EBOXMAX(automatic);
        },
        [&] { sectionAxes(*g, f, at); },
        [&] {
            g->LINIENEINSTELLUNGEN(0, 0, 0);
            g->SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0);
        },
    });
}

// The values of a section figure, its lines where the rows lie at the
// borders, its extremes (which table 13 shows) and its scales; false when
// the figure is left out.
bool mdiSEITE1::sectionValues(StepRunner& run, SectionDrawing& d)
{
    const SectionFigure& f = d.f;
    const Shown& at = d.at;
    SectionValues& s = d.s;
    // The depths and values of every node: a figure whose values cannot be
    // read to their end is left out after its box, since the number of
    // nodes is known before a single depth is read.
    bool read = false;
    if (!run.step([&] {
            readValues(s, f, d.results, at);
            read = true;
        })
        || !read)
        return false;
    // Where the rows lie at the borders, the lines are what is drawn and
    // searched: lines that could not be worked out (their supports not
    // read) are drawn nowhere and give no extremes.
    bool linesWorkedOut = !at.bordered;
    return run.steps({
        [&] {
            if (!at.bordered)
                return;
            workOutLines(s, f, d.results, table("E3"), table("A6"), at);
            linesWorkedOut = true;
        },
        [&] {
            findExtremes(s, f, at);
            m_ext.*f.min = s.lo;
            m_ext.*f.max = s.hi;
            m_ext.found.*f.found = linesWorkedOut;
        },
        [&] { scaleToValues(*d.g, s); },
        [&] {
            d.g->LINIENEINSTELLUNGEN(0, 0.2f, colors::qbColor(12));
            if (f.fromZeroLine && !at.bordered)
                d.g->EPTYP(at.method == 0 ? 6 : 8);
        },
    });
}

// The curves, the heading and the system sketch of a section figure.
void mdiSEITE1::drawSectionDiagram(StepRunner& run, SectionDrawing& d)
{
    clsGRAFIK& g = *d.g;
    run.steps({
        [&] { drawCurves(g, d.f, d.s, d.at); },
        [&] { g.SCHRIFTEINSTELLUNGEN(QString(), 8, true, false, false, 0); },
        [&] { g.TEXT(10, 4, d.f.heading(d.at.method), 2, 0, 0, 0); },
        [&] { SCHICHTENAUFBAU(g, d.n); },
    });
}

#include "DivisionStudy.h"

#include "ContinuousBeam.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Schema.h"
#include "WallFamily.h"
#include "clsBERECHNEN.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The section counts compared: 20 .. 1,000 and the most the input form
// takes. Every border of 20 sections is a border of 40, 100, 200, 400, 500
// and 1,000 sections (and of 50 where it is an even one).
const std::vector<int> kDivisions = {20, 40, 50, 100, 200, 400, 500, 1000, 10000};
// Pairs of a count and twice that count, for the check an engineer can make.
const std::vector<std::pair<int, int>> kDoublings = {{20, 40}, {50, 100}, {100, 200}, {200, 400}, {500, 1000}};
const double kEI = 1e5;  // E2.E = 100 times 1000 [kNm2/m]
// A support this close to a border [m] lies on it (the calculation's own
// tolerance is of the same order).
const double kOnBorder = 1e-5;

void exec(const ConnectionPtr& c, const QString& sql, const QList<Variant>& v = {}) { c->execute(sql, v); }
Variant D(double d) { return Variant(d); }
Variant I(int i) { return Variant(int32_t(i)); }

// ---------------------------------------------------------------- calculation

void writeWall(const ConnectionPtr& c, const FamilyWall& w, int IT)
{
    exec(c, QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'GENAU', 1)"));
    exec(c, QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (1, 1)"));
    exec(c,
         QStringLiteral("INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, NMAX, L) VALUES (1, 0, 1, 100, ?, 0, 0.0001, "
                        "50, ?)"),
         {I(IT), D(w.H)});
    const std::vector<PressurePoint>* earth[] = {&w.earthLeft, &w.earthRight};
    for (int side = 1; side <= 2; ++side) {
        const std::vector<PressurePoint>& points = *earth[side - 1];
        for (size_t i = 0; i < points.size(); ++i) {
            const double p[2] = {points[i].above, points[i].below};
            for (int o = 0; o <= 1; ++o)
                exec(c,
                     QStringLiteral("INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, ?, ?, ?, ?, ?, 0)"),
                     {I(side), I(int(i)), I(o), D(points[i].z), D(p[o])});
        }
    }
    const std::vector<PressurePoint>* water[] = {&w.waterLeft, &w.waterRight};
    for (int side = 1; side <= 2; ++side) {
        const std::vector<PressurePoint>& points = *water[side - 1];
        for (size_t i = 0; i < points.size(); ++i)
            exec(c, QStringLiteral("INSERT INTO E7 (ID, I0, K, I1, Z, W) VALUES (1, 0, ?, ?, ?, ?)"),
                 {I(side), I(int(i)), D(points[i].z), D(points[i].above)});
    }
    for (size_t j = 0; j < w.supports.size(); ++j)
        exec(c, QStringLiteral("INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, ?, ?, 0)"),
             {I(int(j)), D(w.supports[j])});
}

// What one calculation left, as the pages read it.
struct Figures {
    bool ok = false;
    // Support forces (A6); the shear force just above and just below each
    // support and the largest moment, by statics from the section loads at
    // their mid-points (A4) and the support forces at their depths, as page
    // 1 draws its lines.
    std::vector<double> R, above, below;
    double Mpeak = 0;
    // The rows of page 3: moments at the borders (A7), deflections at the
    // mid-points (A8), each with its depth.
    std::vector<std::pair<double, double>> borders, deflections;
};

std::vector<std::pair<double, double>> rows(const ConnectionPtr& c, const char* sql)
{
    std::vector<std::pair<double, double>> out;
    Recordset rs = Recordset::open(c, QLatin1String(sql), {});
    for (; !rs.eof(); rs.moveNext())
        out.emplace_back(rs.value(0).toDouble(), rs.value(1).toDouble());
    return out;
}

Figures figuresOf(const ConnectionPtr& c, const std::vector<double>& supports)
{
    Figures f;
    f.ok = true;
    for (size_t j = 0; j < supports.size(); ++j)
        f.R.push_back(c->scalar(QStringLiteral("SELECT P FROM A6 WHERE ID=1 AND I1=%1").arg(j)).toDouble());
    // Forces on the wall by depth, positive to the left; a support's force
    // after the section load at the same depth.
    std::vector<std::pair<double, double>> forces = rows(c, "SELECT ZP, PRH FROM A4 WHERE ID=1 ORDER BY I1");
    for (size_t j = 0; j < supports.size(); ++j)
        forces.emplace_back(supports[j], f.R[j]);
    std::stable_sort(forces.begin(), forces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    f.above.assign(supports.size(), NAN);
    f.below.assign(supports.size(), NAN);
    double q = 0, m = 0, at = 0;
    for (size_t k = 0; k < forces.size();) {
        const double z = forces[k].first;
        m += q * (z - at);
        at = z;
        f.Mpeak = std::fabs(m) > std::fabs(f.Mpeak) ? m : f.Mpeak;
        const double above = q;
        for (; k < forces.size() && std::fabs(forces[k].first - z) < 1e-6; ++k)
            q -= forces[k].second;
        for (size_t j = 0; j < supports.size(); ++j)
            if (std::fabs(supports[j] - z) < 1e-6) {
                f.above[j] = above;
                f.below[j] = q;
            }
    }
    f.borders = rows(c, "SELECT ZP, M FROM A7 WHERE ID=1 ORDER BY I1");
    f.deflections = rows(c, "SELECT ZPS, F FROM A8 WHERE ID=1 ORDER BY I1");
    return f;
}

Figures calculate(const FamilyWall& w, int IT)
{
    QTemporaryDir dir;
    ConnectionPtr cnn = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = cnn;
    writeWall(cnn, w, IT);
    bool ok = false;
    {
        clsBERECHNEN calc;
        ok = calc.BERECHNUNG();
    }
    Figures f;
    if (ok)
        f = figuresOf(cnn, w.supports);
    ProgramSettings::reset();
    cnn->close();
    return f;
}

// ---------------------------------------------------------------- errors

bool onBorder(double z, double H, int IT)
{
    const double dz = H / IT;
    return std::fabs(z - std::round(z / dz) * dz) < kOnBorder;
}

// The errors of one wall at one section count [%].
struct Errors {
    bool ok = false;
    std::vector<double> Rself, Rwall;  // each force against itself and against the wall's largest
    std::vector<bool> border;          // the support lies on a border
    double shear = 0;                  // shear force at a support, against the largest there
    double Mpeak = 0;                  // largest moment along the wall (page 1), against itself
    double Mborders = 0;               // moments at the borders (page 3), against the largest moment
    double Mtable = 0;                 // largest moment at a border against the largest moment
    double wpoints = 0;                // deflections at the mid-points, against the largest deflection
    double wlargest = 0;               // largest deflection of the rows against the largest deflection
    // The values themselves, for the check by doubling.
    std::vector<double> R;
    double MpeakValue = 0, MtableValue = 0, wlargestValue = 0;
};

// Beam theory of a wall, with the scales of its errors.
struct Reference {
    ContinuousBeam beam;
    double Rlargest, Qlargest, Mpeak, wlargest;
    std::vector<double> above, below;
};

Reference referenceOf(const FamilyWall& w)
{
    ContinuousBeam beam(w.distributions(), w.supports, w.H, kEI);
    Reference r{beam, 0, 0, beam.largestMoment(), beam.largestDeflection(), {}, {}};
    for (size_t j = 0; j < w.supports.size(); ++j) {
        r.Rlargest = std::max(r.Rlargest, std::fabs(beam.R()[j]));
        r.above.push_back(beam.Q(w.supports[j], false));
        r.below.push_back(beam.Q(w.supports[j], true));
        r.Qlargest = std::max({r.Qlargest, std::fabs(r.above.back()), std::fabs(r.below.back())});
    }
    return r;
}

double percent(double v, double exact, double scale) { return 100 * std::fabs(v - exact) / std::fabs(scale); }

Errors errorsOf(const FamilyWall& w, const Reference& ref, const Figures& f, int IT)
{
    Errors e;
    if (!f.ok)
        return e;
    e.ok = true;
    const ContinuousBeam& b = ref.beam;
    for (size_t j = 0; j < w.supports.size(); ++j) {
        e.Rself.push_back(percent(f.R[j], b.R()[j], b.R()[j]));
        e.Rwall.push_back(percent(f.R[j], b.R()[j], ref.Rlargest));
        e.border.push_back(onBorder(w.supports[j], w.H, IT));
        e.shear = std::max({e.shear, percent(f.above[j], ref.above[j], ref.Qlargest),
                            percent(f.below[j], ref.below[j], ref.Qlargest)});
    }
    e.R = f.R;
    // The largest values by magnitude, as an engineer designs for them,
    // whatever their sign.
    e.Mpeak = percent(std::fabs(f.Mpeak), std::fabs(ref.Mpeak), ref.Mpeak);
    e.MpeakValue = f.Mpeak;
    for (size_t i = 0; i < f.borders.size(); ++i) {
        // The border's own depth, not the stored one rounded to single
        // precision.
        const double z = w.H * double(i) / IT;
        e.Mborders = std::max(e.Mborders, percent(f.borders[i].second, b.M(z), ref.Mpeak));
        if (std::fabs(f.borders[i].second) > std::fabs(e.MtableValue))
            e.MtableValue = f.borders[i].second;
    }
    e.Mtable = percent(std::fabs(e.MtableValue), std::fabs(ref.Mpeak), ref.Mpeak);
    for (size_t i = 0; i < f.deflections.size(); ++i) {
        const double z = w.H * (double(i) + 0.5) / IT;
        e.wpoints = std::max(e.wpoints, percent(f.deflections[i].second, b.w(z), ref.wlargest));
        if (std::fabs(f.deflections[i].second) > std::fabs(e.wlargestValue))
            e.wlargestValue = f.deflections[i].second;
    }
    e.wlargest = percent(std::fabs(e.wlargestValue), std::fabs(ref.wlargest), ref.wlargest);
    return e;
}

std::string number(double v)
{
    char s[64];
    const auto r = std::to_chars(s, s + sizeof s, v);
    return std::string(s, r.ptr);
}

// ---------------------------------------------------------------- the measure

// The shortest span of a wall: the smallest of the lengths between
// neighbouring supports, from the head to the first support and from the
// last support to the foot [m]. The section loads stand at the mid-points,
// so what a span carries is off by a part of a section's load: the fewer
// sections in a span, the further its forces are off, and the shortest span
// is where they are off most. An engineer knows it before he calculates.
struct Span {
    double length;
    std::string between;
};

Span shortestSpan(const FamilyWall& w)
{
    char s[80];
    std::snprintf(s, sizeof s, "the head and the support at %.2f m", w.supports.front());
    Span span{w.supports.front(), s};
    for (size_t j = 0; j + 1 < w.supports.size(); ++j)
        if (const double d = w.supports[j + 1] - w.supports[j]; d < span.length) {
            std::snprintf(s, sizeof s, "the supports at %.2f and %.2f m", w.supports[j], w.supports[j + 1]);
            span = {d, s};
        }
    if (const double d = w.H - w.supports.back(); d < span.length) {
        std::snprintf(s, sizeof s, "the support at %.2f m and the foot", w.supports.back());
        span = {d, s};
    }
    return span;
}

// Sections of a wall of IT sections in a length [m].
double sectionsIn(double length, const FamilyWall& w, int IT) { return length * IT / w.H; }

// The measures compared for how well they order the errors: the one the
// note gives (sections in the shortest span) against the bare number of
// sections, the sections between the two closest supports (alone and with
// the length below the last support), and the shortest span shortened
// further to the nearest jump or kink of the pressure.
struct Measure {
    const char* name;
    std::function<double(const FamilyWall&, int)> of;
};

double closestSupports(const FamilyWall& w)
{
    double d = w.H;
    for (size_t j = 0; j + 1 < w.supports.size(); ++j)
        d = std::min(d, w.supports[j + 1] - w.supports[j]);
    return d;
}

double nearestPoint(const FamilyWall& w)
{
    double d = w.H;
    for (const std::vector<PressurePoint>& points : w.distributions())
        for (const PressurePoint& p : points)
            if (p.z > 0 && p.z < w.H)
                for (double z : w.supports)
                    d = std::min(d, std::fabs(z - p.z));
    return d;
}

const std::vector<Measure>& measures()
{
    static const std::vector<Measure> m = {
        {"sections of the wall", [](const FamilyWall&, int IT) { return double(IT); }},
        {"sections between the two closest supports",
         [](const FamilyWall& w, int IT) { return sectionsIn(closestSupports(w), w, IT); }},
        {"the same, or from the last support to the foot",
         [](const FamilyWall& w, int IT) {
             return sectionsIn(std::min(closestSupports(w), w.H - w.supports.back()), w, IT);
         }},
        {"sections in the shortest span (the note's)",
         [](const FamilyWall& w, int IT) { return sectionsIn(shortestSpan(w).length, w, IT); }},
        {"the same, or to a jump or kink beside a support",
         [](const FamilyWall& w, int IT) {
             return sectionsIn(std::min(shortestSpan(w).length, nearestPoint(w)), w, IT);
         }},
    };
    return m;
}

// ---------------------------------------------------------------- printing

// An error [%] as a column of 8: up to three decimals, 'b' behind a support
// force on a border, "failed" where the calculation refused the wall.
std::string cell(double err, bool ok, bool border = false)
{
    char s[32];
    if (!ok)
        std::snprintf(s, sizeof s, "%8s", "failed");
    else if (err >= 100)
        std::snprintf(s, sizeof s, "%7.1f%c", err, border ? 'b' : ' ');
    else
        std::snprintf(s, sizeof s, "%7.3f%c", err, border ? 'b' : ' ');
    return s;
}

void printWall(int n, const FamilyWall& w, const Reference& ref, const std::map<int, Errors>& at)
{
    std::printf("\n== W%d %s\n", n, w.title.c_str());
    std::printf("%-44s %11s", "errors [%] at sections", "beam theory");
    for (int IT : kDivisions)
        std::printf(" %7d", IT);
    std::printf("\n");
    auto line = [&](const std::string& name, double exact, const std::function<std::string(const Errors&)>& of) {
        if (std::isnan(exact))
            std::printf("%-44s %11s", name.c_str(), "");
        else
            std::printf("%-44s %11.4f", name.c_str(), exact);
        for (int IT : kDivisions)
            std::printf(" %s", of(at.at(IT)).c_str());
        std::printf("\n");
    };
    const Span span = shortestSpan(w);
    std::printf("%-44s %11s", ("sections in the shortest span, " + number(std::round(span.length * 1000) / 1000) +
                               " m").c_str(), "");
    for (int IT : kDivisions)
        std::printf(" %7.1f ", sectionsIn(span.length, w, IT));
    std::printf("\n  (between %s)\n", span.between.c_str());
    for (size_t j = 0; j < w.supports.size(); ++j) {
        char name[64];
        std::snprintf(name, sizeof name, "support force at %.3f m [kN/m] (%.0f %%)", w.supports[j],
                      100 * std::fabs(ref.beam.R()[j]) / ref.Rlargest);
        line(name, ref.beam.R()[j],
             [j](const Errors& e) { return cell(e.ok ? e.Rself[j] : 0, e.ok, e.ok && e.border[j]); });
        line("  against the wall's largest force", NAN,
             [j](const Errors& e) { return cell(e.ok ? e.Rwall[j] : 0, e.ok, e.ok && e.border[j]); });
    }
    line("shear at the supports, against the largest", ref.Qlargest,
         [](const Errors& e) { return cell(e.shear, e.ok); });
    line("largest moment [kNm/m] (page 1)", ref.Mpeak, [](const Errors& e) { return cell(e.Mpeak, e.ok); });
    line("moments at the borders, against the largest", NAN, [](const Errors& e) { return cell(e.Mborders, e.ok); });
    line("largest moment at a border (page 3)", NAN, [](const Errors& e) { return cell(e.Mtable, e.ok); });
    line("deflections [mm], against the largest", ref.wlargest, [](const Errors& e) { return cell(e.wpoints, e.ok); });
    line("largest deflection of the rows", NAN, [](const Errors& e) { return cell(e.wlargest, e.ok); });
}

// ---------------------------------------------------------------- worst errors

// The worst error of a kind among the cases of a row, and where it was.
struct Worst {
    double err = 0;
    std::string where;
};

// The columns of the summary; the smaller forces against themselves are
// kept for the list of where the worst lie only.
enum Column {
    ForceInside, ForceBorder, ForceOfLargest, Shear, Mpeak, Mborders, Mtable, Deflections, Wlargest, SmallForce,
    Columns
};
const int kPrinted = SmallForce;
const char* const kColumnHeads[kPrinted][2] = {
    {"force", "inside"},    {"force", "border"},   {"force", "of lgst"}, {"shear", "at supp"},
    {"largest", "moment"}, {"moments", "borders"}, {"largest", "at bord"}, {"deflect", "-ions"},
    {"largest", "deflect"},
};

// A row of a summary: the worst of each column among the calculations it
// holds, and how many walls the program refused at its counts (two
// supports in one field, a support in the two sections at either end).
struct Row {
    std::vector<Worst> worst = std::vector<Worst>(Columns);
    int cases = 0, refused = 0;
};

void keep(Worst& w, double err, const std::string& where)
{
    if (err > w.err) {
        w.err = err;
        w.where = where;
    }
}

void add(Row& row, int n, const FamilyWall& w, const Reference& ref, const Errors& e, int IT)
{
    if (!e.ok) {
        ++row.refused;
        return;
    }
    ++row.cases;
    std::vector<Worst>& t = row.worst;
    char wall[32];
    std::snprintf(wall, sizeof wall, "W%d, %d sections", n, IT);
    for (size_t j = 0; j < w.supports.size(); ++j) {
        char where[80];
        std::snprintf(where, sizeof where, "W%d at %.3f m (%.1f kN/m), %d sections", n, w.supports[j],
                      ref.beam.R()[j], IT);
        const bool large = std::fabs(ref.beam.R()[j]) >= ref.Rlargest / 10;
        if (large)
            keep(t[e.border[j] ? ForceBorder : ForceInside], e.Rself[j], where);
        else
            keep(t[SmallForce], e.Rself[j], where);
        keep(t[ForceOfLargest], e.Rwall[j], where);
    }
    keep(t[Shear], e.shear, wall);
    keep(t[Mpeak], e.Mpeak, wall);
    keep(t[Mborders], e.Mborders, wall);
    keep(t[Mtable], e.Mtable, wall);
    keep(t[Deflections], e.wpoints, wall);
    keep(t[Wlargest], e.wlargest, wall);
}

void printHeads(const char* first)
{
    std::printf("%-9s", first);
    for (const auto& head : kColumnHeads)
        std::printf(" %8s", head[0]);
    std::printf(" %7s\n%-9s", "calcu-", "");
    for (const auto& head : kColumnHeads)
        std::printf(" %8s", head[1]);
    std::printf(" %7s\n", "lations");
}

void printRow(const char* key, const Row& row)
{
    std::printf("%-9s", key);
    for (int c = 0; c < kPrinted; ++c)
        std::printf(" %s", cell(row.worst[size_t(c)].err, true).c_str());
    std::printf(" %7d", row.cases);
    if (row.refused > 0)
        std::printf("  (%d refused)", row.refused);
    std::printf("\n");
}

// Per section count.
void printTable(const char* title, const std::map<int, Row>& table)
{
    std::printf("\n-- %s\n", title);
    printHeads("sections");
    for (const auto& [IT, row] : table)
        printRow(std::to_string(IT).c_str(), row);
}

void printWhere(const char* title, const Row& row)
{
    std::printf("\nWhere the worst lies %s:\n", title);
    const char* const names[Columns] = {
        "force inside sections, of itself", "force on a border, of itself",        "force, of the wall's largest",
        "shear at a support",               "largest moment (page 1)",             "moment at a border",
        "largest moment at a border (page 3)", "deflection at a mid-point",        "largest deflection of the rows",
        "force under a tenth, of itself",
    };
    for (int c = 0; c < Columns; ++c)
        std::printf("  %-36s %8.3f %%  %s\n", names[c], row.worst[size_t(c)].err, row.worst[size_t(c)].where.c_str());
}

// ---------------------------------------------------------------- by the measure

// The rows of the note's table: the calculations with at least so many
// sections in the shortest span, of 20 to 1,000 sections (10,000 are left
// out: there the rounding of the levels to single precision outweighs
// what the finer sections gain).
const std::vector<double> kAtLeast = {0, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};
const int kMostCounted = 1000;

std::string atLeast(double least)
{
    char key[16];
    std::snprintf(key, sizeof key, "%g", least);
    return least > 0 ? key : "any";
}

double noteMeasure(const FamilyWall& w, int IT) { return sectionsIn(shortestSpan(w).length, w, IT); }

void collectByMeasure(std::map<double, Row>& table, int n, const FamilyWall& w, const Reference& ref,
                      const std::map<int, Errors>& at)
{
    for (int IT : kDivisions) {
        if (IT > kMostCounted)
            continue;
        for (double least : kAtLeast)
            if (noteMeasure(w, IT) >= least)
                add(table[least], n, w, ref, at.at(IT), IT);
    }
}

void printByMeasure(const std::map<double, Row>& table)
{
    std::printf("\n-- by the sections in the shortest span, 20 to 1,000 sections\n");
    printHeads("at least");
    for (double least : kAtLeast) {
        if (table.count(least))
            printRow(atLeast(least).c_str(), table.at(least));
    }
}

// How well a measure orders the errors: where an error goes with the square
// of the section height (with the height itself for the largest deflection
// of the rows, which misses the end beyond the last mid-point), the error
// times the measure squared (times the measure) is the same on every wall
// if the measure is what the error depends on. Per wall the largest of it
// at 100 to 500 sections; printed the largest among the walls against the
// median: how much worse than a typical wall the worst wall is, at the same
// value of the measure.
const int kSpreadColumns = 6;
const char* const kSpreadHeads[kSpreadColumns] = {"forces", "of lgst", "lgst M", "moments", "deflect", "lgst def"};

std::array<double, kSpreadColumns> scaled(const Errors& e, const Reference& ref, double m)
{
    double forces = 0, ofLargest = 0;
    for (size_t j = 0; j < e.Rself.size(); ++j) {
        if (std::fabs(ref.beam.R()[j]) >= ref.Rlargest / 10)
            forces = std::max(forces, e.Rself[j]);
        ofLargest = std::max(ofLargest, e.Rwall[j]);
    }
    const double m2 = m * m;
    return {forces * m2, ofLargest * m2, e.Mpeak * m2, e.Mborders * m2, e.wpoints * m2, e.wlargest * m};
}

void printSpread(const std::vector<FamilyWall>& walls, const std::vector<Reference>& refs,
                 const std::vector<std::map<int, Errors>>& errors)
{
    std::printf("\nHow well each measure orders the errors: per wall the largest error at 100 to 500 sections\n"
                "times the measure squared (the largest deflection of the rows: times the measure); the largest of\n"
                "that among the walls against the median, the smaller the better the measure tells the walls apart.\n");
    std::printf("%-50s", "measure");
    for (const char* head : kSpreadHeads)
        std::printf(" %8s", head);
    std::printf("\n");
    for (const Measure& measure : measures()) {
        std::vector<std::array<double, kSpreadColumns>> perWall;
        for (size_t n = 0; n < walls.size(); ++n) {
            std::array<double, kSpreadColumns> worst{};
            for (int IT : {100, 200, 400, 500}) {
                const Errors& e = errors[n].at(IT);
                if (!e.ok)
                    continue;
                const auto v = scaled(e, refs[n], measure.of(walls[n], IT));
                for (int c = 0; c < kSpreadColumns; ++c)
                    worst[size_t(c)] = std::max(worst[size_t(c)], v[size_t(c)]);
            }
            perWall.push_back(worst);
        }
        std::printf("%-50s", measure.name);
        for (int c = 0; c < kSpreadColumns; ++c) {
            std::vector<double> v;
            for (const auto& w : perWall)
                v.push_back(w[size_t(c)]);
            std::sort(v.begin(), v.end());
            std::printf(" %8.1f", v.back() / v[v.size() / 2]);
        }
        std::printf("\n");
    }
}

// ---------------------------------------------------------------- doubling

// What calculating again with twice the sections tells: for each value an
// engineer reads (the support forces, the largest moment of page 1 and of
// page 3, the largest deflection), how far the result with twice the
// sections is off beyond the change between the two counts, in % of the
// value's scale.
struct Doubling {
    int cases = 0, beyond = 0;  // values compared; those whose error at 2n exceeds the change
    double excess = 0;          // largest error at 2n less the change
    std::string where;
};

const int kKinds = 5;
const char* const kKindNames[kKinds] = {
    "support forces (a tenth or more), of themselves", "support forces, of the wall's largest",
    "largest moment (page 1)", "largest moment at a border (page 3)", "largest deflection of the rows",
};

// The doublings of one wall, each with the sections in the shortest span
// at the smaller count.
struct DoublingCase {
    std::pair<int, int> pair;
    double measure;
    int kind;
    double change, err;
    std::string where;
};

std::vector<DoublingCase> doublings(int n, const FamilyWall& w, const Reference& ref,
                                    const std::map<int, Errors>& at)
{
    std::vector<DoublingCase> out;
    for (const auto& pair : kDoublings) {
        const Errors &a = at.at(pair.first), &b = at.at(pair.second);
        if (!a.ok || !b.ok)
            continue;
        const double m = noteMeasure(w, pair.first);
        auto check = [&](int kind, double va, double vb, double exact, double scale, const std::string& where) {
            out.push_back({pair, m, kind, percent(va, vb, scale), percent(vb, exact, scale), where});
        };
        for (size_t j = 0; j < w.supports.size(); ++j) {
            char where[48];
            std::snprintf(where, sizeof where, "W%d at %.3f m", n, w.supports[j]);
            const double R = ref.beam.R()[j];
            if (std::fabs(R) >= ref.Rlargest / 10)
                check(0, a.R[j], b.R[j], R, R, where);
            check(1, a.R[j], b.R[j], R, ref.Rlargest, where);
        }
        const std::string wall = "W" + std::to_string(n);
        const double M = std::fabs(ref.Mpeak), wl = std::fabs(ref.wlargest);
        check(2, std::fabs(a.MpeakValue), std::fabs(b.MpeakValue), M, M, wall);
        check(3, std::fabs(a.MtableValue), std::fabs(b.MtableValue), M, M, wall);
        check(4, std::fabs(a.wlargestValue), std::fabs(b.wlargestValue), wl, wl, wall);
    }
    return out;
}

void count(Doubling& d, const DoublingCase& c)
{
    ++d.cases;
    if (c.err > c.change)
        ++d.beyond;
    if (c.err - c.change > d.excess) {
        d.excess = c.err - c.change;
        char where[96];
        std::snprintf(where, sizeof where, "%s, %d and %d", c.where.c_str(), c.pair.first, c.pair.second);
        d.where = where;
    }
}

void printDoublings(const std::vector<DoublingCase>& cases)
{
    std::printf("\nCalculated again with twice the sections: how often the error at twice the sections exceeds the\n"
                "change between the two counts, and by how much at most [%% of the value's scale]\n");
    std::printf("%-11s %-52s %6s %10s %8s  %s\n", "sections", "value", "cases", "err > chg", "excess", "worst at");
    for (const auto& pair : kDoublings)
        for (int kind = 0; kind < kKinds; ++kind) {
            Doubling d;
            for (const DoublingCase& c : cases)
                if (c.pair == pair && c.kind == kind)
                    count(d, c);
            char counts[24];
            std::snprintf(counts, sizeof counts, "%d, %d", pair.first, pair.second);
            std::printf("%-11s %-52s %6d %10d %8.3f  %s\n", counts, kKindNames[kind], d.cases, d.beyond, d.excess,
                        d.where.c_str());
        }
    for (const int from : {20, 100}) {
        std::printf("\nThe largest excess by the sections in the shortest span at the smaller count, from %d\n"
                    "sections on (in brackets: how often the error exceeded the change, of how many):\n",
                    from);
        std::printf("%-9s", "at least");
        for (const char* head : {"forces", "of lgst", "lgst M", "M at bord", "lgst def"})
            std::printf(" %18s", head);
        std::printf("\n");
        for (double least : kAtLeast) {
            std::printf("%-9s", atLeast(least).c_str());
            for (int kind = 0; kind < kKinds; ++kind) {
                Doubling d;
                for (const DoublingCase& c : cases)
                    if (c.pair.first >= from && c.measure >= least && c.kind == kind)
                        count(d, c);
                char cell[32];
                std::snprintf(cell, sizeof cell, "%.3f (%d/%d)", d.excess, d.beyond, d.cases);
                std::printf(" %18s", cell);
            }
            std::printf("\n");
        }
    }
}

}  // namespace

int divisionStudy()
{
    const std::vector<FamilyWall> walls = wallFamily();
    std::printf("Given loads on several supports: the walls below calculated with 20 to 10,000 sections against\n"
                "beam theory (the continuous beam under the entered pressures, in closed form by this bench's own\n"
                "reference, not by the program's routines). Errors in %%: a support force against itself and\n"
                "against the wall's largest force ('b': the support lies on a border at that count), the shear\n"
                "force just above and below the supports against the largest there, the largest moment along the\n"
                "wall (page 1, by statics from the stored section loads and support forces) against itself, the\n"
                "moments at the borders (page 3) against the largest moment, the largest of them against it, the\n"
                "deflections at the mid-points against the largest deflection, and the largest of them against it.\n"
                "The shortest span: the smallest of the lengths between neighbouring supports, from the head to\n"
                "the first support and from the last support to the foot.\n");
    std::vector<Reference> refs;
    for (const FamilyWall& w : walls)
        refs.push_back(referenceOf(w));
    for (size_t n = 0; n < walls.size(); ++n) {
        if (walls[n].scriptForces.empty())
            continue;
        double d = 0;
        for (size_t j = 0; j < walls[n].supports.size(); ++j)
            d = std::max(d, percent(refs[n].beam.R()[j], walls[n].scriptForces[j], walls[n].scriptForces[j]));
        std::printf("W%zu: beam theory's forces against wall_accuracy.py's: largest difference %.1e %%\n", n + 1, d);
    }

    std::map<int, Row> real, smooth, all;
    std::map<double, Row> byMeasure;
    std::vector<std::map<int, Errors>> errors;
    std::vector<DoublingCase> doubled;
    for (size_t n = 0; n < walls.size(); ++n) {
        const FamilyWall& w = walls[n];
        std::map<int, Errors> at;
        for (int IT : kDivisions)
            at[IT] = errorsOf(w, refs[n], calculate(w, IT), IT);
        printWall(int(n) + 1, w, refs[n], at);
        for (int IT : kDivisions) {
            add((w.smooth ? smooth : real)[IT], int(n) + 1, w, refs[n], at.at(IT), IT);
            add(all[IT], int(n) + 1, w, refs[n], at.at(IT), IT);
        }
        collectByMeasure(byMeasure, int(n) + 1, w, refs[n], at);
        const std::vector<DoublingCase> d = doublings(int(n) + 1, w, refs[n], at);
        doubled.insert(doubled.end(), d.begin(), d.end());
        errors.push_back(std::move(at));
    }

    std::printf("\nLargest errors against beam theory [%%]: support forces of at least a tenth of the wall's\n"
                "largest against themselves, inside sections and on borders; every force against the wall's\n"
                "largest; then as in the walls' tables (the largest moment and the largest deflection by\n"
                "magnitude). Walls the program refused at a count (two supports in one field, a support in the\n"
                "two sections at either end) are left out of that count.\n");
    printTable("walls with layers, water and a pit (jumps and kinks)", real);
    printTable("smooth pressures (the twins and the earlier study's walls)", smooth);
    printTable("all walls, per section count", all);
    printByMeasure(byMeasure);
    printSpread(walls, refs, errors);
    for (double least : {6.0, 12.0, 24.0}) {
        char title[64];
        std::snprintf(title, sizeof title, "with at least %g sections in the shortest span", least);
        printWhere(title, byMeasure.at(least));
    }
    printWhere("at 100 sections", all.at(100));
    printDoublings(doubled);
    return 0;
}

int printFamilyWalls()
{
    for (const FamilyWall& w : wallFamily()) {
        const Reference ref = referenceOf(w);
        std::string s = "wall " + w.title + "\nlength " + number(w.H) + "\nsupports";
        for (double z : w.supports)
            s += " " + number(z);
        s += "\n";
        const std::vector<PressurePoint>* earth[] = {&w.earthLeft, &w.earthRight};
        const std::vector<PressurePoint>* water[] = {&w.waterLeft, &w.waterRight};
        for (int side = 1; side <= 2; ++side) {
            for (const PressurePoint& p : *earth[side - 1])
                s += "earth " + std::to_string(side) + " " + number(p.z) + " " + number(p.above) + " " +
                     number(p.below) + "\n";
            for (const PressurePoint& p : *water[side - 1])
                s += "water " + std::to_string(side) + " " + number(p.z) + " " + number(p.above) + "\n";
        }
        for (size_t j = 0; j < w.supports.size(); ++j)
            s += "R " + number(w.supports[j]) + " " + number(ref.beam.R()[j]) + "\n";
        const int IT = 20;
        for (int i = 0; i <= IT; ++i) {
            const double z = w.H * i / IT;
            s += "M " + number(z) + " " + number(ref.beam.M(z)) + "\n";
        }
        for (int i = 0; i < IT; ++i) {
            const double z = w.H * (i + 0.5) / IT;
            s += "w " + number(z) + " " + number(ref.beam.w(z)) + "\n";
        }
        s += "Mmax " + number(ref.Mpeak) + "\nend\n";
        std::fputs(s.c_str(), stdout);
    }
    return 0;
}

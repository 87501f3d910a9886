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

// The worst error of a kind at each section count, and where it was.
struct Worst {
    double err = 0;
    std::string where;
    bool failed = false;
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

using Table = std::map<int, std::vector<Worst>>;  // by section count, a Worst per column

void keep(Worst& w, double err, const std::string& where)
{
    if (err > w.err) {
        w.err = err;
        w.where = where;
    }
}

void collect(Table& table, int n, const FamilyWall& w, const Reference& ref, const std::map<int, Errors>& at)
{
    for (int IT : kDivisions) {
        std::vector<Worst>& t = table[IT];
        t.resize(Columns);
        const Errors& e = at.at(IT);
        const std::string wall = "W" + std::to_string(n);
        if (!e.ok) {
            for (Worst& c : t)
                c.failed = true;
            continue;
        }
        for (size_t j = 0; j < w.supports.size(); ++j) {
            char where[48];
            std::snprintf(where, sizeof where, "W%d at %.3f m (%.1f kN/m)", n, w.supports[j], ref.beam.R()[j]);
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
}

void printTable(const char* title, const Table& table)
{
    std::printf("\n-- %s\n%-9s", title, "sections");
    for (const auto& head : kColumnHeads)
        std::printf(" %8s", head[0]);
    std::printf("\n%-9s", "");
    for (const auto& head : kColumnHeads)
        std::printf(" %8s", head[1]);
    std::printf("\n");
    for (int IT : kDivisions) {
        std::printf("%-9d", IT);
        for (int c = 0; c < kPrinted; ++c) {
            const Worst& w = table.at(IT)[size_t(c)];
            std::printf(" %s", w.failed ? "  failed" : cell(w.err, true).c_str());
        }
        std::printf("\n");
    }
}

void printWhere(const Table& table, int IT)
{
    std::printf("\nWhere the worst of all walls lies at %d sections:\n", IT);
    const char* const names[Columns] = {
        "force inside sections, of itself", "force on a border, of itself",        "force, of the wall's largest",
        "shear at a support",               "largest moment (page 1)",             "moment at a border",
        "largest moment at a border (page 3)", "deflection at a mid-point",        "largest deflection of the rows",
        "force under a tenth, of itself",
    };
    for (int c = 0; c < Columns; ++c)
        std::printf("  %-36s %8.3f %%  %s\n", names[c], table.at(IT)[size_t(c)].err,
                    table.at(IT)[size_t(c)].where.c_str());
}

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

void doubling(std::map<std::pair<int, int>, std::map<std::string, Doubling>>& out, int n, const FamilyWall& w,
              const Reference& ref, const std::map<int, Errors>& at)
{
    for (const auto& pair : kDoublings) {
        const Errors &a = at.at(pair.first), &b = at.at(pair.second);
        if (!a.ok || !b.ok)
            continue;
        auto check = [&](const std::string& kind, double va, double vb, double exact, double scale,
                         const std::string& where) {
            Doubling& d = out[pair][kind];
            ++d.cases;
            const double change = percent(va, vb, scale), err = percent(vb, exact, scale);
            if (err > change)
                ++d.beyond;
            if (err - change > d.excess) {
                d.excess = err - change;
                d.where = where;
            }
        };
        for (size_t j = 0; j < w.supports.size(); ++j) {
            char where[48];
            std::snprintf(where, sizeof where, "W%d at %.3f m", n, w.supports[j]);
            const double R = ref.beam.R()[j];
            if (std::fabs(R) >= ref.Rlargest / 10)
                check("1 support forces (a tenth or more), of themselves", a.R[j], b.R[j], R, R, where);
            check("2 support forces, of the wall's largest", a.R[j], b.R[j], R, ref.Rlargest, where);
        }
        const std::string wall = "W" + std::to_string(n);
        const double M = std::fabs(ref.Mpeak), wl = std::fabs(ref.wlargest);
        check("3 largest moment (page 1)", std::fabs(a.MpeakValue), std::fabs(b.MpeakValue), M, M, wall);
        check("4 largest moment at a border (page 3)", std::fabs(a.MtableValue), std::fabs(b.MtableValue), M, M,
              wall);
        check("5 largest deflection of the rows", std::fabs(a.wlargestValue), std::fabs(b.wlargestValue), wl, wl,
              wall);
    }
}

std::string number(double v)
{
    char s[64];
    const auto r = std::to_chars(s, s + sizeof s, v);
    return std::string(s, r.ptr);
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
                "deflections at the mid-points against the largest deflection, and the largest of them against it.\n");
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

    Table real, smooth, all;
    std::map<std::pair<int, int>, std::map<std::string, Doubling>> doublings;
    for (size_t n = 0; n < walls.size(); ++n) {
        std::map<int, Errors> at;
        for (int IT : kDivisions)
            at[IT] = errorsOf(walls[n], refs[n], calculate(walls[n], IT), IT);
        printWall(int(n) + 1, walls[n], refs[n], at);
        collect(walls[n].smooth ? smooth : real, int(n) + 1, walls[n], refs[n], at);
        collect(all, int(n) + 1, walls[n], refs[n], at);
        doubling(doublings, int(n) + 1, walls[n], refs[n], at);
    }

    std::printf("\nLargest errors against beam theory [%%] per section count: support forces of at least a tenth\n"
                "of the wall's largest against themselves, inside sections and on borders; every force against the\n"
                "wall's largest; then as in the walls' tables (the largest moment and the largest deflection by\n"
                "magnitude).\n");
    printTable("walls with layers, water and a pit (jumps and kinks)", real);
    printTable("smooth pressures (the twins and the earlier study's walls)", smooth);
    printTable("all walls", all);
    printWhere(all, 20);
    printWhere(all, 100);

    std::printf("\nCalculated again with twice the sections: how often the error at twice the sections exceeds the\n"
                "change between the two counts, and by how much at most [%% of the value's scale]\n");
    std::printf("%-11s %-52s %6s %10s %8s  %s\n", "sections", "value", "cases", "err > chg", "excess", "worst at");
    for (const auto& [pair, kinds] : doublings)
        for (const auto& [kind, d] : kinds) {
            char counts[24];
            std::snprintf(counts, sizeof counts, "%d, %d", pair.first, pair.second);
            std::printf("%-11s %-52s %6d %10d %8.3f  %s\n", counts, kind.c_str() + 2, d.cases, d.beyond, d.excess,
                        d.where.c_str());
        }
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

// Where the calculation places supports that stand on section borders (or
// at section mid-points): a corpus of data sets of the kinds an engineer
// enters, with supports at round depths on walls cut into 10 to 1,000
// sections, so that many of them stand on a border of some sectioning.
//
//   bench_placement OUT        calculates the corpus, writes its rows to OUT
//
// Each data set is written out with the calculation's answer (calculated,
// or refused with the first line of its message) and its result rows: the
// supports' forces and sections (A6), shear force and moment at the borders
// or nodes (A7), node loads (A4, A5), displacements (A8) and the wall foot
// (A1). The same program built from two versions of the calculation writes
// two files that bench/placement/compare.py compares, data set by data set.
// Prints the number of data sets of each kind and the time taken.
//
// The corpus:
//   displacement-dependent loads: a 10 m wall dug on the right to 2, 3.5
//     and 4.5 m in steps 1 to 3, a strut ("nur K") and an anchor ("P und
//     K", 40 kN/m) or a held support ("nur u"), at depths of 1 to 3.5 m in
//     steps of 0.05 to 0.5 m, one removed in step 3 in every other data
//     set;
//   given loads on several supports: the same wall's pressures, supports at
//     round depths, sections of equal height;
//   given loads on one support (no degree of fixity): a support at round
//     depths, sections of equal height and strips.
#include "MessageService.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "Schema.h"
#include "clsBERECHNEN.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every box answered with OK, the first line of the last one kept.
class Boxes final : public MessageService {
public:
    QString first;
    int show(const MessageRequest& r) override
    {
        if (first.isEmpty())
            first = r.text.section(QLatin1Char('\n'), 0, 0);
        return vb::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

void exec(const ConnectionPtr& c, const QString& sql, const QList<Variant>& v = {}) { c->execute(sql, v); }

const int kSections[] = {10, 16, 20, 25, 32, 40, 50, 64, 80, 100, 125, 160, 200, 250, 400, 500, 1000};

struct Support {
    int I0, I1, K, UPK;
    double Z, P, U;
};

void method2(const ConnectionPtr& c, int IT, const std::vector<Support>& supports)
{
    exec(c, "INSERT INTO E2 (ID, BVERF, STPA, E, IT, Z, EPS, IZ, V, W, NMAX, L) VALUES (1, 2, 1, 60, ?, 0, 1e-5, 3, "
            "0, 0, 200, 10)",
         {Variant(int32_t(IT))});
    exec(c, "INSERT INTO E5 (ID, BNR, GAO, GAU, C, PH, KAGA, KAV, KAC, KPGA, KPV, KPC, BA, CA, BP, CP, USAF, USPF) "
            "VALUES (1, 0, 18, 10, 0, 30, 0.3, 0, 0, 3, 0, 0, 2, 1, 2, 1, 0.002, 0.03)");
    const double dig[] = {0, 2.0, 3.5, 4.5};
    exec(c, "INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, 0, 1, 0, 0, 0)");
    for (int t = 0; t <= 3; ++t)
        exec(c, "INSERT INTO E4 (ID, I0, K, I1, BNR, Z) VALUES (1, ?, 2, 0, 0, ?)",
             {Variant(int32_t(t)), Variant(dig[t])});
    for (const Support& s : supports)
        exec(c, "INSERT INTO E3 (ID, I0, I1, K, UPK, Z, U, P, KK, KKZ) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(int32_t(s.I0)), Variant(int32_t(s.I1)), Variant(int32_t(s.K)), Variant(int32_t(s.UPK)),
              Variant(s.Z), Variant(s.U), Variant(s.P), Variant(s.UPK >= 1 && s.UPK <= 3 ? -15000.0 : 0.0),
              Variant(s.UPK >= 1 && s.UPK <= 3 ? -15000.0 : 0.0)});
}

// Given loads: the active pressure behind (left, negative) and the passive
// in front below the pit floor at 4 m (right), as entered distributions.
void method0(const ConnectionPtr& c, int STPA, int IT, double DEZMAX, const std::vector<double>& supports)
{
    exec(c, "INSERT INTO E2 (ID, BVERF, STPA, KA, E, IT, DEZMAX, Z, EPS, NMAX, L) VALUES (1, 0, ?, NULL, 100, ?, ?, 0, "
            "0.001, 30, 10)",
         {Variant(int32_t(STPA)), Variant(int32_t(IT)), Variant(DEZMAX)});
    const struct Point {
        int K, I1;
        double Z, h;
    } points[] = {{1, 0, 0, 0}, {1, 1, 10, -60}, {2, 0, 0, 0}, {2, 1, 4, 0}, {2, 2, 10, 180}};
    for (const Point& p : points)
        for (int o : {0, 1})
            exec(c, "INSERT INTO E6 (ID, K, I1, OUEG, Z, EEGH, EEGV) VALUES (1, ?, ?, ?, ?, ?, 0)",
                 {Variant(int32_t(p.K)), Variant(int32_t(p.I1)), Variant(int32_t(o)), Variant(p.Z), Variant(p.h)});
    for (size_t j = 0; j < supports.size(); ++j)
        exec(c, "INSERT INTO E3 (ID, I0, I1, Z, U) VALUES (1, 0, ?, ?, 0)",
             {Variant(int32_t(j)), Variant(supports[j])});
}

void clear(const ConnectionPtr& c)
{
    for (const char* t : {"E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "A2", "A3", "A4", "A5", "A6",
                          "A7", "A8", "A9_1", "A9_2", "A10", "A11"})
        exec(c, QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    exec(c, "UPDATE A1 SET WL=NULL");
}

// The rows of data set 1, in key order.
void dump(const ConnectionPtr& c, QTextStream& out)
{
    const struct {
        const char* table;
        const char* columns;
        const char* order;
    } tables[] = {{"A1", "WL", "ID"},
                  {"A6", "I0, I1, K, I2, P, SP", "I0, I1"},
                  {"A7", "I0, I1, ZP, Q, M", "I0, I1"},
                  {"A4", "I0, I1, ZP, PRH", "I0, I1"},
                  {"A5", "I1, ZP, PRH", "I1"},
                  {"A8", "I0, I1, F", "I0, I1"}};
    for (const auto& t : tables) {
        Recordset rs = Recordset::open(c, QStringLiteral("SELECT %1 FROM [%2] WHERE ID=1 ORDER BY %3")
                                              .arg(QLatin1String(t.columns), QLatin1String(t.table),
                                                   QLatin1String(t.order)));
        const int n = rs.fieldCount();
        if (rs.recordCount() > 0) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                out << t.table;
                for (int f = 0; f < n; ++f) {
                    const Variant v = rs.value(f);
                    out << ' ' << (v.isNull() || v.isEmpty() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 9));
                }
                out << '\n';
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_placement OUT\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    QTemporaryDir dir;
    ConnectionPtr c = Schema::createDatabase(dir.filePath("TRAVENNA.mdb"), Schema::File::Project);
    OpenConnections::current().cnnX = c;
    Boxes boxes;
    MessageService::install(&boxes);
    exec(c, "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P', 1)");
    exec(c, "INSERT INTO A1 (ID, BONEU) VALUES (1, 1)");

    int count[3] = {0, 0, 0}, refused[3] = {0, 0, 0};
    auto calculate = [&](int method, const QString& name, const std::function<void()>& write) {
        clear(c);
        c->begin();
        write();
        c->commit();
        boxes.first.clear();
        clsBERECHNEN calculation;
        const bool ok = calculation.BERECHNUNG();
        ++count[method];
        refused[method] += ok ? 0 : 1;
        out << "DS " << method << ' ' << name << " | " << (ok ? QStringLiteral("calculated") : QStringLiteral("refused"))
            << " | " << boxes.first << '\n';
        dump(c, out);
    };

    QElapsedTimer timer;
    timer.start();
    const double depths[] = {1.0, 1.05, 1.1, 1.2, 1.25, 1.3, 1.4, 1.5, 1.6, 1.75, 1.8, 2.0, 2.25, 2.4, 2.5, 2.6, 2.75, 2.8, 3.0};
    const double apart[] = {0.05, 0.2, 0.5, 1.0};
    for (int IT : kSections) {
        for (size_t a = 0; a < std::size(depths); ++a) {
            const double z1 = depths[a];
            // A strut alone, removed in step 3 in every other data set.
            calculate(2, QStringLiteral("IT %1 strut %2").arg(IT).arg(z1), [&] {
                std::vector<Support> s = {{1, 0, 0, 3, z1, 0, 0}};
                if (a % 2)
                    s.push_back({3, 0, 0, 0, z1, 0, 0});
                method2(c, IT, s);
            });
            // A strut and an anchor below it, or a held support above it.
            for (double d : apart) {
                const double z2 = z1 + d;
                calculate(2, QStringLiteral("IT %1 strut %2 anchor %3").arg(IT).arg(z1).arg(z2), [&] {
                    std::vector<Support> s = {{1, 0, 0, 3, z1, 0, 0}, {2, 0, 1, 2, z2, 40, 0}};
                    if (a % 2)
                        s.push_back({3, 0, 0, 0, z1, 0, 0});
                    method2(c, IT, s);
                });
                calculate(2, QStringLiteral("IT %1 held %2 strut %3").arg(IT).arg(z1).arg(z2), [&] {
                    method2(c, IT, {{1, 0, 0, 4, z1, 0, 0}, {2, 0, 1, 3, z2, 0, 0}});
                });
            }
            // Given loads on several supports.
            for (double z2 : {5.0, 6.0, 7.0, 7.5}) {
                calculate(0, QStringLiteral("IT %1 supports %2 %3").arg(IT).arg(z1).arg(z2),
                          [&] { method0(c, 1, IT, 0.1, {z1, z2}); });
            }
            calculate(0, QStringLiteral("IT %1 supports %2 %3").arg(IT).arg(z1).arg(z1 + 0.05),
                      [&] { method0(c, 1, IT, 0.1, {z1, z1 + 0.05, 7.0}); });
            // Given loads on one support.
            calculate(1, QStringLiteral("IT %1 support %2").arg(IT).arg(z1), [&] { method0(c, 1, IT, 0.1, {z1}); });
        }
    }
    for (double DEZMAX : {0.1, 0.2, 0.25, 0.5}) {
        for (double z1 : depths)
            calculate(1, QStringLiteral("strips %1 support %2").arg(DEZMAX).arg(z1),
                      [&] { method0(c, 0, 10, DEZMAX, {z1}); });
    }
    out.flush();
    MessageService::install(nullptr);
    ProgramSettings::reset();
    std::printf("displacement-dependent loads: %d data sets, %d refused\n", count[2], refused[2]);
    std::printf("given loads, several supports: %d data sets, %d refused\n", count[0], refused[0]);
    std::printf("given loads, one support:      %d data sets, %d refused\n", count[1], refused[1]);
    std::printf("time: %.1f s\n", timer.elapsed() / 1000.0);
    return 0;
}

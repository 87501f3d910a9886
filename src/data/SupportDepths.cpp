/*
 * Checks the support rows of the displacement-dependent method for two faults and words each
 * finding in the program's language. Both checks take their own copy of the rows, sort it by
 * support number, time step and running number, and walk it once. movedSupports keeps, for the
 * support in force, the row that set it, whether it was already reported and the step whose row
 * removes it. repeatedSupports pairs every further row of one support and step with the first. The
 * two text functions fill one finding each into its message, with depths written through
 * vb::singleText.
 */
#include "SupportDepths.h"

#include "ProgramSettings.h"
#include "Variant.h"

#include <algorithm>
#include <map>

namespace supportdepths {

namespace {

// The rows of each support, step by step, in the order the calculation
// reads them.
void sortBySupport(std::vector<Row>& rows)
{
    // The stable sort keeps rows that agree on number, step and running number in input order, so
    // the first of them is the one the input lists first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.number != b.number ? a.number < b.number
               : a.step != b.step   ? a.step < b.step
                                    : a.running < b.running;
    });
}

}  // namespace

std::vector<Moved> movedSupports(std::vector<Row> rows)
{
    sortBySupport(rows);
    std::vector<Moved> out;
    bool alive = false, reported = false;
    int endStep = -1;  // the step whose row removes the support in force
    Row set;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // With rows (3, step 1), (3, step 1), (3, step 2), the second row is not first of its step
        // and is skipped, so only the first row of each step counts.
        const bool firstOfSupport = r == 0 || rows[r - 1].number != row.number;
        const bool firstOfStep = firstOfSupport || rows[r - 1].step != row.step;
        // A new support number starts out not in force, whatever the previous number's state was.
        if (firstOfSupport)
            alive = false;
        // Of several rows of one step the calculation reads the first.
        if (!firstOfStep)
            continue;
        // Removed in an earlier step: a later row sets a new support.
        if (alive && endStep >= 0 && row.step > endStep)
            alive = false;
        // A row that finds the support not in force sets it unless its kind is 0. A removal of a
        // support that stands nowhere sets nothing and is passed over.
        if (!alive) {
            if (row.kind != 0) {
                alive = true;
                reported = false;
                endStep = -1;
                set = row;
            }
            continue;
        }
        // Depths are compared as stored floats, and only the first differing row after a setting
        // is reported. Example: set at z = 3.0 in step 1 and given z = 3.5 in step 2 gives one
        // Moved with removal false. A removal at z = 3.5 in step 3 is then not reported again.
        if (row.z != set.z && !reported) {
            out.push_back({set, row, row.kind == 0});
            reported = true;
        }
        // From the step after the removal, the next row of this number sets a new support. In the
        // example, a kind-1 row at z = 5 in step 4 starts a fresh one.
        if (row.kind == 0)
            endStep = row.step;
    }
    return out;
}

std::vector<Repeated> repeatedSupports(std::vector<Row> rows)
{
    sortBySupport(rows);
    std::vector<Repeated> out;
    size_t first = 0;
    // first is the index of the first row of the current number and step. Each row that still
    // matches it is reported paired with that row.
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].number != rows[first].number || rows[r].step != rows[first].step)
            first = r;
        else
            out.push_back({rows[first], rows[r]});
    }
    return out;
}

QString repeatedText(const Repeated& r)
{
    // The placeholders are: %1 support, %2 step, %3 and %4 the first row's running number and
    // depth, %5 and %6 the repeated row's.
    return inProgramLanguage(
               QStringLiteral("Die Stütze %1 steht im Zeitschritt %2 schon in der Zeile mit der Lfd. Nr. %3 (z = %4 m); "
                              "diese Zeile (Lfd. Nr. %5, z = %6 m) gibt dieselbe St. Nr. im selben Zeitschritt noch "
                              "einmal an. Die Berechnung liest je Stütze und Zeitschritt nur die erste Zeile: Was diese "
                              "Zeile angibt, wirkte nirgends. Geben Sie je Stütze und Zeitschritt eine Zeile an; eine "
                              "weitere Stütze erhält eine andere St. Nr."),
               QStringLiteral("support %1 is given in time step %2 already in the row with Lfd. Nr. %3 (z = %4 m); "
                              "this row (Lfd. Nr. %5, z = %6 m) gives the same St. Nr. again in the same time step. "
                              "The calculation reads only the first row of a support in a time step: what this row "
                              "gives would act nowhere. Give one row per support and time step; another support takes "
                              "another St. Nr."))
        .arg(r.first.number)
        .arg(r.first.step)
        .arg(r.first.running)
        .arg(vb::singleText(r.first.z))
        .arg(r.again.running)
        .arg(vb::singleText(r.again.z));
}

QString movedText(const Moved& m)
{
    const QString was = vb::singleText(m.set.z), now = vb::singleText(m.moved.z);
    // Both languages use %4 for the depth, so the English order of the markers does not change
    // which value fills them.
    const QString since =
        inProgramLanguage(QStringLiteral("Die Stütze %1 steht seit dem Zeitschritt %2 (Lfd. Nr. %3) in z = %4 m; "),
                          QStringLiteral("support %1 stands at z = %4 m from time step %2 (Lfd. Nr. %3) on; "))
            .arg(m.set.number)
            .arg(m.set.step)
            .arg(m.set.running)
            .arg(was);
    if (m.removal) {
        return since
               + inProgramLanguage(QStringLiteral("diese Zeile baut sie in z = %1 m aus. Eine Stütze wird dort "
                                                  "ausgebaut, wo sie steht: Ihre Kraft wirkt nach dem Ausbau dort, wo "
                                                  "die Zeile sie ausbaut. Geben Sie z = %2 m an."),
                                   QStringLiteral("this row removes it at z = %1 m. A support is removed where it "
                                                  "stands: its force acts after the removal where the row removes "
                                                  "it. Enter z = %2 m."))
                     .arg(now, was);
    }
    // arg(now, was) fills %1 and %2, the two lowest markers, and leaves %3 for the moved row's
    // step.
    return since
           + inProgramLanguage(QStringLiteral("diese Zeile gibt ihr z = %1 m. Eine Stütze behält die Tiefe ihrer "
                                              "ersten Zeile: Die Berechnung nähme die neue Tiefe, und die Kraft, die "
                                              "die Stütze in z = %2 m trug, bliebe ohne Stütze in der Wand. Um eine "
                                              "Stütze zu versetzen, bauen Sie sie im Zeitschritt %3 aus (eine Zeile "
                                              "„nicht vorh.“ in z = %2 m) und setzen Sie dort eine neue Stütze mit "
                                              "einer anderen St. Nr. in z = %1 m."),
                               QStringLiteral("this row gives it z = %1 m. A support keeps the depth of its first "
                                              "row: the calculation would take the new depth, and the force the "
                                              "support carried at z = %2 m would stay in the wall with no support. "
                                              "To move a support, remove it in time step %3 (a row \"nicht vorh.\" "
                                              "at z = %2 m) and set a new support there with another St. Nr. at "
                                              "z = %1 m."))
                 .arg(now, was)
                 .arg(m.moved.step);
}

}  // namespace supportdepths

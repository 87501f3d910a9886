/*
 * Writes the three example walls into a project database as data sets, each through record sets so
 * that values are converted as the input form stores them. `insert` adds one row keyed by ID,
 * `head` writes the E1 label row, and each public function then adds the E2 general row, ticks the
 * sketch elements and writes the rows its method needs. `writeExamples` calls all three inside one
 * transaction, and only on a project whose E1 is empty.
 */
#include "DemoProject.h"

#include "Recordset.h"
#include "Variant.h"

#include <initializer_list>
#include <utility>

namespace demo {

namespace {

using Values = std::initializer_list<std::pair<const char*, Variant>>;

// Opens an empty record set only to learn the table's columns, then adds and stores a single row.
// Columns not named in `values` keep the table's defaults, so key columns marked default-zero hold
// 0 and E2's KA stays Null.
void insert(const ConnectionPtr& db, const char* table, int id, Values values)
{
    // "WHERE 0" selects no row but gives the columns of the table.
    Recordset rs = Recordset::open(db, QStringLiteral("SELECT * FROM [%1] WHERE 0").arg(QLatin1String(table)));
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), Variant(int32_t(id)));
    for (const auto& [column, value] : values)
        rs.setValue(QString::fromLatin1(column), value);
    rs.update();
    rs.close();
}

void head(const ConnectionPtr& db, const Label& label)
{
    // Only `writeExamples` passes `current` as true, for data set 3, so the last example ends as
    // the current one.
    insert(db, "E1", label.id, {{"KEN", label.KEN}, {"KOM", label.KOM}, {"AKT", label.current}});
}

// The elements the system sketches show: surface loads, groundwater, soil
// layers and their labels, terrain and supports, as the diagram dialog
// ticks what exists (a row the input form writes leaves them unticked until
// the engineer chooses); not the borders of the 60 sections, whose ticks
// would cover the wall.
void sketchShowsElements(const ConnectionPtr& db, int id)
{
    db->execute(QStringLiteral("UPDATE [E2] SET [BO0]=1, [BO1]=1, [BO2]=1, [BO3]=1, [BO4]=1, [BO5]=1, [BO6]=0 "
                               "WHERE [ID]=?"),
                {Variant(int32_t(id))});
}

// Given earth pressure of a side at one ordinate, the same for the initial
// and the final state.
void earth(const ConnectionPtr& db, int id, int side, int i, double z, double h)
{
    // Writes two identical rows per ordinate, OUEG 0 and 1, with the vertical component EEGV
    // always 0.
    for (int oueg : {0, 1})
        insert(db, "E6", id, {{"K", side}, {"I1", i}, {"OUEG", oueg}, {"Z", z}, {"EEGH", h}, {"EEGV", 0}});
}

void soil(const ConnectionPtr& db, int id, int bnr, double GAO, double GAU, double C, double PH, double KA, double KP)
{
    // The coefficients for ground weight and surcharge get the same KA or KP, and the cohesion
    // coefficients KAC and KPC are 0.
    insert(db, "E5", id,
           {{"BNR", bnr}, {"GAO", GAO}, {"GAU", GAU}, {"C", C}, {"PH", PH}, {"KAGA", KA}, {"KAV", KA}, {"KAC", 0},
            {"KPGA", KP}, {"KPV", KP}, {"KPC", 0}, {"BA", 1}, {"CA", 1}, {"BP", 1}, {"CP", 1}, {"USAF", 0.01},
            {"USPF", 0.05}});
}

void layer(const ConnectionPtr& db, int id, int I0, int K, int I1, int BNR, double Z)
{
    insert(db, "E4", id, {{"I0", I0}, {"K", K}, {"I1", I1}, {"BNR", BNR}, {"Z", Z}});
}

}  // namespace

void givenLoads(const ConnectionPtr& db, const Label& label, double L)
{
    const int id = label.id;
    head(db, label);
    insert(db, "E2", id,
           {{"BVERF", 0}, {"STPA", 0}, {"E", 100}, {"IT", 10}, {"DEZMAX", 0.1}, {"Z", 0}, {"EPS", 0.0001},
            {"NMAX", 30}, {"L", L}});
    // Must follow the E2 insert, because the UPDATE finds its row by ID; called earlier, it would
    // change nothing.
    sketchShowsElements(db, id);
    // Side 2 is a triangle from 0 at Z 0 to 72 at Z 12. Side 1 is 0 down to Z 4 and then falls to
    // -240 at Z 12.
    earth(db, id, 2, 0, 0, 0);
    earth(db, id, 2, 1, 12, 72);
    earth(db, id, 1, 0, 0, 0);
    earth(db, id, 1, 1, 4, 0);
    earth(db, id, 1, 2, 12, -240);
}

void givenDisplacements(const ConnectionPtr& db, const Label& label)
{
    const int id = label.id;
    head(db, label);
    insert(db, "E2", id,
           {{"BVERF", 1}, {"STPA", 1}, {"E", 10}, {"IT", 60}, {"Z", 0}, {"EPS", 0.0001}, {"IZ", 2}, {"V", 0},
            {"W", 0}, {"NMAX", 50}, {"L", 6}});
    sketchShowsElements(db, id);
    soil(db, id, 0, 18, 10, 0, 30, 0.3, 3);
    soil(db, id, 1, 19, 11, 5, 25, 0.35, 2.5);
    layer(db, id, 0, 1, 0, 0, 0.0);
    layer(db, id, 0, 1, 1, 1, 3.5);
    layer(db, id, 0, 2, 0, 1, 2.0);
    insert(db, "E10", id, {{"I0", 0}, {"K", 2}, {"Z", 4.5}});
    insert(db, "E8", id, {{"U", 0.005}, {"Z", 0}, {"DEAL", 0}, {"PAU", 0}});
}

void displacementDependent(const ConnectionPtr& db, const Label& label)
{
    const int id = label.id;
    head(db, label);
    insert(db, "E2", id,
           {{"BVERF", 2}, {"STPA", 1}, {"E", 100}, {"IT", 60}, {"Z", 0}, {"EPS", 1e-6}, {"IZ", 2}, {"V", 0},
            {"W", 0}, {"NMAX", 50}, {"L", 6}});
    sketchShowsElements(db, id);
    soil(db, id, 0, 18, 10, 0, 30, 0.3, 3);
    layer(db, id, 0, 1, 0, 0, 0.0);
    layer(db, id, 0, 2, 0, 0, 0.0);
    layer(db, id, 1, 2, 0, 0, 1.0);
    layer(db, id, 2, 2, 0, 0, 2.0);
    insert(db, "E3", id,
           {{"I0", 1}, {"I1", 0}, {"K", 0}, {"UPK", 2}, {"Z", 2.5}, {"U", 0}, {"P", 5}, {"KK", -8000},
            {"KKZ", -8000}});
}

int writeExamples(const ConnectionPtr& db)
{
    // Returns 0 without writing when any data set already exists, so a second run leaves the
    // project unchanged.
    if (db->scalar(QStringLiteral("SELECT count(*) FROM [E1]")).toInt32() > 0)
        return 0;
    db->begin();
    try {
        givenLoads(db, {1, QStringLiteral("Kragwand"),
                        QStringLiteral("Beispiel: gegebene Belastungen, frei auskragend")});
        givenDisplacements(db, {2, QStringLiteral("Verschub"),
                                QStringLiteral("Beispiel: gegebene Verschiebungen, zwei Böden")});
        displacementDependent(db, {3, QStringLiteral("Baugrube"),
                                   QStringLiteral("Beispiel: Aushub in zwei Schritten mit Steife"), true});
        db->commit();
    } catch (...) {
        // Undoes every data set of this run, so a failure leaves the project without examples, and
        // then passes the exception on.
        db->rollback();
        throw;
    }
    return 3;
}

}  // namespace demo

#include "Schema.h"

#include "JetTypes.h"
#include "RuntimeError.h"

#include <QSet>

namespace {

constexpr ColumnType SHORT = ColumnType::Short;
constexpr ColumnType LONG = ColumnType::Long;
constexpr ColumnType SINGLE = ColumnType::Single;
constexpr ColumnType DOUBLE = ColumnType::Double;
constexpr ColumnType YESNO = ColumnType::YesNo;
constexpr ColumnType TEXT = ColumnType::Text;

// Key columns that the calculation may leave unwritten on a row it adds (a
// method without time steps writes no I0, a one-row table no I1). They hold 0
// then, so that a later look-up "I0 = 0" finds the row.
bool keyDefaultsToZero(const QString& column)
{
    static const QSet<QString> keys = {QStringLiteral("I0"), QStringLiteral("K"), QStringLiteral("I1"),
                                       QStringLiteral("OUEG")};
    return keys.contains(column);
}

struct Col {
    const char* name;
    ColumnType type;
    int size = 0;
};

TableDef define(const char* name, std::initializer_list<Col> columns, std::initializer_list<const char*> index = {})
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    for (const Col& c : columns) {
        ColumnDef d;
        d.name = QString::fromLatin1(c.name);
        d.type = c.type;
        d.size = c.size;
        d.defaultZero = keyDefaultsToZero(d.name);
        t.columns.append(d);
    }
    for (const char* i : index)
        t.indexColumns.append(QString::fromLatin1(i));
    return t;
}

// Values stored by the calculation and the pages are single precision unless
// said otherwise; time steps, sides, running numbers, counts and option codes
// are 16-bit integers; data-set numbers 32-bit.

// The entered data: data sets and what each holds of the wall, its soil,
// its supports and its loads.
QList<TableDef> inputTables()
{
    QList<TableDef> t;

    // Data sets. KEN is the label (at most 8 characters, unique within a
    // project), KOM the comment, AKT the current flag.
    TableDef e1 = define("E1", {{"ID", LONG}, {"KEN", TEXT, 8}, {"KOM", TEXT, 50}, {"AKT", YESNO}});
    e1.columns[0].primaryKey = true;
    t << e1;

    // General data, one row per data set. KA is "not given" when Null;
    // BO0..BO6 are check-box values (0/1) of the system sketch that a new row
    // leaves Null, so they are integers, not yes/no fields.
    t << define("E2", {{"ID", LONG}, {"BVERF", SHORT}, {"STPA", SHORT}, {"KA", SINGLE}, {"E", SINGLE},
                       {"IT", SHORT}, {"DEZMAX", SINGLE}, {"Z", SINGLE}, {"EPS", SINGLE}, {"IZ", SHORT},
                       {"V", SINGLE}, {"W", SINGLE}, {"NMAX", SHORT}, {"L", SINGLE}, {"BO0", SHORT},
                       {"BO1", SHORT}, {"BO2", SHORT}, {"BO3", SHORT}, {"BO4", SHORT}, {"BO5", SHORT},
                       {"BO6", SHORT}},
                {"ID"});
    // Supports (struts and anchors).
    t << define("E3", {{"ID", LONG}, {"I0", SHORT}, {"I1", SHORT}, {"K", SHORT}, {"Z", SINGLE}, {"UPK", SHORT},
                       {"U", SINGLE}, {"P", SINGLE}, {"KK", SINGLE}, {"KKZ", SINGLE}},
                {"ID", "I0", "I1"});
    // Soil layers per time step and side.
    t << define("E4", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"BNR", SHORT}, {"Z", SINGLE}},
                {"ID", "I0", "K", "I1"});
    // Soils.
    t << define("E5", {{"ID", LONG},    {"BNR", SHORT},   {"GAO", SINGLE}, {"GAU", SINGLE}, {"C", SINGLE},
                       {"PH", SINGLE},  {"KAGA", SINGLE}, {"KAV", SINGLE}, {"KAC", SINGLE}, {"KPGA", SINGLE},
                       {"KPV", SINGLE}, {"KPC", SINGLE},  {"BA", SINGLE},  {"CA", SINGLE},  {"BP", SINGLE},
                       {"CP", SINGLE},  {"USAF", SINGLE}, {"USPF", SINGLE}},
                {"ID", "BNR"});
    // Earth-pressure ordinates of the given-loads method.
    t << define("E6", {{"ID", LONG}, {"K", SHORT}, {"I1", SHORT}, {"OUEG", SHORT}, {"Z", SINGLE}, {"EEGV", SINGLE},
                       {"EEGH", SINGLE}},
                {"ID", "K", "I1", "OUEG"});
    // Water-pressure ordinates.
    t << define("E7", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"Z", SINGLE}, {"W", SINGLE}},
                {"ID", "I0", "K", "I1"});
    // Prescribed wall displacement, one row per data set.
    t << define("E8", {{"ID", LONG}, {"U", SINGLE}, {"Z", SINGLE}, {"DEAL", SINGLE}, {"PAU", SINGLE}}, {"ID"});
    // Surcharges and their running sums.
    t << define("E9", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"P", SINGLE}, {"SP", SINGLE}},
                {"ID", "I0", "K"});
    // Water levels; Z Null means no groundwater on that side.
    t << define("E10", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"Z", SINGLE}}, {"ID", "I0", "K"});
    // Loads at the wall ends.
    t << define("E11", {{"ID", LONG}, {"I0", SHORT}, {"Q0", SINGLE}, {"M0", SINGLE}, {"QN", SINGLE}, {"MN", SINGLE}},
                {"ID", "I0"});
    return t;
}

// What the calculation writes, and the state of the result pages.
QList<TableDef> resultTables()
{
    QList<TableDef> t;
    // Calculation state and the display choices of the result pages.
    // BONEU and BOA3 are yes/no; AKTIZ, AKTIT, BOA1, BOA2, BOA4, BOA5 are
    // integers that a fresh row leaves Null (read as 0).
    t << define("A1", {{"ID", LONG}, {"BONEU", YESNO}, {"WL", SINGLE}, {"PHI", SINGLE}, {"PHI0", SINGLE},
                       {"AKTIZ", SHORT}, {"BOA3", YESNO}, {"BOA4", SHORT}, {"AKTIT", SHORT}, {"BOA1", SHORT},
                       {"BOA2", SHORT}, {"BOA5", SHORT}},
                {"ID"});
    // Pressure ordinates at the wall.
    t << define("A2", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"OUEG", SHORT}, {"ZPS", SINGLE},
                       {"EHS", SINGLE}, {"EVS", SINGLE}, {"WS", SINGLE}},
                {"ID", "I0", "K", "I1", "OUEG"});
    // Forces on the wall sections per side.
    t << define("A3", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"ZP", SINGLE}, {"PEH", SINGLE},
                       {"PEV", SINGLE}, {"PW", SINGLE}},
                {"ID", "I0", "K", "I1"});
    // Loads per section or node.
    t << define("A4", {{"ID", LONG}, {"I0", SHORT}, {"I1", SHORT}, {"PRH", SINGLE}, {"PRV", SINGLE}, {"ZP", SINGLE}},
                {"ID", "I0", "I1"});
    // Loads at the calculation nodes (given-loads method).
    t << define("A5", {{"ID", LONG}, {"I1", SHORT}, {"PRH", SINGLE}, {"PRV", SINGLE}, {"ZP", SINGLE}},
                {"ID", "I1"});
    // Support forces. P is double: with several supports the force comes
    // from the double-precision equation system and is kept as it is.
    t << define("A6", {{"ID", LONG}, {"I0", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"I2", SHORT}, {"P", DOUBLE},
                       {"SP", SINGLE}},
                {"ID", "I0", "K", "I1", "I2"});
    // Shear force and moment.
    t << define("A7", {{"ID", LONG}, {"I0", SHORT}, {"I1", SHORT}, {"ZP", SINGLE}, {"Q", SINGLE}, {"M", SINGLE},
                       {"DEQ", SINGLE}, {"DEM", SINGLE}},
                {"ID", "I0", "I1"});
    // Displacement line, bedding and loads.
    t << define("A8", {{"ID", LONG}, {"I0", SHORT}, {"I1", SHORT}, {"ZPS", SINGLE}, {"F", SINGLE}, {"PS", SINGLE},
                       {"QS", SINGLE}, {"DEF", SINGLE}, {"S", SINGLE}, {"R", SINGLE}},
                {"ID", "I0", "I1"});
    // Mobilisation state per section, side and time step; BOAKT is the
    // time-step mark of the mobilisation page.
    t << define("A9_1", {{"ID", LONG},   {"I0", SHORT},   {"K", SHORT},    {"I1", SHORT},  {"BNR", SHORT},
                         {"E0", SINGLE}, {"EAF", SINGLE}, {"UAF", SINGLE}, {"EPF", SINGLE}, {"UPF", SINGLE},
                         {"PER", SINGLE}, {"UM", SINGLE}, {"EM", SINGLE},  {"PEM", SINGLE}, {"UR", SINGLE},
                         {"BOAKT", YESNO}},
                {"ID", "I0", "K", "I1"});
    // Bedding per section and time step.
    t << define("A9_2", {{"ID", LONG}, {"I0", SHORT}, {"I1", SHORT}, {"UE1", SINGLE}, {"UE2", SINGLE}, {"Z", SINGLE},
                         {"IKM", SHORT}, {"KM", SINGLE}, {"KA", SINGLE}},
                {"ID", "I0", "I1"});
    // History of the equilibrium iteration.
    t << define("A10", {{"ID", LONG}, {"I0", SHORT}, {"I3", SHORT}, {"K", SHORT}, {"I1", SHORT}, {"E", SINGLE},
                        {"DEUM", SINGLE}, {"KM", SINGLE}, {"IKM", SHORT}},
                {"ID", "I0", "I3", "K", "I1"});
    // Iteration count and deviations.
    t << define("A11", {{"ID", LONG}, {"I0", SHORT}, {"ANIT", SHORT}, {"AAAE", SINGLE}, {"AAPE", SINGLE},
                        {"RAAE", SINGLE}, {"RAPE", SINGLE}},
                {"ID", "I0"});
    return t;
}

// The figures' records.
QList<TableDef> figureTables()
{
    QList<TableDef> t;
    // View record: one row per data set and figure.
    t << define("G0", {{"ID", LONG},   {"IDOBJEKT", SHORT}, {"OX", SHORT},    {"OY", SHORT},   {"RL", SINGLE},
                       {"RR", SINGLE}, {"RO", SINGLE},      {"RU", SINGLE},   {"XMIN", SINGLE}, {"XMAX", SINGLE},
                       {"YMIN", SINGLE}, {"YMAX", SINGLE},  {"MX", SINGLE},   {"MY", SINGLE},  {"MYMX", SINGLE},
                       {"MSP", SINGLE}},
                {"ID", "IDOBJEKT"});
    // Further per-figure records that travel with a data set but that no part
    // of the program reads or writes: the data set, the figure and a running
    // number are all they need to be copied faithfully.
    for (const char* name : {"G1", "G2_1", "G2_2", "G3"})
        t << define(name, {{"ID", LONG}, {"IDOBJEKT", SHORT}, {"I1", SHORT}}, {"ID", "IDOBJEKT", "I1"});
    return t;
}

QList<TableDef> projectTables()
{
    QList<TableDef> t;
    t << inputTables();
    t << resultTables();
    t << figureTables();
    return t;
}

// Preset tables of the measurement-file import: one row per configuration
// and one per column mapping. They live in VORGABE.mdb and, for developer
// mode, in the project file too.
QList<TableDef> presetTables()
{
    QList<TableDef> t;
    t << define("TRAVENNA_VE1", {{"IDK", LONG}, {"AKVK", TEXT, 50}, {"ZL", SHORT}, {"DATUM", TEXT, 50},
                                 {"UHRZEIT", TEXT, 50}, {"KENZ1NR", TEXT, 50}, {"KENZ1KZ", TEXT, 50},
                                 {"TZS", TEXT, 50}, {"TZZ", TEXT, 50}},
                {"IDK"});
    t << define("TRAVENNA_VE2", {{"IDK", LONG}, {"MNR", SHORT}, {"SPALTE", TEXT, 50}, {"POSITION", SHORT},
                                 {"PRAEFIX", TEXT, 50}, {"SUFFIX", TEXT, 50}, {"FAKTOR", SINGLE},
                                 {"FORMAT", TEXT, 50}},
                {"IDK", "MNR"});
    return t;
}

// The launcher's hand-off: one row per user, looked up by the account name.
QList<TableDef> archiveTables()
{
    return {define("ADMIN", {{"BENUTZER", TEXT, 255}, {"PROG", TEXT, 255}, {"PROJEKTSPFAD", TEXT, 255},
                             {"PROJEKT", TEXT, 255}, {"BEARBEITER", TEXT, 255}})};
}

TableDef siblingE1()
{
    return define("E1", {{"ID", LONG}, {"KEN", TEXT, 8}, {"KOM", TEXT, 50}, {"AKT", YESNO}}, {"ID"});
}

// The siblings' pressure results as the input form imports them. Their key
// columns are the siblings' own, so nothing defaults here.
TableDef plain(TableDef t)
{
    for (ColumnDef& c : t.columns)
        c.defaultZero = false;
    return t;
}

QList<TableDef> kolpaTables()
{
    return {siblingE1(), plain(define("A2", {{"ID", LONG}, {"I1", SHORT}, {"OUE", SHORT}, {"ZE", SINGLE},
                                             {"EV", SINGLE}, {"EH", SINGLE}},
                                      {"ID", "I1", "OUE"}))};
}

QList<TableDef> mireloTables()
{
    return {siblingE1(), plain(define("A2", {{"ID", LONG}, {"K", SHORT}, {"OU", SHORT}, {"I4", SHORT},
                                             {"Z", SINGLE}, {"WH", SINGLE}},
                                      {"ID", "K", "OU", "I4"}))};
}

}  // namespace

QString ColumnDef::declaration() const
{
    QString d = QLatin1Char('[') + name + QStringLiteral("] ") + jet::declaration(type, size);
    if (primaryKey)
        d += QStringLiteral(" NOT NULL PRIMARY KEY");
    if (type == ColumnType::YesNo)
        d += QStringLiteral(" NOT NULL DEFAULT 0");
    else if (defaultZero)
        d += QStringLiteral(" DEFAULT 0");
    if (type == ColumnType::Text || type == ColumnType::Memo)
        d += QStringLiteral(" COLLATE NOCASE");
    return d;
}

const ColumnDef* TableDef::column(const QString& columnName) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TableDef::createStatement() const
{
    QStringList cols;
    for (const ColumnDef& c : columns)
        cols.append(c.declaration());
    return QStringLiteral("CREATE TABLE [%1] (%2)").arg(name, cols.join(QStringLiteral(", ")));
}

QString TableDef::indexStatement() const
{
    if (indexColumns.isEmpty())
        return QString();
    QStringList cols;
    for (const QString& c : indexColumns)
        cols.append(QLatin1Char('[') + c + QLatin1Char(']'));
    return QStringLiteral("CREATE INDEX [IX_%1] ON [%1] (%2)").arg(name, cols.join(QLatin1Char(',')));
}

const QList<TableDef>& Schema::tables(File file)
{
    static const QList<TableDef> project = projectTables() + presetTables();
    static const QList<TableDef> archive = archiveTables();
    static const QList<TableDef> presets = presetTables();
    static const QList<TableDef> kolpa = kolpaTables();
    static const QList<TableDef> mirelo = mireloTables();
    switch (file) {
    case File::Project: return project;
    case File::Archive: return archive;
    case File::Presets: return presets;
    case File::Kolpa: return kolpa;
    case File::Mirelo: return mirelo;
    }
    return project;
}

const TableDef* Schema::table(File file, const QString& name)
{
    for (const TableDef& t : tables(file))
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString Schema::fileName(File file)
{
    switch (file) {
    case File::Project: return QStringLiteral("TRAVENNA.mdb");
    case File::Archive: return QStringLiteral("ARCHIV.mdb");
    case File::Presets: return QStringLiteral("VORGABE.mdb");
    case File::Kolpa: return QStringLiteral("KOLPA.mdb");
    case File::Mirelo: return QStringLiteral("MIRELO.mdb");
    }
    return QString();
}

QStringList Schema::dataSetTables()
{
    return {QStringLiteral("E1"),   QStringLiteral("E2"),   QStringLiteral("E3"),   QStringLiteral("E4"),
            QStringLiteral("E5"),   QStringLiteral("E6"),   QStringLiteral("E7"),   QStringLiteral("E8"),
            QStringLiteral("E9"),   QStringLiteral("E10"),  QStringLiteral("E11"),  QStringLiteral("A1"),
            QStringLiteral("A2"),   QStringLiteral("A3"),   QStringLiteral("A4"),   QStringLiteral("A5"),
            QStringLiteral("A6"),   QStringLiteral("A7"),   QStringLiteral("A8"),   QStringLiteral("A9_1"),
            QStringLiteral("A9_2"), QStringLiteral("A10"),  QStringLiteral("A11"),  QStringLiteral("G0"),
            QStringLiteral("G1"),   QStringLiteral("G2_1"), QStringLiteral("G2_2"), QStringLiteral("G3")};
}

ConnectionPtr Schema::createDatabase(const QString& path, File file)
{
    ConnectionPtr c = Connection::createNew(path);
    c->begin();
    try {
        for (const TableDef& t : tables(file)) {
            c->execute(t.createStatement());
            const QString index = t.indexStatement();
            if (!index.isEmpty())
                c->execute(index);
        }
        c->commit();
    } catch (...) {
        if (c->inTransaction())
            c->rollback();
        throw;
    }
    return c;
}

#include "InputCheck.h"

#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "SupportDepths.h"
#include "Variant.h"
#include "clsDATEN.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The tabs of the input form, in their order.
enum Tab { General, Soils, EarthPressure, Layers, Supports, Water, Displacements, Settings, Surcharges, EndLoads };

// The key columns that name a row of a table, in the order the form's grid
// lists its rows.
QStringList keysOf(const QString& table)
{
    if (table == QLatin1String("E3"))
        return {"I0", "K", "I1"};
    if (table == QLatin1String("E4") || table == QLatin1String("E7"))
        return {"K", "I0", "I1"};
    if (table == QLatin1String("E5"))
        return {"BNR"};
    if (table == QLatin1String("E6"))
        return {"K", "I1", "OUEG"};
    if (table == QLatin1String("E9") || table == QLatin1String("E10"))
        return {"K", "I0"};
    if (table == QLatin1String("E11"))
        return {"I0"};
    return {};
}

// The columns a method reads, by table, in the order of the tabs.
struct Columns {
    const char* table;
    QStringList names;
};

std::vector<Columns> columnsRead(int method)
{
    const QStringList driver = {"BVERF", "Z", "L", "E", "EPS", "NMAX"};
    const QStringList loads = {"Q0", "M0", "QN", "MN"};
    const QStringList soil = {"GAO", "GAU", "C",  "PH", "KAGA", "KAV", "KAC",  "KPGA",
                              "KPV", "KPC", "BA", "CA", "BP",   "CP",  "USAF", "USPF"};
    switch (method) {
    case 0:
        return {{"E2", driver + QStringList{"STPA", "KA", "IT", "DEZMAX"}},
                {"E6", {"Z", "EEGV", "EEGH"}},
                {"E3", {"Z", "U"}},
                {"E7", {"Z", "W"}},
                {"E11", loads}};
    case 1:
        return {{"E2", driver + QStringList{"IZ", "IT"}},
                {"E10", {"Z"}},
                {"E5", soil},
                {"E4", {"BNR", "Z"}},
                {"E8", {"U", "Z", "DEAL", "PAU"}},
                {"E9", {"P"}}};
    case 2:
        return {{"E2", driver + QStringList{"IZ", "IT", "V", "W"}},
                {"E5", soil},
                {"E4", {"BNR", "Z"}},
                {"E3", {"K", "Z", "UPK", "U", "P", "KK", "KKZ"}},
                {"E7", {"Z", "W"}},
                {"E9", {"P", "SP"}},
                {"E11", loads}};
    default: return {};
    }
}

// The key columns by which a method picks the rows of a table. A row whose
// key is empty matches no condition: the method would drop it without a
// word (a layer, a support), or its statistics of the column fail on the
// empty value. Keys a method does not select by (the time step of given
// loads, the running number of the supports of the displacement-dependent
// method, which only orders them) may stay empty; the support number of
// that method is judged with its values.
QStringList keysRead(int method, const QString& table)
{
    static const std::map<QString, QStringList> byMethod[3] = {
        {{"E3", {"I1"}}, {"E6", {"K", "I1", "OUEG"}}, {"E7", {"K", "I1"}}},
        {{"E10", {"K", "I0"}}, {"E5", {"BNR"}}, {"E4", {"K", "I1"}}, {"E9", {"K", "I0"}}},
        {{"E5", {"BNR"}},
         {"E4", {"K", "I0", "I1"}},
         {"E3", {"I0"}},
         {"E7", {"K", "I0", "I1"}},
         {"E9", {"K", "I0"}},
         {"E11", {"I0"}}},
    };
    if (method < 0 || method > 2)
        return {};
    const auto it = byMethod[method].find(table);
    return it == byMethod[method].end() ? QStringList() : it->second;
}

// Where a value is entered: the tab and the label of its field or the
// header of its grid column, as the form shows them (German in both
// languages, with the symbols the headers draw).
struct Place {
    int tab = General;
    QString label;
    bool grid = false;
};

// Where the form shows each column of the input tables: its tab, its
// caption and whether it is a grid column.
struct PlaceEntry {
    const char* table;
    const char* column;  // nullptr: every other column of the table
    int tab;
    const char* label;
    bool grid;
};
const PlaceEntry kPlaces[] = {
    {"E2", "BVERF", General, "Berechnungsverfahren", false},
    {"E2", "Z", General, "z-Koordinate [m] des Wandkopfes", false},
    {"E2", "E", General, "Biegesteifigkeit EI [MNm²]", false},
    {"E2", "IZ", General, "Anzahl der Zeitschritte", false},
    {"E2", "L", General, "Wandlänge [m]", false},
    {"E2", "KA", General, "Einspannungsgrad κ [-]", false},
    {"E2", "STPA", General, "Wandabschnitte", false},
    {"E2", "IT", General, "Anzahl der Abschnitte", false},
    {"E2", "DEZMAX", General, "max. Abschnittshöhe Δzmax [m]", false},
    {"E2", "V", General, "Vorspannungsparameter v [-]", false},
    {"E2", "W", General, "Vorspannungsparameter w [-]", false},
    {"E2", "EPS", Settings, "Iterationsgenauigkeit", false},
    {"E2", "NMAX", Settings, "max. Iterationsanzahl", false},
    {"E3", "K", Supports, "St. Nr.", true},
    {"E3", "Z", Supports, "z [m]", true},
    {"E3", "UPK", Supports, "u/P/K", true},
    {"E3", "U", Supports, "u [m]", true},
    {"E3", "P", Supports, "P [kN/m]", true},
    {"E3", "KK", Supports, "Ku(+) [kN/m²]", true},
    {"E3", "KKZ", Supports, "Ku(-) [kN/m²]", true},
    {"E3", "I0", Supports, "Z.sch. Nr.", true},
    {"E3", "I1", Supports, "Lfd. Nr.", true},
    {"E4", "I0", Layers, "Z.sch. Nr.", true},
    {"E4", "I1", Layers, "Lfd. Nr.", true},
    {"E4", "BNR", Layers, "Boden Nr.", true},
    {"E4", nullptr, Layers, "Tiefe z [m]", true},
    {"E5", "BNR", Soils, "lfd. Nr.", true},
    {"E5", "GAO", Soils, "γo [kN/m³]", true},
    {"E5", "GAU", Soils, "γu [kN/m³]", true},
    {"E5", "C", Soils, "c [kN/m²]", true},
    {"E5", "PH", Soils, "φ [°]", true},
    {"E5", "KAGA", Soils, "Kaγ [-]", true},
    {"E5", "KAV", Soils, "Kav [-]", true},
    {"E5", "KAC", Soils, "Kac [-]", true},
    {"E5", "KPGA", Soils, "Kpγ [-]", true},
    {"E5", "KPV", Soils, "Kpv [-]", true},
    {"E5", "KPC", Soils, "Kpc [-]", true},
    {"E5", "BA", Soils, "ba [-]", true},
    {"E5", "CA", Soils, "ca [-]", true},
    {"E5", "BP", Soils, "bp [-]", true},
    {"E5", "CP", Soils, "cp [-]", true},
    {"E5", "USAF", Soils, "u'a [-]", true},
    {"E5", "USPF", Soils, "u'p [-]", true},
    {"E6", "EEGV", EarthPressure, "ev [kN/m²]", true},
    {"E6", "EEGH", EarthPressure, "eh [kN/m²]", true},
    {"E6", "I1", EarthPressure, "Lfd. Nr.", true},
    {"E6", "OUEG", EarthPressure, "o/u [-]", true},
    {"E6", nullptr, EarthPressure, "Tiefe z [m]", true},
    {"E7", "W", Water, "w [kN/m²]", true},
    {"E7", "I0", Water, "Z.sch. Nr.", true},
    {"E7", "I1", Water, "Lfd. Nr.", true},
    {"E7", nullptr, Water, "Tiefe z [m]", true},
    {"E8", "U", Displacements, "Parallelverschiebung: u [m]", false},
    {"E8", "Z", Displacements, "Drehung um einen Punkt: z [m]", false},
    {"E8", "DEAL", Displacements, "Drehung um einen Punkt: α [°]", false},
    {"E8", nullptr, Displacements, "parabelförmige Durchbiegung: umax [m]", false},
    {"E9", "I0", Surcharges, "Z.sch. Nr.", true},
    {"E9", nullptr, Surcharges, "p [kN/m²]", true},
    {"E10", nullptr, Water, "Tiefe z [m]", true},
    {"E11", "I0", EndLoads, "Z.sch. Nr.", true},
    {"E11", "Q0", EndLoads, "Qo [kN/m]", true},
    {"E11", "M0", EndLoads, "Mo [kNm/m]", true},
    {"E11", "QN", EndLoads, "Qn [kN/m]", true},
    {"E11", "MN", EndLoads, "Mn [kNm/m]", true},
};

Place placeOf(const QString& table, const QString& column, int method, int side)
{
    // Given displacements: the water levels are two fields of the general
    // data; otherwise the first depth of the water-pressure grid is the
    // level (the table's row below).
    if (table == QLatin1String("E10") && method == 1) {
        return {General,
                QString::fromUtf8(side == 2 ? "Wasserspiegel, rechte Seite: z [m]" : "Wasserspiegel, linke Seite: z [m]"),
                false};
    }
    for (const PlaceEntry& e : kPlaces) {
        if (table == QLatin1String(e.table) && (!e.column || column == QLatin1String(e.column)))
            return {e.tab, QString::fromUtf8(e.label), e.grid};
    }
    return {General, column, true};
}

// A value as the check sees it: missing (Null reads as 0), a number, or a
// stored value that is no finite number or too large for its column.
struct Number {
    enum State { Missing, Valid, NotFinite, TooLarge } state = Missing;
    double value = 0;
    QString shown;  // the stored value as text, for the message
};

Number numberOf(const Variant& v, ColumnType type)
{
    Number n;
    if (v.isEmpty() || v.isNull())
        return n;
    if (v.isText()) {
        n.shown = v.toString();
        try {
            n.value = vb::parseNumber(n.shown);
        } catch (const RuntimeError&) {
            n.state = Number::NotFinite;
            return n;
        }
    } else {
        try {
            n.value = v.toDouble();
        } catch (const RuntimeError&) {
            n.state = Number::NotFinite;
            return n;
        }
        n.shown = std::isfinite(n.value) ? v.displayText() : QString::number(n.value);
    }
    if (!std::isfinite(n.value)) {
        n.state = Number::NotFinite;
        return n;
    }
    const double a = std::fabs(n.value);
    const bool tooLarge = (type == ColumnType::Single && a > double(FLT_MAX))
                          || (type == ColumnType::Short && (n.value < -32768.5 || n.value >= 32767.5))
                          || (type == ColumnType::Long && (n.value < -2147483648.5 || n.value >= 2147483647.5));
    n.state = tooLarge ? Number::TooLarge : Number::Valid;
    return n;
}

// One row of a table as read for the check: its keys and the values of
// the columns that the method reads.
struct Row {
    QHash<QString, Number> keyRead;
    QHash<QString, Number> value;
    bool has(const char* k) const { return keyRead.value(QString::fromLatin1(k)).state == Number::Valid; }
    // A key as the row is listed by it: 0 where it is empty or no number.
    int key(const char* k) const
    {
        const Number n = keyRead.value(QString::fromLatin1(k));
        return n.state == Number::Valid ? int(n.value) : 0;
    }
};

struct Finding {
    int tab;
    QString text;
};

class Checker {
public:
    QList<Finding> run()
    {
        const std::vector<Row> general = read(QStringLiteral("E2"), {"BVERF"});
        const Number bverf = general.empty() ? Number{} : general.front().value.value(QStringLiteral("BVERF"));
        if (!general.empty() && isMissing(bverf)) {
            // The input form always stores a method; an empty one would be
            // taken as given loads, and judged by what they need.
            missingMethod(general.front());
            return m_findings;
        }
        if (bverf.state == Number::NotFinite || bverf.state == Number::TooLarge) {
            // Without a method nothing else can be judged.
            valueFinding(QStringLiteral("E2"), QStringLiteral("BVERF"), general.front(), bverf);
            return m_findings;
        }
        m_method = bverf.state == Number::Valid ? int(bverf.value) : 0;
        if (m_method < 0 || m_method > 2 || double(m_method) != bverf.value) {
            // No method would run, and nothing else can be judged.
            unknownMethod(general.front(), bverf);
            return m_findings;
        }

        const std::vector<Columns> columns = columnsRead(m_method);
        for (const Columns& c : columns) {
            const QString table = QString::fromLatin1(c.table);
            m_rows[table] = read(table, c.names);
        }
        // Whether a value is needed may depend on other tables (the soils
        // that the layers name), so the values are judged once all are read.
        for (const Columns& c : columns) {
            const QString table = QString::fromLatin1(c.table);
            for (const Row& row : m_rows[table]) {
                for (const QString& key : keysRead(m_method, table))
                    keyFinding(table, key, row);
                for (const QString& column : c.names) {
                    const Number n = row.value.value(column);
                    if (isMissing(n) && needed(table, column, row))
                        finding(table, column, row, inProgramLanguage("Der Wert fehlt.", "the value is missing."));
                    else if (n.state == Number::NotFinite || n.state == Number::TooLarge)
                        valueFinding(table, column, row, n);
                }
            }
        }
        checkGeneral();
        if (m_method == 1 || m_method == 2)
            checkSoil();
        if (m_method == 2) {
            checkSupportKinds();
            checkSupportRows();
        }
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.tab < b.tab; });
        return m_findings;
    }

private:
    QString number(double v) const { return vb::singleText(float(v)); }
    // A tab's caption and a method's name in the program's language, quoted.
    static QString tabName(int tab) { return InputCheck::quoted(InputCheck::tabCaption(tab)); }
    static QString methodName(int method) { return InputCheck::quoted(InputCheck::methodName(method)); }

    std::vector<Row> read(const QString& table, const QStringList& columns)
    {
        const QStringList keys = keysOf(table);
        std::vector<Row> rows;
        std::unique_ptr<clsDATEN> gateway = clsDATEN::onTable(table);
        for (const QString& column : columns) {
            Recordset rs = gateway->DT(column, keys.value(0), {}, keys.value(1), {}, keys.value(2), {});
            const ColumnType type = rs.fieldType(0);
            size_t r = 0;
            if (rs.recordCount() > 0) {
                for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
                    if (r == rows.size()) {
                        Row row;
                        for (const QString& k : keys) {
                            row.keyRead[k] = numberOf(rs.value(k), ColumnType::Short);
                        }
                        rows.push_back(std::move(row));
                    }
                    rows[r].value[column] = numberOf(rs.value(0), type);
                }
            }
        }
        return rows;
    }

    QString side(int k) const
    {
        return k == 2 ? inProgramLanguage("rechte Seite", "right side") : inProgramLanguage("linke Seite", "left side");
    }

    // The row of a grid as the engineer finds it.
    QString rowText(const QString& table, const Row& row) const
    {
        const bool steps = m_method == 2;
        // An empty key names nothing: the row is found by what it has.
        QStringList parts;
        auto addSide = [&] {
            if (row.has("K"))
                parts << side(row.key("K"));
        };
        auto addStep = [&] {
            if (steps && row.has("I0"))
                parts << inProgramLanguage("Zeitschritt %1", "time step %1").arg(row.key("I0"));
        };
        // The running number, or the depth of a row that has none.
        auto addNumber = [&](const char* german, const char* english) {
            const Number z = row.value.value(QStringLiteral("Z"));
            if (row.has("I1"))
                parts << inProgramLanguage(german, english).arg(row.key("I1"));
            else if (z.state == Number::Valid)
                parts << inProgramLanguage("z = %1 m", "z = %1 m").arg(number(z.value));
        };
        if (table == QLatin1String("E3")) {
            if (steps) {
                addStep();
                // A row without its support number is found by its running
                // number.
                if (isMissing(row.value.value(QStringLiteral("K"))))
                    addNumber("Lfd. Nr. %1", "Lfd. Nr. %1");
                else
                    parts << inProgramLanguage("Stütze %1", "support %1").arg(row.key("K"));
            } else {
                addNumber("Stütze Lfd. Nr. %1", "support Lfd. Nr. %1");
            }
        } else if (table == QLatin1String("E4")) {
            addSide();
            addStep();
            addNumber("Schicht Lfd. Nr. %1", "layer Lfd. Nr. %1");
        } else if (table == QLatin1String("E5")) {
            if (row.has("BNR"))
                parts << inProgramLanguage("Boden %1", "soil %1").arg(row.key("BNR"));
        } else if (table == QLatin1String("E6")) {
            addSide();
            addNumber("Lfd. Nr. %1", "Lfd. Nr. %1");
            if (row.has("OUEG"))
                parts << inProgramLanguage("o/u %1", "o/u %1").arg(row.key("OUEG"));
        } else if (table == QLatin1String("E7")) {
            addSide();
            addStep();
            addNumber("Lfd. Nr. %1", "Lfd. Nr. %1");
        } else if (table == QLatin1String("E9") || table == QLatin1String("E10")) {
            addSide();
            addStep();
            // A water level without its side is found by its level.
            const Number z = row.value.value(QStringLiteral("Z"));
            if (table == QLatin1String("E10") && !row.has("K") && z.state == Number::Valid)
                parts << inProgramLanguage("Wasserspiegel z = %1 m", "Wasserspiegel z = %1 m").arg(number(z.value));
        } else if (table == QLatin1String("E11")) {
            addStep();
        }
        return parts.join(QStringLiteral(", "));
    }

    QString where(const QString& table, const QString& column, const Row& row) const
    {
        const Place p = placeOf(table, column, m_method, row.key("K"));
        QString text = inProgramLanguage("Reiter ", "tab ") + tabName(p.tab) + QStringLiteral(", ")
                       + (p.grid ? inProgramLanguage("Spalte ", "column ") : inProgramLanguage("Feld ", "field "))
                       + InputCheck::quoted(p.label);
        const QString r = p.grid ? rowText(table, row) : QString();
        if (!r.isEmpty())
            text += QStringLiteral(", ") + r;
        return text;
    }

    void add(int tab, const QString& text) { m_findings.append(Finding{tab, text}); }
    // A finding on the value of a column in a row, listed with the tab where
    // it is entered.
    void finding(const QString& table, const QString& column, const Row& row, const QString& text)
    {
        add(placeOf(table, column, m_method, row.key("K")).tab,
            where(table, column, row) + QStringLiteral(": ") + text);
    }

    void valueFinding(const QString& table, const QString& column, const Row& row, const Number& n)
    {
        finding(table, column, row,
                n.state == Number::NotFinite
                    ? inProgramLanguage("Der Wert %1 ist keine endliche Zahl.", "the value %1 is not a finite number.")
                          .arg(InputCheck::quoted(n.shown))
                    : inProgramLanguage("Der Wert %1 ist zu groß.", "the value %1 is too large.").arg(n.shown));
    }

    const Row* first(const char* table) const
    {
        const auto it = m_rows.find(QString::fromLatin1(table));
        return it == m_rows.end() || it->second.empty() ? nullptr : &it->second.front();
    }
    // A value of the general data; nullopt when it is not a number.
    std::optional<double> general(const char* column) const
    {
        const Row* row = first("E2");
        if (!row)
            return 0.0;
        const Number n = row->value.value(QString::fromLatin1(column));
        if (n.state == Number::Missing)
            return 0.0;
        if (n.state != Number::Valid)
            return std::nullopt;
        return n.value;
    }

    void checkGeneral()
    {
        static const Row none;
        const Row& row = first("E2") ? *first("E2") : none;
        const std::optional<double> L = general("L");
        if (L && !(*L > 0)) {
            finding(QStringLiteral("E2"), QStringLiteral("L"), row,
                    inProgramLanguage("Die Wandlänge ist %1 m; sie muss größer als 0 sein.",
                                      "the wall length is %1 m; it must be greater than 0.")
                        .arg(number(*L)));
        }
        // Given loads cut the wall into IT sections only with sections of
        // equal height (STPA = 1); strips need none.
        const std::optional<double> STPA = general("STPA");
        const bool sections = m_method != 0 || (STPA && *STPA == 1);
        // The form's limit, whatever the method: the spring beam needs an
        // inner section with its bending row.
        const std::optional<double> IT = general("IT");
        const int needed = 3;
        if (sections && IT && *IT < needed) {
            finding(QStringLiteral("E2"), QStringLiteral("IT"), row,
                    inProgramLanguage("Die Anzahl der Abschnitte ist %1; das Eingabeformular verlangt mindestens %2.",
                                      "the number of sections is %1; the input form asks for at least %2.")
                        .arg(number(*IT))
                        .arg(needed));
        }
        // The form's limit above: the pages count the boundaries and nodes
        // of more sections in 16-bit numbers and overflow.
        const int most = 10000;
        if (sections && IT && *IT > most) {
            finding(QStringLiteral("E2"), QStringLiteral("IT"), row,
                    inProgramLanguage("Die Anzahl der Abschnitte ist %1; das Eingabeformular lässt höchstens %2 zu.",
                                      "the number of sections is %1; the input form allows at most %2.")
                        .arg(number(*IT))
                        .arg(most));
        }
    }

    // A support's kind is one of the list's, and its row gives a
    // displacement only where the kind holds the support at it ("u und K",
    // "nur u") and a load only where it takes one ("P und K", "nur P"). Any
    // other would be calculated as if it were not there: a row of step 0,
    // which the input form stores as "nur K", with a prestress typed into
    // it, gave the results of the wall without it. (A stiffness in a row of
    // a kind without one is not read, and neither loads nor moves the wall.)
    void checkSupportKinds()
    {
        static const char* const kinds[] = {"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"};
        auto kindName = [](int upk) { return InputCheck::quoted(QString::fromUtf8(kinds[upk])); };
        for (const Row& row : m_rows[QStringLiteral("E3")]) {
            const Number kind = row.value.value(QStringLiteral("UPK"));
            if (kind.state != Number::Valid)
                continue;  // reported as a value
            const int upk = int(kind.value);
            if (double(upk) != kind.value || upk < 0 || upk > 5) {
                QStringList known;
                for (int k = 0; k <= 5; ++k)
                    known << QStringLiteral("%1 %2").arg(k).arg(kindName(k));
                finding(QStringLiteral("E3"), QStringLiteral("UPK"), row,
                        inProgramLanguage("Die Art %1 ist unbekannt; die Arten sind %2.",
                                          "the kind %1 is unknown; the kinds are %2.")
                            .arg(kind.shown, known.join(QStringLiteral(", "))));
                continue;
            }
            const Number u = row.value.value(QStringLiteral("U"));
            if (u.state == Number::Valid && u.value != 0 && upk != 1 && upk != 4) {
                finding(QStringLiteral("E3"), QStringLiteral("U"), row,
                        inProgramLanguage("Die Art %1 nimmt keine Verschiebung: u = %2 m wirkte nirgends. Eine "
                                          "vorgegebene Verschiebung gehört in den Zeitschritt, in dem sie aufgebracht "
                                          "wird, mit %3 oder %4.",
                                          "the kind %1 takes no displacement: u = %2 m would act nowhere. A given "
                                          "displacement belongs in the time step in which it is applied, with %3 or "
                                          "%4.")
                            .arg(kindName(upk), u.shown, kindName(1), kindName(4)));
            }
            const Number p = row.value.value(QStringLiteral("P"));
            if (p.state == Number::Valid && p.value != 0 && upk != 2 && upk != 5) {
                finding(QStringLiteral("E3"), QStringLiteral("P"), row,
                        inProgramLanguage("Die Art %1 nimmt keine Last: P = %2 kN/m wirkte nirgends. Eine "
                                          "Vorspannung gehört in den Zeitschritt, in dem der Anker festgelegt wird, "
                                          "mit %3 (eine Last ohne Steifigkeit mit %4).",
                                          "the kind %1 takes no load: P = %2 kN/m would act nowhere. A prestress "
                                          "belongs in the time step in which the anchor is locked off, with %3 (a "
                                          "load without stiffness with %4).")
                            .arg(kindName(upk), p.shown, kindName(2), kindName(5)));
            }
        }
    }

    // The rules of the support rows that OK applies too (SupportDepths.h):
    // a second row of a support in one time step, which would act nowhere,
    // is named with both rows; a later row of a support at another depth
    // with the way to move a support.
    void checkSupportRows()
    {
        std::vector<supportdepths::Row> rows;
        // In the order of the keys, as the calculation reads them.
        const std::vector<Row>& all = m_rows[QStringLiteral("E3")];
        for (size_t r = 0; r < all.size(); ++r) {
            const Row& row = all[r];
            const Number K = row.value.value(QStringLiteral("K")), z = row.value.value(QStringLiteral("Z")),
                         kind = row.value.value(QStringLiteral("UPK"));
            // A row whose keys or values are wanting is named as such.
            if (!row.has("I0") || K.state != Number::Valid || z.state != Number::Valid
                || kind.state != Number::Valid)
                continue;
            rows.push_back({row.key("I0"), row.key("I1"), int(K.value), int(kind.value), float(z.value), int(r)});
        }
        for (const supportdepths::Repeated& r : supportdepths::repeatedSupports(rows))
            finding(QStringLiteral("E3"), QStringLiteral("K"), all[size_t(r.again.place)],
                    supportdepths::repeatedText(r));
        for (const supportdepths::Moved& m : supportdepths::movedSupports(rows))
            finding(QStringLiteral("E3"), QStringLiteral("Z"), all[size_t(m.moved.place)], supportdepths::movedText(m));
    }

    void checkSoil()
    {
        const std::vector<Row>& layers = m_rows[QStringLiteral("E4")];
        const std::vector<Row>& soils = m_rows[QStringLiteral("E5")];
        const QString layerTab = inProgramLanguage("Reiter ", "tab ") + tabName(Layers);
        // Both methods that are given soil take each side's pressure from
        // its layers and their soils: given displacements the at-rest
        // pressure, the displacement-dependent method the springs and loads
        // of every section. A side without any layer would have no soil at
        // all, and the calculation would show a page of zeros without a
        // word, or refuse the wall as one that no soil can hold.
        const bool noSoils = soils.empty();
        if (noSoils) {
            add(Soils, inProgramLanguage("Reiter ", "tab ") + tabName(Soils) + QStringLiteral(": ")
                           + inProgramLanguage("Es sind keine Bodenkennwerte angegeben; das Verfahren %1 braucht Boden "
                                               "auf beiden Seiten.",
                                               "no soil parameters are given; the method %1 needs soil on both sides.")
                                 .arg(methodName(m_method)));
        }
        for (int k : {1, 2}) {
            const bool any =
                std::any_of(layers.begin(), layers.end(), [&](const Row& r) { return r.key("K") == k; });
            if (!any)
                add(Layers, layerTab + QStringLiteral(", ") + side(k) + QStringLiteral(": ")
                                + inProgramLanguage(
                                      "Es ist keine Bodenschicht angegeben; das Verfahren %1 braucht Boden auf "
                                      "beiden Seiten.",
                                      "no soil layer is given; the method %1 needs soil on both sides.")
                                      .arg(methodName(m_method)));
        }

        QSet<int> given;
        for (const Row& s : soils) {
            if (s.has("BNR"))  // an empty number is reported as a key
                given.insert(s.key("BNR"));
        }
        QSet<int> reported;
        for (const Row& layer : layers) {
            const Number bnr = layer.value.value(QStringLiteral("BNR"));
            if (bnr.state != Number::Valid)
                continue;  // reported as a value already
            const int soil = int(bnr.value);
            // Without any soil the one finding on the soils says it.
            if (noSoils || given.contains(soil) || reported.contains(soil))
                continue;
            reported.insert(soil);
            finding(QStringLiteral("E4"), QStringLiteral("BNR"), layer,
                    inProgramLanguage("Für den Boden %1 sind auf dem Reiter %2 keine Bodenkennwerte angegeben.",
                                      "soil %1 has no soil parameters on the tab %2.")
                        .arg(soil)
                        .arg(tabName(Soils)));
        }

        for (const Row& s : soils) {
            const Number ph = s.value.value(QStringLiteral("PH"));
            if (ph.state == Number::Valid && ph.value >= 90) {
                finding(QStringLiteral("E5"), QStringLiteral("PH"), s,
                        inProgramLanguage("Der Reibungswinkel ist %1°; er muss kleiner als 90° sein.",
                                          "the friction angle is %1°; it must be less than 90°.")
                            .arg(number(ph.value)));
            }
        }
    }

    // ---- values the method cannot do without --------------------------------

    // Empty: Null (or no row), or a text of blanks, which the input form
    // stores as Null.
    static bool isMissing(const Number& n)
    {
        return n.state == Number::Missing || (n.state == Number::NotFinite && n.shown.trimmed().isEmpty());
    }

    // Whether the method calculates with the value of this row, so that an
    // empty one would be taken as 0. The input form fills these with its
    // defaults (or the engineer must type them), so an empty one comes from
    // elsewhere. Empty and meant so are: the head level (at 0), the bending
    // stiffness (not given: the methods that need one say so), the fixity
    // (not given), the prestress parameters, the prescribed displacements
    // (each kind may be left out) and the water levels (no groundwater); the
    // method, the wall length, the number of sections and the strip height
    // are judged by their own checks.
    bool needed(const QString& table, const QString& column, const Row& row) const
    {
        auto is = [&](const char* name) { return column == QLatin1String(name); };
        auto in = [&](std::initializer_list<const char*> names) {
            return std::any_of(names.begin(), names.end(), [&](const char* n) { return is(n); });
        };
        if (table == QLatin1String("E2")) {
            if (m_method == 0)
                return is("STPA") || (in({"EPS", "NMAX"}) && lengthIterated());
            return is("IZ") || (m_method == 2 && in({"EPS", "NMAX"}));
        }
        if (table == QLatin1String("E3")) {
            if (m_method == 0)
                return true;
            // What a support's kind calls for: a stiffness (u und K, P und
            // K, nur K), a displacement (u und K, nur u), a load (P und K,
            // nur P).
            const Number kind = row.value.value(QStringLiteral("UPK"));
            const int upk = kind.state == Number::Valid ? int(kind.value) : 0;
            if (in({"KK", "KKZ"}))
                return upk >= 1 && upk <= 3;
            if (is("U"))
                return upk == 1 || upk == 4;
            if (is("P"))
                return upk == 2 || upk == 5;
            return true;
        }
        if (table == QLatin1String("E5"))  // a soil without its number is never read
            return row.has("BNR") && soilsOfLayers().contains(row.key("BNR"));
        if (table == QLatin1String("E6"))
            return !is("Z") || row.key("OUEG") == 0;  // the depth is read above it
        if (table == QLatin1String("E7")) {
            // The first ordinate lies at the water level, where the pressure
            // is 0: left empty it is just that.
            return !is("W") || row.key("I1") != 0;
        }
        // The running sum of the surcharges is formed by the calculation
        // where a foreign writer left it out.
        if (table == QLatin1String("E9"))
            return !is("SP");
        return table == QLatin1String("E4") || table == QLatin1String("E11");
    }

    // Given loads iterate the wall length of a free wall and of a wall on
    // one support with a degree of fixity: only then do they need the
    // accuracy and the number of passes.
    bool lengthIterated() const
    {
        const auto supports = m_rows.find(QStringLiteral("E3"));
        const size_t count = supports == m_rows.end() ? 0 : supports->second.size();
        const Row* row = first("E2");
        const bool fixity = row && !isMissing(row->value.value(QStringLiteral("KA")));
        return count == 0 || (count == 1 && fixity);
    }

    // The soil numbers that the layers name.
    QSet<int> soilsOfLayers() const
    {
        QSet<int> soils;
        const auto layers = m_rows.find(QStringLiteral("E4"));
        if (layers == m_rows.end())
            return soils;
        for (const Row& layer : layers->second) {
            const Number bnr = layer.value.value(QStringLiteral("BNR"));
            if (bnr.state == Number::Valid)
                soils.insert(int(bnr.value));
        }
        return soils;
    }

    // The three methods with their numbers, as the findings on the method
    // list them.
    QString methods() const
    {
        QStringList names;
        for (int m = 0; m <= 2; ++m)
            names << methodName(m) + QStringLiteral(" (%1)").arg(m);
        return inProgramLanguage("%1, %2 oder %3", "%1, %2 and %3").arg(names[0], names[1], names[2]);
    }

    void unknownMethod(const Row& row, const Number& bverf)
    {
        finding(QStringLiteral("E2"), QStringLiteral("BVERF"), row,
                inProgramLanguage("Das Berechnungsverfahren %1 ist unbekannt; gerechnet wird nach %2.",
                                  "the calculation method %1 is unknown; the methods are %2.")
                    .arg(number(bverf.value), methods()));
    }

    void missingMethod(const Row& row)
    {
        finding(QStringLiteral("E2"), QStringLiteral("BVERF"), row,
                inProgramLanguage("Der Wert fehlt; gerechnet wird nach %1.",
                                  "the value is missing; the methods are %1.")
                    .arg(methods()));
    }

    // A key by which the method picks the row: empty or no number.
    void keyFinding(const QString& table, const QString& key, const Row& row)
    {
        const Number n = row.keyRead.value(key);
        const bool missing = isMissing(n);
        if (!missing && n.state != Number::NotFinite && n.state != Number::TooLarge)
            return;
        const Place p = placeOf(table, key, m_method, row.key("K"));
        // The side is the grid (or field) the row belongs to, not a column
        // of it; a field stands for the row of one time step, whose key is
        // the step. Either is named as what it is, not as the column or
        // field beside it.
        const bool side = key == QLatin1String("K");
        if (!side && p.grid) {
            if (missing)
                finding(table, key, row, inProgramLanguage("Der Wert fehlt.", "the value is missing."));
            else
                valueFinding(table, key, row, n);
            return;
        }
        const QString german =
            side ? QStringLiteral("Die Seite (links oder rechts)") : QStringLiteral("Der Zeitschritt");
        const QString english = side ? QStringLiteral("the side (left or right)") : QStringLiteral("the time step");
        QString problem;
        if (missing) {
            problem = inProgramLanguage(german + QStringLiteral(" fehlt."), english + QStringLiteral(" is missing."));
        } else if (n.state == Number::NotFinite) {
            problem = inProgramLanguage(german + QStringLiteral(" %1 ist keine endliche Zahl."),
                                        english + QStringLiteral(" %1 is not a finite number."))
                          .arg(InputCheck::quoted(n.shown));
        } else {
            problem = inProgramLanguage(german + QStringLiteral(" %1 ist zu groß."),
                                        english + QStringLiteral(" %1 is too large."))
                          .arg(n.shown);
        }
        if (!side) {
            finding(table, key, row, problem);
            return;
        }
        const QString r = rowText(table, row);
        add(p.tab, inProgramLanguage("Reiter ", "tab ") + tabName(p.tab)
                       + (r.isEmpty() ? QString() : QStringLiteral(", ") + r) + QStringLiteral(": ") + problem);
    }

    int m_method = 0;
    std::map<QString, std::vector<Row>> m_rows;
    QList<Finding> m_findings;
};

}  // namespace

QStringList InputCheck::findings() const
{
    QStringList texts;
    for (const Finding& f : Checker().run())
        texts << f.text;
    return texts;
}

QString InputCheck::message() const
{
    const QStringList found = findings();
    if (found.isEmpty())
        return {};
    // A long list would hide the end of the box; the first ones say where
    // to start.
    constexpr int Shown = 12;
    QString text = inProgramLanguage(QStringLiteral("Der Datensatz kann nicht berechnet werden:\n"),
                                     QStringLiteral("The data set cannot be calculated:\n"));
    for (int i = 0; i < std::min<int>(Shown, found.size()); ++i)
        text += QStringLiteral("\n• ") + found[i];
    if (found.size() > Shown) {
        text += inProgramLanguage(QStringLiteral("\n• ... und %1 weitere."), QStringLiteral("\n• ... and %1 more."))
                    .arg(found.size() - Shown);
    }
    text += inProgramLanguage(QStringLiteral("\n\nBitte öffnen Sie den Datensatz (Datei/Öffnen), berichtigen Sie die "
                                             "Eingabe und berechnen Sie neu."),
                              QStringLiteral("\n\nPlease open the data set (File/Open), correct the input and "
                                             "calculate again."));
    return text;
}

QString InputCheck::tabCaption(int tab)
{
    static const char* const german[] = {"Allgemeine Daten", "Bodenkennwerte",   "Erddruck",
                                         "Schichtenaufbau",  "Stützelemente",    "Wasserdruck",
                                         "Verschiebungen",   "Auswertevorgaben", "Auflasten",
                                         "Lasten an Wandenden"};
    static const char* const english[] = {"general data",   "soil parameter",     "earth pressure",
                                          "soil layer",     "strut/anchor",       "water pressure",
                                          "displacement",   "preset calculation", "loading",
                                          "loadings at the edge of wall"};
    if (tab < 0 || tab > 9)
        return {};
    return inProgramLanguage(german[tab], english[tab]);
}

QString InputCheck::methodName(int method)
{
    static const char* const german[] = {"Vorgegebene Belastungen", "Vorgegebene Verschiebungen",
                                         "Verschiebungsabhängige Belastungen"};
    static const char* const english[] = {"preset loadings", "preset displacements", "displace depending loadings"};
    if (method < 0 || method > 2)
        return {};
    return inProgramLanguage(german[method], english[method]);
}

QString InputCheck::quoted(const QString& name)
{
    return inProgramLanguage(QStringLiteral("„%1“"), QStringLiteral("\"%1\"")).arg(name);
}

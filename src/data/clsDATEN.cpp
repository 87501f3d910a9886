#include "clsDATEN.h"

#include "ControlAccess.h"
#include "EventPump.h"
#include "HeldName.h"
#include "JetTypes.h"
#include "MessageService.h"
#include "OpenConnections.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "ReportedFailures.h"
#include "RuntimeError.h"
#include "StepRunner.h"

#include <QDir>
#include <optional>
#include <utility>

namespace {

const QString kDatenfehler = QStringLiteral("Datenfehler");

QString bracket(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// What the store keeps for a written element: an empty text means "no
// value" in every input field, so it goes in as Null; an element that holds
// nothing at all (a combo box with no entry chosen) likewise.
Variant storedForm(const Variant& v)
{
    if (v.isEmpty() || (v.isText() && v.toString().isEmpty()))
        return Variant::null();
    return v;
}

// A condition whose value has no text (an index value given as "", or a
// statistics level named without its value) leaves "[I0]=" in the
// statement, which cannot be run.
bool missingConditionValue(const Variant& v)
{
    return v.isEmpty() || v.isNull() || (v.isText() && v.toString().trimmed().isEmpty());
}

QString cannotRead(const QString& value, const QString& SPV, const QString& table)
{
    return QStringLiteral("Wert ") + value + QStringLiteral(" kann nicht aus der Spalte ") + SPV
        + QStringLiteral(" der Tabelle ") + table + QStringLiteral(" eingelesen werden!");
}

QString cannotWrite(const QString& value, const QString& SPV, const QString& table)
{
    return QStringLiteral("Wert ") + value + QStringLiteral(" kann nicht in die Spalte ") + SPV
        + QStringLiteral(" der Tabelle ") + table + QStringLiteral(" gespeichert werden!");
}

// What a failed transfer met: its run-time error, nothing for any other
// failure.
std::optional<RuntimeError> runtimeErrorOf(const std::exception& e)
{
    if (const auto* r = dynamic_cast<const RuntimeError*>(&e))
        return *r;
    return std::nullopt;
}

// The box of a failed transfer. A database that can no longer be written is
// not a value that does not fit: it is reported once for the running
// operation, and every further value is passed over without a box.
void dataError(const QString& text, const std::optional<RuntimeError>& failure)
{
    if (failure && failures::endsOperation(*failure)) {
        failures::reportDatabase(*failure, program::title());
        return;
    }
    failures::note();
    msgBox(text, vb::OKOnly | vb::Exclamation, kDatenfehler);
}

// True when the step just run by `steps` failed (whatever the answer).
struct FailureWatch {
    const StepRunner& steps;
    int before;
    explicit FailureWatch(const StepRunner& s) : steps(s), before(s.failures()) {}
    bool failed() const { return steps.failures() != before; }
};

// The steps of one row of a selection walk (see walkRows).
struct RowSteps {
    // The row's own step.
    std::function<void(Recordset&)> row = {};
    // A step run after the move to the next row went through.
    std::function<void()> afterMove = {};
};

// Walks a selection row by row, each action its own step of `steps`: the
// opening, then the row count with the move to the first row, then per row
// the row's step, the move to the next row and the step after the move. A
// failed opening is one box and the end (true after OK); a failed move ends
// the walk, since the row would only come again. Returns false as soon as
// the user leaves with Cancel.
bool walkRows(StepRunner& steps, const std::function<Recordset()>& openSelection, const RowSteps& each)
{
    Recordset rs;
    if (!steps.step([&] { rs = openSelection(); }))
        return false;
    if (!rs.isOpen())
        return true;  // reported; without a selection there is nothing to walk
    bool any = false;
    if (!steps.step([&] {
            any = rs.recordCount() > 0;
            if (any)
                rs.moveFirst();
        }))
        return false;
    while (any && !rs.eof()) {
        if (!steps.step([&] { each.row(rs); }))
            return false;
        const FailureWatch move(steps);
        if (!steps.step([&] { rs.moveNext(); }))
            return false;
        if (move.failed())
            break;
        if (each.afterMove && !steps.step(each.afterMove))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Object and addressing

clsDATEN::clsDATEN()
{
    StepRunner steps(kDatenfehler);
    steps.steps({
        [&] { m_cnn = OpenConnections::current().cnnX; },
        [&] { m_ETABELLE = QStringLiteral("E1"); },
        [&] { m_ESPID = QStringLiteral("ID"); },
        [&] {
            // No ordering: with several data sets marked current the first
            // in the store's order wins, as it always has.
            Statement st;
            st.sql = QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=true");
            Recordset rs = run(st);
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                m_ESPIDW = rs.value(0).toInt32();
            } else {
                m_ESPIDW = 0;
            }
        },
    });
}

clsDATEN::clsDATEN(WithoutLookup) : m_cnn(OpenConnections::current().cnnX) {}

clsDATEN::~clsDATEN() = default;

void clsDATEN::EBOV(bool presets)
{
    const ProgramSettings& s = ProgramSettings::current();
    // In developer mode the presets are read from the working copy and the
    // presets database is not opened at all.
    m_cnn = (presets && !s.developerMode) ? OpenConnections::current().cnnX_V : OpenConnections::current().cnnX;
    m_siblingOpened = false;
}

void clsDATEN::EMDB(bool& BOMDB, const QString& name)
{
    m_EMDB = name;
    const ProgramSettings& s = ProgramSettings::current();
    const QString path = QDir::cleanPath(s.PROJEKTSPFAD + QLatin1Char('/') + s.PROJEKT + QLatin1Char('/')
                                         + name + QStringLiteral(".mdb"));
    BOMDB = false;
    // One box when the file is there but cannot be opened, or lies where a
    // link leads that is not followed; the object stays on its previous
    // connection and the caller learns it from BOMDB.
    StepRunner steps(QStringLiteral("Datenzugriff - Datenbank ") + name);
    steps.step([&] {
        ConnectionPtr sibling;
        {
            // What goes wrong here is worded now, in German as every message
            // of the gateway, whatever the program's language.
            const WordedInGerman german;
            // The project folder is written by every member of the
            // project: a link under the sibling's name is followed only
            // where its maker could read the file himself, and the file it
            // led to is read through its descriptor alone (only read, with
            // SQLite's locks, as the sibling program itself writes it
            // meanwhile).
            const files::HeldName held(path, files::Use::Read);
            // A sibling's database counts only with its data-set list E1:
            // an empty file would open as an empty database.
            sibling = Connection::openShared(held, false, {QStringLiteral("E1")});
        }
        if (!sibling)
            return;  // the sibling program is not used in this project
        m_cnn = std::move(sibling);
        m_siblingOpened = true;
        BOMDB = true;
    });
}

void clsDATEN::EMDB(bool& BOMDB, const clsDATEN& opened)
{
    m_EMDB = opened.m_EMDB;
    BOMDB = opened.m_siblingOpened;
    if (!BOMDB)
        return;
    m_cnn = opened.m_cnn;
    m_siblingOpened = true;
}

QString clsDATEN::EMDB() const { return m_EMDB; }

QString clsDATEN::ETABELLE() const { return m_ETABELLE; }
void clsDATEN::ETABELLE(const QString& table) { m_ETABELLE = table; }

std::unique_ptr<clsDATEN> clsDATEN::onTable(const QString& table)
{
    auto d = std::make_unique<clsDATEN>();
    d->ETABELLE(table);
    return d;
}

std::unique_ptr<clsDATEN> clsDATEN::onTable(const QString& table, const clsDATEN& opened)
{
    std::unique_ptr<clsDATEN> d(new clsDATEN(WithoutLookup{}));
    d->ETABELLE(table);
    d->ESPIDW(opened.ESPIDW());
    return d;
}
QString clsDATEN::ESPID() const { return m_ESPID; }
void clsDATEN::ESPID(const QString& column) { m_ESPID = column; }
int32_t clsDATEN::ESPIDW() const { return m_ESPIDW; }
void clsDATEN::ESPIDW(int32_t id) { m_ESPIDW = id; }
QString clsDATEN::ESPK1() const { return m_ESPK1; }
void clsDATEN::ESPK1(const QString& column) { m_ESPK1 = column; }
QString clsDATEN::ESPK1W() const { return m_ESPK1W; }
void clsDATEN::ESPK1W(const QString& value) { m_ESPK1W = value; }
QString clsDATEN::ESPK2() const { return m_ESPK2; }
void clsDATEN::ESPK2(const QString& column) { m_ESPK2 = column; }
QString clsDATEN::ESPK2W() const { return m_ESPK2W; }
void clsDATEN::ESPK2W(const QString& value) { m_ESPK2W = value; }
QString clsDATEN::ESPK3() const { return m_ESPK3; }
void clsDATEN::ESPK3(const QString& column) { m_ESPK3 = column; }
QString clsDATEN::ESPK3W() const { return m_ESPK3W; }
void clsDATEN::ESPK3W(const QString& value) { m_ESPK3W = value; }

// ---------------------------------------------------------------------------
// Statements

clsDATEN::Keys clsDATEN::keys(const QString& SPI1, const Variant& SPI1W, const QString& SPI2,
                              const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                              const QString& SPI4, const Variant& SPI4W)
{
    Keys k;
    k.name[0] = SPI1;
    k.name[1] = SPI2;
    k.name[2] = SPI3;
    k.name[3] = SPI4;
    k.value[0] = SPI1W;
    k.value[1] = SPI2W;
    k.value[2] = SPI3W;
    k.value[3] = SPI4W;
    return k;
}

QString clsDATEN::Statement::shown() const
{
    QString out;
    out.reserve(sql.size() + 16 * params.size());
    int p = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?') && p < params.size()) {
            const QString text = params[p].displayText();
            out += quoted[p] ? QLatin1Char('\'') + text + QLatin1Char('\'') : text;
            ++p;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// Collects the conditions of a statement: the first one present opens the
// clause with " WHERE " in place of its own connector.
struct Conditions {
    QString text;
    QList<Variant>& params;
    QList<bool>& quoted;
    void add(const QString& connector, const QString& body, const Variant& value, bool isText)
    {
        text += text.isEmpty() ? QStringLiteral(" WHERE ") : connector;
        text += body;
        params.append(value);
        quoted.append(isText);
    }
};
}  // namespace

bool clsDATEN::SelectionShape::operator==(const SelectionShape& o) const
{
    return given == o.given && SPV == o.SPV && table == o.table && ESPID == o.ESPID && name[0] == o.name[0]
        && name[1] == o.name[1] && name[2] == o.name[2] && name[3] == o.name[3] && ESPK[0] == o.ESPK[0]
        && ESPK[1] == o.ESPK[1] && ESPK[2] == o.ESPK[2];
}

size_t qHash(const clsDATEN::SelectionShape& s, size_t seed)
{
    return qHashMulti(seed, s.table, s.SPV, s.ESPID, s.name[0], s.name[1], s.name[2], s.name[3], s.ESPK[0], s.ESPK[1],
                      s.ESPK[2], s.given);
}

clsDATEN::SelectionText clsDATEN::selectionText(const SelectionShape& s)
{
    SelectionText st;
    QString columns = bracket(s.SPV);
    if (!s.ESPID.isEmpty())
        columns += QLatin1Char(',') + bracket(s.ESPID);
    for (int n = 0; n < 4; ++n) {
        if (!s.name[n].isEmpty())
            columns += QLatin1Char(',') + bracket(s.name[n]);
    }
    for (const QString& key : s.ESPK) {
        if (!key.isEmpty())
            columns += QLatin1Char(',') + bracket(key);
    }

    const SelectionClauses c = selectionClauses(s);
    st.quoted = c.quoted;
    st.sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + bracket(s.table) + c.where + c.order;
    return st;
}

clsDATEN::SelectionClauses clsDATEN::selectionClauses(const SelectionShape& s)
{
    SelectionClauses c;
    // The values themselves are bound by the callers, in this order.
    QList<Variant> unused;
    Conditions where{QString(), unused, c.quoted};
    const QString AND = QStringLiteral(" AND ");
    if (!s.ESPID.isEmpty())
        where.add(AND, bracket(s.ESPID) + QStringLiteral(" = ?"), Variant(), false);
    for (int n = 0; n < 4; ++n) {
        if (s.given & (1u << n))
            where.add(AND, bracket(s.name[n]) + QStringLiteral("=?"), Variant(), false);
    }
    if (!s.ESPK[0].isEmpty())
        where.add(AND, bracket(s.ESPK[0]) + QStringLiteral(" =?"), Variant(), true);
    if (!s.ESPK[1].isEmpty())
        where.add(AND, bracket(s.ESPK[1]) + QStringLiteral(" =?"), Variant(), true);
    if (!s.ESPK[2].isEmpty())
        where.add(QStringLiteral("  AND "), bracket(s.ESPK[2]) + QStringLiteral(" =?"), Variant(), true);
    c.where = where.text;

    if (!s.name[0].isEmpty()) {
        c.order = QStringLiteral(" ORDER BY ") + bracket(s.name[0]);
        for (int n = 1; n < 4; ++n) {
            if (!s.name[n].isEmpty())
                c.order += QLatin1Char(',') + bracket(s.name[n]);
        }
    }
    return c;
}

clsDATEN::SelectionShape clsDATEN::selectionShape(const QString& SPV, const Keys& k) const
{
    SelectionShape shape;
    shape.table = m_ETABELLE;
    shape.SPV = SPV;
    shape.ESPID = m_ESPID;
    for (int n = 0; n < 4; ++n) {
        shape.name[n] = k.name[n];
        if (k.given(n))
            shape.given |= 1u << n;
    }
    shape.ESPK[0] = m_ESPK1;
    shape.ESPK[1] = m_ESPK2;
    shape.ESPK[2] = m_ESPK3;
    return shape;
}

clsDATEN::Statement clsDATEN::selection(const QString& SPV, const Keys& k) const
{
    const SelectionShape shape = selectionShape(SPV, k);
    auto it = m_selections.constFind(shape);
    if (it == m_selections.constEnd()) {
        if (m_selections.size() >= 256)
            m_selections.clear();  // an object addressing ever new columns
        it = m_selections.insert(shape, selectionText(shape));
    }

    Statement st;
    st.sql = it->sql;
    st.quoted = it->quoted;
    // The values in the order of the conditions.
    st.params.reserve(st.quoted.size());
    if (!m_ESPID.isEmpty())
        st.params.append(Variant(m_ESPIDW));
    for (int n = 0; n < 4; ++n) {
        if (k.given(n))
            st.params.append(k.value[n]);
    }
    if (!m_ESPK1.isEmpty())
        st.params.append(Variant(m_ESPK1W));
    if (!m_ESPK2.isEmpty())
        st.params.append(Variant(m_ESPK2W));
    if (!m_ESPK3.isEmpty())
        st.params.append(Variant(m_ESPK3W));
    return st;
}

clsDATEN::Statement clsDATEN::statistics(const Keys& k) const
{
    Statement st;
    // The deepest name measures; the names above it, with their values,
    // are the levels it is counted within.
    int depth = 0;
    while (depth < 4 && !k.name[depth].isEmpty())
        ++depth;
    const QString measured = depth > 0 ? k.name[depth - 1] : QString();

    Conditions where{QString(), st.params, st.quoted};
    const QString AND = QStringLiteral(" AND ");
    for (int n = 0; n + 1 < depth; ++n)
        where.add(AND, bracket(k.name[n]) + QStringLiteral("=?"), k.value[n], false);
    if (!m_ESPK1.isEmpty()) {
        where.add(AND, bracket(m_ESPK1) + QStringLiteral(" =?"), Variant(m_ESPK1W), true);
        if (!m_ESPK2.isEmpty())
            where.add(AND, bracket(m_ESPK2) + QStringLiteral("=?"), Variant(m_ESPK2W), true);
        if (!m_ESPK3.isEmpty())
            where.add(AND, bracket(m_ESPK3) + QStringLiteral("=?"), Variant(m_ESPK3W), true);
    }
    if (!m_ESPID.isEmpty())
        where.add(AND, bracket(m_ESPID) + QStringLiteral(" = ?"), Variant(m_ESPIDW), false);

    st.sql = QStringLiteral("SELECT ") + bracket(measured) + QStringLiteral(" FROM ") + m_ETABELLE + where.text
        + QStringLiteral(" ORDER BY ") + bracket(measured);
    return st;
}

void clsDATEN::check(const Statement& statement) const
{
    m_last = statement;
    if (!m_cnn)
        throw RuntimeError::objectNotSet();
    for (int i = 0; i < statement.params.size(); ++i) {
        if (!statement.quoted[i] && missingConditionValue(statement.params[i]))
            throw RuntimeError(dberr::SyntaxError,
                               QStringLiteral("Syntax error (missing operator) in query expression '")
                                   + statement.shown() + QStringLiteral("'."));
    }
}

Recordset clsDATEN::run(const Statement& statement) const
{
    check(statement);
    return Recordset::open(m_cnn, statement.sql, statement.params);
}

int clsDATEN::change(const Statement& statement) const
{
    check(statement);
    return m_cnn->execute(statement.sql, statement.params);
}

Recordset clsDATEN::open(const QString& SPV, const Keys& k) const { return run(selection(SPV, k)); }

Recordset clsDATEN::DT(const QString& SPV, const QString& SPI1, const Variant& SPI1W, const QString& SPI2,
                       const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W, const QString& SPI4,
                       const Variant& SPI4W)
{
    return open(SPV, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W));
}

QString clsDATEN::DTText(const QString& SPV, const QString& SPI1, const Variant& SPI1W, const QString& SPI2,
                         const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W, const QString& SPI4,
                         const Variant& SPI4W) const
{
    return selection(SPV, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W)).shown();
}

QString clsDATEN::IndexText(const QString& SPI1, const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W,
                            const QString& SPI3, const Variant& SPI3W, const QString& SPI4) const
{
    return statistics(keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4)).shown();
}

QString clsDATEN::lastStatement() const { return m_last.shown(); }

// ---------------------------------------------------------------------------
// Column writer and reader

bool clsDATEN::SCHREIBEN(const QString& SPV, const QList<Variant>& values, const Keys& k,
                         std::optional<RuntimeError>& failure)
{
    Recordset rs;
    try {
        if (values.size() > 32767)
            throw RuntimeError::overflow();  // the element counter is 16-bit
        rs = open(SPV, k);

        // Field positions follow the column list of the selection.
        int position = m_ESPID.isEmpty() ? 1 : 2;
        int keyPosition[4] = {-1, -1, -1, -1};
        for (int n = 0; n < 4; ++n) {
            if (!k.name[n].isEmpty())
                keyPosition[n] = position++;
        }
        struct TextKey {
            int position;
            const QString* value;
        };
        QList<TextKey> textKeys;
        for (const auto& [name, value] : {std::pair{&m_ESPK1, &m_ESPK1W}, std::pair{&m_ESPK2, &m_ESPK2W},
                                          std::pair{&m_ESPK3, &m_ESPK3W}}) {
            if (name->isEmpty())
                continue;
            if (!value->isEmpty())
                textKeys.append(TextKey{position, value});
            ++position;
        }
        const Variant dataSet(m_ESPIDW);

        for (int i = 0; i < values.size(); ++i) {
            if (rs.recordCount() == 0 || rs.eof())
                rs.addNew();
            else if (i == 0)
                rs.moveFirst();
            rs.setValue(0, storedForm(values[i]));
            if (!m_ESPID.isEmpty())
                rs.setValue(1, dataSet);
            for (int n = 0; n < 4; ++n) {
                if (k.given(n))
                    rs.setValue(keyPosition[n], k.value[n]);
            }
            for (const TextKey& t : textKeys)
                rs.setValue(t.position, Variant(*t.value));
            rs.update();
            if (!rs.eof())
                rs.moveNext();
            events::yieldWhenDue();
        }
        // The rows beyond the list are the surplus of an earlier, longer
        // list: the selection ends up holding exactly the list.
        while (!rs.eof()) {
            rs.deleteCurrent();
            if (rs.recordCount() == 0)
                break;  // the last row is gone: nothing to move to
            rs.moveNext();
        }
        rs.close();
        return true;
    } catch (const std::exception& e) {
        failure = runtimeErrorOf(e);
        try {
            if (rs.isOpen() && rs.editPending())
                rs.cancelUpdate();
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool clsDATEN::LESEN(const QString& SPV, QList<Variant>& values, const Keys& k, std::optional<RuntimeError>& failure)
{
    try {
        if (values.size() > 32767)
            throw RuntimeError::overflow();
        Recordset rs = open(SPV, k);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            for (int i = 0; i < values.size() && !rs.eof(); ++i) {
                const Variant v = rs.value(0);
                if (!v.isNull())
                    values[i] = v;
                rs.moveNext();
            }
        }
        return true;
    } catch (const std::exception& e) {
        failure = runtimeErrorOf(e);
        return false;
    }
}

bool clsDATEN::writeOne(const QString& SPV, const Variant& value, const Keys& k)
{
    std::optional<RuntimeError> failure;
    if (SCHREIBEN(SPV, QList<Variant>{value}, k, failure))
        return true;
    dataError(cannotWrite(value.displayText(), SPV, m_ETABELLE), failure);
    return false;
}

bool clsDATEN::readOne(const QString& SPV, Variant& value, const Keys& k)
{
    QList<Variant> buffer{Variant()};
    std::optional<RuntimeError> failure;
    if (LESEN(SPV, buffer, k, failure)) {
        value = buffer[0];
        return true;
    }
    dataError(cannotRead(buffer[0].displayText(), SPV, m_ETABELLE), failure);
    return false;
}

bool clsDATEN::writeList(const QString& SPV, const QList<Variant>& values, const Keys& k)
{
    std::optional<RuntimeError> failure;
    if (SCHREIBEN(SPV, values, k, failure))
        return true;
    dataError(QStringLiteral("Werte können nicht in Spalte ") + SPV + QStringLiteral(" der Tabelle ") + m_ETABELLE
                  + QStringLiteral(" gespeichert werden!"),
              failure);
    return false;
}

template <class T, class Convert>
bool clsDATEN::readList(const QString& SPV, QList<T>& list, const Keys& k, Convert convert)
{
    StepRunner::Style style;
    style.title = kDatenfehler;
    style.format = [&](const RuntimeError& e) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + m_ETABELLE
            + QStringLiteral(" können nicht aus der Spalte ") + SPV + QStringLiteral(" eingelesen werden!\nVB-Fehler: ")
            + QString::number(e.number()) + QLatin1Char('\n') + e.description();
    };
    StepRunner steps(style);

    // Element i belongs to row i, Null rows included; a row beyond the list
    // is reported and skipped.
    int16_t i = 0;
    return walkRows(steps, [&] { return open(SPV, k); },
                    {.row =
                         [&](Recordset& rs) {
                             const Variant v = rs.value(0);
                             if (v.isNull())
                                 return;
                             if (i >= list.size())
                                 throw RuntimeError::subscriptOutOfRange();
                             list[i] = convert(v);
                         },
                     .afterMove =
                         [&] {
                             if (i == INT16_MAX)
                                 throw RuntimeError::overflow();
                             ++i;
                         }});
}

// ---------------------------------------------------------------------------
// Variable transfers

#define KEYS_IN SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W
#define KEYS_DECL                                                                                          \
    const QString &SPI1, const Variant &SPI1W, const QString &SPI2, const Variant &SPI2W, const QString &SPI3, \
        const Variant &SPI3W, const QString &SPI4, const Variant &SPI4W

bool clsDATEN::DVTA(const QString& SPV, double DTM, KEYS_DECL) { return writeOne(SPV, Variant::date(DTM), keys(KEYS_IN)); }
bool clsDATEN::DVTB(const QString& SPV, bool BO, KEYS_DECL) { return writeOne(SPV, Variant(BO), keys(KEYS_IN)); }
bool clsDATEN::DVTT(const QString& SPV, const QString& TXT, KEYS_DECL) { return writeOne(SPV, Variant(TXT), keys(KEYS_IN)); }
bool clsDATEN::DVTI(const QString& SPV, int16_t I, KEYS_DECL) { return writeOne(SPV, Variant(I), keys(KEYS_IN)); }
bool clsDATEN::DVTL(const QString& SPV, int32_t L, KEYS_DECL) { return writeOne(SPV, Variant(L), keys(KEYS_IN)); }
bool clsDATEN::DVTS(const QString& SPV, float ZAHL, KEYS_DECL) { return writeOne(SPV, Variant(ZAHL), keys(KEYS_IN)); }
bool clsDATEN::DVTD(const QString& SPV, double ZAHL, KEYS_DECL) { return writeOne(SPV, Variant(ZAHL), keys(KEYS_IN)); }
bool clsDATEN::DVTV(const QString& SPV, const Variant& WERT, KEYS_DECL) { return writeOne(SPV, WERT, keys(KEYS_IN)); }

namespace {
template <typename List>
QList<Variant> variants(const List& elements)
{
    QList<Variant> values;
    values.reserve(elements.size());
    for (const auto& e : elements)
        values.append(Variant(e));
    return values;
}
}  // namespace

bool clsDATEN::DVTTF(const QString& SPV, const QStringList& TXT, KEYS_DECL)
{
    return writeList(SPV, variants(TXT), keys(KEYS_IN));
}

bool clsDATEN::DVTIF(const QString& SPV, const QList<int16_t>& ZAHLEN, KEYS_DECL)
{
    return writeList(SPV, variants(ZAHLEN), keys(KEYS_IN));
}

bool clsDATEN::DVTSF(const QString& SPV, const QList<float>& ZAHLEN, KEYS_DECL)
{
    return writeList(SPV, variants(ZAHLEN), keys(KEYS_IN));
}

// Single-value readers: the conversion runs after the read went through and
// throws to the caller when the value does not fit the target; the target
// is assigned only from a converted value.
#define READ_INTO(target, conversion)            \
    Variant v;                                   \
    if (!readOne(SPV, v, keys(KEYS_IN)))         \
        return false;                            \
    target = conversion;                         \
    return true

bool clsDATEN::DTVA(const QString& SPV, double& DATUM, KEYS_DECL) { READ_INTO(DATUM, v.toDate()); }
bool clsDATEN::DTVB(const QString& SPV, bool& BO, KEYS_DECL) { READ_INTO(BO, v.toBool()); }
bool clsDATEN::DTVT(const QString& SPV, QString& TXT, KEYS_DECL) { READ_INTO(TXT, v.toString()); }
bool clsDATEN::DTVI(const QString& SPV, int16_t& I, KEYS_DECL) { READ_INTO(I, v.toInt16()); }
bool clsDATEN::DTVL(const QString& SPV, int32_t& L, KEYS_DECL) { READ_INTO(L, v.toInt32()); }
bool clsDATEN::DTVS(const QString& SPV, float& ZAHL, KEYS_DECL) { READ_INTO(ZAHL, v.toSingle()); }
bool clsDATEN::DTVD(const QString& SPV, double& ZAHL, KEYS_DECL) { READ_INTO(ZAHL, v.toDouble()); }
bool clsDATEN::DTVV(const QString& SPV, Variant& WERT, KEYS_DECL) { READ_INTO(WERT, v); }

bool clsDATEN::DTVBF(const QString& SPV, QList<bool>& BO, KEYS_DECL)
{
    return readList(SPV, BO, keys(KEYS_IN), [](const Variant& v) { return v.toBool(); });
}
bool clsDATEN::DTVTF(const QString& SPV, QStringList& ZAHLEN, KEYS_DECL)
{
    return readList(SPV, ZAHLEN, keys(KEYS_IN), [](const Variant& v) { return v.toString(); });
}
bool clsDATEN::DTVIF(const QString& SPV, QList<int16_t>& ZAHLEN, KEYS_DECL)
{
    return readList(SPV, ZAHLEN, keys(KEYS_IN), [](const Variant& v) { return v.toInt16(); });
}
bool clsDATEN::DTVSF(const QString& SPV, QList<float>& ZAHLEN, KEYS_DECL)
{
    return readList(SPV, ZAHLEN, keys(KEYS_IN), [](const Variant& v) { return v.toSingle(); });
}
bool clsDATEN::DTVVF(const QString& SPV, QList<Variant>& ZAHLEN, KEYS_DECL)
{
    return readList(SPV, ZAHLEN, keys(KEYS_IN), [](const Variant& v) { return v; });
}

bool clsDATEN::DTVCOL(const QString& SPV, QList<Variant>& X, KEYS_DECL)
{
    try {
        Recordset rs = open(SPV, keys(KEYS_IN));
        if (rs.recordCount() > 0) {
            X.clear();
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const Variant v = rs.value(0);
                if (!v.isNull())
                    X.append(v);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Control transfers

bool clsDATEN::DFTC(const QString& SPV, const CheckBoxAccess& chkX, KEYS_DECL)
{
    return writeOne(SPV, Variant(vb::toInt16(chkX.Value())), keys(KEYS_IN));
}
bool clsDATEN::DFTCV(const QString& SPV, const CheckBoxAccess& chkX, KEYS_DECL) { return DFTC(SPV, chkX, KEYS_IN); }
bool clsDATEN::DFTCC(const QString& SPV, const CheckBoxAccess& chkX, KEYS_DECL)
{
    return writeOne(SPV, Variant(chkX.Caption()), keys(KEYS_IN));
}
bool clsDATEN::DFTI(const QString& SPV, const ListBoxAccess& lstX, KEYS_DECL)
{
    // With no entry selected the list answers "" for index -1: stored as Null.
    return writeOne(SPV, Variant(lstX.List(lstX.ListIndex())), keys(KEYS_IN));
}
bool clsDATEN::DFTIS(const QString& SPV, const ListBoxAccess& lstX, KEYS_DECL) { return DFTI(SPV, lstX, KEYS_IN); }
bool clsDATEN::DFTIL(const QString& SPV, const ListBoxAccess& lstX, KEYS_DECL)
{
    return writeOne(SPV, Variant(vb::toInt16(lstX.ListIndex())), keys(KEYS_IN));
}
bool clsDATEN::DFTL(const QString& SPV, const LabelAccess& lblX, KEYS_DECL)
{
    return writeOne(SPV, Variant(lblX.Caption()), keys(KEYS_IN));
}
bool clsDATEN::DFTLC(const QString& SPV, const LabelAccess& lblX, KEYS_DECL) { return DFTL(SPV, lblX, KEYS_IN); }
bool clsDATEN::DFTLI(const QString& SPV, const LabelAccess& lblX, KEYS_DECL)
{
    return writeOne(SPV, Variant(vb::toInt16(lblX.Index())), keys(KEYS_IN));
}
bool clsDATEN::DFTM(const QString& SPV, const ComboBoxAccess& cboX, KEYS_DECL)
{
    return writeOne(SPV, Variant(cboX.Text()), keys(KEYS_IN));
}
bool clsDATEN::DFTMT(const QString& SPV, const ComboBoxAccess& cboX, KEYS_DECL) { return DFTM(SPV, cboX, KEYS_IN); }
bool clsDATEN::DFTML(const QString& SPV, const ComboBoxAccess& cboX, KEYS_DECL)
{
    return writeOne(SPV, Variant(vb::toInt16(cboX.ListIndex())), keys(KEYS_IN));
}
bool clsDATEN::DFTMS(const QString& SPV, const ComboBoxAccess& cboX, KEYS_DECL)
{
    const int index = cboX.ListIndex();
    return writeOne(SPV, index >= 0 ? Variant(cboX.List(index)) : Variant(), keys(KEYS_IN));
}
bool clsDATEN::DFTO(const QString& SPV, const OptionButtonAccess& optX, KEYS_DECL)
{
    return writeOne(SPV, Variant(optX.Value()), keys(KEYS_IN));
}
bool clsDATEN::DFTOV(const QString& SPV, const OptionButtonAccess& optX, KEYS_DECL) { return DFTO(SPV, optX, KEYS_IN); }
bool clsDATEN::DFTOC(const QString& SPV, const OptionButtonAccess& optX, KEYS_DECL)
{
    return writeOne(SPV, Variant(optX.Caption()), keys(KEYS_IN));
}
bool clsDATEN::DFTT(const QString& SPV, const TextBoxAccess& txtX, KEYS_DECL)
{
    return writeOne(SPV, Variant(txtX.Text()), keys(KEYS_IN));
}
bool clsDATEN::DFTTT(const QString& SPV, const TextBoxAccess& txtX, KEYS_DECL) { return DFTT(SPV, txtX, KEYS_IN); }

#define READ_THEN(action)                        \
    Variant v;                                   \
    if (!readOne(SPV, v, keys(KEYS_IN)))         \
        return false;                            \
    action;                                      \
    return true

bool clsDATEN::DTFC(const QString& SPV, CheckBoxAccess& chkX, KEYS_DECL) { READ_THEN(chkX.setValue(v.toInt16())); }
bool clsDATEN::DTFCV(const QString& SPV, CheckBoxAccess& chkX, KEYS_DECL) { return DTFC(SPV, chkX, KEYS_IN); }
bool clsDATEN::DTFCC(const QString& SPV, CheckBoxAccess& chkX, KEYS_DECL) { READ_THEN(chkX.setCaption(v.toString())); }
bool clsDATEN::DTFI(const QString& SPV, ListBoxAccess& lstX, KEYS_DECL) { READ_THEN(lstX.AddItem(v.toString())); }
bool clsDATEN::DTFIS(const QString& SPV, ListBoxAccess& lstX, KEYS_DECL) { return DTFI(SPV, lstX, KEYS_IN); }
bool clsDATEN::DTFIL(const QString& SPV, ListBoxAccess& lstX, KEYS_DECL)
{
    // An empty list is left alone: there is no position to restore.
    READ_THEN(if (lstX.ListCount() > 0) lstX.setListIndex(v.toInt16()));
}
bool clsDATEN::DTFL(const QString& SPV, LabelAccess& lblX, KEYS_DECL) { READ_THEN(lblX.setCaption(v.toString())); }
bool clsDATEN::DTFLC(const QString& SPV, LabelAccess& lblX, KEYS_DECL) { return DTFL(SPV, lblX, KEYS_IN); }
bool clsDATEN::DTFM(const QString& SPV, ComboBoxAccess& cboX, KEYS_DECL) { READ_THEN(cboX.setText(v.toString())); }
bool clsDATEN::DTFML(const QString& SPV, ComboBoxAccess& cboX, KEYS_DECL)
{
    READ_THEN(if (cboX.ListCount() > 0) cboX.setListIndex(v.toInt16()));
}
bool clsDATEN::DTFMS(const QString& SPV, ComboBoxAccess& cboX, KEYS_DECL) { READ_THEN(cboX.AddItem(v.toString())); }
bool clsDATEN::DTFMT(const QString& SPV, ComboBoxAccess& cboX, KEYS_DECL)
{
    Variant v;
    if (!readOne(SPV, v, keys(KEYS_IN)))
        return false;
    const QString text = v.toString();
    if (cboX.Style() == ComboBoxAccess::DropdownList) {
        // A pick-only list keeps its choice when the stored text is no
        // longer one of its entries.
        for (int i = 0; i < cboX.ListCount(); ++i) {
            if (cboX.List(i) == text) {
                cboX.setListIndex(i);
                break;
            }
        }
    } else {
        cboX.setText(text);
    }
    return true;
}
bool clsDATEN::DTFO(const QString& SPV, OptionButtonAccess& optX, KEYS_DECL) { READ_THEN(optX.setValue(v.toBool())); }
bool clsDATEN::DTFOV(const QString& SPV, OptionButtonAccess& optX, KEYS_DECL) { return DTFO(SPV, optX, KEYS_IN); }
bool clsDATEN::DTFOC(const QString& SPV, OptionButtonAccess& optX, KEYS_DECL) { READ_THEN(optX.setCaption(v.toString())); }
bool clsDATEN::DTFT(const QString& SPV, TextBoxAccess& txtX, KEYS_DECL) { READ_THEN(txtX.setText(v.toString())); }
bool clsDATEN::DTFTT(const QString& SPV, TextBoxAccess& txtX, KEYS_DECL) { return DTFT(SPV, txtX, KEYS_IN); }

bool clsDATEN::DTFMM(const QString& SPV, ComboBoxAccess& cboX, const QString& SPI1, const Variant& SPI1W,
                     const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                     const QString& SPI4)
{
    StepRunner::Style style;
    style.title = kDatenfehler;
    style.format = [&](const RuntimeError&) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + m_ETABELLE
            + QStringLiteral(" eingelesen werden!");
    };
    StepRunner steps(style);

    return walkRows(steps, [&] { return open(SPV, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4)); },
                    {.row = [&](Recordset& rs) {
                        const Variant v = rs.value(0);
                        if (!v.isNull())
                            cboX.AddItem(v.toString());
                    }});
}

// ---------------------------------------------------------------------------
// Index statistics, data-set lists, deletion

template <class T, class Convert>
void clsDATEN::statisticsInto(T& MINI, T& MAXI, const Keys& k, const QString& title, Convert convert,
                              const std::function<void(int)>& setCount)
{
    StepRunner steps(title);
    Recordset rs;
    if (!steps.step([&] { rs = run(statistics(k)); }))
        return;
    if (!rs.isOpen())
        return;  // reported; the later steps have no selection to read
    int count = 0;
    if (!steps.step([&] { count = rs.recordCount(); }))
        return;
    if (count == 0) {
        setCount(0);
        MINI = convert(Variant(int16_t(0)));
        MAXI = convert(Variant(int16_t(0)));
        return;
    }
    // The ordered selection's first and last rows, not MIN/MAX: a Null at
    // either end is what the caller must hear about (the aggregates would
    // skip it).
    steps.steps({
        [&] { rs.moveFirst(); },
        [&] { MINI = convert(rs.value(0)); },
        [&] { rs.moveLast(); },
        [&] { MAXI = convert(rs.value(0)); },
        [&] { setCount(count); },
    });
}

void clsDATEN::Index(int16_t& MINI, int16_t& MAXI, int16_t& AN, const QString& SPI1, const Variant& SPI1W,
                     const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                     const QString& SPI4)
{
    statisticsInto(
        MINI, MAXI, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4), QStringLiteral("Index"),
        [](const Variant& v) { return v.toInt16(); }, [&](int n) { AN = vb::toInt16(n); });
}

void clsDATEN::INDEXL(int32_t& MINI, int32_t& MAXI, int32_t& AN, const QString& SPI1, const Variant& SPI1W,
                      const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                      const QString& SPI4)
{
    statisticsInto(
        MINI, MAXI, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4), kDatenfehler,
        [](const Variant& v) { return v.toInt32(); }, [&](int n) { AN = n; });
}

void clsDATEN::INDEXV(Variant& MINI, Variant& MAXI, int16_t& AN, const QString& SPI1, const Variant& SPI1W,
                      const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
                      const QString& SPI4)
{
    statisticsInto(
        MINI, MAXI, keys(SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4), QStringLiteral("Index"),
        [](const Variant& v) { return v; }, [&](int n) { AN = vb::toInt16(n); });
}

namespace {
// The data sets of E1 in label order; no handling of its own.
template <class T, class Convert>
void listE1(Recordset rs, QList<T>& list, Convert convert)
{
    const int n = rs.recordCount();
    if (n == 0)
        return;  // the caller's list stays as it was
    if (n > 32767)
        throw RuntimeError::overflow();  // 16-bit counter
    QList<T> out;
    out.reserve(n);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append(convert(rs.value(0)));
    list = std::move(out);
}
}  // namespace

void clsDATEN::LID(QList<int32_t>& ID, bool AKT)
{
    Statement st;
    st.sql = AKT ? QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]")
                 : QStringLiteral("SELECT [ID] FROM [E1] ORDER BY [KEN]");
    listE1(run(st), ID, [](const Variant& v) { return v.toInt32(); });
}

void clsDATEN::LKEN(QStringList& KEN, bool AKT)
{
    Statement st;
    st.sql = AKT ? QStringLiteral("SELECT [KEN] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]")
                 : QStringLiteral("SELECT [KEN] FROM [E1] ORDER BY [KEN]");
    listE1(run(st), KEN, [](const Variant& v) { return v.toString(); });
}

bool clsDATEN::LOESCHEN(KEYS_DECL)
{
    // The selected rows go in parts of a few thousand, with pending events
    // let run between the parts: a calculation first deletes the hundreds
    // of thousands of result rows of the previous one, and deleting them in
    // one go, or row by row through a selection, would stop the window for
    // a second. A part that fails ends the deletion after its box, as the
    // next part would only fail the same way; rows deleted before stay
    // deleted.
    StepRunner steps(kDatenfehler);
    Statement part;
    if (!steps.step([&] {
            // Without a data-set column the selection has no value column
            // and cannot be run: no rows of other data sets may go.
            if (m_ESPID.isEmpty())
                throw RuntimeError(dberr::SyntaxError,
                                   QStringLiteral("No data-set column: the rows to delete cannot be selected."));
            const Keys k = keys(KEYS_IN);
            part = selection(m_ESPID, k);
            const QString table = bracket(m_ETABELLE);
            part.sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE _rowid_ IN (SELECT _rowid_ FROM ")
                + table + selectionClauses(selectionShape(m_ESPID, k)).where + QStringLiteral(" LIMIT ")
                + QString::number(DeletionPartRows) + QLatin1Char(')');
        }))
        return false;
    if (part.sql.isEmpty())
        return true;  // reported; nothing to delete with
    for (;;) {
        const FailureWatch failure(steps);
        int deleted = 0;
        if (!steps.step([&] { deleted = change(part); }))
            return false;
        if (failure.failed() || deleted < DeletionPartRows)
            return true;
        events::yieldWhenDue();
    }
}

// ---------------------------------------------------------------------------
// Row transfers

// The statements of one shape of row. Every statement binds its values in
// the order of `written`: the value columns, the data-set column, the given
// keys, the text keys that have a value; the conditions follow in the order
// of the selection (data set, given keys, text keys).
struct clsDATEN::RowStatements {
    RowShape shape;
    QString insert;
    // Updates the first selected row in key order (rows that agree on every
    // key in the order they were stored, as a selection walk has them).
    // A number key holds what it was selected by already and is left out,
    // so that the table's index stays untouched; a text key is written, as
    // it may differ in case.
    QString update;
    QList<int> updated;  // positions of the written columns it sets
    // Deletes every selected row but that first one; its conditions are
    // bound twice.
    QString surplus;
    // Updates every selected row (a row known to be the only one); bound as
    // `update`.
    QString updateSelected;
    // Declared type of each written column; a column that the table lacks
    // has none.
    QList<std::optional<jet::DeclaredType>> types;
};

bool clsDATEN::RowShape::operator==(const RowShape& o) const
{
    return textKeysWritten == o.textKeysWritten && selection == o.selection && columns == o.columns;
}

size_t qHash(const clsDATEN::RowShape& s, size_t seed)
{
    return qHashMulti(qHash(s.selection, seed), s.columns, s.textKeysWritten);
}

const clsDATEN::RowStatements& clsDATEN::rowStatements(const QStringList& SPV, const Keys& k, unsigned given,
                                                       unsigned textKeysWritten)
{
    // Statements and column types belong to the connection they were read
    // from: another connection (EMDB, EBOV) starts afresh.
    if (m_rowStatementsOf.lock() != m_cnn) {
        m_rowStatements.clear();
        m_recentRowStatements.clear();
        m_rowStatementsOf = m_cnn;
    }
    // A calculation writes rows of a few shapes in turn, hundreds of
    // thousands of them: those are found by comparing, without a hash of
    // every name for every row.
    const QString* textKeys[3] = {&m_ESPK1, &m_ESPK2, &m_ESPK3};
    auto sameShape = [&](const RowShape& r) {
        const SelectionShape& sel = r.selection;
        if (sel.given != given || r.textKeysWritten != textKeysWritten || r.columns != SPV
            || sel.table != m_ETABELLE || sel.ESPID != m_ESPID)
            return false;
        for (int n = 0; n < 4; ++n) {
            if (sel.name[n] != k.name[n])
                return false;
        }
        for (int n = 0; n < 3; ++n) {
            if (sel.ESPK[n] != *textKeys[n])
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < m_recentRowStatements.size(); ++i) {
        if (sameShape(m_recentRowStatements[i]->shape)) {
            if (i > 0)
                m_recentRowStatements.move(i, 0);
            return *m_recentRowStatements.first();
        }
    }

    RowShape shape;
    shape.selection = selectionShape(QString(), k);
    shape.columns = SPV;
    shape.textKeysWritten = textKeysWritten;
    std::shared_ptr<RowStatements> st = rowStatements(shape);
    if (m_recentRowStatements.size() >= 8)
        m_recentRowStatements.removeLast();
    m_recentRowStatements.prepend(st);
    return *st;
}

std::shared_ptr<clsDATEN::RowStatements> clsDATEN::rowStatements(const RowShape& s)
{
    if (auto it = m_rowStatements.constFind(s); it != m_rowStatements.constEnd())
        return *it;

    QHash<QString, jet::DeclaredType> declared;
    {
        Recordset info = Recordset::open(m_cnn, QStringLiteral("PRAGMA table_info(") + bracket(s.selection.table)
                                                    + QLatin1Char(')'));
        for (; !info.eof(); info.moveNext())
            declared.insert(info.value(QStringLiteral("name")).toString().toUpper(),
                            jet::parseDeclaredType(info.value(QStringLiteral("type")).toString()));
    }

    const SelectionShape& sel = s.selection;
    auto st = std::make_shared<RowStatements>();
    st->shape = s;
    QStringList written = s.columns;
    if (!sel.ESPID.isEmpty())
        written << sel.ESPID;
    for (int n = 0; n < 4; ++n) {
        if (sel.given & (1u << n))
            written << sel.name[n];
    }
    for (int n = 0; n < 3; ++n) {
        if (s.textKeysWritten & (1u << n))
            written << sel.ESPK[n];
    }
    QStringList names, marks, sets;
    for (int position = 0; position < written.size(); ++position) {
        const QString& column = written[position];
        const auto type = declared.constFind(column.toUpper());
        st->types.append(type == declared.constEnd() ? std::nullopt : std::optional(*type));
        names << bracket(column);
        marks << QStringLiteral("?");
        const bool numberKey = position >= s.columns.size() && st->types.last()
            && (st->types.last()->type == ColumnType::Short || st->types.last()->type == ColumnType::Long
                || st->types.last()->type == ColumnType::Single || st->types.last()->type == ColumnType::Double);
        if (!numberKey) {
            sets << bracket(column) + QStringLiteral("=?");
            st->updated << position;
        }
    }

    // The conditions and the order of the selection the single-value
    // writers walk, the rows that agree on every key in the order they were
    // stored.
    const SelectionClauses c = selectionClauses(sel);
    const QString table = bracket(sel.table);
    const QString order = (c.order.isEmpty() ? QStringLiteral(" ORDER BY ") : c.order + QLatin1Char(','))
        + QStringLiteral("_rowid_");
    const QString first = QStringLiteral("(SELECT _rowid_ FROM ") + table + c.where + order + QStringLiteral(" LIMIT 1)");

    st->insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
        + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    st->update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
        + QStringLiteral(" WHERE _rowid_=") + first;
    st->updateSelected =
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) + c.where;
    st->surplus = QStringLiteral("DELETE FROM ") + table + c.where
        + (c.where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("_rowid_<>") + first;

    if (m_rowStatements.size() >= 256)
        m_rowStatements.clear();  // an object writing ever new shapes
    m_rowStatements.insert(s, st);
    return st;
}

// Every value is converted before anything is written, so that a value its
// column cannot take leaves the row as it was. The lists of values keep
// their room from row to row. `named` follows the value converted, for the
// box of a failure.
void clsDATEN::convertRowValues(const RowStatements& st, const QStringList& SPV, const QList<Variant>& values,
                                const Keys& k, unsigned given, unsigned textKeysWritten, int& named)
{
    const QString* textKeyName[3] = {&m_ESPK1, &m_ESPK2, &m_ESPK3};
    const QString* textKeyValue[3] = {&m_ESPK1W, &m_ESPK2W, &m_ESPK3W};
    QList<Variant>& params = m_rowValues[0];
    params.clear();
    auto convert = [&](const Variant& v, int position, const QString& column) {
        const auto& type = st.types[position];
        if (!type)
            throw RuntimeError(dberr::ItemNotFound, QStringLiteral("Unknown column ") + column);
        params.append(jet::toColumnValue(v, type->type, type->size, column));
    };
    int position = 0;
    for (named = 0; named < values.size(); ++named, ++position)
        convert(storedForm(values[named]), position, SPV[named]);
    named = 0;
    if (!m_ESPID.isEmpty())
        convert(Variant(m_ESPIDW), position++, m_ESPID);
    for (int n = 0; n < 4; ++n) {
        if (given & (1u << n))
            convert(k.value[n], position++, k.name[n]);
    }
    for (int n = 0; n < 3; ++n) {
        if (textKeysWritten & (1u << n))
            convert(Variant(*textKeyValue[n]), position++, *textKeyName[n]);
    }
}

// The converted values (m_rowValues[0]) into the table: inserted as a new
// row, or updated where the selection finds one (inserted where it finds
// none), and where several rows may match, the surplus ones deleted.
void clsDATEN::executeRowWrite(const RowStatements& st, const Keys& k, unsigned given, RowIs row)
{
    const QList<Variant>& params = m_rowValues[0];
    if (row == RowIs::New) {
        m_cnn->execute(st.insert, params);
        return;
    }
    const QString* textKeyName[3] = {&m_ESPK1, &m_ESPK2, &m_ESPK3};
    const QString* textKeyValue[3] = {&m_ESPK1W, &m_ESPK2W, &m_ESPK3W};
    // The selection's conditions, after the values the update sets.
    auto addConditions = [&](QList<Variant>& list) {
        if (!m_ESPID.isEmpty())
            list.append(Variant(m_ESPIDW));
        for (int n = 0; n < 4; ++n) {
            if (given & (1u << n))
                list.append(k.value[n]);
        }
        for (int n = 0; n < 3; ++n) {
            if (!textKeyName[n]->isEmpty())
                list.append(Variant(*textKeyValue[n]));
        }
    };
    QList<Variant>& update = m_rowValues[1];
    update.clear();
    for (int set : st.updated)
        update.append(params[set]);
    addConditions(update);
    if (m_cnn->execute(row == RowIs::Single ? st.updateSelected : st.update, update) == 0) {
        m_cnn->execute(st.insert, params);
    } else if (row == RowIs::Unknown) {
        QList<Variant>& surplus = m_rowValues[1];
        surplus.clear();
        addConditions(surplus);
        addConditions(surplus);
        m_cnn->execute(st.surplus, surplus);
    }
}

bool clsDATEN::writeRow(const QStringList& SPV, const QList<Variant>& values, const Keys& k, RowIs row)
{
    if (SPV.isEmpty())
        return true;
    // The value the box names: the one its column could not take, else the
    // row's first.
    int named = 0;
    try {
        if (values.size() != SPV.size())
            throw RuntimeError::subscriptOutOfRange();
        if (!m_cnn)
            throw RuntimeError::objectNotSet();

        unsigned given = 0, textKeysWritten = 0;
        for (int n = 0; n < 4; ++n) {
            if (k.given(n))
                given |= 1u << n;
        }
        const QString* textKeyName[3] = {&m_ESPK1, &m_ESPK2, &m_ESPK3};
        const QString* textKeyValue[3] = {&m_ESPK1W, &m_ESPK2W, &m_ESPK3W};
        for (int n = 0; n < 3; ++n) {
            if (!textKeyName[n]->isEmpty() && !textKeyValue[n]->isEmpty())
                textKeysWritten |= 1u << n;
        }
        const RowStatements& st = rowStatements(SPV, k, given, textKeysWritten);
        convertRowValues(st, SPV, values, k, given, textKeysWritten, named);

        // The given keys are checked as a selection checks them: a key given
        // without a text leaves a statement that cannot be run.
        for (int n = 0; n < 4; ++n) {
            if ((given & (1u << n)) && missingConditionValue(k.value[n]))
                throw RuntimeError(dberr::SyntaxError,
                                   QStringLiteral("Syntax error (missing operator) in query expression."));
        }

        executeRowWrite(st, k, given, row);
        events::yieldWhenDue();
        return true;
    } catch (const std::exception& e) {
        dataError(cannotWrite(values.value(named).displayText(), SPV.value(named), m_ETABELLE), runtimeErrorOf(e));
        return false;
    }
}

bool clsDATEN::DVTZ(const QStringList& SPV, const QList<Variant>& WERTE, KEYS_DECL)
{
    return writeRow(SPV, WERTE, keys(KEYS_IN), RowIs::Unknown);
}

bool clsDATEN::DVTZN(const QStringList& SPV, const QList<Variant>& WERTE, KEYS_DECL)
{
    return writeRow(SPV, WERTE, keys(KEYS_IN), RowIs::New);
}

bool clsDATEN::DVTZW(const QStringList& SPV, const QList<Variant>& WERTE, KEYS_DECL)
{
    return writeRow(SPV, WERTE, keys(KEYS_IN), RowIs::Single);
}

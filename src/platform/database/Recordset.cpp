#include "Recordset.h"

#include "JetTypes.h"
#include "RuntimeError.h"
#include "Statement.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <sqlite3.h>

namespace {

struct Field {
    QString name;        // as the selection names it
    QString baseColumn;  // column of the base table ("" for an expression)
    ColumnType type = ColumnType::Other;
    int size = 0;
    // The first field of the same base column (letter case ignored): a
    // column selected twice is one value, written once, shown by both.
    int group = 0;
};

struct Row {
    sqlite3_int64 rowid = 0;
    QVector<Variant> values;
    bool deleted = false;
};

enum class EditMode { None, Edit, Add };

RuntimeError noCurrentRecord()
{
    return RuntimeError(dberr::BofOrEof,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
}

RuntimeError notUpdatable()
{
    return RuntimeError(dberr::NotUpdatable,
                        QStringLiteral("Current Recordset does not support updating. This may be a limitation "
                                       "of the provider, or of the selected locktype."));
}

RuntimeError closedObject()
{
    return RuntimeError(dberr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

QString quoted(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Words of a statement outside quotes and bracketed names, in upper case,
// and whether its FROM clause lists more than one table at the top level.
struct Scan {
    QStringList words;
    bool fromList = false;
    int selectEnd = -1;  // position behind the leading SELECT
    bool orderBy = false;  // a top-level ORDER BY
    int limitPos = -1;     // position of a top-level LIMIT
};

Scan scan(const QString& sql)
{
    Scan s;
    const int n = sql.size();
    int depth = 0;
    bool inFrom = false;
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const QChar end = c;
            ++i;
            while (i < n) {
                if (sql[i] == end) {
                    if (i + 1 < n && sql[i + 1] == end) {  // doubled quote
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            while (i < n && sql[i] != QLatin1Char(']'))
                ++i;
            ++i;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(',') && depth == 0 && inFrom) {
            s.fromList = true;
            ++i;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            const QString w = sql.mid(start, i - start).toUpper();
            s.words.append(w);
            if (s.words.size() == 1 && w == QLatin1String("SELECT"))
                s.selectEnd = i;
            if (depth == 0) {
                if (w == QLatin1String("ORDER"))
                    s.orderBy = true;
                if (w == QLatin1String("LIMIT") && s.limitPos < 0)
                    s.limitPos = start;
                if (w == QLatin1String("FROM"))
                    inFrom = true;
                else if (w == QLatin1String("WHERE") || w == QLatin1String("ORDER") || w == QLatin1String("LIMIT")
                         || w == QLatin1String("GROUP"))
                    inFrom = false;
            }
            continue;
        }
        ++i;
    }
    return s;
}

// True when the statement may select rows of one table, one row per table
// row: no join, grouping, DISTINCT or compound SELECT.
bool mayBeUpdatable(const Scan& s)
{
    if (s.selectEnd < 0 || s.fromList)
        return false;
    static const QSet<QString> refused = {
        QStringLiteral("JOIN"),   QStringLiteral("GROUP"),     QStringLiteral("DISTINCT"), QStringLiteral("UNION"),
        QStringLiteral("HAVING"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),   QStringLiteral("WINDOW"),
        QStringLiteral("OVER"),   QStringLiteral("VALUES"),
    };
    for (const QString& w : s.words)
        if (refused.contains(w))
            return false;
    return true;
}

// The statement of an updatable selection: the row id as an extra first
// column, and the rows in the store's order wherever the statement's own
// ordering leaves a choice. Without this, rows that agree in every ordering
// column (or a selection without ORDER BY) would come in whatever order the
// index or the sorter happens to give, and the i-th row of a selection would
// not be the i-th row written.
QString updatableStatement(const QString& sql, const Scan& s)
{
    QString body = sql;
    QString tail;
    if (s.limitPos >= 0) {
        body = sql.left(s.limitPos);
        tail = QLatin1Char(' ') + sql.mid(s.limitPos);
    }
    // Drop trailing blanks and a closing semicolon before appending.
    int end = body.size();
    while (end > 0 && (body[end - 1].isSpace() || body[end - 1] == QLatin1Char(';')))
        --end;
    body.truncate(end);
    body += s.orderBy ? QStringLiteral(",_rowid_") : QStringLiteral(" ORDER BY _rowid_");
    return body.left(s.selectEnd) + QStringLiteral(" _rowid_,") + body.mid(s.selectEnd) + tail;
}

}  // namespace


// Record sets open the same few statements over and over (one per value a
// calculation writes). What depends on the statement text alone, and what
// depends on the prepared statement's columns, is therefore worked out once
// and kept by the connection: the text part by text, the column part with
// the prepared statement itself, so that it goes when the statement goes
// (the connection closes, the statement is dropped to make room) and is
// worked out anew when SQLite prepares the statement again because the
// table changed.

// How a statement text is run: as an updatable selection with the row id,
// or as it stands.
struct RecordsetText {
    bool mayBeUpdatable = false;
    QString withRowid;  // the statement asking for the row id as well
};

// The columns of an updatable selection, and the statements that write its
// table, built once per set of changed fields.
struct RecordsetColumns {
    int reprepares = 0;   // SQLite's count of new preparations when read
    bool oneTable = false;  // every column a column of one table of the file
    QString table;
    QVector<Field> fields;

    struct Write {
        QString sql;
        QList<int> fields;  // the field whose value each parameter binds
    };
    QHash<quint64, Write> inserts, updates;  // by the bits of the changed fields
    QString readRow, deleteRow;
};

namespace {

// Statement texts whose handling a connection keeps, as many as it keeps
// prepared statements.
constexpr int MaxRecordsetTexts = 1024;

int reprepareCount(sqlite3_stmt* stmt) { return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0); }

// The columns of the statement with the row id as its first column. A
// column that is an expression, or of another table or file, makes the
// selection read-only.
std::shared_ptr<RecordsetColumns> describeWithRowid(sqlite3_stmt* stmt)
{
    auto cols = std::make_shared<RecordsetColumns>();
    cols->reprepares = reprepareCount(stmt);
    const int n = sqlite3_column_count(stmt);
    QString table;
    bool ok = n > 1 && sqlite3_column_table_name(stmt, 0) != nullptr;
    for (int i = 0; ok && i < n; ++i) {
        const char* t = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* db = sqlite3_column_database_name(stmt, i);
        if (!t || !origin || !db || qstrcmp(db, "main") != 0) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(t);
        if (table.isEmpty())
            table = name;
        else if (table.compare(name, Qt::CaseInsensitive) != 0)
            ok = false;
    }
    if (!ok)
        return cols;
    cols->oneTable = true;
    cols->table = table;
    for (int i = 1; i < n; ++i) {
        Field f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        f.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
        const jet::DeclaredType t = jet::parseDeclaredType(sqlite3_column_decltype(stmt, i));
        f.type = t.type;
        f.size = t.size;
        f.group = cols->fields.size();
        for (int j = 0; j < cols->fields.size(); ++j) {
            if (cols->fields.at(j).baseColumn.compare(f.baseColumn, Qt::CaseInsensitive) == 0) {
                f.group = j;
                break;
            }
        }
        cols->fields.append(f);
    }
    return cols;
}

// The INSERT or UPDATE of the changed fields: one value per base column (a
// column selected twice is written once), every value a parameter, an
// update keyed by the row id in the parameter after the values.
RecordsetColumns::Write buildWrite(const RecordsetColumns& cols, bool insert, const QVector<bool>& changed)
{
    RecordsetColumns::Write w;
    QStringList names;
    QSet<QString> seen;
    for (int i = 0; i < cols.fields.size(); ++i) {
        if (!changed.at(i))
            continue;
        const QString key = cols.fields.at(i).baseColumn.toUpper();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        names.append(quoted(cols.fields.at(i).baseColumn));
        w.fields.append(i);
    }
    if (insert) {
        if (names.isEmpty()) {
            w.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(cols.table));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks.append(QStringLiteral("?%1").arg(i + 1));
            w.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(cols.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets.append(QStringLiteral("%1=?%2").arg(names[i]).arg(i + 1));
        w.sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?%3")
                    .arg(quoted(cols.table), sets.join(QLatin1Char(',')))
                    .arg(names.size() + 1);
    }
    return w;
}

}  // namespace

struct Recordset::Data {
    ConnectionPtr connection;
    QString table;  // base table, empty when read-only
    // Shared with the connection's statement; read only through const
    // access, so that the fields are never copied.
    QVector<Field> fields;
    std::shared_ptr<RecordsetColumns> columns;  // of an updatable selection
    QVector<Row> rows;
    int live = 0;  // rows not deleted
    int pos = 0;   // -1 before the first row, rows.size() behind the last

    EditMode mode = EditMode::None;
    QVector<Variant> pending;
    QVector<bool> changed;
    int posBeforeAdd = 0;

    bool updatable() const { return !table.isEmpty(); }
    bool onLiveRow() const { return pos >= 0 && pos < rows.size() && !rows[pos].deleted; }
    const Field& field(int i) const { return fields.at(i); }

    void clearEdit()
    {
        mode = EditMode::None;
        pending.clear();
        changed.clear();
    }

    void startEdit(EditMode m)
    {
        mode = m;
        pending = QVector<Variant>(fields.size());
        changed = QVector<bool>(fields.size(), false);
    }

    Connection& conn() const
    {
        if (!connection || !connection->isOpen())
            throw closedObject();
        return *connection;
    }

    // The write of the changed fields, built once per set of them.
    const RecordsetColumns::Write& write(bool insert, RecordsetColumns::Write& scratch) const
    {
        if (fields.size() > 64) {
            scratch = buildWrite(*columns, insert, changed);
            return scratch;
        }
        quint64 bits = 0;
        for (int i = 0; i < fields.size(); ++i)
            if (changed.at(i))
                bits |= quint64(1) << i;
        QHash<quint64, RecordsetColumns::Write>& kept = insert ? columns->inserts : columns->updates;
        auto it = kept.find(bits);
        if (it == kept.end())
            it = kept.insert(bits, buildWrite(*columns, insert, changed));
        return it.value();
    }

    // Reads the selected columns of one table row (after an insert).
    QVector<Variant> readRow(sqlite3_int64 rowid) const
    {
        if (columns->readRow.isEmpty()) {
            QStringList cols;
            for (const Field& f : fields)
                cols.append(quoted(f.baseColumn));
            columns->readRow = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_=?1")
                                   .arg(cols.join(QLatin1Char(',')), quoted(table));
        }
        StatementUse s(conn(), columns->readRow, {}, true);
        s.bindRowid(1, rowid);
        QVector<Variant> values(fields.size());
        if (s.step()) {
            for (int i = 0; i < fields.size(); ++i)
                values[i] = jet::read(s.get(), i, field(i).type);
        }
        return values;
    }

    void writePending()
    {
        if (mode == EditMode::None)
            return;
        Connection& c = conn();
        RecordsetColumns::Write scratch;
        const RecordsetColumns::Write& w = write(mode == EditMode::Add, scratch);
        QList<Variant> values;
        values.reserve(w.fields.size());
        for (int i : w.fields)
            values.append(pending.at(i));
        if (mode == EditMode::Add) {
            {
                StatementUse s(c, w.sql, values);
                s.step();
            }
            Row row;
            row.rowid = sqlite3_last_insert_rowid(c.handle());
            // Read back what the table holds now, defaults included.
            row.values = readRow(row.rowid);
            rows.append(std::move(row));
            ++live;
            pos = rows.size() - 1;
            clearEdit();
            return;
        }
        // Edit: only the changed fields, keyed by the row id, so that the
        // columns another writer changed in the meantime stay as they are.
        if (!w.fields.isEmpty()) {
            const int rowidIndex = w.fields.size() + 1;
            StatementUse s(c, w.sql, values, true);
            s.bindRowid(rowidIndex, rows[pos].rowid);
            s.step();
            if (sqlite3_changes(c.handle()) == 0)
                throw RuntimeError(dberr::RowNotLocated,
                                   QStringLiteral("Row cannot be located for updating. Some values may have been "
                                                  "changed since it was last read."));
            Row& row = rows[pos];
            for (int i = 0; i < fields.size(); ++i) {
                if (!changed.at(i))
                    continue;
                // Both fields of a column selected twice show the new value.
                for (int j = 0; j < fields.size(); ++j)
                    if (field(j).group == field(i).group)
                        row.values[j] = pending.at(i);
            }
        }
        clearEdit();
    }

    // How a statement text is run, worked out once per text and kept by the
    // connection.
    static std::shared_ptr<const RecordsetText> textOf(Connection& c, const QString& sql)
    {
        std::shared_ptr<const RecordsetText> text = c.m_selections.value(sql);
        if (text)
            return text;
        auto read = std::make_shared<RecordsetText>();
        const Scan s = scan(sql);
        read->mayBeUpdatable = mayBeUpdatable(s);
        if (read->mayBeUpdatable)
            read->withRowid = updatableStatement(sql, s);
        if (c.m_selections.size() >= MaxRecordsetTexts)
            c.m_selections.clear();
        c.m_selections.insert(sql, read);
        return read;
    }

    // The columns of a kept statement with the row id, read anew when SQLite
    // has prepared it again since they were read.
    static std::shared_ptr<RecordsetColumns> columnsOf(Connection::Prepared& p)
    {
        if (!p.columns || p.columns->reprepares != reprepareCount(p.stmt))
            p.columns = describeWithRowid(p.stmt);
        return p.columns;
    }

    enum class Outcome { Read, ReadOnly, Again };

    // Reads the rows of probe, the statement with the row id, as an
    // updatable selection: true when it is one and its rows are read; false
    // when it must be run as it stands. A failure while it runs goes out.
    bool readUpdatable(Connection& c, const QString& probe, const QList<Variant>& params)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool made = false;
            sqlite3_stmt* stmt = nullptr;
            std::shared_ptr<RecordsetColumns> cols;
            try {
                Connection::Prepared& p = c.prepared(probe, &made);
                stmt = p.stmt;
                cols = columnsOf(p);
            } catch (const RuntimeError&) {
                return false;  // SQLite cannot prepare it with the row id
            }
            if (!cols->oneTable)
                return false;
            const Outcome outcome = readWithRowid(c, probe, params, stmt, std::move(cols), attempt == 0 && !made);
            if (outcome != Outcome::Again)
                return outcome == Outcome::Read;
            c.forget(probe);
        }
        return false;
    }

    // Runs probe (stmt, with the columns cols) and reads its rows with their
    // row ids. Again when a statement kept from before fails as one that
    // SQLite can no longer prepare (mayTryAgain), ReadOnly when SQLite
    // prepared it anew and its columns are no longer of one table.
    Outcome readWithRowid(Connection& c, const QString& probe, const QList<Variant>& params, sqlite3_stmt* stmt,
                          std::shared_ptr<RecordsetColumns> cols, bool mayTryAgain)
    {
        StatementUse use(c, probe, params);
        bool more = false;
        try {
            more = use.step();
        } catch (const RuntimeError& e) {
            // A statement kept from before that SQLite can no longer prepare
            // (its table was dropped or replaced since) is judged anew, as
            // on a connection that never ran it.
            if (mayTryAgain && e.number() == dberr::SyntaxError)
                return Outcome::Again;
            throw;
        }
        if (cols->reprepares != reprepareCount(stmt)) {
            // SQLite prepared the statement anew on this first step: the
            // table changed since its columns were read.
            cols = describeWithRowid(stmt);
            c.prepared(probe).columns = cols;
            if (!cols->oneTable)
                return Outcome::ReadOnly;
        }
        table = cols->table;
        fields = cols->fields;
        columns = cols;
        const int n = fields.size();
        while (more) {
            Row row;
            row.rowid = sqlite3_column_int64(stmt, 0);
            row.values.resize(n);
            for (int i = 0; i < n; ++i)
                row.values[i] = jet::read(stmt, i + 1, field(i).type);
            rows.append(std::move(row));
            more = use.step();
        }
        return Outcome::Read;
    }

    // Runs the statement as it stands and reads its rows: a read-only
    // selection.
    void readAsItStands(Connection& c, const QString& sql, const QList<Variant>& params)
    {
        table.clear();
        fields.clear();
        columns.reset();
        rows.clear();
        StatementUse use(c, sql, params);
        sqlite3_stmt* stmt = use.get();
        bool more = use.step();
        // The columns as the statement has them after its first step (SQLite
        // prepares it anew there when a table changed).
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            Field f;
            f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const jet::DeclaredType t = jet::parseDeclaredType(sqlite3_column_decltype(stmt, i));
            f.type = t.type;
            f.size = t.size;
            f.group = i;
            fields.append(f);
        }
        while (more) {
            Row row;
            row.values.resize(n);
            for (int i = 0; i < n; ++i)
                row.values[i] = jet::read(stmt, i, field(i).type);
            rows.append(std::move(row));
            more = use.step();
        }
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset Recordset::open(const ConnectionPtr& connection, const QString& sql, const QList<Variant>& params)
{
    if (!connection || !connection->isOpen())
        throw closedObject();
    Recordset rs;
    rs.d = std::make_unique<Data>();
    Data& d = *rs.d;
    d.connection = connection;
    Connection& c = *connection;

    const std::shared_ptr<const RecordsetText> text = Data::textOf(c, sql);
    // An updatable selection needs the row id of every row. Ask for it as an
    // extra first column; a statement where that cannot work (a join, an
    // aggregate, a view) is run as it stands and is read-only.
    const bool withRowid = text->mayBeUpdatable && d.readUpdatable(c, text->withRowid, params);
    if (!withRowid)
        d.readAsItStands(c, sql, params);
    d.live = d.rows.size();
    d.pos = 0;  // on the first row; with no rows both BOF and EOF
    return rs;
}

bool Recordset::isOpen() const { return d != nullptr; }

void Recordset::close() { d.reset(); }

Recordset::Data& Recordset::data() const
{
    if (!d)
        throw closedObject();
    return *d;
}

int Recordset::recordCount() const { return data().live; }

bool Recordset::eof() const
{
    const Data& x = data();
    if (x.mode == EditMode::Add)
        return false;
    return x.live == 0 || x.pos >= x.rows.size();
}

bool Recordset::bof() const
{
    const Data& x = data();
    if (x.mode == EditMode::Add)
        return false;
    return x.live == 0 || x.pos < 0;
}

void Recordset::moveFirst()
{
    Data& x = data();
    x.writePending();
    if (x.live == 0)
        throw noCurrentRecord();
    x.pos = 0;
    while (x.rows[x.pos].deleted)
        ++x.pos;
}

void Recordset::moveLast()
{
    Data& x = data();
    x.writePending();
    if (x.live == 0)
        throw noCurrentRecord();
    x.pos = x.rows.size() - 1;
    while (x.rows[x.pos].deleted)
        --x.pos;
}

void Recordset::moveNext()
{
    Data& x = data();
    // Moving off a row just deleted is allowed even when it was the last
    // one left: the walk "delete, move next" then ends at EOF.
    const bool onDeleted = x.pos >= 0 && x.pos < x.rows.size() && x.rows[x.pos].deleted;
    if (x.mode == EditMode::None && ((x.live == 0 && !onDeleted) || x.pos >= x.rows.size()))
        throw noCurrentRecord();
    x.writePending();
    ++x.pos;
    while (x.pos < x.rows.size() && x.rows[x.pos].deleted)
        ++x.pos;
}

void Recordset::movePrevious()
{
    Data& x = data();
    const bool onDeleted = x.pos >= 0 && x.pos < x.rows.size() && x.rows[x.pos].deleted;
    if (x.mode == EditMode::None && ((x.live == 0 && !onDeleted) || x.pos < 0))
        throw noCurrentRecord();
    x.writePending();
    --x.pos;
    while (x.pos >= 0 && x.rows[x.pos].deleted)
        --x.pos;
}

int Recordset::fieldCount() const { return data().fields.size(); }

QString Recordset::fieldName(int index) const
{
    const Data& x = data();
    if (index < 0 || index >= x.fields.size())
        throw RuntimeError(dberr::ItemNotFound,
                           QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                          "name or ordinal."));
    return x.fields.at(index).name;
}

int Recordset::fieldIndex(const QString& name) const
{
    const Data& x = data();
    for (int i = 0; i < x.fields.size(); ++i)
        if (x.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ColumnType Recordset::fieldType(int index) const
{
    fieldName(index);  // range check
    return d->fields.at(index).type;
}

int Recordset::definedSize(int index) const
{
    fieldName(index);
    return d->fields.at(index).type == ColumnType::Text ? d->fields.at(index).size : 0;
}

static int requireField(const Recordset& rs, const QString& name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw RuntimeError(dberr::ItemNotFound,
                           QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                          "name or ordinal. (%1)")
                               .arg(name));
    return i;
}

Variant Recordset::value(int index) const
{
    const Data& x = data();
    fieldName(index);
    if (x.mode == EditMode::Add)
        return x.changed[index] ? x.pending[index] : Variant::null();
    if (!x.onLiveRow())
        throw noCurrentRecord();
    if (x.mode == EditMode::Edit && x.changed[index])
        return x.pending[index];
    return x.rows[x.pos].values[index];
}

Variant Recordset::value(const QString& name) const { return value(requireField(*this, name)); }

void Recordset::setValue(int index, const Variant& value)
{
    Data& x = data();
    fieldName(index);
    if (!x.updatable() || x.fields.at(index).baseColumn.isEmpty())
        throw notUpdatable();
    if (x.mode == EditMode::None && !x.onLiveRow())
        throw noCurrentRecord();
    const Field& f = x.fields.at(index);
    // Converted now, like Jet: a value the column cannot take fails here and
    // nothing of it reaches the row.
    const Variant v = jet::toColumnValue(value, f.type, f.size, f.name);
    if (x.mode == EditMode::None)
        x.startEdit(EditMode::Edit);
    for (int j = 0; j < x.fields.size(); ++j) {
        if (x.fields.at(j).group == f.group) {
            x.pending[j] = v;
            x.changed[j] = true;
        }
    }
}

void Recordset::setValue(const QString& name, const Variant& value) { setValue(requireField(*this, name), value); }

void Recordset::addNew()
{
    Data& x = data();
    if (!x.updatable())
        throw notUpdatable();
    x.writePending();
    x.posBeforeAdd = x.pos;
    x.startEdit(EditMode::Add);
}

void Recordset::update()
{
    Data& x = data();
    if (x.mode == EditMode::None) {
        // ADO lets Update run on an unchanged current row; not on none.
        if (!x.onLiveRow())
            throw noCurrentRecord();
        return;
    }
    x.writePending();
}

void Recordset::cancelUpdate()
{
    Data& x = data();
    if (x.mode == EditMode::Add)
        x.pos = x.posBeforeAdd;
    x.clearEdit();
}

void Recordset::deleteCurrent()
{
    Data& x = data();
    if (!x.updatable())
        throw notUpdatable();
    if (x.mode == EditMode::Add)
        x.pos = x.posBeforeAdd;
    x.clearEdit();
    if (!x.onLiveRow())
        throw noCurrentRecord();
    if (x.columns->deleteRow.isEmpty())
        x.columns->deleteRow = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?1").arg(quoted(x.table));
    StatementUse s(x.conn(), x.columns->deleteRow, {}, true);
    s.bindRowid(1, x.rows[x.pos].rowid);
    s.step();
    // A row that another writer deleted first is gone all the same.
    x.rows[x.pos].deleted = true;
    --x.live;
}

bool Recordset::editPending() const { return data().mode != EditMode::None; }

#include "Recordset.h"

#include "JetTypes.h"
#include "RuntimeError.h"
#include "Statement.h"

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

struct Recordset::Data {
    ConnectionPtr connection;
    QString table;  // base table, empty when read-only
    QVector<Field> fields;
    QVector<Row> rows;
    int live = 0;  // rows not deleted
    int pos = 0;   // -1 before the first row, rows.size() behind the last

    EditMode mode = EditMode::None;
    QVector<Variant> pending;
    QVector<bool> changed;
    int posBeforeAdd = 0;

    bool updatable() const { return !table.isEmpty(); }
    bool onLiveRow() const { return pos >= 0 && pos < rows.size() && !rows[pos].deleted; }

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

    // Reads the selected columns of one table row (after an insert).
    QVector<Variant> readRow(sqlite3_int64 rowid) const
    {
        QStringList cols;
        for (const Field& f : fields)
            cols.append(quoted(f.baseColumn));
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_=?1").arg(cols.join(QLatin1Char(',')),
                                                                                     quoted(table));
        StatementUse s(conn(), sql, {}, true);
        s.bindRowid(1, rowid);
        QVector<Variant> values(fields.size());
        if (s.step()) {
            for (int i = 0; i < fields.size(); ++i)
                values[i] = jet::read(s.get(), i, fields[i].type);
        }
        return values;
    }

    void writePending()
    {
        if (mode == EditMode::None)
            return;
        Connection& c = conn();
        // One value per base column (a column selected twice is written once).
        QStringList cols;
        QList<Variant> values;
        QSet<QString> seen;
        for (int i = 0; i < fields.size(); ++i) {
            if (!changed[i])
                continue;
            const QString key = fields[i].baseColumn.toUpper();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            cols.append(quoted(fields[i].baseColumn));
            values.append(pending[i]);
        }
        if (mode == EditMode::Add) {
            QString sql;
            if (cols.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table));
            } else {
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i)
                    marks.append(QStringLiteral("?%1").arg(i + 1));
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            }
            {
                StatementUse s(c, sql, values);
                s.step();
            }
            Row row;
            row.rowid = sqlite3_last_insert_rowid(c.handle());
            // Read back what the table holds now, defaults included.
            row.values = readRow(row.rowid);
            rows.append(row);
            ++live;
            pos = rows.size() - 1;
            clearEdit();
            return;
        }
        // Edit: only the changed fields, keyed by the row id, so that the
        // columns another writer changed in the meantime stay as they are.
        if (!cols.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < cols.size(); ++i)
                sets.append(QStringLiteral("%1=?%2").arg(cols[i]).arg(i + 1));
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?%3")
                                    .arg(quoted(table), sets.join(QLatin1Char(',')))
                                    .arg(cols.size() + 1);
            StatementUse s(c, sql, values, true);
            s.bindRowid(cols.size() + 1, rows[pos].rowid);
            s.step();
            if (sqlite3_changes(c.handle()) == 0)
                throw RuntimeError(dberr::RowNotLocated,
                                   QStringLiteral("Row cannot be located for updating. Some values may have been "
                                                  "changed since it was last read."));
            Row& row = rows[pos];
            for (int i = 0; i < fields.size(); ++i) {
                if (!changed[i])
                    continue;
                // Both fields of a column selected twice show the new value.
                for (int j = 0; j < fields.size(); ++j)
                    if (fields[j].baseColumn.compare(fields[i].baseColumn, Qt::CaseInsensitive) == 0)
                        row.values[j] = pending[i];
            }
        }
        clearEdit();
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

    // An updatable selection needs the row id of every row. Ask for it as an
    // extra first column; a statement where that cannot work (a join, an
    // aggregate, a view) is run as it stands and is read-only.
    const Scan s = scan(sql);
    bool withRowid = false;
    if (mayBeUpdatable(s)) {
        const QString probe = updatableStatement(sql, s);
        try {
            sqlite3_stmt* stmt = c.statement(probe);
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
            if (ok) {
                withRowid = true;
                d.table = table;
                StatementUse use(c, probe, params);
                for (int i = 1; i < n; ++i) {
                    Field f;
                    f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
                    f.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
                    const jet::DeclaredType t = jet::parseDeclaredType(sqlite3_column_decltype(stmt, i));
                    f.type = t.type;
                    f.size = t.size;
                    d.fields.append(f);
                }
                while (use.step()) {
                    Row row;
                    row.rowid = sqlite3_column_int64(stmt, 0);
                    row.values.resize(d.fields.size());
                    for (int i = 0; i < d.fields.size(); ++i)
                        row.values[i] = jet::read(stmt, i + 1, d.fields[i].type);
                    d.rows.append(row);
                }
            }
        } catch (const RuntimeError&) {
            if (withRowid)
                throw;  // the statement itself failed while running
            withRowid = false;
        }
    }
    if (!withRowid) {
        d.table.clear();
        d.fields.clear();
        d.rows.clear();
        StatementUse use(c, sql, params);
        sqlite3_stmt* stmt = use.get();
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            Field f;
            f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const jet::DeclaredType t = jet::parseDeclaredType(sqlite3_column_decltype(stmt, i));
            f.type = t.type;
            f.size = t.size;
            d.fields.append(f);
        }
        while (use.step()) {
            Row row;
            row.values.resize(n);
            for (int i = 0; i < n; ++i)
                row.values[i] = jet::read(stmt, i, d.fields[i].type);
            d.rows.append(row);
        }
    }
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
    return x.fields[index].name;
}

int Recordset::fieldIndex(const QString& name) const
{
    const Data& x = data();
    for (int i = 0; i < x.fields.size(); ++i)
        if (x.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ColumnType Recordset::fieldType(int index) const
{
    fieldName(index);  // range check
    return d->fields[index].type;
}

int Recordset::definedSize(int index) const
{
    fieldName(index);
    return d->fields[index].type == ColumnType::Text ? d->fields[index].size : 0;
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
    if (!x.updatable() || x.fields[index].baseColumn.isEmpty())
        throw notUpdatable();
    if (x.mode == EditMode::None && !x.onLiveRow())
        throw noCurrentRecord();
    const Field& f = x.fields[index];
    // Converted now, like Jet: a value the column cannot take fails here and
    // nothing of it reaches the row.
    const Variant v = jet::toColumnValue(value, f.type, f.size, f.name);
    if (x.mode == EditMode::None)
        x.startEdit(EditMode::Edit);
    for (int j = 0; j < x.fields.size(); ++j) {
        if (x.fields[j].baseColumn.compare(f.baseColumn, Qt::CaseInsensitive) == 0) {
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
    StatementUse s(x.conn(), QStringLiteral("DELETE FROM %1 WHERE _rowid_=?1").arg(quoted(x.table)), {}, true);
    s.bindRowid(1, x.rows[x.pos].rowid);
    s.step();
    // A row that another writer deleted first is gone all the same.
    x.rows[x.pos].deleted = true;
    --x.live;
}

bool Recordset::editPending() const { return data().mode != EditMode::None; }

/*
 * Works on whole data sets spread over the tables of Schema::dataSetTables(): numbering, deleting
 * and copying them, and checking two databases' layouts. copy() takes its number from nextId() on
 * the target and inserts values by column position, which layoutDifference() compares position by
 * position, while missingFrom() checks by name against the program's schema. Table names come from
 * that list and are spliced into the SQL; row values are bound.
 */
#include "DataSets.h"

#include "JetTypes.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "RuntimeError.h"
#include "Schema.h"

#include <cmath>
#include <limits>

namespace datasets {

QStringList tables() { return Schema::dataSetTables(); }

std::optional<int32_t> nextId(const ConnectionPtr& db)
{
    // Table names come from the program's own list; the values are bound.
    QStringList parts;
    for (const QString& t : tables())
        parts << QStringLiteral("SELECT max([ID]) AS M FROM [%1]").arg(t);
    // The outer max ignores the NULL that an empty table's max gives, so only tables holding rows
    // count.
    const Variant highest =
        db->scalar(QStringLiteral("SELECT max(M) FROM (") + parts.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')'));
    // All tables empty gives NULL, hence 1.
    if (highest.isNull() || highest.isEmpty())
        return 1;
    // Compared as a real number: a number beyond the column's range that
    // another program left is taken too.
    const double h = std::floor(highest.toDouble());
    // Example: h 2147483647 leaves no number; h 41.7 floors to 41 and gives 42; h 0.5 or -5 gives
    // 1.
    if (h >= double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return h < 1 ? 1 : int32_t(h) + 1;
}

QString noNumberLeft()
{
    return inProgramLanguage(QStringLiteral("Für einen neuen Datensatz ist keine Nummer mehr frei: Das Projekt enthält "
                                            "schon die höchste Nummer, %1. Es wurde nichts angelegt."),
                             QStringLiteral("No number is left for a new data set: the project holds the highest "
                                            "number, %1. Nothing was created."))
        .arg(std::numeric_limits<int32_t>::max());
}

void remove(const ConnectionPtr& db, int32_t id)
{
    // One transaction for every table's delete; any exception undoes all of them and goes on to
    // the caller.
    db->begin();
    try {
        for (const QString& t : tables())
            db->execute(QStringLiteral("DELETE FROM [%1] WHERE [ID]=?").arg(t), {Variant(id)});
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

Copy copy(const ConnectionPtr& source, int32_t id, const ConnectionPtr& target)
{
    Copy done;
    try {
        done.label = source->scalar(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=?"), {Variant(id)}).displayText();
        // Label and number are checked before the target's transaction begins, so LabelTaken and
        // NoNumberLeft return without writing anything.
        const int existing =
            target->scalar(QStringLiteral("SELECT count(*) FROM [E1] WHERE [KEN]=?"), {Variant(done.label)}).toInt32();
        if (existing > 0) {
            done.result = Copy::Result::LabelTaken;
            return done;
        }
        const std::optional<int32_t> number = nextId(target);
        if (!number) {
            done.result = Copy::Result::NoNumberLeft;
            return done;
        }
        const int32_t newId = *number;
        target->begin();
        for (const QString& name : tables()) {
            // Set before each table so that a failure reports the table it was working on.
            done.table = name;
            Recordset rows =
                Recordset::open(source, QStringLiteral("SELECT * FROM [%1] WHERE [ID]=?").arg(name), {Variant(id)});
            // A table without rows for this id adds nothing and needs no column lookup.
            if (rows.eof())
                continue;
            // The target's columns give each value its conversion.
            Recordset columns = Recordset::open(target, QStringLiteral("SELECT * FROM [%1] WHERE 0").arg(name));
            const int n = rows.fieldCount();
            QStringList marks;
            for (int c = 0; c < n; ++c)
                marks << QStringLiteral("?");
            // The insert names no columns, so the source's field count and order must match the
            // target's.
            const QString insert = QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(name, marks.join(QLatin1Char(',')));
            for (; !rows.eof(); rows.moveNext()) {
                QList<Variant> values;
                // Field 0 is taken as the ID and replaced by the new number; the other fields are
                // converted against the target column at the same position.
                values << Variant(newId);
                for (int c = 1; c < n; ++c)
                    values << jet::toColumnValue(rows.value(c), columns.fieldType(c), columns.definedSize(c),
                                                 columns.fieldName(c));
                target->execute(insert, values);
            }
            columns.close();
            rows.close();
        }
        target->commit();
        done.result = Copy::Result::Copied;
        done.newId = newId;
        return done;
    } catch (const RuntimeError& e) {
        // Nothing of this data set stays in the target.
        if (target->inTransaction())
            target->rollback();
        // Only a RuntimeError ends here; table is empty when the label or number queries failed.
        done.result = Copy::Result::Failed;
        done.error = e;
        return done;
    }
}

namespace {

// "NAME TYPE" per column of a table, in stored order; empty when the table
// is missing.
QStringList columnsOf(const ConnectionPtr& db, const QString& table)
{
    QStringList columns;
    Recordset rs = Recordset::open(db, QStringLiteral("SELECT [name], [type] FROM pragma_table_info(?) ORDER BY [cid]"),
                                   {Variant(table)});
    for (; !rs.eof(); rs.moveNext())
        columns << rs.value(0).displayText().toUpper() + QLatin1Char(' ') + rs.value(1).displayText().toUpper();
    rs.close();
    return columns;
}

// Text before the first space: "ID INTEGER" gives "ID".
QString nameOf(const QString& column) { return column.section(QLatin1Char(' '), 0, 0); }

// The names of the table's columns as the program defines them.
QStringList definedNamesOf(const QString& table)
{
    QStringList names;
    // A table the schema does not define gives no names, so none of its columns are reported
    // missing.
    if (const TableDef* t = Schema::table(Schema::File::Project, table)) {
        for (const ColumnDef& c : t->columns)
            names << c.name.toUpper();
    }
    return names;
}

}  // namespace

QString layoutDifference(const ConnectionPtr& a, const ConnectionPtr& b)
{
    // Position by position: the transfer copies values by position.
    for (const QString& t : tables()) {
        const QStringList ca = columnsOf(a, t);
        const QStringList cb = columnsOf(b, t);
        // A table missing from either database is reported before any column.
        if (ca.isEmpty() || cb.isEmpty())
            return QStringLiteral("Tabelle %1 fehlt").arg(t);
        // Runs to the longer list; value() past the end gives an empty string, shown as "-".
        // Example: three columns in a, four in b, the first three equal: "Spalte 4: - / NAME
        // TYPE".
        for (int i = 0; i < std::max(ca.size(), cb.size()); ++i) {
            const QString inA = ca.value(i), inB = cb.value(i);
            if (inA == inB)
                continue;
            const QString none = QStringLiteral("-");
            return QStringLiteral("Tabelle %1, Spalte %2: %3 / %4")
                .arg(t)
                .arg(i + 1)
                .arg(inA.isEmpty() ? none : inA, inB.isEmpty() ? none : inB);
        }
    }
    return QString();
}

Missing missingFrom(const ConnectionPtr& db)
{
    // By name: the program reads its columns by name, wherever they stand.
    Missing missing;
    for (const QString& t : tables()) {
        // A table without columns is listed as missing, and none of its columns are listed.
        const QStringList found = columnsOf(db, t);
        if (found.isEmpty()) {
            missing.tables << t;
            continue;
        }
        QStringList names;
        // Only names are compared here; declared types and order do not matter.
        for (const QString& f : found)
            names << nameOf(f);
        for (const QString& wanted : definedNamesOf(t)) {
            if (!names.contains(wanted))
                missing.columns << t + QLatin1Char('.') + wanted;
        }
    }
    return missing;
}

}  // namespace datasets

/*
 * Reads one column of a result table in a single statement and places each row's value into an
 * array by the integer values of its index columns. A file-local selection builds the statement
 * from the fixed keys and index columns. The two Variant readers fill an array once per position,
 * so the first row of an index wins. The two float readers build on them and turn what is missing
 * or Null into 0.
 */
#include "ResultColumns.h"

#include "Recordset.h"
#include "clsDATEN.h"

#include <QVector>

namespace resultcolumns {

namespace {

// The selection: the fixed keys with their values, then the index columns
// without values (they only order the rows, so the first row of an index
// is the one a single read would take).
Recordset select(clsDATEN& table, const QString& SPV, const Keys& fixed, const QStringList& indices)
{
    // DT takes four name/value pairs; the fixed keys fill the slots first, so an index column gets
    // a slot only when fewer than four keys are fixed, and pairs past the fourth are not passed.
    QString name[4];
    Variant value[4];
    int n = 0;
    for (const auto& k : fixed) {
        if (n < 4) {
            name[n] = k.first;
            value[n] = k.second;
            ++n;
        }
    }
    for (const QString& index : indices) {
        if (n < 4)
            name[n++] = index;
    }
    return table.DT(SPV, name[0], value[0], name[1], value[1], name[2], value[2], name[3], value[3]);
}

// A stored value as the cell shows it: Null (no value) becomes Empty.
Variant cell(const Variant& v) { return v.isNull() ? Variant() : v; }

// Empty and Null both read as 0, so a missing cell and a stored Null look alike in the float
// arrays.
float number(const Variant& v) { return v.isEmpty() || v.isNull() ? 0.0f : v.toSingle(); }

int indexValue(const Variant& v, bool& ok)
{
    // A row without an index value cannot be placed; the callers skip it through `ok`.
    ok = !(v.isEmpty() || v.isNull());
    return ok ? v.toInt32() : 0;
}

}  // namespace

calc::Array1<Variant> cellsByIndex(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index,
                                   int lo, int hi, const QStringList& thenBy)
{
    calc::Array1<Variant> values(lo, hi);
    // `seen` marks the filled positions, so that a later row with the same index leaves the first
    // one's value in place.
    QVector<bool> seen(hi - lo + 1, false);
    Recordset rs = select(table, SPV, fixed, QStringList{index} + thenBy);
    // The index column's position is looked up once; the value itself is read from field 0 of each
    // row.
    const int at = rs.fieldIndex(index);
    for (; !rs.eof(); rs.moveNext()) {
        bool ok = false;
        const int i = indexValue(rs.value(at), ok);
        // With lo = 1 and hi = 10, a row with index 3 fills values(3) and seen[2], a second row
        // with index 3 is skipped, and rows with index 0 or 11 are left out.
        if (!ok || i < lo || i > hi || seen[i - lo])
            continue;
        seen[i - lo] = true;
        values(i) = cell(rs.value(0));
    }
    return values;
}

calc::Array2<Variant> cellsByIndex2(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index1,
                                    int lo1, int hi1, const QString& index2, int lo2, int hi2)
{
    calc::Array2<Variant> values(lo1, hi1, lo2, hi2);
    const int n1 = hi1 - lo1 + 1;
    QVector<bool> seen(n1 * (hi2 - lo2 + 1), false);
    Recordset rs = select(table, SPV, fixed, {index1, index2});
    const int at1 = rs.fieldIndex(index1), at2 = rs.fieldIndex(index2);
    for (; !rs.eof(); rs.moveNext()) {
        bool ok1 = false, ok2 = false;
        const int i = indexValue(rs.value(at1), ok1);
        const int j = indexValue(rs.value(at2), ok2);
        if (!ok1 || !ok2 || i < lo1 || i > hi1 || j < lo2 || j > hi2)
            continue;
        // Column by column in a flat list: with lo1 = 1, hi1 = 5 (n1 = 5) and lo2 = 0, the cell i
        // = 3, j = 2 takes position 2 + 5 * 2 = 12.
        const int at = (i - lo1) + n1 * (j - lo2);
        if (seen[at])
            continue;
        seen[at] = true;
        values(i, j) = cell(rs.value(0));
    }
    return values;
}

calc::Array1<float> byIndex(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index, int lo,
                            int hi)
{
    // Built on the Variant reader, so the rule that the first row wins is the same, and every
    // unfilled position becomes 0.
    const calc::Array1<Variant> cells = cellsByIndex(table, SPV, fixed, index, lo, hi);
    calc::Array1<float> values(lo, hi);
    for (int i = lo; i <= hi; ++i)
        values(i) = number(cells(i));
    return values;
}

calc::Array2<float> byIndex2(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index1, int lo1,
                             int hi1, const QString& index2, int lo2, int hi2)
{
    const calc::Array2<Variant> cells = cellsByIndex2(table, SPV, fixed, index1, lo1, hi1, index2, lo2, hi2);
    calc::Array2<float> values(lo1, hi1, lo2, hi2);
    for (int j = lo2; j <= hi2; ++j)
        for (int i = lo1; i <= hi1; ++i)
            values(i, j) = number(cells(i, j));
    return values;
}

}  // namespace resultcolumns

#pragma once

#include "CalcRuntime.h"
#include "Variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class clsDATEN;

// One column of a result table read in one statement and placed by the
// values of its index columns, for the figures that show a value per node
// and time step: what one read per cell gives, without a statement per
// cell. Of two rows with the same index the first in the order of the
// index columns (then of `thenBy`) counts. Rows whose index lies outside the
// array are left out. Failures are thrown (run them inside the figure's step
// runner).
namespace resultcolumns {

using Keys = QList<QPair<QString, Variant>>;

// As DTVS reads them: a missing row and a Null field give 0.
// values(i), i = lo..hi, of column SPV from the rows with the fixed keys,
// placed by index column `index`.
calc::Array1<float> byIndex(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index, int lo,
                            int hi);

// values(i, j), i = lo1..hi1 by index column `index1`, j = lo2..hi2 by
// `index2`, from the rows with the fixed keys.
calc::Array2<float> byIndex2(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index1, int lo1,
                             int hi1, const QString& index2, int lo2, int hi2);

// As DTVV reads them, for table cells: the value as stored, Empty where the
// row is missing or the field holds no value (a cell without a value is
// drawn empty).
calc::Array1<Variant> cellsByIndex(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index,
                                   int lo, int hi, const QStringList& thenBy = {});
calc::Array2<Variant> cellsByIndex2(clsDATEN& table, const QString& SPV, const Keys& fixed, const QString& index1,
                                    int lo1, int hi1, const QString& index2, int lo2, int hi2);

}  // namespace resultcolumns

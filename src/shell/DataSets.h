#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Whole data sets in a project database: the row of E1 and every row that
// carries its ID in the other 27 data-set tables.
namespace datasets {

// The 28 tables of a data set, in transfer order (E1 first).
QStringList tables();

// The number for a new data set: one more than the highest ID held by any
// row of the 28 tables (1 when they are all empty), so that a new data set
// never inherits rows that a deleted one left behind.
int32_t nextId(const ConnectionPtr& db);

// Deletes the data set's rows from all 28 tables in one transaction; a
// failure undoes all of it.
void remove(const ConnectionPtr& db, int32_t id);

// Compares the 28 tables of two databases (names, column order and declared
// types). Empty when they agree, else a line naming the first difference.
QString layoutDifference(const ConnectionPtr& a, const ConnectionPtr& b);

}  // namespace datasets

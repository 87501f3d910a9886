#pragma once

// The time-step rule of the input tables: a table that holds no rows for time
// step t stands for the rows of the latest earlier step that has rows. One
// routine for the calculation, the input graphics page, the result pages and
// the dialogs that draw from such tables.

#include "Variant.h"

#include <cstdint>

class clsDATEN;

// The largest s with 0 <= s <= t for which the table (with the gateway's own
// addressing) holds a row with I0 = s, and K = the given value when K is not
// Empty; -1 when there is none. One row count per step tried, from t down; a
// negative t is tried alone.
int16_t LETZTERZEITSCHRITT(int16_t t, clsDATEN& table, const Variant& K = Variant());

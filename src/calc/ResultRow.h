#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class clsDATEN;

// One result row, written whole with the values that the calculation gives
// it, in the order of its columns, at the end of the statement:
//
//     newRow(*DATENA8, kA8, kI0, t, kI1, row) << d.ZM(i) << calc::sng(du * 1000) << ...;
//
// A value whose working-out fails (a single-precision overflow) ends the
// statement: the values given before it are written all the same, and the
// failure goes on to the step's error box. So a row holds what it held when
// every value was written by itself. The gateway reports its own failures.
class ResultRow {
public:
    // What is known of the row with the keys, and so how it is written.
    enum class Row {
        Unknown,  // it may exist, with others of its keys (clsDATEN::DVTZ)
        New,      // it does not exist yet: added without a look-up (DVTZN)
        Single,   // if it exists, it is the only one of its keys (DVTZW)
    };
    ResultRow(clsDATEN& table, const QStringList& columns, Row row, const QString& SPI1, const Variant& SPI1W,
              const QString& SPI2, const Variant& SPI2W, const QString& SPI3, const Variant& SPI3W,
              const QString& SPI4, const Variant& SPI4W);
    ~ResultRow();
    ResultRow(const ResultRow&) = delete;
    ResultRow& operator=(const ResultRow&) = delete;

    // The next column's value (float, int16_t, double: as DVTS, DVTI, DVTD).
    template <class T>
    ResultRow& operator<<(const T& value)
    {
        m_values.append(Variant(value));
        return *this;
    }

private:
    clsDATEN& m_table;
    QStringList m_columns;
    Row m_row;
    QString m_name[4];
    Variant m_value[4];
    QList<Variant> m_values;
};

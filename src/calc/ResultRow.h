#pragma once

#include "Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class clsDATEN;

// One result row, written whole by write(): the values that the calculation
// gives it, in the order of its columns, go into one statement.
//
//     newRow(*DATENA8, kA8, kI0, t, kI1, row).write([&](auto& v) { v << d.ZM(i) << calc::sng(du * 1000); });
//
// A value whose working-out fails (a single-precision overflow) ends the
// row: the values given before it are written all the same, and the failure
// goes on to the step's error box. So a row holds what it held when every
// value was written by itself. The gateway reports its own failures; any
// other failure of the write goes on to the step's error box as well.
class [[nodiscard]] ResultRow {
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
    ResultRow(const ResultRow&) = delete;
    ResultRow& operator=(const ResultRow&) = delete;

    // The values of the row, handed to the function that write() calls.
    class Values {
    public:
        // The next column's value (float, int16_t, double: as DVTS, DVTI, DVTD).
        template <class T>
        Values& operator<<(const T& value)
        {
            m_values.append(Variant(value));
            return *this;
        }

    private:
        friend class ResultRow;
        explicit Values(QList<Variant>& values) : m_values(values) {}
        QList<Variant>& m_values;
    };

    // Calls give(values) and writes what it gave. When give fails, what it
    // had given is written before the failure goes on, as it left the row;
    // should that write fail too, its failure goes on instead (the step has
    // failed either way).
    template <class Give>
    void write(Give&& give)
    {
        Values values(m_values);
        try {
            give(values);
        } catch (...) {
            store();
            throw;
        }
        store();
    }

private:
    // Writes the values given (none: nothing). The gateway shows its own
    // failures and answers false; whatever else fails is thrown.
    void store();

    clsDATEN& m_table;
    QStringList m_columns;
    Row m_row;
    QString m_name[4];
    Variant m_value[4];
    QList<Variant> m_values;
};

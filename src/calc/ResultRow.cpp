/*
 * Collects the values of one result row and hands them, with its four key names and values, to the
 * table gateway call that the row's kind selects.
 */
#include "ResultRow.h"

#include "clsDATEN.h"

ResultRow::ResultRow(clsDATEN& table, const QStringList& columns, Row row, const QString& SPI1,
                     const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W, const QString& SPI3,
                     const Variant& SPI3W, const QString& SPI4, const Variant& SPI4W)
    : m_table(table), m_columns(columns), m_row(row), m_name{SPI1, SPI2, SPI3, SPI4},
      m_value{SPI1W, SPI2W, SPI3W, SPI4W}
{
    m_values.reserve(columns.size());
}

void ResultRow::store()
{
    if (m_values.isEmpty())
        return;
    // After a failed give there may be fewer values than columns; only the leading columns are
    // passed, so 5 columns with 3 values store columns 0 to 2.
    const QStringList columns = m_values.size() == m_columns.size() ? m_columns : m_columns.mid(0, m_values.size());
    switch (m_row) {
    case Row::Unknown:
        m_table.DVTZ(columns, m_values, m_name[0], m_value[0], m_name[1], m_value[1], m_name[2], m_value[2],
                     m_name[3], m_value[3]);
        break;
    case Row::New:
        m_table.DVTZN(columns, m_values, m_name[0], m_value[0], m_name[1], m_value[1], m_name[2], m_value[2],
                      m_name[3], m_value[3]);
        break;
    case Row::Single:
        m_table.DVTZW(columns, m_values, m_name[0], m_value[0], m_name[1], m_value[1], m_name[2], m_value[2],
                      m_name[3], m_value[3]);
        break;
    }
}

#pragma once

#include "Connection.h"
#include "Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

// One column of a table of the program's database files.
struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Other;
    int size = 0;              // characters of a TEXT(n) column
    bool defaultZero = false;  // key column that a row may leave unwritten
    bool primaryKey = false;

    // The column as CREATE TABLE declares it ("[KEN] TEXT(8) COLLATE NOCASE").
    QString declaration() const;
};

// One table: its columns in their stored order (the data-set transfer copies
// columns by position, so the order is part of the format) and the columns
// of its lookup index (data set first, then the keys of its rows).
struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList indexColumns;

    const ColumnDef* column(const QString& name) const;  // letter case ignored
    QString createStatement() const;
    QString indexStatement() const;  // empty when the table has no index
};

// The tables of every database file the program reads or writes. The files
// keep their historic names; their format is SQLite 3 with Jet-like declared
// column types (see JetTypes.h).
class Schema {
public:
    enum class File {
        Project,  // TRAVENNA.mdb: the project database, its working copy and the empty template
        Archive,  // ARCHIV.mdb: the launcher's hand-off table ADMIN
        Presets,  // VORGABE.mdb: the preset tables of the measurement-file import
        Kolpa,    // KOLPA.mdb: the earth-pressure sibling's data sets and pressures
        Mirelo,   // MIRELO.mdb: the water-pressure sibling's data sets and pressures
    };

    static const QList<TableDef>& tables(File file);
    static const TableDef* table(File file, const QString& name);  // nullptr when missing
    static QString fileName(File file);                             // "TRAVENNA.mdb", ...

    // The 28 tables that make up one data set, in the order the data-set
    // transfer copies them.
    static QStringList dataSetTables();

    // Creates a new database file holding the tables of the given kind, all
    // empty. Fails when the file exists.
    static ConnectionPtr createDatabase(const QString& path, File file);
};

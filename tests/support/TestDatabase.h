#pragma once

#include "Connection.h"
#include "OpenConnections.h"
#include "Schema.h"
#include "Variant.h"

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

// A working copy of an empty project database for one test, made from the
// table definitions in a temporary folder and installed as
// OpenConnections::current().cnnX. The folder is laid out like a project:
//
//   <folder>/TE0000.00/          project folder (PROJEKTSPFAD = <folder>,
//                                PROJEKT = "TE0000.00"), where the sibling
//                                databases go
//   <folder>/BENUTZER/TEST/TRAVENNA.mdb   the working copy (cnnX)
//
// The destructor closes every connection it made, resets ProgramSettings and
// removes the folder.
//
//   TestDatabase db;
//   db.insert("E1", {{"ID", 1}, {"KEN", "A7"}, {"AKT", true}});
//   EXPECT_EQ(db.count("E1"), 1);
class TestDatabase {
public:
    using Values = std::initializer_list<std::pair<QString, Variant>>;

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const ConnectionPtr& connection() const { return m_cnnX; }
    QString path() const;           // the working copy
    QString folder() const;         // the temporary folder (projects folder)
    QString projectFolder() const;  // <folder>/TE0000.00

    // Adds one row to a table of the working copy, the values by column
    // name and converted as the program's writes convert them.
    void insert(const QString& table, Values values);
    static void insert(const ConnectionPtr& connection, const QString& table, Values values);

    // Conveniences for assertions.
    int count(const QString& table, const QString& where = QString(), const QList<Variant>& params = {});
    Variant scalar(const QString& sql, const QList<Variant>& params = {});

    // Further database files, empty and made from the table definitions:
    // the archive (ARCHIV.mdb) and presets (VORGABE.mdb) in <folder>, the
    // presets installed as cnnX_V; a sibling database (KOLPA or MIRELO) in
    // the project folder, where the input form looks for it.
    ConnectionPtr createArchive();
    ConnectionPtr createPresets();
    ConnectionPtr createSibling(Schema::File sibling);
    // Any file of a kind at a path of the test's choice.
    ConnectionPtr createFile(Schema::File kind, const QString& path);

private:
    QTemporaryDir m_dir;
    ConnectionPtr m_cnnX;
    QList<ConnectionPtr> m_others;
};

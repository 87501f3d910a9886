#pragma once

#include <QByteArray>
#include <QString>

// Files and database files as the tests look at them from outside: the
// file operations, the database files and the working copy's life cycle.

// The bytes of a file, for checks that it stayed as it was.
QByteArray bytesOf(const QString& file);
void writeFile(const QString& file, const QByteArray& bytes);
// Overwrites the first page of table E1 with rubbish: the file still opens,
// SQLite's integrity check finds the damage.
void damageTableE1(const QString& databaseFile);

#include "DatabaseFiles.h"

#include "Connection.h"

#include <QFile>
#include <gtest/gtest.h>

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<cannot be read>");
    return f.readAll();
}

void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void damageTableE1(const QString& databaseFile)
{
    auto c = Connection::openExisting(databaseFile);
    const int pageSize = c->scalar(QStringLiteral("PRAGMA page_size")).toInt32();
    const int root = c->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='E1'")).toInt32();
    c->close();
    QFile f(databaseFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
}

/*
 * Builds, reads and damages SQLite database files from outside the program, and stages the files
 * that an interrupted SQLite tool leaves behind: write-ahead logs, hot journals and
 * super-journals. The staging helpers call SQLite directly, mostly in a forked child. That child
 * ends with _exit, without committing or closing, so the journal and file stay exactly as the
 * write left them. The parent waits for the child and then asserts that the state it wanted really
 * arose. leaveHotJournalOfAWriteThatMadeATable combines a committed copy with leaveHotJournal, and
 * writeFile and bytesOf do the raw byte work for the others.
 */
#include "DatabaseFiles.h"

#include "Connection.h"
#include "Recordset.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QStringList labelsOf(const QString& databaseFile)
{
    QStringList result;
    auto c = Connection::openExisting(databaseFile);
    // KEN is declared COLLATE NOCASE by makeProjectDatabase, so for such files this order ignores
    // case.
    Recordset rs = Recordset::open(c, QStringLiteral("SELECT KEN FROM E1 ORDER BY KEN"));
    for (; !rs.eof(); rs.moveNext())
        result << rs.value(0).displayText();
    rs.close();
    c->close();
    return result;
}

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
    // A failing ASSERT here returns only from writeFile; callers that go on afterwards carry on
    // regardless.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void damageTableE1(const QString& databaseFile)
{
    auto c = Connection::openExisting(databaseFile);
    const int pageSize = c->scalar(QStringLiteral("PRAGMA page_size")).toInt32();
    const int root = c->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='E1'")).toInt32();
    // Closed before the raw write, so no open connection keeps a cached copy of the page.
    c->close();
    QFile f(databaseFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1: root page 2 with 4096-byte pages starts at byte 4096.
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    f.write(QByteArray(pageSize, '\x5a'));
}

void leaveInWriteAheadLog(const QString& databaseFile, const QString& statement, bool ended)
{
    // The tool works on a copy while the test takes its two files: the
    // file and its log as they lie while the tool still runs.
    const QString work = databaseFile + QStringLiteral(".tool");
    // QFile::copy refuses to overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(databaseFile, work));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(work).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // With automatic checkpoints off, the commit stays in the log instead of being copied into the
    // file.
    const QByteArray sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + statement.toUtf8();
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // Closing the last connection checkpoints the log into the file and removes it, so an ended
    // tool leaves only the file. Otherwise the copies below are taken while the connection is
    // still open.
    if (ended)
        sqlite3_close(db);
    if (rc == SQLITE_OK) {
        writeFile(databaseFile, bytesOf(work));
        if (!ended)
            writeFile(databaseFile + QStringLiteral("-wal"), bytesOf(work + QStringLiteral("-wal")));
    }
    if (!ended)
        sqlite3_close(db);
    // The copy, its log and its shared-memory index all go; the -shm is never handed to the test.
    for (const char* end : {"", "-wal", "-shm"})
        QFile::remove(work + QString::fromLatin1(end));
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
    ASSERT_TRUE(headerSaysWriteAheadLog(databaseFile));
    // A missing log has size 0: ended expects no log with content, not ended expects one.
    ASSERT_EQ(QFile(databaseFile + QStringLiteral("-wal")).size() > 0, !ended);
}

void leaveHotJournal(const QString& databaseFile)
{
    leaveHotJournal(databaseFile,
                    QStringLiteral("DELETE FROM E1; "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                                   "INSERT INTO E1 (ID, KEN, KOM, AKT) "
                                   "SELECT 100000+i, 'T'||i, printf('halb geschrieben %040d', i), 0 FROM n"));
}

void leaveHotJournal(const QString& databaseFile, const QString& unfinishedWrite)
{
    // BEGIN with no COMMIT leaves the transaction open when the child exits.
    const QByteArray statements = "PRAGMA cache_size=2; BEGIN; " + unfinishedWrite.toUtf8();
    const QByteArray committed = bytesOf(databaseFile);
    const QByteArray file = QFile::encodeName(databaseFile);
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        // The tool: a page cache so small that the changed pages go to the
        // file long before the commit that never comes.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            // The child never closes the connection, so SQLite gets no chance to roll back or
            // remove the journal.
            rc = sqlite3_exec(db, statements.constData(), nullptr, nullptr, nullptr);
        }
        ::_exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tool failed: " << status;
    ASSERT_TRUE(QFile::exists(databaseFile + QStringLiteral("-journal")));
    // Had no changed page reached the file, the journal would have nothing to undo.
    ASSERT_FALSE(bytesOf(databaseFile) == committed) << "the unfinished write did not reach the file";
}

void leaveHotJournalOfAWriteThatMadeATable(const QString& databaseFile, const QString& name, const QString& further)
{
    const QByteArray committed = bytesOf(databaseFile);
    // An SQLite file starts with a 100-byte header, read below.
    ASSERT_GE(committed.size(), 100);
    const QString statements = QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, T TEXT); WITH RECURSIVE n(i) "
                                              "AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO %1 "
                                              "(T) SELECT printf('%0200d', i) FROM n; %2")
                                   .arg(name, further);
    // The first page as the write makes it: the schema with the new table.
    const QString made = databaseFile + QStringLiteral(".made");
    // A scratch copy commits the same statements, only to obtain the first page that write
    // produces.
    writeFile(made, committed);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(made).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const int rc = sqlite3_exec(db, ("BEGIN; " + statements + QStringLiteral("; COMMIT")).toUtf8().constData(),
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QByteArray first = bytesOf(made);
    QFile::remove(made);
    ASSERT_EQ(rc, SQLITE_OK);
    // The real file then gets the same statements unfinished, with its hot journal.
    leaveHotJournal(databaseFile, statements);
    if (::testing::Test::HasFatalFailure())
        return;
    // Its header still counting the pages of the last commit (bytes 28 to
    // 31; the page size is bytes 16 and 17, 1 for 65536).
    const auto byte = [&](int i) { return unsigned(static_cast<unsigned char>(committed[i])); };
    // Bytes 0x10 0x00 give 4096; the stored value 1 stands for 65536.
    const unsigned size = (byte(16) << 8 | byte(17)) == 1 ? 65536u : (byte(16) << 8 | byte(17));
    // 40960 committed bytes at 4096 per page give 10 pages.
    const quint32 pages = quint32(committed.size() / int(size));
    // Only the new first page is kept; the page count goes in big-endian.
    first.truncate(int(size));
    first[28] = char(pages >> 24);
    first[29] = char(pages >> 16);
    first[30] = char(pages >> 8);
    first[31] = char(pages);
    QFile file(databaseFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Written at offset 0, so only the first page changes; the rest stays as the unfinished write
    // left it.
    ASSERT_EQ(file.write(first), first.size());
}

void leaveJournalOfAnUnstartedWrite(const QString& databaseFile, const QString& unfinishedWrite)
{
    // Unlike leaveHotJournal, the cache is not shrunk, so a short write keeps its pages in memory.
    const QByteArray statements = "BEGIN; " + unfinishedWrite.toUtf8();
    const QByteArray committed = bytesOf(databaseFile);
    const QByteArray file = QFile::encodeName(databaseFile);
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, statements.constData(), nullptr, nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tool failed: " << status;
    const QByteArray journal = bytesOf(databaseFile + QStringLiteral("-journal"));
    ASSERT_GT(journal.size(), 0);
    ASSERT_EQ(journal[0], '\0') << "the journal's header is written already";
    // The file is unchanged, so the journal would undo nothing.
    ASSERT_TRUE(bytesOf(databaseFile) == committed) << "the unfinished write reached the file";
}

namespace {

// The tool's layer: SQLite's own, but for the removal of the super-journal,
// after which (committed) or instead of which the tool is killed; the
// super-journal's name goes to the test through a pipe first.
sqlite3_vfs* g_unixLayer = nullptr;
// Set in the child before the layer is registered; the parent never uses them.
bool g_killedCommitted = false;
int g_toldName = -1;

int removeThenDie(sqlite3_vfs*, const char* name, int syncDirectory)
{
    // Every removal except the super-journal's (its name holds "-mj") goes through the default
    // layer unchanged.
    if (!name || !std::strstr(name, "-mj"))
        return g_unixLayer->xDelete(g_unixLayer, name, syncDirectory);
    (void)!::write(g_toldName, name, std::strlen(name));
    if (g_killedCommitted)
        g_unixLayer->xDelete(g_unixLayer, name, syncDirectory);
    ::_exit(0);
}

}  // namespace

void leaveJournalsOfATransactionOverTwoFiles(const QString& first, const QString& second, const QString& statements,
                                             bool committed, QString* superJournal)
{
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const QByteArray sql = "BEGIN; " + statements.toUtf8() + "; COMMIT;";
    const QByteArray firstName = QFile::encodeName(first);
    // Quotes in the path are doubled for the SQL string literal.
    const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(second).replace("'", "''") + "' AS second";
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        ::close(told[0]);
        // A static copy of the default layer, so the registered structure outlives this scope;
        // only its name and xDelete differ.
        static sqlite3_vfs layer = *sqlite3_vfs_find(nullptr);
        g_unixLayer = sqlite3_vfs_find(nullptr);
        g_killedCommitted = committed;
        g_toldName = told[1];
        layer.zName = "killed-in-its-commit";
        layer.xDelete = removeThenDie;
        // Not made the default (0): only the open below asks for it by name.
        sqlite3_vfs_register(&layer, 0);
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(firstName.constData(), &db, SQLITE_OPEN_READWRITE, layer.zName);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // Ended without a super-journal to remove: no transaction over both.
        ::_exit(rc == SQLITE_OK ? 2 : 1);
    }
    ::close(told[1]);
    int status = 0;
    while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    QByteArray name;
    char buffer[512];
    ssize_t n = 0;
    // The parent closed its write end, so read returns 0 once the child has exited; EINTR is
    // retried.
    while ((n = ::read(told[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            name.append(buffer, n);
    }
    ::close(told[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the tool did not die in its commit: " << status;
    ASSERT_TRUE(QFile::exists(first + QStringLiteral("-journal")));
    ASSERT_TRUE(QFile::exists(second + QStringLiteral("-journal")));
    ASSERT_FALSE(name.isEmpty());
    // Committed means the super-journal was removed, so it must be gone; otherwise it must still
    // exist.
    ASSERT_EQ(QFile::exists(QFile::decodeName(name)), !committed) << name.constData();
    if (superJournal)
        *superJournal = QFile::decodeName(name);
}

void nameASuperJournal(const QString& journal, const QString& file)
{
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << journal.toStdString();
    // The journal header's first 28 bytes; the page size sits big-endian in bytes 24 to 27.
    const QByteArray header = f.read(28);
    ASSERT_EQ(header.size(), 28);
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((value >> (8 * (3 - i))) & 0xff);
        return bytes;
    };
    const quint32 pageSize = (quint32(uchar(header[24])) << 24) | (quint32(uchar(header[25])) << 16) |
                             (quint32(uchar(header[26])) << 8) | quint32(uchar(header[27]));
    ASSERT_GE(pageSize, 512u);
    // SQLite's record: the number of the page of its lock bytes, the name,
    // its length, the sum of its bytes (as the C library's char takes them)
    // and the journal's magic.
    const QByteArray name = QFile::encodeName(file);
    quint32 sum = 0;
    // Each byte is added as a signed value: the name "a" gives sum 97.
    for (const char c : name)
        sum += quint32(qint32(c));
    static const char magic[] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                 char(0x20), char(0xa1), char(0x63), char(0xd7)};
    // With 4096-byte pages, 0x40000000 / 4096 + 1 gives 262145.
    const QByteArray record = bigEndian(0x40000000u / pageSize + 1) + name + bigEndian(quint32(name.size())) +
                              bigEndian(sum) + QByteArray(magic, sizeof magic);
    // The record goes at the very end, after the journal's pages.
    ASSERT_TRUE(f.seek(f.size()));
    ASSERT_EQ(f.write(record), record.size());
}

bool headerSaysWriteAheadLog(const QString& databaseFile)
{
    // Bytes 18 and 19 of the header: 1 rollback journal, 2 write-ahead log.
    const QByteArray header = bytesOf(databaseFile).left(20);
    // Both the read and the write version bytes must say 2.
    return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

void makeProjectDatabase(const QString& file, const QString& fill)
{
    auto made = Connection::createNew(file);
    made->execute("CREATE TABLE [E1] ([ID] LONG, [KEN] TEXT(8) COLLATE NOCASE, [KOM] TEXT(50) COLLATE NOCASE, "
                  "[AKT] YESNO)");
    if (fill.isEmpty()) {
        // Ten rows with ID 1 to 10, each labelled PROJ.
        for (int i = 1; i <= 10; ++i)
            made->execute("INSERT INTO [E1] ([ID],[KEN]) VALUES (?,'PROJ')", {Variant(int32_t(i))});
    } else {
        made->execute(fill);
    }
    made->close();
}

void makeTeamProject(const QString& in, const QString& name, gid_t group, QString& database, const QString& fill)
{
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    // The parent folder is opened so that any account can reach the project inside.
    ASSERT_EQ(::chmod(native(in).constData(), 0755), 0);
    const QString folder = in + QLatin1Char('/') + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(native(folder).constData(), 0, group), 0);
    // 02775: the set-group-id bit makes files created in the folder take its group.
    ASSERT_EQ(::chmod(native(folder).constData(), 02775), 0);
    database = folder + QStringLiteral("/TRAVENNA.mdb");
    makeProjectDatabase(database, fill);
    ASSERT_EQ(::chown(native(database).constData(), 0, group), 0);
    ASSERT_EQ(::chmod(native(database).constData(), 0664), 0);
}

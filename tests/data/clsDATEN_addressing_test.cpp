// The gateway's addressing: the statement it builds, the data set it takes
// when created, the connection it works on.
#include "GatewayFixture.h"

#include "DatabaseFiles.h"
#include "OpenConnections.h"
#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

namespace {

class GatewayAddressing : public GatewayTest {};

struct Addressing {
    QString table;
    QString espid = QStringLiteral("ID");
    QString k1{}, k1w{}, k2{}, k2w{}, k3{}, k3w{};
};

void apply(clsDATEN& g, const Addressing& a)
{
    g.ETABELLE(a.table);
    g.ESPID(a.espid);
    g.ESPK1(a.k1);
    g.ESPK1W(a.k1w);
    g.ESPK2(a.k2);
    g.ESPK2W(a.k2w);
    g.ESPK3(a.k3);
    g.ESPK3W(a.k3w);
}

TEST_F(GatewayAddressing, SelectionStatementKeepsItsShape)
{
    auto K = [](const QString& n1 = {}, const Variant& v1 = {}, const QString& n2 = {}, const Variant& v2 = {},
                const QString& n3 = {}, const Variant& v3 = {}, const QString& n4 = {}, const Variant& v4 = {}) {
        return std::array<std::pair<QString, Variant>, 4>{{{n1, v1}, {n2, v2}, {n3, v3}, {n4, v4}}};
    };
    struct Row {
        Addressing a;
        QString spv;
        std::array<std::pair<QString, Variant>, 4> pairs;
        QString expected;
    };
    const QList<Row> rows = {
        // The worked example: a name without a value orders and selects nothing.
        {{"E3"}, "Z", K("I0", int16_t(0), "I1"),
         "SELECT [Z],[ID],[I0],[I1] FROM [E3] WHERE [ID] = 7 AND [I0]=0 ORDER BY [I0],[I1]"},
        // A preset found by its text key, without a data set.
        {{"T", "", "AKVK", "x"}, "v", K(), "SELECT [v],[AKVK] FROM [T] WHERE [AKVK] ='x'"},
        // Without a data set the first index condition opens the clause.
        {{"E3", ""}, "Z", K("I0", int16_t(0)), "SELECT [Z],[I0] FROM [E3] WHERE [I0]=0 ORDER BY [I0]"},
        {{"E3"}, "Z", K(), "SELECT [Z],[ID] FROM [E3] WHERE [ID] = 7"},
        {{"A6"}, "P", K("I0", 2, "K", {}, "I1", int16_t(3), "I2"),
         "SELECT [P],[ID],[I0],[K],[I1],[I2] FROM [A6] WHERE [ID] = 7 AND [I0]=2 AND [I1]=3 ORDER BY [I0],[K],[I1],[I2]"},
        // Ordering starts only with SPI1.
        {{"E3"}, "Z", K("", {}, "I1"), "SELECT [Z],[ID],[I1] FROM [E3] WHERE [ID] = 7"},
        // Text keys: the third with its two blanks before AND.
        {{"E3", "ID", "A", "x", "B", "y", "C", "z"}, "Z", K("I0", 1),
         "SELECT [Z],[ID],[I0],[A],[B],[C] FROM [E3] WHERE [ID] = 7 AND [I0]=1 AND [A] ='x' AND [B] ='y'  AND [C] ='z' ORDER BY [I0]"},
        {{"T", "", "", "", "", "", "C", "z"}, "v", K(), "SELECT [v],[C] FROM [T] WHERE [C] ='z'"},
        // A text key with an empty value still selects; one with no name takes no part.
        {{"T", "", "AKVK", ""}, "v", K(), "SELECT [v],[AKVK] FROM [T] WHERE [AKVK] =''"},
        {{"T", "", "", "ignored"}, "v", K(), "SELECT [v] FROM [T]"},
        // Text-key values stand between the quotes as they are.
        {{"T", "", "AKVK", "O'Brien"}, "v", K(), "SELECT [v],[AKVK] FROM [T] WHERE [AKVK] ='O'Brien'"},
    };
    clsDATEN g;
    for (const Row& r : rows) {
        apply(g, r.a);
        const auto& p = r.pairs;
        EXPECT_EQ(g.DTText(r.spv, p[0].first, p[0].second, p[1].first, p[1].second, p[2].first, p[2].second,
                           p[3].first, p[3].second),
                  r.expected);
    }
}

// One object, the same calls, the addressing changed in between (the table
// for another with the same columns, the data set, a key pair with and
// without its value): every call selects and writes as addressed at the
// moment, never as an earlier call with the same names did.
TEST_F(GatewayAddressing, SameCallsFollowTheAddressingOfTheMoment)
{
    clsDATEN g;
    const int16_t t0 = 0, i1 = 1, i2 = 2;
    struct Write {
        const char* table;
        int32_t dataSet;
        int16_t i1;
        float z;
    };
    const Write writes[] = {{"E3", 7, i1, 1.0f}, {"A9_2", 7, i1, 2.0f}, {"E3", 7, i2, 3.0f},
                            {"E3", 8, i1, 4.0f}, {"A9_2", 8, i2, 5.0f}};
    for (const Write& w : writes) {
        g.ETABELLE(w.table);
        g.ESPIDW(w.dataSet);
        ASSERT_TRUE(g.DVTS("Z", w.z, "I0", t0, "I1", w.i1));
    }
    EXPECT_EQ(column("E3", "Z", "ID = 7"), QList<Variant>({1.0f, 3.0f}));
    EXPECT_EQ(column("E3", "Z", "ID = 8"), QList<Variant>({4.0f}));
    EXPECT_EQ(column("A9_2", "Z", "ID = 7"), QList<Variant>({2.0f}));
    EXPECT_EQ(column("A9_2", "Z", "ID = 8"), QList<Variant>({5.0f}));

    for (const Write& w : writes) {
        g.ETABELLE(w.table);
        g.ESPIDW(w.dataSet);
        float z = 0;
        ASSERT_TRUE(g.DTVS("Z", z, "I0", t0, "I1", w.i1));
        EXPECT_EQ(z, w.z) << w.table << " " << w.dataSet;
    }

    // I1 named without its value orders only; with it, it selects again.
    g.ETABELLE("E3");
    g.ESPIDW(7);
    float z = 0;
    ASSERT_TRUE(g.DTVS("Z", z, "I0", t0, "I1"));
    EXPECT_EQ(z, 1.0f);
    EXPECT_EQ(g.lastStatement(), "SELECT [Z],[ID],[I0],[I1] FROM [E3] WHERE [ID] = 7 AND [I0]=0 ORDER BY [I0],[I1]");
    ASSERT_TRUE(g.DTVS("Z", z, "I0", t0, "I1", i2));
    EXPECT_EQ(z, 3.0f);
    EXPECT_EQ(g.lastStatement(),
              "SELECT [Z],[ID],[I0],[I1] FROM [E3] WHERE [ID] = 7 AND [I0]=0 AND [I1]=2 ORDER BY [I0],[I1]");
    // Without a data-set column the same call selects every data set's rows.
    g.ESPID("");
    ASSERT_TRUE(g.DTVS("Z", z, "I0", t0, "I1", i1));
    EXPECT_EQ(z, 1.0f);
    EXPECT_EQ(g.lastStatement(), "SELECT [Z],[I0],[I1] FROM [E3] WHERE [I0]=0 AND [I1]=1 ORDER BY [I0],[I1]");
}

TEST_F(GatewayAddressing, StatisticsStatementKeepsItsShape)
{
    clsDATEN g;
    g.ETABELLE("E3");
    EXPECT_EQ(g.IndexText("I1"), "SELECT [I1] FROM E3 WHERE [ID] = 7 ORDER BY [I1]");
    EXPECT_EQ(g.IndexText("I0", 2, "I1"), "SELECT [I1] FROM E3 WHERE [I0]=2 AND [ID] = 7 ORDER BY [I1]");
    // The time-step question: I0 = t, then I0 again as the measured column.
    g.ETABELLE("E4");
    EXPECT_EQ(g.IndexText("I0", 2, "K", 1, "I0"),
              "SELECT [I0] FROM E4 WHERE [I0]=2 AND [K]=1 AND [ID] = 7 ORDER BY [I0]");
    // The value given with the measured name is not used.
    g.ETABELLE("A10");
    EXPECT_EQ(g.IndexText("I0", 1, "I3", 4, "K", 2, "I1"),
              "SELECT [I1] FROM A10 WHERE [I0]=1 AND [I3]=4 AND [K]=2 AND [ID] = 7 ORDER BY [I1]");
    // Text keys before the data set; no blank before "=" for the second and third.
    g.ETABELLE("T");
    g.ESPID("");
    g.ESPK1("A");
    g.ESPK1W("x");
    g.ESPK2("B");
    g.ESPK2W("y");
    g.ESPK3("C");
    g.ESPK3W("z");
    EXPECT_EQ(g.IndexText("MNR"), "SELECT [MNR] FROM T WHERE [A] ='x' AND [B]='y' AND [C]='z' ORDER BY [MNR]");
}

TEST_F(GatewayAddressing, EveryValueIsBoundTextKeysIncluded)
{
    db.insert("TRAVENNA_VE1", {{"IDK", 1}, {"AKVK", "O'Brien"}, {"ZL", int16_t(5)}});
    db.insert("TRAVENNA_VE1", {{"IDK", 2}, {"AKVK", "other"}, {"ZL", int16_t(6)}});
    clsDATEN g;
    g.ETABELLE("TRAVENNA_VE1");
    g.ESPID("");
    g.ESPK1("AKVK");

    struct Case {
        QString key;
        int16_t expected;
    };
    for (const Case& c : {Case{"O'Brien", 5}, Case{"other", 6}, Case{"x' OR '1'='1", 0}, Case{"x' OR 1=1 --", 0}}) {
        g.ESPK1W(c.key);
        int16_t zl = -1;
        EXPECT_TRUE(g.DTVI("ZL", zl)) << c.key.toStdString();
        EXPECT_EQ(zl, c.expected) << c.key.toStdString();
        EXPECT_EQ(g.lastStatement(), "SELECT [ZL],[AKVK] FROM [TRAVENNA_VE1] WHERE [AKVK] ='" + c.key + "'");
    }
    // A text-key write adds its row with the key as it is.
    g.ESPK1W("Müller's");
    EXPECT_TRUE(g.DVTI("ZL", int16_t(9)));
    EXPECT_EQ(db.count("TRAVENNA_VE1", "AKVK = ?", {"Müller's"}), 1);
    EXPECT_EQ(db.count("TRAVENNA_VE1"), 3);

    // Index values given as text (the grid passes cell texts) select and
    // are written as numbers.
    clsDATEN e3;
    e3.ETABELLE("E3");
    ASSERT_TRUE(e3.DVTS("Z", 4.5f, "I0", "0", "I1", "3"));
    EXPECT_EQ(db.count("E3", "ID = 7 AND I0 = 0 AND I1 = 3"), 1);
    float z = 0;
    ASSERT_TRUE(e3.DTVS("Z", z, "I0", int16_t(0), "I1", " 3"));
    EXPECT_EQ(z, 4.5f);

    // An index value given as an empty text leaves "[I0]=" in the statement:
    // it cannot be run, and the reader reports it.
    boxes.answer(vb::OK);
    z = 3.5f;
    EXPECT_FALSE(e3.DTVS("Z", z, "I0", QString()));
    EXPECT_EQ(z, 3.5f);
    EXPECT_EQ(e3.lastStatement(), "SELECT [Z],[ID],[I0] FROM [E3] WHERE [ID] = 7 AND [I0]= ORDER BY [I0]");
    EXPECT_EQ(text(0), "Wert  kann nicht aus der Spalte Z der Tabelle E3 eingelesen werden!");
}

TEST_F(GatewayAddressing, CreatedObjectTakesTheFirstCurrentDataSet)
{
    {
        clsDATEN g;
        EXPECT_EQ(g.ETABELLE(), "E1");
        EXPECT_EQ(g.ESPID(), "ID");
        EXPECT_EQ(g.ESPIDW(), 7);
        EXPECT_EQ(g.ESPK1(), "");
        EXPECT_EQ(g.EMDB(), "");
    }
    // With several marked the first in the store's order wins; with none
    // the object addresses data set 0.
    db.insert("E1", {{"ID", 3}, {"KEN", "A3"}, {"AKT", true}});
    db.connection()->execute("UPDATE E1 SET AKT = 0 WHERE ID = 7");
    db.insert("E1", {{"ID", 1}, {"KEN", "A1"}, {"AKT", true}});
    EXPECT_EQ(clsDATEN().ESPIDW(), 3);
    db.connection()->execute("UPDATE E1 SET AKT = 0");
    clsDATEN none;
    EXPECT_EQ(none.ESPIDW(), 0);

    // Reads find nothing, writes add rows under data set 0.
    none.ETABELLE("E3");
    float z = 2.0f;
    EXPECT_TRUE(none.DTVS("Z", z, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(z, 0.0f);
    EXPECT_TRUE(none.DVTS("Z", 1.25f, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(db.count("E3", "ID = 0 AND I0 = 0 AND I1 = 1 AND Z = 1.25"), 1);

    // An object made before another data set became current keeps its own.
    db.connection()->execute("UPDATE E1 SET AKT = 1 WHERE ID = 7");
    EXPECT_EQ(none.ESPIDW(), 0);
    none.ESPIDW(7);
    EXPECT_EQ(none.ESPIDW(), 7);
}

TEST_F(GatewayAddressing, AnObjectOnTheDataSetOfAnotherLooksNothingUp)
{
    // Made on the data set another object took, an object addresses that
    // data set on the main connection without asking E1 again: whatever E1
    // says now, and even when its current data set cannot be read, it
    // shows no box and reads the rows of the data set taken.
    db.insert("E3", {{"ID", 7}, {"I0", 0}, {"I1", 0}, {"Z", 4.5}});
    const auto opened = clsDATEN::onTable("E1");
    ASSERT_EQ(opened->ESPIDW(), 7);
    db.connection()->execute("UPDATE E1 SET ID = 5000000000");
    const auto g = clsDATEN::onTable("E3", *opened);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(g->ETABELLE(), "E3");
    EXPECT_EQ(g->ESPID(), "ID");
    EXPECT_EQ(g->ESPIDW(), 7);
    EXPECT_EQ(g->EMDB(), "");
    EXPECT_EQ(g->connection(), OpenConnections::current().cnnX);
    float z = 0;
    EXPECT_TRUE(g->DTVS("Z", z, "I0", int16_t(0), "I1", int16_t(0)));
    EXPECT_EQ(z, 4.5f);

    // The lookup itself still tells its failure, once for the object that
    // makes it.
    boxes.answer(vb::OK);
    const auto failed = clsDATEN::onTable("E1");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(text(0), "VB-Fehler: 6\nOverflow");
    EXPECT_EQ(failed->ESPIDW(), 0);
    EXPECT_EQ(clsDATEN::onTable("A1", *failed)->ESPIDW(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(GatewayAddressing, CreationWithoutAConnectionReportsAndEndsOnCancel)
{
    OpenConnections::current().cnnX.reset();
    boxes.answer(vb::Cancel);
    clsDATEN g;
    EXPECT_EQ(g.ESPIDW(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_TRUE(text(0).startsWith("VB-Fehler: 91\n"));
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    OpenConnections::current().cnnX = db.connection();
}

TEST_F(GatewayAddressing, PresetsConnectionAndDeveloperMode)
{
    ConnectionPtr presets = db.createPresets();
    clsDATEN g;
    EXPECT_EQ(g.connection(), db.connection());
    g.EBOV(true);
    EXPECT_EQ(g.connection(), presets);
    g.EBOV(false);
    EXPECT_EQ(g.connection(), db.connection());
    // Developer mode keeps the presets in the working copy.
    ProgramSettings::current().developerMode = true;
    g.EBOV(true);
    EXPECT_EQ(g.connection(), db.connection());
}

TEST_F(GatewayAddressing, SiblingDatabaseOnlyWhenReallyOpened)
{
    db.insert("E3", {{"ID", 7}, {"I0", int16_t(0)}, {"I1", int16_t(1)}, {"Z", 4.5f}});
    const QString file = QDir(db.projectFolder()).filePath("KOLPA.mdb");
    auto write = [&](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // A sibling database counts only when it is one: a file that holds the
    // data-set table E1 of its program.
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool opened;
        bool box;  // there, but not usable: one box says so
    } cases[] = {
        {"missing", [] {}, false, false},
        {"0 bytes", [&] { write(QByteArray()); }, false, true},
        {"not a database", [&] { write(QByteArray(4096, 'x')); }, false, true},
        {"a database without E1",
         [&] { db.createFile(Schema::File::Archive, file)->close(); }, false, true},
        {"a database of its kind",
         [&] { db.insert(db.createSibling(Schema::File::Kolpa), "E1", {{"ID", 12}, {"KEN", "K12"}, {"AKT", false}}); },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        c.arrange();
        clsDATEN g;
        g.ETABELLE("E3");
        if (c.box)
            boxes.answer(vb::OK);
        bool BOMDB = !c.opened;
        g.EMDB(BOMDB, "KOLPA");
        EXPECT_EQ(BOMDB, c.opened);
        EXPECT_EQ(g.EMDB(), "KOLPA");
        ASSERT_EQ(boxes.boxes().size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(title(0), "Datenzugriff - Datenbank KOLPA");
            EXPECT_TRUE(text(0).startsWith("VB-Fehler: "));
        }
        boxes.clear();
        if (!c.opened) {
            // The object goes on with the working copy.
            EXPECT_EQ(g.connection(), db.connection());
            float z = 0;
            EXPECT_TRUE(g.DTVS("Z", z, "I0", int16_t(0), "I1", int16_t(1)));
            EXPECT_EQ(z, 4.5f);
            continue;
        }
        // Its own connection, whose E1 the lists read.
        EXPECT_NE(g.connection(), db.connection());
        QList<int32_t> ids;
        g.LID(ids);
        EXPECT_EQ(ids, QList<int32_t>({12}));
    }
}

// A sibling program's database is only read: one that another SQLite tool
// left in write-ahead-log mode, or beside which a program killed in the
// middle of a write left its journal, is not changed (no log played in,
// no journal played back) and counts as absent, after one box in German,
// whatever the program's language, that says what to do. A sound one is
// opened once, and a second gateway object reads it on that opening.
TEST_F(GatewayAddressing, ASiblingDatabaseIsOnlyRead)
{
    const QString file = QDir(db.projectFolder()).filePath("KOLPA.mdb");
    const auto sibling = [&] {
        ConnectionPtr c = db.createSibling(Schema::File::Kolpa);
        db.insert(c, "E1", {{"ID", 12}, {"KEN", "K12"}, {"AKT", false}});
        c->close();
    };
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString side;    // the file beside it that must stay as it is
        QString command;  // what the box offers; empty: opened
    } cases[] = {
        {"left in write-ahead-log mode",
         [&] {
             sibling();
             leaveInWriteAheadLog(file, QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (13, 'K13')"));
         },
         QStringLiteral("-wal"), QStringLiteral("travenna_mkdb' settle '%1'").arg(file)},
        {"a journal a killed program left beside it",
         [&] {
             sibling();
             leaveHotJournal(file, QStringLiteral("DELETE FROM E1; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                  "SELECT i+1 FROM n WHERE i<3000) INSERT INTO E1 (ID, KEN, KOM) "
                                                  "SELECT 100+i, 'T', printf('%040d', i) FROM n"));
         },
         QStringLiteral("-journal"), QStringLiteral("travenna_mkdb' settle '%1'").arg(file)},
        {"sound", sibling, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : {file, file + "-wal", file + "-journal"})
            QFile::remove(f);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        const QByteArray before = bytesOf(file);
        const QByteArray sideBefore = c.side.isEmpty() ? QByteArray() : bytesOf(file + c.side);
        ProgramSettings::current().SPRACHE = 1;
        clsDATEN e1, a2;
        if (!c.command.isEmpty())
            boxes.answer(vb::OK);
        bool e1Open = false, a2Open = false;
        e1.EMDB(e1Open, "KOLPA");
        a2.EMDB(a2Open, e1);
        ProgramSettings::current().SPRACHE = 3;
        EXPECT_TRUE(bytesOf(file) == before);
        if (!c.side.isEmpty()) {
            EXPECT_TRUE(bytesOf(file + c.side) == sideBefore);
        }
        if (!c.command.isEmpty()) {
            EXPECT_FALSE(e1Open);
            EXPECT_FALSE(a2Open);
            EXPECT_EQ(e1.connection(), db.connection());
            EXPECT_EQ(a2.connection(), db.connection());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(title(0), "Datenzugriff - Datenbank KOLPA");
            EXPECT_TRUE(text(0).contains(c.command)) << text(0).toStdString();
            EXPECT_TRUE(text(0).contains(QStringLiteral("Die Datenbank ")) ||
                        text(0).contains(QStringLiteral("Neben der Datenbank ")))
                << "German in an English program: " << text(0).toStdString();
            EXPECT_FALSE(QFile::exists(file + "-shm"));
        } else {
            EXPECT_TRUE(e1Open);
            EXPECT_TRUE(a2Open);
            EXPECT_EQ(e1.connection(), a2.connection());
            EXPECT_NE(e1.connection(), db.connection());
            EXPECT_EQ(a2.EMDB(), "KOLPA");
            EXPECT_TRUE(boxes.boxes().isEmpty());
            QList<int32_t> ids;
            e1.ETABELLE("E1");
            e1.ESPID(QString());
            e1.LID(ids);
            EXPECT_EQ(ids, QList<int32_t>({12}));
            EXPECT_TRUE(e1.connection()->isReadOnly());
        }
        boxes.clear();
    }
}

// The gateway words its messages in German in both languages of the
// program, and the program's language stays as it is meanwhile: what runs
// while the opening of a sibling waits for another program's lock (a
// repaint, a timer of a window) finds the program English, and words its
// texts so. The sibling is held by another program until that timer lets it
// go, so the opening waits as long as it takes, and no longer.
TEST_F(GatewayAddressing, TheProgramsLanguageStaysWhileTheGatewayWordsInGerman)
{
    ConnectionPtr made = db.createSibling(Schema::File::Kolpa);
    db.insert(made, "E1", {{"ID", 12}, {"KEN", "K12"}, {"AKT", false}});
    made->close();
    const QString file = QDir(db.projectFolder()).filePath("KOLPA.mdb");
    int held[2], letGo[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    OtherAccount::withoutPoolThreads();
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // Another program that writes the sibling and keeps it locked.
        ::close(held[0]);
        ::close(letGo[1]);
        int status = 1;
        try {
            ConnectionPtr c = Connection::openExisting(file);
            c->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            (void)!::write(held[1], "x", 1);
            char x = 0;
            while (::read(letGo[0], &x, 1) < 0 && errno == EINTR) {
            }
            c->execute(QStringLiteral("ROLLBACK"));
            c->close();
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    ::close(held[1]);
    ::close(letGo[0]);
    char x = 0;
    ASSERT_EQ(::read(held[0], &x, 1), 1);
    ::close(held[0]);

    ProgramSettings::current().SPRACHE = 1;
    QString seen;
    QTimer::singleShot(0, [&] {
        seen = QString::number(ProgramSettings::current().SPRACHE) + QLatin1Char('|') +
               inProgramLanguage(QStringLiteral("deutsch"), QStringLiteral("english"));
        (void)!::write(letGo[1], "x", 1);
    });
    clsDATEN g;
    bool BOMDB = false;
    g.EMDB(BOMDB, "KOLPA");
    ProgramSettings::current().SPRACHE = 3;
    ::close(letGo[1]);
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(seen.toStdString(), "1|english");
    EXPECT_TRUE(BOMDB);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayAddressing, ObjectsGoOnWorkingAcrossCompaction)
{
    clsDATEN g;
    g.ETABELLE("E3");
    ASSERT_TRUE(g.DVTS("Z", 1.5f, "I0", int16_t(0), "I1", int16_t(1)));

    // The compaction rewrites the working copy, closes it and opens it again
    // on the same connection object.
    const QString path = db.connection()->path();
    db.connection()->compact();
    db.connection()->close();
    db.connection()->open(path);

    float z = 0;
    EXPECT_TRUE(g.DTVS("Z", z, "I0", int16_t(0), "I1", int16_t(1)));
    EXPECT_EQ(z, 1.5f);
    EXPECT_TRUE(g.DVTS("Z", 2.5f, "I0", int16_t(0), "I1", int16_t(2)));
    EXPECT_EQ(db.count("E3", "ID = 7"), 2);
}

}  // namespace

// The data-set transfer between projects as the accounts of one
// installation use it: the other project's name lies in a folder that the
// members of a project may write, and a link laid there leads the transfer
// only where its maker could go himself; a name turned while the dialog is
// open stops the transfer with a word and writes nothing.
//
// Anna is a member of the team and of the other group; Bernd of the team
// only. The projects folder holds P-0815 (Anna's project), P-0816 and
// P-0818 of the team (2775 root:team), P-0817 of the other group (2770
// root:other, its file 0660) that Anna may read and write and Bernd may
// not, and P-0819 of the team whose file belongs to the other group (0664
// root:other): Bernd may read it, not write it. Anna keeps a database of
// her own in a folder only she may enter. Three projects carry an
// administrator's access control lists: P-0820 of the team keeps Bernd out
// (u:bernd:--- on folder and file), P-0821 of the other group lets him in
// by name (u:bernd:rwx, u:bernd:rw-), and P-0822, a folder of root's group
// (0770 root:root), lets the team in (g:team:rwx, g:team:rw-).

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DataSetRows.h"
#include "DatabaseFiles.h"
#include "DatabaseTool.h"
#include "OfferedCommand.h"
#include "OpenConnections.h"
#include "OpenGate.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "ScriptedDialogs.h"
#include "frmEXPIMP.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QListWidget>
#include <QTemporaryDir>
#include <functional>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

using namespace members;
const QChar Separator(0x1e);

// What Anna's transfer dialog showed and did: the data sets it listed of the
// other project, the boxes (title and text), and the data sets of her
// working copy afterwards.
struct Transfer {
    QStringList listed;
    QStringList boxes;
    QStringList here;

    static Transfer from(const QString& said)
    {
        Transfer t;
        const QStringList parts = said.split(Separator);
        if (parts.size() != 3) {
            t.boxes << QStringLiteral("unreadable: ") + said;
            return t;
        }
        t.listed = parts[0].split(QLatin1Char(','), Qt::SkipEmptyParts);
        t.boxes = parts[1].split(QChar(0x1f), Qt::SkipEmptyParts);
        t.here = parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts);
        return t;
    }
};

class TransferLinksTest : public ScriptedTest {
public:
    const AccountBook book{{Bernd}, {{Team, {Anna, Bernd}}, {Other, {Anna}}}};
    const OtherAccount anna{Anna, Anna, {Team, Other}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};

    QTemporaryDir dir;
    QString projects;
    QString p0815, p0816, p0817, p0819;  // their databases
    QString p0820, p0821, p0822;         // those with lists
    QString p0818;                      // a folder of the team without a database
    QString annasFolder, annas;         // her own folder and database

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(path(dir.path()), 0755), 0);
        projects = dir.filePath(QStringLiteral("Projekte"));
        ASSERT_TRUE(QDir().mkpath(projects));
        ASSERT_EQ(::chmod(path(projects), 0755), 0);
        p0815 = makeProject(QStringLiteral("P-0815"), QStringLiteral("PROJ"), Team, 02775, Other, 0664);
        p0816 = makeProject(QStringLiteral("P-0816"), QStringLiteral("P0816"), Team, 02775, Team, 0664);
        p0817 = makeProject(QStringLiteral("P-0817"), QStringLiteral("P0817"), Other, 02770, Other, 0660);
        p0819 = makeProject(QStringLiteral("P-0819"), QStringLiteral("P0819"), Team, 02775, Other, 0664);
        p0820 = makeProject(QStringLiteral("P-0820"), QStringLiteral("P0820"), Team, 02775, Team, 0664);
        p0821 = makeProject(QStringLiteral("P-0821"), QStringLiteral("P0821"), Other, 02770, Other, 0660);
        p0822 = makeProject(QStringLiteral("P-0822"), QStringLiteral("P0822"), 0, 0770, 0, 0660);
        const QString bernds = QStringLiteral("u:%1:").arg(Bernd);
        const QString teams = QStringLiteral("g:%1:").arg(Team);
        for (const auto& [file, folderEntry, fileEntry] :
             {std::tuple{p0820, bernds + QStringLiteral("---"), bernds + QStringLiteral("---")},
              std::tuple{p0821, bernds + QStringLiteral("rwx"), bernds + QStringLiteral("rw-")},
              std::tuple{p0822, teams + QStringLiteral("rwx"), teams + QStringLiteral("rw-")}}) {
            ASSERT_TRUE(setfacl(files::parentFolder(file), folderEntry));
            ASSERT_TRUE(setfacl(file, fileEntry));
        }
        p0818 = projects + QStringLiteral("/P-0818");
        ASSERT_TRUE(QDir().mkpath(p0818));
        ASSERT_EQ(::chown(path(p0818), 0, Team), 0);
        ASSERT_EQ(::chmod(path(p0818), 02775), 0);
        const QString users = dir.filePath(QStringLiteral("BENUTZER"));
        ASSERT_TRUE(QDir().mkpath(users));
        ASSERT_EQ(::chmod(path(users), 01777), 0);

        annasFolder = dir.filePath(QStringLiteral("anna"));
        ASSERT_TRUE(QDir().mkpath(annasFolder));
        annas = annasFolder + QStringLiteral("/eigen.mdb");
        ASSERT_TRUE(QFile::copy(templateFile(), annas));
        addDataSetWithRows(Connection::openExisting(annas), 3, QStringLiteral("EIGEN"), false);
        for (const QString& made : {annasFolder, annas})
            ASSERT_EQ(::chown(path(made), Anna, Anna), 0);
        ASSERT_EQ(::chmod(path(annasFolder), 0700), 0);
        ASSERT_EQ(::chmod(path(annas), 0600), 0);
    }

    static QString templateFile()
    {
        return qEnvironmentVariable("TRAVENNA_TEST_DATA") + QStringLiteral("/TRAVENNA.mdb");
    }

    // A project folder of root's in folderGroup, its database of root's in
    // fileGroup, holding one data set.
    QString makeProject(const QString& name, const QString& label, gid_t folderGroup, mode_t folderMode,
                        gid_t fileGroup, mode_t fileMode)
    {
        const QString folder = projects + QLatin1Char('/') + name;
        const QString file = folder + QStringLiteral("/TRAVENNA.mdb");
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(templateFile(), file));
        addDataSetWithRows(Connection::openExisting(file), 5, label, false);
        EXPECT_EQ(::chown(path(folder), 0, folderGroup), 0);
        EXPECT_EQ(::chmod(path(folder), folderMode), 0);
        EXPECT_EQ(::chown(path(file), 0, fileGroup), 0);
        EXPECT_EQ(::chmod(path(file), fileMode), 0);
        return file;
    }

    // Anna's program, under her account: her working copy of P-0815 with a
    // data set ANNA of her own, and the transfer dialog on it, which opens
    // the folder given and then acts; meanwhile, when given, runs in the
    // test between the two while Anna's program waits (another account's
    // part while the dialog is open). Says what the dialog listed and showed
    // and what her working copy holds afterwards (Transfer).
    QString transferAs(const QString& folder, const std::function<void(frmEXPIMP&)>& act,
                       const std::function<void()>& meanwhile = {})
    {
        int chosen[2], goOn[2];
        if (::pipe(chosen) != 0 || ::pipe(goOn) != 0)
            return QStringLiteral("no pipe");
        OtherAccount::Running annasProgram = anna.start([&] {
            ::close(chosen[0]);
            ::close(goOn[1]);
            const QString copy = dir.filePath(QStringLiteral("BENUTZER/ANNA/TRAVENNA.mdb"));
            QDir().mkpath(files::parentFolder(copy));
            QFile::remove(copy);
            if (!QFile::copy(p0815, copy))
                return QStringLiteral("no working copy");
            ConnectionPtr cnnX = Connection::openExisting(copy);
            addDataSetWithRows(cnnX, 7, QStringLiteral("ANNA"), false);
            OpenConnections::current().cnnX = cnnX;
            for (int i = 0; i < 4; ++i)
                boxes.answer(vb::OK);
            QString tag;
            QStringList listed;
            {
                frmEXPIMP dialog(frmEXPIMP::Context{tag, cnnX, copy, projects + QStringLiteral("/P-0815"),
                                                    QStringLiteral("P-0815")},
                                 nullptr);
                dialog.dirEXP_Change(folder);
                for (int i = 0; i < dialog.lstEXP->count(); ++i)
                    listed << dialog.lstEXP->item(i)->text().section(QLatin1Char(' '), 0, 0);
                OtherAccount::tell(chosen[1]);
                if (!OtherAccount::told(goOn[0]))
                    return QStringLiteral("not told to go on");
                act(dialog);
            }
            QStringList shown;
            for (const MessageRequest& box : boxes.boxes())
                shown << box.title + QLatin1Char('|') + box.text;
            const QStringList here = labelsOf(copy);
            cnnX->close();
            return listed.join(QLatin1Char(',')) + Separator + shown.join(QChar(0x1f)) + Separator +
                   here.join(QLatin1Char(','));
        });
        ::close(chosen[1]);
        ::close(goOn[0]);
        if (OtherAccount::told(chosen[0]) && meanwhile)
            meanwhile();
        OtherAccount::tell(goOn[1]);
        ::close(chosen[0]);
        ::close(goOn[1]);
        return annasProgram.finish();
    }

    static void select(QListWidget* list, const QString& label)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().section(QLatin1Char(' '), 0, 0) == label)
                list->item(i)->setSelected(true);
    }
    // Exports ANNA, then imports the other project's own data set.
    static std::function<void(frmEXPIMP&)> exportAndImport(const QString& theirs)
    {
        return [theirs](frmEXPIMP& d) {
            select(d.lstIMP, QStringLiteral("ANNA"));
            d.cmdEXP_Click();
            select(d.lstEXP, theirs);
            d.cmdIMP_Click();
        };
    }

    QString refusal(const QString& link, const QString& end, const QString& why) const
    {
        return QStringLiteral("An der Stelle von ") + link + QStringLiteral(" liegt eine Verknüpfung des Kontos ") +
               files::accountName(Bernd) + QStringLiteral(", die zu ") + end +
               QStringLiteral(" führt. Ihr wird nicht gefolgt: Das Konto ") + files::accountName(Bernd) +
               QLatin1Char(' ') + why +
               QStringLiteral(". Eine Verknüpfung in einem Ordner, in dem auch andere Konten schreiben dürfen, führt "
                              "nur dorthin, wohin ihr Anleger selbst gehen darf; durch sie wird nichts geöffnet oder "
                              "geschrieben. Entfernen kann sie ihr Anleger, wer ihren Ordner schreiben darf, oder "
                              "root, etwa so:\nrm '") +
               link + QLatin1Char('\'');
    }
};

// A link in the other project's place leads the transfer only where its
// maker could go himself: a member's link to another group's project that
// he may not touch, to Anna's private database, or to a project of his
// group whose access control list keeps him out, is named in a box and
// nothing of its file is listed, exported into or imported; a link whose
// maker may read but not write what it leads to lists it and lets Anna
// import from it, and refuses the export with its box. An administrator's
// link by design, a colleague's link to a project of the team, and one to
// a project whose list lets him or his group in, lead the export and the
// import where they lead, without a box.
TEST_F(TransferLinksTest, ALinkLeadsTheTransferOnlyWhereItsMakerMayGo)
{
    const QString inP0816 = projects + QStringLiteral("/P-0816/TRAVENNA.mdb");
    const QString inP0818 = projects + QStringLiteral("/P-0818/TRAVENNA.mdb");
    const QString aside = p0816 + QStringLiteral(".weg~");
    const struct {
        const char* name;
        const OtherAccount* maker;  // nullptr: root
        QString link;
        QString text;
        QString end;         // where it leads
        QString refused;     // why its maker may not list it; empty: listed
        QString noExport;    // why its maker may not export into it; empty: exported
        QString theirLabel;  // the data set of the project it leads to
    } cases[] = {
        {"a member's link to another group's project", &bernd, inP0816, p0817, p0817,
         QStringLiteral("darf den Ordner ") + projects + QStringLiteral("/P-0817 nicht durchsuchen"), QString(),
         QStringLiteral("P0817")},
        {"a member's link to Anna's private database", &bernd, inP0816, annas, annas,
         QStringLiteral("darf den Ordner ") + annasFolder + QStringLiteral(" nicht durchsuchen"), QString(),
         QStringLiteral("EIGEN")},
        {"a member's link to a project he may read and not write", &bernd, inP0818,
         QStringLiteral("../P-0819/TRAVENNA.mdb"), p0819, QString(),
         QStringLiteral("darf ") + p0819 + QStringLiteral(" nicht schreiben"), QStringLiteral("P0819")},
        {"an administrator's link by design to another group's project", nullptr, inP0816, p0817, p0817, QString(),
         QString(), QStringLiteral("P0817")},
        {"a colleague's link to a project of the team", &bernd, inP0818, QStringLiteral("../P-0816/TRAVENNA.mdb"),
         p0816, QString(), QString(), QStringLiteral("P0816")},
        {"a member's link into a project of the team whose list keeps him out", &bernd, inP0816, p0820, p0820,
         QStringLiteral("darf den Ordner ") + projects + QStringLiteral("/P-0820 nicht durchsuchen"), QString(),
         QStringLiteral("P0820")},
        {"a colleague's link into another group's project whose list lets him in", &bernd, inP0818,
         QStringLiteral("../P-0821/TRAVENNA.mdb"), p0821, QString(), QString(), QStringLiteral("P0821")},
        {"a colleague's link into a folder of root's group whose list lets the team in", &bernd, inP0818,
         QStringLiteral("../P-0822/TRAVENNA.mdb"), p0822, QString(), QString(), QStringLiteral("P0822")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray endBefore = bytesOf(c.end);
        const QByteArray annasBefore = bytesOf(annas);
        const bool inPlaceOfP0816 = c.link == inP0816;
        const auto lay = [&] {
            if (inPlaceOfP0816 && ::rename(path(p0816), path(aside)) != 0)
                return QStringLiteral("not renamed");
            return ::symlink(path(c.text), path(c.link)) == 0 ? QStringLiteral("laid") : QStringLiteral("not laid");
        };
        if (c.maker) {
            ASSERT_EQ(s(c.maker->run(lay)), "laid");
        } else {
            ASSERT_EQ(s(lay()), "laid");
        }

        const Transfer done =
            Transfer::from(transferAs(files::parentFolder(c.link), exportAndImport(c.theirLabel)));
        if (!c.refused.isEmpty()) {
            EXPECT_TRUE(done.listed.isEmpty()) << s(done.listed.join(QLatin1Char(',')));
            ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
            EXPECT_EQ(s(done.boxes[0]), s(QStringLiteral("Export/Import|Die Projektdatenbank ") + c.link +
                                          QStringLiteral(" wird nicht geöffnet.\n") +
                                          refusal(c.link, c.end, c.refused)));
            EXPECT_EQ(done.here, (QStringList{"ANNA", "PROJ"}));
            EXPECT_TRUE(bytesOf(c.end) == endBefore);
        } else if (!c.noExport.isEmpty()) {
            EXPECT_EQ(done.listed, QStringList{c.theirLabel});
            ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
            EXPECT_EQ(s(done.boxes[0]),
                      s(QStringLiteral("Export/Import|In die Projektdatenbank ") + c.link +
                        QStringLiteral(" wird nicht exportiert; es wurde nichts exportiert.\n") +
                        refusal(c.link, c.end, c.noExport)));
            EXPECT_EQ(labelsOf(c.end), QStringList{c.theirLabel});
            QStringList here{QStringLiteral("ANNA"), QStringLiteral("PROJ"), c.theirLabel};
            here.sort();
            EXPECT_EQ(done.here, here);
        } else {
            EXPECT_EQ(done.listed, QStringList{c.theirLabel});
            EXPECT_TRUE(done.boxes.isEmpty()) << s(done.boxes.join(QLatin1Char('\n')));
            QStringList there{QStringLiteral("ANNA"), c.theirLabel};
            there.sort();
            EXPECT_EQ(labelsOf(c.end), there);
            QStringList here{QStringLiteral("ANNA"), QStringLiteral("PROJ"), c.theirLabel};
            here.sort();
            EXPECT_EQ(done.here, here);
        }
        if (c.end != annas) {
            EXPECT_TRUE(bytesOf(annas) == annasBefore);
        }

        ASSERT_TRUE(QFile::remove(c.link));
        if (inPlaceOfP0816) {
            ASSERT_EQ(::rename(path(aside), path(p0816)), 0);
        }
        writeFile(c.end, endBefore);
    }
}

// The other project's name turned while the dialog is open (after its
// folder was chosen and listed): a member's link put in its place, another
// user's save that renamed a new file over it, or the name gone. Neither
// an export nor an import copies anything: one box says what lies there
// now and to choose the folder again.
TEST_F(TransferLinksTest, ANameTurnedWhileTheDialogIsOpenStopsTheTransfer)
{
    const QString aside = p0816 + QStringLiteral(".weg~");
    const QString saved = p0816 + QStringLiteral(".neu~");
    const struct {
        const char* name;
        std::function<bool()> turn;  // Bernd's
        std::function<bool()> back;  // root's
    } turns[] = {
        {"a member's link put in its place",
         [&] { return ::rename(path(p0816), path(aside)) == 0 && ::symlink(path(p0817), path(p0816)) == 0; },
         [&] { return ::unlink(path(p0816)) == 0 && ::rename(path(aside), path(p0816)) == 0; }},
        {"another user's save put a new file in its place",
         [&] {
             return ::link(path(p0816), path(aside)) == 0 && QFile::copy(p0816, saved) &&
                    ::rename(path(saved), path(p0816)) == 0;
         },
         [&] { return ::rename(path(aside), path(p0816)) == 0; }},
        {"the name gone", [&] { return ::rename(path(p0816), path(aside)) == 0; },
         [&] { return ::rename(path(aside), path(p0816)) == 0; }},
    };
    const struct {
        const char* name;
        std::function<void(frmEXPIMP&)> act;
        QString notDone;
    } acts[] = {
        {"export",
         [](frmEXPIMP& d) {
             select(d.lstIMP, QStringLiteral("ANNA"));
             d.cmdEXP_Click();
         },
         QStringLiteral("Es wurde nichts exportiert.")},
        {"import",
         [](frmEXPIMP& d) {
             select(d.lstEXP, QStringLiteral("P0816"));
             d.cmdIMP_Click();
         },
         QStringLiteral("Es wurde nichts importiert.")},
    };
    for (const auto& t : turns) {
        for (const auto& a : acts) {
            SCOPED_TRACE(std::string(t.name) + ", " + a.name);
            const QByteArray p0816Before = bytesOf(p0816);
            const QByteArray p0817Before = bytesOf(p0817);
            QString turned;
            const Transfer done = Transfer::from(transferAs(files::parentFolder(p0816), a.act, [&] {
                turned = bernd.run([&] { return t.turn() ? QStringLiteral("turned") : QStringLiteral("not"); });
            }));
            ASSERT_EQ(s(turned), "turned");
            EXPECT_EQ(done.listed, QStringList{"P0816"});
            ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
            EXPECT_TRUE(done.boxes[0].startsWith(QStringLiteral("Export/Import|Die Projektdatenbank ") + p0816 +
                                                 QStringLiteral(" ist nicht mehr die Datei, die dort lag, als der "
                                                                "Ordner gewählt wurde")))
                << s(done.boxes[0]);
            EXPECT_TRUE(done.boxes[0].endsWith(a.notDone + QStringLiteral(" Bitte wählen Sie den Ordner erneut.")))
                << s(done.boxes[0]);
            EXPECT_EQ(done.here, (QStringList{"ANNA", "PROJ"}));
            EXPECT_TRUE(bytesOf(p0817) == p0817Before);
            ASSERT_TRUE(t.back());
            EXPECT_TRUE(bytesOf(p0816) == p0816Before);
        }
    }
}

// Another user's save renames its file over the other project's name at
// the very moment the export writes (Anna's program is making its journal
// beside the file): the data set went into the file that lay there before,
// and the box says that it is missing from the one there now.
TEST_F(TransferLinksTest, AFileReplacedWhileTheExportWritesIsTold)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const QString before = p0816 + QStringLiteral(".alt~");
    const QString saved = p0816 + QStringLiteral(".neu~");
    ASSERT_TRUE(QFile::copy(p0816, saved));
    ASSERT_EQ(::chown(path(saved), 0, Team), 0);
    QString said;
    const QString acted = actWhenOpened(
        bernd, Connection::journalOf(p0816),
        [&] {
            // Renames only: Bernd's program opens nothing in the folder it
            // watches.
            (void)::rename(path(p0816), path(before));
            (void)::rename(path(saved), path(p0816));
        },
        [&] {
            said = transferAs(files::parentFolder(p0816), [](frmEXPIMP& d) {
                select(d.lstIMP, QStringLiteral("ANNA"));
                d.cmdEXP_Click();
            });
        });
    ASSERT_EQ(s(acted), "acted");
    const Transfer done = Transfer::from(said);
    ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
    EXPECT_TRUE(done.boxes[0].startsWith(QStringLiteral("Export/Import|Die Projektdatenbank ") + p0816 +
                                         QStringLiteral(" wurde ersetzt oder ihr Name umgelenkt, während exportiert "
                                                        "wurde.")))
        << s(done.boxes[0]);
    EXPECT_EQ(labelsOf(p0816), QStringList{"P0816"});
    EXPECT_EQ(labelsOf(before), (QStringList{"ANNA", "P0816"}));
}

// P-0816's database a second name of P-0817's (as any member can make one
// where the system lets anybody link a file he may not read): Anna, who may
// write P-0817, picks P-0816, and whatever she exported would go into
// P-0817. A box names the file and says so; nothing is listed, exported
// or imported, and P-0817 stays as it was.
TEST_F(TransferLinksTest, AFileOfTwoNamesIsNotOpenedForTheTransfer)
{
    const QString aside = p0816 + QStringLiteral(".weg~");
    ASSERT_EQ(::rename(path(p0816), path(aside)), 0);
    ASSERT_EQ(::link(path(p0817), path(p0816)), 0);
    const QByteArray p0817Before = bytesOf(p0817);
    const Transfer done = Transfer::from(transferAs(files::parentFolder(p0816), exportAndImport(QStringLiteral("P0817"))));
    EXPECT_TRUE(done.listed.isEmpty()) << s(done.listed.join(QLatin1Char(',')));
    ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
    EXPECT_EQ(s(done.boxes[0]),
              s(QStringLiteral("Export/Import|Die Projektdatenbank ") + p0816 +
                QStringLiteral(" wird nicht geöffnet.\nDie Datei ") + p0816 +
                QStringLiteral(" hat mehr als einen Namen: Dieselbe Datei liegt auch unter einem anderen Namen, "
                               "womöglich im Ordner eines anderen Projekts, und was in sie geschrieben würde, stünde "
                               "auch dort. Sie wird weder geöffnet noch geschrieben. Bitte lassen Sie prüfen, welche "
                               "Datei dort liegen soll; ihre anderen Namen findet etwa:\nfind / -samefile '") +
                p0816 + QLatin1Char('\'')));
    EXPECT_EQ(done.here, (QStringList{"ANNA", "PROJ"}));
    EXPECT_TRUE(bytesOf(p0817) == p0817Before);
    ASSERT_EQ(::unlink(path(p0816)), 0);
    ASSERT_EQ(::rename(path(aside), path(p0816)), 0);
}

// A project that Anna may only read (0644 root:team) whose file has a second
// name elsewhere: nothing is written into it, so it is opened to be read,
// as any project she may only read; she imports from it, and every export
// is refused with a box that says why, before anything is copied.
TEST_F(TransferLinksTest, AProjectOnlyReadIsReadWhateverItsNames)
{
    const QString p0823 = makeProject(QStringLiteral("P-0823"), QStringLiteral("P0823"), Team, 02775, Team, 0644);
    const QString elsewhere = dir.filePath(QStringLiteral("sicherung.mdb"));
    ASSERT_EQ(::link(path(p0823), path(elsewhere)), 0);
    const QByteArray before = bytesOf(p0823);
    const Transfer done = Transfer::from(transferAs(files::parentFolder(p0823), exportAndImport(QStringLiteral("P0823"))));
    EXPECT_EQ(done.listed, QStringList{"P0823"});
    ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
    EXPECT_EQ(s(done.boxes[0]), s(QStringLiteral("Export/Import|In die Projektdatenbank ") + p0823 +
                                  QStringLiteral(" wird nicht exportiert; es wurde nichts exportiert.\nKeine "
                                                 "Schreibberechtigung für ") +
                                  p0823 + QStringLiteral(" (Konto %1). Die Datei gehört dem Konto root.")
                                              .arg(files::accountName(Anna))));
    EXPECT_EQ(done.here, (QStringList{"ANNA", "P0823", "PROJ"}));
    EXPECT_TRUE(bytesOf(p0823) == before);
}

// P-0816's list lets Anna only read its database (u:anna:r--), though the
// team may write it: she imports from it, and the export is refused with a
// box that names the entry that decides and the command that lets her in.
// Run by root as given, it does: her next export goes in.
TEST_F(TransferLinksTest, AnExportTheListRefusesNamesTheEntryAndTheCommand)
{
    ASSERT_TRUE(setfacl(p0816, QStringLiteral("u:%1:r--").arg(Anna)));
    const QByteArray before = bytesOf(p0816);
    const Transfer done = Transfer::from(transferAs(files::parentFolder(p0816), exportAndImport(QStringLiteral("P0816"))));
    EXPECT_EQ(done.listed, QStringList{"P0816"});
    ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
    const QString annasAccount = files::accountName(Anna);
    const QString command = setfaclOnFileAsJudged(p0816, QStringLiteral("u:%1:rw-").arg(annasAccount));
    EXPECT_EQ(s(done.boxes[0]),
              s(QStringLiteral("Export/Import|In die Projektdatenbank ") + p0816 +
                QStringLiteral(" wird nicht exportiert; es wurde nichts exportiert.\nKeine Schreibberechtigung für ") +
                p0816 +
                QStringLiteral(" (Konto %1). Für das Konto %1 gilt der Eintrag „user:%1:r--“ der Zugriffsliste (ACL) "
                               "der Datei: Sie lässt es nur r-- (ls zeigt -rw-rw-r--+). Hineinlassen kann es root:\n")
                    .arg(annasAccount) +
                command));
    EXPECT_EQ(done.here, (QStringList{"ANNA", "P0816", "PROJ"}));
    EXPECT_TRUE(bytesOf(p0816) == before);

    const Pasted pasted = runPasted(offeredCommand(done.boxes[0]));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    const Transfer again = Transfer::from(transferAs(files::parentFolder(p0816), [](frmEXPIMP& d) {
        select(d.lstIMP, QStringLiteral("ANNA"));
        d.cmdEXP_Click();
    }));
    EXPECT_TRUE(again.boxes.isEmpty()) << s(again.boxes.join(QLatin1Char('\n')));
    EXPECT_EQ(labelsOf(p0816), (QStringList{"ANNA", "P0816"}));
}

// A journal that Bernd laid beside P-0816's database (one of a program of
// his, killed in the middle of a write, say: his pages in it) where the
// project's list lets him only read the database. Where the folder's list
// keeps him from writing the folder too, played back it would write into
// the database what he may not write himself: Anna's opening of P-0816 for
// the transfer neither plays it back nor writes into it; the box names it
// and whose it is, and the database and the journal stay as they lie.
// Where he may write the folder, he may put a database of his own under
// its name anyway: the journal is played back without a box, and the
// transfer goes on.
TEST_F(TransferLinksTest, AJournalOfAMemberTheListLetsOnlyReadIsNotPlayedBack)
{
    const QString journal = Connection::journalOf(p0816);
    const QString folder = files::parentFolder(p0816);
    const QByteArray committed = bytesOf(p0816);
    ASSERT_TRUE(setfacl(p0816, QStringLiteral("u:%1:r--").arg(Bernd)));
    for (const bool mayWriteTheFolder : {false, true}) {
        SCOPED_TRACE(mayWriteTheFolder ? "Bernd may write the folder" : "the folder's list keeps Bernd out too");
        ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), folder}), 0);
        if (!mayWriteTheFolder) {
            ASSERT_TRUE(setfacl(folder, QStringLiteral("u:%1:r-x").arg(Bernd)));
        }
        QFile::remove(journal);
        writeFile(p0816, committed);
        ASSERT_NO_FATAL_FAILURE(leaveHotJournal(p0816));
        ASSERT_EQ(::chown(path(journal), Bernd, Team), 0);
        const QByteArray unfinished = bytesOf(p0816);
        const QByteArray hot = bytesOf(journal);
        const Transfer done =
            Transfer::from(transferAs(folder, exportAndImport(QStringLiteral("P0816"))));
        if (mayWriteTheFolder) {
            EXPECT_EQ(done.listed, QStringList{QStringLiteral("P0816")});
            EXPECT_TRUE(done.boxes.isEmpty()) << s(done.boxes.join(QLatin1Char('\n')));
            EXPECT_FALSE(files::entryExists(journal));
            EXPECT_EQ(labelsOf(p0816), (QStringList{"ANNA", "P0816"}));
            EXPECT_EQ(done.here, (QStringList{"ANNA", "P0816", "PROJ"}));
            continue;
        }
        EXPECT_TRUE(done.listed.isEmpty()) << s(done.listed.join(QLatin1Char(',')));
        ASSERT_EQ(done.boxes.size(), 1) << s(done.boxes.join(QLatin1Char('\n')));
        EXPECT_TRUE(done.boxes[0].contains(QStringLiteral("Ein Journal wird nur zurückgespielt, wo jedes Konto, das es "
                                                          "schreiben darf, auch die Datenbank schreiben darf (oder eine "
                                                          "andere Datei an ihren Namen legen), und das Konto %1 darf "
                                                          "es nicht")
                                               .arg(files::accountName(Bernd))))
            << s(done.boxes[0]);
        EXPECT_TRUE(done.boxes[0].contains(journal)) << s(done.boxes[0]);
        EXPECT_EQ(done.here, (QStringList{"ANNA", "PROJ"}));
        EXPECT_TRUE(bytesOf(p0816) == unfinished);
        EXPECT_TRUE(bytesOf(journal) == hot);
        EXPECT_EQ(files::ownerOf(journal), Bernd);
    }
}

}  // namespace

// The start of the program under another account of the machine, in a
// child process, on an installation that its administrator opened to every
// account: what the rights of other accounts keep from this one is told
// with the file, the cause and what to do, in one message, and nothing is
// taken half-way.

#include "ShellFixture.h"

#include "AccessLists.h"
#include "Accounts.h"
#include "DatabaseTool.h"
#include "EventPump.h"
#include "HandClock.h"
#include "OfferedCommand.h"
#include "OpenGate.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "frmMAIN.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

constexpr uid_t Anna = 65534;
constexpr gid_t Team = 65500;

class OtherAccountsTest : public ProjectWithOneDataSetTest {
public:
    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ProjectWithOneDataSetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
    }

    static QByteArray path(const QString& p) { return QFile::encodeName(p); }

    // The start under the account, each box answered with OK: whether the
    // program runs, then the text of each box. atYield, when given, runs at
    // every yield of the start (each look for pending events is due).
    QStringList startAs(const OtherAccount& other, int boxesExpected, const std::function<void()>& atYield = {})
    {
        const QString said = other.run([&] {
            for (int i = 0; i < boxesExpected; ++i)
                boxes.answer(vb::OK);
            std::optional<HandClock> clock;
            if (atYield) {
                clock.emplace();
                clock->everyLookDue = true;
                events::setYieldObserver(atYield);
            }
            const bool runs = start();
            events::setYieldObserver({});
            QStringList texts{runs ? QStringLiteral("runs") : QStringLiteral("ends")};
            for (const MessageRequest& box : boxes.boxes())
                texts << box.text;
            return texts.join(QChar(0x1e));
        });
        return said.split(QChar(0x1e));
    }
};

// A project database the account may not read is named, with what to do:
// not the user's own folder.
TEST_F(OtherAccountsTest, AProjectTheAccountMayNotReadIsNamed)
{
    ASSERT_EQ(::chmod(path(projectDatabase()), 0600), 0);
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_EQ(s(said[1]),
              s(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gelesen werden!\nFehler 70: Keine Leseberechtigung für ") +
                projectDatabase() + QStringLiteral(" (Konto ") + files::accountName(Anna) +
                QStringLiteral(").\nBitte lassen Sie sich das Recht geben, die Projektdatenbank zu lesen (vom "
                               "Verwalter des Projekts), und starten Sie das Programm neu.\nProgramm TRAVENNA wird "
                               "beendet.")));
}

// The project's access control list keeps Anna out (u:anna:---), though its
// bits would let every account read and write it: her start ends with a box
// that names the entry that decides and the command that lets her in, for
// root, not merely the right she lacks. Run by root as given, it does: her
// next start runs.
TEST_F(OtherAccountsTest, AProjectWhoseListKeepsTheAccountOutNamesTheEntryAndTheCommand)
{
    ASSERT_TRUE(setfacl(projectDatabase(), QStringLiteral("u:%1:---").arg(Anna)));
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    const QString anna = files::accountName(Anna);
    const QString command = setfaclOnFileAsJudged(projectDatabase(), QStringLiteral("u:%1:r--").arg(anna));
    EXPECT_EQ(s(said[1]),
              s(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht gelesen werden!\nFehler 70: Keine Leseberechtigung für ") +
                projectDatabase() + QStringLiteral(" (Konto %1). Für das Konto %1 gilt der Eintrag „user:%1:---“ der "
                                                   "Zugriffsliste (ACL) der Datei: Sie lässt es nur --- (ls zeigt "
                                                   "-rw-rw-rw-+). Hineinlassen kann es root:\n")
                                        .arg(anna) +
                command +
                QStringLiteral("\nBitte lassen Sie sich das Recht geben, die Projektdatenbank zu lesen (vom "
                               "Verwalter des Projekts), und starten Sie das Programm neu.\nProgramm TRAVENNA wird "
                               "beendet.")));
    const Pasted pasted = runPasted(offeredCommand(said[1]));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    const QStringList again = startAs(OtherAccount{Anna, Anna, {}}, 0);
    EXPECT_EQ(s(again.join(QLatin1Char('|'))), "runs");
}

// An installation for the members of one group: an account outside it is
// told to join the group, never to open BENUTZER to everybody.
TEST_F(OtherAccountsTest, AnAccountOutsideTheGroupIsToldToJoinIt)
{
    ASSERT_EQ(::chown(path(root), 0, Team), 0);
    ASSERT_EQ(::chmod(path(root), 02775), 0);
    ASSERT_EQ(::chown(path(usersFolder()), 0, Team), 0);
    ASSERT_EQ(::chmod(path(usersFolder()), 03770), 0);
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Der Benutzerordner ") + usersFolder() +
                                   QStringLiteral("/MUELLER kann nicht angelegt werden!\nFehler 70: ")))
        << s(said[1]);
    EXPECT_TRUE(said[1].contains(QStringLiteral("Die Installation ist für die Mitglieder der Gruppe ") +
                                 files::groupName(Team) + QStringLiteral(" eingerichtet, und Ihr Konto ") +
                                 files::accountName(Anna) + QStringLiteral(" gehört nicht dazu.")))
        << s(said[1]);
    EXPECT_TRUE(said[1].contains(QStringLiteral("adduser '") + files::accountName(Anna) + QStringLiteral("' '") +
                                 files::groupName(Team) + QLatin1Char('\'')))
        << s(said[1]);
    EXPECT_FALSE(said[1].contains(QStringLiteral("1777"))) << s(said[1]);
}

// A member laid a link in the project's place before the start, to a
// database of the starting user's own in a folder only she may enter: the
// start ends with one box that names the link, its owner, where it leads,
// why it is not followed and the command that removes it; nothing of her
// file is read into a working copy.
TEST_F(OtherAccountsTest, AMembersLinkToWhatHeMayNotReadEndsTheStartWithOneBox)
{
    constexpr uid_t Bernd = 65533;
    const QString own = root + QStringLiteral("/anna");
    ASSERT_TRUE(QDir().mkpath(own));
    const QString annas = own + QStringLiteral("/eigen.mdb");
    ASSERT_TRUE(QFile::copy(projectDatabase(), annas));
    for (const QString& made : {own, annas})
        ASSERT_EQ(::chown(path(made), Anna, Anna), 0);
    ASSERT_EQ(::chmod(path(own), 0700), 0);
    ASSERT_EQ(::chmod(path(annas), 0600), 0);
    const QByteArray before = [&] {
        QFile f(annas);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString aside = projectDatabase() + QStringLiteral(".weg");
    EXPECT_EQ(s(OtherAccount{Bernd, Bernd, {}}.run([&] {
                  return ::rename(path(projectDatabase()), path(aside)) == 0 &&
                                 ::symlink(path(annas), path(projectDatabase())) == 0
                      ? QStringLiteral("laid")
                      : QStringLiteral("not laid");
              })),
              "laid");

    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_EQ(s(said[1]),
              s(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" wird nicht geöffnet!\nAn der Stelle von ") + projectDatabase() +
                QStringLiteral(" liegt eine Verknüpfung des Kontos ") + files::accountName(Bernd) +
                QStringLiteral(", die zu ") + annas + QStringLiteral(" führt. Ihr wird nicht gefolgt: Das Konto ") +
                files::accountName(Bernd) + QStringLiteral(" darf den Ordner ") + own +
                QStringLiteral(" nicht durchsuchen. Eine Verknüpfung in einem Ordner, in dem auch andere Konten "
                               "schreiben dürfen, führt nur dorthin, wohin ihr Anleger selbst gehen darf; durch sie "
                               "wird nichts geöffnet oder geschrieben. Entfernen kann sie ihr Anleger, wer ihren "
                               "Ordner schreiben darf, oder root, etwa so:\nrm '") +
                projectDatabase() +
                QStringLiteral("'\nVon dort wurde nichts gelesen und nichts in die Arbeitskopie genommen.\n"
                               "Programm TRAVENNA wird beendet.")));
    EXPECT_FALSE(files::entryExists(userFolder() + QStringLiteral("/TRAVENNA.mdb")));
    QFile f(annas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);
}

// A BENUTZER that is not there and that the account may not make in the
// installation folder: the administrator is asked to make it (a command on
// a folder that is not there would do nothing), for every account or, in
// an installation for one group, for its members.
TEST_F(OtherAccountsTest, AMissingUsersFolderIsToBeMadeByTheAdministrator)
{
    ASSERT_TRUE(QDir(usersFolder()).removeRecursively());
    struct Case {
        const char* name;
        mode_t installation;
        std::vector<gid_t> groups;
        QString command;
    } const cases[] = {
        {"for every account", 0755, {}, QStringLiteral(":\nmkdir '%1' && chmod 1777 '%1'\n")},
        {"for one group", 02755, {Team}, QStringLiteral(":\nmkdir '%1' && chgrp '%2' '%1' && chmod 3770 '%1'\n")},
    };
    ASSERT_EQ(::chown(path(root), 0, Team), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(path(root), c.installation), 0);
        const QStringList said = startAs(OtherAccount{Anna, Anna, c.groups}, 1);
        ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(s(said[0]), "ends");
        QString command = c.command.arg(usersFolder());
        if (command.contains(QStringLiteral("%2")))
            command = command.arg(files::groupName(Team));
        EXPECT_TRUE(said[1].contains(command)) << s(said[1]);
        EXPECT_FALSE(files::entryExists(usersFolder()));
    }
}

// An archive that the account may not write stops the start with one box
// that names it, the cause and whom to ask; nothing of the hand-off is
// written.
TEST_F(OtherAccountsTest, AnArchiveTheAccountMayNotWriteIsToldInOneBox)
{
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    ASSERT_EQ(::chmod(path(archive), 0644), 0);
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Die Archivdatenbank ") + archive +
                                   QStringLiteral(" kann nicht geschrieben werden!\nFehler 70: Keine "
                                                  "Schreibberechtigung für ") +
                                   archive + QStringLiteral(" (Konto ") + files::accountName(Anna) +
                                   QStringLiteral("). Die Datei gehört dem Konto ")))
        << s(said[1]);
    EXPECT_TRUE(said[1].endsWith(QStringLiteral("Bitte wenden Sie sich an den Verwalter der Installation.\n"
                                                "Programm TRAVENNA wird beendet.")))
        << s(said[1]);
    EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
}

// The archive's list lets Anna only read it (u:anna:r--), though its bits
// let every account write it: the box of her start names the entry that
// decides and the command that lets her in. Run by root as given, it does:
// her next start runs.
TEST_F(OtherAccountsTest, AnArchiveWhoseListKeepsTheAccountFromWritingNamesTheEntryAndTheCommand)
{
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    ASSERT_TRUE(setfacl(archive, QStringLiteral("u:%1:r--").arg(Anna)));
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    const QString anna = files::accountName(Anna);
    const QString command = setfaclOnFileAsJudged(archive, QStringLiteral("u:%1:rw-").arg(anna));
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Die Archivdatenbank ") + archive +
                                   QStringLiteral(" kann nicht geschrieben werden!\nFehler 70: Keine "
                                                  "Schreibberechtigung für ") +
                                   archive +
                                   QStringLiteral(" (Konto %1). Für das Konto %1 gilt der Eintrag „user:%1:r--“ der "
                                                  "Zugriffsliste (ACL) der Datei: Sie lässt es nur r-- (ls zeigt "
                                                  "-rw-rw-rw-+). Hineinlassen kann es root:\n")
                                       .arg(anna) +
                                   command + QLatin1Char('\n')))
        << s(said[1]);
    EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
    const Pasted pasted = runPasted(offeredCommand(said[1]));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(startAs(OtherAccount{Anna, Anna, {}}, 0).join(QLatin1Char('|'))), "runs");
}

// The box of a start that a link in the data folder does not pass: the
// link, its owner, where it leads, why it is not followed and the command
// that removes it, in the rule's words, and what was not done.
QString linkRefusedBox(const QString& database, const QString& file, uid_t owner, const QString& target,
                       const QString& why)
{
    const QString account = files::accountName(owner);
    return database + QStringLiteral(" ") + file + QStringLiteral(" wird nicht geöffnet!\nAn der Stelle von ") + file +
           QStringLiteral(" liegt eine Verknüpfung des Kontos ") + account + QStringLiteral(", die zu ") + target +
           QStringLiteral(" führt. Ihr wird nicht gefolgt: Das Konto ") + account + QLatin1Char(' ') + why +
           QStringLiteral(". Eine Verknüpfung in einem Ordner, in dem auch andere Konten schreiben dürfen, führt nur "
                          "dorthin, wohin ihr Anleger selbst gehen darf; durch sie wird nichts geöffnet oder "
                          "geschrieben. Entfernen kann sie ihr Anleger, wer ihren Ordner schreiben darf, oder root, "
                          "etwa so:\nrm '") +
           file + QStringLiteral("'\n");
}

// A link in the place of the archive or of the presets, in the data folder
// that every account may write (1777, as docs/administrators.md asks), is followed only where
// its maker could himself do there what the start does: read the presets,
// and read and write the archive (the start writes PROG). Bernd, a member of
// the installation, lays one to a database of Anna's own (in WAL mode, its
// last commit in the log, in a folder only she may enter), or to a copy of
// the archive or the presets in a folder of a group Anna is in and he is not
// (his way to have her start read them, or write her PROG into them): her
// start ends with one box that names the link, its owner, where it leads,
// why it is not followed and the command that removes it; nothing there is
// read or written, no journal is made there, and the launcher's row keeps
// its PROG. Root's link by design to the files kept elsewhere, and Bernd's
// link to files in a folder of his own that Anna may write too (it gives
// nobody more than he has), lead the start where they lead.
TEST_F(OtherAccountsTest, ALinkInTheArchivesOrThePresetsPlaceLeadsOnlyWhereItsMakerMayGoHimself)
{
    constexpr uid_t Bernd = 65533;
    constexpr gid_t Other = 65501;
    const OtherAccount anna{Anna, Anna, {Other}};
    enum class Where { AnnasOwn, OtherGroup, RootsElsewhere, BerndsOwn };
    struct Case {
        const char* name;
        const char* file;   // in the data folder
        Where where;        // where the link leads
        uid_t linkOwner;
        bool followed;
        bool english = false;  // the program's language
    } const cases[] = {
        {"Bernd's archive link to Anna's own database", "ARCHIV.mdb", Where::AnnasOwn, Bernd, false},
        {"Bernd's presets link to Anna's own database", "VORGABE.mdb", Where::AnnasOwn, Bernd, false},
        {"Bernd's archive link into another group's folder", "ARCHIV.mdb", Where::OtherGroup, Bernd, false},
        {"Bernd's presets link into another group's folder", "VORGABE.mdb", Where::OtherGroup, Bernd, false},
        {"Bernd's archive link into another group's folder, in English", "ARCHIV.mdb", Where::OtherGroup, Bernd,
         false, true},
        {"Bernd's presets link into another group's folder, in English", "VORGABE.mdb", Where::OtherGroup, Bernd,
         false, true},
        {"root's archive link to where the installation keeps it", "ARCHIV.mdb", Where::RootsElsewhere, 0, true},
        {"root's presets link to where the installation keeps them", "VORGABE.mdb", Where::RootsElsewhere, 0, true},
        {"Bernd's archive link into a folder of his own", "ARCHIV.mdb", Where::BerndsOwn, Bernd, true},
        {"Bernd's presets link into a folder of his own", "VORGABE.mdb", Where::BerndsOwn, Bernd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        if (c.english)
            locale = QLocale(QStringLiteral("en_US"));
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
        const QString file = dataFolder + QLatin1Char('/') + QLatin1String(c.file);
        const bool archive = QLatin1String(c.file) == QLatin1String("ARCHIV.mdb");

        // Where the link leads, and what the start may not change there.
        QString folder, target, why;
        switch (c.where) {
        case Where::AnnasOwn:
            folder = dir.filePath(QStringLiteral("anna"));
            target = folder + QStringLiteral("/eigene.mdb");
            ASSERT_TRUE(QDir().mkpath(folder));
            Connection::createNew(target)->close();
            ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(target, QStringLiteral("CREATE TABLE T (A)")));
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                ASSERT_EQ(::chown(path(folder + QLatin1Char('/') + name), Anna, Anna), 0);
            ASSERT_EQ(::chown(path(folder), Anna, Anna), 0);
            ASSERT_EQ(::chmod(path(folder), 0700), 0);
            why = QStringLiteral("darf den Ordner ") + folder + QStringLiteral(" nicht durchsuchen");
            break;
        case Where::OtherGroup:
        case Where::RootsElsewhere:
        case Where::BerndsOwn: {
            folder = root + (c.where == Where::OtherGroup ? QStringLiteral("/ablage-andere")
                             : c.where == Where::BerndsOwn ? QStringLiteral("/bernd")
                                                           : QStringLiteral("/ablage"));
            target = folder + QLatin1Char('/') + QLatin1String(c.file);
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::copy(file, target));
            const uid_t owner = c.where == Where::BerndsOwn ? Bernd : 0;
            const gid_t group = c.where == Where::OtherGroup ? Other : owner;
            ASSERT_EQ(::chown(path(folder), owner, group), 0);
            ASSERT_EQ(::chown(path(target), owner, group), 0);
            ASSERT_EQ(::chmod(path(folder), c.where == Where::OtherGroup ? 02770 : c.where == Where::BerndsOwn ? 0777 : 01777), 0);
            ASSERT_EQ(::chmod(path(target), c.where == Where::OtherGroup ? 0660 : archive ? 0666 : 0644), 0);
            why = QStringLiteral("darf den Ordner ") + folder + QStringLiteral(" nicht durchsuchen");
            break;
        }
        }
        const auto contents = [&] {
            QStringList all;
            for (const QString& name :
                 QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                all << name + QLatin1Char('=') + QString::fromLatin1(bytesOf(folder + QLatin1Char('/') + name).toHex());
            return all;
        };
        const QStringList before = contents();
        ASSERT_FALSE(before.isEmpty());

        ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".weg")));
        ASSERT_TRUE(QFile::link(target, file));
        ASSERT_EQ(::lchown(path(file), c.linkOwner, c.linkOwner), 0);
        const QStringList said = startAs(anna, c.followed ? 0 : 1);
        if (c.followed) {
            ASSERT_EQ(said.size(), 1) << s(said.join(QLatin1Char('|')));
            EXPECT_EQ(s(said[0]), "runs");
            // The start wrote its PROG where the link led.
            if (archive) {
                auto linked = Connection::openExisting(target);
                EXPECT_EQ(s(linked->scalar(QStringLiteral("SELECT PROG FROM ADMIN WHERE BENUTZER='MUELLER'"))
                                .displayText()),
                          "TRAVENNA");
                linked->close();
            }
            continue;
        }
        ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(s(said[0]), "ends");
        const QString bernd = files::accountName(c.linkOwner);
        if (c.english) {
            EXPECT_EQ(s(said[1]),
                      s((archive ? QStringLiteral("The archive database ") : QStringLiteral("The presets database ")) +
                        file + QStringLiteral(" is not opened!\nIn the place of ") + file +
                        QStringLiteral(" lies a link of the account ") + bernd + QStringLiteral(" that leads to ") +
                        target + QStringLiteral(". It is not followed: the account ") + bernd +
                        QStringLiteral(" may not search the folder ") + folder +
                        QStringLiteral(". A link in a folder where other accounts may write too leads only where "
                                       "its maker may go himself; nothing is opened or written through it. Its "
                                       "maker, whoever may write its folder, or root can remove it, for instance "
                                       "so:\nrm '") +
                        file + QStringLiteral("'\n") +
                        (archive ? QStringLiteral("Nothing was read from there or written there.\n")
                                 : QStringLiteral("Nothing was read from there.\n")) +
                        QStringLiteral("Program TRAVENNA ends.")));
        } else {
            EXPECT_EQ(s(said[1]), s(linkRefusedBox(archive ? QStringLiteral("Die Archivdatenbank")
                                                       : QStringLiteral("Die Vorgabedatenbank"),
                                               file, c.linkOwner, target, why) +
                                (archive ? QStringLiteral("Von dort wurde nichts gelesen und nichts geschrieben.\n")
                                         : QStringLiteral("Von dort wurde nichts gelesen.\n")) +
                                QStringLiteral("Programm TRAVENNA wird beendet.")));
        }
        EXPECT_EQ(contents(), before);
        if (c.where == Where::AnnasOwn) {
            EXPECT_TRUE(headerSaysWriteAheadLog(target));
        }
        // The launcher's row, in the archive the link took the place of.
        auto kept = Connection::openExisting(archive ? file + QStringLiteral(".weg")
                                                     : dataFolder + QStringLiteral("/ARCHIV.mdb"));
        EXPECT_EQ(s(kept->scalar(QStringLiteral("SELECT PROG FROM ADMIN WHERE BENUTZER='MUELLER'")).displayText()),
                  "KALMORA");
        kept->close();
        EXPECT_FALSE(files::entryExists(workingCopy()));
    }
}

// What lies in a folder, name by name: its owner and its bytes (of the
// file named `written`, which a program that runs writes, only its name).
QStringList contentsOf(const QString& folder, const QString& written = QString())
{
    QStringList all;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st);
        all << QStringLiteral("%1 %2 %3")
                   .arg(name)
                   .arg(st.st_uid)
                   .arg(name == written ? QString()
                                        : QString::fromLatin1(QCryptographicHash::hash(bytesOf(dir.filePath(name)),
                                                                                       QCryptographicHash::Sha256)
                                                                  .toHex()));
    }
    return all;
}

// Bernd, a member of the installation, lays a log of his own beside the
// archive or the presets in their folder, which every account may write
// (1777, as docs/administrators.md asks): written against a copy of the file, holding a row
// of his. Or his program, killed in the middle of a write, leaves its
// journal beside the archive. Anna's start takes neither: the presets are
// read without his row, or the start says what lies there and whose it is;
// nothing in the folder changes. Nor does her program leave anything of its
// own there (no log, no log index), also where it reads the presets in
// write-ahead-log mode with their owner's log; the presets are read as
// their owner left them.
TEST_F(OtherAccountsTest, AMembersLogOrJournalBesideTheArchiveOrThePresetsIsNotTaken)
{
    constexpr uid_t Bernd = 65533;
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    const QString presets = dataFolder + QStringLiteral("/VORGABE.mdb");
    const QString berndsFolder = root + QStringLiteral("/bernd");
    auto preset = [](int id, const char* text) {
        return QStringLiteral("INSERT INTO TRAVENNA_VE1 (IDK, AKVK) VALUES (%1, '%2')")
            .arg(id)
            .arg(QLatin1String(text));
    };
    // Bernd's log for a file: his SQLite writes the statement into the log of
    // his copy of the file, and he lays that log beside the file.
    auto laysLog = [&](const QString& file, const QString& statement) {
        return [=](OtherAccountsTest&) {
            return bernd.run([&] {
                const QString copy = berndsFolder + QStringLiteral("/kopie.mdb");
                writeFile(copy, bytesOf(file));
                leaveInWriteAheadLog(copy, statement);
                QFile log(file + QStringLiteral("-wal"));
                if (!log.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                    log.write(bytesOf(copy + QStringLiteral("-wal"))) < 1000)
                    return QStringLiteral("not laid");
                return QStringLiteral("laid");
            });
        };
    };
    const struct Case {
        const char* name;
        std::function<void(OtherAccountsTest&)> arrange;  // as the installation's owner
        std::function<QString(OtherAccountsTest&)> bernds;  // Bernd's part
        const char* ran;
        QString box;     // the one box begins so ("": no box)
        QString read;    // the presets Anna's program reads
    } cases[] = {
        {"Bernd's log beside the presets in write-ahead-log mode",
         [&](OtherAccountsTest&) { leaveInWriteAheadLog(presets, preset(1, "VORGABE"), true); },
         laysLog(presets, preset(2, "BERND")), "runs",
         QStringLiteral("VB-Error: 58\nDie Vorgabedatenbank ") + presets +
             QStringLiteral(" kann nicht gelesen werden und wird nicht verwendet:\nNeben der Datenbank ") + presets +
             QStringLiteral(" liegt ihr Write-Ahead-Log ") + presets +
             QStringLiteral("-wal, und es gehört dem Konto ") + files::accountName(Bernd) +
             QStringLiteral(", nicht dem Konto ") + files::accountName(0) +
             QStringLiteral(", dem die Datenbank gehört."),
         QStringLiteral("none")},
        {"Bernd's log beside the presets that keep the rollback journal",
         [&](OtherAccountsTest&) { Connection::openExisting(presets)->execute(preset(1, "VORGABE")); },
         laysLog(presets, preset(2, "BERND")), "runs", QString(), QStringLiteral("VORGABE")},
        {"the presets in write-ahead-log mode with their owner's log",
         [&](OtherAccountsTest&) { leaveInWriteAheadLog(presets, preset(1, "VORGABE")); },
         [](OtherAccountsTest&) { return QStringLiteral("laid"); }, "runs", QString(), QStringLiteral("VORGABE")},
        // Where the presets lie in a folder that Anna may not write (a link
        // in the installation's folder leads there), SQLite could not read
        // them in place: it wants their log's index beside them.
        {"the presets in write-ahead-log mode in a folder the account may not write",
         [&](OtherAccountsTest& t) {
             const QString kept = t.root + QStringLiteral("/vorgaben/VORGABE.mdb");
             ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath()));
             ASSERT_TRUE(QFile::rename(presets, kept));
             ASSERT_TRUE(QFile::link(kept, presets));
             leaveInWriteAheadLog(kept, preset(1, "VORGABE"));
         },
         [](OtherAccountsTest&) { return QStringLiteral("laid"); }, "runs", QString(), QStringLiteral("VORGABE")},
        {"Bernd's log beside the archive",
         [](OtherAccountsTest&) {},
         laysLog(archive, QStringLiteral("UPDATE ADMIN SET PROJEKTSPFAD='/bernd' WHERE BENUTZER='MUELLER'")), "ends",
         QStringLiteral("Die Archivdatenbank ") + archive +
             QStringLiteral(" kann nicht geöffnet werden!\nFehler 58: Neben der Datenbank ") + archive +
             QStringLiteral(" liegt ihr Write-Ahead-Log ") + archive +
             QStringLiteral("-wal, und es gehört dem Konto ") + files::accountName(Bernd) +
             QStringLiteral(", nicht dem Konto ") + files::accountName(0) +
             QStringLiteral(", dem die Datenbank gehört."),
         QString()},
        {"the journal of Bernd's program, killed in the middle of a write, beside the archive",
         [](OtherAccountsTest&) {},
         [&](OtherAccountsTest&) {
             return bernd.run([&] {
                 leaveHotJournal(archive, QStringLiteral("DELETE FROM ADMIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                                                         "ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO ADMIN "
                                                         "(BENUTZER, PROJEKT) SELECT 'B'||i, printf('%0200d', i) "
                                                         "FROM n"));
                 return QFile::exists(archive + QStringLiteral("-journal")) ? QStringLiteral("laid")
                                                                            : QStringLiteral("not laid");
             });
         },
         "ends",
         QStringLiteral("Die Archivdatenbank ") + archive +
             QStringLiteral(" kann nicht geöffnet werden!\nFehler 75: Neben der Datenbank ") + archive +
             QStringLiteral(" liegt das Rollback-Journal ") + archive +
             QStringLiteral("-journal eines Programms des Kontos ") + files::accountName(Bernd) +
             QStringLiteral(", das mitten im Schreiben beendet wurde."),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
        ASSERT_TRUE(QDir().mkpath(berndsFolder));
        ASSERT_EQ(::chown(path(berndsFolder), Bernd, Bernd), 0);
        ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
        ASSERT_EQ(s(c.bernds(*this)), "laid");
        const QString presetsFolder = root + QStringLiteral("/vorgaben");
        // The start writes PROG into the archive when it runs.
        const QString written =
            QLatin1String(c.ran) == QLatin1String("runs") ? QStringLiteral("ARCHIV.mdb") : QString();
        const QStringList before = contentsOf(dataFolder, written) + contentsOf(presetsFolder);
        const QStringList said = anna
                                     .run([&] {
                                         boxes.answer(vb::OK);
                                         boxes.answer(vb::OK);
                                         QStringList texts{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
                                         QStringList read;
                                         if (!main->cnnX_V())
                                             read << QStringLiteral("none");
                                         else
                                             for (Recordset rs = Recordset::open(
                                                      main->cnnX_V(),
                                                      QStringLiteral("SELECT AKVK FROM TRAVENNA_VE1 ORDER BY IDK"));
                                                  !rs.eof(); rs.moveNext())
                                                 read << rs.value(0).displayText();
                                         texts << read.join(QLatin1Char(','));
                                         for (const MessageRequest& box : boxes.boxes())
                                             texts << box.text;
                                         // The program ends.
                                         main.reset();
                                         ProgramSettings::reset();
                                         return texts.join(QChar(0x1e));
                                     })
                                     .split(QChar(0x1e));
        ASSERT_EQ(said.size(), c.box.isEmpty() ? 2 : 3) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(s(said[0]), c.ran);
        if (!c.read.isNull()) {
            EXPECT_EQ(s(said[1]), s(c.read));
        }
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(said[2].startsWith(c.box)) << s(said[2]);
        }
        EXPECT_EQ(contentsOf(dataFolder, written) + contentsOf(presetsFolder), before);
    }
}

// Presets that another tool left in write-ahead-log mode, their last rows
// only in their owner's log: a ready program of another account reads them
// where they lie (its presets are the file itself, not a copy in its memory,
// which would hold the whole file), the log's rows too, and neither the
// start nor the running program nor its end leaves anything beside them.
TEST_F(OtherAccountsTest, AReadyProgramReadsPresetsInWriteAheadLogModeWhereTheyLieAndLeavesNothingBesideThem)
{
    const OtherAccount anna{Anna, Anna, {}};
    const QString presets = dataFolder + QStringLiteral("/VORGABE.mdb");
    ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
    {
        auto filled = Connection::openExisting(presets);
        filled->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                       "20000) INSERT INTO TRAVENNA_VE1 (IDK, AKVK) SELECT 100 + i, printf('Vorgabe "
                                       "%0200d', i) FROM n"));
        filled->close();
    }
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
        presets, QStringLiteral("INSERT INTO TRAVENNA_VE1 (IDK, AKVK) VALUES (1, 'IM-LOG'); INSERT INTO TRAVENNA_VE2 "
                                "(IDK) VALUES (2)")));
    const qint64 size = QFileInfo(presets).size();
    ASSERT_GT(size, 4 * 1000 * 1000);
    const QStringList before = contentsOf(dataFolder, QStringLiteral("ARCHIV.mdb"));
    const QStringList said =
        anna.run([&] {
                QStringList texts{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
                const ConnectionPtr read = main->cnnX_V();
                if (!read || !read->isOpen())
                    return QStringLiteral("no presets");
                texts << read->scalar(QStringLiteral("SELECT AKVK FROM TRAVENNA_VE1 WHERE IDK = 1")).displayText()
                      << read->scalar(QStringLiteral("SELECT count(*) FROM TRAVENNA_VE2")).displayText()
                      << read->scalar(QStringLiteral("SELECT count(*) FROM TRAVENNA_VE1")).displayText()
                      << QString::fromUtf8(sqlite3_db_filename(read->handle(), "main"));
                int cached = 0;
                int highest = 0;
                sqlite3_db_status(read->handle(), SQLITE_DBSTATUS_CACHE_USED, &cached, &highest, 0);
                texts << QString::number(cached);
                // What lies beside them while the program is ready.
                texts << contentsOf(dataFolder, QStringLiteral("ARCHIV.mdb")).join(QLatin1Char(';'));
                main->close();
                for (const MessageRequest& box : boxes.boxes())
                    texts << box.text;
                return texts.join(QChar(0x1e));
            }).split(QChar(0x1e));
    ASSERT_EQ(said.size(), 7) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "runs");
    EXPECT_EQ(s(said[1]), "IM-LOG");
    EXPECT_EQ(s(said[2]), "1");
    EXPECT_EQ(s(said[3]), "20001");
    EXPECT_EQ(s(said[4]), s(presets));
    // SQLite's cache for them holds what the program read, not the file.
    EXPECT_LT(said[5].toLongLong(), size / 4);
    EXPECT_EQ(said[6].split(QLatin1Char(';')), before);
    EXPECT_EQ(contentsOf(dataFolder, QStringLiteral("ARCHIV.mdb")), before);
    EXPECT_TRUE(headerSaysWriteAheadLog(presets));
}

// The journal that a member's program left beside the archive when it was
// killed at its start, in the data folder where each account may remove
// only its own (1777): the member may write the archive himself, so the
// journal gives him nothing he lacks, and a start that can finish it (his
// own, or root's) takes it at once as SQLite would: plays it back where it
// holds an unfinished write, or writes into it and removes it; the start is
// ready, on the archive's last commit.
TEST_F(OtherAccountsTest, AStartThatCanFinishAMembersJournalTakesItAtOnce)
{
    constexpr uid_t Bernd = 65533;
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    const QString journal = Connection::journalOf(archive);
    const struct Case {
        const char* name;
        bool hot;
        std::optional<OtherAccount> startedBy;  // nothing: root
        bool madeATable = false;                // the write made a table
    } cases[] = {
        {"his own start, a journal that holds nothing", false, bernd},
        {"his own start, a journal that holds the last commit", true, bernd},
        {"root's start, a journal that holds the last commit", true, std::nullopt},
        // The archive's schema names a table that its header counts no pages
        // for: only the play-back makes it the last commit again.
        {"root's start, a journal of a write that made a table", true, std::nullopt, true},
        {"his own start, a journal of a write that made a table", true, bernd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
        const QString committed = prog(QStringLiteral("ANDERER"));
        ASSERT_EQ(s(bernd.run([&] {
                      if (c.madeATable)
                          leaveHotJournalOfAWriteThatMadeATable(archive, QStringLiteral("ZZHALB"),
                                                                QStringLiteral("UPDATE ADMIN SET PROG='HALB'"));
                      else if (c.hot)
                          leaveHotJournal(archive,
                                          QStringLiteral("UPDATE ADMIN SET PROG='HALB'; WITH RECURSIVE n(i) AS (SELECT "
                                                         "1 UNION ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO "
                                                         "ADMIN (BENUTZER, PROJEKT) SELECT 'B'||i, printf('%0200d', "
                                                         "i) FROM n"));
                      else
                          leaveJournalOfAnUnstartedWrite(
                              archive, QStringLiteral("UPDATE ADMIN SET PROG='HALB' WHERE BENUTZER='ANDERER'"));
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
                  })),
                  "laid");
        ASSERT_EQ(files::ownerOf(journal), Bernd);
        auto starts = [&] {
            QStringList said{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
            for (const MessageRequest& box : boxes.boxes())
                said << box.text;
            main->close();
            main.reset();
            ProgramSettings::reset();
            return said.join(QLatin1Char('|'));
        };
        // The program ends: its PROG goes back, and the row is as committed.
        EXPECT_EQ(s(c.startedBy ? c.startedBy->run(starts) : starts()), "runs");
        EXPECT_FALSE(files::entryExists(journal));
        EXPECT_EQ(s(integrity(archive)), "ok");
        EXPECT_EQ(s(prog(QStringLiteral("ANDERER"))), s(committed));
        EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
        EXPECT_FALSE(Connection::tableNamesOf(archive).contains(QStringLiteral("ZZHALB")));
    }
}

// A hot journal beside the archive may name a further file at its end (as
// SQLite names the super-journal of a transaction over several databases),
// and whether that file is there decides whether SQLite plays the journal
// back: Bernd, who may write the archive and so any journal beside it,
// names a file that only the starting account may look at (root's, or
// Anna's own where the data folder has no sticky bit and her start could
// finish his journal), or a file that is not there. No start looks: the
// play-back or not, with the rights of whoever starts, would tell Bernd
// what lies where he may not look. The start ends with the box that says
// so and offers the database tool, run with Bernd's rights, which looks as
// he may: where he may not look, the file counts as there and the journal
// is played back (the archive is its last commit again). The file named
// stays as it was, and the next start runs.
TEST_F(OtherAccountsTest, AStartThatTakesAMembersJournalLeavesTheFileItNamesAlone)
{
    constexpr uid_t Bernd = 65533;
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    const QString journal = Connection::journalOf(archive);
    // A folder of the starting account's own, with a file in it.
    const QString own = root + QStringLiteral("/eigen");
    const QString precious = own + QStringLiteral("/wichtig.mdb");
    const struct Case {
        const char* name;
        std::optional<OtherAccount> startedBy;  // nothing: root
        mode_t dataFolderMode;
        bool named;  // the file named is there
    } cases[] = {
        {"root's start, a file only root may remove", std::nullopt, 01777, true},
        {"Anna's start without the sticky bit, a file of her own", anna, 0777, true},
        {"root's start, a file that is not there", std::nullopt, 01777, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(openToEveryAccount());
        ASSERT_EQ(::chmod(path(dataFolder), c.dataFolderMode), 0);
        QDir(own).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(own));
        const uid_t owner = c.startedBy ? Anna : 0;
        if (c.named) {
            writeFile(precious, "nicht zu entfernen");
            ASSERT_EQ(::chown(path(precious), owner, owner), 0);
            ASSERT_EQ(::chmod(path(precious), 0600), 0);
        }
        ASSERT_EQ(::chown(path(own), owner, owner), 0);
        ASSERT_EQ(::chmod(path(own), 0700), 0);
        const QString committed = prog(QStringLiteral("ANDERER"));
        ASSERT_EQ(s(bernd.run([&] {
                      leaveHotJournal(archive,
                                      QStringLiteral("UPDATE ADMIN SET PROG='HALB'; WITH RECURSIVE n(i) AS (SELECT 1 "
                                                     "UNION ALL SELECT i+1 FROM n WHERE i<3000) INSERT INTO ADMIN "
                                                     "(BENUTZER, PROJEKT) SELECT 'B'||i, printf('%0200d', i) FROM n"));
                      if (!::testing::Test::HasFatalFailure())
                          nameASuperJournal(journal, precious);
                      return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
                  })),
                  "laid");
        ASSERT_EQ(files::ownerOf(journal), Bernd);
        const QByteArray archiveBytes = bytesOf(archive);
        const QByteArray journalBytes = bytesOf(journal);
        // A start whose one box (if any) is answered with OK.
        const auto starting = [&](bool withBox) {
            return [&, withBox] {
                boxes.clear();
                if (withBox)
                    boxes.answer(vb::OK);
                QStringList said{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
                for (const MessageRequest& box : boxes.boxes())
                    said << box.text;
                if (main)
                    main->close();
                main.reset();
                ProgramSettings::reset();
                return said.join(QChar(0x1e));
            };
        };
        const auto starts = starting(true);
        const QStringList said = (c.startedBy ? c.startedBy->run(starts) : starts()).split(QChar(0x1e));
        ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(s(said[0]), "ends");
        EXPECT_TRUE(said[1].contains(QStringLiteral("es nennt an seinem Ende eine weitere Datei"))) << s(said[1]);
        EXPECT_TRUE(bytesOf(archive) == archiveBytes);
        EXPECT_TRUE(bytesOf(journal) == journalBytes);
        EXPECT_EQ(files::entryExists(precious), c.named);

        // The tool, as the box offers it: with Bernd's rights.
        const QString command = offeredCommand(said[1]);
        EXPECT_TRUE(command.contains(QStringLiteral("--reuid=%1 ").arg(Bernd)) ||
                    command.startsWith(QStringLiteral("runuser -u '") + files::accountName(Bernd)))
            << s(command);
        EXPECT_TRUE(command.endsWith(QStringLiteral("/travenna_mkdb' settle '") + archive + QLatin1Char('\'')))
            << s(command);
        const Pasted pasted = runPasted(command);
        EXPECT_EQ(pasted.status, 0) << s(pasted.output);
        EXPECT_EQ(files::entryExists(precious), c.named);
        if (c.named) {
            EXPECT_TRUE(bytesOf(precious) == "nicht zu entfernen");
        }
        EXPECT_FALSE(files::entryExists(journal));
        EXPECT_EQ(s(integrity(archive)), "ok");
        EXPECT_EQ(s(prog(QStringLiteral("ANDERER"))), s(committed));
        const auto runs = starting(false);
        EXPECT_EQ(s(c.startedBy ? c.startedBy->run(runs) : runs()), "runs");
        EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "KALMORA");
    }
}

// A member's program killed while Anna's program runs leaves its journal
// beside the archive, which Anna's program may not remove: her end writes
// nothing into it (SQLite would, and fail to remove it), says what lies
// there and whose it is, and leaves PROG as it is.
TEST_F(OtherAccountsTest, AMembersJournalLaidWhileTheProgramRunsIsNotWrittenIntoAtItsEnd)
{
    constexpr uid_t Bernd = 65533;
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString archive = dataFolder + QStringLiteral("/ARCHIV.mdb");
    const QString journal = Connection::journalOf(archive);
    ASSERT_EQ(::chmod(path(dataFolder), 01777), 0);
    int ready[2];
    int goOn[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    OtherAccount::Running annas = anna.start([&] {
        boxes.answer(vb::OK);
        QStringList said{start() ? QStringLiteral("runs") : QStringLiteral("ends")};
        OtherAccount::tell(ready[1]);
        if (!OtherAccount::told(goOn[0]))
            return QStringLiteral("not told");
        main->close();
        for (const MessageRequest& box : boxes.boxes())
            said << box.text;
        return said.join(QChar(0x1e));
    });
    ::close(ready[1]);
    ::close(goOn[0]);
    ASSERT_TRUE(OtherAccount::told(ready[0]));
    EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "TRAVENNA");
    const QString laid = bernd.run([&] {
        leaveJournalOfAnUnstartedWrite(archive,
                                       QStringLiteral("UPDATE ADMIN SET PROG='HALB' WHERE BENUTZER='ANDERER'"));
        return ::testing::Test::HasFatalFailure() ? QStringLiteral("not laid") : QStringLiteral("laid");
    });
    const QByteArray journalBytes = bytesOf(journal);
    const QByteArray archiveBytes = bytesOf(archive);
    OtherAccount::tell(goOn[1]);
    ::close(goOn[1]);
    const QStringList said = annas.finish().split(QChar(0x1e));
    ::close(ready[0]);
    ASSERT_EQ(s(laid), "laid");
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "runs");
    EXPECT_TRUE(said[1].contains(QStringLiteral("Neben der Datenbank ") + archive +
                                 QStringLiteral(" liegt das Rollback-Journal ") + journal +
                                 QStringLiteral(" eines Programms des Kontos ") + files::accountName(Bernd)))
        << s(said[1]);
    EXPECT_TRUE(said[1].contains(QStringLiteral("/travenna_mkdb' settle '") + archive + QStringLiteral("'\n")))
        << s(said[1]);
    EXPECT_FALSE(said[1].contains(QStringLiteral("disk I/O error"))) << s(said[1]);
    EXPECT_TRUE(bytesOf(journal) == journalBytes);
    EXPECT_TRUE(bytesOf(archive) == archiveBytes);
    EXPECT_EQ(s(prog(QStringLiteral("MUELLER"))), "TRAVENNA");
}

// The project's name is turned into a link to a database of a member's own
// that every account may read (another tool's, in WAL mode, no project
// database) by that member: once for good, and once only while the start
// copies, put back before the copy is checked. The link leads where its
// maker may read and write himself, so the start follows it; what the copy
// read fails its check either way, but the project is not damaged: the
// start says what happened to the name, or what lies in its place (where
// the link leads, and whose the link is), and sends nobody to a backup.
// Only the project's own file failing its check is told as damaged. The
// member's database keeps its bytes; no working copy is left. (A link to
// what its maker may not read, the starting account's private database,
// say, is not followed at all: see the test before.)
TEST_F(OtherAccountsTest, ANameTurnedWhileTheStartCopiesIsSaidAsWhatItIs)
{
    constexpr uid_t Bernd = 65533;
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    const QString berndsFolder = root + QStringLiteral("/bernd");
    const QString berndsDatabase = berndsFolder + QStringLiteral("/eigen.db");
    ASSERT_TRUE(QDir().mkpath(berndsFolder));
    {
        auto own = Connection::createNew(berndsDatabase);
        own->execute(QStringLiteral("CREATE TABLE NOTIZ (T TEXT(20))"));
        own->close();
    }
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(berndsDatabase, QStringLiteral("INSERT INTO NOTIZ VALUES ('im Log')")));
    const QString berndsLog = berndsDatabase + QStringLiteral("-wal");
    for (const QString& own : {berndsFolder, berndsDatabase, berndsLog})
        ASSERT_EQ(::chown(path(own), Bernd, Bernd), 0);
    ASSERT_EQ(::chmod(path(berndsFolder), 0755), 0);
    for (const QString& own : {berndsDatabase, berndsLog})
        ASSERT_EQ(::chmod(path(own), 0644), 0);
    const QByteArray berndsBytes = bytesOf(berndsDatabase) + bytesOf(berndsLog);
    const QByteArray projectBytes = bytesOf(projectDatabase());
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QString copyOfStart = workingCopy() + QStringLiteral(".copy~");

    const struct {
        const char* name;
        bool link;     // Bernd turns the name into a link
        bool putBack;  // ... and puts the project back while the start copies
        QString begins;
        QString ends;
    } cases[] = {
        {"turned while the start copies", true, true,
         QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
             QStringLiteral(" kann nicht kopiert werden: Ihr Name führte, während der Start sie kopierte, zu einer "
                            "anderen Datei als jetzt; er wurde in der Zwischenzeit umgelenkt. Was gelesen wurde, ist "
                            "keine Datenbank von TRAVENNA:\nFehler 3049: "),
         QStringLiteral("\nJetzt liegt dort eine Datei (Konto ") + files::accountName(0) +
             QStringLiteral("). Die Projektdatenbank selbst ist damit nicht als beschädigt erkannt.\nBitte starten "
                            "Sie das Programm neu. Geschieht es wieder, lassen Sie den Verwalter des Projekts prüfen, "
                            "wer den Namen umlenkt (wer den Projektordner schreiben darf, kann es).\nProgramm "
                            "TRAVENNA wird beendet.")},
        {"a link that stays", true, false,
         QStringLiteral("Die Projektdatenbank ") + projectDatabase() + QStringLiteral(" ist eine Verknüpfung auf ") +
             berndsDatabase + QStringLiteral(" (angelegt vom Konto ") + files::accountName(Bernd) +
             QStringLiteral("), und was dort liegt, ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler 3049: "),
         QStringLiteral("\nBitte lassen Sie den Verwalter des Projekts prüfen, wohin die Verknüpfung führen "
                        "soll.\nProgramm TRAVENNA wird beendet.")},
        {"the project's own file damaged", false, false,
         QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
             QStringLiteral(" ist beschädigt oder keine Datenbank von TRAVENNA!\nFehler 3049: "),
         QStringLiteral("\nBitte die Projektdatenbank aus einer Datensicherung zurückholen.\nProgramm TRAVENNA wird "
                        "beendet.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.link)
            writeFile(projectDatabase(), QByteArray(8192, 'x'));
        int turned[2], back[2], putBack[2];
        for (int* ends : {turned, back, putBack})
            ASSERT_EQ(::pipe(ends), 0);
        OtherAccount::Running turner = bernd.start([&] {
            ::close(turned[0]);
            ::close(back[1]);
            ::close(putBack[0]);
            if (!c.link)
                return QStringLiteral("left alone");
            const QByteArray link = path(projectDatabase() + QStringLiteral(".link~"));
            if (::rename(path(projectDatabase()), path(aside)) != 0 || ::symlink(path(berndsDatabase), link) != 0 ||
                ::rename(link, path(projectDatabase())) != 0)
                return QStringLiteral("not turned");
            OtherAccount::tell(turned[1]);
            if (!c.putBack)
                return QStringLiteral("turned");
            if (!OtherAccount::told(back[0]))
                return QStringLiteral("not asked to put back");
            const bool putIt = ::rename(path(aside), path(projectDatabase())) == 0;
            OtherAccount::tell(putBack[1]);
            return putIt ? QStringLiteral("turned and put back") : QStringLiteral("not put back");
        });
        ::close(turned[1]);
        ::close(back[0]);
        ::close(putBack[1]);
        if (c.link) {
            ASSERT_TRUE(OtherAccount::told(turned[0]));
        }
        // Bernd puts the project back in the start's first yield once its
        // copy is there, and Anna's start waits there until he has.
        bool waited = !c.putBack;
        const QStringList said = startAs(anna, 1, [&] {
            if (waited || !files::entryExists(copyOfStart))
                return;
            waited = true;
            OtherAccount::tell(back[1]);
            OtherAccount::told(putBack[0]);
        });
        for (const int end : {turned[0], back[1], putBack[0]})
            ::close(end);
        const QString turnerSaid = turner.finish();
        EXPECT_EQ(s(turnerSaid), !c.link ? "left alone" : c.putBack ? "turned and put back" : "turned");
        if (c.link && !c.putBack) {
            ASSERT_TRUE(QFile::remove(projectDatabase()));
            ASSERT_EQ(::rename(path(aside), path(projectDatabase())), 0);
        }

        ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
        EXPECT_EQ(s(said[0]), "ends");
        EXPECT_TRUE(said[1].startsWith(c.begins)) << s(said[1]);
        EXPECT_TRUE(said[1].endsWith(c.ends)) << s(said[1]);
        EXPECT_EQ(said[1].contains(QStringLiteral("Datensicherung")), !c.link) << s(said[1]);
        EXPECT_TRUE(bytesOf(berndsDatabase) + bytesOf(berndsLog) == berndsBytes);
        EXPECT_TRUE(headerSaysWriteAheadLog(berndsDatabase));
        EXPECT_FALSE(QFile::exists(workingCopy()));
        EXPECT_FALSE(files::entryExists(copyOfStart));
        writeFile(projectDatabase(), projectBytes);
    }
}

// Another SQLite tool left the project in write-ahead-log mode (its log
// played into the file: none lies beside it). The starting account keeps a
// copy of the project of its own, in that mode too, whose log holds a data
// set nobody else may read. A member turns the project's name into a link to
// that copy the moment the start has opened the project to copy it (held in
// that open: OpenGate). The log beside the file the name leads to now is no
// log of the file the start read: it is not played into the start's copy,
// and the start says that the name was turned; nothing of the account's own
// copy reaches the working copy, and the copy keeps its bytes.
TEST_F(OtherAccountsTest, TheLogOfAFileTheNameWasTurnedToIsNotTakenIntoTheStartsCopy)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    constexpr uid_t Bernd = 65533;
    const OtherAccount anna{Anna, Anna, {}};
    const OtherAccount bernd{Bernd, Bernd, {}};
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(projectDatabase(), QStringLiteral("SELECT 1"), true));
    const QString annasFolder = root + QStringLiteral("/anna");
    const QString annasCopy = annasFolder + QStringLiteral("/P-0815.mdb");
    const QString annasLog = annasCopy + QStringLiteral("-wal");
    ASSERT_TRUE(QDir().mkpath(annasFolder));
    writeFile(annasCopy, bytesOf(projectDatabase()));
    ASSERT_NO_FATAL_FAILURE(leaveInWriteAheadLog(
        annasCopy, QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (9, 'GEHEIM', false)")));
    for (const QString& own : {annasFolder, annasCopy, annasLog})
        ASSERT_EQ(::chown(path(own), Anna, Anna), 0);
    ASSERT_EQ(::chmod(path(annasFolder), 0700), 0);
    const QByteArray annasBytes = bytesOf(annasCopy) + bytesOf(annasLog);
    const QString aside = projectDatabase() + QStringLiteral(".bernd~");
    const QString link = projectDatabase() + QStringLiteral(".link~");
    ASSERT_EQ(::symlink(path(annasCopy), path(link)), 0);
    ASSERT_EQ(::lchown(path(link), Bernd, Bernd), 0);

    QStringList said;
    const QString acted = actWhenOpened(
        bernd, projectDatabase(),
        [&] {
            (void)!::rename(path(projectDatabase()), path(aside));
            (void)!::rename(path(link), path(projectDatabase()));
        },
        [&] { said = startAs(anna, 1); });
    EXPECT_EQ(s(acted), "acted");
    EXPECT_FALSE(QFile::exists(workingCopy()) && labelsOf(workingCopy()).contains(QStringLiteral("GEHEIM")));
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_EQ(s(said[1]),
              s(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                QStringLiteral(" kann nicht kopiert werden: Ihr Name führte, während der Start sie kopierte, zu "
                               "einer anderen Datei als jetzt; er wurde in der Zwischenzeit umgelenkt. Was neben "
                               "der Datei liegt, zu der er jetzt führt, wird nicht in die Kopie genommen.\nJetzt "
                               "liegt dort eine Verknüpfung auf ") +
                annasCopy + QStringLiteral(" (Konto ") + files::accountName(Bernd) +
                QStringLiteral("). Die Projektdatenbank selbst ist damit nicht als beschädigt erkannt.\nBitte "
                               "starten Sie das Programm neu. Geschieht es wieder, lassen Sie den Verwalter des "
                               "Projekts prüfen, wer den Namen umlenkt (wer den Projektordner schreiben darf, kann "
                               "es).\nProgramm TRAVENNA wird beendet.")));
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_TRUE(bytesOf(annasCopy) + bytesOf(annasLog) == annasBytes);
    EXPECT_TRUE(headerSaysWriteAheadLog(annasCopy));
}

// A journal that a killed SQLite tool left beside the project, which this
// account may not play back and remove (it may not write the project
// folder): the start is refused with the journal named, which stays; no
// working copy is taken of a project that SQLite did not give whole.
TEST_F(OtherAccountsTest, AJournalTheAccountCannotPlayBackIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(leaveHotJournal(projectDatabase()));
    ASSERT_EQ(::chmod(path(projectFolder), 0755), 0);
    const QString journal = projectDatabase() + QStringLiteral("-journal");
    const QStringList said = startAs(OtherAccount{Anna, Anna, {}}, 1);
    ASSERT_EQ(said.size(), 2) << s(said.join(QLatin1Char('|')));
    EXPECT_EQ(s(said[0]), "ends");
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Die Projektdatenbank ") + projectDatabase() +
                                   QStringLiteral(" kann nicht kopiert werden!\nFehler ")))
        << s(said[1]);
    EXPECT_TRUE(said[1].contains(QStringLiteral("liegt das Rollback-Journal ") + journal)) << s(said[1]);
    EXPECT_TRUE(said[1].endsWith(QStringLiteral("Programm TRAVENNA wird beendet."))) << s(said[1]);
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_FALSE(QFile::exists(workingCopy()));
}

// A journal that an SQLite tool killed in the middle of a write left beside
// the project while the program ran, which this account may not play back
// (neither the project nor its folder is its to write any more): the save is refused in
// one box, which names the journal and what to do and says that the work
// stays in the working copy. The journal and the project stay as they are.
TEST_F(OtherAccountsTest, ASaveThatMayNotPlayBackAJournalSaysSoInOneBox)
{
    ASSERT_EQ(::chown(path(projectFolder), Anna, Anna), 0);
    ASSERT_EQ(::chown(path(projectDatabase()), Anna, Anna), 0);
    const QString journal = projectDatabase() + QStringLiteral("-journal");
    const QString said = OtherAccount{Anna, Anna, {}}.run([&] {
        if (!start())
            return QStringLiteral("not started");
        addDataSet(main->cnnX(), 2, QStringLiteral("MEINER"), QVariant(), false);
        main->setBOAENDERUNG(true);
        leaveHotJournal(projectDatabase());
        if (!QFile::exists(journal) || ::chmod(path(projectDatabase()), 0444) != 0 ||
            ::chmod(path(projectFolder), 0555) != 0)
            return QStringLiteral("no journal left");
        const QByteArray projectBytes = bytesOf(projectDatabase());
        const QByteArray journalBytes = bytesOf(journal);
        for (int i = 0; i < 3; ++i)
            boxes.answer(vb::OK);
        const bool saved = main->mnuSPEICHERN_Click();
        QStringList texts{saved ? QStringLiteral("saved") : QStringLiteral("not saved"),
                          main->BOAENDERUNG() ? QStringLiteral("changed") : QStringLiteral("unchanged"),
                          bytesOf(projectDatabase()) == projectBytes && bytesOf(journal) == journalBytes
                              ? QStringLiteral("as they were")
                              : QStringLiteral("touched")};
        for (const MessageRequest& box : boxes.boxes())
            texts << box.title + QLatin1Char('|') + box.text;
        ::chmod(path(projectFolder), 0777);
        ::chmod(path(projectDatabase()), 0666);
        main->setBOAENDERUNG(false);
        main->close();
        return texts.join(QChar(0x1e));
    });
    const QStringList texts = said.split(QChar(0x1e));
    ASSERT_EQ(texts.size(), 4) << s(said);
    EXPECT_EQ(s(texts[0]), "not saved");
    EXPECT_EQ(s(texts[1]), "changed");
    EXPECT_EQ(s(texts[2]), "as they were");
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("&Speichern|VB-Error: ")));
    // The journal is Anna's as the project is, but her own bits no longer let
    // her write the project: it is not played back as hers, and the box says
    // whose both are rather than naming her twice.
    EXPECT_TRUE(texts[3].contains(QStringLiteral("\nDie Projektdatenbank ") + projectDatabase() +
                                  QStringLiteral(" kann nicht gespeichert werden: Neben der Datenbank ") +
                                  projectDatabase() + QStringLiteral(" liegt ihr Rollback-Journal ") + journal +
                                  QStringLiteral(", und es gehört dem Konto %1, dem auch die Datenbank gehört.")
                                      .arg(files::accountName(Anna))))
        << s(texts[3]);
    // SQLite gave it the project's bits when they let every account write
    // it: its pages may be anybody's, and the project is taken back from
    // its backup before the journal goes.
    EXPECT_TRUE(texts[3].contains(QStringLiteral("Dieses dürfen außer denen, die die Datenbank schreiben dürfen, auch "
                                                 "jedes Konto schreiben")))
        << s(texts[3]);
    EXPECT_TRUE(texts[3].contains(QStringLiteral("– Mit einer Sicherung: die Datenbank, wenn kein Programm sie "
                                                 "benutzt, aus ihrer Sicherung zurückholen")))
        << s(texts[3]);
    EXPECT_TRUE(texts[3].endsWith(QStringLiteral("\nSie bleibt, wie sie war; Ihre Änderungen bleiben in der "
                                                 "Arbeitskopie ") +
                                  workingCopy() + QStringLiteral(".")))
        << s(texts[3]);
}

}  // namespace

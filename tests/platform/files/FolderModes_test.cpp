// A folder made in a folder that several accounts write (the project's JPG
// folder in the project folder) is for the accounts as its parent is,
// whatever the umask of the account that happens to make it first; and a
// folder whose mode keeps an account out says why, whose it is and what
// lets the account in. Made and asked as the other accounts do it, in
// child processes under their user and group ids.

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DatabaseTool.h"
#include "FileErrors.h"
#include "HeldFolder.h"
#include "NewFile.h"
#include "OfferedCommand.h"
#include "OtherAccount.h"
#include "ShellQuote.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string s(const QString& q) { return q.toStdString(); }
QByteArray native(const QString& p) { return QFile::encodeName(p); }

using namespace members;  // Bernd and Clara in Team

// Each account judges a folder by the groups the system gave its process:
// no list of accounts is asked, and no view of the file system of its own
// is needed.
class FolderModesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    const OtherAccount clara{Clara, Clara, {Team}};

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    }

    // A folder of the owner and group given, with exactly that mode.
    QString folder(const QString& name, uid_t owner, gid_t group, mode_t mode)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(::chown(native(path).constData(), owner, group), 0);
        EXPECT_EQ(::chmod(native(path).constData(), mode), 0);
        return path;
    }
};

// The bytes of a file ("" when it cannot be read).
QByteArray bytesIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Which folder lies under path, as stat -c %d:%i prints it.
QString identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// What the folder made is: its mode, group and owner, as "<mode octal>
// <group> <owner>" from one look (lstat: a link would show as none).
QString asMade(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("no folder");
    return QStringLiteral("%1 %2 %3").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(st.st_gid).arg(st.st_uid);
}

TEST_F(FolderModesTest, AFolderMadeInAFolderIsForTheAccountsAsItsParentIs)
{
    const struct {
        const char* name;
        gid_t group;   // of the parent, root's
        mode_t mode;   // of the parent
        const OtherAccount* maker;
        mode_t umask;
        QString made;  // "<mode> <group> <owner>"
    } cases[] = {
        {"the group's, set-group-id, umask 022", Team, 02775, &bernd, 022, QStringLiteral("2775 65500 65533")},
        {"the group's, set-group-id, umask 077", Team, 02775, &bernd, 077, QStringLiteral("2775 65500 65533")},
        {"the group's, closed to others, umask 002", Team, 02770, &clara, 002, QStringLiteral("2770 65500 65532")},
        // Without set-group-id the folder would take the maker's own group:
        // a member gives it the parent's.
        {"the group's without set-group-id", Team, 0775, &bernd, 022, QStringLiteral("0775 65500 65533")},
        // A group the maker is not in stays out of his reach: his own, with
        // the parent's bits (the sticky bit too).
        {"open to all with the sticky bit", 0, 01777, &clara, 077, QStringLiteral("1777 65532 65532")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString parent = folder(QStringLiteral("P"), 0, c.group, c.mode);
        const QString made = parent + QStringLiteral("/JPG");
        const QString said = c.maker->run([&] {
            ::umask(c.umask);
            const files::HeldFolder held = files::HeldFolder(parent).makeFolder("JPG", made);
            // What is held is the folder made, and it can be written in.
            struct stat there {}, at {};
            ::fstat(held.descriptor(), &there);
            ::stat(native(made).constData(), &at);
            files::NewFile file(held, made + QStringLiteral("/bild.bmp"), true);
            file.write("Bild");
            file.commit();
            return there.st_ino == at.st_ino ? held.path() : QStringLiteral("another folder");
        });
        EXPECT_EQ(s(said), s(made));
        EXPECT_EQ(s(asMade(made)), s(c.made));
        EXPECT_TRUE(QFile::exists(made + QStringLiteral("/bild.bmp")));
        ASSERT_TRUE(QDir(parent).removeRecursively());
    }
}

// A project folder whose default access control list says what every
// folder made in it is (setfacl -d: an account outside the team let in by
// name, nobody else): the JPG folder made by the first member keeps what
// that list gives it, whatever the project folder's own bits and the
// member's umask, and hands the list down in turn. A screen copy made in
// it gets what the list gives a file.
TEST_F(FolderModesTest, AFolderMadeWhereADefaultListRulesKeepsWhatTheListGives)
{
    const QString parent = folder(QStringLiteral("P"), 0, Team, 02775);
    ASSERT_TRUE(setfacl(parent, QStringLiteral("u:65531:rwx,o::---"), true));
    const QString made = parent + QStringLiteral("/JPG");
    const QString said = bernd.run([&] {
        ::umask(077);
        const files::HeldFolder held = files::HeldFolder(parent).makeFolder("JPG", made);
        files::NewFile file(held, made + QStringLiteral("/bild.bmp"), true);
        file.write("Bild");
        file.commit();
        return held.path();
    });
    EXPECT_EQ(s(said), s(made));
    EXPECT_EQ(s(asMade(made)), "2770 65500 65533");
    EXPECT_EQ(s(getfacl(made)), "user::rwx,user:65531:rwx,group::rwx,mask::rwx,other::---,default:user::rwx,"
                                "default:user:65531:rwx,default:group::rwx,default:mask::rwx,default:other::---");
    // As the system gives a file made with the usual mode (0666) there.
    EXPECT_EQ(s(getfacl(made + QStringLiteral("/bild.bmp"))),
              "user::rw-,user:65531:rwx,group::rwx,mask::rw-,other::---");
}

// Something in the place of the folder to be made (another member's link,
// made a moment before) is neither followed nor changed: error 58, and
// whoever makes the folder looks at what lies there by the rule for links.
TEST_F(FolderModesTest, WhatLiesInThePlaceOfTheFolderIsLeftAsItIs)
{
    const QString parent = folder(QStringLiteral("P"), 0, Team, 02775);
    const QString elsewhere = folder(QStringLiteral("anderswo"), Bernd, Bernd, 0700);
    ASSERT_EQ(::symlink(native(elsewhere).constData(), native(parent + QStringLiteral("/JPG")).constData()), 0);
    const QString said = clara.run([&] {
        try {
            files::HeldFolder(parent).makeFolder("JPG", parent + QStringLiteral("/JPG"));
            return QStringLiteral("made");
        } catch (const RuntimeError& e) {
            return QString::number(e.number());
        }
    });
    EXPECT_EQ(s(said), "58");
    EXPECT_EQ(s(asMade(elsewhere)), "0700 65533 65533");
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/JPG")).isSymLink());
}

// Why a folder's mode, or its access control list, keeps the account out,
// with the command that lets it in for whoever may: the folder's owner or
// root. A list that names the account, or whose mask limits its group, is
// named by the entry that decides (the bits ls shows would not tell), with
// the setfacl that lets it in. Asked of the folder held,
// and met when a file is to be made there (FolderRefuses, error 70).
TEST_F(FolderModesTest, AFolderWhoseModeKeepsTheAccountOutSaysWhyAndWhatLetsItIn)
{
    const struct {
        const char* name;
        gid_t parentGroup;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* why;  // %1 the folder, %2 clara, %3 the folder's device:inode; "" when she may
        const char* list = nullptr;  // entries set on the folder (setfacl -m)
    } cases[] = {
        {"the group may not write", Team, Bernd, Team, 0755,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto 65533 und der Gruppe 65500, "
         "und seine Rechte drwxr-xr-x lassen die Mitglieder seiner Gruppe darin nichts anlegen. Erlauben kann es der "
         "Gruppe der Eigentümer des Ordners, 65533, oder root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && "
         "chmod g+w ."},
        // A default list alone decides nothing here; ls shows it by its "+".
        {"the group may not write, a default list", Team, Bernd, Team, 0755,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto 65533 und der Gruppe 65500, "
         "und seine Rechte drwxr-xr-x+ lassen die Mitglieder seiner Gruppe darin nichts anlegen. Erlauben kann es der "
         "Gruppe der Eigentümer des Ordners, 65533, oder root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && "
         "chmod g+w .",
         "d:u:65530:rwx"},
        {"the group may neither write nor search, root's", Team, 0, Team, 02744,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65500, und "
         "seine Rechte drwxr-Sr-- lassen die Mitglieder seiner Gruppe darin nichts anlegen. Erlauben kann es der "
         "Gruppe root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && chmod g+wx ."},
        {"her own folder without her right to write", Team, Clara, Team, 0555,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto %2 und der Gruppe 65500, und "
         "seine Rechte dr-xr-xr-x lassen seinen Eigentümer darin nichts anlegen. Ändern kann das das Konto %2 selbst "
         "oder root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && chmod u+w ."},
        // Without the right to search it she cannot enter it: root can.
        {"her own folder without her right to write or search", Team, Clara, Team, 0444,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto %2 und der Gruppe 65500, und "
         "seine Rechte dr--r--r-- lassen seinen Eigentümer darin nichts anlegen. Ändern kann das root:\ncd '%1' && "
         "test \"$(stat -c %d:%i .)\" = '%3' && chmod u+wx ."},
        {"another member's group, the folder above the project's", Team, Bernd, Bernd, 0755,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto 65533 und der Gruppe 65533, "
         "und seine Rechte drwxr-xr-x lassen Konten außer seinem Eigentümer und den Mitgliedern seiner Gruppe darin "
         "nichts anlegen. Das Konto %2 gehört nicht zur Gruppe 65533, wohl aber zur Gruppe 65500 des Ordners "
         "darüber; den Ordner ihr geben und ihr das Anlegen erlauben kann der Eigentümer des Ordners, 65533, oder "
         "root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && chgrp '65500' . && chmod g+w ."},
        {"a group she is not in, above too", Other, 0, Other, 02775,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65501, und "
         "seine Rechte drwxrwsr-x lassen Konten außer seinem Eigentümer und den Mitgliedern seiner Gruppe darin "
         "nichts anlegen. Das Konto %2 gehört nicht zur Gruppe 65501; root kann es aufnehmen (es gilt ab seiner "
         "nächsten Anmeldung):\nadduser '%2' '65501'"},
        {"a group she is not in, which may not write either", Other, 0, Other, 02755,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65501, und "
         "seine Rechte drwxr-sr-x lassen Konten außer seinem Eigentümer und den Mitgliedern seiner Gruppe darin "
         "nichts anlegen. Das Konto %2 gehört nicht zur Gruppe 65501; root kann es aufnehmen (es gilt ab seiner "
         "nächsten Anmeldung):\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && adduser '%2' '65501' && "
         "chmod g+w ."},
        {"the group's, whose list gives her only to read and search", Team, 0, Team, 02775,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65500, und "
         "für das Konto gilt der Eintrag „user:%2:r-x“ seiner Zugriffsliste (ACL): Sie lässt es nur r-x (ls zeigt die "
         "Rechte drwxrwsr-x+). Hineinlassen kann es root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && "
         "setfacl -m 'u:%2:rwx' .",
         "u:65532:r-x"},
        {"the group's, whose list's mask limits the group", Team, 0, Team, 02770,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65500, und "
         "für das Konto gilt der Eintrag „group::rwx“ seiner Zugriffsliste (ACL), begrenzt durch ihre Maske "
         "„mask::r-x“: Sie lässt es nur r-x (ls zeigt die Rechte drwxr-s---+). Hineinlassen kann es root:\n"
         "cd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && setfacl -m 'u:%2:rwx,g::r-x,m::rwx' .\nDer Befehl "
         "weitet dazu die Maske „mask::r-x“ auf „mask::rwx“ und setzt die Einträge unter ihr auf das, was sie jetzt "
         "gewähren, damit sonst niemand ein Recht bekommt: „group::rwx“ auf „group::r-x“. Was sie darüber hinaus "
         "sagten, verlieren diese Einträge für immer: Auch eine später wieder weitere Maske (etwa durch chmod g+w) "
         "gibt es ihnen nicht zurück.",
         "m::r-x"},
        // Under a list the group's bits are its mask: joining the group
        // would give her the group's entry, which refuses her too.
        {"another group's, whose list's group entry is narrower than its mask", Other, 0, Other, 02775,
         "Das Konto %2 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe 65501, und "
         "für das Konto gilt der Eintrag „other::r-x“ seiner Zugriffsliste (ACL): Sie lässt es nur r-x (ls zeigt die "
         "Rechte drwxrwsr-x+). Hineinlassen kann es root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%3' && "
         "setfacl -m 'u:%2:rwx' .",
         "g::r-x,u:65533:rwx"},
        {"another group's, whose list lets her group in", Other, 0, Other, 02770, "", "g:65500:rwx"},
        {"the group's, open to it", Team, 0, Team, 02775, ""},
        {"open to all", Other, Bernd, Other, 0777, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString parent = folder(QStringLiteral("P"), 0, c.parentGroup, 02775);
        const QString jpg = parent + QStringLiteral("/JPG");
        ASSERT_TRUE(QDir().mkpath(jpg));
        ASSERT_EQ(::chown(native(jpg).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native(jpg).constData(), c.mode), 0);
        if (c.list) {
            ASSERT_TRUE(setfacl(jpg, QString::fromLatin1(c.list)));
        }
        const QString said = clara.run([&] {
            const files::HeldFolder held(jpg);
            const QString why = held.whyItsModeRefuses();
            try {
                files::NewFile file(held, jpg + QStringLiteral("/bild.bmp"), true);
                file.write("Bild");
                file.commit();
                return why + QStringLiteral("|written");
            } catch (const files::FileError& e) {
                return why + QStringLiteral("|%1 %2 %3").arg(int(e.cause())).arg(e.number()).arg(e.description());
            }
        });
        const QString why = QString::fromUtf8(c.why)
                                .replace(QStringLiteral("%1"), jpg)
                                .replace(QStringLiteral("%2"), files::accountName(Clara))
                                .replace(QStringLiteral("%3"), identityOf(jpg));
        if (why.isEmpty()) {
            EXPECT_EQ(s(said), "|written");
        } else {
            EXPECT_EQ(s(said), s(QStringLiteral("%1|%2 70 %1").arg(why).arg(int(files::Cause::FolderRefuses))));
        }
        // Root may make anything anywhere: nothing to say.
        EXPECT_TRUE(files::HeldFolder(jpg).whyItsModeRefuses().isEmpty());
        ASSERT_TRUE(QDir(parent).removeRecursively());
    }
}

// The command that lets the account in, pasted as the message gives it and
// run as root, acts on the very folder whose mode or list was judged,
// under a path with blanks, "&", ";", "$" and quotes. Another member who
// may write the folder above (Anna) renames the folder aside between the
// message and the paste and puts a link to a folder of her choice in its
// place (root's private folder, with a list of its own): the command stops,
// and that folder keeps its owner, group, mode and list, as does the folder
// renamed aside. Without the link the command does what it says: the
// account's next file is written there (at her next login, where the
// command made her a member of the folder's group).
TEST_F(FolderModesTest, TheCommandThatLetsTheAccountInActsOnlyOnTheFolderJudged)
{
    const OtherAccount anna{Anna, Anna, {Team, Other}};
    // adduser would change the machine's groups: a stand-in writes down the
    // words it was given.
    const QString bin = folder(QStringLiteral("bin"), 0, 0, 0755);
    const QString adduserSaid = dir.filePath(QStringLiteral("adduser.said"));
    QFile adduser(bin + QStringLiteral("/adduser"));
    ASSERT_TRUE(adduser.open(QIODevice::WriteOnly));
    adduser.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + native(adduserSaid) + "'\n");
    adduser.close();
    ASSERT_EQ(::chmod(native(adduser.fileName()).constData(), 0755), 0);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", native(bin) + ':' + path);
    const auto pathBack = qScopeGuard([&] { qputenv("PATH", path); });

    const struct {
        const char* name;
        gid_t parentGroup;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* list;  // entries set on the folder (setfacl -m), or none
        const char* steps;  // what the command does in the folder it entered
        std::vector<gid_t> claraAfter;  // her groups at her next login
    } cases[] = {
        {"the group may not write", Team, Bernd, Team, 0755, nullptr, "chmod g+w .", {Team}},
        {"the group may neither write nor search, root's", Team, 0, Team, 02744, nullptr, "chmod g+wx .", {Team}},
        {"her own folder without her right to write", Team, Clara, Team, 0555, nullptr, "chmod u+w .", {Team}},
        {"another member's group", Team, Bernd, Bernd, 0755, nullptr, "chgrp '65500' . && chmod g+w .", {Team}},
        {"a group she is not in, which may not write either", Other, 0, Other, 02755, nullptr,
         "adduser '%1' '65501' && chmod g+w .", {Team, Other}},
        {"a list that gives her only to read and search", Team, 0, Team, 02775, "u:65532:r-x",
         "setfacl -m 'u:%1:rwx' .", {Team}},
        {"a list whose mask limits the group", Team, 0, Team, 02770, "m::r-x",
         "setfacl -m 'u:%1:rwx,g::r-x,m::rwx' .", {Team}},
        {"another group's list whose group entry is narrower than its mask", Other, 0, Other, 02775,
         "g::r-x,u:65533:rwx", "setfacl -m 'u:%1:rwx' .", {Team}},
        // Group root would open every file of the system it may read or
        // write: she alone is let in, by an entry of the folder's list.
        {"root's group, which may not write either", Other, 0, 0, 0755, nullptr, "setfacl -m 'u:%1:rwx' .",
         {Team}},
        {"root's group, which may write, with the set-group-id bit", Other, 0, 0, 02775, nullptr,
         "setfacl -m 'u:%1:rwx' .", {Team}},
        // The folder above is of the project's group she is in: the folder
        // is given to that group, never she to root's.
        {"root's group under a folder of her group", Team, 0, 0, 0755, nullptr, "chgrp '65500' . && chmod g+w .",
         {Team}},
    };
    // Accounts that no command names: one in root's group (as a member
    // of a supplementary group root, not root itself), and one in no group
    // of the folders'. What each may do in the folder is asked of the
    // kernel before and after the paste.
    const OtherAccount inRootsGroup{65529, 65529, {0}};
    const OtherAccount outsider{65528, 65528, {}};
    const auto mayMake = [](const OtherAccount& account, const QString& folderPath) {
        return account.run([&] {
            return ::access(native(folderPath).constData(), W_OK | X_OK) == 0 ? QStringLiteral("may")
                                                                               : QStringLiteral("may not");
        });
    };
    const QString place = QStringLiteral("bm Büro & Co; $x 'q'");
    const QString elsewhere = dir.filePath(QStringLiteral("privat"));
    for (const auto& c : cases) {
        for (const bool linked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (linked ? ", a link put in its place" : ", as it was judged"));
            ASSERT_TRUE(QDir().mkpath(dir.filePath(place)));
            const QString parent = folder(place + QStringLiteral("/P"), 0, c.parentGroup, 02775);
            const QString jpg = parent + QStringLiteral("/JPG");
            const QString aside = parent + QStringLiteral("/JPG.alt");
            ASSERT_TRUE(QDir().mkpath(jpg));
            ASSERT_EQ(::chown(native(jpg).constData(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(native(jpg).constData(), c.mode), 0);
            if (c.list) {
                ASSERT_TRUE(setfacl(jpg, QString::fromLatin1(c.list)));
            }
            folder(QStringLiteral("privat"), 0, Other, 0750);
            ASSERT_TRUE(setfacl(elsewhere, QStringLiteral("u:65533:r-x")));
            const QString judged = asMade(jpg) + QLatin1Char(' ') + getfacl(jpg);
            const QString untouched = asMade(elsewhere) + QLatin1Char(' ') + getfacl(elsewhere);
            QFile::remove(adduserSaid);

            const QString why = clara.run([&] { return files::HeldFolder(jpg).whyItsModeRefuses(); });
            const QString command = offeredCommand(why);
            if (c.group == 0) {
                EXPECT_FALSE(why.contains(QStringLiteral("adduser"))) << s(why);
            }
            if (c.group == 0 && QByteArray(c.steps).startsWith("setfacl")) {
                EXPECT_TRUE(why.contains(QStringLiteral("und in sie wird es nicht aufgenommen: Sie ist die Gruppe "
                                                        "von root, und wer zu ihr gehört, darf jede Datei des "
                                                        "Systems lesen oder schreiben, die ihr das erlaubt, weit "
                                                        "über das Projekt hinaus.")))
                    << s(why);
            }
            const QString othersBefore = mayMake(inRootsGroup, jpg) + QLatin1Char('/') + mayMake(outsider, jpg);
            EXPECT_EQ(s(command), s(QStringLiteral("cd ") + shellQuoted(jpg) +
                                    QStringLiteral(" && test \"$(stat -c %d:%i .)\" = '") + identityOf(jpg) +
                                    QStringLiteral("' && ") +
                                    QString::fromLatin1(c.steps).replace(QStringLiteral("%1"),
                                                                         files::accountName(Clara))))
                << s(why);
            if (linked) {
                EXPECT_EQ(s(anna.run([&] {
                              if (::rename(native(jpg).constData(), native(aside).constData()) != 0 ||
                                  ::symlink(native(elsewhere).constData(), native(jpg).constData()) != 0)
                                  return QStringLiteral("not laid: %1").arg(errno);
                              return QStringLiteral("laid");
                          })),
                          "laid");
            }
            const Pasted pasted = runPasted(command);
            if (linked) {
                EXPECT_NE(pasted.status, 0) << s(pasted.output);
                EXPECT_EQ(s(asMade(elsewhere) + QLatin1Char(' ') + getfacl(elsewhere)), s(untouched));
                EXPECT_EQ(s(asMade(aside) + QLatin1Char(' ') + getfacl(aside)), s(judged));
                EXPECT_FALSE(QFile::exists(adduserSaid));
            } else {
                EXPECT_EQ(pasted.status, 0) << s(pasted.output);
                const OtherAccount claraLater{Clara, Clara, c.claraAfter};
                EXPECT_EQ(s(claraLater.run([&] {
                              files::NewFile file(files::HeldFolder(jpg), jpg + QStringLiteral("/bild.bmp"), true);
                              file.write("Bild");
                              file.commit();
                              return QStringLiteral("written");
                          })),
                          "written");
                // A list's entry gives the account it names alone a right.
                if (QByteArray(c.steps).startsWith("setfacl")) {
                    EXPECT_EQ(s(mayMake(inRootsGroup, jpg) + QLatin1Char('/') + mayMake(outsider, jpg)),
                              s(othersBefore));
                }
                if (QByteArray(c.steps).startsWith("adduser")) {
                    EXPECT_EQ(s(QString::fromUtf8(bytesIn(adduserSaid))),
                              s(files::accountName(Clara) + QStringLiteral("\n65501\n")));
                }
            }
            ASSERT_TRUE(QDir(dir.filePath(place)).removeRecursively());
            ASSERT_TRUE(QDir(elsewhere).removeRecursively());
        }
    }
}

// A lookup that fails is no answer to whether a group opens more than a
// project: where Clara's process has no descriptor left to read the
// system's lists with, a folder of a group she is not in (none the system
// keeps for itself, nor another account's own) offers no adduser for it,
// and its message says that the group could not be judged, with the
// system's words; the entry of the folder's list that lets her alone in is
// offered still. With descriptors free again, the same folder offers to
// add her to the group.
TEST_F(FolderModesTest, AGroupThatCannotBeLookedUpIsNotOfferedToJoin)
{
    const QString jpg = folder(QStringLiteral("JPG"), 0, Other, 02775);
    const QString said = clara.run([&] {
        const files::HeldFolder held(jpg);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit few{64, limit.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &few);
        std::vector<int> taken;
        for (int fd; (fd = ::open("/", O_PATH | O_CLOEXEC)) >= 0;)
            taken.push_back(fd);
        const QString whenShort = held.whyItsModeRefuses();
        for (const int fd : taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        return whenShort + QLatin1Char('|') + held.whyItsModeRefuses();
    });
    const QStringList parts = said.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2) << s(said);
    const QString& whenShort = parts[0];
    EXPECT_FALSE(whenShort.contains(QStringLiteral("adduser"))) << s(whenShort);
    EXPECT_TRUE(whenShort.contains(QStringLiteral("nicht nachschlagen (") + qt_error_string(EMFILE) + QLatin1Char(')')))
        << s(whenShort);
    EXPECT_EQ(s(offeredCommand(whenShort)),
              s(QStringLiteral("cd '%1' && test \"$(stat -c %d:%i .)\" = '%2' && setfacl -m 'u:%3:rwx' .")
                    .arg(jpg, identityOf(jpg))
                    .arg(Clara)));
    EXPECT_EQ(s(offeredCommand(parts[1])),
              s(QStringLiteral("adduser '%1' '%2'").arg(files::accountName(Clara)).arg(Other)));
}

// A folder with the sticky bit (the project's JPG, 3775 root:Team, as the
// project folder hands it down): Clara, a member, may make files in it, but
// not put one in the place of Bernd's. Her output says so (not that she may
// not write the folder): the bit, whose the file and the folder are, what
// taking the bit off lets every writer of the folder do, and the command
// that takes it off, for the folder's owner or root. Bernd's file stays as
// it was, and nothing of hers is left. Pasted as root, the command lets her
// next output replace it.
TEST_F(FolderModesTest, AFolderWhoseStickyBitKeepsAFileToItsOwnerSaysWhatLetsOthersReplaceIt)
{
    const QString jpg = folder(QStringLiteral("JPG"), 0, Team, 03775);
    const QString picture = jpg + QStringLiteral("/A3-1.bmp");
    const auto putsOut = [&](const OtherAccount& account, const QByteArray& content) {
        return account.run([&] {
            try {
                files::NewFile file(files::HeldFolder(jpg), picture, true);
                file.write(content);
                file.commit();
                return QStringLiteral("written");
            } catch (const files::FileError& e) {
                return QStringLiteral("%1 %2 %3").arg(int(e.cause())).arg(e.number()).arg(e.description());
            }
        });
    };
    ASSERT_EQ(s(putsOut(bernd, "Bernds Bild")), "written");
    const QString said = putsOut(clara, "Claras Bild");
    const QString command = QStringLiteral("cd '") + jpg + QStringLiteral("' && test \"$(stat -c %d:%i .)\" = '") +
                            identityOf(jpg) + QStringLiteral("' && chmod -t .");
    EXPECT_EQ(s(said), s(QStringLiteral("%1 70 Das Konto %2 darf die Datei %3 nicht ersetzen: Der Ordner %4 hat das "
                                        "Sticky-Bit (ls zeigt drwxrwsr-t), und darin darf eine Datei nur ersetzen "
                                        "oder entfernen, wem sie oder der Ordner gehört, oder root; die Datei gehört "
                                        "dem Konto %5, der Ordner dem Konto root. Ohne das Bit darf jedes Konto, das "
                                        "den Ordner schreiben darf, jede Datei darin ersetzen oder entfernen. Das Bit "
                                        "nehmen kann root:\n")
                             .arg(int(files::Cause::FolderRefuses))
                             .arg(files::accountName(Clara), picture, jpg, files::accountName(Bernd)) +
                         command));
    EXPECT_EQ(bytesIn(picture), QByteArray("Bernds Bild"));
    EXPECT_EQ(QDir(jpg).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"A3-1.bmp"});
    EXPECT_EQ(s(offeredCommand(said)), s(command));
    const Pasted pasted = runPasted(offeredCommand(said));
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(putsOut(clara, "Claras Bild")), "written");
    EXPECT_EQ(bytesIn(picture), QByteArray("Claras Bild"));
}

}  // namespace

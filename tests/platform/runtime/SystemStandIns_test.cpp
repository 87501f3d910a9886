#include "AccessLists.h"
#include "Accounts.h"
#include "CopyFile.h"
#include "DatabaseFiles.h"
#include "ErrorOf.h"
#include "FileErrors.h"
#include "FileIdentity.h"
#include "HeldFolder.h"
#include "HeldName.h"
#include "IniLines.h"
#include "KeptModes.h"
#include "Launcher.h"
#include "LinkRule.h"
#include "ListsRefused.h"
#include "NewFile.h"
#include "OpenGate.h"
#include "OpenedFile.h"
#include "OtherAccount.h"
#include "Paths.h"
#include "RuntimeError.h"
#include "SettingsWriter.h"
#include "SystemInfo.h"
#include "UserSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

TEST(SystemInfo, UserKeyIsTheAccountNameInCapitalsOrUnbek)
{
    EXPECT_EQ(sysinfo::userKey(QStringLiteral("mueller")), QStringLiteral("MUELLER"));
    EXPECT_EQ(sysinfo::userKey(QStringLiteral("jürgen.k")), QStringLiteral("JÜRGEN.K"));
    EXPECT_EQ(sysinfo::userKey(std::nullopt), QStringLiteral("UNBEK."));
    EXPECT_EQ(sysinfo::userKey(QString()), QStringLiteral("UNBEK."));
    // The account this test runs under has a name.
    const auto name = sysinfo::accountName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->isEmpty());
}

TEST(SystemInfo, LanguageAndDecimalSeparatorOfALocale)
{
    struct Case {
        const char* locale;
        const char* language;
        const char* separator;
    };
    const Case cases[] = {
        {"de_DE", "de", ","}, {"de_CH", "de", "."}, {"en_US", "en", "."},
        {"en_GB", "en", "."}, {"fr_FR", "fr", ","}, {"C", "", "."},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(sysinfo::languageName(locale), QString::fromLatin1(c.language)) << c.locale;
        EXPECT_EQ(sysinfo::decimalSeparator(locale), QString::fromLatin1(c.separator)) << c.locale;
    }
}

TEST(SystemInfo, WarningBeepStateIsRecorded)
{
    const bool before = sysinfo::warningBeep();
    sysinfo::setWarningBeep(false);
    EXPECT_FALSE(sysinfo::warningBeep());
    sysinfo::setWarningBeep(true);
    EXPECT_TRUE(sysinfo::warningBeep());
    sysinfo::setWarningBeep(before);
}

// A launcher's settings file and the value of Extras/Datenbankpfad it gives.
struct IniCase {
    const char* file;
    const char* value;
};

void expectDatenbankpfad(std::initializer_list<IniCase> cases)
{
    QTemporaryDir dir;
    int n = 0;
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString ini = dir.filePath(QStringLiteral("KALMORA%1.ini").arg(++n));
        writeFile(ini, c.file);
        EXPECT_EQ(UserSettings(ini).value("KALMORA", "Extras", "Datenbankpfad").toStdString(), c.value);
    }
}

TEST(UserSettings, ReadsTheLaunchersValueFromItsIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("KALMORA.conf"));
    writeFile(ini, "[Extras]\nDatenbankpfad=/srv/kalmora/daten\n");
    UserSettings settings(ini);
    EXPECT_EQ(settings.value("KALMORA", "Extras", "Datenbankpfad"), QStringLiteral("/srv/kalmora/daten"));
    EXPECT_EQ(settings.value("KALMORA", "Extras", "Fehlt"), QString());
    EXPECT_EQ(settings.value("KALMORA", "Andere", "Datenbankpfad", "x"), QStringLiteral("x"));

    writeSetting(settings, "KALMORA", "Extras", "Datenbankpfad", "/home/u/Ä Ordner");
    EXPECT_EQ(UserSettings(ini).value("KALMORA", "Extras", "Datenbankpfad"), QStringLiteral("/home/u/Ä Ordner"));
}

// The launcher's settings files come from systems where neither the
// sections nor the keys of the settings know letter case.
TEST(UserSettings, SectionsAndKeysAreReadWithoutRegardToLetterCase)
{
    expectDatenbankpfad({
        {"[Extras]\nDatenbankpfad=/srv/a\n", "/srv/a"},
        {"[Extras]\ndatenbankpfad=/srv/b\n", "/srv/b"},
        {"[EXTRAS]\nDATENBANKPFAD=/srv/c\n", "/srv/c"},
        {"[extras]\nDatenBankPfad=/srv/d\n", "/srv/d"},
        // One key in two spellings is one key: its first entry counts.
        {"[Extras]\ndatenbankpfad=/srv/first\nDatenbankpfad=/srv/e\n", "/srv/first"},
        {"[Extras]\nDatenbankpfade=/srv/f\n", ""},
    });
    // Writing keeps the spelling the file has.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("KALMORA.ini"));
    writeFile(ini, "[extras]\ndatenbankpfad=/alt\n");
    writeSetting(UserSettings(ini), "KALMORA", "Extras", "Datenbankpfad", "/neu");
    EXPECT_EQ(UserSettings(ini).value("KALMORA", "EXTRAS", "DATENBANKPFAD").toStdString(), "/neu");
    EXPECT_FALSE(bytesOf(ini).contains("/alt"));
}

// The launcher reads a value as the text after "=" to the end of the line:
// folder names may hold commas and semicolons, and of two entries of one
// key the first counts.
TEST(UserSettings, AValueIsTheRestOfItsLineAndTheFirstEntryCounts)
{
    expectDatenbankpfad({
        {"[Extras]\nDatenbankpfad=/srv/dat,en\n", "/srv/dat,en"},
        {"[Extras]\nDatenbankpfad=/srv/a, b,c\n", "/srv/a, b,c"},
        {"[Extras]\nDatenbankpfad=/srv/x;y\n", "/srv/x;y"},
        {"[Extras]\nDatenbankpfad=/srv/a=b\n", "/srv/a=b"},
        {"[Extras]\nDatenbankpfad=/srv/erst\nDatenbankpfad=/srv/dann\n", "/srv/erst"},
        // The first entry in the first of two sections of the name.
        {"[Extras]\nAnderes=1\n[Sonst]\nDatenbankpfad=/falsch\n[Extras]\nDatenbankpfad=/srv/zwei\n", "/srv/zwei"},
        {"[Extras]\r\nDatenbankpfad = /srv/windows \r\n", "/srv/windows"},
        {"[Extras]\nDatenbankpfad=\"/srv/in, Anführung\"\n", "/srv/in, Anführung"},
        {"; Kommentar\n[Extras]\n;Datenbankpfad=/alt\nDatenbankpfad=/srv/neu\n", "/srv/neu"},
        {"[Andere]\nDatenbankpfad=/srv/b\n", ""},
    });
    // Written as it is read back: the first entry, the rest of the line.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("KALMORA.ini"));
    writeFile(ini, "[Extras]\nDatenbankpfad=/alt\nDatenbankpfad=/zweit\n[Andere]\nX=1\n");
    writeSetting(UserSettings(ini), "KALMORA", "Extras", "Datenbankpfad", "/srv/dat,en;1");
    EXPECT_EQ(UserSettings(ini).value("KALMORA", "Extras", "Datenbankpfad").toStdString(), "/srv/dat,en;1");
    EXPECT_EQ(UserSettings(ini).value("KALMORA", "Andere", "X").toStdString(), "1");
    writeSetting(UserSettings(ini), "KALMORA", "Andere", "Y", "2");
    writeSetting(UserSettings(ini), "KALMORA", "Neu", "Z", "3");
    EXPECT_EQ(bytesOf(ini).toStdString(),
              "[Extras]\nDatenbankpfad=/srv/dat,en;1\nDatenbankpfad=/zweit\n[Andere]\nX=1\nY=2\n\n[Neu]\nZ=3\n");
}

// Where a key is and where the first appearance of its section ends (the
// line a new key goes before): both are told, whether the key is there or
// not.
TEST(UserSettings, TheLineOfAKeyAndTheEndOfItsSectionAreToldTogether)
{
    const QStringList lines{"[Extras]",          "Anderes=1", "Datenbankpfad=/a", "", "[Sonst]",
                            "Datenbankpfad=/b", "[Extras]",  "Spaet=3"};
    const struct {
        const char* section;
        const char* key;
        int line;
        int end;
    } cases[] = {
        {"Extras", "Datenbankpfad", 2, 4},
        {"EXTRAS", "anderes", 1, 4},
        {"Extras", "Fehlt", -1, 4},
        // In the section's second appearance; its first ends as before.
        {"Extras", "Spaet", 7, 4},
        {"Sonst", "Datenbankpfad", 5, 6},
        {"Sonst", "Fehlt", -1, 6},
        {"Neu", "Datenbankpfad", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        int end = -2;
        EXPECT_EQ(ini::find(lines, c.section, c.key, &end), c.line);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(ini::find(lines, c.section, c.key), c.line);
    }
    // A section that runs to the end of the file.
    int end = -2;
    EXPECT_EQ(ini::find({"[Extras]", "Datenbankpfad=/a", "X=1"}, "Extras", "Datenbankpfad", &end), 1);
    EXPECT_EQ(end, 3);
}

TEST(UserSettings, PerUserStoreLivesUnderTheConfigFolder)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    UserSettings settings;
    EXPECT_EQ(settings.fileName("KALMORA").toStdString(), dir.filePath(QStringLiteral("KALMORA/KALMORA.ini")).toStdString());
    writeSetting(settings, "KALMORA", "Extras", "Datenbankpfad", "/data");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("KALMORA/KALMORA.ini"))));
    EXPECT_EQ(UserSettings().value("KALMORA", "Extras", "Datenbankpfad"), QStringLiteral("/data"));
    qunsetenv("XDG_CONFIG_HOME");
}

// A settings file that is there but cannot be read, or cannot be written,
// is told with its name and the cause: never taken for a missing value,
// never passed over in silence.
TEST(UserSettings, AFileThatCannotBeReadOrWrittenIsTold)
{
    QTemporaryDir dir;
    const QString folderInPlace = dir.filePath(QStringLiteral("KALMORA.ini"));
    ASSERT_TRUE(QDir().mkpath(folderInPlace));
    try {
        UserSettings(folderInPlace).value("KALMORA", "Extras", "Datenbankpfad");
        ADD_FAILURE() << "a folder read as settings";
    } catch (const files::FileError& e) {
        EXPECT_FALSE(e.writing());
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(folderInPlace)) << e.description().toStdString();
    }

    // A folder that cannot be made: a regular file on its way.
    writeFile(dir.filePath(QStringLiteral("datei")), "");
    const QString underAFile = dir.filePath(QStringLiteral("datei/KALMORA/KALMORA.ini"));
    // And a settings file in whose place a folder stands.
    for (const QString& ini : {underAFile, folderInPlace}) {
        SCOPED_TRACE(ini.toStdString());
        try {
            writeSetting(UserSettings(ini), "KALMORA", "Extras", "Datenbankpfad", "/neu");
            ADD_FAILURE() << "a write that failed was taken for done";
        } catch (const files::FileError& e) {
            EXPECT_TRUE(e.description().contains(QFileInfo(ini).absolutePath())) << e.description().toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo(folderInPlace).isFile());
}

class FileOpsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(FileOpsTest, ExistsParentAndSize)
{
    writeFile(path("a.mdb"), "12345");
    EXPECT_TRUE(files::fileExists(path("a.mdb")));
    EXPECT_FALSE(files::fileExists(dir.path()));
    EXPECT_TRUE(files::folderExists(dir.path()));
    EXPECT_FALSE(files::fileExists(path("b.mdb")));
    EXPECT_FALSE(files::fileExists(QString()));
    EXPECT_EQ(files::fileSize(path("a.mdb")), 5);
    EXPECT_EQ(errorOf([&] { files::fileSize(path("b.mdb")); }), 53);

    EXPECT_EQ(files::parentFolder("/opt/travenna/SOURCE"), QStringLiteral("/opt/travenna"));
    EXPECT_EQ(files::parentFolder("/opt/travenna/SOURCE/"), QStringLiteral("/opt/travenna"));
    EXPECT_EQ(files::parentFolder("/opt"), QStringLiteral("/"));
    EXPECT_EQ(files::parentFolder("/"), QString());
}

// A name in a folder where others may write can be turned into a pipe
// between a look at it and its reading: what reads the project (its hash)
// or its log reads plain files only, and a pipe is refused at once, with its
// name, never waited on. A link in the log's place is not followed.
TEST_F(FileOpsTest, OnlyPlainFilesAreReadAndAPipeIsNeverWaitedOn)
{
    const QString pipe = path("TRAVENNA.mdb-wal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    writeFile(path("privat.txt"), "geheim");
    const QString link = path("verknuepft-wal");
    ASSERT_TRUE(QFile::link(path("privat.txt"), link));
    QTemporaryFile taken;
    ASSERT_TRUE(taken.open());
    const struct {
        const char* name;
        QString read;
        std::function<void()> reading;
    } cases[] = {
        {"the hash of a pipe", pipe, [&] { files::sha256Of({path("privat.txt"), pipe}); }},
        {"a pipe taken as a log", pipe, [&] { files::copyPlainFileInto(pipe, taken.handle(), taken.fileName()); }},
        {"a link taken as a log", link, [&] { files::copyPlainFileInto(link, taken.handle(), taken.fileName()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.reading();
            ADD_FAILURE() << "read";
        } catch (const files::FileError& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_EQ(e.description().toStdString(),
                      (c.read + QStringLiteral(" kann nicht gelesen werden (keine gewöhnliche Datei).")).toStdString());
        }
    }
    EXPECT_EQ(taken.size(), 0);
}

TEST_F(FileOpsTest, CopyOverwritesOnlyWhenAskedAndNeverAReadOnlyFile)
{
    writeFile(path("src.mdb"), "new content");
    writeFile(path("dst.mdb"), "old");
    files::copyFile(path("src.mdb"), path("dst.mdb"));
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("new content"));
    EXPECT_EQ(bytesOf(path("src.mdb")), QByteArray("new content"));

    writeFile(path("src.mdb"), "newer");
    EXPECT_EQ(errorOf([&] { files::copyFile(path("src.mdb"), path("dst.mdb"), false); }), 58);
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("new content"));

    QFile::setPermissions(path("dst.mdb"), QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([&] { files::copyFile(path("src.mdb"), path("dst.mdb")); }), 70);
    QFile::setPermissions(path("dst.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("new content"));

    EXPECT_EQ(errorOf([&] { files::copyFile(path("missing.mdb"), path("dst.mdb")); }), 53);
    EXPECT_EQ(errorOf([&] { files::copyFile(path("src.mdb"), path("no/such/dst.mdb")); }), 76);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(FileOpsTest, CopyIsCheckedBeforeItReplacesAndIsNeverWrittenTwiceAtOnce)
{
    writeFile(path("src.mdb"), "new content");
    writeFile(path("dst.mdb"), "old");
    // The check sees the whole copy; when it refuses, nothing changes.
    QByteArray seen;
    EXPECT_EQ(errorOf([&] {
                  files::copyFile(path("src.mdb"), path("dst.mdb"), true,
                                  [&](const files::WrittenCopy& written) -> files::FoundFile {
                                      seen = bytesOf(written.path);
                                      EXPECT_EQ(written.size(), seen.size());
                                      throw RuntimeError(3049, QStringLiteral("refused"));
                                  });
              }),
              3049);
    EXPECT_EQ(seen, QByteArray("new content"));
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path("dst.mdb.copy~")));

    // A copy being written by another program (it holds its lock) is
    // neither written into nor removed.
    writeFile(path("dst.mdb.copy~"), "half written");
    QFile other(path("dst.mdb.copy~"));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errorOf([&] { files::copyFile(path("src.mdb"), path("dst.mdb")); }), 70);
    files::removeStaleCopy(path("dst.mdb"));
    EXPECT_EQ(bytesOf(path("dst.mdb.copy~")), QByteArray("half written"));
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("old"));
    // Once its writer is gone it is a leftover.
    other.close();
    files::removeStaleCopy(path("dst.mdb"));
    EXPECT_FALSE(QFile::exists(path("dst.mdb.copy~")));
    files::copyFile(path("src.mdb"), path("dst.mdb"));
    EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("new content"));
}

// Whoever may write the target's folder may put something under the name of
// the temporary copy: a link to a file of another user, to the target
// itself, to nowhere, a second name of another file, a folder. The copy
// neither writes through it nor removes it, and says what lies there; a
// start leaves it alone too. The file it leads to keeps its bytes and mode.
TEST_F(FileOpsTest, ACopyNeverWritesThroughANameItDidNotMake)
{
    const QString temp = path("dst.mdb.copy~");
    const QString victim = path("privat.txt");
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"a link to a file of another user", [&] { return QFile::link(victim, temp); }},
        {"a link to the target itself", [&] { return QFile::link(path("dst.mdb"), temp); }},
        {"a link that leads nowhere", [&] { return QFile::link(path("neu.txt"), temp); }},
        {"a second name of another user's file",
         [&] { return ::link(QFile::encodeName(victim).constData(), QFile::encodeName(temp).constData()) == 0; }},
        {"a folder", [&] { return QDir().mkpath(temp); }},
    };
    for (const bool startFirst : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (startFirst ? ", a start first" : ""));
            QFile::remove(temp);
            QDir(temp).removeRecursively();
            writeFile(victim, "geheim");
            ASSERT_TRUE(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            writeFile(path("dst.mdb"), "alt");
            writeFile(path("src.mdb"), "neu");
            ASSERT_TRUE(c.plant());
            if (startFirst) {
                files::removeStaleCopy(path("dst.mdb"));
                EXPECT_TRUE(files::entryExists(temp)) << "removed";
            }
            try {
                files::copyFile(path("src.mdb"), path("dst.mdb"));
                ADD_FAILURE() << "copied";
            } catch (const files::FileError& e) {
                EXPECT_EQ(e.cause(), files::Cause::InTheWay);
                EXPECT_EQ(e.number(), 58);
                EXPECT_TRUE(e.description().contains(temp)) << e.description().toStdString();
            }
            EXPECT_EQ(bytesOf(victim), QByteArray("geheim"));
            EXPECT_EQ(QFileInfo(victim).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
            EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("alt"));
            EXPECT_FALSE(QFileInfo(path("dst.mdb")).isSymLink());
            EXPECT_FALSE(QFile::exists(path("neu.txt")));
            EXPECT_TRUE(files::entryExists(temp));
        }
    }
}

// A target that the account may not write is not replaced, though the
// account may write its folder (and so rename over it): the message names
// its owner. One its group may write stays the group's to replace.
TEST_F(FileOpsTest, ACopyReplacesNoFileTheAccountMayNotWrite)
{
    if (!OtherAccount::possible())
        GTEST_SKIP() << OtherAccount::whyNot();
    constexpr gid_t Team = 65500;
    const OtherAccount anna{65534, 65534, {Team}};
    const KeptModes kept{dir.path()};
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    writeFile(path("src.mdb"), "neu");
    ASSERT_EQ(::chmod(QFile::encodeName(path("src.mdb")).constData(), 0644), 0);
    const struct {
        const char* name;
        mode_t mode;
        bool replaced;
    } cases[] = {
        {"readable for the group", 0644, false},
        {"writable for the group", 0664, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("dst.mdb"), "alt");
        const QByteArray dst = QFile::encodeName(path("dst.mdb"));
        ASSERT_EQ(::chown(dst.constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(dst.constData(), c.mode), 0);
        const QString said = anna.run([&] {
            try {
                files::copyFile(path("src.mdb"), path("dst.mdb"));
                return QStringLiteral("copied");
            } catch (const RuntimeError& e) {
                return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            }
        });
        if (c.replaced) {
            EXPECT_EQ(said.toStdString(), "copied");
            EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("neu"));
            continue;
        }
        EXPECT_EQ(said.toStdString(), (QStringLiteral("70 Keine Schreibberechtigung für ") + path("dst.mdb") +
                                       QStringLiteral(" (Konto ") + files::accountName(anna.uid) +
                                       QStringLiteral("). Die Datei gehört dem Konto ") + files::accountName(0) +
                                       QStringLiteral("."))
                                          .toStdString());
        EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("alt"));
        EXPECT_EQ(files::ownerOf(path("dst.mdb")), uid_t(0));
    }
}

// A target that is a symbolic link (a file kept on another disk) is written
// through: the link stays, the file it names gets the copy, and the
// temporary copy lies beside that file, where a start looks for it.
TEST_F(FileOpsTest, CopyWritesThroughALinkIntoTheFileItNames)
{
    QDir().mkpath(path("store"));
    const struct {
        const char* name;
        const char* link;    // the link, in the test folder
        const char* points;  // what it names
    } cases[] = {
        {"absolute", "dst.mdb", ""},
        {"relative", "dst.mdb", "store/real.mdb"},
        {"a link to a link", "dst.mdb", "store/middle.mdb"},
        {"a link to a file not yet there", "dst.mdb", "store/new.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(c.link));
        QFile::remove(path("store/middle.mdb"));
        QFile::remove(path("store/new.mdb"));
        writeFile(path("store/real.mdb"), "old");
        writeFile(path("src.mdb"), c.name);
        QString real = path("store/real.mdb");
        if (QByteArray(c.points) == "store/middle.mdb") {
            ASSERT_TRUE(QFile::link(path("store/real.mdb"), path("store/middle.mdb")));
        }
        if (QByteArray(c.points) == "store/new.mdb")
            real = path("store/new.mdb");
        ASSERT_TRUE(QFile::link(*c.points ? QString::fromUtf8(c.points) : path("store/real.mdb"), path(c.link)));

        writeFile(real + QStringLiteral(".copy~"), "left by a killed copy");
        files::removeStaleCopy(path(c.link));
        EXPECT_FALSE(QFile::exists(real + QStringLiteral(".copy~")));

        files::copyFile(path("src.mdb"), path(c.link));
        EXPECT_TRUE(QFileInfo(path(c.link)).isSymLink());
        EXPECT_EQ(bytesOf(real), QByteArray(c.name));
        EXPECT_FALSE(QFile::exists(real + QStringLiteral(".copy~")));
        EXPECT_FALSE(QFile::exists(path(c.link) + QStringLiteral(".copy~")));
    }
}

// The new file takes the old one's place for everybody who used it: the
// members of a project's group keep their right to write it. Root gives
// the owner and a group too; any account the permissions.
TEST_F(FileOpsTest, CopyKeepsTheModeAndGroupOfTheFileItReplaces)
{
    const bool root = ::geteuid() == 0;
    const KeptModes kept{};
    for (const mode_t mode : {mode_t(0660), mode_t(0664), mode_t(0600), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        writeFile(path("src.mdb"), "neu");
        writeFile(path("dst.mdb"), "alt");
        const QByteArray dst = QFile::encodeName(path("dst.mdb"));
        ASSERT_EQ(::chmod(dst.constData(), mode), 0);
        if (root) {
            ASSERT_EQ(::chown(dst.constData(), 65534, 65500), 0);
        }
        files::copyFile(path("src.mdb"), path("dst.mdb"));
        struct stat st {};
        ASSERT_EQ(::stat(dst.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, uid_t(65534));
            EXPECT_EQ(st.st_gid, gid_t(65500));
        }
        EXPECT_EQ(bytesOf(path("dst.mdb")), QByteArray("neu"));
    }
    // A new file is made as any file of the account is.
    files::copyFile(path("src.mdb"), path("neu.mdb"));
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(path("neu.mdb")).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, mode_t(0644));
}

// The list of the file replaced goes with its mode: an account that it kept
// out of the old file stays out of the new one, and one that it let in may
// go on. A file without a list of its own gives the new one none either,
// whatever the folder's default list would give a new file; a file where
// none was keeps what that default list gives it. Lists laid by the files'
// owner, which needs no privilege.
TEST_F(FileOpsTest, CopyKeepsTheAccessListOfTheFileItReplaces)
{
    const KeptModes kept{};
    const QString folder = path("P-0815");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString project = folder + QStringLiteral("/TRAVENNA.mdb");
    writeFile(path("src.mdb"), "neu");

    // Clara kept out, Dora (of no group) let in.
    writeFile(project, "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0664), 0);
    ASSERT_TRUE(setfacl(project, QStringLiteral("u:65532:---,u:65531:rw-")));
    const QString listed = getfacl(project);
    ASSERT_TRUE(listed.contains(QStringLiteral("user:65532:---"))) << s(listed);
    files::copyFile(path("src.mdb"), project);
    EXPECT_EQ(bytesOf(project), QByteArray("neu"));
    EXPECT_EQ(s(getfacl(project)), s(listed));

    // The folder gives new files a list of its own from now on.
    ASSERT_TRUE(setfacl(folder, QStringLiteral("u:65531:rwx,o::---"), true));
    ASSERT_TRUE(QFile::remove(project));
    writeFile(project, "alt");
    ASSERT_EQ(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), project}), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0664), 0);
    const QString bitsAlone = getfacl(project);
    ASSERT_EQ(s(bitsAlone), "user::rw-,group::rw-,other::r--");
    files::copyFile(path("src.mdb"), project);
    EXPECT_EQ(s(getfacl(project)), s(bitsAlone));

    // A new file, as the system makes any new file there.
    files::copyFile(path("src.mdb"), folder + QStringLiteral("/KOLPA.mdb"));
    const int made = ::open(QFile::encodeName(folder + QStringLiteral("/neu.mdb")).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(made, 0);
    ::close(made);
    const QString given = getfacl(folder + QStringLiteral("/neu.mdb"));
    EXPECT_TRUE(given.contains(QStringLiteral("user:65531:rwx"))) << s(given);
    EXPECT_EQ(s(getfacl(folder + QStringLiteral("/KOLPA.mdb"))), s(given));
}

// Where the system refuses the list to the new file, the copy stops before
// it takes the old one's place: a file with other rights than the old one
// is never put there, and nothing of the copy is left. A file whose bits
// say everything is replaced as ever.
TEST_F(FileOpsTest, ACopyWhoseListCannotBeCarriedOverReplacesNothing)
{
    const QString listed = path("TRAVENNA.mdb");
    const QString plain = path("KOLPA.mdb");
    writeFile(path("src.mdb"), "neu");
    writeFile(listed, "alt");
    writeFile(plain, "alt");
    ASSERT_TRUE(setfacl(listed, QStringLiteral("u:65532:---")));
    const QString before = getfacl(listed);
    const QString said = withListsRefused([&] {
        QString told;
        try {
            files::copyFile(path("src.mdb"), listed);
            told = QStringLiteral("replaced");
        } catch (const files::FileError& e) {
            told = QStringLiteral("%1 %2 %3").arg(int(e.cause())).arg(e.number()).arg(e.description());
        }
        files::copyFile(path("src.mdb"), plain);
        return told;
    });
    EXPECT_EQ(s(said), s(QStringLiteral("%1 75 ").arg(int(files::Cause::AccessList)) +
                         QStringLiteral("Die Zugriffsliste (ACL) der Datei ") + listed +
                         QStringLiteral(" lässt sich der neuen Datei, die an ihre Stelle treten sollte, nicht geben "
                                        "(No space left on device): Die Konten hätten an ihr andere Rechte als an der "
                                        "alten. Es wurde nichts ersetzt.")));
    EXPECT_EQ(bytesOf(listed), QByteArray("alt"));
    EXPECT_EQ(s(getfacl(listed)), s(before));
    EXPECT_FALSE(files::entryExists(listed + QStringLiteral(".copy~")));
    EXPECT_EQ(bytesOf(plain), QByteArray("neu"));
}

TEST_F(FileOpsTest, ReplaceMoveAndDelete)
{
    writeFile(path("x.mdb"), "working");
    writeFile(path("xTEMP.mdb"), "compacted");
    files::replaceFile(path("xTEMP.mdb"), path("x.mdb"));
    EXPECT_EQ(bytesOf(path("x.mdb")), QByteArray("compacted"));
    EXPECT_FALSE(files::fileExists(path("xTEMP.mdb")));
    // Replacing from a file that was never written keeps the target.
    EXPECT_EQ(errorOf([&] { files::replaceFile(path("xTEMP.mdb"), path("x.mdb")); }), 53);
    EXPECT_EQ(bytesOf(path("x.mdb")), QByteArray("compacted"));

    writeFile(path("y.mdb"), "y");
    EXPECT_EQ(errorOf([&] { files::moveFile(path("y.mdb"), path("x.mdb")); }), 58);
    files::moveFile(path("y.mdb"), path("z.mdb"));
    EXPECT_FALSE(files::fileExists(path("y.mdb")));
    EXPECT_EQ(bytesOf(path("z.mdb")), QByteArray("y"));

    QFile::setPermissions(path("z.mdb"), QFileDevice::ReadOwner);
    EXPECT_EQ(errorOf([&] { files::deleteFile(path("z.mdb")); }), 70);
    EXPECT_TRUE(files::fileExists(path("z.mdb")));
    files::deleteFile(path("z.mdb"), true);
    EXPECT_FALSE(files::fileExists(path("z.mdb")));
    EXPECT_EQ(errorOf([&] { files::deleteFile(path("z.mdb")); }), 53);
}

// A folder under a name in a folder that others may write (the project's
// JPG folder) is held as the one look at the name finds it: a folder
// itself, or a link (one of this account's own, which the rule for links
// follows wherever it leads) and then the folder that very link names
// (relative to where it lies, or absolute). A file made in the folder held
// lands there, whatever the name leads to by then. Links of other accounts:
// LinkRule_test.cpp.
TEST_F(FileOpsTest, AFolderUnderANameIsHeldAsItsOneLookFoundIt)
{
    const QString name = path("JPG");
    const QString elsewhere = path("Ablage");
    const QString later = path("privat");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(later));
    const struct {
        const char* name;
        std::function<void()> lay;
        const char* landsIn;   // the folder the file lands in; nullptr: not held
        long error;            // the error when it cannot be held
    } cases[] = {
        {"a folder", [&] { QDir().mkpath(name); }, "JPG", 0},
        {"an absolute link", [&] { QFile::link(elsewhere, name); }, "Ablage", 0},
        {"a relative link", [&] { ::symlink("Ablage", QFile::encodeName(name).constData()); }, "Ablage", 0},
        {"a link that leads nowhere", [&] { QFile::link(path("fehlt"), name); }, nullptr, 76},
        {"a file", [&] { writeFile(name, "x"); }, nullptr, 75},
        {"nothing", [] {}, nullptr, 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(name);
        QDir(name).removeRecursively();
        c.lay();
        files::HeldFolder held;
        const long error = errorOf([&] { held = files::HeldFolder::under(name, files::Use::Write); });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(held.isOpen(), c.landsIn != nullptr);
        if (!held.isOpen())
            continue;
        // The name turned to another folder once held.
        ASSERT_TRUE(QFile::rename(name, name + QStringLiteral("~")));
        ASSERT_TRUE(QFile::link(later, name));
        files::NewFile file(held, name + QStringLiteral("/BILD.bmp"), true);
        file.write("Bild");
        file.commit();
        const QString landed = c.landsIn == std::string("JPG") ? name + QStringLiteral("~") : path(c.landsIn);
        EXPECT_EQ(bytesOf(landed + QStringLiteral("/BILD.bmp")), QByteArray("Bild"));
        EXPECT_TRUE(QDir(later).isEmpty());
        ASSERT_TRUE(QFile::remove(landed + QStringLiteral("/BILD.bmp")));
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_TRUE(QFile::rename(name + QStringLiteral("~"), name));
    }
}

// A name held since the start that is a link by design holds the folder its
// text names, looked up from the name's own folder as held: another account
// that turns the project folder in the moment between the look at the link
// and the look at where it leads (here: while the start opens the project
// folder, held back in that open) does not get a folder of his own choice
// held under the text recorded. Either the folder the link named is held,
// or the name is told as turned.
TEST_F(FileOpsTest, ALinkByDesignHoldsTheFolderItsOwnTextNames)
{
    if (!OpenGate::possible())
        GTEST_SKIP() << OpenGate::whyNot();
    const QString project = path("Projekt");
    const QString other = path("Fremd");
    for (const QString& folder : {project, other}) {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Ablage")));
        writeFile(folder + QStringLiteral("/Ablage/P.mdb"), "Projekt");
        ASSERT_EQ(::symlink("Ablage/P.mdb", QFile::encodeName(folder + QStringLiteral("/TRAVENNA.mdb")).constData()),
                  0);
    }
    const files::FileIdentity named = files::identityOf(project + QStringLiteral("/Ablage"));
    // The other program swaps the project folder for one with a link of the
    // same text to a folder of its own, while the start opens the folder.
    const OtherAccount anotherProgram{::geteuid(), ::getegid(), {}};
    std::optional<files::FileIdentity> held;
    std::optional<files::Cause> refused;
    const QString acted = actWhenOpened(
        anotherProgram, project,
        [&] {
            (void)!::rename(QFile::encodeName(project).constData(),
                            QFile::encodeName(project + QStringLiteral(".alt")).constData());
            (void)!::rename(QFile::encodeName(other).constData(), QFile::encodeName(project).constData());
        },
        [&] {
            try {
                const files::HeldName name(project + QStringLiteral("/TRAVENNA.mdb"), files::Use::Write);
                struct stat st {};
                if (::fstat(name.folder().descriptor(), &st) == 0)
                    held = files::FileIdentity{true, st.st_dev, st.st_ino};
            } catch (const files::FileError& e) {
                refused = e.cause();
            }
        },
        true);
    ASSERT_EQ(acted.toStdString(), "acted");
    if (refused) {
        EXPECT_EQ(*refused, files::Cause::TurnedSinceStart);
    } else {
        ASSERT_TRUE(held);
        EXPECT_TRUE(*held == named);
    }
}

TEST_F(FileOpsTest, CreateFolders)
{
    const QString deep = path("BENUTZER/MUELLER");
    files::createFolders(deep);
    EXPECT_TRUE(files::folderExists(deep));
    files::createFolders(deep);  // exists: nothing happens
    writeFile(path("datei"), "");
    EXPECT_EQ(errorOf([&] { files::createFolders(path("datei")); }), 58);
}

TEST(Launcher, StartsAProgramDetachedInItsFolder)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("KALMORA"));
    writeFile(script, "#!/bin/sh\npwd > started\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(launcher::startProgram(dir.filePath(QStringLiteral("missing"))));
    ASSERT_TRUE(launcher::startProgram(script));
    // The started program runs on its own; wait until it has written.
    const QString marker = dir.filePath(QStringLiteral("started"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && QFileInfo(marker).size() == 0)
        QThread::msleep(20);
    EXPECT_EQ(bytesOf(marker).trimmed(), QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()));
}

}  // namespace

// The project's JPG folder on an installation that several accounts share:
// the screen copy (Kopie), the document of the page (Word) and a print to a
// PDF file, each put out by the program of another account, in a child
// process under that account's user and group ids. Every member of the
// project may write its folder, so what lies in the place of JPG (or what a
// member leaves there for the others) is what another account made.

#include "AccountBook.h"
#include "AccountRights.h"
#include "Accounts.h"
#include "DatabaseTool.h"
#include "OfferedCommand.h"
#include "OtherAccount.h"
#include "RoadFixture.h"
#include "ShellQuote.h"
#include "StandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The text with %1, %2, ... replaced by the values, whichever of them it
// uses (QString::arg numbers only the ones present).
QString filled(const QString& text, const QStringList& values)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            result += values[n - 1];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// Which folder lies under path, as stat -c %d:%i prints it.
QString identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

constexpr gid_t Team = 65500;   // the project's group
constexpr gid_t Other = 65501;  // the group of another project, P-0817
constexpr uid_t Anna = 65534;   // in both groups
constexpr uid_t Bernd = 65533;  // in Team
constexpr uid_t Clara = 65532;  // in Team

// The members' groups as the rule for links asks them (the list installed
// before each child is forked): no view of the file system of the
// children's own is needed.
class SharedJpgFolderTest : public RoadTest {
protected:
    ListedAccounts listed{{Bernd, Clara}, {{Team, {Anna, Bernd, Clara}}, {Other, {Anna}}}};
    const InstalledStandIn<files::rights::AccountList> listedInUse{&listed};
    const OtherAccount anna{Anna, Anna, {Team, Other}};
    const OtherAccount bernd{Bernd, Bernd, {Team}};
    const OtherAccount clara{Clara, Clara, {Team}};

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        RoadTest::SetUp();
    }

    // The program with a calculated data set (label BG-1) and result page 1
    // on screen; the way to the projects open to every account, the project
    // folder the group's, as its owner made it.
    void startWithPages(uid_t projectOwner = 0, mode_t projectMode = 02775)
    {
        startProgram();
        datasets::displacementDependent(db());
        main->DATENSATZANZEIGEN();
        evaluate(main->mnuNEUBERECHNEN);
        ASSERT_TRUE(boxes.boxes().isEmpty()) << s(boxes.boxes()[0].text);
        for (const QString& way : {root, projectsFolder})
            ASSERT_EQ(::chmod(native(way).constData(), 0755), 0);
        ASSERT_EQ(::chown(native(projectFolder).constData(), projectOwner, Team), 0);
        ASSERT_EQ(::chmod(native(projectFolder).constData(), projectMode), 0);
    }

    QString jpgFolder() const { return projectFolder + QStringLiteral("/JPG"); }

    // What the account's program puts out: a screen copy under the name
    // given, the document of the page on screen, page 1 printed to the PDF
    // file given.
    struct Output {
        std::optional<QString> copyName;
        bool document = false;
        QString pdf;
    };
    // Each box the program showed, "<title>|<text>", as the account's
    // program put out under the umask given.
    QStringList putOutAs(const OtherAccount& who, const Output& what, mode_t umask = 022)
    {
        const QString said = who.run([&] {
            ::umask(umask);
            QStringList shown;
            const auto press = [&](int button) {
                main->stbMAIN_PanelClick(button);
                for (const MessageRequest& box : boxes.boxes())
                    shown << box.title + QLatin1Char('|') + box.text;
                boxes.clear();
            };
            if (what.copyName) {
                boxes.answerInput(*what.copyName);
                press(12);
            }
            if (what.document)
                press(13);
            if (!what.pdf.isEmpty()) {
                PrintChoice choice;
                choice.range = PrintChoice::Range::FromTo;
                choice.fromPage = choice.toPage = 1;
                choice.pdfFile = what.pdf;
                printAnswers.push_back(choice);
                press(11);
            }
            return shown.join(QChar(0x1e));
        });
        return said.isEmpty() ? QStringList() : said.split(QChar(0x1e));
    }

    QString prompt() const
    {
        return QStringLiteral("KOPIE|Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: ") + jpgFolder() +
               QStringLiteral("/BG-1-1.bmp");
    }
    static QStringList entriesOf(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

// A member who made the project folder (and so may write it) puts a link
// in the place of JPG. It is followed only where he could make files
// himself: not into the JPG folder of P-0817, a project of another group
// (2770) that the user may write and he may not even enter; there the screen
// copy with the proposed name, the document and the PDF file would replace
// or join P-0817's pictures. Nothing is written then, and each output says
// so in a box that names the link, its owner, where it leads, why it is not
// followed and the command that removes it. An administrator's link, the
// user's own link and a colleague's link to a folder of the group that he
// may write himself are followed.
TEST_F(SharedJpgFolderTest, ALinkInThePlaceOfJpgLeadsOnlyWhereItsMakerCouldWriteHimself)
{
    const QString p0817 = projectsFolder + QStringLiteral("/P-0817");
    const QString p0816 = projectsFolder + QStringLiteral("/P-0816");
    const QString annas = root + QStringLiteral("/anna");
    const struct {
        const char* name;
        const OtherAccount* maker;  // nullptr: root
        QString text;
        QString leadsTo;
        bool followed;
    } cases[] = {
        {"the project folder owner's link to another group's project", &bernd, QStringLiteral("../P-0817/JPG"),
         p0817 + QStringLiteral("/JPG"), false},
        {"the same written absolute", &bernd, p0817 + QStringLiteral("/JPG"), p0817 + QStringLiteral("/JPG"), false},
        {"an administrator's link by design", nullptr, p0817 + QStringLiteral("/JPG"), p0817 + QStringLiteral("/JPG"),
         true},
        {"the user's own link to a folder of hers", &anna, annas + QStringLiteral("/JPG"),
         annas + QStringLiteral("/JPG"), true},
        {"a colleague's link to a folder of the group", &bernd, QStringLiteral("../P-0816/JPG"),
         p0816 + QStringLiteral("/JPG"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(startWithPages(Bernd));
        // P-0817 of the other group with a picture of the proposed name; a
        // folder of the group; the user's own folder.
        const struct {
            QString folder;
            uid_t owner;
            gid_t group;
            mode_t mode;
        } folders[] = {
            {p0817, 0, Other, 02770},
            {p0817 + QStringLiteral("/JPG"), 0, Other, 02770},
            {p0816, 0, Team, 02775},
            {p0816 + QStringLiteral("/JPG"), 0, Team, 02775},
            {annas, Anna, Anna, 0700},
            {annas + QStringLiteral("/JPG"), Anna, Anna, 0700},
        };
        for (const auto& f : folders) {
            ASSERT_TRUE(QDir().mkpath(f.folder));
            ASSERT_EQ(::chown(native(f.folder).constData(), f.owner, f.group), 0);
            ASSERT_EQ(::chmod(native(f.folder).constData(), f.mode), 0);
        }
        const QString theirs = p0817 + QStringLiteral("/JPG/BG-1-1.bmp");
        writeFile(theirs, "P-0817s Bild");
        const auto lay = [&] {
            return ::symlink(native(c.text).constData(), native(jpgFolder()).constData()) == 0
                ? QStringLiteral("laid")
                : QStringLiteral("not laid");
        };
        EXPECT_EQ(s(c.maker ? c.maker->run(lay) : lay()), "laid");

        const QStringList shown = putOutAs(
            anna, Output{QStringLiteral("BG-1-1"), true, jpgFolder() + QStringLiteral("/Ausdruck.pdf")});

        if (c.followed) {
            ASSERT_EQ(shown, QStringList{prompt()});
            const QStringList written{QStringLiteral("Ausdruck-1.pdf"), QStringLiteral("BG-1-1.bmp"),
                                      QStringLiteral("BG-1-mdiSEITE1.odt")};
            EXPECT_EQ(entriesOf(c.leadsTo), written);
            EXPECT_EQ(QImage(c.leadsTo + QStringLiteral("/BG-1-1.bmp"), "BMP").size(), main->size());
            continue;
        }
        // The box of each output names the link, its owner, where it leads,
        // the folder he may not enter, and the command that removes it.
        ASSERT_EQ(shown.size(), 3) << s(shown.join(QLatin1Char('\n')));
        const QString pdf = jpgFolder() + QStringLiteral("/Ausdruck-1.pdf");
        const QString heads[] = {QStringLiteral("Kopie|"), QStringLiteral("Word|"),
                                 QStringLiteral("Drucken|Die Seite 1 kann nicht als PDF-Datei gespeichert "
                                                "werden:\n%1\n\n")
                                     .arg(pdf)};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QString& box = shown[i];
            EXPECT_TRUE(box.startsWith(heads[i] + QStringLiteral("An der Stelle von ") + jpgFolder() +
                                       QStringLiteral(" liegt eine Verknüpfung des Kontos ") +
                                       files::accountName(Bernd)))
                << s(box);
            for (const QString& part : {QStringLiteral("die zu ") + c.leadsTo + QStringLiteral(" führt"),
                                        QStringLiteral("darf den Ordner ") + p0817 + QStringLiteral(" nicht durchsuchen"),
                                        QStringLiteral("rm '") + jpgFolder() + QLatin1Char('\'')})
                EXPECT_TRUE(box.contains(part)) << s(box) << "\nlacks: " << s(part);
        }
        EXPECT_EQ(entriesOf(p0817 + QStringLiteral("/JPG")), QStringList{QStringLiteral("BG-1-1.bmp")});
        EXPECT_EQ(bytesOf(theirs), QByteArray("P-0817s Bild"));
        EXPECT_TRUE(QFileInfo(jpgFolder()).isSymLink());
    }
}

// The project folder 2775 of the group, no JPG yet: the first member makes
// it with his screen copy, whatever his umask, as the project folder is
// (the group's, set-group-id, the group may write), so that the next
// member's screen copy and document go there as well.
TEST_F(SharedJpgFolderTest, TheFirstMembersScreenCopyMakesJpgForTheWholeGroup)
{
    const struct {
        const char* name;
        mode_t project;
        mode_t umask;  // of the first member
        mode_t jpg;    // JPG as the project folder is
    } cases[] = {
        {"umask 022", 02775, 022, 02775},
        {"umask 002", 02775, 002, 02775},
        {"umask 077", 02775, 077, 02775},
        {"a project folder closed to others", 02770, 022, 02770},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        ASSERT_NO_FATAL_FAILURE(startWithPages(0, c.project));
        ASSERT_FALSE(QFileInfo::exists(jpgFolder()));

        EXPECT_EQ(putOutAs(bernd, Output{QStringLiteral("erste"), false, {}}, c.umask), QStringList{prompt()});
        struct stat st {};
        ASSERT_EQ(::lstat(native(jpgFolder()).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.jpg) << std::oct << (st.st_mode & 07777);
        EXPECT_EQ(st.st_uid, Bernd);
        EXPECT_EQ(st.st_gid, Team);

        EXPECT_EQ(putOutAs(clara, Output{QStringLiteral("zweite"), true, {}}), QStringList{prompt()});
        EXPECT_EQ(entriesOf(jpgFolder()), (QStringList{QStringLiteral("BG-1-mdiSEITE1.odt"),
                                                       QStringLiteral("erste.bmp"), QStringLiteral("zweite.bmp")}));
        EXPECT_EQ(QImage(jpgFolder() + QStringLiteral("/zweite.bmp"), "BMP").size(), main->size());
    }
}

// A JPG folder that keeps a member out by its mode (made by hand 0755, or
// by an older version under a member's own group) is left as it is: the
// member's screen copy and document are not written, and the box says why,
// whose the folder is, its mode, and the command that lets the member in,
// for the folder's owner or root. A project folder that keeps him from
// making JPG is named so. In English on an English desktop; the prompt for
// the name stays German.
TEST_F(SharedJpgFolderTest, AFolderWhoseModeKeepsAMemberOutIsNamedWithTheCommandThatLetsHimIn)
{
    const QString clarasName = files::accountName(Clara);
    const QString berndsName = files::accountName(Bernd);
    const QString team = files::groupName(Team);
    enum class Jpg { Missing, OfTheGroup, OfBerndsOwnGroup };
    const struct {
        const char* name;
        mode_t project;
        Jpg jpg;
        const char* locale;
        // %1 JPG, %2 project folder, %3 clara, %4 bernd, %5 the group, %6 bernd's group, %7 JPG's and %8 the
        // project folder's device:inode
        const char* why;
    } cases[] = {
        {"made by hand 0755", 02775, Jpg::OfTheGroup, "de_DE",
         "Das Konto %3 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto %4 und der Gruppe %5, und "
         "seine Rechte drwxr-xr-x lassen die Mitglieder seiner Gruppe darin nichts anlegen. Erlauben kann es der "
         "Gruppe der Eigentümer des Ordners, %4, oder root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%7' && "
         "chmod g+w ."},
        {"made by hand 0755, English desktop", 02775, Jpg::OfTheGroup, "en_US",
         "The account %3 may make nothing in the folder %1: the folder belongs to the account %4 and the group %5, "
         "and its mode drwxr-xr-x lets the members of its group make nothing in it. The group can be let in by the "
         "folder's owner, %4, or root:\ncd '%1' && test \"$(stat -c %d:%i .)\" = '%7' && chmod g+w ."},
        {"made under bernd's own group", 02775, Jpg::OfBerndsOwnGroup, "de_DE",
         "Das Konto %3 darf im Ordner %1 nichts anlegen: Der Ordner gehört dem Konto %4 und der Gruppe %6, und "
         "seine Rechte drwxr-xr-x lassen Konten außer seinem Eigentümer und den Mitgliedern seiner Gruppe darin "
         "nichts anlegen. Das Konto %3 gehört nicht zur Gruppe %6, wohl aber zur Gruppe %5 des Ordners darüber; "
         "den Ordner ihr geben und ihr das Anlegen erlauben kann der Eigentümer des Ordners, %4, oder root:\n"
         "cd '%1' && test \"$(stat -c %d:%i .)\" = '%7' && chgrp '%5' . && chmod g+w ."},
        {"a project folder the group may not write", 02755, Jpg::Missing, "de_DE",
         "Das Konto %3 darf im Ordner %2 nichts anlegen: Der Ordner gehört dem Konto root und der Gruppe %5, und "
         "seine Rechte drwxr-sr-x lassen die Mitglieder seiner Gruppe darin nichts anlegen. Erlauben kann es der "
         "Gruppe root:\ncd '%2' && test \"$(stat -c %d:%i .)\" = '%8' && chmod g+w ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        ASSERT_NO_FATAL_FAILURE(startWithPages(0, c.project));
        if (c.jpg != Jpg::Missing) {
            ASSERT_TRUE(QDir().mkpath(jpgFolder()));
            ASSERT_EQ(::chown(native(jpgFolder()).constData(), Bernd, c.jpg == Jpg::OfTheGroup ? Team : Bernd), 0);
            ASSERT_EQ(::chmod(native(jpgFolder()).constData(), 0755), 0);
        }
        const QString why =
            filled(QString::fromUtf8(c.why), {jpgFolder(), projectFolder, clarasName, berndsName, team,
                                              files::groupName(Bernd), identityOf(jpgFolder()),
                                              identityOf(projectFolder)});
        const bool english = QByteArray(c.locale) == "en_US";
        const QStringList shown = putOutAs(clara, Output{QStringLiteral("BILD"), true, {}});
        QStringList expected;
        if (c.jpg == Jpg::Missing) {
            const QString cannot = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.\n\n").arg(jpgFolder());
            expected << QStringLiteral("Kopie|") + cannot + why << QStringLiteral("Word|") + cannot + why;
        } else {
            expected << prompt()
                     << (english ? QStringLiteral("Copy|The screenshot cannot be saved:\n")
                                 : QStringLiteral("Kopie|Die Bildschirmkopie kann nicht gespeichert werden:\n")) +
                            jpgFolder() + QStringLiteral("/BILD.bmp\n\n") + why
                     << (english ? QStringLiteral("Word|The document cannot be saved:\n")
                                 : QStringLiteral("Word|Das Dokument kann nicht gespeichert werden:\n")) +
                            jpgFolder() + QStringLiteral("/BG-1-mdiSEITE1.odt\n\n") + why;
        }
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(entriesOf(jpgFolder()).isEmpty());
        // Left as it was: the program changes no mode it did not make.
        struct stat st {};
        if (c.jpg != Jpg::Missing) {
            ASSERT_EQ(::stat(native(jpgFolder()).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(0755));
        }
        ASSERT_EQ(::stat(native(projectFolder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.project);
    }
}

// The same installation under a path with blanks, "&", ";", "$" and quotes.
class SharedJpgFolderInAnOddPlaceTest : public SharedJpgFolderTest {
protected:
    SharedJpgFolderInAnOddPlaceTest() { installationFolder = QStringLiteral("bm Büro & Co; $x 'q'/inst"); }
};

// The command of that box, pasted by root as it stands, acts on the very
// folder that kept the member out. Another member of the group, who may
// write the project folder, renames JPG aside between the box and the
// paste and puts a link in its place to the JPG folder of another group's
// project: that folder keeps its mode, group and pictures, and the command
// stops. With JPG put back, the same command lets the group in, and the
// member's next screen copy is written.
TEST_F(SharedJpgFolderInAnOddPlaceTest, TheCommandThatLetsAMemberInActsOnlyOnTheFolderThatKeptHimOut)
{
    ASSERT_NO_FATAL_FAILURE(startWithPages(0, 02775));
    for (QString folder = root; folder.startsWith(dir.path()); folder = QFileInfo(folder).absolutePath())
        ASSERT_EQ(::chmod(native(folder).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(jpgFolder()));
    ASSERT_EQ(::chown(native(jpgFolder()).constData(), Bernd, Team), 0);
    ASSERT_EQ(::chmod(native(jpgFolder()).constData(), 0755), 0);
    const QString p0817 = projectsFolder + QStringLiteral("/P-0817");
    // Its pictures for its group to read.
    for (const QString& folder : {p0817, p0817 + QStringLiteral("/JPG")}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(native(folder).constData(), 0, Other), 0);
        ASSERT_EQ(::chmod(native(folder).constData(), folder == p0817 ? 02770 : 02750), 0);
    }
    writeFile(p0817 + QStringLiteral("/JPG/BG-1-1.bmp"), "P-0817s Bild");
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::lstat(native(path).constData(), &st);
        return QStringLiteral("%1 %2 %3")
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
            .arg(st.st_gid)
            .arg(st.st_uid);
    };

    QStringList shown = putOutAs(clara, Output{QStringLiteral("BILD"), false, {}});
    ASSERT_EQ(shown.size(), 2) << s(shown.join(QLatin1Char('\n')));
    const QString command = offeredCommand(shown[1]);
    EXPECT_EQ(s(command), s(QStringLiteral("cd ") + shellQuoted(jpgFolder()) +
                            QStringLiteral(" && test \"$(stat -c %d:%i .)\" = '") + identityOf(jpgFolder()) +
                            QStringLiteral("' && chmod g+w .")));

    const QString aside = jpgFolder() + QStringLiteral(".alt");
    EXPECT_EQ(s(anna.run([&] {
                  if (::rename(native(jpgFolder()).constData(), native(aside).constData()) != 0 ||
                      ::symlink("../P-0817/JPG", native(jpgFolder()).constData()) != 0)
                      return QStringLiteral("not laid: %1").arg(errno);
                  return QStringLiteral("laid");
              })),
              "laid");
    Pasted pasted = runPasted(command);
    EXPECT_NE(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(modeOf(p0817 + QStringLiteral("/JPG"))), "2750 65501 0");
    EXPECT_EQ(entriesOf(p0817 + QStringLiteral("/JPG")), QStringList{QStringLiteral("BG-1-1.bmp")});
    EXPECT_EQ(bytesOf(p0817 + QStringLiteral("/JPG/BG-1-1.bmp")), QByteArray("P-0817s Bild"));
    EXPECT_EQ(s(modeOf(aside)), "0755 65500 65533");

    ASSERT_TRUE(QFile::remove(jpgFolder()));
    ASSERT_EQ(::rename(native(aside).constData(), native(jpgFolder()).constData()), 0);
    pasted = runPasted(command);
    EXPECT_EQ(pasted.status, 0) << s(pasted.output);
    EXPECT_EQ(s(modeOf(jpgFolder())), "0775 65500 65533");
    shown = putOutAs(clara, Output{QStringLiteral("BILD"), false, {}});
    EXPECT_EQ(shown, QStringList{prompt()});
    EXPECT_EQ(entriesOf(jpgFolder()), QStringList{QStringLiteral("BILD.bmp")});
}

}  // namespace

// The sibling programs' databases as the accounts of one installation meet
// them: the project folder is written by every member of the project, and a
// link laid there under a sibling's name leads the input form only where its
// maker could read himself. A link refused is named in one box (German, as
// every message of the gateway) and the sibling counts as absent: no import
// is offered from it, and nothing of its file is read.
//
// Anna is a member of the team and of the other group; Bernd of the team
// only. Beside the project (TE0000.00, 2775 root:team) lie P-0816 of the
// team and P-0817 of the other group (2770 root:other, its files 0660),
// each with a KOLPA.mdb; Anna keeps a MIRELO.mdb of her own in a folder
// only she may enter. P-0820 of the team and P-0821 of the other group
// carry an administrator's lists: the one keeps Bernd out, the other lets
// him read.

#include "FormRig.h"

#include "AccessLists.h"
#include "AccountBook.h"
#include "Accounts.h"
#include "DatabaseFiles.h"
#include "OpenConnections.h"
#include "OtherAccount.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }
QByteArray path(const QString& p) { return QFile::encodeName(p); }

using namespace members;
const QChar Separator(0x1e);

class SiblingLinks : public FormTest {
protected:
    const AccountBook book{{Bernd}, {{Team, {Anna, Bernd}}, {Other, {Anna}}}};
    const OtherAccount anna{Anna, Anna, {Team, Other}, &book};
    const OtherAccount bernd{Bernd, Bernd, {Team}, &book};
    QString kolpa0816, kolpa0817, annasFolder, annasMirelo;
    QString kolpa0820, kolpa0821;  // with an administrator's lists

    void SetUp() override
    {
        if (!OtherAccount::possible())
            GTEST_SKIP() << OtherAccount::whyNot();
        if (!AccountBook::possible())
            GTEST_SKIP() << AccountBook::whyNot();
        // Every account may reach the projects folder and read the working
        // copy's folder; the project folder is the team's.
        ASSERT_EQ(::chmod(path(db.folder()), 0755), 0);
        for (const QString& folder : {db.folder() + QStringLiteral("/BENUTZER"),
                                      db.folder() + QStringLiteral("/BENUTZER/TEST")})
            ASSERT_EQ(::chmod(path(folder), 0755), 0);
        ASSERT_EQ(::chown(path(db.projectFolder()), 0, Team), 0);
        ASSERT_EQ(::chmod(path(db.projectFolder()), 02775), 0);
        kolpa0816 = makeKolpa(QStringLiteral("P-0816"), 16, Team, 02775, 0664);
        kolpa0817 = makeKolpa(QStringLiteral("P-0817"), 17, Other, 02770, 0660);
        // A project of the team whose list keeps Bernd out, and one of the
        // other group whose list lets him read.
        kolpa0820 = makeKolpa(QStringLiteral("P-0820"), 20, Team, 02775, 0664);
        kolpa0821 = makeKolpa(QStringLiteral("P-0821"), 21, Other, 02770, 0660);
        const QString bernds = QStringLiteral("u:%1:").arg(Bernd);
        ASSERT_TRUE(setfacl(files::parentFolder(kolpa0820), bernds + QStringLiteral("---")));
        ASSERT_TRUE(setfacl(kolpa0820, bernds + QStringLiteral("---")));
        ASSERT_TRUE(setfacl(files::parentFolder(kolpa0821), bernds + QStringLiteral("r-x")));
        ASSERT_TRUE(setfacl(kolpa0821, bernds + QStringLiteral("r--")));

        annasFolder = db.folder() + QStringLiteral("/anna");
        ASSERT_TRUE(QDir().mkpath(annasFolder));
        annasMirelo = annasFolder + QStringLiteral("/MIRELO.mdb");
        ConnectionPtr mirelo = db.createFile(Schema::File::Mirelo, annasMirelo);
        db.insert(mirelo, "E1", {{"ID", 3}, {"KEN", "EIGEN"}});
        mirelo->close();
        for (const QString& made : {annasFolder, annasMirelo})
            ASSERT_EQ(::chown(path(made), Anna, Anna), 0);
        ASSERT_EQ(::chmod(path(annasFolder), 0700), 0);
        ASSERT_EQ(::chmod(path(annasMirelo), 0600), 0);
    }

    // A project folder of root's with a KOLPA.mdb of one data set, K<id>.
    QString makeKolpa(const QString& project, int32_t id, gid_t group, mode_t folderMode, mode_t fileMode)
    {
        const QString folder = db.folder() + QLatin1Char('/') + project;
        const QString file = folder + QStringLiteral("/KOLPA.mdb");
        EXPECT_TRUE(QDir().mkpath(folder));
        ConnectionPtr kolpa = db.createFile(Schema::File::Kolpa, file);
        db.insert(kolpa, "E1", {{"ID", id}, {"KEN", QStringLiteral("K%1").arg(id)}});
        kolpa->close();
        EXPECT_EQ(::chown(path(folder), 0, group), 0);
        EXPECT_EQ(::chmod(path(folder), folderMode), 0);
        EXPECT_EQ(::chown(path(file), 0, group), 0);
        EXPECT_EQ(::chmod(path(file), fileMode), 0);
        return file;
    }

    // The input form loaded by Anna's program, in the program's language
    // given: whether each sibling's import is offered, the data sets offered
    // (label=ID), and the boxes shown (title|text).
    QStringList loadAs(int16_t sprache)
    {
        const QString said = anna.run([&] {
            // Her program's own connection to the working copy.
            OpenConnections::current().cnnX = Connection::openExisting(db.path());
            for (int i = 0; i < 3; ++i)
                boxes.answer(vb::OK);
            // Loaded, not shown: a child of a program whose painting has
            // used threads must not paint (the threads are not there).
            ProgramSettings::current().SPRACHE = sprache;
            form = std::make_unique<mdiEINGABE>();
            form->Form_Load();
            QStringList out;
            out << QStringLiteral("KOLPA %1 %2").arg(form->BOKOLPA).arg(form->fraLS->isHidden() ? "hidden" : "shown")
                << QStringLiteral("MIRELO %1 %2")
                       .arg(form->BOMIRELO)
                       .arg(form->fraWLS->isHidden() ? "hidden" : "shown");
            QStringList offered;
            for (QComboBox* list : {form->cboKENLS, form->cboKENWLS})
                for (int i = 0; i < list->count(); ++i)
                    offered << list->itemText(i) + QLatin1Char('=') + list->itemData(i).toString();
            out << offered.join(QLatin1Char(','));
            for (const MessageRequest& box : boxes.boxes())
                out << box.title + QLatin1Char('|') + box.text;
            form.reset();
            return out.join(Separator);
        });
        return said.split(Separator);
    }

    QString refusal(const QString& link, const QString& end, const QString& folder) const
    {
        return QStringLiteral("An der Stelle von ") + link + QStringLiteral(" liegt eine Verknüpfung des Kontos ") +
               files::accountName(Bernd) + QStringLiteral(", die zu ") + end +
               QStringLiteral(" führt. Ihr wird nicht gefolgt: Das Konto ") + files::accountName(Bernd) +
               QStringLiteral(" darf den Ordner ") + folder +
               QStringLiteral(" nicht durchsuchen. Eine Verknüpfung in einem Ordner, in dem auch andere Konten "
                              "schreiben dürfen, führt nur dorthin, wohin ihr Anleger selbst gehen darf; durch sie "
                              "wird nichts geöffnet oder geschrieben. Entfernen kann sie ihr Anleger, wer ihren "
                              "Ordner schreiben darf, oder root, etwa so:\nrm '") +
               link + QLatin1Char('\'');
    }
};

// A member's link under a sibling's name to another group's database that
// he may not read, to Anna's private database, or to one of the team whose
// access control list keeps him out, leaves that sibling absent after one
// German box, in either language of the program; an administrator's link by
// design, a colleague's link to a sibling database of the team, and one to
// a database whose list lets him read, offer its data sets as before.
TEST_F(SiblingLinks, ALinkUnderASiblingsNameLeadsOnlyWhereItsMakerMayRead)
{
    const QString kolpaHere = db.projectFolder() + QStringLiteral("/KOLPA.mdb");
    const QString mireloHere = db.projectFolder() + QStringLiteral("/MIRELO.mdb");
    const struct {
        const char* name;
        const OtherAccount* maker;  // nullptr: root
        QString link;
        QString text;
        QString end;
        QString refusedFolder;  // the folder its maker may not search; empty: followed
        QString offered;
        int16_t sprache;
    } cases[] = {
        {"a member's link to another group's sibling database", &bernd, kolpaHere, kolpa0817, kolpa0817,
         files::parentFolder(kolpa0817), QString(), 1},
        {"a member's link to Anna's private database", &bernd, mireloHere, annasMirelo, annasMirelo, annasFolder,
         QString(), 3},
        {"an administrator's link by design", nullptr, kolpaHere, kolpa0817, kolpa0817, QString(),
         QStringLiteral("K17=17"), 1},
        {"a colleague's link to a sibling database of the team", &bernd, kolpaHere,
         QStringLiteral("../P-0816/KOLPA.mdb"), kolpa0816, QString(), QStringLiteral("K16=16"), 3},
        {"a member's link to a sibling database of the team whose list keeps him out", &bernd, kolpaHere, kolpa0820,
         kolpa0820, files::parentFolder(kolpa0820), QString(), 1},
        {"a colleague's link to another group's sibling database whose list lets him read", &bernd, kolpaHere,
         QStringLiteral("../P-0821/KOLPA.mdb"), kolpa0821, QString(), QStringLiteral("K21=21"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray endBefore = bytesOf(c.end);
        const auto lay = [&] {
            return ::symlink(path(c.text), path(c.link)) == 0 ? QStringLiteral("laid") : QStringLiteral("not laid");
        };
        if (c.maker) {
            ASSERT_EQ(s(c.maker->run(lay)), "laid");
        } else {
            ASSERT_EQ(s(lay()), "laid");
        }

        const QStringList said = loadAs(c.sprache);
        const bool kolpa = c.link == kolpaHere;
        const QString sibling = kolpa ? QStringLiteral("KOLPA") : QStringLiteral("MIRELO");
        if (c.refusedFolder.isEmpty()) {
            ASSERT_EQ(said.size(), 3) << s(said.join(QLatin1Char('\n')));
            EXPECT_EQ(s(said[0]), "KOLPA 1 shown");
            EXPECT_EQ(s(said[1]), "MIRELO 0 hidden");
            EXPECT_EQ(s(said[2]), s(c.offered));
        } else {
            ASSERT_EQ(said.size(), 4) << s(said.join(QLatin1Char('\n')));
            EXPECT_EQ(s(said[0]), "KOLPA 0 hidden");
            EXPECT_EQ(s(said[1]), "MIRELO 0 hidden");
            EXPECT_EQ(s(said[2]), "");
            EXPECT_EQ(s(said[3]), s(QStringLiteral("Datenzugriff - Datenbank ") + sibling +
                                    QStringLiteral("|VB-Fehler: 70\n") + refusal(c.link, c.end, c.refusedFolder)));
        }
        EXPECT_TRUE(bytesOf(c.end) == endBefore);
        ASSERT_TRUE(QFile::remove(c.link));
    }
}

}  // namespace

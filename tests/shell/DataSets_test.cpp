// The file menu's commands on data sets: numbers of new data sets, the
// picker, "&Auswahl", "&Löschen", the transfer between projects, the help
// menu's documents and the compaction's report.

#include "ShellFixture.h"

#include "DataSetRows.h"
#include "DataSets.h"
#include "ProgramSettings.h"
#include "Recordset.h"
#include "ScriptedFileDialog.h"
#include "StatusPanelBar.h"
#include "frmAUSWAHL.h"
#include "frmEXPIMP.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

class DataSetsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useDeveloperMode();
    }

    // Acts on the next modal dialog of type T once it shows.
    template <typename T>
    void whenShown(std::function<void(T*)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }

    QStringList current()
    {
        QStringList result;
        Recordset rs = Recordset::open(main->cnnX(), QStringLiteral("SELECT KEN FROM E1 WHERE AKT<>0 ORDER BY KEN"));
        for (; !rs.eof(); rs.moveNext())
            result << rs.value(0).displayText();
        return result;
    }
};

TEST_F(DataSetsTest, PickerPreselectsTheLastCurrentAndWritesByIdOnOk)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSet(db, 1, QStringLiteral("B1"), QStringLiteral("zweite"), true);
    addDataSet(db, 2, QStringLiteral("A7"), QStringLiteral("erste"), true);
    addDataSet(db, 3, QStringLiteral("C3"), QVariant(), false);
    addDataSet(db, 0, QStringLiteral("NULL"), QVariant(), true);  // never listed, never written
    addDataSet(db, 4, QString(), QVariant(), true);                // an empty label is listed and written

    QStringList listed;
    QString caption;
    whenShown<frmAUSWAHL>([&](frmAUSWAHL* p) {
        caption = p->windowTitle();
        for (int i = 0; i < p->lstKEN->count(); ++i)
            listed << p->lstKEN->item(i)->text() + (p->lstKEN->item(i)->isSelected() ? "*" : "");
        // The comment of a clicked entry is the list's tooltip.
        QTest::mouseClick(p->lstKEN->viewport(), Qt::LeftButton, {}, p->lstKEN->visualItemRect(p->lstKEN->item(1)).center());
        EXPECT_EQ(s(p->lstKEN->toolTip()), "erste");
        p->lstKEN->setCurrentRow(3);  // C3
        p->cmdOK->click();
    });
    main->mnuAUSWAHL->trigger();
    EXPECT_EQ(s(caption), "Datei/Auswahl");
    // Several current rows: the last in label order is selected.
    EXPECT_EQ(listed, (QStringList{"", "A7", "B1*", "C3"})) << s(listed.join(QStringLiteral("|")));
    EXPECT_EQ(s(main->Tag()), "OK");
    EXPECT_EQ(current(), (QStringList{"C3", "NULL"}));
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "C3,...");

    // Cancel: nothing written, no flag.
    main->setBOAENDERUNG(false);
    whenShown<frmAUSWAHL>([](frmAUSWAHL* p) {
        p->lstKEN->setCurrentRow(1);
        p->cmdABBRECHEN->click();
    });
    main->mnuAUSWAHL->trigger();
    EXPECT_EQ(s(main->Tag()), "Abbrechen");
    EXPECT_EQ(current(), (QStringList{"C3", "NULL"}));
    EXPECT_FALSE(main->BOAENDERUNG());

    // The close box answers nothing: the mode letter stays.
    whenShown<frmAUSWAHL>([](frmAUSWAHL* p) { p->close(); });
    main->mnuAUSWAHL->trigger();
    EXPECT_EQ(s(main->Tag()), "A");
    EXPECT_FALSE(main->BOAENDERUNG());
}

TEST_F(DataSetsTest, DeleteAsksPerCurrentDataSetAndRemovesAllItsRows)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), false);
    ASSERT_EQ(rowsOfDataSet(db, 2), 16);

    // Cancel on the question keeps the data set, the flag is set anyway.
    pick(QStringLiteral("B1"));
    boxes.answer(vb::Cancel);
    main->mnuLOESCHEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Datensatz B1 wird gelöscht!");
    EXPECT_EQ(s(title(0)), "&Löschen");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    EXPECT_EQ(rowsOfDataSet(db, 2), 16);
    EXPECT_TRUE(main->BOAENDERUNG());

    // OK: not one row of the data set is left, the other is untouched.
    boxes.clear();
    pick(QStringLiteral("B1"));
    boxes.answer(vb::OK);
    main->mnuLOESCHEN->trigger();
    EXPECT_EQ(rowsOfDataSet(db, 2), 0);
    EXPECT_EQ(rowsOfDataSet(db, 1), 16);
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "-");
    // A new data set does not take its number back with old rows.
    EXPECT_EQ(datasets::nextId(db), 2);
}

TEST_F(DataSetsTest, CompactionReportsTheReductionFromByteSizes)
{
    // The command's report on a real working copy.
    ASSERT_TRUE(start());
    boxes.answer(vb::OK);
    main->mnuKOMPRIMIEREN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Datenbank wurde um "))) << s(text(0));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral(" MB komprimiert !"))) << s(text(0));
    EXPECT_TRUE(main->cnnX()->isOpen());
}

TEST_F(DataSetsTest, HelpReadMeAndNotesOpenTheirFilesInAnyLetterCase)
{
    ASSERT_TRUE(start());
    for (const char* name : {"travenna.hlp", "Travenna.DOC"}) {
        QFile f(programFolder + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    main->mnuFRAGEZEICHEN_Open();
    EXPECT_TRUE(main->mnuHILFE->isEnabled());
    EXPECT_TRUE(main->mnuREADME->isEnabled());
    EXPECT_FALSE(main->mnuHINWEISE->isEnabled());
    main->mnuHILFE->trigger();
    main->mnuREADME->trigger();
    EXPECT_EQ(opened, (QStringList{programFolder + QStringLiteral("/travenna.hlp"),
                                   programFolder + QStringLiteral("/Travenna.DOC")}));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Notes without their file (deleted while the menu was open): the box.
    boxes.answer(vb::OK);
    main->mnuHINWEISE_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "?/Hinweise");
    EXPECT_EQ(s(text(0)), "VB-Error: 53\nFile not found");
    EXPECT_EQ(opened.size(), 2);
}

class TransferTest : public DataSetsTest {
protected:
    void SetUp() override
    {
        DataSetsTest::SetUp();
        otherFolder = projectsFolder + QStringLiteral("/TE0001.00");
        QDir().mkpath(otherFolder);
        copyFile(testData(QStringLiteral("TRAVENNA.mdb")), otherFolder + QStringLiteral("/TRAVENNA.mdb"));
        other = Connection::openExisting(otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    }
    void TearDown() override
    {
        if (other && other->isOpen())
            other->close();
        DataSetsTest::TearDown();
    }

    // Runs the transfer dialog: opens the other project and acts.
    void transfer(std::function<void(frmEXPIMP*)> act)
    {
        other->close();
        whenShown<frmEXPIMP>([this, act](frmEXPIMP* d) {
            d->dirEXP_Change(otherFolder);
            act(d);
            d->cmdSCHLIESSEN->click();
        });
        main->mnuEXPIMP->trigger();
        other->open(otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    }
    // Exports the data sets of these labels to the other project; the
    // transfer's one box is its own ("Export/Import").
    void exportToOther(const QStringList& labels)
    {
        transfer([&](frmEXPIMP* d) {
            select(d->lstIMP, labels);
            d->cmdEXP->click();
        });
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0).toStdString(), "Export/Import");
    }
    static void select(QListWidget* list, const QStringList& labels)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (labels.contains(list->item(i)->text().section(QLatin1Char(' '), 0, 0)))
                list->item(i)->setSelected(true);
    }

    QString otherFolder;
    ConnectionPtr other;
};

TEST_F(TransferTest, ExportAndImportCopyWholeDataSetsUnderNewNumbers)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), true);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), false);
    addDataSetWithRows(db, 3, QStringLiteral("C3"), false);
    addDataSetWithRows(other, 5, QStringLiteral("B1"), false);  // a duplicate label
    addDataSetWithRows(other, 9, QStringLiteral("X9"), true);
    other->execute(QStringLiteral("INSERT INTO A1 (ID, BONEU) VALUES (11, -1)"));  // left behind

    QStringList shownLeft, shownRight;
    bool arrowsBefore = true;
    transfer([&](frmEXPIMP* d) {
        for (int i = 0; i < d->lstEXP->count(); ++i)
            shownLeft << d->lstEXP->item(i)->text();
        for (int i = 0; i < d->lstIMP->count(); ++i)
            shownRight << d->lstIMP->item(i)->text();
        arrowsBefore = d->cmdEXP->isEnabled() || d->cmdIMP->isEnabled();
        // Export A7, B1, C3: B1 exists there; OK skips it.
        select(d->lstIMP, {QStringLiteral("A7"), QStringLiteral("B1"), QStringLiteral("C3")});
        EXPECT_TRUE(d->cmdEXP->isEnabled());
        boxes.answer(vb::OK);
        d->cmdEXP->click();
        // Import X9.
        select(d->lstEXP, {QStringLiteral("X9")});
        d->cmdIMP->click();
        EXPECT_EQ(s(d->fraEXP->title()), "Projekt TE0001.00");
    });
    EXPECT_FALSE(arrowsBefore);
    EXPECT_EQ(shownLeft, (QStringList{"B1 (Kommentar B1)", "X9 (Kommentar X9)"}));
    EXPECT_EQ(shownRight, (QStringList{"A7 (Kommentar A7)", "B1 (Kommentar B1)", "C3 (Kommentar C3)"}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Datensatz B1 ist bereits vorhanden!");
    EXPECT_EQ(s(title(0)), "TRAVENNA");
    EXPECT_EQ(s(main->Tag()), "OK");
    EXPECT_TRUE(main->BOAENDERUNG());

    // In the other project: A7 as 12, C3 as 13 (11 is still held by a row),
    // each with all its rows, A7 current as it was.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN='A7'")).toInt32(), 12);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN='C3'")).toInt32(), 13);
    EXPECT_EQ(rowsOfDataSet(other, 12), 16);
    EXPECT_EQ(rowsOfDataSet(other, 13), 16);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT AKT FROM E1 WHERE ID=12")).toBool(), true);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM A10 WHERE ID=12")).toInt32(), 12);
    // Here: X9 as 4, current beside A7.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN='X9'")).toInt32(), 4);
    EXPECT_EQ(rowsOfDataSet(db, 4), 16);
    EXPECT_EQ(current(), (QStringList{"A7", "X9"}));
}

TEST_F(TransferTest, ADifferentTableLayoutIsRefusedAndAFailedDataSetLeavesNoRows)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), false);

    // A column more in the other project: nothing is copied.
    other->execute(QStringLiteral("ALTER TABLE E5 ADD COLUMN XNEU DOUBLE"));
    transfer([&](frmEXPIMP* d) {
        select(d->lstIMP, {QStringLiteral("A7")});
        d->cmdEXP->click();
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("Die Datenbanken der beiden Projekte sind verschieden aufgebaut")))
        << s(text(0));
    EXPECT_TRUE(text(0).contains(QStringLiteral("E5"))) << s(text(0));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 0);

    // Same layout, but the other file refuses the rows of A10 of the first
    // data set: that data set leaves nothing, OK goes on with the next.
    boxes.clear();
    other->close();
    QFile::remove(otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    other->open(otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    other->execute(QStringLiteral("CREATE TRIGGER REFUSE BEFORE INSERT ON A10 "
                                  "WHEN (SELECT KEN FROM E1 WHERE ID=NEW.ID)='A7' "
                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    boxes.answer(vb::OK);
    exportToOther({QStringLiteral("A7"), QStringLiteral("B1")});
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Error: "))) << s(text(0));
    // A7 left no row (no half data set); B1 took the free number 1 whole.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN='B1'")).toInt32(), 1);
    EXPECT_EQ(rowsOfDataSet(other, 1), 16);
}

// A project that holds the highest number a data set can have takes no
// data set: one message, and the rest of the selection is not tried.
// Before, the copy went in under -2147483648, which no list shows.
TEST_F(TransferTest, AProjectWithoutAFreeNumberTakesNoDataSet)
{
    locale = QLocale(QStringLiteral("en_US"));
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), false);
    other->execute(QStringLiteral("INSERT INTO G3 (ID, IDOBJEKT, I1) VALUES (2147483647, 1, 0)"));
    boxes.answer(vb::OK);
    exportToOther({QStringLiteral("A7"), QStringLiteral("B1")});
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    EXPECT_EQ(s(text(0)), "No number is left for a new data set: the project holds the highest number, 2147483647. "
                          "Nothing was created.\n\nNot copied: data set A7");
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 0);
}

// The dialog's captions and its refusal follow the program's language.
TEST_F(TransferTest, TheDialogSpeaksTheProgramsLanguage)
{
    const struct {
        const char* locale;
        // The folder button, the two frames (the other project's before and
        // after it is opened) and the close button.
        QStringList captions;
        const char* refusal;
    } cases[] = {
        {"de_DE",
         {"Projektordner wählen …", "Aktuelles Projekt: TE0000.00", "Externes Projekt", "Projekt TE0001.00", "Schließen"},
         "Die Datenbanken der beiden Projekte sind verschieden aufgebaut; es wird nichts kopiert.\n"},
        {"en_US",
         {"Choose project folder …", "Selected Projekt: TE0000.00", "External Project", "Project TE0001.00", "Quit"},
         "The databases of the two projects differ in their tables; nothing is copied.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        if (main)
            reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        ASSERT_TRUE(start());
        addDataSetWithRows(main->cnnX(), 1, QStringLiteral("A7"), false);
        other->execute(QStringLiteral("ALTER TABLE E5 ADD COLUMN XNEU DOUBLE"));
        other->close();
        QStringList captions;
        whenShown<frmEXPIMP>([&](frmEXPIMP* d) {
            captions << d->cmdORDNER->text() << d->fraIMP->title() << d->fraEXP->title();
            d->dirEXP_Change(otherFolder);
            captions << d->fraEXP->title() << d->cmdSCHLIESSEN->text();
            select(d->lstIMP, {QStringLiteral("A7")});
            d->cmdEXP->click();
            d->cmdSCHLIESSEN->click();
        });
        boxes.answer(vb::OK);
        main->mnuEXPIMP->trigger();
        EXPECT_EQ(captions, c.captions);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(text(0).startsWith(QString::fromUtf8(c.refusal))) << s(text(0));
    }
}

// Rows that another program wrote past the declared column types do not
// reach the target: each value goes into its column through the conversion
// every write of the program applies, and a value the column cannot hold
// ends its data set's copy with the copy's error box, leaving nothing of it.
TEST_F(TransferTest, ValuesTheTargetColumnsCannotHoldLeaveNothingOfTheirDataSet)
{
    const QString longLabel = QStringLiteral("L").repeated(300);
    const struct {
        const char* label;
        const char* spoil;  // ?1 is the data set's ID
        const char* table;
        const char* column;
    } spoiled[] = {
        {"ABC", "UPDATE E2 SET KA='abc' WHERE ID=?1", "E2", "KA"},                      // SINGLE
        {"LANG", "UPDATE E1 SET KEN=?2 WHERE ID=?1", "E1", "KEN"},                      // TEXT(8)
        {"SHORT", "UPDATE A10 SET I1=40000 WHERE ID=?1 AND I1=11", "A10", "I1"},        // SHORT
        {"ZUKUNFT", "UPDATE G0 SET XMIN='1e300' WHERE ID=?1", "G0", "XMIN"},            // SINGLE
    };
    auto spoil = [&](const ConnectionPtr& db, int firstId, const QString& prefix) {
        int id = firstId;
        for (const auto& c : spoiled) {
            addDataSetWithRows(db, id, prefix + QString::fromLatin1(c.label), false);
            const QString sql = QString::fromLatin1(c.spoil);
            QList<Variant> values{Variant(id)};
            if (sql.contains(QStringLiteral("?2")))
                values << Variant(prefix + longLabel);
            db->execute(sql, values);
            ++id;
        }
    };
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    spoil(db, 1, QString());
    addDataSetWithRows(other, 1, QStringLiteral("XGUT"), false);
    spoil(other, 2, QStringLiteral("X"));
    const QByteArray otherBefore = bytesOf(otherFolder + QStringLiteral("/TRAVENNA.mdb"));

    // Export of all four: four boxes, answered OK, and the other project's
    // database stays as it was, byte for byte.
    for (int i = 0; i < 4; ++i)
        boxes.answer(vb::OK);
    transfer([&](frmEXPIMP* d) {
        d->lstIMP->selectAll();
        d->cmdEXP->click();
    });
    ASSERT_EQ(boxes.boxes().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(spoiled[i].label);
        EXPECT_EQ(s(title(i)), "Export/Import");
        EXPECT_TRUE(text(i).startsWith(QStringLiteral("VB-Error: "))) << s(text(i));
        EXPECT_TRUE(text(i).contains(QStringLiteral("(field %1").arg(QString::fromLatin1(spoiled[i].column))))
            << s(text(i));
        EXPECT_TRUE(text(i).contains(QStringLiteral("Tabelle %1:").arg(QString::fromLatin1(spoiled[i].table))))
            << s(text(i));
    }
    EXPECT_EQ(bytesOf(otherFolder + QStringLiteral("/TRAVENNA.mdb")), otherBefore);

    // Import of all five from there: the sound one arrives whole under the
    // next number, the others leave no row; Cancel on the last box ends the
    // copy there.
    boxes.clear();
    for (int i = 0; i < 3; ++i)
        boxes.answer(vb::OK);
    boxes.answer(vb::Cancel);
    transfer([&](frmEXPIMP* d) {
        d->lstEXP->selectAll();
        d->cmdIMP->click();
    });
    EXPECT_EQ(boxes.boxes().size(), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN='XGUT'")).toInt32(), 5);
    EXPECT_EQ(rowsOfDataSet(db, 5), 16);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM E1 WHERE length(KEN)>8")).toInt32(), 1)
        << "only the working copy's own spoiled label";
    for (int id = 6; id <= 9; ++id)
        EXPECT_EQ(rowsOfDataSet(db, id), 0) << id;
}

TEST_F(TransferTest, TheFolderButtonOpensTheChosenFolderAsTheOtherProject)
{
    ASSERT_TRUE(start());
    addDataSetWithRows(other, 9, QStringLiteral("X9"), true);
    other->close();
    ScriptedFileDialog folders;
    folders.answer(QString());  // cancelled
    folders.answer(otherFolder);
    folders.answer(QString());
    whenShown<frmEXPIMP>([&](frmEXPIMP* d) {
        const QString shownBefore = d->lblORDNER->text();
        d->cmdORDNER->click();
        EXPECT_EQ(d->lblORDNER->text(), shownBefore);
        EXPECT_EQ(d->lstEXP->count(), 0);
        EXPECT_FALSE(d->BOOFFEN);

        d->cmdORDNER->click();
        EXPECT_EQ(d->lblORDNER->text(), QDir::toNativeSeparators(otherFolder));
        EXPECT_TRUE(d->BOOFFEN);
        ASSERT_EQ(d->lstEXP->count(), 1);
        EXPECT_TRUE(d->lstEXP->item(0)->text().startsWith(QStringLiteral("X9 ")));

        // Asked again, the chooser opens where the other project is.
        d->cmdORDNER->click();
        EXPECT_EQ(d->lstEXP->count(), 1);
        d->cmdSCHLIESSEN->click();
    });
    main->mnuEXPIMP->trigger();
    ASSERT_EQ(folders.questions().size(), 3);
    EXPECT_EQ(folders.questions()[0].title, QStringLiteral("Externes Projekt"));
    EXPECT_EQ(folders.questions()[0].start, projectsFolder);
    EXPECT_EQ(folders.questions()[1].start, projectsFolder);
    EXPECT_EQ(folders.questions()[2].start, otherFolder);
    EXPECT_EQ(folders.unexpected(), 0);
}

}  // namespace

namespace {

// The input form through the file menu and the status buttons OK and
// Abbrechen.
class InputFormCommandsTest : public DataSetsTest {
protected:
    void type(const QString& label, const QString& comment = QString())
    {
        ASSERT_NE(form(), nullptr);
        form()->txtKEN->setText(label);
        form()->txtKOM->setText(comment);
    }
    void pressOk() { main->stbMAIN_PanelClick(8); }
    bool panelsShown() { return main->stbMAIN->isPanelVisible(8) && main->stbMAIN->isPanelVisible(9); }
    QString labelOf(int id)
    {
        return main->cnnX()->scalar(QStringLiteral("SELECT KEN FROM E1 WHERE ID=?"), {Variant(id)}).displayText();
    }
};

TEST_F(InputFormCommandsTest, NewDataSetsTakeTheNextFreeNumber)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSet(db, 3, QStringLiteral("ALT"), QVariant(), true);
    main->mnuNEU->trigger();
    ASSERT_TRUE(formOpen());
    // Maximised in the window: the form fills its sub-window, which shows
    // no frame of its own.
    EXPECT_TRUE(form()->parentWidget()->isMaximized());
    EXPECT_EQ(form()->pos(), QPoint(0, 0));
    EXPECT_TRUE(form()->isEnabled());
    EXPECT_TRUE(form()->txtKEN->hasFocus() || !QApplication::focusWidget());
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "-");
    EXPECT_TRUE(panelsShown());
    EXPECT_FALSE(main->mnuDATEI->isEnabled());
    EXPECT_FALSE(main->mnuAUSWERTEN->isEnabled());
    EXPECT_FALSE(main->mnuEXTRAS->isEnabled());
    // Abbrechen: nothing written, the form goes.
    main->stbMAIN_PanelClick(9);
    EXPECT_FALSE(formOpen());
    EXPECT_FALSE(panelsShown());
    EXPECT_TRUE(main->mnuDATEI->isEnabled());
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "-");  // not refreshed
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);

    // 1, 2 and 7 and a row of 9 left in A4: the next is 10.
    addDataSet(db, 1, QStringLiteral("EINS"), QVariant(), false);
    addDataSet(db, 7, QStringLiteral("SIEBEN"), QVariant(), false);
    db->execute(QStringLiteral("INSERT INTO A4 (ID, I0, I1) VALUES (9, 0, 0)"));
    main->mnuNEU->trigger();
    type(QStringLiteral("NEU"), QStringLiteral("Baugrube Süd"));
    pressOk();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(s(labelOf(10)), "NEU");
    EXPECT_EQ(current(), QStringList{QStringLiteral("NEU")});
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "NEU");
    EXPECT_TRUE(main->BOAENDERUNG());
    EXPECT_FALSE(panelsShown());
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(InputFormCommandsTest, OverwritingAsksAndKeepsTheNumberAndItsOldResultsAreNoLongerShown)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 4, QStringLiteral("WAND"), true);  // with an A1 row of shown results
    main->mnuNEU->trigger();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "no field check on an empty form";
    type(QStringLiteral("WAND"), QStringLiteral("neu"));
    // No: nothing written, the form and its buttons stay.
    boxes.answer(vb::No);
    pressOk();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Soll der vorhandene Datensatz WAND überschrieben werden?");
    EXPECT_EQ(s(title(0)), "OK");
    EXPECT_EQ(boxes.boxes()[0].style, vb::YesNo | vb::Question);
    EXPECT_TRUE(formOpen());
    EXPECT_TRUE(panelsShown());
    EXPECT_EQ(s(db->scalar(QStringLiteral("SELECT KOM FROM E1 WHERE ID=4")).displayText()), "Kommentar WAND");
    EXPECT_EQ(main->stbMAIN->bevel(8), StatusPanelBar::Bevel::Raised);

    // Yes: the same number, the new comment, and the results of the old
    // input count as not shown.
    boxes.clear();
    boxes.answer(vb::Yes);
    pressOk();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
    EXPECT_EQ(s(db->scalar(QStringLiteral("SELECT KOM FROM E1 WHERE ID=4")).displayText()), "neu");
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT BONEU FROM A1 WHERE ID=4")).toBool());
    main->mnuAUSWERTEN_Open();
    EXPECT_FALSE(main->mnuBERECHNEN->isEnabled());
    EXPECT_TRUE(main->mnuNEUBERECHNEN->isEnabled());
}

// What "OK" refuses is refused before anything is asked: a "Yes" to the
// question whether an existing data set is to be overwritten is never
// followed by a refusal of that save. The refusal's box is the only one (an
// unanswered question fails the test), nothing is written, and the form
// stays open with what it holds. Before, the question came first. In the
// desk's language: OK's own refusals are titled in it, while the field
// checks keep their titles.
TEST_F(InputFormCommandsTest, ARefusedSaveAsksNothingAndLeavesTheDataSetAsItWas)
{
    const struct {
        const char* name;
        const char* locale;
        std::function<void(mdiEINGABE*)> refusedValue;
        const char* title;
        const char* text;
    } cases[] = {
        {"a field check", "de_DE", [](mdiEINGABE* f) { f->txtNMAX->setText(QStringLiteral("0")); },
         "max. Iterationsanzahl", "Zahlenwert außerhalb der vorgegeben Schranken:\r\nMinimum: 1, Maximum: 32767"},
        {"two surcharges of one step, German", "de_DE",
         [](mdiEINGABE* f) {
             f->cmdH[9]->click();
             f->cmdH[9]->click();
         },
         "Datenfehler",
         "Lotrechte Gleichlasten, linke Seite (K = 1): Der Zeitschritt 0 steht in mehr als einer Zeile!\r\nJe "
         "Zeitschritt ist nur eine Zeile möglich."},
        {"two surcharges of one step, English", "en_US",
         [](mdiEINGABE* f) {
             f->cmdH[9]->click();
             f->cmdH[9]->click();
         },
         "Data error",
         "Surcharges, left side (K = 1): time step 0 is given in more than one row!\r\nOnly one row per time step "
         "is possible."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (main)
            reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        ASSERT_TRUE(start());
        const ConnectionPtr db = main->cnnX();
        addDataSetWithRows(db, 4, QStringLiteral("WAND"), true);
        main->mnuNEU->trigger();
        type(QStringLiteral("WAND"), QStringLiteral("neu"));
        c.refusedValue(form());
        boxes.clear();
        boxes.answer(vb::OK);  // the refusal's; no answer for a question
        pressOk();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(title(0)), c.title);
        EXPECT_EQ(s(text(0)), c.text);
        EXPECT_TRUE(formOpen());
        EXPECT_TRUE(panelsShown());
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(s(labelOf(4)), "WAND");
        EXPECT_EQ(s(db->scalar(QStringLiteral("SELECT KOM FROM E1 WHERE ID=4")).displayText()), "Kommentar WAND");
        EXPECT_EQ(rowsOfDataSet(db, 4), 16);
        EXPECT_FALSE(db->scalar(QStringLiteral("SELECT BONEU FROM A1 WHERE ID=4")).toBool());
        EXPECT_EQ(main->stbMAIN->bevel(8), StatusPanelBar::Bevel::Raised);
    }
}

// The question names the data set as a data set, the label set apart from
// the words, on a German and an English desk. Before, the English one read
// "Do you want to overwrite the fileWAND?".
TEST_F(InputFormCommandsTest, TheOverwriteQuestionNamesTheDataSet)
{
    const struct {
        const char* locale;
        const char* question;
    } cases[] = {
        {"de_DE", "Soll der vorhandene Datensatz WAND überschrieben werden?"},
        {"en_US", "Do you want to overwrite the data set WAND?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        if (main)
            reinstall();
        locale = QLocale(QString::fromLatin1(c.locale));
        ASSERT_TRUE(start());
        addDataSetWithRows(main->cnnX(), 4, QStringLiteral("WAND"), true);
        main->mnuNEU->trigger();
        type(QStringLiteral("WAND"), QStringLiteral("neu"));
        boxes.clear();
        boxes.answer(vb::No);
        pressOk();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(s(text(0)), c.question);
        EXPECT_EQ(boxes.boxes()[0].style, vb::YesNo | vb::Question);
        EXPECT_TRUE(formOpen());
    }
}

// A project that holds the highest number a data set can have (rows of a
// data set another program wrote) takes no new data set: the message,
// nothing written, the form stays open to be saved over an existing one.
// Before, the new data set got -2147483648, which the picker never lists.
TEST_F(InputFormCommandsTest, ANewDataSetNeedsAFreeNumber)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 4, QStringLiteral("WAND"), true);
    db->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT) VALUES (2147483647, 11)"));
    main->mnuNEU->trigger();
    type(QStringLiteral("NEU"));
    boxes.answer(vb::OK);
    pressOk();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(title(0)), "OK");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
    EXPECT_EQ(s(text(0)), "Für einen neuen Datensatz ist keine Nummer mehr frei: Das Projekt enthält schon die höchste "
                          "Nummer, 2147483647. Es wurde nichts angelegt.\n\nUnter der Kennzeichnung eines vorhandenen "
                          "Datensatzes gespeichert, ersetzt er diesen.");
    EXPECT_TRUE(formOpen());
    EXPECT_TRUE(panelsShown());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM E1")).toInt32(), 1);
    EXPECT_FALSE(main->BOAENDERUNG());

    // Under the label of the existing one it is saved in its place.
    boxes.clear();
    type(QStringLiteral("WAND"));
    boxes.answer(vb::Yes);
    pressOk();
    EXPECT_FALSE(formOpen());
    EXPECT_EQ(s(labelOf(4)), "WAND");
}

TEST_F(InputFormCommandsTest, OpenNeedsExactlyOneCurrentDataSet)
{
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), false);

    // None selected: the message; Cancel ends with no form.
    pick(QString());
    boxes.answer(vb::Cancel);
    main->mnuOEFFNEN->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(s(text(0)), "Es gibt keinen aktuellen Datensatz!");
    EXPECT_EQ(s(title(0)), "&Öffnen");
    EXPECT_FALSE(formOpen());

    // None, then OK and the picker again, this time with B1: opened.
    boxes.clear();
    pick(QString());
    boxes.answer(vb::OK);
    QTimer::singleShot(50, [this] { pick(QStringLiteral("B1")); });
    main->mnuOEFFNEN->trigger();
    EXPECT_EQ(boxes.boxes().size(), 1);
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(s(form()->txtKEN->text()), "B1");
    EXPECT_EQ(s(form()->txtKOM->text()), "Kommentar B1");
    EXPECT_EQ(s(main->stbMAIN->panelText(6)), "B1");
    EXPECT_TRUE(panelsShown());
    EXPECT_FALSE(main->mnuDATEI->isEnabled());
    main->stbMAIN_PanelClick(9);

    // Several current rows (after a transfer): the picker keeps one.
    boxes.clear();
    db->execute(QStringLiteral("UPDATE E1 SET AKT=1"));
    whenShown<frmAUSWAHL>([](frmAUSWAHL* p) { p->cmdOK->click(); });
    main->mnuOEFFNEN->trigger();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(s(form()->txtKEN->text()), "B1");
    EXPECT_EQ(current(), QStringList{QStringLiteral("B1")});
}

// The picker's selection is moved by the user, never emptied: a click on
// the blank part of the list below the labels, Ctrl with a click or the
// space bar on the selected label leave it where it is, and "&Öffnen" then
// opens the data set shown selected. Before, Qt's list dropped the
// selection, OK made no data set current, and "&Öffnen" said "Es gibt
// keinen aktuellen Datensatz!" while the status bar still named it. A
// click on another label moves the selection there.
TEST_F(InputFormCommandsTest, ThePickersSelectionIsMovedButNeverEmptied)
{
    const struct {
        const char* name;
        std::function<void(QListWidget*)> act;
        const char* opened;
    } cases[] = {
        {"a click below the labels",
         [](QListWidget* l) {
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, l->viewport()->height() - 5));
         },
         "B1"},
        {"Ctrl and a click on the selected label",
         [](QListWidget* l) {
             QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               l->visualItemRect(l->item(1)).center());
         },
         "B1"},
        {"Ctrl and the space bar on the selected label",
         [](QListWidget* l) {
             l->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(l, Qt::Key_Space, Qt::ControlModifier);
         },
         "B1"},
        {"a click on another label",
         [](QListWidget* l) {
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
         },
         "A7"},
    };
    ASSERT_TRUE(start());
    const ConnectionPtr db = main->cnnX();
    addDataSetWithRows(db, 1, QStringLiteral("A7"), false);
    addDataSetWithRows(db, 2, QStringLiteral("B1"), true);
    main->DATENSATZANZEIGEN();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("UPDATE E1 SET AKT=(ID=2)"));
        boxes.clear();
        QStringList selected;
        whenShown<frmAUSWAHL>([&](frmAUSWAHL* p) {
            ASSERT_EQ(p->lstKEN->count(), 2);
            ASSERT_TRUE(p->lstKEN->item(1)->isSelected());
            c.act(p->lstKEN);
            for (const QListWidgetItem* item : p->lstKEN->selectedItems())
                selected << item->text();
            p->cmdOK->click();
        });
        main->mnuOEFFNEN->trigger();
        EXPECT_EQ(selected, QStringList{QString::fromUtf8(c.opened)});
        EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
        ASSERT_TRUE(formOpen());
        EXPECT_EQ(s(form()->txtKEN->text()), c.opened);
        EXPECT_EQ(current(), QStringList{QString::fromUtf8(c.opened)});
        EXPECT_EQ(s(main->stbMAIN->panelText(6)), c.opened);
        main->stbMAIN_PanelClick(9);
        ASSERT_FALSE(formOpen());
    }
}

}  // namespace

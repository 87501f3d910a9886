// The program on an ordinary German desktop: LANG=de_DE.UTF-8 gives the
// desk its decimal comma and, through QApplication, the C library's numeric
// locale as well. The user's steps with the demo project keep every decimal
// that is typed or stored.

#include "ShellFixture.h"

#include "DemoProject.h"
#include "GridWidget.h"
#include "ProcessLocale.h"
#include "Recordset.h"
#include "frmEXPIMP.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Turns a QString into a std::string so that gtest's << can print the texts of boxes and cells in
// a failure message.
std::string s(const QString& q) { return q.toStdString(); }

class GermanDeskTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useDeveloperMode();
        // The German locale is set up after the base fixture's SetUp. If it is not generated on
        // the machine, the next assertion stops the test with a hint on how to install it.
        german = std::make_unique<ProcessLocale>("de_DE.UTF-8");
        ASSERT_TRUE(german->available()) << "de_DE.UTF-8 is not generated; run tools/setup.sh";
        // Checks that the locale really gives the decimal comma that every expected text below
        // ("9,3", "17,50") relies on.
        ASSERT_EQ(locale.decimalPoint(), QStringLiteral(","));
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        // The locale is undone only after the base fixture's TearDown, so the program is torn down
        // under the same locale it ran in.
        german.reset();
    }

    // The demo project's three walls (Kragwand 1, Verschub 2, Baugrube 3,
    // the current one) in a project database.
    static void demoProject(const QString& databaseFile)
    {
        // Writes the demo walls into the existing file and closes it before the program starts, so
        // the start reads committed data.
        auto db = Connection::openExisting(databaseFile);
        demo::writeExamples(db);
        db->close();
    }

    // Runs the queued events, such as a triggered action or a click, before the test looks at
    // their result.
    void settle() { QCoreApplication::processEvents(); }

    // "&Öffnen" with the picker's entry of this label.
    void open(const QString& label)
    {
        pick(label);
        main->mnuOEFFNEN->trigger();
        settle();
    }
    // The status button "OK"; an existing label is overwritten.
    void pressOk(bool overwrite)
    {
        // The question whether to overwrite an existing label comes up while saving, so its Yes
        // answer has to be queued before the click.
        if (overwrite)
            boxes.answer(vb::Yes);
        main->stbMAIN_PanelClick(8);
        settle();
    }
    void clickTab(int tab)
    {
        QTabBar* bar = form()->SSTab->tabBar();
        // Clicks the centre of the tab's rectangle, so the tab bar handles it as a mouse press
        // rather than as an index set from code.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
    }
    // Types a value into a cell of grid i as a user does: a click, the
    // first character opens the editor, Enter commits.
    void typeInto(int i, int row, int col, const QString& text)
    {
        GridWidget* g = form()->msgFLX[i];
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
        settle();
        // Each key goes to the focused widget. After the first character, that is the editor the
        // grid opened.
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    Variant stored(const QString& sql) { return main->cnnX()->scalar(sql); }
    int idOf(const QString& label)
    {
        // The label is bound as a parameter. The tests check that the result is greater than 0
        // before they use it as an ID.
        return main->cnnX()->scalar(QStringLiteral("SELECT ID FROM E1 WHERE KEN=?"), {Variant(label)}).toInt32();
    }

    std::unique_ptr<ProcessLocale> german;
};

TEST_F(GermanDeskTest, ANewDataSetKeepsTheFormsDecimalDefaults)
{
    ASSERT_TRUE(start());
    main->mnuNEU->trigger();
    ASSERT_NE(form(), nullptr);
    form()->txtKEN->setText(QStringLiteral("NEU"));
    pressOk(false);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    const int id = idOf(QStringLiteral("NEU"));
    ASSERT_GT(id, 0);
    // With no box shown, the new row's EPS must hold the form's default of 0.01.
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT EPS FROM E2 WHERE ID=%1").arg(id)).toSingle(), 0.01f);
}

TEST_F(GermanDeskTest, AnOpenedWallIsSavedUnchanged)
{
    demoProject(projectDatabase());
    ASSERT_TRUE(start());
    open(QStringLiteral("Kragwand"));
    ASSERT_NE(form(), nullptr);
    // The stored 9.3 is shown with the desk's decimal comma.
    EXPECT_EQ(s(form()->txtL->text()), "9,3");
    pressOk(true);
    // Exactly one box, the overwrite question. text(1) prints any second box.
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));  // only the question to overwrite
    EXPECT_FALSE(formOpen());
    // Saving reads the form's "9,3" back as 9.3. DEZMAX and EPS check the form's other decimals.
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT L FROM E2 WHERE ID=1")).toSingle(), 9.3f);
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT DEZMAX FROM E2 WHERE ID=1")).toSingle(), 0.1f);
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT EPS FROM E2 WHERE ID=1")).toSingle(), 0.0001f);
}

TEST_F(GermanDeskTest, TheSoilGridKeepsTypedAndStoredDecimals)
{
    demoProject(projectDatabase());
    {
        auto db = Connection::openExisting(projectDatabase());
        // The SQL literals use points. They set the stored values whose display the grid checks
        // below.
        db->execute(QStringLiteral("UPDATE E5 SET PH=32.5, KAGA=0.26, GAU=9.5, KAC=-1.2 WHERE ID=3"));
        db->close();
    }
    ASSERT_TRUE(start());
    open(QStringLiteral("Baugrube"));
    ASSERT_NE(form(), nullptr);
    clickTab(1);
    GridWidget* soils = form()->msgFLX[0];
    const int row = soils->FixedRows();
    // Columns: number, γo, γu, c, φ, Kaγ, Kav, Kac, ...
    EXPECT_EQ(s(soils->TextMatrix(row, 2)), "9,50");
    EXPECT_EQ(s(soils->TextMatrix(row, 4)), "32,50");
    EXPECT_EQ(s(soils->TextMatrix(row, 5)), "0,260");
    EXPECT_EQ(s(soils->TextMatrix(row, 7)), "-1,200");
    // Column 1 (γo) is stored as GAO. The typed "17,5" must be shown as "17,50" and saved as 17.5.
    typeInto(0, row, 1, QStringLiteral("17,5"));
    EXPECT_EQ(s(soils->TextMatrix(row, 1)), "17,50");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    pressOk(true);
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
    // The values are read in SELECT order: GAO, GAU, PH, KAGA, KAC.
    Recordset rs = Recordset::open(main->cnnX(), QStringLiteral("SELECT GAO, GAU, PH, KAGA, KAC FROM E5 WHERE ID=3"));
    ASSERT_FALSE(rs.eof());
    EXPECT_FLOAT_EQ(rs.value(0).toSingle(), 17.5f);
    EXPECT_FLOAT_EQ(rs.value(1).toSingle(), 9.5f);
    EXPECT_FLOAT_EQ(rs.value(2).toSingle(), 32.5f);
    EXPECT_FLOAT_EQ(rs.value(3).toSingle(), 0.26f);
    EXPECT_FLOAT_EQ(rs.value(4).toSingle(), -1.2f);
}

TEST_F(GermanDeskTest, ATransferredDataSetOpens)
{
    // A second project folder holding a copy of the test database with the demo walls. It is the
    // transfer's source.
    const QString otherFolder = projectsFolder + QStringLiteral("/TE0001.00");
    QDir().mkpath(otherFolder);
    copyFile(testData(QStringLiteral("TRAVENNA.mdb")), otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    demoProject(otherFolder + QStringLiteral("/TRAVENNA.mdb"));
    ASSERT_TRUE(start());

    // The dialog is modal, so trigger() blocks. A zero timer runs the dialog's steps inside its
    // event loop: the lambda picks the folder, selects only the entries starting with "Baugrube",
    // imports them and closes the dialog.
    QTimer::singleShot(0, [otherFolder] {
        auto* d = qobject_cast<frmEXPIMP*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->dirEXP_Change(otherFolder);
        for (int i = 0; i < d->lstEXP->count(); ++i)
            d->lstEXP->item(i)->setSelected(d->lstEXP->item(i)->text().startsWith(QLatin1String("Baugrube")));
        d->cmdIMP->click();
        d->cmdSCHLIESSEN->click();
    });
    main->mnuEXPIMP->trigger();
    settle();
    const int id = idOf(QStringLiteral("Baugrube"));
    ASSERT_GT(id, 0);
    // The imported wall's Z of 2.5 must arrive unchanged.
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT Z FROM E3 WHERE ID=%1").arg(id)).toSingle(), 2.5f);

    // AKT takes the comparison's value, 1 for the imported row and 0 for every other, so the
    // imported row becomes the only current data set.
    main->cnnX()->execute(QStringLiteral("UPDATE E1 SET AKT=(ID=%1)").arg(id));
    open(QStringLiteral("Baugrube"));
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << s(text(0));
    clickTab(4);
    // Supports of the displacement-dependent method: step, number, support, z, ...
    GridWidget* supports = form()->msgFLX[5];
    // Column 3 (z) of the first row that is not fixed shows 2.5 as "2,50".
    EXPECT_EQ(s(supports->TextMatrix(supports->FixedRows(), 3)), "2,50");
    pressOk(true);
    ASSERT_EQ(boxes.boxes().size(), 1) << s(text(1));
    // Saving must leave Z at 2.5.
    EXPECT_FLOAT_EQ(stored(QStringLiteral("SELECT Z FROM E3 WHERE ID=%1").arg(id)).toSingle(), 2.5f);
}

}  // namespace

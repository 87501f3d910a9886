// One click on a status button is one command, whatever the user did just
// before: a cell of the input form's grid edited and committed with Enter,
// or a message box answered with the mouse. The clicks are presses and
// releases of the mouse on the status bar, and the press effect's pause runs
// the event loop as in the program.

#include "ShellFixture.h"

#include "DemoProject.h"
#include "EventPump.h"
#include "GridWidget.h"
#include "QtMessageService.h"
#include "StatusPanelBar.h"
#include "WhenModalShown.h"
#include "mdiEINGABE.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class StatusButtonClickTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useDeveloperMode();
        auto db = Connection::openExisting(projectDatabase());
        demo::writeExamples(db);
        db->close();
    }

    // The program with the press effect's real pause, the demo project's
    // wall "Baugrube" in the input form.
    void openBaugrube()
    {
        ShellEnvironment env = environment();
        env.pause = [](int milliseconds) { events::pause(milliseconds); };
        main = std::make_unique<frmMAIN>(env);
        ASSERT_TRUE(main->load());
        pick(QStringLiteral("Baugrube"));
        main->mnuOEFFNEN->trigger();
        settle();
        ASSERT_NE(form(), nullptr);
    }
    static void settle() { QCoreApplication::processEvents(); }

    void clickPanel(int index)
    {
        QLabel* panel = main->stbMAIN->panelWidget(index);
        ASSERT_TRUE(panel->isVisible()) << index;
        QTest::mousePress(panel, Qt::LeftButton, {}, panel->rect().center());
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->rect().center());
        settle();
    }

    // The unit weight of the first soil typed as a user does: a click on the
    // tab and on the cell, the characters, Enter.
    void typeUnitWeight(const QString& typed)
    {
        QTabBar* tabs = form()->SSTab->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        settle();
        GridWidget* g = form()->msgFLX[0];
        const QRect cell = g->cellRect(g->FixedRows(), g->FixedCols());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        for (QChar ch : typed)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), g) << "the edit is committed";
        ASSERT_TRUE(g->TextMatrix(g->FixedRows(), g->FixedCols()).startsWith(typed));
    }

    float storedUnitWeight()
    {
        return main->cnnX()
            ->scalar(QStringLiteral("SELECT E5.GAO FROM E5 JOIN E1 ON E1.ID = E5.ID WHERE E1.KEN = 'Baugrube' "
                                    "ORDER BY E5.BNR"))
            .toSingle();
    }
};

TEST_F(StatusButtonClickTest, OneClickOnOkSavesAfterAGridEditCommittedWithEnter)
{
    openBaugrube();
    typeUnitWeight(QStringLiteral("21"));
    boxes.answer(vb::Yes);  // overwrite Baugrube
    clickPanel(8);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(formOpen());
    EXPECT_FLOAT_EQ(storedUnitWeight(), 21.0f);
    EXPECT_FALSE(main->stbMAIN->isPanelVisible(8));
    EXPECT_EQ(main->stbMAIN->bevel(8), StatusPanelBar::Bevel::Raised);
}

TEST_F(StatusButtonClickTest, OneClickOnOkActsAfterAMessageBoxAnsweredWithTheMouse)
{
    openBaugrube();
    typeUnitWeight(QStringLiteral("22"));
    // The overwrite questions as the desktop shows them, each answered
    // with a click on its button: No first, then Yes.
    QStringList asked;
    {
        QtMessageService real;
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            whenModalShown([&asked, answer](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                asked << box->text();
                QAbstractButton* button = box->button(answer);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            });
            clickPanel(8);
        }
    }
    MessageService::install(&boxes);
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("Soll der vorhandene Datensatz Baugrube überschrieben werden?")));
    EXPECT_FALSE(formOpen());
    EXPECT_FLOAT_EQ(storedUnitWeight(), 22.0f);
}

}  // namespace

// A press on an empty table with the X server's own mouse, and keys typed
// after it: the table is disabled, so Qt gives the press to no control, and
// the keys went on to the box the focus had been left in ("BG7" in the label
// became "BG71,8"). They must change no box.

#include "RealInput.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class EmptyTableRealInputTest : public RealInputTest {};

TEST_F(EmptyTableRealInputTest, KeysAfterAPressOnTheEmptySoilGridChangeNoBox)
{
    ASSERT_NO_FATAL_FAILURE(newDataSet(QStringLiteral("bg7")));
    mdiEINGABE* f = form();
    QLineEdit* label = f->txtKEN;

    QTabBar* tabs = f->SSTab->tabBar();
    ASSERT_NO_FATAL_FAILURE(click(tabs, tabs->tabRect(1).center()));
    ASSERT_TRUE(waitFor([tabs] { return tabs->currentIndex() == 1; }));
    GridWidget* g = soilGrid();
    ASSERT_FALSE(g->Enabled()) << "a new data set has no soils";
    ASSERT_NO_FATAL_FAILURE(click(g->viewport(), g->cellRect(g->FixedRows(), g->FixedCols()).center()));
    input.type(QStringLiteral("1,8"));

    // The comment box takes a character after them: once it has it, the
    // keys before it have been delivered.
    QLineEdit* comment = f->txtKOM;
    ASSERT_NO_FATAL_FAILURE(click(comment, comment->rect().center()));
    ASSERT_TRUE(waitFor([comment] { return comment->hasFocus(); }));
    input.type(QStringLiteral("x"));
    ASSERT_TRUE(waitFor([comment] { return comment->text() == QLatin1String("x"); }));

    EXPECT_EQ(s(label->text()), "bg7");
    for (int c = 0; c < g->Cols(); ++c)
        EXPECT_EQ(s(g->TextMatrix(g->FixedRows(), c)), "") << "column " << c;
    EXPECT_FALSE(g->Enabled());
}

}  // namespace

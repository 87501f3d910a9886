// The tabs and controls that a method offers, the fixity switch, the support
// count and the section option; the English captions; the column models of
// the grids.
#include "CaptionStrip.h"
#include "FormRig.h"
#include "clsFLX.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

class Tabs : public FormTest {
protected:
    void SetUp() override
    {
        load();
        fill(form->txtKEN, "A");
        leave();
    }
    QList<bool> available() const
    {
        QList<bool> out;
        for (int t = 0; t < mdiEINGABE::TabCount; ++t)
            out << form->SSTab->isTabEnabled(t);
        return out;
    }
    static bool grey(const QLineEdit* box)
    {
        return box->palette().color(QPalette::Base) == GridWidget::colour(syscolour::ButtonFace);
    }
};

struct MethodCase {
    int method;
    QList<bool> tabs;  // tabs 0 to 9
    bool fixityShown, prestressShown, waterLevelsShown, timeStepsGrey;
};

TEST_F(Tabs, EachMethodOffersItsTabsAndControls)
{
    const MethodCase cases[] = {
        {0, {true, false, true, true, true, true, false, false, true, true}, true, false, false, true},
        {1, {true, true, false, true, false, false, true, false, true, false}, false, false, true, false},
        {2, {true, true, false, true, true, true, false, true, true, true}, false, true, false, true},
    };
    for (const MethodCase& c : cases) {
        chooseMethod(c.method);
        SCOPED_TRACE(c.method);
        EXPECT_EQ(available(), c.tabs);
        EXPECT_EQ(form->fraKA->isVisibleTo(form.get()), c.fixityShown);
        EXPECT_EQ(form->fraREITER0[2]->isVisibleTo(form.get()), c.prestressShown);
        EXPECT_EQ(form->fraREITER0[3]->isVisibleTo(form.get()), c.waterLevelsShown);
        EXPECT_TRUE(form->txtITV->isEnabled());
        EXPECT_EQ(grey(form->txtITV), c.timeStepsGrey);
        EXPECT_EQ(form->lblL->text(), "Wandlänge [m]");
    }

    // The support tab shows the frame of the method's grid in one place, and
    // the tolerance the caption of the method.
    chooseMethod(0);
    clickTab(4);
    EXPECT_TRUE(form->fraREITER5[0]->isVisible());
    EXPECT_FALSE(form->fraREITER5[1]->isVisible());
    clickTab(0);
    chooseMethod(2);
    clickTab(4);
    EXPECT_FALSE(form->fraREITER5[0]->isVisible());
    EXPECT_TRUE(form->fraREITER5[1]->isVisible());
    EXPECT_EQ(form->fraREITER5[1]->pos(), form->fraREITER5[0]->pos());
    clickTab(7);
    EXPECT_EQ(form->lblEPS->text(), "relative Interationsgenauigkeit [1] für den Erddruck");
    expectAllAnswered();
}

TEST_F(Tabs, TheFixitySwitchOfMethodZero)
{
    EXPECT_TRUE(form->cboBVERF->isEnabled()) << "a new data set's method can be chosen";
    EXPECT_EQ(form->cboBVERF->currentIndex(), 0);
    EXPECT_EQ(form->txtITV->text(), "1");
    EXPECT_FALSE(form->SSTab->isTabEnabled(7));
    EXPECT_FALSE(form->txtKA->isEnabled());
    EXPECT_TRUE(grey(form->txtKA));

    click(form->chkKA);
    EXPECT_EQ(form->txtKA->text(), "1");
    EXPECT_TRUE(form->txtKA->isEnabled());
    EXPECT_FALSE(grey(form->txtKA));
    EXPECT_TRUE(form->SSTab->isTabEnabled(7));
    EXPECT_EQ(form->lblL->text(), "1. Annahme der Wandlänge [m]");
    clickTab(7);
    EXPECT_EQ(form->lblEPS->text(), "Iterationsgenauigkeit [m] für die Wandlänge");
    clickTab(0);

    // With fixity a typed number of time steps stays; without, it is 1.
    fill(form->txtITV, "4");
    clickTab(3);
    clickTab(0);
    EXPECT_EQ(form->txtITV->text(), "4");
    // The way the wall-length message gives a free wall to more steps: a
    // larger NMAX typed while ticked stays when the tick goes.
    clickTab(7);
    fill(form->txtNMAX, "25");
    clickTab(0);
    click(form->chkKA);
    EXPECT_EQ(form->txtKA->text(), "");
    EXPECT_FALSE(form->SSTab->isTabEnabled(7));
    EXPECT_EQ(form->txtNMAX->text(), "25");
    clickTab(3);
    clickTab(0);
    EXPECT_EQ(form->txtITV->text(), "1");
}

TEST_F(Tabs, SupportCountAndSectionOption)
{
    auto adaptable = [&] {
        bool labels = true;
        for (QLabel* l : form->lblDEZMAX)
            labels = labels && l->isEnabled();
        EXPECT_EQ(labels, form->optSTPA[1]->isEnabled());
        return form->optSTPA[1]->isEnabled();
    };
    EXPECT_TRUE(adaptable()) << "an empty support grid";
    EXPECT_TRUE(form->txtIT->isEnabled());
    EXPECT_FALSE(form->txtDEZMAX->isEnabled());

    click(form->optSTPA[1]);
    EXPECT_FALSE(form->txtIT->isEnabled());
    EXPECT_TRUE(grey(form->txtIT));
    EXPECT_TRUE(form->txtDEZMAX->isEnabled());

    typeRows(8, 4, {{"", "", "3"}});
    clickTab(0);
    EXPECT_TRUE(adaptable()) << "one support";
    clickTab(4);
    // Two supports cannot go with strips adapted to the pressures: the tab's
    // normalisation after the new row resets the option once, with its
    // message.
    boxes.answer(vb::OK);
    click(form->cmdH[8]);
    clickTab(0);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(text(0), "Anpassung der Streifenteilung an die Verteilung nicht möglich!");
    EXPECT_EQ(title(0), "TRAVENNA");
    EXPECT_TRUE(form->optSTPA[0]->isChecked());
    clickTab(0);
    EXPECT_FALSE(adaptable()) << "two supports";
    EXPECT_TRUE(form->txtIT->isEnabled());

    chooseMethod(2);
    EXPECT_FALSE(adaptable());
    EXPECT_FALSE(form->txtDEZMAX->isEnabled());
}

TEST_F(Tabs, EnglishCaptionsAreExactlyTheListedOnes)
{
    form.reset();
    load(1);
    QStringList tabs;
    for (int t = 0; t < mdiEINGABE::TabCount; ++t)
        tabs << form->SSTab->tabText(t);
    EXPECT_EQ(tabs, QStringList({"general data", "soil parameter", "earth pressure", "soil layer", "strut/anchor",
                                 "water pressure", "displacement", "preset calculation", "loading",
                                 "loadings at the edge of wall"}));
    EXPECT_EQ(form->lblKEN->text(), "File");
    EXPECT_EQ(form->lblKOM->text(), "comment");
    EXPECT_EQ(form->fraREITER0[0]->title(), "calculation method");
    EXPECT_EQ(form->fraREITER0[1]->title(), "Wandabschnitte");
    EXPECT_EQ(form->fraREITER2->title(), "Linke Seite, K = 1, negativ");
    for (int i = 0; i < mdiEINGABE::GridCount; ++i) {
        EXPECT_EQ(form->cmdH[i]->text(), "Insert row");
        EXPECT_EQ(form->cmdW[i]->text(), "Remove row");
        EXPECT_EQ(form->cmdK[i]->text(), "Copy");
        EXPECT_EQ(form->cmdE[i]->text(), "Paste");
    }
    EXPECT_EQ(form->cboBVERF->count(), 3);
    EXPECT_EQ(form->cboBVERF->itemText(2), "displace depending loadings");
    EXPECT_EQ(form->cboBVERF->currentText(), "preset loadings");
    EXPECT_EQ(form->FLX(0).ELST1().at(4).toString(), "{g,1}f") << "grid headers stay German";
    // The unit weights in the unit the calculation takes them in, in both
    // languages (a caption in g/cm³ had 1.9 typed for 19 kN/m³).
    for (int col : {1, 2})
        EXPECT_EQ(form->FLX(0).ELST2().at(col).toString(), "[kN/m³]") << col;
    EXPECT_EQ(form->FLX(3).ELSTTT().at(3).toString(), "Z-Koordinate");

    form.reset();
    load(3);
    EXPECT_EQ(form->cmdH[1]->text(), "Zeilen einfügen");
    EXPECT_EQ(form->cmdH[3]->text(), "Zeile einfügen");
    EXPECT_EQ(form->SSTab->tabText(2), "Erddruck");
    for (int col : {1, 2})
        EXPECT_EQ(form->FLX(0).ELST2().at(col).toString(), "[kN/m³]") << col;
}

// What the column models let through: a value typed into a cell and
// committed with Enter is kept or refused with the grid's range message.
struct CellCase {
    int grid, tab, method, col;
    const char* typed;
    bool refused;
};

TEST_F(Tabs, ColumnBoundsOfTheGrids)
{
    const CellCase cases[] = {
        {0, 1, 1, 5, "-31", true},  {0, 1, 1, 5, "31", true},
        {0, 1, 1, 5, "0", false},   {0, 1, 1, 12, "-5", false}, {0, 1, 1, 13, "500", false},
        {0, 1, 1, 16, "1001", true}, {0, 1, 1, 15, "-1", true},
        {1, 2, 0, 4, "5", true},    {2, 2, 0, 4, "-5", true},   {1, 2, 0, 3, "-50", false},
        {2, 2, 0, 3, "-50", false}, {1, 2, 0, 2, "31", true},
        {3, 3, 2, 3, "31", true},   {4, 3, 2, 3, "31", true},   {6, 5, 2, 2, "31", false},
        {7, 5, 2, 2, "101", true},  {6, 5, 2, 3, "5", true},    {7, 5, 2, 3, "-5", true},
        {5, 4, 2, 7, "1", true},    {5, 4, 2, 8, "-10001", true}, {5, 4, 2, 7, "-10000", false},
        {8, 4, 0, 3, "-7", false},  {9, 8, 2, 1, "-99999", false}, {11, 9, 2, 4, "123456", false},
        {6, 5, 2, 1, "-3", false},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("grid %1 column %2: %3").arg(c.grid).arg(c.col).arg(c.typed).toStdString());
        chooseMethod(c.method);
        clickTab(c.tab);
        GridWidget* g = form->msgFLX[c.grid];
        if (!g->Enabled())
            click(form->cmdH[c.grid]);
        clickCell(g, 1, c.col);
        if (c.refused)
            boxes.answer(vb::OK);
        type(c.typed);
        key(Qt::Key_Return);
        if (c.refused) {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_TRUE(text(0).startsWith("Zahlenwert außerhalb der vorgegeben Schranken:")) << text(0).toStdString();
            // The editor stays open with the refused text until it is typed over.
            key(Qt::Key_A, Qt::ControlModifier);
            type("0");
            key(Qt::Key_Return);
        } else {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        }
        boxes.clear();
        clickTab(0);
    }

    // The list column of the supports and two tooltips.
    EXPECT_EQ(form->FLX(5).ELCBO(4), LooseValue::texts({"nicht vorh.", "u und K", "P und K", "nur K", "nur u", "nur P"}));
    EXPECT_EQ(form->FLX(11).ELSTTT().at(1).toString(), "[kN/m]");
    EXPECT_EQ(form->FLX(0).ELSTTT().at(13).toString(), "Exponent für die Mobilisierungsfunktion passiver  Erddruck");
}

// Every control lies inside its tab, with the sibling import frames shown
// and the frames of method 2; each tab is written as a picture into the
// build folder for a look.
TEST_F(Tabs, ControlsLieInsideTheirTabs)
{
    db.createSibling(Schema::File::Kolpa);
    db.createSibling(Schema::File::Mirelo);
    form.reset();
    load();
    fill(form->txtKEN, "A");
    chooseMethod(2);
    for (int t = 0; t < mdiEINGABE::TabCount; ++t) {
        form->SSTab->setCurrentIndex(t);
        settle();
        QWidget* page = form->fraREITER[t];
        for (QWidget* w : page->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<GridWidget*>(w)
                                 || qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w);
            if (w->isHidden() || !control)
                continue;
            if (std::find(form->txtFLX.begin(), form->txtFLX.end(), w) != form->txtFLX.end())
                continue;  // the overlay editors lie where a cell is edited
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            EXPECT_TRUE(page->rect().contains(r)) << "tab " << t << ": " << w->objectName().toStdString();
        }
        form->grab().save(QStringLiteral("form_tab%1.png").arg(t));
    }
}

}  // namespace

// The diagram dialog of the pressure diagram: what it shows of the stored
// choices, which elements it offers at a time step, what OK stores and which
// loaded pages it redraws.

#include "DialogFixture.h"

#include "CheckBoxAdapter.h"
#include "ComboBoxAdapter.h"
#include "frmKONTEXT11.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Each helper inserts rows for data set ID 1. The tests seed all rows before constructing the
// dialog, which reads them while loading.
class DiagramDialogTest : public DialogTest {
protected:
    // The defaults give method 2, and with IZ 3 the time-step list has four entries, 0 to 3, as
    // the first test checks. BO holds the seven stored ticks, one per chkBO box.
    struct General {
        int BVERF = 2;
        int IZ = 3;
        Variant BO[7] = {1, 1, 1, 1, 1, 1, 1};
    };
    void general(const General& g)
    {
        // BO0 to BO6 are written in the same order as chkBO, so BO[i] is the stored tick of
        // chkBO[i].
        db.insert(QStringLiteral("E2"), {{"ID", 1}, {"BVERF", g.BVERF}, {"IZ", g.IZ}, {"BO0", g.BO[0]},
                                         {"BO1", g.BO[1]}, {"BO2", g.BO[2]}, {"BO3", g.BO[3]}, {"BO4", g.BO[4]},
                                         {"BO5", g.BO[5]}, {"BO6", g.BO[6]}});
    }
    void choices(int AKTIZ, bool BOA3, int BOA4)
    {
        // AKTIZ is the chosen time step. BOA3 true goes with optBOA3[0], and BOA4 1 goes with
        // optBOA4[1], the preset scaling.
        db.insert(QStringLiteral("A1"), {{"ID", 1}, {"AKTIZ", AKTIZ}, {"BOA3", BOA3}, {"BOA4", BOA4}});
    }
    // Two layer rows of a side from a time step on (ground and one boundary).
    void layers(int I0, int K)
    {
        // A ground row at depth 0 and a boundary row at 4 m, both with the time step and side
        // given.
        db.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", 0}, {"BNR", 1}, {"Z", 0.0}});
        db.insert(QStringLiteral("E4"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", 1}, {"BNR", 2}, {"Z", 4.0}});
    }
    void waterRows(int I0, int K, int rows)
    {
        // A side needs at least two ordinates at a step before water is offered; a single row does
        // not count.
        for (int i = 0; i < rows; ++i)
            db.insert(QStringLiteral("E7"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"I1", i}, {"Z", 2.0 + i}, {"W", 10.0 * i}});
    }
    void surcharge(int I0, int K, double SP)
    {
        // P and SP both take the same value.
        db.insert(QStringLiteral("E9"), {{"ID", 1}, {"I0", I0}, {"K", K}, {"P", SP}, {"SP", SP}});
    }
    void support(int I0, int K, int UPK)
    {
        // I1 and K both take K, so the support number and the side share one argument.
        db.insert(QStringLiteral("E3"), {{"ID", 1}, {"I0", I0}, {"I1", K}, {"K", K}, {"UPK", UPK}, {"Z", 3.0}});
    }
    static QString ticks(const frmKONTEXT11& d)
    {
        QString s;
        // Encodes each box in chkBO order: 'x' enabled and ticked, 'o' enabled and unticked, '-'
        // disabled.
        for (QCheckBox* c : d.chkBO)
            s += c->isEnabled() ? (c->isChecked() ? QLatin1Char('x') : QLatin1Char('o')) : QLatin1Char('-');
        return s;
    }
};

TEST_F(DiagramDialogTest, LoadsTheStoredChoicesOfPageOne)
{
    // Ticks 0110110 with every element present give "oxxoxxo"; nothing is disabled at step 2.
    general({2, 3, {0, 1, 1, 0, 1, 1, 0}});
    choices(2, true, 1);
    layers(0, 1);
    waterRows(0, 2, 2);
    surcharge(1, 1, 10);
    support(0, 1, 3);
    // This G0 row holds only XMIN, which the dialog must find in its minimum list.
    db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", 11}, {"XMIN", -250.0}});
    frmKONTEXT11 d(load("mdiSEITE1"));

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kontextmenü Diagramme"));
    EXPECT_TRUE(d.fromSystemPage());
    EXPECT_EQ(d.method(), 2);
    // Stored ticks stay while loading, where the element exists.
    EXPECT_EQ(ticks(d), QStringLiteral("oxxoxxo"));
    // IZ 3 gives the four entries 0 to 3.
    EXPECT_EQ(d.AKTIZ().ListCount(), 4);
    EXPECT_EQ(d.cboAKTIZ->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(d.optBOA3[0]->isChecked());
    EXPECT_TRUE(d.optBOA3[1]->isEnabled());
    EXPECT_TRUE(d.optBOA4[1]->isChecked());
    EXPECT_FALSE(d.fraVOR->isHidden());
    EXPECT_FALSE(d.fraZNR->isHidden());
    EXPECT_FALSE(d.optBOA3[0]->isHidden());
    EXPECT_TRUE(d.SSTab->isTabEnabled(1));
    EXPECT_EQ(d.SSTab->currentIndex(), 0);
    // The thirteenth entry.
    EXPECT_EQ(d.XMIN().ListIndex(), 12);
    EXPECT_EQ(d.cboXMIN->currentText(), QStringLiteral("-250"));

    // "automatisch" hides the preset frame.
    d.optBOA4[0]->setChecked(true);
    // Choosing "automatisch" hides the preset frame, and choosing the preset shows it again.
    EXPECT_TRUE(d.fraVOR->isHidden());
    d.optBOA4[1]->setChecked(true);
    EXPECT_FALSE(d.fraVOR->isHidden());
}

TEST_F(DiagramDialogTest, ElementsOfferedAtTheChosenTimeStep)
{
    // Layers on the left from step 1, water on the right from step 2 (two
    // ordinates), a surcharge from step 3, support 1 removed in step 2 and
    // support 2 from step 2.
    general({2, 3, {0, 0, 0, 0, 0, 0, 0}});
    // Stored step 0 with all ticks off, so the first check sees only what exists at step 0.
    choices(0, false, 0);
    layers(1, 1);
    waterRows(2, 2, 2);
    waterRows(1, 1, 1);  // one ordinate: no water-pressure distribution
    surcharge(3, 2, 5);
    support(0, 1, 3);
    support(2, 1, 0);
    support(2, 2, 1);
    frmKONTEXT11 d(load("mdiSEITE1"));
    // At step 0 only the support exists; loading never ticks.
    EXPECT_EQ(ticks(d), QStringLiteral("----" "-o" "o"));

    // Choosing a step ticks every element that exists at it and disables the rest, while chkBO[6]
    // stays enabled and unticked throughout. Reselecting step 0 ticks the support that loading had
    // left unticked: "-----x" differs from "-----o".
    const struct {
        int step;
        const char* ticks;
    } cases[] = {
        {1, "--xxxxo"},
        {2, "-x" "xxx" "x" "o"},
        {3, "xxxxxxo"},
        {0, "-----x" "o"},
    };
    for (const auto& c : cases) {
        d.chkBO[5]->setChecked(false);  // an element the engineer unticked comes back where it exists
        d.AKTIZ().setListIndex(c.step);
        EXPECT_EQ(ticks(d), QString::fromLatin1(c.ticks)) << "step " << c.step;
        // The chosen step follows the list index directly, since entry i is step i.
        EXPECT_EQ(d.chosenTimeStep(), c.step);
    }
}

TEST_F(DiagramDialogTest, TimeStepZeroShowsSumsOnly)
{
    // Only the method and IZ are given, so every BO tick defaults to 1.
    general({2, 2});
    choices(0, false, 0);
    frmKONTEXT11 d(load("mdiSEITE1"));
    EXPECT_TRUE(d.optBOA3[0]->isChecked());
    // At step 0 only the sums option can be chosen. Going back to step 0 after choosing
    // per-element output forces the sums option on again, and that is what OK stores.
    EXPECT_FALSE(d.optBOA3[1]->isEnabled());
    d.AKTIZ().setListIndex(1);
    EXPECT_TRUE(d.optBOA3[1]->isEnabled());
    d.optBOA3[1]->setChecked(true);
    d.AKTIZ().setListIndex(0);
    EXPECT_TRUE(d.optBOA3[0]->isChecked());
    d.cmdOK->click();
    EXPECT_TRUE(stored("A1", "BOA3").toBool());
    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 0);
}

TEST_F(DiagramDialogTest, AStoredTimeStepBeyondTheLastSelectsTheLast)
{
    general({2, 2});
    // AKTIZ 5 lies past the last step IZ 2, so the last entry "2" is selected and OK writes 2
    // back.
    choices(5, true, 0);
    frmKONTEXT11 d(load("mdiSEITE1"));
    EXPECT_EQ(d.cboAKTIZ->currentText(), QStringLiteral("2"));
    EXPECT_EQ(d.chosenTimeStep(), 2);
    d.cmdOK->click();
    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 2);
}

TEST_F(DiagramDialogTest, GivenDisplacementsOfferNoSupportsAndPresetScaling)
{
    // With method 1 the support box is disabled and unticked even though BO5 is stored as 1, and
    // OK writes 0. The stored BOA4 0 is shown as the preset scaling and stored as 1.
    general({1, 2, {1, 1, 1, 1, 1, 1, 1}});
    choices(0, false, 0);
    support(0, 0, 0);
    frmKONTEXT11 d(load("mdiSEITE1"));
    EXPECT_FALSE(d.chkBO[5]->isEnabled());
    EXPECT_FALSE(d.chkBO[5]->isChecked());
    EXPECT_TRUE(d.fraZNR->isHidden());
    EXPECT_TRUE(d.fraANP->isHidden());
    EXPECT_TRUE(d.optBOA4[1]->isChecked());
    EXPECT_FALSE(d.fraVOR->isHidden());
    d.cmdOK->click();
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
    EXPECT_EQ(stored("E2", "BO5").toInt32(), 0);
}

TEST_F(DiagramDialogTest, GivenDisplacementsGroundwaterAtDepthZeroIsALevel)
{
    // Variant() means no row is inserted; Variant::null() inserts a row whose Z is null. Depth 0
    // on either side counts as a level, while null or missing on both sides offers nothing.
    const struct {
        Variant left, right;  // Empty: no row
        bool offered;
    } cases[] = {
        {Variant(0.0), Variant(), true},
        {Variant(), Variant(0.0), true},
        {Variant::null(), Variant(3.5), true},
        {Variant::null(), Variant::null(), false},
        {Variant(), Variant(), false},
    };
    general({1, 0});
    choices(0, false, 0);
    for (const auto& c : cases) {
        // Clearing E10 on each pass keeps earlier cases from leaking into the next dialog.
        db.connection()->execute(QStringLiteral("DELETE FROM E10"));
        if (!c.left.isEmpty())
            db.insert(QStringLiteral("E10"), {{"ID", 1}, {"I0", 0}, {"K", 1}, {"Z", c.left}});
        if (!c.right.isEmpty())
            db.insert(QStringLiteral("E10"), {{"ID", 1}, {"I0", 0}, {"K", 2}, {"Z", c.right}});
        frmKONTEXT11 d(load("mdiSEITE1"));
        EXPECT_EQ(d.chkBO[1]->isEnabled(), c.offered) << c.left.displayText().toStdString() << " | "
                                                     << c.right.displayText().toStdString();
    }
}

TEST_F(DiagramDialogTest, GroundwaterOnEitherSideIsOffered)
{
    // With method 0, three rows on either side are enough, and the stored BO1 tick is kept.
    general({0, 0, {0, 1, 0, 0, 0, 0, 0}});
    choices(0, false, 0);
    for (int side : {1, 2}) {
        db.connection()->execute(QStringLiteral("DELETE FROM E7"));
        waterRows(0, side, 3);
        frmKONTEXT11 d(load("mdiSEITE1"));
        EXPECT_TRUE(d.chkBO[1]->isEnabled()) << side;
        EXPECT_TRUE(d.chkBO[1]->isChecked()) << side;
    }
}

TEST_F(DiagramDialogTest, ASupportExistingOnlyAtTheChosenStepOffersAnchorsAndKeepsTheStoredTick)
{
    // Support 2 exists from step 2 and support 1 is removed there, so only one support stands at
    // the stored step 2. That is enough to enable the box, but the stored tick 0 is not
    // overridden.
    general({2, 2, {0, 0, 0, 0, 0, 0, 0}});
    choices(2, true, 0);
    support(0, 1, 3);
    support(2, 1, 0);   // support 1 removed in step 2
    support(2, 2, 4);   // support 2 from step 2
    frmKONTEXT11 d(load("mdiSEITE1"));
    EXPECT_TRUE(d.chkBO[5]->isEnabled());
    EXPECT_FALSE(d.chkBO[5]->isChecked()) << "loading keeps the stored E2.BO5";
}

TEST_F(DiagramDialogTest, GivenLoadsOfferOnlyTheMinimumOnTheScalesTab)
{
    // With method 0 the scaling frame and the ZNR frame are hidden. OK stores the preset scaling 1
    // even though 0 was stored.
    general({0, 0});
    choices(0, false, 0);
    frmKONTEXT11 d(load("mdiSEITE1"));
    EXPECT_TRUE(d.fraANP->isHidden());
    EXPECT_FALSE(d.fraVOR->isHidden());
    EXPECT_TRUE(d.fraZNR->isHidden());
    d.cmdOK->click();
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
}

TEST_F(DiagramDialogTest, OkStoresEveryChoiceAndRedrawsEveryLoadedPageShowingThem)
{
    // At step 3 only the layers from step 0 exist, so BO0, BO1 and BO5 are stored as 0, BO2 to BO4
    // as 1, and BO6 as ticked.
    general({2, 3, {0, 0, 0, 0, 0, 0, 0}});
    choices(1, true, 1);
    layers(0, 1);
    RecordingPage* p1 = load("mdiSEITE1");
    RecordingPage* p2 = load("mdiSEITE2");
    RecordingPage* input = load("mdiESEITE1");  // page 3 not loaded: skipped
    frmKONTEXT11 d(p1);
    d.AKTIZ().setListIndex(3);
    d.optBOA3[1]->setChecked(true);
    d.optBOA4[0]->setChecked(true);
    d.XMIN().setListIndex(d.cboXMIN->findText(QStringLiteral("-80")));
    d.chkBO[6]->setChecked(true);
    d.cmdOK->click();

    // Choosing -80 writes a symmetric range, XMAX 80, and resets MX and MY to 0.
    EXPECT_EQ(view(11, "XMIN").toDouble(), -80);
    EXPECT_EQ(view(11, "XMAX").toDouble(), 80);
    EXPECT_EQ(view(11, "MX").toDouble(), 0);
    EXPECT_EQ(view(11, "MY").toDouble(), 0);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 0);
    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 3);
    EXPECT_FALSE(stored("A1", "BOA3").toBool());
    // The ticks of step 3: layers exist, the rest not; subdivisions as chosen.
    const char* expected = "0011101";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(stored("E2", QStringLiteral("BO%1").arg(i).toLatin1().constData()).toInt32(), expected[i] - '0') << i;

    // Figures are redrawn in the list's own order, not numerically: 13 comes after 16.
    EXPECT_EQ(p1->drawn.join(QLatin1Char(',')), QStringLiteral("11,12,14,15,16,13,17"));
    EXPECT_EQ(p2->drawn.join(QLatin1Char(',')), QStringLiteral("21,22,23,24,25,26"));
    // The input page is redrawn with all three of its figures, the same list
    // RedrawListsByPageAndMethod gives for it with method 1, even though its source dialog was
    // page one.
    EXPECT_EQ(input->drawn.join(QLatin1Char(',')), QStringLiteral("111,112,113"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DiagramDialogTest, RedrawListsByPageAndMethod)
{
    // The figure list depends on both the page and the method. A page with no entry for the
    // method, such as mdiSEITE4 with method 2, gives an empty list.
    const struct {
        const char* page;
        int method;
        const char* figures;
    } cases[] = {
        {"mdiSEITE1", 0, "11,12,14,15,16,13,17"}, {"mdiSEITE1", 1, "11,12,15,16,13"},
        {"mdiSEITE2", 0, "21,22,25"},             {"mdiSEITE2", 1, "21,25"},
        {"mdiSEITE3", 1, "31,32,33"},             {"mdiSEITE3", 2, "31,32,33,34"},
        {"mdiESEITE1", 0, "111,112"},             {"mdiESEITE1", 1, "111,112,113"},
        {"mdiSEITE4", 2, ""},
    };
    for (const auto& c : cases) {
        QStringList figures;
        for (int n : frmKONTEXT11::figuresToRedraw(QString::fromLatin1(c.page), c.method))
            figures << QString::number(n);
        EXPECT_EQ(figures.join(QLatin1Char(',')), QString::fromLatin1(c.figures)) << c.page << " " << c.method;
    }
}

TEST_F(DiagramDialogTest, FromTheInputGraphicsPageElementsAndTimeStepOnly)
{
    // Opened from the input graphics page, the dialog allows only elements and time step. The
    // scales tab is disabled, the output options are hidden, and the stored BOA4 goes back
    // unchanged.
    general({2, 2, {1, 0, 0, 0, 0, 0, 1}});
    choices(1, true, 1);
    surcharge(0, 1, 20);
    db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", 11}, {"XMIN", -30.0}, {"XMAX", 30.0}, {"MX", 1.5}});
    RecordingPage* input = load("mdiESEITE1");
    RecordingPage* p1 = load("mdiSEITE1");
    frmKONTEXT11 d(input);
    EXPECT_FALSE(d.fromSystemPage());
    EXPECT_FALSE(d.SSTab->isTabEnabled(1));
    EXPECT_EQ(d.SSTab->currentIndex(), 0);
    EXPECT_FALSE(d.fraZNR->isHidden());
    EXPECT_TRUE(d.optBOA3[0]->isHidden());
    EXPECT_TRUE(d.optBOA3[1]->isHidden());
    d.AKTIZ().setListIndex(2);
    d.cmdOK->click();

    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 2);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1) << "the stored scaling goes back unchanged";
    // XMIN stays at the stored -30 while MX is reset to 0, so row 11 is written anew with the kept
    // range.
    EXPECT_EQ(view(11, "XMIN").toDouble(), -30);
    EXPECT_EQ(view(11, "MX").toDouble(), 0) << "row 11 is rewritten";
    EXPECT_EQ(input->drawn.join(QLatin1Char(',')), QStringLiteral("111,112,113"));
    // The result page loaded meanwhile shows the same step.
    EXPECT_EQ(p1->drawn.join(QLatin1Char(',')), QStringLiteral("11,12,14,15,16,13,17"));
}

TEST_F(DiagramDialogTest, AStoredMinimumOfNoEntryNeverBecomesAnAxisOfNoWidth)
{
    // The stored XMIN selects the nearest list entry, and a tie goes to the earlier entry: -95
    // lies 5 from both -100 and -90 and picks -100. No row, 0 and -1 all select -1, so OK never
    // writes XMIN = XMAX = 0.
    general({2, 1});
    choices(1, true, 1);
    const struct {
        Variant xmin;  // Empty: no G0 row
        const char* selected;
    } cases[] = {
        {Variant(), "-1"},
        {Variant(0.0), "-1"},
        {Variant(-1.0), "-1"},
        {Variant(-5000.0), "-5000"},
        {Variant(-95.0), "-100"},  // equally near -100 and -90: the first
        {Variant(-123.0), "-100"},
    };
    for (const auto& c : cases) {
        // Each case starts without a G0 row, so only its own XMIN is seen.
        db.connection()->execute(QStringLiteral("DELETE FROM G0"));
        if (!c.xmin.isEmpty())
            db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", 11}, {"XMIN", c.xmin}});
        frmKONTEXT11 d(load("mdiSEITE1"));
        EXPECT_EQ(d.cboXMIN->currentText(), QString::fromLatin1(c.selected)) << c.xmin.displayText().toStdString();
        d.cmdOK->click();
        const double expected = QString::fromLatin1(c.selected).toDouble();
        EXPECT_EQ(view(11, "XMIN").toDouble(), expected);
        EXPECT_EQ(view(11, "XMAX").toDouble(), -expected);
    }
}

TEST_F(DiagramDialogTest, WithNoMinimumSelectedRowElevenKeepsItsRange)
{
    general({2, 1});
    choices(1, true, 1);
    db.insert(QStringLiteral("G0"), {{"ID", 1}, {"IDOBJEKT", 11}, {"XMIN", -30.0}, {"XMAX", 30.0}, {"MX", 1.5}});
    frmKONTEXT11 d(load("mdiSEITE1"));
    // Index -1 leaves no minimum selected. OK then keeps row 11 as stored, including MX 1.5, but
    // still stores the other choices.
    d.XMIN().setListIndex(-1);
    d.cmdOK->click();
    EXPECT_EQ(view(11, "XMIN").toDouble(), -30);
    EXPECT_EQ(view(11, "XMAX").toDouble(), 30);
    EXPECT_EQ(view(11, "MX").toDouble(), 1.5);
    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 1) << "the other choices are stored";
}

TEST_F(DiagramDialogTest, CancelStoresNothing)
{
    // Cancel writes nothing: A1 and E2 keep their seeded values, G0 gets no row, and no page is
    // redrawn.
    general({2, 2, {0, 0, 0, 0, 0, 0, 0}});
    choices(1, true, 1);
    RecordingPage* p1 = load("mdiSEITE1");
    frmKONTEXT11 d(p1);
    d.AKTIZ().setListIndex(2);
    d.chkBO[6]->setChecked(true);
    d.optBOA4[0]->setChecked(true);
    d.cmdABBRECHEN->click();
    EXPECT_EQ(stored("A1", "AKTIZ").toInt32(), 1);
    EXPECT_EQ(stored("A1", "BOA4").toInt32(), 1);
    EXPECT_EQ(stored("E2", "BO6").toInt32(), 0);
    EXPECT_TRUE(stored("G0", "XMIN").isEmpty());
    EXPECT_TRUE(p1->drawn.isEmpty());
}

}  // namespace

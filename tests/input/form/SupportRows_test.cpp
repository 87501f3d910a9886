// What "OK" does with the rows of the supports of the displacement-dependent
// method: every value typed into a row acts in the calculation, or the save
// is refused with the row, the column and where the value belongs. Before,
// a prestress typed into a row of time step 0 (which turns to "nur K") was
// stored and acted nowhere, and a row left without its kind was stored as
// "nicht vorh.", a support removed.
#include "FormRig.h"

#include <gtest/gtest.h>

namespace {

class SupportRows : public FormTest {
protected:
    // A new data set of the displacement-dependent method with these
    // support rows typed (step, -, support, z, kind, u, P, Ku(+), Ku(-)).
    void supports(const QList<QStringList>& rows, int16_t sprache = 3)
    {
        load(sprache);
        fill(form->txtKEN, "A");
        leave();
        chooseMethod(2);
        typeRows(5, 4, rows);
    }

    // "OK" refused with one box, titled "Datenfehler" ("Data error" on an
    // English desk): its text. Nothing is stored, and the refused cell is
    // the current one of the grid, in front.
    QString refused(int32_t row, int col)
    {
        boxes.clear();
        boxes.answer(vb::OK);
        EXPECT_FALSE(save(1));
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), ProgramSettings::current().SPRACHE == 1 ? "Data error" : "Datenfehler");
        EXPECT_EQ(db.count("E1"), 0);
        EXPECT_EQ(db.count("E3"), 0);
        EXPECT_EQ(form->SSTab->currentIndex(), 4);
        EXPECT_EQ(focus(), form->msgFLX[5]);
        EXPECT_EQ(form->msgFLX[5]->Row(), row);
        EXPECT_EQ(form->msgFLX[5]->Col(), col);
        return boxes.boxes().isEmpty() ? QString() : text(0);
    }
};

// A value in a column that the row's kind does not take. The values the
// kind takes are saved as typed.
TEST_F(SupportRows, AValueTheKindDoesNotTakeIsRefusedWithWhereItBelongs)
{
    const struct {
        const char* name;
        QStringList row;
        int col;
        const char* message;
    } cases[] = {
        {"a prestress in step 0, alone in the data set",
         {"0", "", "0", "3", "", "", "-100"},
         6,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 0, Stütze 0), Spalte „P [kN/m]“: Im Zeitschritt 0, dem "
         "Ruhezustand, ist jede Stütze „nur K“ und nimmt keine Last: der Wert -100.0 wirkte nirgends. Eine "
         "Vorspannung gehört in den Zeitschritt, in dem der Anker festgelegt wird, mit „P und K“."},
        {"a prestress in step 0 typed with P und K",
         {"0", "", "0", "3", "P und K", "", "-50", "-5000", "-5000"},
         6,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 0, Stütze 0), Spalte „P [kN/m]“: Im Zeitschritt 0, dem "
         "Ruhezustand, ist jede Stütze „nur K“ und nimmt keine Last: der Wert -50.0 wirkte nirgends. Eine "
         "Vorspannung gehört in den Zeitschritt, in dem der Anker festgelegt wird, mit „P und K“."},
        {"a displacement in step 0",
         {"0", "", "1", "4", "nur u", "0.01"},
         5,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 0, Stütze 1), Spalte „u [m]“: Im Zeitschritt 0, dem "
         "Ruhezustand, ist jede Stütze „nur K“ und bewegt sich nicht: der Wert 0.0100 wirkte nirgends. Eine "
         "vorgegebene Verschiebung gehört in den Zeitschritt, in dem sie aufgebracht wird, mit „u und K“ oder "
         "„nur u“."},
        {"a load on a spring without one",
         {"2", "", "0", "3", "nur K", "", "-30", "-5000", "-5000"},
         6,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 2, Stütze 0), Spalte „P [kN/m]“: Die Art „nur K“ nimmt keine "
         "Last: der Wert -30.0 wirkte nirgends. Eine vorgegebene Last gehört in eine Zeile mit „P und K“ oder „nur "
         "P“, eine Vorspannung in den Zeitschritt, in dem der Anker festgelegt wird."},
        {"a displacement on a loaded spring",
         {"1", "", "0", "3", "P und K", "0.005", "-30", "-5000", "-5000"},
         5,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 1, Stütze 0), Spalte „u [m]“: Die Art „P und K“ nimmt keine "
         "Verschiebung: der Wert 0.0050 wirkte nirgends. Eine vorgegebene Verschiebung gehört in eine Zeile mit „u "
         "und K“ oder „nur u“."},
        {"a stiffness on a held support",
         {"1", "", "0", "3", "nur u", "0.005", "", "", "-5000"},
         8,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 1, Stütze 0), Spalte „Ku(-) [kN/m²]“: Die Art „nur u“ hat "
         "keine Steifigkeit: der Wert -5000.0 wirkte nirgends. Eine Steifigkeit wirkt nur an einer federnden Stütze, "
         "in einer Zeile mit „P und K“ oder „nur K“. Mit „u und K“ hält die Stütze ihre vorgegebene Verschiebung; "
         "eine Steifigkeit wirkt dort nicht."},
        {"a load where the support is removed",
         {"3", "", "0", "3", "nicht vorh.", "", "-30"},
         6,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 3, Stütze 0), Spalte „P [kN/m]“: Die Art „nicht vorh.“ nimmt "
         "keine Last: der Wert -30.0 wirkte nirgends. Eine vorgegebene Last gehört in eine Zeile mit „P und K“ oder "
         "„nur P“, eine Vorspannung in den Zeitschritt, in dem der Anker festgelegt wird."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        supports({c.row});
        EXPECT_EQ(refused(1, c.col), QString::fromUtf8(c.message));
    }

    // Where each value belongs, it is saved: the prestress with "P und K" in
    // the step the anchor is locked off, the stiffness of step 0 (which acts
    // from step 1 on until a later row of the support).
    form.reset();
    boxes.clear();
    supports({{"0", "", "0", "3", "", "", "", "-5000", "-5000"},
              {"1", "", "0", "3", "P und K", "", "-50", "-5000", "-5000"},
              {"1", "", "1", "4", "nur u", "0.01"},
              {"2", "", "1", "4", "nicht vorh."}});
    ASSERT_TRUE(save(1));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
    EXPECT_EQ(rowsOf("E3", 1), QStringList({"1|0|0|0|3|3|0|0|-5000|-5000", "1|1|0|0|3|2|0|-50|-5000|-5000",
                                            "1|1|1|1|4|4|0.01|0|0|0", "1|2|0|1|4|0|0|0|0|0"}));
}

// A kind cell holds an item of its list or the save is refused: a row left
// without its kind would be stored as "nicht vorh.", which removes the
// support. (A row opened in an empty table starts in time step 0, whose
// kind is "nur K"; the next one, opened with Enter, continues the time step
// above it without a kind.) In English where the program speaks it.
TEST_F(SupportRows, AKindCellWithoutAnItemIsRefusedWithTheItems)
{
    const QList<QStringList> rows = {{"1", "", "0", "3", "nur K", "", "", "-5000", "-5000"},
                                     {"1", "", "1", "4", "", "", "", "-5000", "-5000"}};
    supports(rows);
    EXPECT_EQ(refused(2, 4),
              "Reiter „Stützelemente“, Zeile 2 (Zeitschritt 1, Stütze 1), Spalte „u/P/K“: Die Zelle ist leer; die "
              "Spalte nimmt „nicht vorh.“, „u und K“, „P und K“, „nur K“, „nur u“ oder „nur P“.");

    // A text that is no item (as another tool may leave one).
    form->msgFLX[5]->setTextMatrix(2, 4, QStringLiteral("nur KP"));
    EXPECT_EQ(refused(2, 4),
              "Reiter „Stützelemente“, Zeile 2 (Zeitschritt 1, Stütze 1), Spalte „u/P/K“: „nur KP“ steht nicht in der "
              "Liste der Spalte; sie nimmt „nicht vorh.“, „u und K“, „P und K“, „nur K“, „nur u“ oder „nur P“.");

    form.reset();
    supports(rows, 1);
    EXPECT_EQ(refused(2, 4),
              "Tab \"strut/anchor\", row 2 (time step 1, support 1), column \"u/P/K\": the cell is empty; the column "
              "takes \"nicht vorh.\", \"u und K\", \"P und K\", \"nur K\", \"nur u\" or \"nur P\".");
    form->msgFLX[5]->setTextMatrix(2, 6, QStringLiteral("-30.0"));
    form->msgFLX[5]->setTextMatrix(2, 4, QStringLiteral("nur K"));
    EXPECT_EQ(refused(2, 6),
              "Tab \"strut/anchor\", row 2 (time step 1, support 1), column \"P [kN/m]\": the kind \"nur K\" takes no "
              "load: the value -30.0 would act nowhere. A given load belongs in a row with \"P und K\" or \"nur P\", a "
              "prestress in the time step in which the anchor is locked off.");

    // The letter P picks "P und K", which takes the load.
    clickCell(form->msgFLX[5], 2, 4);
    type("P");
    key(Qt::Key_Return);
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "P und K"}));
    boxes.clear();
    EXPECT_TRUE(save(1));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(rowsOf("E3", 1), QStringList({"1|1|0|0|3|3|0|0|-5000|-5000", "1|1|1|1|4|2|0|-30|-5000|-5000"}));
}

// A stiffness acts only on a support that springs: the refusal of one in a
// row whose kind has none names "P und K" and "nur K", and says that with "u
// und K" the support holds its displacement, where a stiffness does not
// act (the calculation takes what force the held level needs; tested in
// tests/calc). Before, it sent the engineer to "u und K" too. In the desk's
// language, the box titled in it, its first word a capital.
TEST_F(SupportRows, AStiffnessIsSentWhereItActsInTheDesksLanguage)
{
    const struct {
        int16_t sprache;
        QStringList row;
        int col;
        const char* message;
    } cases[] = {
        {3, {"1", "", "0", "3", "nur P", "", "-30", "-5000"}, 7,
         "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 1, Stütze 0), Spalte „Ku(+) [kN/m²]“: Die Art „nur P“ hat "
         "keine Steifigkeit: der Wert -5000.0 wirkte nirgends. Eine Steifigkeit wirkt nur an einer federnden Stütze, "
         "in einer Zeile mit „P und K“ oder „nur K“. Mit „u und K“ hält die Stütze ihre vorgegebene Verschiebung; "
         "eine Steifigkeit wirkt dort nicht."},
        {1, {"1", "", "0", "3", "nur P", "", "-30", "-5000"}, 7,
         "Tab \"strut/anchor\", row 1 (time step 1, support 0), column \"Ku(+) [kN/m²]\": the kind \"nur P\" has no "
         "stiffness: the value -5000.0 would act nowhere. A stiffness acts only on a support that springs, in a row "
         "with \"P und K\" or \"nur K\". With \"u und K\" the support holds its given displacement; a stiffness "
         "does not act there."},
        {1, {"2", "", "1", "4", "nur u", "0.01", "", "", "-3000"}, 8,
         "Tab \"strut/anchor\", row 1 (time step 2, support 1), column \"Ku(-) [kN/m²]\": the kind \"nur u\" has no "
         "stiffness: the value -3000.0 would act nowhere. A stiffness acts only on a support that springs, in a row "
         "with \"P und K\" or \"nur K\". With \"u und K\" the support holds its given displacement; a stiffness "
         "does not act there."},
        {1, {"3", "", "0", "3", "nicht vorh.", "", "", "-5000"}, 7,
         "Tab \"strut/anchor\", row 1 (time step 3, support 0), column \"Ku(+) [kN/m²]\": the kind \"nicht vorh.\" "
         "has no stiffness: the value -5000.0 would act nowhere. A stiffness acts only on a support that springs, in "
         "a row with \"P und K\" or \"nur K\". With \"u und K\" the support holds its given displacement; a "
         "stiffness does not act there."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        form.reset();
        supports({c.row}, c.sprache);
        EXPECT_EQ(refused(1, c.col), QString::fromUtf8(c.message));
    }
}

// A support keeps the depth of its first row: a later row of the same
// support at another depth is refused with both rows and the way a support
// is moved (the calculation would take the new depth and leave the force
// the support carried at the old one in the wall). Moved that way, removed
// in the step and set anew with another number, it is saved; a support
// number set again after its removal is a new support, at any depth.
// Before, the row was saved and the calculation moved the support.
TEST_F(SupportRows, ALaterRowAtAnotherDepthIsRefusedWithHowASupportIsMoved)
{
    const QStringList set = {"1", "", "0", "1.25", "P und K", "", "60", "-5000", "-5000"};
    supports({set, {"3", "", "0", "2.25", "P und K", "", "20", "-5000", "-5000"}});
    EXPECT_EQ(refused(2, 3),
              "Reiter „Stützelemente“, Zeile 2 (Zeitschritt 3, Stütze 0), Spalte „z [m]“: Die Stütze 0 steht seit dem "
              "Zeitschritt 1 (Lfd. Nr. 0) in z = 1.25 m; diese Zeile gibt ihr z = 2.25 m. Eine Stütze behält die Tiefe "
              "ihrer ersten Zeile: Die Berechnung nähme die neue Tiefe, und die Kraft, die die Stütze in z = 1.25 m "
              "trug, bliebe ohne Stütze in der Wand. Um eine Stütze zu versetzen, bauen Sie sie im Zeitschritt 3 aus "
              "(eine Zeile „nicht vorh.“ in z = 1.25 m) und setzen Sie dort eine neue Stütze mit einer anderen St. "
              "Nr. in z = 2.25 m.");

    // Its removal at another depth, in English.
    form.reset();
    supports({set, {"4", "", "0", "2.25", "nicht vorh."}}, 1);
    EXPECT_EQ(refused(2, 3),
              "Tab \"strut/anchor\", row 2 (time step 4, support 0), column \"z [m]\": support 0 stands at z = 1.25 m "
              "from time step 1 (Lfd. Nr. 0) on; this row removes it at z = 2.25 m. A support is removed where it "
              "stands: its force acts after the removal where the row removes it. Enter z = 1.25 m.");

    // Moved as the message says, and support 0 set again after its removal.
    form.reset();
    boxes.clear();
    supports({set,
              {"3", "", "0", "1.25", "nicht vorh."},
              {"3", "", "1", "2.25", "P und K", "", "20", "-5000", "-5000"},
              {"5", "", "0", "3.5", "nur K", "", "", "-5000", "-5000"}});
    ASSERT_TRUE(save(1));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
    EXPECT_EQ(db.count("E3"), 4);
}

// One row per support and time step: the calculation reads the first row
// of a support in a step, and a second row of the same St. Nr. in that step
// acted nowhere (a second anchor typed under the number of the first, a
// removal beside a prestress). OK refuses it on its St. Nr., naming both
// rows (step, Lfd. Nr., St. Nr., depth) and what to do, in the desk's
// language; a second support under a number of its own is saved. Before,
// the row was saved without a word.
TEST_F(SupportRows, ASecondRowOfASupportInOneStepIsRefusedNamingBothRows)
{
    const QStringList set = {"1", "", "0", "1.25", "P und K", "", "60", "-5000", "-5000"};
    supports({set, {"1", "", "0", "2.25", "P und K", "", "40", "-5000", "-5000"}});
    EXPECT_EQ(refused(2, 2),
              "Reiter „Stützelemente“, Zeile 2 (Zeitschritt 1, Stütze 0), Spalte „St. Nr.“: Die Stütze 0 steht im "
              "Zeitschritt 1 schon in der Zeile mit der Lfd. Nr. 0 (z = 1.25 m); diese Zeile (Lfd. Nr. 1, z = 2.25 m) "
              "gibt dieselbe St. Nr. im selben Zeitschritt noch einmal an. Die Berechnung liest je Stütze und "
              "Zeitschritt nur die erste Zeile: Was diese Zeile angibt, wirkte nirgends. Geben Sie je Stütze und "
              "Zeitschritt eine Zeile an; eine weitere Stütze erhält eine andere St. Nr.");

    // A removal beside a prestress in a later step, with another support's
    // row between them, in English.
    form.reset();
    supports({set,
              {"3", "", "0", "1.25", "P und K", "", "20", "-5000", "-5000"},
              {"3", "", "1", "3.5", "nur K", "", "", "-5000", "-5000"},
              {"3", "", "0", "1.25", "nicht vorh."}},
             1);
    EXPECT_EQ(refused(4, 2),
              "Tab \"strut/anchor\", row 4 (time step 3, support 0), column \"St. Nr.\": support 0 is given in time "
              "step 3 already in the row with Lfd. Nr. 0 (z = 1.25 m); this row (Lfd. Nr. 2, z = 1.25 m) gives the "
              "same St. Nr. again in the same time step. The calculation reads only the first row of a support in a "
              "time step: what this row gives would act nowhere. Give one row per support and time step; another "
              "support takes another St. Nr.");

    // Two rows of step 0, the ground at rest.
    form.reset();
    supports({{"0", "", "2", "3", "", "", "", "-5000", "-5000"}, {"0", "", "2", "3", "", "", "", "-5000", "-5000"}});
    EXPECT_TRUE(refused(2, 2).contains(QStringLiteral("Die Stütze 2 steht im Zeitschritt 0 schon in der Zeile mit der "
                                                      "Lfd. Nr. 0 (z = 3 m); diese Zeile (Lfd. Nr. 1, z = 3 m)")));

    // The second anchor under a number of its own.
    form.reset();
    boxes.clear();
    supports({set, {"1", "", "1", "2.25", "P und K", "", "40", "-5000", "-5000"}});
    ASSERT_TRUE(save(1));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << text(0).toStdString();
    EXPECT_EQ(rowsOf("E3", 1), QStringList({"1|1|0|0|1.25|2|0|60|-5000|-5000", "1|1|1|1|2.25|2|0|40|-5000|-5000"}));
}

// "Zeile einfügen" gives a new row the time step of the row above it (the
// first row: 0), and in time step 0 the kind "nur K" at once, wherever it
// is inserted; a new row of a later step waits for its kind. Before, a row
// inserted above the first row of step 0 came without a kind, the rows
// inserted below it with "nur K".
TEST_F(SupportRows, ANewRowOfStepZeroIsNurKWhereverItIsInserted)
{
    supports({{"0", "", "0", "3", "", "", "", "-5000", "-5000"},
              {"0", "", "1", "5", "", "", "", "-5000", "-5000"},
              {"1", "", "0", "3", "P und K", "", "-50", "-5000", "-5000"},
              {"1", "", "1", "5", "nur K", "", "", "-5000", "-5000"}});
    GridWidget* g = form->msgFLX[5];
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "nur K", "P und K", "nur K"}));
    clickCell(g, 1, 3);
    click(form->cmdH[5]);  // above the first row
    EXPECT_EQ(column(5, 0), QStringList({"0", "0", "0", "1", "1"}));
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "nur K", "nur K", "P und K", "nur K"}));
    clickCell(g, 3, 3);
    click(form->cmdH[5]);  // between two rows of step 0
    EXPECT_EQ(column(5, 0), QStringList({"0", "0", "0", "0", "1", "1"}));
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "nur K", "nur K", "nur K", "P und K", "nur K"}));
    clickCell(g, 6, 3);
    click(form->cmdH[5]);  // between two rows of step 1
    EXPECT_EQ(column(5, 0), QStringList({"0", "0", "0", "0", "1", "1", "1"}));
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "nur K", "nur K", "nur K", "P und K", "", "nur K"}));
}

// The grids of another method are not the support grid of this one: a kind
// left empty in grid 5 does not stop the save of given loads, which store
// the supports of grid 8.
TEST_F(SupportRows, TheSupportGridOfTheDisplacementMethodCountsOnlyThere)
{
    supports({{"1", "", "0", "3", "", "", "-30"}});
    chooseMethod(0);
    boxes.clear();
    EXPECT_TRUE(save(1));
    EXPECT_EQ(db.count("E3"), 0);
}

}  // namespace

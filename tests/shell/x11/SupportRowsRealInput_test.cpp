// The supports of the displacement-dependent method typed at with the X
// server's own mouse and keys, on a German desk, and the calculation of what
// was stored. The anchor of "Baugrube" (support 0 at 2,5 m from time step 1,
// "P und K" with P 5 kN/m and K -8000 kN/m²) is the engineer's wall; its
// force in step 1 as the demo project gives it is what the same anchor typed
// again must give.
//
// Before: on a kind cell reading "nur K", the letter P and Enter gave "nur
// KP", stored as a support of no kind, so the anchor acted nowhere (its
// force 0); a prestress typed into a row of time step 0 (which turns to "nur
// K") was stored and acted nowhere, without a word, also in a data set of
// step 0 alone.

#include "RealInput.h"

#include "Recordset.h"
#include "ScriptedMessageService.h"
#include "clsBERECHNEN.h"

#include <QLineEdit>
#include <cmath>

namespace {

class SupportRowsRealInputTest : public RealInputTest {
protected:
    static constexpr int Supports = 5;  // the grid of "Stützelemente" in this method
    static constexpr int KindColumn = 4;

    GridWidget* supportGrid() const { return form()->msgFLX[Supports]; }
    QComboBox* kindList() const { return form()->cboFLX[Supports]; }

    void toTheSupportTab()
    {
        QTabBar* tabs = form()->SSTab->tabBar();
        ASSERT_NO_FATAL_FAILURE(click(tabs, tabs->tabRect(4).center()));
        ASSERT_TRUE(waitFor([tabs] { return tabs->currentIndex() == 4; }));
    }
    // "Baugrube" opened in the running program, on the tab of the supports.
    void reopenBaugrube()
    {
        pick(QStringLiteral("Baugrube"));
        main->mnuOEFFNEN->trigger();
        ASSERT_TRUE(waitFor([this] { return form() != nullptr && exposed(form()->window()); }));
        ASSERT_NO_FATAL_FAILURE(toTheSupportTab());
    }

    // A click on the cell where it stands on the screen: it is the grid's
    // current cell and the grid takes the keys.
    void clickCell(int32_t row, int col)
    {
        GridWidget* g = supportGrid();
        ASSERT_NO_FATAL_FAILURE(click(g->viewport(), g->cellRect(row, col).center()));
        ASSERT_TRUE(waitFor([g, row, col] { return g->hasFocus() && g->Row() == row && g->Col() == col; }))
            << "the click does not reach the cell";
    }
    // A number typed into a cell, Enter.
    void typeAt(int32_t row, int col, const QString& text)
    {
        QLineEdit* editor = form()->txtFLX[Supports];
        ASSERT_NO_FATAL_FAILURE(clickCell(row, col));
        input.type(text);
        ASSERT_TRUE(waitFor([editor, text] { return editor->isVisible() && editor->text() == text; }));
        input.pressReturn();
        ASSERT_TRUE(waitFor([this, editor] { return editor->isHidden() && supportGrid()->hasFocus(); }))
            << "the edit is not committed";
    }
    // A letter typed on the kind cell, with Shift as typed, and Enter: the
    // list shows what it picked, and the cell takes it.
    void typeKind(int32_t row, const QString& letter, bool shift, const QString& picked)
    {
        QComboBox* list = kindList();
        ASSERT_NO_FATAL_FAILURE(clickCell(row, KindColumn));
        if (shift)
            input.typeWithShift(letter);
        else
            input.type(letter);
        ASSERT_TRUE(waitFor([list] { return list->isVisible(); })) << "the letter opens no list";
        EXPECT_TRUE(waitFor([list, picked] { return list->currentText() == picked; }))
            << "the list shows " << s(list->currentText());
        input.pressReturn();
        ASSERT_TRUE(waitFor([list] { return list->isHidden(); })) << "the choice is not committed";
        EXPECT_EQ(s(supportGrid()->TextMatrix(row, KindColumn)), s(picked));
    }

    // The stored support rows of a data set, I0|I1|K|UPK|Z|U|P|KK|KKZ in
    // key order.
    QStringList storedSupports(const QString& label)
    {
        Recordset rs = Recordset::open(main->cnnX(),
                                       QStringLiteral("SELECT E3.I0, E3.I1, E3.K, E3.UPK, E3.Z, E3.U, E3.P, E3.KK, "
                                                      "E3.KKZ FROM E3 JOIN E1 ON E1.ID = E3.ID WHERE E1.KEN = ? "
                                                      "ORDER BY E3.I0, E3.I1"),
                                       {Variant(label)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << QString::number(rs.value(c).toDouble());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The current data set calculated: support 0's total force in step 1
    // [kN/m] (A6.SP), NaN when there is none.
    double anchorForceInStepOne()
    {
        ScriptedMessageService calculationBoxes;
        clsBERECHNEN calculation;
        EXPECT_TRUE(calculation.BERECHNUNG());
        EXPECT_TRUE(calculationBoxes.boxes().isEmpty()) << s(calculationBoxes.boxes().value(0).text);
        const Variant sp = main->cnnX()->scalar(
            QStringLiteral("SELECT A6.SP FROM A6 JOIN E1 ON E1.ID = A6.ID WHERE E1.AKT AND A6.I0 = 1 AND A6.K = 0"));
        return sp.isEmpty() || sp.isNull() ? std::nan("") : sp.toDouble();
    }

    static inline const QString Overwrite =
        QStringLiteral("Soll der vorhandene Datensatz Baugrube überschrieben werden?");
};

// The anchor's row reads "nur K"; the engineer types P (meaning "P und K")
// and Enter: the list picks "P und K", and the anchor acts as the demo's
// does. A letter that starts no item (x) changes nothing.
TEST_F(SupportRowsRealInputTest, TheLetterPOnNurKPicksPUndKAndTheAnchorActs)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const double asGiven = anchorForceInStepOne();
    ASSERT_GT(std::fabs(asGiven), 1.0) << "the demo's anchor carries nothing";
    main->cnnX()->execute(
        QStringLiteral("UPDATE E3 SET UPK = 3 WHERE ID = (SELECT ID FROM E1 WHERE KEN = 'Baugrube')"));

    ASSERT_NO_FATAL_FAILURE(reopenBaugrube());
    ASSERT_EQ(s(supportGrid()->TextMatrix(1, KindColumn)), "nur K");
    ASSERT_NO_FATAL_FAILURE(typeKind(1, QStringLiteral("P"), true, QStringLiteral("P und K")));
    ASSERT_NO_FATAL_FAILURE(typeKind(1, QStringLiteral("x"), false, QStringLiteral("P und K")));

    EXPECT_EQ(s(clickOkAndAnswer(QDialogButtonBox::Yes)), s(Overwrite));
    ASSERT_TRUE(waitFor([this] { return !formOpen(); })) << "the data set is not saved";
    EXPECT_EQ(storedSupports(QStringLiteral("Baugrube")), QStringList({"1|0|0|2|2.5|0|5|-8000|-8000"}));
    EXPECT_NEAR(anchorForceInStepOne(), asGiven, 1e-6 * std::fabs(asGiven));
}

// A prestress typed into a new row of time step 0 for the anchor: Enter
// turns the row to "nur K", and "OK" refuses the value, naming the tab, the
// row and the column and saying where it belongs; nothing is stored. With
// the value taken out, the data set is stored with the row, and the anchor
// acts as before.
TEST_F(SupportRowsRealInputTest, APrestressTypedIntoStepZeroIsRefusedAtOk)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const double asGiven = anchorForceInStepOne();
    const QStringList stored = storedSupports(QStringLiteral("Baugrube"));
    ASSERT_NO_FATAL_FAILURE(reopenBaugrube());

    // "Zeile einfügen" on the anchor's row puts a new row above it.
    ASSERT_NO_FATAL_FAILURE(clickCell(1, 0));
    QPushButton* insert = form()->cmdH[Supports];
    ASSERT_NO_FATAL_FAILURE(click(insert, insert->rect().center()));
    ASSERT_TRUE(waitFor([this] { return supportGrid()->Rows() - supportGrid()->FixedRows() == 2; }));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 0, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 2, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 3, QStringLiteral("2,5")));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 6, QStringLiteral("-50")));
    EXPECT_EQ(s(supportGrid()->TextMatrix(1, KindColumn)), "nur K");

    // "OK" refuses, and asks nothing before: not whether "Baugrube" is to be
    // overwritten (a question left open would fail the wait for the box).
    EXPECT_EQ(s(clickOkAndAnswer()),
              "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 0, Stütze 0), Spalte „P [kN/m]“: Im Zeitschritt 0, dem "
              "Ruhezustand, ist jede Stütze „nur K“ und nimmt keine Last: der Wert -50,0 wirkte nirgends. Eine "
              "Vorspannung gehört in den Zeitschritt, in dem der Anker festgelegt wird, mit „P und K“.");
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(storedSupports(QStringLiteral("Baugrube")), stored);
    GridWidget* g = supportGrid();
    EXPECT_TRUE(waitFor([g] { return g->hasFocus() && g->Row() == 1 && g->Col() == 6; }))
        << "the refused value is not the current cell";

    ASSERT_NO_FATAL_FAILURE(typeAt(1, 6, QStringLiteral("0")));
    EXPECT_EQ(s(clickOkAndAnswer(QDialogButtonBox::Yes)), s(Overwrite));
    ASSERT_TRUE(waitFor([this] { return !formOpen(); })) << "the data set is not saved";
    EXPECT_EQ(storedSupports(QStringLiteral("Baugrube")),
              QStringList({"0|0|0|3|2.5|0|0|0|0", "1|0|0|2|2.5|0|5|-8000|-8000"}));
    EXPECT_NEAR(anchorForceInStepOne(), asGiven, 1e-6 * std::fabs(asGiven));
}

// A data set of time step 0 alone whose support is given a load cannot be
// calculated (docs/engineers.md, "Time step 0 of the displacement-dependent method"):
// typed through the window it is refused at "OK", as the calculation
// refuses one stored otherwise. Before, the load was stored with the kind
// "nur K" and the data set calculated without a word.
TEST_F(SupportRowsRealInputTest, ALoadInADataSetOfStepZeroAloneIsRefusedAtOk)
{
    ASSERT_NO_FATAL_FAILURE(newDataSet(QStringLiteral("ruhe")));
    ASSERT_NO_FATAL_FAILURE(toTheSupportTab());
    QPushButton* insert = form()->cmdH[Supports];
    ASSERT_NO_FATAL_FAILURE(click(insert, insert->rect().center()));
    ASSERT_TRUE(waitFor([this] { return supportGrid()->Enabled(); }));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 2, QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 3, QStringLiteral("2,25")));
    ASSERT_NO_FATAL_FAILURE(typeAt(1, 6, QStringLiteral("-100")));
    EXPECT_EQ(s(supportGrid()->TextMatrix(1, 0)), "0");
    EXPECT_EQ(s(supportGrid()->TextMatrix(1, KindColumn)), "nur K");

    EXPECT_EQ(s(clickOkAndAnswer()),
              "Reiter „Stützelemente“, Zeile 1 (Zeitschritt 0, Stütze 0), Spalte „P [kN/m]“: Im Zeitschritt 0, dem "
              "Ruhezustand, ist jede Stütze „nur K“ und nimmt keine Last: der Wert -100,0 wirkte nirgends. Eine "
              "Vorspannung gehört in den Zeitschritt, in dem der Anker festgelegt wird, mit „P und K“.");
    ASSERT_TRUE(formOpen());
    EXPECT_EQ(main->cnnX()->scalar(QStringLiteral("SELECT count(*) FROM E1 WHERE KEN = 'ruhe'")).toInt32(), 0);
}

}  // namespace

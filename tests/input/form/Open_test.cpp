// Opening a stored data set: what the boxes and grids show, the support
// kinds beside their supports, an open that cannot read everything, and no
// input while the open runs.
#include "FormRig.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

class Open : public FormTest {
protected:
    void SetUp() override { db.insert("E1", {{"ID", 3}, {"KEN", "ALT"}, {"KOM", "vom Mai"}, {"AKT", true}}); }
    void support(int16_t t, int16_t n, const Variant& kind, float z)
    {
        db.insert("E3", {{"ID", 3}, {"I0", t}, {"I1", n}, {"K", int16_t(0)}, {"Z", z}, {"UPK", kind}});
    }
};

// Every kind stands beside its own support, whatever gaps the running
// numbers have.
TEST_F(Open, SupportKindsStandBesideTheirSupports)
{
    db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(2)}, {"STPA", int16_t(1)}});
    support(0, 0, int16_t(3), 1);
    support(0, 2, int16_t(1), 2);  // no support 1 in step 0
    support(1, 0, Variant::null(), 3);
    support(3, 0, int16_t(5), 4);  // no step 2
    ASSERT_TRUE(open());
    EXPECT_EQ(column(5, 3), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(column(5, 4), QStringList({"nur K", "u und K", "nicht vorh.", "nur P"}));
    EXPECT_FALSE(form->cboBVERF->isEnabled());
    EXPECT_EQ(form->txtKEN->text(), "ALT");
    EXPECT_EQ(form->txtKOM->text(), "vom Mai");
    EXPECT_EQ(form->txtITV->text(), "3") << "the largest time step of the grids";
    EXPECT_TRUE(form->optSTPA[0]->isChecked());
    EXPECT_FALSE(form->msgFLX[8]->Enabled()) << "the other method's support grid is untouched";
}

TEST_F(Open, NullValuesAndMissingRows)
{
    // No E2 row: method 0, empty boxes; STPA Null selects the adapted strips.
    db.insert("E8", {{"ID", 3}, {"U", 0.5f}});
    db.insert("E6", {{"ID", 3}, {"K", int16_t(1)}, {"I1", int16_t(0)}, {"OUEG", int16_t(0)}, {"Z", 2.0f},
                     {"EEGH", Variant::null()}});
    ASSERT_TRUE(open());
    EXPECT_EQ(form->cboBVERF->currentIndex(), 0);
    EXPECT_EQ(form->txtIT->text(), "") << "the design's 10 is replaced";
    EXPECT_TRUE(form->optSTPA[1]->isChecked());
    EXPECT_FALSE(form->chkKA->isChecked());
    EXPECT_EQ(form->txtU->text(), "0.5");
    EXPECT_EQ(form->txtZ->text(), "");
    EXPECT_TRUE(form->msgFLX[1]->Enabled());
    EXPECT_EQ(column(1, 4), QStringList({""}));
    EXPECT_FALSE(form->msgFLX[0]->Enabled()) << "no soils: the empty table";
    EXPECT_FALSE(form->msgFLX[2]->Enabled());

    // A stored fixity ticks the switch under method 0.
    form.reset();
    db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(0)}, {"KA", 0.75f}, {"STPA", int16_t(7)}});
    ASSERT_TRUE(open());
    EXPECT_TRUE(form->chkKA->isChecked());
    EXPECT_EQ(form->txtKA->text(), "0.75");
    EXPECT_TRUE(form->SSTab->isTabEnabled(7));
    EXPECT_TRUE(form->optSTPA[0]->isChecked()) << "an unknown strip code keeps the design's choice";
}

// The rows of tabs that the method does not offer are saved again as they
// were read (the supports of method 1 live on such a tab).
TEST_F(Open, RowsOnUnavailableTabsSurviveTheNextSave)
{
    db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(1)}, {"STPA", int16_t(1)}, {"IT", int16_t(10)}, {"IZ", int16_t(1)},
                     {"EPS", 0.01f}, {"NMAX", int16_t(10)}, {"V", 0.0f}, {"W", -2.0f}, {"DEZMAX", 1.0f}});
    support(0, 0, Variant::null(), 4.5f);
    db.connection()->execute("UPDATE E3 SET U = 0.0");
    db.insert("E6", {{"ID", 3}, {"K", int16_t(1)}, {"I1", int16_t(0)}, {"OUEG", int16_t(0)}, {"Z", 2.0f},
                     {"EEGV", 1.0f}, {"EEGH", -3.0f}});
    db.insert("E11", {{"ID", 3}, {"I0", int16_t(0)}, {"Q0", 1.0f}, {"M0", 0.0f}, {"QN", 0.0f}, {"MN", 0.0f}});
    db.insert("E8", {{"ID", 3}, {"U", 0.0f}, {"Z", 0.0f}, {"DEAL", 0.0f}, {"PAU", 0.0f}});
    db.insert("E10", {{"ID", 3}, {"I0", int16_t(0)}, {"K", int16_t(1)}, {"Z", 3.0f}});
    db.insert("E10", {{"ID", 3}, {"I0", int16_t(0)}, {"K", int16_t(2)}, {"Z", 3.0f}});
    const QStringList before = dataSet(3);
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->SSTab->isTabEnabled(4));
    EXPECT_TRUE(form->msgFLX[8]->Enabled());
    ASSERT_TRUE(save(3));
    EXPECT_EQ(dataSet(3), before);
}

// A method the list does not hold (a data set another program wrote) is
// told, and the data set opens whole: its supports stand in both support
// grids, and the list stays open, so that the method the engineer chooses
// finds them. Before, the open failed with "VB-Fehler: 380" and the form
// was closed: the data set could not be mended.
TEST_F(Open, AnUnknownMethodIsToldAndLeftToTheEngineer)
{
    for (const int16_t sprache : {3, 1}) {
        SCOPED_TRACE(sprache);
        db.connection()->execute("DELETE FROM E2");
        db.connection()->execute("DELETE FROM E3");
        db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(7)}, {"STPA", int16_t(1)}});
        db.insert("E3", {{"ID", 3}, {"I0", int16_t(1)}, {"I1", int16_t(0)}, {"K", int16_t(0)}, {"Z", 2.5f},
                         {"UPK", int16_t(2)}, {"U", 0.0f}, {"P", 5.0f}, {"KK", -8000.0f}, {"KKZ", -8000.0f}});
        boxes.clear();
        form.reset();
        boxes.answer(vb::OK);
        ASSERT_TRUE(open(sprache));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(title(0), "Datei/Öffnen");
        EXPECT_EQ(boxes.boxes()[0].style, vb::OKOnly | vb::Exclamation);
        EXPECT_EQ(text(0), sprache == 1 ? "The stored calculation method 7 is unknown. Please choose the data set's "
                                          "method on the tab \"general data\" before you save it."
                                        : "Das gespeicherte Berechnungsverfahren 7 ist unbekannt. Bitte wählen Sie auf "
                                          "dem Reiter „Allgemeine Daten“ das Verfahren des Datensatzes, bevor Sie ihn "
                                          "speichern.");
        EXPECT_TRUE(form->cboBVERF->isEnabled());
        EXPECT_EQ(column(8, 2), QStringList({"2.5"}));
        chooseMethod(2);
        EXPECT_EQ(form->cboBVERF->currentIndex(), 2);
        EXPECT_EQ(column(5, 3), QStringList({"2.5"}));
        EXPECT_EQ(column(5, 4), QStringList({"P und K"}));
        EXPECT_EQ(column(5, 6), QStringList({"5"}));
    }
    // Saved, it is a data set of the method chosen, supports and all.
    ASSERT_TRUE(save(3));
    EXPECT_EQ(db.scalar("SELECT BVERF FROM E2 WHERE ID=3").toInt32(), 2);
    EXPECT_EQ(db.scalar("SELECT P FROM E3 WHERE ID=3 AND I0=1").toDouble(), 5.0);
    EXPECT_EQ(db.scalar("SELECT UPK FROM E3 WHERE ID=3 AND I0=1").toInt32(), 2);
}

// An open that could not read everything says so, and the caller closes the
// form: a save could otherwise empty the tables the open did not reach.
TEST_F(Open, AnOpenThatStopsEarlyAnswersFalse)
{
    // A section option that no number can be read from.
    db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(0)}});
    db.connection()->execute("UPDATE E2 SET STPA='x'");
    db.insert("E5", {{"ID", 3}, {"BNR", int16_t(0)}, {"GAO", 18.0f}});
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(open());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Datei/Öffnen");
    EXPECT_TRUE(text(0).startsWith("VB-Fehler: 13\n")) << text(0).toStdString();
    EXPECT_FALSE(form->msgFLX[0]->Enabled()) << "the soils were not reached";

    // OK goes on with the rest, but the open was not whole all the same.
    form.reset();
    boxes.answer(vb::OK);
    EXPECT_FALSE(open());
    EXPECT_TRUE(form->msgFLX[0]->Enabled());
    EXPECT_EQ(column(0, 1), QStringList({"18"}));
}

// A current data set whose number cannot be read is told once when the
// form loads: its gateway objects take the data set that E1's found, where
// each of the fifteen looked it up again and showed the same box.
TEST_F(Open, ACurrentDataSetThatCannotBeReadIsToldOnceAtTheLoad)
{
    db.connection()->execute("UPDATE E1 SET ID=5000000000");
    boxes.answer(vb::OK);
    load();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(text(0), "VB-Fehler: 6\nOverflow");
}

// Keys and clicks that reach the form while it opens (in the loop of a box
// it shows, say) are not taken.
TEST_F(Open, NoInputWhileTheOpenRuns)
{
    db.insert("E2", {{"ID", 3}, {"BVERF", int16_t(0)}});
    db.connection()->execute("UPDATE E2 SET STPA='x'");
    struct Typist final : MessageService {
        MessageService* previous = MessageService::installed();
        mdiEINGABE* form = nullptr;
        int shown = 0;
        Typist() { MessageService::install(this); }
        ~Typist() override { MessageService::install(previous); }
        int show(const MessageRequest&) override
        {
            ++shown;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(form->txtKOM, &press);
            QTest::mouseClick(form->cmdH[5], Qt::LeftButton);
            return vb::OK;
        }
        std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    } typist;
    load();
    typist.form = form.get();
    EXPECT_FALSE(form->OEFFNEN(3));
    EXPECT_EQ(typist.shown, 1);
    EXPECT_EQ(form->txtKOM->text(), "vom Mai");
    EXPECT_FALSE(form->msgFLX[5]->Enabled()) << "the click on \"Zeile einfügen\" did nothing (method 0 does not read grid 5)";
    // Afterwards the form takes input again.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form->txtKOM, &press);
    EXPECT_EQ(form->txtKOM->text(), "vom Maix");
}

}  // namespace

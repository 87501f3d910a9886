// The pressures of the sibling programs: their import frames when their
// databases are there, the earth pressure of KOLPA and the water pressure of
// MIRELO taken into the grids.
#include "FormRig.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <gtest/gtest.h>

namespace {

class Import : public FormTest {
protected:
    ConnectionPtr kolpa, mirelo;

    void earth(int32_t id, int16_t i1, int16_t oue, float z, float ev, const Variant& eh)
    {
        db.insert(kolpa, "A2", {{"ID", id}, {"I1", i1}, {"OUE", oue}, {"ZE", z}, {"EV", ev}, {"EH", eh}});
    }
    void water(int32_t id, int16_t k, int16_t ou, int16_t i4, float z, float wh)
    {
        db.insert(mirelo, "A2", {{"ID", id}, {"K", k}, {"OU", ou}, {"I4", i4}, {"Z", z}, {"WH", wh}});
    }
    // Chooses the sibling data set by its label and presses "Übernehmen".
    void take(QComboBox* list, QPushButton* button, const QString& label)
    {
        list->setCurrentIndex(list->findText(label));
        click(button);
    }
    static QStringList items(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i) + "=" + list->itemData(i).toString();
        return out;
    }
};

TEST_F(Import, FramesOnlyForTheSiblingsThatAreThere)
{
    load();
    EXPECT_TRUE(form->fraLS->isHidden());
    EXPECT_TRUE(form->fraWRS->isHidden());
    EXPECT_FALSE(form->BOKOLPA);

    kolpa = db.createSibling(Schema::File::Kolpa);
    for (auto [id, label] : {std::pair{1, "B2"}, std::pair{2, "a1"}, std::pair{3, "C3"}})
        db.insert(kolpa, "E1", {{"ID", id}, {"KEN", label}});
    form.reset();
    load();
    EXPECT_TRUE(form->BOKOLPA);
    EXPECT_FALSE(form->BOMIRELO);
    EXPECT_FALSE(form->fraLS->isHidden());
    EXPECT_FALSE(form->fraRS->isHidden());
    EXPECT_TRUE(form->fraWLS->isHidden());
    EXPECT_EQ(items(form->cboKENLS), QStringList({"a1=2", "B2=1", "C3=3"}));
    EXPECT_EQ(items(form->cboKENRS), items(form->cboKENLS));
    EXPECT_EQ(form->cboKENLS->currentIndex(), -1);

    // MIRELO with no data sets: its frames, empty lists.
    mirelo = db.createSibling(Schema::File::Mirelo);
    form.reset();
    load();
    EXPECT_FALSE(form->fraWLS->isHidden());
    EXPECT_EQ(form->cboKENWLS->count(), 0);
    EXPECT_EQ(form->cboKENLS->count(), 3);
    expectAllAnswered();
}

// A sibling file that is not a database, or whose data sets cannot be
// listed, counts as absent; a data set without a label is offered as one.
TEST_F(Import, ABrokenSiblingCountsAsAbsent)
{
    QFile junk(QDir(db.projectFolder()).filePath("KOLPA.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no database");
    junk.close();
    mirelo = db.createSibling(Schema::File::Mirelo);
    db.insert(mirelo, "E1", {{"ID", 4}});
    boxes.answer(vb::OK);
    load();
    EXPECT_FALSE(form->BOKOLPA);
    EXPECT_TRUE(form->fraLS->isHidden());
    ASSERT_EQ(boxes.boxes().size(), 1) << "its name is looked at once, for both of its gateway objects";
    EXPECT_EQ(title(0), "Datenzugriff - Datenbank KOLPA");
    EXPECT_TRUE(form->BOMIRELO);
    EXPECT_EQ(items(form->cboKENWLS), QStringList({"=4"}));

    // A database without the data-set table E1 is no sibling database
    // either: refused as it is opened, like the junk.
    mirelo->execute("DROP TABLE E1");
    form.reset();
    boxes.clear();
    for (int i = 0; i < 2; ++i)
        boxes.answer(vb::OK);
    load();
    EXPECT_FALSE(form->BOMIRELO);
    EXPECT_TRUE(form->fraWLS->isHidden());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), "Datenzugriff - Datenbank KOLPA");
    EXPECT_EQ(title(1), "Datenzugriff - Datenbank MIRELO");
}

TEST_F(Import, EarthPressureOfKolpa)
{
    kolpa = db.createSibling(Schema::File::Kolpa);
    db.insert(kolpa, "E1", {{"ID", 9}, {"KEN", "EP"}});
    db.insert(kolpa, "E1", {{"ID", 10}, {"KEN", "LEER"}});
    // Twelve ordinates stored out of order; the left side counts e_h negative.
    for (int16_t i = 5; i >= 0; --i) {
        earth(9, i, 1, i + 1.0f, 10.0f * i, i == 2 ? Variant(-2.0f) : Variant(5.5f + i));
        earth(9, i, 0, i + 0.5f, 10.0f * i, i == 3 ? Variant::null() : Variant(5.5f + i));
    }
    start(0);
    clickTab(2);
    click(form->cmdLS);  // nothing chosen: nothing happens
    EXPECT_FALSE(form->msgFLX[1]->Enabled());

    for (int twice = 0; twice < 2; ++twice) {
        take(form->cboKENLS, form->cmdLS, "EP");
        EXPECT_EQ(form->msgFLX[1]->Rows(), 13);
        EXPECT_EQ(column(1, 0).mid(0, 4), QStringList({"0", "0", "1", "1"}));
        EXPECT_EQ(column(1, 2).mid(0, 3), QStringList({"0.50", "1.00", "1.50"}));
        EXPECT_EQ(column(1, 3).mid(2, 2), QStringList({"10.00", "10.00"}));
        EXPECT_EQ(column(1, 4).mid(4, 4), QStringList({"-7.50", "2.00", "", "-8.50"}))
            << "negated once, the Null left empty";
    }
    take(form->cboKENRS, form->cmdRS, "EP");
    EXPECT_EQ(column(2, 4).mid(4, 2), QStringList({"7.50", "-2.00"})) << "the right side as stored";

    // A data set without pressures empties the grid, and the save keeps no
    // rows for that side.
    take(form->cboKENRS, form->cmdRS, "LEER");
    EXPECT_FALSE(form->msgFLX[2]->Enabled());
    ASSERT_TRUE(save(1));
    EXPECT_EQ(db.count("E6", "K = 1"), 12);
    EXPECT_EQ(db.count("E6", "K = 2"), 0);
}

TEST_F(Import, WaterPressureOfMirelo)
{
    mirelo = db.createSibling(Schema::File::Mirelo);
    db.insert(mirelo, "E1", {{"ID", 2}, {"KEN", "GW"}});
    for (int16_t i = 7; i >= 0; --i)
        water(2, 1, 1, i, 2.0f + i, -10.0f * i);
    water(2, 2, 1, 0, 99, 99);  // other keys are not taken
    water(2, 1, 0, 0, 99, 99);
    start(2);
    // Twenty rows of step 1 already there.
    QList<QStringList> rows;
    for (int r = 0; r < 20; ++r)
        rows << QStringList({r == 0 ? "1" : "", "", QString::number(30 + r), "0"});
    typeRows(6, 5, rows);
    take(form->cboKENWLS, form->cmdWLS, "GW");
    const QStringList z = column(6, 2);
    ASSERT_EQ(z.size(), 20);
    EXPECT_EQ(z.mid(0, 3), QStringList({"2.00", "3.00", "4.00"}));
    EXPECT_EQ(z.mid(7, 2), QStringList({"9.00", "38.00"})) << "rows beyond the eight read stay";
    EXPECT_EQ(column(6, 3).mid(6, 3), QStringList({"-60.00", "-70.00", "0.00"}));
    EXPECT_EQ(column(6, 0).mid(0, 2), QStringList({"1", "1"})) << "the time steps are the grid's";
    EXPECT_EQ(column(6, 1).mid(18, 2), QStringList({"18", "19"})) << "numbered again";

    // Into an empty right side: the same rows, the time step filled in.
    take(form->cboKENWRS, form->cmdWRS, "GW");
    EXPECT_EQ(form->msgFLX[7]->Rows(), 9);
    EXPECT_EQ(column(7, 0), QStringList(8, "0"));
    EXPECT_EQ(column(7, 3).last(), "-70.00");
}

}  // namespace

// A data set of each method typed into the form, saved, opened and saved
// again, with a decimal point and with a decimal comma: the first save
// stores exactly what was typed (with the defaults and derived values the
// form adds), the second leaves the rows of the first.
#include "FormRig.h"

#include <gtest/gtest.h>

namespace {

// Each method under a German desk (decimal comma) and an English one
// (decimal point).
class RoundTrip : public FormTest, public ::testing::WithParamInterface<std::tuple<int, char>> {
protected:
    QChar separator() const { return QLatin1Char(std::get<1>(GetParam())); }
    // A number as the desk writes it.
    QString local(QString text) const { return text.replace(QLatin1Char('.'), separator()); }
    void fill(QLineEdit* box, const QString& text) { FormTest::fill(box, local(text)); }
    void typeRows(int i, int tab, QList<QStringList> rows)
    {
        for (QStringList& row : rows)
            for (QString& cell : row)
                cell = local(cell);
        FormTest::typeRows(i, tab, rows);
    }

    // Label, comment and the general data every method has.
    void typeGeneral(int method)
    {
        fill(form->txtKEN, "WAND" + QString::number(method));
        fill(form->txtKOM, "Baugrube Nord");
        chooseMethod(method);
        fill(form->txtZW, "1.5");
        fill(form->txtE, "85000");
        fill(form->txtL, "12.25");
        leave();
    }
};

TEST_P(RoundTrip, SavedOpenedAndSavedAgainGivesTheSameRows)
{
    const int method = std::get<0>(GetParam());
    useSeparator(separator());
    load();
    typeGeneral(method);
    switch (method) {
    case 0:
        click(form->chkKA);
        fill(form->txtKA, "0.5");
        leave();
        typeRows(1, 2, {{"1.5", "0", "-2"}, {"", "5", "-3"}, {"6", "10", "-12.5"}});
        typeRows(2, 2, {{"1.5", "", "4"}, {"", "", "5.5"}});
        typeRows(3, 3, {{"", "0", "1.5"}, {"", "1", "4"}});
        typeRows(4, 3, {{"", "0", "2"}});
        typeRows(8, 4, {{"", "", "2.5", "0.002"}});
        typeRows(6, 5, {{"", "", "0"}, {"", "9", "-20"}});
        typeRows(7, 5, {{"", "4"}, {"", "9", "50"}});
        clickTab(7);
        fill(form->txtEPS, "0.005");
        fill(form->txtNMAX, "25");
        leave();
        typeRows(9, 8, {{"10"}});
        typeRows(11, 9, {{"5", "-2.5", "0", "1"}});
        break;
    case 1:
        fill(form->txtWSPL, "3.5");
        fill(form->txtWSPR, "");
        leave();
        typeRows(0, 1, {{"19", "10", "2", "32.5"}, {"18", "9.5"}});
        typeRows(3, 3, {{"", "0", "1.5"}, {"", "1", "6"}});
        typeRows(4, 3, {{"", "0", "3"}});
        clickTab(6);
        fill(form->txtU, "0.01");
        fill(form->txtZ, "12");
        fill(form->txtDEAL, "-0.5");
        fill(form->txtPAU, "0.02");
        leave();
        typeRows(9, 8, {{"10"}});
        typeRows(10, 8, {{"5"}});
        break;
    default:
        fill(form->txtV, "0.5");
        fill(form->txtW, "-1");
        leave();
        typeRows(0, 1, {{"19", "10", "2", "32.5"}});
        typeRows(3, 3, {{"0", "", "0", "1.5"}, {"0", "", "0", "4"}, {"2", "", "0", "6"}});
        typeRows(4, 3, {{"0"}, {"0"}, {"1", "", "0", "7.5"}});
        typeRows(5, 4, {{"0", "", "0", "3", "", "", "", "-5000", "-5000"},
                        {"1", "", "0", "3", "nur u", "0.001", "", "", ""},
                        {"1", "", "1", "6", "P und K", "", "150", "-8000", "-4000"}});
        typeRows(6, 5, {{"0", "", "2", "0"}, {"0", "", "10", "-80"}, {"2", "", "5", "0"}, {"2", "", "10", "-50"}});
        typeRows(7, 5, {{"1", "", "3", "0"}, {"1", "", "10", "70"}});
        clickTab(7);
        fill(form->txtEPS, "0.001");
        fill(form->txtNMAX, "50");
        leave();
        typeRows(9, 8, {{"0", "10"}, {"2", "5"}});
        typeRows(11, 9, {{"0", "1", "2", "3", "4"}, {"1", "-1", "-2", "-3", "-4"}});
        break;
    }
    ASSERT_TRUE(save(1));
    const QStringList first = dataSet(1);
    expectAllAnswered();
    // Every row, worked out by hand from what was typed: defaults filled in,
    // time steps and running numbers, derived water levels and running sums.
    // Under either desk the table holds the same values.
    static const QStringList expected[3] = {
        {"E1:1|WAND0|Baugrube Nord|True",
         "E2:1|0|1|0.5|85000|10|1|1.5|0.005|1|0|-2|25|12.25|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
         "E3:1|0|0|0|2.5|<null>|0|<null>|<null>|<null>",  // one support does not move
         "E4:1|0|1|0|0|1.5", "E4:1|0|1|1|1|4", "E4:1|0|2|0|0|2",
         "E6:1|1|0|0|1.5|0|-2",
         "E6:1|1|0|1|1.5|5|-3",  // the depth of the row above
         "E6:1|1|1|0|6|10|-12.5", "E6:1|2|0|0|1.5|0|4",
         "E6:1|2|0|1|1.5|0|5.5",
         "E7:1|0|1|0|13.75|0",  // water level at the wall foot
         "E7:1|0|1|1|9|-20", "E7:1|0|2|0|4|0", "E7:1|0|2|1|9|50",
         "E8:1|0|0|0|0",
         "E9:1|0|1|10|10",
         "E10:1|0|1|13.75", "E10:1|0|2|4",
         "E11:1|0|5|-2.5|0|1"},
        {"E1:1|WAND1|Baugrube Nord|True",
         "E2:1|1|1|<null>|85000|10|1|1.5|0.01|1|0|-2|10|12.25|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
         "E4:1|0|1|0|0|1.5", "E4:1|0|1|1|1|6", "E4:1|0|2|0|0|3",
         "E5:1|0|19|10|2|32.5|0.333|0.333|0|3|3|0|2|0.5|2|0.5|0.001|0.05",
         "E5:1|1|18|9.5|0|30|0.333|0.333|0|3|3|0|2|0.5|2|0.5|0.001|0.05",
         "E8:1|0.01|12|-0.5|0.02",
         "E9:1|0|1|10|10", "E9:1|0|2|5|5",
         "E10:1|0|1|3.5", "E10:1|0|2|3.5"},  // the right level copies the left one
        {"E1:1|WAND2|Baugrube Nord|True",
         "E2:1|2|1|<null>|85000|10|1|1.5|0.001|2|0.5|-1|50|12.25|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
         "E3:1|0|0|0|3|3|0|0|-5000|-5000", "E3:1|1|0|0|3|4|0.001|0|0|0", "E3:1|1|1|1|6|2|0|150|-8000|-4000",
         "E4:1|0|1|0|0|1.5", "E4:1|0|1|1|0|4", "E4:1|2|1|0|0|6",
         "E4:1|0|2|0|0|1.5", "E4:1|0|2|1|0|4",  // the left side's layers of step 0
         "E4:1|1|2|0|0|7.5",
         "E5:1|0|19|10|2|32.5|0.333|0.333|0|3|3|0|2|0.5|2|0.5|0.001|0.05",
         "E7:1|0|1|0|2|0", "E7:1|0|1|1|10|-80", "E7:1|2|1|0|5|0", "E7:1|2|1|1|10|-50",
         "E7:1|1|2|0|3|0", "E7:1|1|2|1|10|70",
         "E8:1|0|0|0|0",
         "E9:1|0|1|10|10", "E9:1|2|1|5|15",
         "E10:1|0|1|2", "E10:1|1|1|5", "E10:1|0|2|3",
         "E11:1|0|1|2|3|4", "E11:1|1|-1|-2|-3|-4"},
    };
    QStringList want;
    for (const QString& row : expected[method])
        want << local(row);
    want.sort();
    QStringList got = first;
    got.sort();
    EXPECT_EQ(got, want);

    form.reset();
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->cboBVERF->isEnabled()) << "the method of an opened data set is locked";
    EXPECT_EQ(form->cboBVERF->currentIndex(), method);
    ASSERT_TRUE(save(1));
    EXPECT_EQ(dataSet(1), first);
}

INSTANTIATE_TEST_SUITE_P(EachMethodAndDesk, RoundTrip,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values('.', ',')),
                         [](const ::testing::TestParamInfo<std::tuple<int, char>>& c) {
                             return "method" + std::to_string(std::get<0>(c.param))
                                 + (std::get<1>(c.param) == ',' ? "_decimalComma" : "_decimalPoint");
                         });

}  // namespace

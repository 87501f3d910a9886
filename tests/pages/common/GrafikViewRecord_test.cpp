// The diagram toolkit on the view record G0 (G0ScaleStore): the data set a
// diagram takes, a view record that cannot be read, the values of one
// figure's row, and axis numbers drawn from rows written in between.

#include "ViewRecordFixture.h"

#include "ErrorOf.h"
#include "OpenConnections.h"
#include "ProgramSettings.h"

namespace {

class AxesTest : public GrafikTest {};

}  // namespace

TEST_F(GrafikTest, TakesTheFirstCurrentDataSetAsA32BitKey)
{
    // ID 7 is current (fixture); a later current one does not count.
    db.insert(QStringLiteral("E1"), {{"ID", 70000}, {"KEN", "B"}, {"AKT", true}});
    EXPECT_EQ(clsGRAFIK().EID(), DataSet);

    db.connection()->execute(QStringLiteral("UPDATE [E1] SET [AKT]=0 WHERE [ID]=7"));
    // A key beyond the 16-bit range is kept whole.
    EXPECT_EQ(clsGRAFIK().EID(), 70000);
    clsGRAFIK g;
    g.EID(100000);
    EXPECT_EQ(g.EID(), 100000);

    db.connection()->execute(QStringLiteral("UPDATE [E1] SET [AKT]=0"));
    EXPECT_EQ(clsGRAFIK().EID(), 0);
}

TEST_F(GrafikTest, AFailedReadOfTheViewRecordEndsTheScaling)
{
    db.connection()->execute(QStringLiteral("DROP TABLE [G0]"));
    clsGRAFIK g;
    g.EOBJEKT(&surface);
    boxes.answer(vb::OK);  // the gateway's box
    g.SKALEN();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Datenfehler"));
    EXPECT_TRUE(surface.ops().isEmpty());
    auto x = series({1, 2, 3});
    g.POLYGON(x, x);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(surface.ops().isEmpty());
}

TEST_F(AxesTest, AFormatEndingInAPointKeepsItOnlyOnLinearAxes)
{
    // With either decimal separator: the linear axis keeps the trailing
    // separator of its format, the logarithmic one writes whole powers of
    // ten without it.
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        VbLocale::setDecimalSeparator(separator);
        const QString sep(separator);
        surface.clearLog();
        db.connection()->execute(QStringLiteral("DELETE FROM [G0]"));
        auto lin = axes(1, 1, 1, 0, {2}, QStringLiteral("#0."));
        QStringList numbers;
        for (const DrawOp& op : texts())
            numbers << op.text;
        EXPECT_EQ(numbers, (QStringList{"0" + sep, "50" + sep, "100" + sep, "x [m]"}));

        surface.clearLog();
        ViewRow v;
        v.RU = 20;
        writeView(12, v);
        clsGRAFIK g;
        g.EIDOBJEKT(12);
        g.EOBJEKT(&surface);
        g.EAXEY(0);
        g.ESKTX(1);
        g.ELXMIN(QList<float>{1, 10, 100, 1000});
        g.ELXIT(QList<float>{1});
        g.ELXGIT(QList<float>{1});
        g.ESKZX(QStringLiteral("#0."));
        g.EBOXMIN(true);
        g.EBOXMAX(true);
        auto data = series({2, 500});
        g.SKALEN(-1, &data);
        numbers.clear();
        for (const DrawOp& op : texts())
            numbers << op.text;
        EXPECT_EQ(numbers, (QStringList{"1", "10", "100", "1000"})) << "separator " << separator.toLatin1();
    }
    VbLocale::setDecimalSeparator(QChar('.'));
}

TEST_F(GrafikTest, AFiguresValuesAreItsOwnG0Row)
{
    ViewRow v;
    v.OX = -1, v.XMAX = 40;
    writeView(11, v);
    // The same figure of another data set and another figure of this one.
    db.insert(QStringLiteral("G0"), {{"ID", 8}, {"IDOBJEKT", 11}, {"XMAX", 99.0f}});
    db.insert(QStringLiteral("G0"), {{"ID", DataSet}, {"IDOBJEKT", 12}, {"XMAX", 77.0f}});

    auto figure = G0ScaleStore::instance().open(DataSet, 11);
    int16_t OX = 0;
    float XMAX = 0, MSP = 5;
    EXPECT_TRUE(figure->readInteger(QStringLiteral("OX"), OX));
    EXPECT_EQ(OX, -1);
    EXPECT_TRUE(figure->readSingle(QStringLiteral("XMAX"), XMAX));
    EXPECT_FLOAT_EQ(XMAX, 40);
    // A Null value reads 0.
    EXPECT_TRUE(figure->readSingle(QStringLiteral("MSP"), MSP));
    EXPECT_EQ(MSP, 0);

    // A write changes that value of that row only.
    EXPECT_TRUE(figure->writeSingle(QStringLiteral("MSP"), 2.5f));
    EXPECT_FLOAT_EQ(stored(11, "MSP").toSingle(), 2.5f);
    EXPECT_FLOAT_EQ(stored(11, "XMAX").toSingle(), 40);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT [MSP] FROM [G0] WHERE [ID]=8")).isNull());
    EXPECT_TRUE(stored(12, "MSP").isNull());

    // A figure without a row reads 0; its first write makes the row, with
    // nothing else in it.
    auto fresh = G0ScaleStore::instance().open(DataSet, 13);
    float RL = 7;
    EXPECT_TRUE(fresh->readSingle(QStringLiteral("RL"), RL));
    EXPECT_EQ(RL, 0);
    EXPECT_TRUE(fresh->writeSingle(QStringLiteral("MX"), 0.5f));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [G0] WHERE [ID]=? AND [IDOBJEKT]=13"), {Variant(DataSet)})
                  .toInt32(),
              1);
    EXPECT_FLOAT_EQ(stored(13, "MX").toSingle(), 0.5f);
    EXPECT_TRUE(stored(13, "OX").isNull());
}

TEST_F(GrafikTest, AFailedReadOrWriteOfG0ShowsTheGatewaysBoxAndAnswersFalse)
{
    db.connection()->execute(QStringLiteral("DROP TABLE [G0]"));
    auto figure = G0ScaleStore::instance().open(DataSet, 11);
    float XMIN = 3;
    boxes.answer(vb::OK);
    EXPECT_FALSE(figure->readSingle(QStringLiteral("XMIN"), XMIN));
    EXPECT_EQ(XMIN, 3);  // left as it was
    boxes.answer(vb::OK);
    EXPECT_FALSE(figure->writeSingle(QStringLiteral("XMIN"), 1));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(title(0), QStringLiteral("Datenfehler"));
    EXPECT_EQ(title(1), QStringLiteral("Datenfehler"));
}

TEST_F(GrafikTest, WithoutAnOpenWorkingCopyADiagramCannotBeMade)
{
    OpenConnections::current().cnnX.reset();
    EXPECT_EQ(errorOf([] { clsGRAFIK g; }), RuntimeError::objectNotSet().number());
}

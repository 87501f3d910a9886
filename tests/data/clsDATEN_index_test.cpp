// Index statistics, the data-set lists and deletion.
#include "GatewayFixture.h"
#include "HandClock.h"

#include <QTimer>

namespace {

class GatewayIndex : public GatewayTest {
protected:
    clsDATEN g;
    void SetUp() override
    {
        GatewayTest::SetUp();
        g.ESPIDW(7);
    }
    void e3(int32_t id, int16_t i0, int16_t i1) { db.insert("E3", {{"ID", id}, {"I0", i0}, {"I1", i1}}); }
};

TEST_F(GatewayIndex, SmallestLargestAndCount)
{
    g.ETABELLE("E3");
    int16_t mini = -1, maxi = -1, an = -1;
    g.Index(mini, maxi, an, "I1");
    EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), (std::array<int16_t, 3>{0, 0, 0})) << "no rows";

    for (int16_t i = 9; i >= 0; --i)
        e3(7, 0, i);
    for (int16_t i : {3, 5, 8})
        e3(7, 1, i);
    e3(8, 2, 100);  // another data set

    struct Case {
        QString spi1;
        Variant spi1w;
        QString spi2;
        std::array<int16_t, 3> expected;  // MINI, MAXI, AN: counted by hand from the rows above
    };
    const QList<Case> cases = {
        {"I0", {}, "", {0, 1, 13}},
        {"I0", int16_t(0), "I1", {0, 9, 10}},
        {"I0", int16_t(1), "I1", {3, 8, 3}},
        // The time-step question: does step t have rows?
        {"I0", int16_t(1), "I0", {1, 1, 3}},
        {"I0", int16_t(2), "I0", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        g.Index(mini, maxi, an, c.spi1, c.spi1w, c.spi2);
        EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), c.expected) << g.lastStatement().toStdString();
        int32_t lmini = -1, lmaxi = -1, lan = -1;
        g.INDEXL(lmini, lmaxi, lan, c.spi1, c.spi1w, c.spi2);
        EXPECT_EQ((std::array<int32_t, 3>{lmini, lmaxi, lan}),
                  (std::array<int32_t, 3>{c.expected[0], c.expected[1], c.expected[2]}));
    }
    Variant vmini, vmaxi;
    g.INDEXV(vmini, vmaxi, an, "I0", int16_t(1), "I1");
    EXPECT_EQ(vmini, Variant(int16_t(3))) << "the stored value with its type";
    EXPECT_EQ(vmaxi, Variant(int16_t(8)));
    EXPECT_EQ(an, 3);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GatewayIndex, ThreeLevelsAndTextKeys)
{
    g.ETABELLE("TRAVENNA_VE2");
    g.ESPID("IDK");
    g.ESPIDW(2);
    g.ESPK1("SPALTE");
    g.ESPK1W("a'b");
    for (int16_t m : {4, 6, 5})
        db.insert("TRAVENNA_VE2", {{"IDK", 2}, {"MNR", m}, {"SPALTE", "a'b"}, {"POSITION", int16_t(1)}});
    db.insert("TRAVENNA_VE2", {{"IDK", 2}, {"MNR", int16_t(9)}, {"SPALTE", "x"}, {"POSITION", int16_t(1)}});
    int16_t mini = 0, maxi = 0, an = 0;
    g.Index(mini, maxi, an, "POSITION", int16_t(1), "MNR");
    EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), (std::array<int16_t, 3>{4, 6, 3}));

    g.ETABELLE("A10");
    g.ESPID("ID");
    g.ESPIDW(7);
    g.ESPK1("");
    for (int16_t i1 : {2, 7})
        db.insert("A10", {{"ID", 7}, {"I0", int16_t(1)}, {"I3", int16_t(4)}, {"K", int16_t(2)}, {"I1", i1}});
    db.insert("A10", {{"ID", 7}, {"I0", int16_t(1)}, {"I3", int16_t(4)}, {"K", int16_t(1)}, {"I1", int16_t(30)}});
    g.Index(mini, maxi, an, "I0", int16_t(1), "I3", int16_t(4), "K", int16_t(2), "I1");
    EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), (std::array<int16_t, 3>{2, 7, 2}));
}

TEST_F(GatewayIndex, NullAtAnEndIsReportedNotSkipped)
{
    // BNR of the layers: the first row in order holds Null. An aggregate
    // would skip it and answer 2; the ordered selection meets it.
    g.ETABELLE("E4");
    db.insert("E4", {{"ID", 7}, {"I1", int16_t(1)}});
    db.insert("E4", {{"ID", 7}, {"I1", int16_t(2)}, {"BNR", int16_t(2)}});
    db.insert("E4", {{"ID", 7}, {"I1", int16_t(3)}, {"BNR", int16_t(5)}});

    int16_t mini = -1, maxi = -1, an = -1;
    boxes.answer(vb::OK);
    g.Index(mini, maxi, an, "BNR");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Index");
    EXPECT_EQ(text(0), "VB-Fehler: 94\nInvalid use of Null");
    EXPECT_EQ(boxes.boxes()[0].style, vb::OKCancel | vb::Exclamation);
    // OK went on: the failed result keeps what the caller passed.
    EXPECT_EQ(mini, -1);
    EXPECT_EQ(maxi, 5);
    EXPECT_EQ(an, 3);

    // Cancel leaves at once.
    boxes.clear();
    boxes.answer(vb::Cancel);
    mini = maxi = an = -1;
    g.Index(mini, maxi, an, "BNR");
    EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), (std::array<int16_t, 3>{-1, -1, -1}));

    // INDEXL reports under "Datenfehler"; INDEXV hands the Null on.
    boxes.clear();
    boxes.answer(vb::OK);
    int32_t lmini = -1, lmaxi = -1, lan = -1;
    g.INDEXL(lmini, lmaxi, lan, "BNR");
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_EQ(lmaxi, 5);
    boxes.clear();
    Variant vmini, vmaxi;
    g.INDEXV(vmini, vmaxi, an, "BNR");
    EXPECT_TRUE(vmini.isNull());
    EXPECT_EQ(vmaxi, Variant(int16_t(5)));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A statement that cannot be run: one box, the results untouched.
    boxes.answer(vb::OK);
    mini = maxi = an = -1;
    g.Index(mini, maxi, an, "NOCOL");
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ((std::array<int16_t, 3>{mini, maxi, an}), (std::array<int16_t, 3>{-1, -1, -1}));
}

TEST_F(GatewayIndex, DataSetListsInLabelOrder)
{
    db.connection()->execute("DELETE FROM E1");
    QList<int32_t> ids = {42};
    QStringList kens = {"old"};
    g.LID(ids, true);
    g.LKEN(kens, true);
    EXPECT_EQ(ids, QList<int32_t>({42})) << "no rows: the list keeps what it held";
    EXPECT_EQ(kens, QStringList({"old"}));

    db.insert("E1", {{"ID", 1}, {"KEN", "B"}, {"AKT", true}});
    db.insert("E1", {{"ID", 2}, {"KEN", "a'c"}});
    db.insert("E1", {{"ID", 3}, {"KEN", "C"}, {"AKT", true}});
    db.insert("E1", {{"ID", 4}, {"KEN", "A"}});
    g.ETABELLE("E3");  // the lists ignore the object's table and keys
    g.ESPK1("KEN");
    g.LID(ids);
    g.LKEN(kens);
    EXPECT_EQ(ids, QList<int32_t>({4, 2, 1, 3}));
    EXPECT_EQ(kens, QStringList({"A", "a'c", "B", "C"}));
    EXPECT_EQ(g.lastStatement(), "SELECT [KEN] FROM [E1] ORDER BY [KEN]");
    g.LID(ids, true);
    g.LKEN(kens, true);
    EXPECT_EQ(ids, QList<int32_t>({1, 3}));
    EXPECT_EQ(kens, QStringList({"B", "C"}));
    EXPECT_EQ(g.lastStatement(), "SELECT [KEN] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]");

    // A Null label is raised to the caller.
    db.insert("E1", {{"ID", 5}});
    EXPECT_EQ(thrownNumber([&] { g.LKEN(kens); }), vberr::InvalidUseOfNull);
}

TEST_F(GatewayIndex, DeletionOfTheSelectedRows)
{
    for (int16_t t = 0; t < 4; ++t) {
        e3(7, t, 1);
        e3(7, t, 2);
        e3(8, t, 1);
    }
    g.ETABELLE("E3");
    EXPECT_TRUE(g.LOESCHEN("I0", int16_t(2)));
    EXPECT_EQ(db.count("E3", "ID = 7"), 6);
    EXPECT_EQ(db.count("E3", "ID = 7 AND I0 = 2"), 0);
    EXPECT_EQ(db.count("E3", "ID = 8"), 4);

    // No pairs: every row of the data set.
    EXPECT_TRUE(g.LOESCHEN());
    EXPECT_EQ(db.count("E3", "ID = 7"), 0);
    EXPECT_EQ(db.count("E3", "ID = 8"), 4);
    EXPECT_TRUE(g.LOESCHEN()) << "nothing to delete is no failure";
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Without a data-set column the value column has no name: reported
    // once, nothing deleted.
    g.ESPID("");
    boxes.answer(vb::OK);
    EXPECT_TRUE(g.LOESCHEN("I0", int16_t(1)));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), "Datenfehler");
    EXPECT_TRUE(text(0).startsWith("VB-Fehler: "));
    EXPECT_EQ(db.count("E3"), 4);
    boxes.answer(vb::Cancel);
    EXPECT_FALSE(g.LOESCHEN("I0", int16_t(1)));
}

TEST_F(GatewayIndex, ManyRowsGoInPartsWithEventsBetween)
{
    // As many rows as a large calculation leaves: they go in several
    // statements, and pending events run between them.
    db.connection()->begin();
    for (int16_t i = 0; i < 5000; ++i) {
        e3(7, 1, i);
        if (i % 2 == 0)
            e3(8, 1, i);
    }
    e3(7, 2, 0);
    db.connection()->commit();
    HandClock clock;
    clock.everyLookDue = true;
    LoopTurns ticks;
    g.ETABELLE("E3");
    EXPECT_TRUE(g.LOESCHEN("I0", int16_t(1)));
    ticks.stop();
    EXPECT_GT(ticks.count(), 0);
    EXPECT_EQ(db.count("E3", "ID = 7 AND I0 = 1"), 0);
    EXPECT_EQ(db.count("E3", "ID = 7"), 1);
    EXPECT_EQ(db.count("E3", "ID = 8"), 2500);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace

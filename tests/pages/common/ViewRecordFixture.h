/*
 * Sets up the view record G0 for the figure-box tests. Each test starts with DataSet active in E1
 * and the G0 scale store installed. writeView stores a figure's view as one G0 row keyed by
 * DataSet and figure number, and stored reads a single column of that row back.
 */
#pragma once

#include "FigureBoxTest.h"
#include "G0ScaleStore.h"
#include "TestDatabase.h"

// The diagram toolkit on the view record G0: a working copy with the current
// data set and G0ScaleStore installed.
class GrafikTest : public FigureBoxTest {
protected:
    TestDatabase db;

    void SetUp() override
    {
        // The base setup runs first, so the scale store installed next is the one left in place
        // for the test.
        FigureBoxTest::SetUp();
        ScaleStore::install(&G0ScaleStore::instance());
        // Marks DataSet as the active data set; every G0 row this fixture writes or reads is keyed
        // by the same ID.
        db.insert(QStringLiteral("E1"), {{"ID", DataSet}, {"KEN", "A1"}, {"AKT", true}});
    }
    // Uninstalls the store so that a later test finds none left over from this one.
    void TearDown() override { ScaleStore::install(nullptr); }

    void writeView(int16_t figure, const ViewRow& v) override
    {
        db.insert(QStringLiteral("G0"), {{"ID", DataSet}, {"IDOBJEKT", figure}, {"OX", v.OX}, {"OY", v.OY},
                                         {"RL", v.RL}, {"RR", v.RR}, {"RO", v.RO}, {"RU", v.RU},
                                         {"XMIN", v.XMIN}, {"XMAX", v.XMAX}, {"YMIN", v.YMIN},
                                         {"YMAX", v.YMAX}, {"MX", v.MX}, {"MY", v.MY}, {"MYMX", v.MYMX}});
    }
    Variant stored(int16_t figure, const char* column)
    {
        // The column name is spliced into the SQL text because a name cannot be a bound parameter;
        // data set and figure are bound.
        return db.scalar(QStringLiteral("SELECT [%1] FROM [G0] WHERE [ID]=? AND [IDOBJEKT]=?")
                             .arg(QString::fromLatin1(column)),
                         {Variant(DataSet), Variant(figure)});
    }
};

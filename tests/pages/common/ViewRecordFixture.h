#pragma once

#include "G0ScaleStore.h"
#include "RecordingSurface.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "clsGRAFIK.h"

#include <gtest/gtest.h>

// The diagram toolkit on the view record G0: a working copy with one current
// data set (ID 7), G0ScaleStore installed, and a recording figure box of
// 200 x 150 mm at 96 pixels per inch. Boxes the test did not answer fail it.
class GrafikTest : public ScriptedTest {
protected:
    static constexpr int32_t DataSet = 7;
    TestDatabase db;
    RecordingSurface surface{200, 150};

    void SetUp() override
    {
        ScaleStore::install(&G0ScaleStore::instance());
        // Figure boxes work in millimetres.
        surface.setScaleMode(scalemode::Millimetre);
        db.insert(QStringLiteral("E1"), {{"ID", DataSet}, {"KEN", "A1"}, {"AKT", true}});
    }
    void TearDown() override { ScaleStore::install(nullptr); }

    struct ViewRow {
        int16_t OX = 1, OY = 1;
        float RL = 0, RR = 0, RO = 0, RU = 0;
        float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
        float MX = 0, MY = 0, MYMX = 0;
    };
    void writeView(int16_t figure, const ViewRow& v)
    {
        db.insert(QStringLiteral("G0"), {{"ID", DataSet}, {"IDOBJEKT", figure}, {"OX", v.OX}, {"OY", v.OY},
                                         {"RL", v.RL}, {"RR", v.RR}, {"RO", v.RO}, {"RU", v.RU},
                                         {"XMIN", v.XMIN}, {"XMAX", v.XMAX}, {"YMIN", v.YMIN},
                                         {"YMAX", v.YMAX}, {"MX", v.MX}, {"MY", v.MY}, {"MYMX", v.MYMX}});
    }
    Variant stored(int16_t figure, const char* column)
    {
        return db.scalar(QStringLiteral("SELECT [%1] FROM [G0] WHERE [ID]=? AND [IDOBJEKT]=?")
                             .arg(QString::fromLatin1(column)),
                         {Variant(DataSet), Variant(figure)});
    }

    static clsGRAFIK::Series series(std::initializer_list<float> values, int lower = 0)
    {
        clsGRAFIK::Series s(lower, lower + int(values.size()) - 1);
        int i = lower;
        for (float v : values)
            s(i++) = v;
        return s;
    }

    QList<DrawOp> texts() const { return surface.ops(DrawOp::Type::Text); }
};

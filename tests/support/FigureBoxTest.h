#pragma once

#include "RecordingSurface.h"
#include "ScriptedDialogs.h"
#include "clsGRAFIK.h"

#include <gtest/gtest.h>
#include <memory>

// A recording figure box of 200 x 150 mm at 96 pixels per inch with one
// current data set (ID 7) whose stored views the derived fixture keeps.
// Boxes the test did not answer fail it.
class FigureBoxTest : public ScriptedTest {
protected:
    static constexpr int32_t DataSet = 7;
    RecordingSurface surface{200, 150};

    void SetUp() override
    {
        // Figure boxes work in millimetres.
        surface.setScaleMode(scalemode::Millimetre);
    }

    struct ViewRow {
        int16_t OX = 1, OY = 1;
        float RL = 0, RR = 0, RO = 0, RU = 0;
        float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
        float MX = 0, MY = 0, MYMX = 0;
    };
    virtual void writeView(int16_t figure, const ViewRow& v) = 0;

    // Figure 11 with both axes on a plot area of 100 x 120 mm from (20, 10):
    // x 0..100 (ticks every 10, grid every 5), y 0..60 (ticks every 6).
    std::unique_ptr<clsGRAFIK> axes(int16_t OX, int16_t OY, int16_t EAXEX, int16_t EAXEY,
                                    QList<float> xLabels = {2}, const QString& format = QStringLiteral("####0"))
    {
        ViewRow v;
        v.OX = OX, v.OY = OY;
        v.RL = 20, v.RR = 80, v.RO = 10, v.RU = 20;
        writeView(11, v);
        auto g = std::make_unique<clsGRAFIK>();
        g->EOBJEKT(&surface);
        g->ELXMIN(QList<float>{0});
        g->ELXDIFF(QList<float>{100});
        g->ELXIT(QList<float>{10});
        g->ELXGIT(QList<float>{5});
        g->ELXZL(xLabels);
        g->ELYMIN(QList<float>{0});
        g->ELYDIFF(QList<float>{60});
        g->ELYIT(QList<float>{6});
        g->ELYGIT(QList<float>{0});
        g->ELYZL(QList<float>{2});
        g->ESKZX(format);
        g->ETEXTX(QStringLiteral("x [m]"));
        g->ETEXTY(QStringLiteral("z"));
        g->EAXEX(EAXEX);
        g->EAXEY(EAXEY);
        g->SKALEN();
        return g;
    }

    static clsGRAFIK::Series series(std::initializer_list<float> values, int lower = 0)
    {
        clsGRAFIK::Series s(lower, lower + int(values.size()) - 1);
        int i = lower;
        for (float v : values)
            s(i++) = v;
        return s;
    }

    QList<DrawOp> lines() const { return surface.ops(DrawOp::Type::Line); }
    QList<DrawOp> texts() const { return surface.ops(DrawOp::Type::Text); }
};

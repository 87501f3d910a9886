#pragma once

#include "FigureBoxTest.h"
#include "MemoryScaleStore.h"

// The diagram toolkit with its stored views in memory.
class GrafikTest : public FigureBoxTest {
protected:
    MemoryScaleStore store{DataSet};

    void writeView(int16_t figure, const ViewRow& v) override
    {
        const std::pair<const char*, Variant> values[] = {
            {"OX", v.OX}, {"OY", v.OY},     {"RL", v.RL},     {"RR", v.RR},     {"RO", v.RO},
            {"RU", v.RU}, {"XMIN", v.XMIN}, {"XMAX", v.XMAX}, {"YMIN", v.YMIN}, {"YMAX", v.YMAX},
            {"MX", v.MX}, {"MY", v.MY},     {"MYMX", v.MYMX},
        };
        for (const auto& [name, value] : values)
            store.set(DataSet, figure, QString::fromLatin1(name), value);
    }
    Variant stored(int16_t figure, const char* column)
    {
        return store.value(DataSet, figure, QString::fromLatin1(column));
    }

    // A figure on the surface with the ranges of its stored view (no
    // scale tables) and no axes; scaled, or not yet.
    std::unique_ptr<clsGRAFIK> figure(int16_t number = 11)
    {
        auto g = unscaledFigure(number);
        g->SKALEN();
        surface.clearLog();
        return g;
    }
    std::unique_ptr<clsGRAFIK> unscaledFigure(int16_t number = 11)
    {
        auto g = std::make_unique<clsGRAFIK>();
        g->EIDOBJEKT(number);
        g->EOBJEKT(&surface);
        g->ELXMIN(std::nullopt);
        g->ELYMIN(std::nullopt);
        g->EAXEX(0);
        g->EAXEY(0);
        return g;
    }
    // A figure whose world coordinates are page millimetres: x to the right,
    // y downward, no margins.
    std::unique_ptr<clsGRAFIK> pageFigure(int16_t number = 11)
    {
        ViewRow v;
        v.OX = 1;
        v.OY = -1;
        v.XMAX = 200;
        v.YMAX = 150;
        v.MX = 1;
        v.MY = 1;
        writeView(number, v);
        return figure(number);
    }

};

// A line as four numbers, for comparisons.
struct Seg {
    double x1, y1, x2, y2;
};
inline bool near(const DrawOp& op, const Seg& s, double eps = 1e-3)
{
    return std::fabs(op.x1 - s.x1) < eps && std::fabs(op.y1 - s.y1) < eps && std::fabs(op.x2 - s.x2) < eps
        && std::fabs(op.y2 - s.y2) < eps;
}
// The same segment in either direction.
inline bool sameSegment(const DrawOp& op, const Seg& s, double eps = 1e-3)
{
    return near(op, s, eps) || near(op, Seg{s.x2, s.y2, s.x1, s.y1}, eps);
}
// Every expected segment is drawn (in either direction) and nothing else.
inline ::testing::AssertionResult drawsExactly(const QList<DrawOp>& ops, const QList<Seg>& expected,
                                                double eps = 1e-3)
{
    QList<DrawOp> left = ops;
    for (const Seg& s : expected) {
        bool found = false;
        for (int i = 0; i < left.size(); ++i) {
            if (sameSegment(left[i], s, eps)) {
                left.removeAt(i);
                found = true;
                break;
            }
        }
        if (!found) {
            QString all;
            for (const DrawOp& op : ops)
                all += op.describe() + QLatin1Char('\n');
            return ::testing::AssertionFailure() << "missing line " << s.x1 << "," << s.y1 << " - " << s.x2 << ","
                                                 << s.y2 << "\ndrawn:\n" << all.toStdString();
        }
    }
    if (!left.isEmpty())
        return ::testing::AssertionFailure() << "extra line " << left[0].describe().toStdString();
    return ::testing::AssertionSuccess();
}

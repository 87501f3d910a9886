/*
 * An output page for tests that draws nothing and keeps in drawn the number of each figure BILD is
 * asked for, in order.
 */
#pragma once

#include "OutputPage.h"

#include <QStringList>

// A page that only records the figures drawn on it ("15", "111").
class RecordingPage : public OutputPage {
public:
    explicit RecordingPage(const QString& name) : OutputPage(name) {}
    void Form_Load() override {}
    void BILD(int n, int OBJ, float XDL, float YDO) override
    {
        (void)OBJ, (void)XDL, (void)YDO;
        // Only the figure number is kept; position and object are ignored.
        drawn << QString::number(n);
    }
    using OutputPage::BILD;
    QString printTitle() const override { return QString(); }
    QStringList drawn;

protected:
    QList<Figure> printedFigures() const override { return {}; }
    void SEITENKOPFFUSS(int) override {}
};

#pragma once

#include "ControlAccess.h"

class QLabel;

// A QLabel as the data layer sees a label. A label that is one of a row of
// like labels carries its number in that row (its control-array index);
// a single label has none, and asking for it fails with 343.
class LabelAdapter final : public LabelAccess {
public:
    explicit LabelAdapter(QLabel* label, int index = -1);

    QString Caption() const override;
    void setCaption(const QString& caption) override;
    int Index() const override;

    QLabel* widget() const { return m_label; }

private:
    QLabel* m_label;
    int m_index;
};

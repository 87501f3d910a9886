#pragma once

#include "ControlAccess.h"

class QCheckBox;

// A QCheckBox as the data layer sees a check box: Value 0 not ticked,
// 1 ticked, 2 grey. Grey is a state the program sets (a setting that differs
// between the items it stands for); a user's click only ticks and unticks,
// and from grey it ticks.
class CheckBoxAdapter final : public CheckBoxAccess {
public:
    explicit CheckBoxAdapter(QCheckBox* box);

    int Value() const override;
    void setValue(int value) override;
    QString Caption() const override;
    void setCaption(const QString& caption) override;

    QCheckBox* widget() const { return m_box; }

private:
    QCheckBox* m_box;
};

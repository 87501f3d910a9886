#pragma once

#include "ControlAccess.h"

class QRadioButton;

// A QRadioButton as the data layer sees an option button. Value False
// clears the button even when it is the chosen one of an exclusive group:
// a stored "none of them" leaves the whole group unchosen.
class OptionButtonAdapter final : public OptionButtonAccess {
public:
    explicit OptionButtonAdapter(QRadioButton* button);

    bool Value() const override;
    void setValue(bool value) override;
    QString Caption() const override;
    void setCaption(const QString& caption) override;

    QRadioButton* widget() const { return m_button; }

private:
    QRadioButton* m_button;
};

#pragma once

#include "ControlAccess.h"

class QLineEdit;

// A QLineEdit as the data layer sees a text box.
class TextBoxAdapter final : public TextBoxAccess {
public:
    explicit TextBoxAdapter(QLineEdit* edit);

    QString Text() const override;
    void setText(const QString& text) override;

    QLineEdit* widget() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

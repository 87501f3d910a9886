#pragma once

#include "ControlAccess.h"

#include <QObject>

class QComboBox;

// A QComboBox as the data layer sees a combo box: an editable box is a
// drop-down combo (style 0), a non-editable one a pick-only list (style 2).
//
// click() is the one handler for a choice: the user's pick (also of the
// entry already shown) and every setListIndex(), also one that leaves the
// position where it was. Adding entries chooses nothing: ListIndex stays -1
// until something is chosen, although Qt would show the first entry.
class ComboBoxAdapter final : public QObject, public ComboBoxAccess {
    Q_OBJECT
public:
    explicit ComboBoxAdapter(QComboBox* box, QObject* parent = nullptr);

    int ListCount() const override;
    QString List(int index) const override;
    // In an editable box: the entry whose text the edit field holds, -1 when
    // the typed text is no entry's.
    int ListIndex() const override;
    void setListIndex(int index) override;
    void AddItem(const QString& item) override;

    int Style() const override;
    QString Text() const override;
    void setText(const QString& text) override;

    QComboBox* widget() const { return m_box; }

signals:
    void click();

private:
    QComboBox* m_box;
};

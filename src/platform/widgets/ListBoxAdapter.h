#pragma once

#include "ControlAccess.h"

#include <QObject>

class QListWidget;

// A QListWidget as the data layer sees a list box. click() is the one
// handler for a choice: the user's (mouse or keys) and every setListIndex(),
// also one that leaves the position where it was, so that what depends on
// the choice is refreshed when a stored setting is restored.
class ListBoxAdapter final : public QObject, public ListBoxAccess {
    Q_OBJECT
public:
    explicit ListBoxAdapter(QListWidget* list, QObject* parent = nullptr);

    int ListCount() const override;
    QString List(int index) const override;
    int ListIndex() const override;
    void setListIndex(int index) override;
    void AddItem(const QString& item) override;

    QListWidget* widget() const { return m_list; }

signals:
    void click();

private:
    QListWidget* m_list;
    bool m_programmatic = false;
};

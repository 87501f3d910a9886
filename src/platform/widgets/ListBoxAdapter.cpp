#include "ListBoxAdapter.h"

#include "RuntimeError.h"

#include <QListWidget>

ListBoxAdapter::ListBoxAdapter(QListWidget* list, QObject* parent) : QObject(parent), m_list(list)
{
    // The chosen entry is the selected one. Qt also moves the current row
    // without selecting (the first entry when the list gets the focus),
    // which is no choice.
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_programmatic)
            emit click();
    });
}

int ListBoxAdapter::ListCount() const { return m_list->count(); }

QString ListBoxAdapter::List(int index) const
{
    if (index < 0 || index >= m_list->count())
        return QString();
    return m_list->item(index)->text();
}

int ListBoxAdapter::ListIndex() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void ListBoxAdapter::setListIndex(int index)
{
    if (index < -1 || index >= m_list->count())
        throw RuntimeError(vberr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_programmatic = true;
    if (index < 0) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    } else {
        m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    m_programmatic = false;
    emit click();
}

void ListBoxAdapter::AddItem(const QString& item)
{
    // Adding an entry is no choice, whatever the view does with its
    // current row.
    m_programmatic = true;
    m_list->addItem(item);
    m_programmatic = false;
}

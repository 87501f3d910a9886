#include "ComboBoxAdapter.h"

#include "RuntimeError.h"

#include <QComboBox>

ComboBoxAdapter::ComboBoxAdapter(QComboBox* box, QObject* parent) : QObject(parent), m_box(box)
{
    // activated() comes only from the user, also for the entry already shown.
    connect(box, &QComboBox::activated, this, [this](int) { emit click(); });
}

int ComboBoxAdapter::ListCount() const { return m_box->count(); }

QString ComboBoxAdapter::List(int index) const
{
    if (index < 0 || index >= m_box->count())
        return QString();
    return m_box->itemText(index);
}

int ComboBoxAdapter::ListIndex() const
{
    const int current = m_box->currentIndex();
    if (!m_box->isEditable() || current < 0)
        return current;
    const QString text = m_box->currentText();
    if (m_box->itemText(current) == text)
        return current;
    return m_box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void ComboBoxAdapter::setListIndex(int index)
{
    if (index < -1 || index >= m_box->count())
        throw RuntimeError(vberr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_box->setCurrentIndex(index);
    if (index < 0 && m_box->isEditable())
        m_box->setEditText(QString());
    emit click();
}

void ComboBoxAdapter::AddItem(const QString& item)
{
    const int before = m_box->currentIndex();
    const QString text = m_box->currentText();
    m_box->addItem(item);
    // Qt makes the first entry of an empty box current; the box has still
    // been given no choice.
    if (before < 0 && m_box->currentIndex() >= 0) {
        m_box->setCurrentIndex(-1);
        if (m_box->isEditable())
            m_box->setEditText(text);
    }
}

int ComboBoxAdapter::Style() const { return m_box->isEditable() ? DropdownCombo : DropdownList; }

QString ComboBoxAdapter::Text() const { return m_box->currentText(); }

void ComboBoxAdapter::setText(const QString& text)
{
    if (m_box->isEditable()) {
        m_box->setEditText(text);
        return;
    }
    // A pick-only list has no text of its own: the text chooses an entry.
    const int index = m_box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        throw RuntimeError(ctlerr::TextReadOnly, QStringLiteral("'Text' property is read-only"));
    setListIndex(index);
}

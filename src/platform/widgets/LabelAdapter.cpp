/*
 * Wraps a QLabel: the caption is the label's text, and the index is fixed at construction.
 */
#include "LabelAdapter.h"

#include "RuntimeError.h"

#include <QLabel>

LabelAdapter::LabelAdapter(QLabel* label, int index) : m_label(label), m_index(index) {}

QString LabelAdapter::Caption() const { return m_label->text(); }
void LabelAdapter::setCaption(const QString& caption) { m_label->setText(caption); }

int LabelAdapter::Index() const
{
    // A negative index, the default -1, marks a single label, so asking for it fails with
    // NotAnArray.
    if (m_index < 0)
        throw RuntimeError(ctlerr::NotAnArray, QStringLiteral("Object not an array"));
    return m_index;
}

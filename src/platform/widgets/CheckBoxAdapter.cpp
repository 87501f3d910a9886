#include "CheckBoxAdapter.h"

#include "RuntimeError.h"

#include <QCheckBox>

CheckBoxAdapter::CheckBoxAdapter(QCheckBox* box) : m_box(box)
{
    // A three-state box would let a click reach grey. Only a grey box keeps
    // the third state for its next click (grey -> ticked); every other click
    // is a plain toggle. pressed() comes before the click changes the state,
    // for the mouse and for the space key alike.
    QObject::connect(box, &QAbstractButton::pressed, box, [box] {
        if (box->checkState() != Qt::PartiallyChecked)
            box->setTristate(false);
    });
}

int CheckBoxAdapter::Value() const
{
    switch (m_box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void CheckBoxAdapter::setValue(int value)
{
    switch (value) {
    case 0:
        m_box->setTristate(false);
        m_box->setCheckState(Qt::Unchecked);
        break;
    case 1:
        m_box->setTristate(false);
        m_box->setCheckState(Qt::Checked);
        break;
    case 2:
        m_box->setTristate(true);
        m_box->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        throw RuntimeError(vberr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    }
}

QString CheckBoxAdapter::Caption() const { return m_box->text(); }
void CheckBoxAdapter::setCaption(const QString& caption) { m_box->setText(caption); }

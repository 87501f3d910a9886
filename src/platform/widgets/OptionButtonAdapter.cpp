#include "OptionButtonAdapter.h"

#include <QButtonGroup>
#include <QRadioButton>

OptionButtonAdapter::OptionButtonAdapter(QRadioButton* button) : m_button(button) {}

bool OptionButtonAdapter::Value() const { return m_button->isChecked(); }

void OptionButtonAdapter::setValue(bool value)
{
    if (value || !m_button->isChecked()) {
        m_button->setChecked(value);  // choosing one clears the others of its group
        return;
    }
    // Qt refuses to uncheck the chosen button of an exclusive group; lift
    // the exclusivity for this one change.
    QButtonGroup* group = m_button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = m_button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    m_button->setAutoExclusive(false);
    m_button->setChecked(false);
    m_button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

QString OptionButtonAdapter::Caption() const { return m_button->text(); }
void OptionButtonAdapter::setCaption(const QString& caption) { m_button->setText(caption); }

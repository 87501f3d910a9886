/*
 * Builds a status bar of numbered QLabel panels and reaches each through a 1-based index, checked
 * in one place, panel(), so every accessor throws RuntimeError::subscriptOutOfRange for an index
 * outside 1..count. Beside its label, each panel keeps its own bevel and visibility, and
 * applyBevel turns the bevel into a frame style whenever it changes. A press records which visible
 * panel lies under the pointer, and the release emits panelClicked only when the left button comes
 * up over that same panel.
 */
#include "StatusPanelBar.h"

#include "RuntimeError.h"

#include <QLabel>
#include <QMouseEvent>

StatusPanelBar::StatusPanelBar(int count, int springPanel, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_panels.resize(count);
    // Panels are numbered from 1 and panel i lives in slot i - 1. Only the spring panel gets
    // stretch 1, so a springPanel outside 1..count leaves no panel taking the spare room.
    for (int i = 1; i <= count; ++i) {
        Panel& p = m_panels[i - 1];
        p.label = new QLabel(this);
        p.label->setMargin(2);
        p.label->setLineWidth(1);
        // Panel's default bevel is Inset, so every label starts with a sunken panel frame.
        applyBevel(p);
        addWidget(p.label, i == springPanel ? 1 : 0);
    }
}

const StatusPanelBar::Panel& StatusPanelBar::panel(int index) const
{
    if (index < 1 || index > m_panels.size())
        throw RuntimeError::subscriptOutOfRange();
    return m_panels[index - 1];
}

StatusPanelBar::Panel& StatusPanelBar::panel(int index)
{
    // The non-const overload goes through the const one, so the range check exists only once.
    return const_cast<Panel&>(static_cast<const StatusPanelBar*>(this)->panel(index));
}

void StatusPanelBar::applyBevel(Panel& p)
{
    switch (p.bevel) {
    case Bevel::None: p.label->setFrameStyle(QFrame::NoFrame); break;
    case Bevel::Inset: p.label->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case Bevel::Raised: p.label->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
}

void StatusPanelBar::setPanelText(int index, const QString& text) { panel(index).label->setText(text); }
QString StatusPanelBar::panelText(int index) const { return panel(index).label->text(); }
void StatusPanelBar::setPanelToolTip(int index, const QString& tip) { panel(index).label->setToolTip(tip); }
QString StatusPanelBar::panelToolTip(int index) const { return panel(index).label->toolTip(); }

void StatusPanelBar::setPanelVisible(int index, bool visible)
{
    Panel& p = panel(index);
    p.visible = visible;
    p.label->setVisible(visible);
}

bool StatusPanelBar::isPanelVisible(int index) const { return panel(index).visible; }

void StatusPanelBar::setBevel(int index, Bevel bevel)
{
    Panel& p = panel(index);
    p.bevel = bevel;
    applyBevel(p);
}

StatusPanelBar::Bevel StatusPanelBar::bevel(int index) const { return panel(index).bevel; }

void StatusPanelBar::setPanelMinimumWidth(int index, int px) { panel(index).label->setMinimumWidth(px); }

int StatusPanelBar::panelLeft(int index) const
{
    const QLabel* l = panel(index).label;
    return l->mapTo(this, QPoint(0, 0)).x();
}

int StatusPanelBar::panelWidth(int index) const { return panel(index).label->width(); }

int StatusPanelBar::panelAt(int x) const
{
    for (int i = 1; i <= m_panels.size(); ++i) {
        // The test is a half-open range: a panel at left 10 and width 50 covers x 10 to 59, and x
        // 60 falls to the next panel.
        if (m_panels[i - 1].visible && x >= panelLeft(i) && x < panelLeft(i) + panelWidth(i))
            return i;
    }
    // 0 means x lies on a hidden panel, between panels or past the last one.
    return 0;
}

QLabel* StatusPanelBar::panelWidget(int index) const { return panel(index).label; }

void StatusPanelBar::mousePressEvent(QMouseEvent* event)
{
    const int x = qRound(event->position().x());
    // The panel under the press is stored for the release, or 0 when none; mouseDown goes out for
    // every press, even one off the panels.
    m_pressedPanel = panelAt(x);
    emit mouseDown(event->button(), x);
    event->accept();
}

void StatusPanelBar::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressedPanel;
    // The press is cleared before the test, so every release forgets it, clicked or not.
    m_pressedPanel = 0;
    event->accept();
    // A click is the left button's; any button draws the press.
    if (event->button() == Qt::LeftButton && pressed != 0 && panelAt(qRound(event->position().x())) == pressed)
        emit panelClicked(pressed);
}

#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

// The main window's status bar stbMAIN: a row of numbered panels (1 to
// count) along the lower edge, each with a text, a tooltip, a visibility and
// a bevel. Panels act as push buttons through two signals: mouseDown for a
// button pressed anywhere on the bar (with the pointer's x position in the
// bar, pixels), panelClicked when a press and the release of the left
// button fall on the same visible panel.
class StatusPanelBar : public QStatusBar {
    Q_OBJECT
public:
    enum class Bevel { None, Inset, Raised };

    // Panels grow with their text; the spring panel takes the room that is
    // left over.
    StatusPanelBar(int count, int springPanel, QWidget* parent = nullptr);

    int count() const { return m_panels.size(); }

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    void setPanelToolTip(int index, const QString& tip);
    QString panelToolTip(int index) const;
    void setPanelVisible(int index, bool visible);
    bool isPanelVisible(int index) const;
    void setBevel(int index, Bevel bevel);
    Bevel bevel(int index) const;
    void setPanelMinimumWidth(int index, int px);

    // Horizontal extent of a visible panel in the bar (pixels).
    int panelLeft(int index) const;
    int panelWidth(int index) const;
    // The visible panel at x (pixels in the bar), 0 when none.
    int panelAt(int x) const;

    // The panel's label (tests drive mouse events on it).
    QLabel* panelWidget(int index) const;

signals:
    void mouseDown(Qt::MouseButton button, int x);
    void panelClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Panel {
        QLabel* label = nullptr;
        Bevel bevel = Bevel::Inset;
        bool visible = true;
    };
    const Panel& panel(int index) const;
    Panel& panel(int index);
    void applyBevel(Panel& p);

    QVector<Panel> m_panels;
    int m_pressedPanel = 0;
};

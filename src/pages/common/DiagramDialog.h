#pragma once

#include "Units.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <cmath>
#include <cstdint>

class ListControlAccess;
class QLabel;
class QPushButton;
class clsDATEN;

// What the diagram dialogs of the pages share: a fixed-size tool window
// shown modal, placed at fixed fractions of the screen whenever it is
// resized and not minimised (its first showing included); the buttons "OK"
// and "Abbrechen" side by side in a borderless frame along the lower edge,
// neither of them answering Enter or Esc; controls placed in twips.
class DiagramDialog : public QDialog {
    Q_OBJECT
public:
    QWidget* fraSCHALTFLAECHEN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

    static int px(double twips) { return int(std::lround(units::twipsToPx(twips))); }
    static QRect twips(double left, double top, double width, double height)
    {
        return QRect(px(left), px(top), px(width), px(height));
    }
    static QFont arial(double points, bool bold = false);

protected:
    // A window of the given size in twips whose left and top edges stand at
    // the given fractions of the screen's width and height.
    DiagramDialog(QWidget* owner, double leftFactor, double topFactor, double widthTwips, double heightTwips);

    // The button frame at its place in twips; OK runs cmdOK_Click, Abbrechen
    // closes the dialog writing nothing.
    void addButtons(double leftTwips, double topTwips);
    virtual void cmdOK_Click() = 0;

    // The note under an x-minimum list ("Skalen immer symmetrisch um 0"),
    // kept inside its frame whatever the font measures.
    QLabel* symmetricNote(QWidget* frame, double leftTwips, double topTwips);
    // OK's write of the x minimum chosen in `list` into the figure's view row
    // (G0), with the symmetric maximum, asking for new scales (MX, MY 0).
    // Without a choice the row keeps its range: never an axis of no width.
    static void storeSymmetricRange(clsDATEN& G0, int16_t figure, const ListControlAccess& list);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeOnScreen();
    double m_leftFactor, m_topFactor;
};

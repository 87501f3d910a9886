/*
 * The shared base of the pages' diagram dialogs. Its sizes and places are given in twips and
 * rounded to whole pixels through px and twips. Each show and each resize moves the window back to
 * fixed fractions of its screen. A subclass calls addButtons for the OK and Abbrechen frame and
 * implements cmdOK_Click. For x-minimum lists it adds symmetricNote and, on OK, calls
 * storeSymmetricRange to write the choice into its G0 row.
 */
#include "DiagramDialog.h"

#include "ControlAccess.h"
#include "XMinList.h"
#include "clsDATEN.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

DiagramDialog::DiagramDialog(QWidget* owner, double leftFactor, double topFactor, double widthTwips,
                             double heightTwips)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_leftFactor(leftFactor),
      m_topFactor(topFactor)
{
    setModal(true);
    setFont(arial(9));
    setFixedSize(px(widthTwips), px(heightTwips));
}

QFont DiagramDialog::arial(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void DiagramDialog::addButtons(double leftTwips, double topTwips)
{
    fraSCHALTFLAECHEN = new QWidget(this);
    fraSCHALTFLAECHEN->setGeometry(twips(leftTwips, topTwips, 3645, 495));
    cmdOK = new QPushButton(QStringLiteral("OK"), fraSCHALTFLAECHEN);
    cmdOK->setGeometry(twips(90, 30, 1600, 400));
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), fraSCHALTFLAECHEN);
    cmdABBRECHEN->setGeometry(twips(1920, 30, 1600, 400));
    for (QPushButton* b : {cmdOK, cmdABBRECHEN}) {
        // A QPushButton in a QDialog is auto-default, so Enter would click it; clearing both flags
        // keeps Enter from pressing either button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { reject(); });
}

QLabel* DiagramDialog::symmetricNote(QWidget* frame, double leftTwips, double topTwips)
{
    auto* note = new QLabel(QStringLiteral("Skalen immer symmetrisch um 0"), frame);
    note->setObjectName(QStringLiteral("lblSY"));
    note->setFont(arial(8.25));
    note->adjustSize();
    // The note never starts further right than 4 px short of fitting: a 200 px frame and a 180 px
    // note give at most 16 px, even when leftTwips asks for more.
    note->move(std::min(px(leftTwips), frame->width() - note->width() - 4), px(topTwips));
    return note;
}

void DiagramDialog::storeSymmetricRange(clsDATEN& G0, int16_t figure, const ListControlAccess& list)
{
    if (list.ListIndex() < 0)
        return;
    const float XMIN = xmin::valueOf(list.List(list.ListIndex()));
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    const Variant row(figure);
    G0.DVTS(QStringLiteral("MX"), 0, IDOBJEKT, row);
    G0.DVTS(QStringLiteral("MY"), 0, IDOBJEKT, row);
    G0.DVTS(QStringLiteral("XMIN"), XMIN, IDOBJEKT, row);
    // A chosen -25 gives the range -25 to 25; MX and MY at 0 ask the diagram for new scales.
    G0.DVTS(QStringLiteral("XMAX"), std::fabs(XMIN), IDOBJEKT, row);
}

void DiagramDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter press no button here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event keeps QDialog from rejecting on Esc or clicking a default button on
        // Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DiagramDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeOnScreen();
}

void DiagramDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeOnScreen();
}

void DiagramDialog::placeOnScreen()
{
    if (isMinimized())
        return;
    // Before the dialog is placed on a screen, the primary screen stands in.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect g = s->geometry();
    // The offsets are taken from the screen's own top-left corner: a left factor of 0.25 on a 1920
    // px wide screen gives 480 px from its left edge.
    move(g.left() + int(std::lround(m_leftFactor * g.width())), g.top() + int(std::lround(m_topFactor * g.height())));
}

/*
 * Builds and lays out the start screen: a boxed heading with four text lines and a logo, a title,
 * an empty subtitle, a picture, a version line and a hidden progress bar. The constructor creates
 * the widgets at fixed sizes in twips, and load fills their texts and then places them against the
 * main window's inner area, reading the sizes the texts gave them. While the screen exists it is
 * the installed progress target, and setProgressValue and setWaiting drive its bar.
 */
#include "mdiAUTOSTART.h"

#include "Pictures.h"
#include "ProgramInfo.h"
#include "Units.h"
#include "clsADRESSE.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <cmath>

namespace {

// Converts a twip measure to pixels with units::twipsToPx and rounds it to the nearest whole
// pixel.
int px(double twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }

QFont arial(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QFont& font)
{
    auto l = new QLabel(parent);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

}  // namespace

mdiAUTOSTART::mdiAUTOSTART(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiAUTOSTART"));
    setAutoFillBackground(true);

    fraKOPF = new QFrame(this);
    fraKOPF->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fraKOPF->setGeometry(px(120), px(120), px(11685), px(1710));
    lblKOPF[0] = label(fraKOPF, arial(12, true));
    lblKOPF[0]->move(px(120), px(240));
    lblKOPF[1] = label(fraKOPF, arial(9.75, true));
    lblKOPF[1]->move(px(120), px(600));
    lblKOPF[2] = label(fraKOPF, arial(9.75, true));
    lblKOPF[2]->move(px(120), px(930));
    lblKOPF[3] = label(fraKOPF, arial(8.25, false));
    lblKOPF[3]->move(px(120), px(1380));
    imgZEMO = new QLabel(fraKOPF);
    imgZEMO->setScaledContents(true);
    // The logo's width stays at 1500 twips; load keeps that width and sets its height and place
    // from the frame.
    imgZEMO->setGeometry(0, 0, px(1500), px(1500));

    lblTITEL = label(this, arial(33, true));
    lblUNTERTITEL = label(this, arial(33, true));
    imgDIA = new QLabel(this);
    imgDIA->setScaledContents(true);
    imgDIA->setFrameStyle(QFrame::Box | QFrame::Plain);
    imgDIA->resize(px(4290), px(3660));
    lblVERSION = label(this, arial(18, false));

    pgbBERECHNEN = new QProgressBar(this);
    pgbBERECHNEN->setRange(0, 100);
    pgbBERECHNEN->setValue(0);
    pgbBERECHNEN->setTextVisible(false);
    pgbBERECHNEN->resize(px(4125), px(345));
    pgbBERECHNEN->hide();

    // Registers this screen as the progress target; the destructor unregisters it only if no other
    // target has been installed since.
    progress::install(this);
}

mdiAUTOSTART::~mdiAUTOSTART()
{
    if (progress::installed() == this)
        progress::install(nullptr);
}

// A sprache of 1 gives the English labels. The layout reads each label's adjusted size, so the
// texts must be set before it.
void mdiAUTOSTART::load(int16_t sprache, QSize innerSizePx)
{
    const bool english = sprache == 1;
    QString version = QStringLiteral("Version ");

    {
        const clsADRESSE adresse(sprache);
        lblKOPF[0]->setText(adresse.FIRMA1());
        lblKOPF[1]->setText(adresse.PLZ() + QStringLiteral(", ") + adresse.STR());
        lblKOPF[2]->setText((english ? QStringLiteral("Chairman: ") : QStringLiteral("Vorsitzender: ")) + adresse.VORSITZ());
        lblKOPF[3]->setText((english ? QStringLiteral("Phone: ") : QStringLiteral("Telefon: ")) + adresse.TEL() +
                            QStringLiteral(", ") + QStringLiteral("E-Mail: ") + adresse.EMAIL() + QStringLiteral(", ") +
                            QStringLiteral("Internet: ") + adresse.URL());
    }
    lblTITEL->setText(program::productTitle());
    lblUNTERTITEL->setText(QString());
    lblVERSION->setText(version + program::versionDate());
    // Resizes each label to fit its text, because the layout below centres and stacks them by
    // these sizes.
    for (QLabel* l : {lblKOPF[0], lblKOPF[1], lblKOPF[2], lblKOPF[3], lblTITEL, lblUNTERTITEL, lblVERSION})
        l->adjustSize();

    // Layout in twips of the main window's inner area.
    const double W = units::pxToTwips(innerSizePx.width());
    const double H = units::pxToTwips(innerSizePx.height());
    // The frame takes 98% of the width, centred: with W = 12000 it is 11760 twips wide and starts
    // 120 twips from the left.
    const double frameW = 0.98 * W;
    const double frameH = units::pxToTwips(fraKOPF->height());
    fraKOPF->setGeometry(px((W - frameW) / 2), fraKOPF->y(), px(frameW), fraKOPF->height());

    const double logoTop = 0.1 * frameH;
    const double logoH = 0.85 * frameH;
    const double logoW = units::pxToTwips(imgZEMO->width());
    // The logo sits 10% of the frame's height from its top, is 85% of that height tall, and stands
    // half that top margin in from the frame's right edge.
    imgZEMO->setGeometry(px(frameW - logoW - logoTop / 2), px(logoTop), imgZEMO->width(), px(logoH));
    imgZEMO->setPixmap(pictures::logo(imgZEMO->size()));

    const double titleW = units::pxToTwips(lblTITEL->width());
    const double titleH = units::pxToTwips(lblTITEL->height());
    // Puts the title above the middle: with H = 9000 and titleH = 800, its top is 8200 / 2.75,
    // about 2982 twips.
    const double titleTop = (H - titleH) / 2.75;
    lblTITEL->move(px((W - titleW) / 2), px(titleTop));
    const double subW = units::pxToTwips(lblUNTERTITEL->width());
    const double subH = units::pxToTwips(lblUNTERTITEL->height());
    lblUNTERTITEL->move(px((W - subW) / 2), px(titleTop + 1.15 * subH));

    // The picture stands above the version line by the height of one line
    // of the start screen's own font.
    const double picW = units::pxToTwips(imgDIA->width());
    const double picH = units::pxToTwips(imgDIA->height());
    const double versionTextH = units::pxToTwips(QFontMetrics(font()).height());
    imgDIA->move(px(W - picW - 1000), px(H - picH - 1000 + versionTextH));
    imgDIA->setPixmap(pictures::product(imgDIA->size()));

    const double versionTop = H - 1000;
    lblVERSION->move(px(200), px(versionTop));

    const double barH = units::pxToTwips(pgbBERECHNEN->height());
    // The bar is a quarter of the width wide and stands three of its own heights above the version
    // line.
    pgbBERECHNEN->setGeometry(px(200), px(versionTop - 3 * barH), px(W / 4), pgbBERECHNEN->height());
    pgbBERECHNEN->hide();
}

void mdiAUTOSTART::setProgressValue(double value)
{
    pgbBERECHNEN->setValue(static_cast<int>(std::lround(value)));
}

void mdiAUTOSTART::setWaiting(bool waiting)
{
    // A bar with an empty range moves on its own; its value comes back with
    // the range.
    if (waiting) {
        // Waits can nest: only the first saves the value and starts the moving bar, and only the
        // last restores both. An end of waiting with no wait open is ignored.
        if (m_waits++ == 0) {
            m_valueBeforeWait = pgbBERECHNEN->value();
            pgbBERECHNEN->setRange(0, 0);
        }
    } else if (m_waits > 0 && --m_waits == 0) {
        pgbBERECHNEN->setRange(0, 100);
        pgbBERECHNEN->setValue(m_valueBeforeWait);
    }
}

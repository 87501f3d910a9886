/*
 * A modeless dialog that picks one output page to show. The constructor places its widgets at
 * fixed twip positions turned into pixels, fills m_pages and puts the active page's 1-based
 * position into the field. correctNumber clamps the typed text into 1..count when the field loses
 * focus and again before OK acts. OK then has the PageHost show the chosen page and hide all
 * others, by object name. The dialog deletes itself on close, and each activation moves it toward
 * the screen's lower right.
 */
#include "frmANZEIGEN.h"

#include "OutputPage.h"
#include "PageHost.h"
#include "Units.h"
#include "Variant.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

// Rounds units::twipsToPx to the nearest whole pixel, as every position and size below needs.
int px(double twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }

}  // namespace

frmANZEIGEN::frmANZEIGEN(const QList<OutputPage*>& pages, const OutputPage* activePage, PageHost* host,
                         int16_t sprache, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_host(host)
{
    setObjectName(QStringLiteral("frmANZEIGEN"));
    setModal(false);
    // Both buttons end in close(), so each use of the dialog destroys it.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(11.25);
    setFont(f);
    setFixedSize(px(3300), px(1875));

    const bool english = sprache == 1;
    setWindowTitle(english ? QStringLiteral("Show") : QStringLiteral("Anzeigen"));

    lblSEITEN[0] = new QLabel(english ? QStringLiteral("Available Pages:") : QStringLiteral("Vorhandene Seiten:"), this);
    lblSEITEN[0]->setObjectName(QStringLiteral("lblSEITEN0"));
    lblSEITEN[0]->move(px(240), px(300));
    lblSEITEN[0]->adjustSize();
    lblSEITEN[1] = new QLabel(this);
    lblSEITEN[1]->setObjectName(QStringLiteral("lblSEITEN1"));
    lblSEITEN[1]->setGeometry(px(2820), px(300), px(270), px(255));
    lblSEITEN[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = f;
    bold.setBold(true);
    lblSEITEN[1]->setFont(bold);

    lblSEITE = new QLabel(english ? QStringLiteral("Show Page Nr.: ") : QStringLiteral("Anzeigen: "), this);
    lblSEITE->setObjectName(QStringLiteral("lblSEITE"));
    lblSEITE->move(px(240), px(660));
    lblSEITE->adjustSize();

    txtSEITE = new QLineEdit(this);
    txtSEITE->setObjectName(QStringLiteral("txtSEITE"));
    txtSEITE->setGeometry(px(2670), px(600), px(405), px(375));
    txtSEITE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only one character can be typed, so pages past 9 cannot be chosen by number.
    txtSEITE->setMaxLength(1);
    // The filter catches FocusOut for correctNumber.
    txtSEITE->installEventFilter(this);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setGeometry(px(240), px(1200), px(3060 - 240), 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(210), px(1320), px(1400), px(400));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdABBRECHEN = new QPushButton(english ? QStringLiteral("Cancel") : QStringLiteral("Abbrechen"), this);
    cmdABBRECHEN->setObjectName(QStringLiteral("cmdABBRECHEN"));
    cmdABBRECHEN->setGeometry(px(1710), px(1320), px(1400), px(400));
    cmdABBRECHEN->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmANZEIGEN::cmdOK_Click);
    connect(cmdABBRECHEN, &QPushButton::clicked, this, &frmANZEIGEN::cmdABBRECHEN_Click);

    for (OutputPage* page : pages) {
        m_pages << page;
        // Pages are matched by object name. When none matches, the field stays empty until
        // correctNumber sets it to 1.
        if (activePage && page->objectName() == activePage->objectName())
            txtSEITE->setText(QString::number(m_pages.size()));
    }
    lblSEITEN[1]->setText(QString::number(m_pages.size()));
}

void frmANZEIGEN::place()
{
    if (const QScreen* s = screen()) {
        const QRect r = s->geometry();
        // The left edge is screen width minus 1.5 dialog widths, and the top is two dialog heights
        // above the bottom. Example: on a 1920-pixel screen at x 0 with a 400-pixel dialog, x =
        // 1920 - 600 = 1320, leaving the right edge 200 pixels in from the screen's edge.
        move(r.x() + int(std::lround(r.width() - 1.5 * width())), r.y() + r.height() - 2 * height());
    }
    txtSEITE->setFocus();
    txtSEITE->selectAll();
}

void frmANZEIGEN::correctNumber()
{
    const int count = int(m_pages.size());
    const QString typed = txtSEITE->text();
    int k = 1;
    // Text that is no number leaves k at 1.
    if (vb::isNumber(typed)) {
        const double whole = vb::roundHalfEven(vb::parseNumber(typed));
        // Clamped into 1..count: with 3 pages, 7 gives 3, and 0 or -2 gives 1.
        k = whole >= count ? count : (whole <= 0 ? 1 : int(whole));
    }
    // With no pages, count is 0 and k can be 0; max makes it 1.
    txtSEITE->setText(QString::number(std::max(1, k)));
}

void frmANZEIGEN::cmdOK_Click()
{
    // The number is made valid here too: Enter in the field reaches OK
    // without the field losing the focus, and a number outside the pages
    // would hide them all.
    correctNumber();
    const int k = txtSEITE->text().toInt();
    if (m_host) {
        for (int i = 0; i < m_pages.size(); ++i) {
            const QPointer<OutputPage>& page = m_pages[i];
            // A null pointer means the page has been destroyed since the dialog opened, so it is
            // skipped.
            if (!page)
                continue;
            // k is 1-based, and i counts from 0.
            if (i + 1 == k)
                m_host->showPage(page->objectName());
            else
                m_host->hidePage(page->objectName());
        }
    }
    close();
}

void frmANZEIGEN::cmdABBRECHEN_Click() { close(); }

bool frmANZEIGEN::event(QEvent* e)
{
    // WindowActivate comes with every activation, so the dialog is moved and the number reselected
    // each time, not only on first showing.
    if (e->type() == QEvent::WindowActivate)
        place();
    return QDialog::event(e);
}

bool frmANZEIGEN::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtSEITE && e->type() == QEvent::FocusOut)
        correctNumber();
    return QDialog::eventFilter(watched, e);
}

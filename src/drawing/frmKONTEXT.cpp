/*
 * Keeps at most one modeless page-layout dialog, reachable through g_dialog. openFor creates it or
 * reuses it, binds it to the calling page through an event filter, stores the check-box Tags and
 * the two colours, and shows it. Each activation copies the Tags into the check boxes, and the
 * header box drives the numbering box. OK passes the colours and box states to the page when that
 * page is a PageLayoutTarget. OK, Cancel, Esc, the window's close and the page's close all end in
 * unload, so the next openFor builds a fresh dialog.
 */
#include "frmKONTEXT.h"

#include "ColourDialog.h"
#include "Colors.h"
#include "PageLayoutTarget.h"
#include "ProgramSettings.h"
#include "Units.h"
#include "WaitPointer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <optional>

namespace {

// A QPointer turns null when the dialog is deleted, so current() and openFor treat a deleted
// dialog as absent.
QPointer<frmKONTEXT> g_dialog;

// Rounds to the nearest pixel rather than truncating.
int px(double twips) { return int(std::lround(units::twipsToPx(twips))); }
QRect twips(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace

frmKONTEXT* frmKONTEXT::current() { return g_dialog; }

frmKONTEXT* frmKONTEXT::openFor(QWidget* page, bool headerFlag, bool numberingFlag, long pageColour,
                                long boxColour)
{
    // A further openFor while the dialog is open reuses it and rebinds it to the new page.
    if (!g_dialog)
        g_dialog = new frmKONTEXT();
    frmKONTEXT* d = g_dialog;
    // The previous page's filter goes first, so its later close cannot unload a dialog now bound
    // to another page.
    if (d->m_page)
        d->m_page->removeEventFilter(d);
    d->m_page = page;
    if (page)
        page->installEventFilter(d);
    // The Tags are strings; Form_Activate reads them back with toInt, where "1" shows the feature
    // and "0" hides it.
    d->chkBOKFTag = headerFlag ? QStringLiteral("1") : QStringLiteral("0");
    d->chkBOKFSTag = numberingFlag ? QStringLiteral("1") : QStringLiteral("0");
    d->cdlFARBEN[0] = pageColour;
    d->cdlFARBEN[1] = boxColour;
    d->show();
    d->raise();
    d->activateWindow();
    // The check boxes follow the Tags at every activation; an already active
    // dialog takes them now.
    if (d->isActiveWindow())
        d->Form_Activate();
    return d;
}

frmKONTEXT::frmKONTEXT() : QDialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(false);
    setFixedSize(px(3885), px(3780));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    setFont(font);

    fraSKALEN = new QGroupBox(this);
    fraSKALEN->setGeometry(twips(120, 75, 3675, 2955));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    fraSKALEN->setFont(bold);

    for (int i = 0; i < 2; ++i) {
        cmdFARBEN[i] = new QPushButton(fraSKALEN);
        cmdFARBEN[i]->setFont(font);
        connect(cmdFARBEN[i], &QPushButton::clicked, this, [this, i] { cmdFARBEN_Click(i); });
    }
    // Positions inside the frame: the design places are on the form, the
    // frame starts at (120, 75).
    cmdFARBEN[0]->setGeometry(twips(360 - 120, 480 - 75, 2295, 375));
    cmdFARBEN[1]->setGeometry(twips(360 - 120, 1080 - 75, 2295, 375));
    chkBOKF = new QCheckBox(fraSKALEN);
    chkBOKF->setFont(font);
    chkBOKF->setGeometry(twips(240 - 120, 1680 - 75, 2415, 375));
    // Both boxes start checked, like the default Tags; Form_Activate replaces these states on
    // activation.
    chkBOKF->setChecked(true);
    chkBOKFS = new QCheckBox(fraSKALEN);
    chkBOKFS->setFont(font);
    chkBOKFS->setGeometry(twips(240 - 120, 2280 - 75, 3135, 375));
    chkBOKFS->setChecked(true);
    // Only the header box has a handler; toggled also fires on setChecked from code, but only when
    // the state actually changes.
    connect(chkBOKF, &QCheckBox::toggled, this, [this] { chkBOKF_Click(); });

    fraSCHALTFLAECHEN = new QWidget(this);
    fraSCHALTFLAECHEN->setGeometry(twips(120, 3150, 3645, 495));
    cmdOK = new QPushButton(QStringLiteral("OK"), fraSCHALTFLAECHEN);
    cmdOK->setGeometry(twips(90, 30, 1600, 400));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdABBRECHEN = new QPushButton(fraSCHALTFLAECHEN);
    cmdABBRECHEN->setGeometry(twips(1920, 30, 1600, 400));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { cmdABBRECHEN_Click(); });

    // Captions in the language of the running program; the colour dialogs
    // are titled as their buttons.
    const QString pageColour = inProgramLanguage(QStringLiteral("Seitenfarbe"), QStringLiteral("color of page"));
    const QString boxColour =
        inProgramLanguage(QStringLiteral("Pictureboxfarben"), QStringLiteral("color of pictureboxes"));
    setWindowTitle(inProgramLanguage(QStringLiteral("Kontextmenü Seite"), QStringLiteral("context menue of page")));
    fraSKALEN->setTitle(inProgramLanguage(QStringLiteral("Seitenlayout"), QStringLiteral("page layout")));
    cmdFARBEN[0]->setText(pageColour);
    cmdFARBEN[1]->setText(boxColour);
    chkBOKF->setText(
        inProgramLanguage(QStringLiteral("Kopf / Fußzeile darstellen"), QStringLiteral("draw head and foot line ")));
    chkBOKFS->setText(
        inProgramLanguage(QStringLiteral("Seitennummerierung darstellen"), QStringLiteral("draw page numbering ")));
    cmdABBRECHEN->setText(inProgramLanguage(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Kept for cmdFARBEN_Click, which uses them as the colour dialogs' titles.
    m_colourTitles[0] = pageColour;
    m_colourTitles[1] = boxColour;
}

frmKONTEXT::~frmKONTEXT() = default;

bool frmKONTEXT::event(QEvent* e)
{
    // Runs on every activation, so Tags that openFor set while the dialog was inactive take effect
    // the next time it is activated.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

bool frmKONTEXT::eventFilter(QObject* watched, QEvent* e)
{
    // The page that opened the dialog closes: so does the dialog.
    if (watched == m_page && e->type() == QEvent::Close)
        unload();
    // The event is not consumed, so the page still receives its Close.
    return QDialog::eventFilter(watched, e);
}

void frmKONTEXT::closeEvent(QCloseEvent* e)
{
    // Closing the window deletes the dialog rather than only hiding it.
    e->accept();
    unload();
}

void frmKONTEXT::unload()
{
    // The next opening starts from the design values.
    if (g_dialog == this)
        g_dialog = nullptr;
    if (m_page)
        m_page->removeEventFilter(this);
    hide();
    // Deletion waits for the event loop, so the slot that called unload (for example cmdOK_Click)
    // finishes on a live object.
    deleteLater();
}

void frmKONTEXT::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    stayInPlace();
}

void frmKONTEXT::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    stayInPlace();
}

void frmKONTEXT::stayInPlace()
{
    // Always at the same place: 20 mm and 35 mm from the screen's corner.
    if (!isMinimized())
        move(px(1134), px(1984.5));
}

void frmKONTEXT::Form_Activate()
{
    // Order matters. If the header Tag is "1" and the numbering Tag is "0", checking chkBOKF first
    // checks chkBOKFS, and the next line unchecks it. If the header Tag is "0", chkBOKFS is
    // disabled before it takes its own Tag.
    chkBOKF->setChecked(chkBOKFTag.toInt() != 0);
    chkBOKFS->setChecked(chkBOKFSTag.toInt() != 0);
}

void frmKONTEXT::chkBOKF_Click()
{
    // Without header no page number; with the header the number comes back.
    if (chkBOKF->isChecked()) {
        chkBOKFS->setEnabled(true);
        chkBOKFS->setChecked(true);
    } else {
        chkBOKFS->setChecked(false);
        chkBOKFS->setEnabled(false);
    }
}

void frmKONTEXT::cmdFARBEN_Click(int i)
{
    // A system colour is offered as the colour it shows.
    const long shown = colors::fromQColor(colors::toQColor(cdlFARBEN[i]));
    // An empty optional leaves the stored colour unchanged. The key differs per index, so
    // cdlFARBEN0 and cdlFARBEN1 are kept apart.
    if (const std::optional<long> chosen = ColourDialog::instance().chooseColour(
            shown, m_colourTitles[i], QStringLiteral("cdlFARBEN%1").arg(i)))
        cdlFARBEN[i] = *chosen;
}

void frmKONTEXT::cmdOK_Click()
{
    // The wait pointer lasts until the function returns, which includes the page's KONTEXT call.
    const WaitPointer wait;
    const long FARBEMDI = cdlFARBEN[0];
    const long FARBEPIC = cdlFARBEN[1];
    const bool HBOKF = chkBOKF->isChecked();
    const bool HBOKFS = chkBOKFS->isChecked();
    // Only the page that opened the dialog, and only when it can take the
    // settings.
    if (auto* target = dynamic_cast<PageLayoutTarget*>(m_page.data()))
        target->KONTEXT(HBOKF, HBOKFS, FARBEMDI, FARBEPIC);
    // The dialog unloads even when the page is gone or cannot take the settings; in that case the
    // choices are dropped.
    unload();
}

// Cancel drops the chosen colours and box states along with the dialog.
void frmKONTEXT::cmdABBRECHEN_Click() { unload(); }

// Esc is the cancel button.
void frmKONTEXT::reject() { cmdABBRECHEN_Click(); }

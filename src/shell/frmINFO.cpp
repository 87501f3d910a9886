/*
 * Builds and fills the fixed-size info dialog. The constructor places two logo pictures, two
 * columns of eight labels, a rule and a close button at positions given in twips. It then calls
 * load to set their texts, sizes each label to its text and centres the window on the primary
 * screen's available area. load fills everything inside one StepRunner step, so an error shows one
 * OK-only box and stops the filling, while the labels set before it keep their text. The start
 * screen passed in lends the title, subtitle and version; a null one raises the object-not-set
 * error only after the maker's labels and the window title are already set.
 */
#include "frmINFO.h"

#include "Pictures.h"
#include "ProgramInfo.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Units.h"
#include "clsADRESSE.h"
#include "mdiAUTOSTART.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

// Converts a twip measure to whole pixels through units::twipsToPx, rounding to the nearest pixel
// rather than truncating.
int px(double twips) { return static_cast<int>(std::lround(units::twipsToPx(twips))); }

// Creates an Arial label at the given point size and moves it to a position given in twips; its
// size is left to adjustSize once its text is set.
QLabel* makeLabel(QWidget* parent, double xTwips, double yTwips, double points = 8.25, bool bold = false)
{
    auto l = new QLabel(parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->move(px(xTwips), px(yTwips));
    return l;
}

}  // namespace

frmINFO::frmINFO(int16_t sprache, const mdiAUTOSTART* autostart, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmINFO"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    // 8955 by 7290 twips. With the fixed-size window hint, the dialog cannot be resized.
    setFixedSize(px(8955), px(7290));

    imgZEB = new QLabel(this);
    imgZEB->setGeometry(px(240), px(240), px(900), px(900));
    imgZEB->setPixmap(pictures::makerLogo(imgZEB->size()));
    imgZEMO = new QLabel(this);
    imgZEMO->setGeometry(px(7200), px(180), px(1500), px(1500));
    imgZEMO->setPixmap(pictures::logo(imgZEMO->size()));

    // Labels 0 to 3 are bold 9.75 pt, 240 twips apart from 180 down. Labels 4 to 7 are 8.25 pt,
    // 180 twips apart from 1140 down; label 6, for example, sits at 1140 + 2 × 180 = 1500.
    for (int i = 0; i < 4; ++i)
        lblZEB[i] = makeLabel(this, 1320, 180 + 240 * i, 9.75, true);
    for (int i = 4; i < 8; ++i)
        lblZEB[i] = makeLabel(this, 1320, 1140 + 180 * (i - 4));

    linLINIE = new QFrame(this);
    linLINIE->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // Two pixels tall, starting one pixel above 1920 twips so the sunken line straddles that
    // height.
    linLINIE->setGeometry(px(90), px(1920) - 1, px(9030 - 90), 2);

    // Top edges of the eight info labels; only labels 1 and 2, the start screen's title and
    // subtitle, are 12 pt bold.
    const double infoTop[8] = {2160, 2460, 2820, 3180, 3480, 3900, 5400, 5700};
    for (int i = 0; i < 8; ++i) {
        const bool big = i == 1 || i == 2;
        lblINFO[i] = makeLabel(this, 240, infoTop[i], big ? 12 : 8.25, big);
    }
    // Only the legal notice wraps. Its fixed width lets the later adjustSize grow it in height
    // only.
    lblINFO[5]->setWordWrap(true);
    lblINFO[5]->setFixedWidth(px(8400));

    cmdSCHLIESSEN = new QPushButton(this);
    // Centred: its left edge is (8955 − 1500) / 2 = 3727.5 twips, and dividing by 2.0 keeps the
    // half twip until px rounds.
    cmdSCHLIESSEN->setGeometry(px((8955 - 1500) / 2.0), px(6480), px(1500), px(420));
    cmdSCHLIESSEN->setDefault(true);
    cmdSCHLIESSEN->setAutoDefault(true);
    connect(cmdSCHLIESSEN, &QPushButton::clicked, this, &QDialog::accept);

    // Filled before the labels are sized below, so each label fits its final text.
    load(sprache, autostart);

    for (QLabel* l : lblZEB)
        l->adjustSize();
    for (QLabel* l : lblINFO)
        l->adjustSize();

    // primaryScreen can be null; the window is then left where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

QString frmINFO::shortenedTrademarks(const QString& trademarks)
{
    // 50 characters or fewer stay whole.
    if (trademarks.size() <= 50)
        return trademarks;
    // Index 49 is the 50th character. For a 60-character text with commas at indices 30 and 55,
    // the comma at 55 is found, and the result is the first 56 characters plus " ...".
    const int comma = trademarks.indexOf(QLatin1Char(','), 49);  // position 50 or later
    if (comma < 0)
        return trademarks;
    return trademarks.left(comma + 1) + QStringLiteral(" ...");
}

QString frmINFO::legalNotice(int16_t sprache)
{
    // Language 1 is English; every other value gives the German notice.
    if (sprache == 1)
        return QStringLiteral("This program is protected by copyright. It may be copied or passed on "
                              "only with the consent of its maker.");
    return QStringLiteral("Dieses Programm ist urheberrechtlich geschützt. Vervielfältigung und "
                          "Weitergabe nur mit Zustimmung des Herstellers.");
}

void frmINFO::load(int16_t sprache, const mdiAUTOSTART* autostart)
{
    const bool english = sprache == 1;
    // An error stops the filling after its box (OK only); the dialog then
    // opens with the labels set so far.
    StepRunner::Style style;
    style.prefix = QStringLiteral("VB-Error: ");
    style.title = program::title();
    style.style = vb::OKOnly | vb::Exclamation;
    // After the box the step is left, so the labels that follow the failing line stay unset.
    style.leaveAfterBox = true;
    StepRunner run(style);

    QString trademarks;
    run.step([&] {
        trademarks = shortenedTrademarks(program::legalTrademarks());

        // The maker's address in the dialog's language; its parts fill the left column top to
        // bottom.
        const clsADRESSE adresse(sprache);
        lblZEB[0]->setText(adresse.FIRMA1());
        lblZEB[1]->setText(adresse.FIRMA2());
        lblZEB[2]->setText(adresse.PLZ() + QStringLiteral(", ") + adresse.STR());
        lblZEB[3]->setText((english ? QStringLiteral("Chairman: ") : QStringLiteral("Vorsitzender: ")) +
                           adresse.VORSITZ());
        lblZEB[4]->setText((english ? QStringLiteral("Phone: ") : QStringLiteral("Telefon: ")) + adresse.TEL());
        lblZEB[5]->setText(QStringLiteral("Fax: ") + adresse.FAX());
        lblZEB[6]->setText(QStringLiteral("E-Mail: ") + adresse.EMAIL());
        lblZEB[7]->setText(QStringLiteral("Internet: ") + adresse.URL());

        setWindowTitle((english ? QStringLiteral("Info of ") : QStringLiteral("Info zu ")) + program::title());
        lblINFO[0]->setText(program::familyName());
        // Checked only here, so the maker's labels and the window title are already set when this
        // error stops the filling.
        if (!autostart)
            throw RuntimeError::objectNotSet();
        lblINFO[1]->setText(autostart->lblTITEL->text());
        lblINFO[2]->setText(autostart->lblUNTERTITEL->text());
        lblINFO[3]->setText(QStringLiteral("(") + program::title() + QStringLiteral(".exe)"));
        lblINFO[4]->setText(autostart->lblVERSION->text());
        lblINFO[5]->setText(legalNotice(sprache));
        lblINFO[6]->setText((english ? QStringLiteral("Program developed by: ")
                                     : QStringLiteral("Programmentwicklung: ")) + trademarks);
        // The last info label is cleared.
        lblINFO[7]->setText(QString());
        cmdSCHLIESSEN->setText(english ? QStringLiteral("Done") : QStringLiteral("Schließen"));
    });
}

// The input form as a whole: its controls tab by tab, the load, the unload,
// the English captions and the sibling databases' import frames.

#include "mdiEINGABE.h"

#include "CaptionStrip.h"
#include "CharacterLimit.h"
#include "ComboBoxAdapter.h"
#include "GridWidget.h"
#include "ProgramSettings.h"
#include "StepRunner.h"
#include "Variant.h"
#include "clsDATEN.h"
#include "clsFLX.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// Design size of the form and its parts, in pixels (15 twips each).
constexpr int FormWidth = 883;   // 13245 twips
constexpr int FormHeight = 616;  // 9240 twips
constexpr int StripHeight = 41;  // 615 twips
constexpr int TabWidth = 860;    // 12900 twips
constexpr int TabHeight = 548;

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 22,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int x, int y, int w = 90, int h = 24)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(x, y, w, h);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w, int h)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(x, y, w, h);
    f->setFont(arial(11.25, true));
    return f;
}

// Captioned frames are bold; what they hold is in the form's plain font.
void plainChildren(QWidget* frame)
{
    for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QGroupBox*>(w))
            w->setFont(arial(11.25));
    }
}

}  // namespace

mdiEINGABE::mdiEINGABE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mdiEINGABE"));
    setFont(arial(11.25));
    resize(FormWidth, FormHeight);

    buildStrip();
    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->setGeometry((FormWidth - TabWidth) / 2, 62, TabWidth, TabHeight);
    SSTab->tabBar()->setFont(arial(9));
    static const char* const captions[TabCount] = {"Allgemeine Daten", "Bodenkennwerte", "Erddruck",
                                                   "Schichtenaufbau",  "Stützelemente",  "Wasserdruck",
                                                   "Verschiebungen",   "Auswertevorgaben", "Auflasten",
                                                   "Lasten an Wandenden"};
    static const char* const tips[TabCount] = {"Reiter Allgemeine Daten", "Reiter Boden", "Reiter Erddruck",
                                               "Reiter Schichen linke & rechte Seite", "Reiter Stützen/Anker",
                                               "Reiter Wasserdruck linke & rechte Seite", "", "", "", ""};
    for (int t = 0; t < TabCount; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("fraREITER%1").arg(t));
        page->setToolTip(QString::fromUtf8(tips[t]));
        fraREITER[t] = page;
        SSTab->addTab(page, QString::fromUtf8(captions[t]));
    }

    // The ten tabs stand in one row: the tab control is as wide as they
    // need, at least as wide as designed.
    const int tabWidth = std::max(TabWidth, SSTab->tabBar()->sizeHint().width() + 24);
    SSTab->resize(tabWidth, TabHeight);
    resize(std::max(FormWidth, tabWidth + 2 * SSTab->x()), FormHeight);

    buildGeneralTab();
    buildGridTabs();
    buildDisplacementTab();
    buildSettingsTab();
    connectHandlers();

    // Field checks: limits and titles of the boxes (the label is tested apart).
    m_checks = {
        {txtE, 0, 1e6f, false, QStringLiteral("Biegesteifigkeit ")},
        {txtL, 0, 1e6f, false, QStringLiteral(" Wandlänge")},
        {txtZW, 0, 1e6f, false, QStringLiteral("z-Koordinate [m] des Wandkopfes")},
        // A 16-bit column; at least one step where the number is typed (in
        // the displacement-dependent method it is derived and may be 0).
        {txtITV, 1, 32767, true, QStringLiteral("Anzahl der Zeitschritte")},
        {txtIT, 3, 1e4f, true, QStringLiteral("Unterteilungen der Wand")},
        {txtDEZMAX, 0, 1e6f, false, QStringLiteral("Maximale Streifenhöhe")},
        {txtKA, 0, 1, false, QStringLiteral("Kappa")},
        {txtV, -1e6f, 1e6f, false, QStringLiteral("Vorspannungsparameter v")},
        {txtW, -1e6f, 1e6f, false, QStringLiteral("Vorspannungsparameter w")},
        // Levels as the depths of the water-pressure grids take them.
        {txtWSPL, 0, 1e6f, false, QStringLiteral("Wasserspiegel linke Seite")},
        {txtWSPR, 0, 1e6f, false, QStringLiteral("Wasserspiegel rechte Seite")},
        {txtU, 0, 1e5f, false, QStringLiteral("Parallelverschiebung")},
        {txtZ, 0, 1e5f, false, QStringLiteral("z-Koordinate des Drehpunktes")},
        {txtDEAL, -90, 90, false, QStringLiteral("Drehwinkel (positiv - im Uhrzeigersinn)")},
        {txtPAU, 0, 1e5f, false, QStringLiteral("max U bei parabelförmiger Durchbiegung")},
        {txtEPS, 0, 1000, false, QStringLiteral("Iterat.genauigkeit [m] für die W.länge L")},
        // The column is 16-bit and the calculation needs at least one pass.
        {txtNMAX, 1, 32767, true, QStringLiteral("max. Iterationsanzahl")},
    };

    // The key preview and the field checks watch the whole program's events
    // and keep to this form's controls.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &mdiEINGABE::focusMoved);
}

mdiEINGABE::~mdiEINGABE()
{
    // The watchers go first: QWidget's destructor still closes the window
    // and moves the focus, and that move must not reach a form whose members
    // are already gone (Qt drops the connection only in QObject's destructor).
    qApp->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The unload: grid objects first, then the gateway objects.
    for (auto& flx : m_FLX)
        flx.reset();
    for (auto& e : m_DATENE)
        e.reset();
    DATENKOLPAE1.reset();
    DATENKOLPAA2.reset();
    DATENMIRELOE1.reset();
    DATENMIRELOA2.reset();
}

// ---- controls ----------------------------------------------------------------

void mdiEINGABE::buildStrip()
{
    fraKEN = new QFrame(this);
    fraKEN->setObjectName(QStringLiteral("fraKEN"));
    fraKEN->setFrameShape(QFrame::NoFrame);
    fraKEN->setGeometry((FormWidth - TabWidth) / 2, 14, 600, StripHeight);
    lblKEN = label(fraKEN, QStringLiteral("Datensatz"), 0, 9, 90);
    txtKEN = textBox(fraKEN, QStringLiteral("txtKEN"), 95, 8, 110);
    txtKEN->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label and the comment fill text columns of 8 and 50 characters.
    txtKEN->setValidator(new CharacterLimit(8, txtKEN));
    lblKOM = label(fraKEN, QStringLiteral("Kommentar"), 225, 9, 100);
    txtKOM = textBox(fraKEN, QStringLiteral("txtKOM"), 330, 8, 265);
    txtKOM->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtKOM->setValidator(new CharacterLimit(50, txtKOM));
}

// The frame of the method: its list, head level, stiffness, time steps,
// wall length and the degree of fixity.
void mdiEINGABE::buildMethodFrame(QWidget* tab)
{
    fraREITER0[0] = frame(tab, QStringLiteral("fraREITER0_0"), QStringLiteral("Berechnungsverfahren"), 10, 8, 520, 262);
    QGroupBox* f = fraREITER0[0];
    cboBVERF = new QComboBox(f);
    cboBVERF->setObjectName(QStringLiteral("cboBVERF"));
    cboBVERF->setGeometry(15, 30, 330, 26);
    cboBVERF->setToolTip(QStringLiteral("Auswahl des Berechnungsverfahren"));
    for (const char* item : {"Vorgegebene Belastungen", "Vorgegebene Verschiebungen",
                             "Verschiebungsabhängige Belastungen"})
        cboBVERF->addItem(QString::fromUtf8(item));
    cboBVERF->setCurrentIndex(-1);
    m_cboBVERF = new ComboBoxAdapter(cboBVERF, this);

    label(f, QStringLiteral("z-Koordinate [m] des Wandkopfes"), 15, 66, 300);
    txtZW = textBox(f, QStringLiteral("txtZW"), 330, 65);
    label(f, QStringLiteral("Biegesteifigkeit EI [MNm²]"), 15, 96, 300);
    txtE = textBox(f, QStringLiteral("txtE"), 330, 95);
    label(f, QStringLiteral("Anzahl der Zeitschritte"), 15, 126, 300);
    txtITV = textBox(f, QStringLiteral("txtITV"), 330, 125);
    lblL = label(f, QStringLiteral("Wandlänge [m]"), 15, 156, 305, 22, Qt::AlignRight | Qt::AlignVCenter);
    lblL->setObjectName(QStringLiteral("lblL"));
    txtL = textBox(f, QStringLiteral("txtL"), 330, 155);

    fraKA = new QFrame(f);
    fraKA->setObjectName(QStringLiteral("fraKA"));
    fraKA->setFrameShape(QFrame::NoFrame);
    fraKA->setGeometry(10, 190, 420, 34);
    chkKA = new QCheckBox(QStringLiteral("Einspannungsgrad "), fraKA);
    chkKA->setObjectName(QStringLiteral("chkKA"));
    chkKA->setGeometry(5, 5, 190, 24);
    auto* kappa = label(fraKA, QStringLiteral("κ"), 230, 3, 20, 26);
    kappa->setFont(arial(14.25));
    label(fraKA, QStringLiteral("[-]"), 260, 5, 40);
    txtKA = textBox(fraKA, QStringLiteral("txtKA"), 320, 5);
    plainChildren(f);
    plainChildren(fraKA);
    kappa->setFont(arial(14.25));
}

// The frame of the wall's sections: equal heights or strips after the
// pressures, with their boxes.
void mdiEINGABE::buildSectionsFrame(QWidget* tab)
{
    fraREITER0[1] = frame(tab, QStringLiteral("fraREITER0_1"), QStringLiteral("Wandabschnitte"), 10, 280, 520, 120);
    QGroupBox* f = fraREITER0[1];
    optSTPA[0] = new QRadioButton(QStringLiteral("konstante Abschnittshöhen"), f);
    optSTPA[0]->setObjectName(QStringLiteral("optSTPA_0"));
    optSTPA[0]->setGeometry(15, 28, 300, 24);
    optSTPA[0]->setChecked(true);
    label(f, QStringLiteral("Anzahl der Abschnitte"), 40, 50, 260);
    txtIT = textBox(f, QStringLiteral("txtIT"), 330, 49);
    txtIT->setText(QStringLiteral("10"));
    optSTPA[1] = new QRadioButton(QStringLiteral("Anpassung an Erddruck- bzw. Wasserdruckverteilung"), f);
    optSTPA[1]->setObjectName(QStringLiteral("optSTPA_1"));
    // Text centred above the box of the maximum strip height, not across it.
    optSTPA[1]->setGeometry(15, 72, 420, 20);
    lblDEZMAX[0] = label(f, QStringLiteral("max. Abschnittshöhe              [m] "), 40, 100, 270, 18);
    lblDEZMAX[1] = label(f, QStringLiteral("Δ"), 182, 98, 14, 20);
    lblDEZMAX[2] = label(f, QStringLiteral("z"), 196, 98, 10, 20);
    lblDEZMAX[3] = label(f, QStringLiteral("max"), 206, 106, 30, 14);
    txtDEZMAX = textBox(f, QStringLiteral("txtDEZMAX"), 330, 90);
    txtDEZMAX->setText(QStringLiteral("1"));
    plainChildren(f);
    lblDEZMAX[1]->setFont(arial(12));
    lblDEZMAX[2]->setFont(arial(9));
    lblDEZMAX[3]->setFont(arial(9));
}

void mdiEINGABE::buildGeneralTab()
{
    QWidget* tab = fraREITER[0];
    buildMethodFrame(tab);
    buildSectionsFrame(tab);

    fraREITER0[2] = frame(tab, QStringLiteral("fraREITER0_2"), QStringLiteral("Vorspannungsparameter"), 545, 8, 290, 100);
    QGroupBox* f = fraREITER0[2];
    label(f, QStringLiteral("v [-]"), 15, 31, 120);
    txtV = textBox(f, QStringLiteral("txtV"), 180, 30);
    txtV->setText(QStringLiteral("0"));
    label(f, QStringLiteral("w [-]"), 15, 63, 120);
    txtW = textBox(f, QStringLiteral("txtW"), 180, 62);
    txtW->setText(QStringLiteral("-2"));
    plainChildren(f);

    fraREITER0[3] = frame(tab, QStringLiteral("fraREITER0_3"), QStringLiteral("Wasserspiegel"), 545, 118, 290, 100);
    f = fraREITER0[3];
    label(f, QStringLiteral("linke Seite: z [m] ="), 15, 31, 160);
    txtWSPL = textBox(f, QStringLiteral("txtWSPL"), 180, 30);
    label(f, QStringLiteral("rechte Seite: z [m] ="), 15, 63, 160);
    txtWSPR = textBox(f, QStringLiteral("txtWSPR"), 180, 62);
    plainChildren(f);
}

QGroupBox* mdiEINGABE::buildImportFrame(QWidget* parent, int x, int y, QComboBox*& list, QPushButton*& button)
{
    QGroupBox* f = frame(parent, QString(), QStringLiteral("Import"), x, y, 285, 95);
    label(f, QStringLiteral("Datensatz"), 10, 30, 80);
    list = new QComboBox(f);
    list->setGeometry(95, 28, 180, 24);
    list->setFont(arial(9));
    button = new QPushButton(QStringLiteral("Übernehmen"), f);
    button->setGeometry(95, 60, 180, 26);
    button->setFont(arial(11.25));
    f->findChildren<QLabel*>().first()->setFont(arial(11.25));
    f->hide();
    return f;
}

void mdiEINGABE::buildGrid(int i, QWidget* parent, int x, int y, int w, int h, int buttonsX, int buttonsY)
{
    auto* g = new GridWidget(parent);
    g->setObjectName(QStringLiteral("msgFLX_%1").arg(i));
    g->setIndex(i);
    g->setGeometry(x, y, w, h);
    msgFLX[i] = g;
    txtFLX[i] = new QLineEdit(QStringLiteral("Bitte diese Textbox nicht löschen!"), parent);
    txtFLX[i]->setObjectName(QStringLiteral("txtFLX_%1").arg(i));
    txtFLX[i]->setFrame(false);
    cboFLX[i] = new QComboBox(parent);
    cboFLX[i]->setObjectName(QStringLiteral("cboFLX_%1").arg(i));
    picFLX[i] = new CaptionStrip(parent);
    picFLX[i]->setObjectName(QStringLiteral("picFLX_%1").arg(i));

    // Beside the grid: its row buttons and the copy and paste buttons that
    // stand there (on the support and water tabs they carry other numbers).
    int copyIndex = i;
    for (int k = 0; k < GridCount; ++k) {
        if (copyPasteGrid(k) == i)
            copyIndex = k;
    }
    auto button = [&](const QString& name, const QString& text, int row) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setGeometry(buttonsX, buttonsY + row * 34, 130, 28);
        b->setFont(arial(9.75));
        return b;
    };
    cmdH[i] = button(QStringLiteral("cmdH_%1").arg(i),
                     (i == 1 || i == 2) ? QStringLiteral("Zeilen einfügen") : QStringLiteral("Zeile einfügen"), 0);
    cmdW[i] = button(QStringLiteral("cmdW_%1").arg(i), QStringLiteral("Zeile entfernen"), 1);
    cmdK[copyIndex] = button(QStringLiteral("cmdK_%1").arg(copyIndex), QStringLiteral("Kopieren"), 2);
    cmdE[copyIndex] = button(QStringLiteral("cmdE_%1").arg(copyIndex), QStringLiteral("Einfügen"), 3);
}

int mdiEINGABE::copyPasteGrid(int buttonIndex)
{
    switch (buttonIndex) {
    case 5: return 8;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    default: return buttonIndex;
    }
}

void mdiEINGABE::buildGridTabs()
{
    constexpr int GridHeight = 330;
    // Tab 1: soil parameters.
    buildGrid(0, fraREITER[1], 10, 15, 680, 440, 705, 15);

    // Tab 2: earth pressure, each side with its import frame.
    fraREITER2 = frame(fraREITER[2], QStringLiteral("fraREITER2_0"), QStringLiteral("Linke Seite, K = 1, negativ"), 5,
                       5, 420, 505);
    fraREITER3 = frame(fraREITER[2], QStringLiteral("fraREITER3"), QStringLiteral("Rechte Seite, K = 2, positiv"), 430,
                       5, 420, 505);
    buildGrid(1, fraREITER2, 10, 28, 270, GridHeight, 285, 28);
    buildGrid(2, fraREITER3, 10, 28, 270, GridHeight, 285, 28);
    fraLS = buildImportFrame(fraREITER2, 10, 370, cboKENLS, cmdLS);
    fraRS = buildImportFrame(fraREITER3, 10, 370, cboKENRS, cmdRS);

    // Tab 3: soil layers.
    fraREITER4[0] = frame(fraREITER[3], QStringLiteral("fraREITER4_0"), QStringLiteral("Linke Seite, K = 1"), 5, 5, 420,
                          505);
    fraREITER4[1] = frame(fraREITER[3], QStringLiteral("fraREITER4_1"), QStringLiteral("Rechte Seite, K = 2"), 430, 5,
                          420, 505);
    buildGrid(3, fraREITER4[0], 10, 28, 240, 460, 270, 28);
    buildGrid(4, fraREITER4[1], 10, 28, 240, 460, 270, 28);

    // Tab 4: supports; the frame of the method in use is shown.
    fraREITER5[0] = frame(fraREITER[4], QStringLiteral("fraREITER5_0"), QString(), 5, 5, 845, 505);
    fraREITER5[1] = frame(fraREITER[4], QStringLiteral("fraREITER5_1"), QString(), 5, 5, 845, 505);
    buildGrid(8, fraREITER5[0], 10, 20, 250, 470, 275, 20);
    buildGrid(5, fraREITER5[1], 10, 20, 540, 470, 565, 20);
    for (const auto& [text, row] : {std::pair{"Stabsteifigkeit: K <= 0", 0}, std::pair{"Last: P(+) nach links", 1},
                                    std::pair{"P(-) nach rechts", 2}}) {
        QLabel* l = label(fraREITER5[1], QString::fromUtf8(text), 565, 180 + row * 22, 250);
        l->setFont(arial(9));
    }
    fraREITER5[1]->hide();

    // Tab 5: water pressure.
    fraREITER6[0] = frame(fraREITER[5], QStringLiteral("fraREITER6_0"), QStringLiteral("Linke Seite, K=1, negativ"), 5,
                          5, 420, 505);
    fraREITER6[1] = frame(fraREITER[5], QStringLiteral("fraREITER6_1"), QStringLiteral("Rechte Seite, K = 2, positiv"),
                          430, 5, 420, 505);
    buildGrid(6, fraREITER6[0], 10, 28, 250, GridHeight, 275, 28);
    buildGrid(7, fraREITER6[1], 10, 28, 250, GridHeight, 275, 28);
    fraWLS = buildImportFrame(fraREITER6[0], 10, 370, cboKENWLS, cmdWLS);
    fraWRS = buildImportFrame(fraREITER6[1], 10, 370, cboKENWRS, cmdWRS);
    // On the tab, covered by the left frame, whose own caption names the side.
    lblWASSER1 = label(fraREITER[5], QStringLiteral("Linke Seite, K = 1"), 5, 5, 200);
    lblWASSER1->setFont(arial(11.25, true));
    lblWASSER1->hide();

    // Tab 8: surcharges.
    QLabel* title = label(fraREITER[8], QStringLiteral("Lotrechte Gleichlasten"), 10, 5, 300, 24);
    title->setFont(arial(11.25, true));
    fraPV = frame(fraREITER[8], QStringLiteral("fraPV"), QStringLiteral("Linke Seite, K = 1"), 5, 32, 420, 475);
    fraPVR = frame(fraREITER[8], QStringLiteral("fraPVR"), QStringLiteral("Rechte Seite, K = 2"), 430, 32, 420, 475);
    buildGrid(9, fraPV, 10, 28, 150, 430, 180, 28);
    buildGrid(10, fraPVR, 10, 28, 150, 430, 180, 28);

    // Tab 9: loads at the wall ends.
    buildGrid(11, fraREITER[9], 10, 15, 300, 440, 325, 15);
}

void mdiEINGABE::buildDisplacementTab()
{
    QWidget* tab = fraREITER[6];
    fraPARALLEL = frame(tab, QStringLiteral("fraPARALLEL"), QStringLiteral("Parallelverschiebung"), 10, 10, 400, 80);
    label(fraPARALLEL, QStringLiteral("u  [m]  "), 15, 36, 120);
    txtU = textBox(fraPARALLEL, QStringLiteral("txtU"), 150, 35);
    txtU->setText(QStringLiteral("0"));
    txtU->setToolTip(QStringLiteral("U für Parallelverschiebung"));
    plainChildren(fraPARALLEL);

    fraDREH = frame(tab, QStringLiteral("fraDREH"), QStringLiteral("Drehung um einen Punkt"), 10, 100, 640, 115);
    label(fraDREH, QStringLiteral("z [m]"), 15, 36, 120);
    txtZ = textBox(fraDREH, QStringLiteral("txtZ"), 150, 35);
    txtZ->setText(QStringLiteral("0"));
    txtZ->setToolTip(QStringLiteral("Z-Koordinate des Drehpunktes"));
    QLabel* alpha = label(fraDREH, QStringLiteral("α"), 15, 70, 20, 24);
    label(fraDREH, QStringLiteral("[°]"), 40, 71, 60);
    txtDEAL = textBox(fraDREH, QStringLiteral("txtDEAL"), 150, 70);
    txtDEAL->setText(QStringLiteral("0"));
    txtDEAL->setToolTip(QStringLiteral("Positiv gegen den Uhrzeigersinn"));
    label(fraDREH, QStringLiteral("(positiv entgegen dem Uhrzeigersinn)"), 255, 71, 370);
    plainChildren(fraDREH);
    alpha->setFont(arial(12));

    fraBIEG = frame(tab, QStringLiteral("fraBIEG"), QStringLiteral("parabelförmige Durchbiegung"), 10, 225, 400, 80);
    label(fraBIEG, QStringLiteral("u       [m]"), 15, 36, 120);
    QLabel* max = label(fraBIEG, QStringLiteral("max"), 27, 44, 30, 14);
    txtPAU = textBox(fraBIEG, QStringLiteral("txtPAU"), 150, 35);
    txtPAU->setText(QStringLiteral("0"));
    txtPAU->setToolTip(QStringLiteral("Max U bei parabelförmiger Durchbiegung"));
    plainChildren(fraBIEG);
    max->setFont(arial(9));
}

void mdiEINGABE::buildSettingsTab()
{
    QWidget* tab = fraREITER[7];
    lblEPS = label(tab, QStringLiteral("Iterationsgenauigkeit [m] für die Wandlänge; relative Interationsgenauigkeit [1] "
                                       "für den Erddruck"),
                   15, 20, 620, 44);
    lblEPS->setObjectName(QStringLiteral("lblEPS"));
    lblEPS->setWordWrap(true);
    txtEPS = textBox(tab, QStringLiteral("txtEPS"), 650, 30);
    label(tab, QStringLiteral("max. Iterationsanzahl"), 15, 81, 400);
    txtNMAX = textBox(tab, QStringLiteral("txtNMAX"), 650, 80);
}

void mdiEINGABE::connectHandlers()
{
    connect(m_cboBVERF, &ComboBoxAdapter::click, this, &mdiEINGABE::cboBVERF_Click);
    // A change of the box, by the user or by the program, runs its handling.
    connect(chkKA, &QCheckBox::toggled, this, [this](bool) { chkKA_Click(); });
    for (QRadioButton* opt : optSTPA) {
        connect(opt, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optSTPA_Click();
        });
    }
    connect(SSTab, &QTabWidget::currentChanged, this, [this](int) { SSTab_Click(); });
    for (int i = 0; i < GridCount; ++i) {
        connect(cmdH[i], &QPushButton::clicked, this, [this, i] { cmdH_Click(i); });
        connect(cmdW[i], &QPushButton::clicked, this, [this, i] { cmdW_Click(i); });
        connect(cmdK[i], &QPushButton::clicked, this, [this, i] { cmdK_Click(i); });
        connect(cmdE[i], &QPushButton::clicked, this, [this, i] { cmdE_Click(i); });
    }
    connect(cmdLS, &QPushButton::clicked, this, &mdiEINGABE::cmdLS_Click);
    connect(cmdRS, &QPushButton::clicked, this, &mdiEINGABE::cmdRS_Click);
    connect(cmdWLS, &QPushButton::clicked, this, &mdiEINGABE::cmdWLS_Click);
    connect(cmdWRS, &QPushButton::clicked, this, &mdiEINGABE::cmdWRS_Click);
}

// ---- the load --------------------------------------------------------------------

void mdiEINGABE::Form_Load()
{
    // 1. Language.
    SPRACHE = ProgramSettings::current().SPRACHE;
    if (SPRACHE == 1)
        setEnglishCaptions();

    // 2. and 3. The grid objects with their columns; every grid ends as an
    // empty table.
    for (auto& flx : m_FLX)
        flx = std::make_unique<clsFLX>();
    defineGrids();

    // 4. The gateway objects: E1's takes the data set that is current now,
    // and the others the one it found, so that a lookup that fails is told
    // once, not once per object.
    m_DATENE[1] = clsDATEN::onTable(QStringLiteral("E1"));
    for (int n = 2; n <= 11; ++n)
        m_DATENE[n] = clsDATEN::onTable(QStringLiteral("E%1").arg(n), *m_DATENE[1]);
    DATENKOLPAE1 = clsDATEN::onTable(QStringLiteral("E1"), *m_DATENE[1]);
    DATENKOLPAA2 = clsDATEN::onTable(QStringLiteral("E1"), *m_DATENE[1]);
    DATENMIRELOE1 = clsDATEN::onTable(QStringLiteral("E1"), *m_DATENE[1]);
    DATENMIRELOA2 = clsDATEN::onTable(QStringLiteral("E1"), *m_DATENE[1]);

    // 5. to 7.
    SSTab->setCurrentIndex(0);
    BONEUDATENSATZ = true;
    REITERAKTUALISIEREN(0);
    REITERFORMATIEREN(0);

    // 8. and 9. The sibling databases.
    openSibling(QStringLiteral("KOLPA"), DATENKOLPAE1, DATENKOLPAA2, BOKOLPA, cboKENLS, cboKENRS, fraLS, fraRS);
    openSibling(QStringLiteral("MIRELO"), DATENMIRELOE1, DATENMIRELOA2, BOMIRELO, cboKENWLS, cboKENWRS, fraWLS, fraWRS);
}

void mdiEINGABE::setEnglishCaptions()
{
    static const char* const captions[TabCount] = {"general data",   "soil parameter", "earth pressure",
                                                   "soil layer",     "strut/anchor",   "water pressure",
                                                   "displacement",   "preset calculation", "loading",
                                                   "loadings at the edge of wall"};
    for (int t = 0; t < TabCount; ++t)
        SSTab->setTabText(t, QString::fromUtf8(captions[t]));
    lblKEN->setText(QStringLiteral("File"));
    lblKOM->setText(QStringLiteral("comment"));
    fraREITER0[0]->setTitle(QStringLiteral("calculation method"));
    for (int i = 0; i < GridCount; ++i) {
        cmdH[i]->setText(QStringLiteral("Insert row"));
        cmdW[i]->setText(QStringLiteral("Remove row"));
        cmdK[i]->setText(QStringLiteral("Copy"));
        cmdE[i]->setText(QStringLiteral("Paste"));
    }
    // Refilled in the same order: the position keeps its meaning (E2.BVERF).
    const QSignalBlocker quiet(cboBVERF);
    cboBVERF->clear();
    cboBVERF->addItems({QStringLiteral("preset loadings"), QStringLiteral("preset displacements"),
                        QStringLiteral("displace depending loadings")});
    cboBVERF->setCurrentIndex(-1);
}

// A sibling program's database in the project folder: it must open, and its
// data sets must be listed, or it counts as absent and its import frames
// stay hidden. Its name is looked at once: both gateway objects read the
// one file it led to.
void mdiEINGABE::openSibling(const QString& name, std::unique_ptr<clsDATEN>& e1, std::unique_ptr<clsDATEN>& a2,
                             bool& present, QComboBox* left, QComboBox* right, QGroupBox* leftFrame,
                             QGroupBox* rightFrame)
{
    bool e1Open = false;
    bool a2Open = false;
    e1->EMDB(e1Open, name);
    e1->ESPID(QString());
    e1->ETABELLE(QStringLiteral("E1"));
    if (e1Open)
        a2->EMDB(a2Open, *e1);
    a2->ETABELLE(QStringLiteral("A2"));
    present = e1Open && a2Open;

    QList<int32_t> ids;
    QStringList labels;
    if (present) {
        // The labels one by one beside the list of IDs (in label order): a
        // data set without a label is offered with an empty one.
        StepRunner run(QStringLiteral("Datenzugriff - Datenbank ") + name);
        run.step([&] { e1->LID(ids); });
        for (int j = 0; j < ids.size() && run.failures() == 0; ++j) {
            QString label;
            if (!e1->DTVT(QStringLiteral("KEN"), label, QStringLiteral("ID"), Variant(ids[j]))) {
                present = false;
                break;
            }
            labels << label;
        }
        if (run.failures() > 0)
            present = false;
    }
    if (present) {
        for (QComboBox* list : {left, right}) {
            list->clear();
            for (int j = 0; j < ids.size(); ++j)
                list->addItem(labels[j], ids[j]);  // in label order, letter case ignored
            list->setCurrentIndex(-1);
        }
    }
    leftFrame->setVisible(present);
    rightFrame->setVisible(present);
}

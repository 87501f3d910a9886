/*
 * Builds the modal context dialog of the mobilisation diagrams (figures 41 and 42). It has three
 * tabs: the axis mode with its preset ranges, the wall section with two arrow options, and the
 * time steps drawn. Form_Load reads tables A1, A9_1 and G0 into the controls, and choosing a
 * section refills the time-step list from A9_1 and resets the mode. OK writes everything back,
 * with the preset ranges going to rows 41 and 42 of G0, then sets the page's Tag to "OK" and
 * accepts. Cancel and Esc set "Abbrechen" instead. Whenever the dialog is shown or resized it
 * moves to a fixed place on its screen.
 */
#include "frmKONTEXT42.h"

#include "CheckBoxAdapter.h"
#include "ComboBoxAdapter.h"
#include "EventPump.h"
#include "MessageService.h"
#include "MobilisationScales.h"
#include "PictureBox.h"
#include "StepRunner.h"
#include "Units.h"
#include "Variant.h"
#include "clsDATEN.h"
#include "mdiSEITE4.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <cmath>

namespace {

const QString Title = QStringLiteral("Kontextmenü Mob.fkt.");

// Converts twips to whole pixels, so that all geometry below can be written as the twip values of
// the layout; twips() converts a whole rectangle this way.
int px(double twips) { return int(std::lround(units::twipsToPx(twips))); }
QRect twips(double left, double top, double width, double height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The stored mode of each option button, in the buttons' order.
constexpr int16_t ModeOf[4] = {2, 3, 0, 1};
// These are button indices, not stored modes: through ModeOf, index 3 ("Vorgaben") is stored as 1
// and index 2 ("Iteration+Mob.fkt.") as 0.
constexpr int Vorgaben = 3;
constexpr int IterationAndFunctions = 2;

QComboBox* pickList(QWidget* parent, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    box->setGeometry(geometry);
    box->setMaxVisibleItems(20);
    return box;
}

// Entries are listed in the order of the values, so an entry's index is its index in the values
// list. No entry is chosen until Form_Load picks one.
void fill(QComboBox* box, const QList<float>& values)
{
    box->clear();
    for (float v : values)
        box->addItem(Variant(v).toString());
    box->setCurrentIndex(-1);
}

// The entry whose text is the text of the value; else the nearest entry
// (the first of two as near), so that every range list holds a choice.
int entryFor(const QComboBox* box, const QList<float>& values, float value)
{
    const QString text = Variant(value).toString();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text)
            return i;
    // Scans every value instead of bisecting, because the u start list is not sorted. Example: a
    // start of -350 is 50 away from both -400 and -300; -400 comes first and the strict < keeps
    // it. An empty list gives -1, meaning no choice.
    int nearest = -1;
    double distance = 0;
    for (int i = 0; i < values.size(); ++i) {
        const double d = std::fabs(double(values[i]) - value);
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
    }
    return nearest;
}

// The value of the chosen entry; 0 when none is chosen.
float chosen(const QComboBox* box, const QList<float>& values)
{
    const int i = box->currentIndex();
    return i >= 0 && i < values.size() ? values[i] : 0.0f;
}

}  // namespace

// The combo boxes offer exactly the preset starts and widths of the shared mobilisation scale
// lists, at the same indices.
const QList<float>& frmKONTEXT42::XMIN_LIST() { return mobscales::diagrams().ELXMIN; }
const QList<float>& frmKONTEXT42::XDIFF_LIST() { return mobscales::diagrams().ELXDIFF; }
const QList<float>& frmKONTEXT42::YMIN_LIST() { return mobscales::diagrams().ELYMIN; }
const QList<float>& frmKONTEXT42::YDIFF_LIST() { return mobscales::diagrams().ELYDIFF; }

frmKONTEXT42::frmKONTEXT42(mdiSEITE4& page, const PictureBox& clicked, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_page(page), m_clicked(clicked)
{
    setObjectName(QStringLiteral("frmKONTEXT42"));
    setWindowTitle(Title);
    setModal(true);
    // The size is fixed from twips, and the tabs and buttons below are placed absolutely inside
    // it.
    setFixedSize(px(4020), px(6330));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    setFont(font);

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->setGeometry(twips(120, 120, 3780, 5160));

    SSTab->addTab(scalesTab(), QStringLiteral("Skalen"));
    SSTab->addTab(elementsTab(), QStringLiteral("Elemente"));
    SSTab->addTab(stepsTab(), QStringLiteral("Zeitschritte"));
    SSTab->setCurrentIndex(0);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(twips(240, 5520, 1600, 400));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdABBRECHEN->setGeometry(twips(2160, 5520, 1600, 400));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { cmdABBRECHEN_Click(); });

    // Runs last, once every control and adapter that it fills exists.
    Form_Load();
}

// "Skalen": the axis mode and, for "Vorgaben", the preset ranges.
QWidget* frmKONTEXT42::scalesTab()
{
    auto* skalen = new QWidget;
    auto* fraMODE = new QGroupBox(QStringLiteral("Anpassung entsprechend"), skalen);
    fraMODE->setGeometry(twips(120, 120, 3400, 1800));
    const QString captions[4] = {QStringLiteral("Mob.fkt."), QStringLiteral("Iteration"),
                                 QStringLiteral("Iteration+Mob.fkt."), QStringLiteral("Vorgaben")};
    for (int i = 0; i < 4; ++i) {
        optBOA5[i] = new QRadioButton(captions[i], fraMODE);
        optBOA5[i]->setObjectName(QStringLiteral("optBOA5_%1").arg(i));
        optBOA5[i]->setGeometry(twips(240, 300 + i * 360, 2900, 300));
        // toggled also fires for the button being switched off. Only the newly checked one calls
        // optBOA5_Click, so the preset frame is shown or hidden once per switch.
        connect(optBOA5[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optBOA5_Click(i);
        });
    }
    fraVORGABEN = new QGroupBox(QStringLiteral("Vorgaben"), skalen);
    fraVORGABEN->setObjectName(QStringLiteral("fraREITER0_1"));
    fraVORGABEN->setGeometry(twips(120, 2040, 3400, 2520));
    // Per axis its caption, then start and width, each a caption and a list.
    auto caption = [this](const QString& text, double top, double width) {
        (new QLabel(text, fraVORGABEN))->setGeometry(twips(240, top, width, 300));
    };
    auto range = [&](const QString& text, const QString& name, double top) {
        caption(text, top + 40, 700);
        QComboBox* box = pickList(fraVORGABEN, twips(1000, top, 2160, 330));
        box->setObjectName(name);
        return box;
    };
    caption(QStringLiteral("x-Achse"), 260, 1500);
    cboXMIN = range(QStringLiteral("Xmin"), QStringLiteral("cboXMIN"), 560);
    cboXDIFF = range(QStringLiteral("\u0394X"), QStringLiteral("cboXDIFF"), 960);
    caption(QStringLiteral("y-Achse"), 1420, 1500);
    cboYMIN = range(QStringLiteral("Ymin"), QStringLiteral("cboYMIN"), 1720);
    cboYDIFF = range(QStringLiteral("\u0394Y"), QStringLiteral("cboYDIFF"), 2120);
    // Stays hidden until the mode "Vorgaben" is chosen; optBOA5_Click keeps it in step with the
    // mode.
    fraVORGABEN->setVisible(false);
    return skalen;
}

// "Elemente": the section and the two kinds of arrows.
QWidget* frmKONTEXT42::elementsTab()
{
    auto* elemente = new QWidget;
    auto* section = new QLabel(QStringLiteral("Wandabschnitt"), elemente);
    section->setGeometry(twips(240, 300, 1500, 300));
    cboAKTIT = pickList(elemente, twips(1800, 260, 1300, 330));
    cboAKTIT->setObjectName(QStringLiteral("cboAKTIT"));
    m_cboAKTIT = std::make_unique<ComboBoxAdapter>(cboAKTIT);
    connect(m_cboAKTIT.get(), &ComboBoxAdapter::click, this, [this] { cboAKTIT_Click(); });
    chkBOA1 = new QCheckBox(QStringLiteral("Änderung infolge der Randbed."), elemente);
    chkBOA1->setObjectName(QStringLiteral("chkBOA1"));
    chkBOA1->setGeometry(twips(240, 900, 3300, 300));
    chkBOA2 = new QCheckBox(QStringLiteral("Iterative Anpassung an Mob.fkt."), elemente);
    chkBOA2->setObjectName(QStringLiteral("chkBOA2"));
    chkBOA2->setGeometry(twips(240, 1320, 3300, 300));
    m_chkBOA1 = std::make_unique<CheckBoxAdapter>(chkBOA1);
    m_chkBOA2 = std::make_unique<CheckBoxAdapter>(chkBOA2);
    return elemente;
}

// "Zeitschritte": the steps drawn, three columns, several chosen with
// Shift and Ctrl.
QWidget* frmKONTEXT42::stepsTab()
{
    auto* zeitschritte = new QWidget;
    auto* label = new QLabel(QStringLiteral("auszugebende Zeitschritte:"), zeitschritte);
    label->setGeometry(twips(240, 240, 3300, 300));
    lstBOAKT = new QListWidget(zeitschritte);
    lstBOAKT->setObjectName(QStringLiteral("lstBOAKT"));
    lstBOAKT->setGeometry(twips(240, 600, 3300, 3960));
    lstBOAKT->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstBOAKT->setFlow(QListView::TopToBottom);
    lstBOAKT->setWrapping(true);
    lstBOAKT->setResizeMode(QListView::Adjust);
    // Each grid cell is a third of the 3300-twip list less 30 twips, i.e. 1070 twips wide.
    // Wrapping top to bottom with 240-twip rows therefore gives three columns.
    lstBOAKT->setGridSize(QSize(px(3300 / 3 - 30), px(240)));
    return zeitschritte;
}

frmKONTEXT42::~frmKONTEXT42() = default;

void frmKONTEXT42::Form_Load()
{
    StepRunner run(Title);
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    run.steps({
        [&] {
            // Opens the three tables first, because every later step reads through these handles.
            m_A1 = clsDATEN::onTable(QStringLiteral("A1"));
            m_A9_1 = clsDATEN::onTable(QStringLiteral("A9_1"));
            m_G0 = clsDATEN::onTable(QStringLiteral("G0"));
        },
        [&] {
            // The lists are filled before any choice is made, so that entryFor below can find the
            // texts of the stored values.
            fill(cboXMIN, XMIN_LIST());
            fill(cboXDIFF, XDIFF_LIST());
            fill(cboYMIN, YMIN_LIST());
            fill(cboYDIFF, YDIFF_LIST());
        },
        // The presets start from what figure 42 shows now.
        [&] { m_G0->DTVS(QStringLiteral("XMIN"), m_XMIN, IDOBJEKT, int16_t(42)); },
        [&] { m_G0->DTVS(QStringLiteral("XMAX"), m_XMAX, IDOBJEKT, int16_t(42)); },
        [&] { m_G0->DTVS(QStringLiteral("YMIN"), m_YMIN, IDOBJEKT, int16_t(42)); },
        [&] { m_G0->DTVS(QStringLiteral("YMAX"), m_YMAX, IDOBJEKT, int16_t(42)); },
        [&] {
            // The width is computed in double before narrowing, then matched like the start.
            // Example: a stored range -20 .. 30 looks up the width 50 and the start -20.
            cboXDIFF->setCurrentIndex(
                entryFor(cboXDIFF, XDIFF_LIST(), float(double(m_XMAX) - m_XMIN)));
            cboXMIN->setCurrentIndex(entryFor(cboXMIN, XMIN_LIST(), m_XMIN));
            cboYDIFF->setCurrentIndex(
                entryFor(cboYDIFF, YDIFF_LIST(), float(double(m_YMAX) - m_YMIN)));
            cboYMIN->setCurrentIndex(entryFor(cboYMIN, YMIN_LIST(), m_YMIN));
        },
        [&] { m_K = m_clicked.Tag() == QLatin1String("42") ? 2 : 1; },
        [&] {
            // The MAXI of key I1 is the highest section index, so sections 0 .. MAXI are offered.
            int16_t MINI = 0, MAXI = 0, AN = 0;
            m_A9_1->Index(MINI, MAXI, AN, QStringLiteral("I1"));
            cboAKTIT->clear();
            for (int16_t i = 0; i <= MAXI; ++i)
                m_cboAKTIT->AddItem(QString::number(i));
        },
        // Choosing the section fills the time steps and sets the mode
        // "Iteration+Mob.fkt.". A stored section the results no longer
        // have shows section 0.
        [&] {
            // This step must come before the BOA5 step, because choosing the section sets the mode
            // to "Iteration+Mob.fkt.". Reading BOA5 afterwards lets the stored mode win.
            int16_t AKTIT = 0;
            m_A1->DTVI(QStringLiteral("AKTIT"), AKTIT);
            m_cboAKTIT->setListIndex(AKTIT >= 0 && AKTIT < cboAKTIT->count() ? AKTIT : 0);
        },
        [&] { m_A1->DTFC(QStringLiteral("BOA1"), *m_chkBOA1); },
        [&] { m_A1->DTFC(QStringLiteral("BOA2"), *m_chkBOA2); },
        [&] {
            int16_t BOA5 = 0;
            m_A1->DTVI(QStringLiteral("BOA5"), BOA5);
            // A stored mode that matches no entry of ModeOf checks no button, which leaves the one
            // the section step set.
            for (int i = 0; i < 4; ++i)
                if (ModeOf[i] == BOA5)
                    optBOA5[i]->setChecked(true);
        },
    });
}

void frmKONTEXT42::cboAKTIT_Click()
{
    // Runs from the user's choice too: a failure shows the dialog's box
    // rather than leaving through the window system.
    StepRunner run(Title);
    run.steps({
        [&] {
            lstBOAKT->clear();
            // When no section is current, section 0 is read.
            const int16_t section = int16_t(std::max(0, cboAKTIT->currentIndex()));
            int16_t MINI = 0, MAXI = 0, AN = 0;
            // Restricting the index to side m_K and this section gives in MAXI the highest step
            // I0, so steps 0 .. MAXI are listed.
            m_A9_1->Index(MINI, MAXI, AN, QStringLiteral("K"), m_K, QStringLiteral("I1"), section,
                          QStringLiteral("I0"));
            for (int16_t i = 0; i <= MAXI; ++i) {
                bool shown = false;
                m_A9_1->DTVB(QStringLiteral("BOAKT"), shown, QStringLiteral("K"), m_K, QStringLiteral("I1"), section,
                             QStringLiteral("I0"), i);
                lstBOAKT->addItem(QString::number(i));
                // Items are added in order after the clear, so item(i) is the one just added; its
                // selection shows the stored mark.
                lstBOAKT->item(i)->setSelected(shown);
            }
        },
        // Every change of the section puts the mode back.
        [&] {
            optBOA5[IterationAndFunctions]->setChecked(true);
            optBOA5_Click(IterationAndFunctions);
        },
    });
}

void frmKONTEXT42::optBOA5_Click(int index) { fraVORGABEN->setVisible(index == Vorgaben); }

void frmKONTEXT42::cmdOK_Click()
{
    // The first checked button gives the stored mode; if none is checked, mode stays 0.
    int16_t mode = 0;
    for (int i = 0; i < 4; ++i)
        if (optBOA5[i]->isChecked()) {
            mode = ModeOf[i];
            break;
        }
    const bool presets = optBOA5[Vorgaben]->isChecked();
    // An entry that is not chosen counts as 0. A missing width therefore makes XMAX equal to XMIN
    // and fails the check below. Without presets the ranges are neither checked nor written.
    const float XMIN = chosen(cboXMIN, XMIN_LIST());
    const float XMAX = float(double(XMIN) + chosen(cboXDIFF, XDIFF_LIST()));
    const float YMIN = chosen(cboYMIN, YMIN_LIST());
    const float YMAX = float(double(YMIN) + chosen(cboYDIFF, YDIFF_LIST()));
    // An empty range would leave the diagrams without a scale.
    if (presets && (XMAX <= XMIN || YMAX <= YMIN)) {
        msgBox(QStringLiteral("Bitte für beide Achsen einen Anfang und eine Breite wählen!"),
               vb::OKOnly | vb::Exclamation, Title);
        return;
    }

    StepRunner run(Title);
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    const int16_t section = int16_t(cboAKTIT->currentIndex());
    auto range = [&](int16_t row) {
        m_G0->DVTS(QStringLiteral("XMIN"), XMIN, IDOBJEKT, row);
        m_G0->DVTS(QStringLiteral("XMAX"), XMAX, IDOBJEKT, row);
        m_G0->DVTS(QStringLiteral("YMIN"), YMIN, IDOBJEKT, row);
        m_G0->DVTS(QStringLiteral("YMAX"), YMAX, IDOBJEKT, row);
    };
    // A failed write has shown its own message; the next write follows.
    if (!run.steps({
            [&] { m_A1->DFTML(QStringLiteral("AKTIT"), *m_cboAKTIT); },
            [&] { m_A1->DFTC(QStringLiteral("BOA1"), *m_chkBOA1); },
            [&] { m_A1->DFTC(QStringLiteral("BOA2"), *m_chkBOA2); },
            // Both diagrams take the presets; figure 42 sets its own scales
            // to 0 before it draws.
            [&] {
                // Only the preset mode writes ranges: MX and MY of row 41 are set to 0, and rows
                // 41 and 42 both get the same XMIN .. YMAX.
                if (!presets)
                    return;
                m_G0->DVTS(QStringLiteral("MX"), 0, IDOBJEKT, int16_t(41));
                m_G0->DVTS(QStringLiteral("MY"), 0, IDOBJEKT, int16_t(41));
                range(41);
                range(42);
            },
            [&] { m_A1->DVTI(QStringLiteral("BOA5"), mode); },
            // Both sides get the marks chosen on the clicked side.
            [&] {
                // Rows follow the step numbers, so the selection of row i is written as the mark
                // of step i of this section.
                for (int16_t K = 1; K <= 2; ++K)
                    for (int16_t i = 0; i < lstBOAKT->count(); ++i)
                        m_A9_1->DVTB(QStringLiteral("BOAKT"), lstBOAKT->item(i)->isSelected(), QStringLiteral("K"), K,
                                     QStringLiteral("I1"), section, QStringLiteral("I0"), i);
            },
        }))
        return;
    // Reached only when the steps report success; otherwise the dialog stays open and the page's
    // Tag is left unchanged. Pending events are processed before the page's Tag is set to "OK".
    events::yield();
    m_page.Tag = QStringLiteral("OK");
    accept();
}

void frmKONTEXT42::cmdABBRECHEN_Click()
{
    // The Tag tells the page that the dialog closed without writing anything.
    m_page.Tag = QStringLiteral("Abbrechen");
    reject();
}

void frmKONTEXT42::keyPressEvent(QKeyEvent* e)
{
    // Esc is the cancel button; the close box answers nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdABBRECHEN_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmKONTEXT42::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Every resize puts the dialog back at its fixed place.
    placeOnScreen();
}

void frmKONTEXT42::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    placeOnScreen();
}

void frmKONTEXT42::placeOnScreen()
{
    // Right of the diagrams, near the top of the screen.
    if (isMinimized())
        return;
    // Without a screen there is no area to place the dialog against, so its position is left as it
    // is.
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect area = s->geometry();
    // The left edge goes to 66 % of the screen width and the top to 16 % of its height, measured
    // from the screen's own corner. Example: on a 1920×1080 screen at 0,0 the dialog moves to
    // 1267, 172.
    move(area.left() + int(0.66 * area.width()), area.top() + int(0.16 * area.height()));
}

#include "frmKONTEXT11.h"

#include "CheckBoxAdapter.h"
#include "ComboBoxAdapter.h"
#include "OptionButtonAdapter.h"
#include "OutputPage.h"
#include "PageHost.h"
#include "StepRunner.h"
#include "TimeStep.h"
#include "WaitPointer.h"
#include "XMinList.h"
#include "clsDATEN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString Caption = QStringLiteral("Kontextmenü Diagramme");
const QString SystemPage = QStringLiteral("mdiSEITE1");
const QString InputPage = QStringLiteral("mdiESEITE1");

std::unique_ptr<clsDATEN> dataObject(const char* table) { return clsDATEN::onTable(QString::fromLatin1(table)); }

}  // namespace

QList<int> frmKONTEXT11::figuresToRedraw(const QString& page, int method)
{
    // Each page's redraw starts with the figure that reads the stored
    // choices afresh (11, 21, 31, 111); figure 13 follows 14 to 16, whose
    // extremes it shows.
    if (page == SystemPage) {
        if (method == 1)
            return {11, 12, 15, 16, 13};
        return {11, 12, 14, 15, 16, 13, 17};
    }
    if (page == QLatin1String("mdiSEITE2")) {
        if (method == 0)
            return {21, 22, 25};
        if (method == 1)
            return {21, 25};
        return {21, 22, 23, 24, 25, 26};
    }
    if (page == QLatin1String("mdiSEITE3")) {
        if (method == 2)
            return {31, 32, 33, 34};
        return {31, 32, 33};
    }
    if (page == InputPage) {
        if (method == 0)
            return {111, 112};
        return {111, 112, 113};
    }
    return {};
}

frmKONTEXT11::frmKONTEXT11(OutputPage* source, QWidget* owner)
    : DiagramDialog(owner, 0.36, 0.16, 3885, 5775), m_source(source)
{
    setObjectName(QStringLiteral("frmKONTEXT11"));
    setWindowTitle(Caption);

    SSTab = new QTabWidget(this);
    SSTab->setGeometry(twips(0, 0, 3885, 5175));
    QWidget* tab[2] = {new QWidget, new QWidget};
    SSTab->addTab(tab[0], QStringLiteral("Elemente"));
    SSTab->addTab(tab[1], QStringLiteral("Skalen"));
    // The frames' places are given on the tab control; its pages start
    // below the tab strip.
    const QPoint pageOrigin(2, SSTab->tabBar()->sizeHint().height() + 2);
    for (int i = 0; i < 2; ++i) {
        fraREITER[i] = new QGroupBox(tab[i]);
        fraREITER[i]->setObjectName(QStringLiteral("fraREITER%1").arg(i));
    }
    fraREITER[0]->setGeometry(onTab(pageOrigin, 120, 360, 3645, 3135));
    fraREITER[1]->setGeometry(onTab(pageOrigin, 120, 360, 3645, 4695));

    buildElementsTab(tab[0], pageOrigin);
    buildScalesTab();
    addButtons(90, 5220);
    connect(m_cboAKTIZ.get(), &ComboBoxAdapter::click, this, [this] { cboAKTIZ_Click(); });
    for (QRadioButton* b : optBOA4)
        connect(b, &QRadioButton::toggled, this, [this] { optBOA4_Click(); });

    Form_Load();
}

// A place given on the tab control, on a page whose origin lies at
// pageOrigin on it.
QRect frmKONTEXT11::onTab(const QPoint& pageOrigin, double left, double top, double width, double height)
{
    QRect r = twips(left, top, width, height);
    r.translate(-pageOrigin.x(), -pageOrigin.y());
    return r;
}

// The first tab: the sketch's elements, and the frame of the time step
// shown with sums or changes.
void frmKONTEXT11::buildElementsTab(QWidget* tab, const QPoint& pageOrigin)
{
    const char* elements[7] = {"Oberflächenlasten",  "Grundwasser", "Bodenschichten",
                               "Kennzeichnung Bodenschichten", "Geländeoberkante", "Anker",
                               "Unterteilungen der Wand"};
    for (int i = 0; i < 7; ++i) {
        chkBO[i] = new QCheckBox(QString::fromUtf8(elements[i]), fraREITER[0]);
        chkBO[i]->setObjectName(QStringLiteral("chkBO%1").arg(i));
        chkBO[i]->setGeometry(twips(390, 510 + 330 * i, 3135, 285));
        m_chkBO[i] = std::make_unique<CheckBoxAdapter>(chkBO[i]);
    }

    fraZNR = new QGroupBox(tab);
    fraZNR->setGeometry(onTab(pageOrigin, 120, 3510, 3645, 1545));
    lblAKTIZ = new QLabel(QStringLiteral("Zeitschritt Nr."), fraZNR);
    lblAKTIZ->adjustSize();
    lblAKTIZ->move(px(390), px(330));
    cboAKTIZ = new QComboBox(fraZNR);
    cboAKTIZ->setGeometry(twips(1650, 270, 1185, 345));
    m_cboAKTIZ = std::make_unique<ComboBoxAdapter>(cboAKTIZ);
    const char* sums[2] = {"Summenwerte", "Differenzwerte"};
    for (int i = 0; i < 2; ++i) {
        optBOA3[i] = new QRadioButton(QString::fromLatin1(sums[i]), fraZNR);
        optBOA3[i]->setGeometry(twips(390, 810 + 360 * i, 2400, 285));
        m_optBOA3[i] = std::make_unique<OptionButtonAdapter>(optBOA3[i]);
    }
    optBOA3[1]->setChecked(true);
}

// The second tab: automatic or preset scaling, and the preset x minimum.
void frmKONTEXT11::buildScalesTab()
{
    fraANP = new QGroupBox(QStringLiteral("Anpassung"), fraREITER[1]);
    fraANP->setGeometry(twips(180, 300, 3285, 1245));
    const char* scaling[2] = {"automatisch", "entsprechend Vorgaben"};
    for (int i = 0; i < 2; ++i) {
        optBOA4[i] = new QRadioButton(QString::fromLatin1(scaling[i]), fraANP);
        optBOA4[i]->setGeometry(twips(240, 390 + 330 * i, 2800, 285));
        m_optBOA4[i] = std::make_unique<OptionButtonAdapter>(optBOA4[i]);
    }
    optBOA4[0]->setChecked(true);

    fraVOR = new QGroupBox(QStringLiteral("Vorgaben Erd- und Wasserdruck"), fraREITER[1]);
    fraVOR->setGeometry(twips(150, 1740, 3285, 1695));
    lblXACHSE = new QLabel(QStringLiteral("x-Achse"), fraVOR);
    lblXACHSE->adjustSize();
    lblXACHSE->move(px(270), px(420));
    lblXMIN = new QLabel(QStringLiteral("Xmin"), fraVOR);
    lblXMIN->setAlignment(Qt::AlignCenter);
    lblXMIN->adjustSize();
    lblXMIN->move(px(840), px(780));
    cboXMIN = new QComboBox(fraVOR);
    cboXMIN->setGeometry(twips(1410, 705, 1005, 345));
    m_cboXMIN = std::make_unique<ComboBoxAdapter>(cboXMIN);
    lblSY = symmetricNote(fraVOR, 840, 1230);
}

frmKONTEXT11::~frmKONTEXT11() = default;

void frmKONTEXT11::showFor(OutputPage* source)
{
    PageHost* host = PageHost::installed();
    frmKONTEXT11 dialog(source, host ? host->dialogOwner() : nullptr);
    dialog.exec();
}

// ---------------------------------------------------------------------------
// Loading.

void frmKONTEXT11::Form_Load()
{
    int16_t BOA4 = 0;
    StepRunner run(Caption);
    // Cancel in any step leaves the loading.
    if (openDataObjects(run) && showStoredChoices(run, BOA4) && listTimeSteps(run) && fitToMethodAndPage(run))
        run.steps({
            [&] { ELEMENTEPRUEFEN(); },
            [&] { m_loading = false; },
            [&] { XMINWAEHLEN(); },
        });
    m_loading = false;
}

// The data objects, the list of x minima, and the page that opened the
// dialog; from here on the controls are being loaded.
bool frmKONTEXT11::openDataObjects(StepRunner& run)
{
    return run.steps({
        [&] {
            m_A1 = dataObject("A1");
            m_E2 = dataObject("E2");
            m_E3 = dataObject("E3");
            m_E4 = dataObject("E4");
            m_E7 = dataObject("E7");
            m_E9 = dataObject("E9");
            m_E10 = dataObject("E10");
            m_G0 = dataObject("G0");
        },
        [&] {
            for (const QString& entry : xmin::standard())
                m_cboXMIN->AddItem(entry);
        },
        [&] { m_systemPage = m_source && m_source->objectName() == SystemPage; },
        [&] { m_loading = true; },
    });
}

// The stored x minimum of figure 11, the method, the sketch's elements,
// sums or changes, the time step shown and the scaling (BOA4, always by
// presets for given loads and given displacements).
bool frmKONTEXT11::showStoredChoices(StepRunner& run, int16_t& BOA4)
{
    const QString IDOBJEKT = QStringLiteral("IDOBJEKT");
    return run.steps({
        [&] { m_G0->DTVS(QStringLiteral("XMIN"), m_XMIN, IDOBJEKT, Variant(int16_t(11))); },
        [&] { m_E2->DTVI(QStringLiteral("BVERF"), m_BVERF); },
        [&] {
            for (int i = 0; i < 7; ++i)
                m_E2->DTFC(QStringLiteral("BO%1").arg(i), *m_chkBO[i]);
        },
        [&] {
            bool sums = false;
            m_A1->DTVB(QStringLiteral("BOA3"), sums);
            if (sums)
                m_optBOA3[0]->setValue(true);
        },
        [&] {
            m_A1->DTVI(QStringLiteral("AKTIZ"), m_AKTIZ);
            m_A1->DTVI(QStringLiteral("BOA4"), BOA4);
            if (m_BVERF == 0 || m_BVERF == 1)
                BOA4 = 1;
        },
        [&] {
            m_optBOA4[BOA4 == 0 ? 0 : 1]->setValue(true);
            fraVOR->setVisible(BOA4 != 0);
        },
    });
}

// The time steps of the data set, the stored one selected.
bool frmKONTEXT11::listTimeSteps(StepRunner& run)
{
    return run.steps({
        [&] {
            int16_t IZ = 0;
            m_E2->DTVI(QStringLiteral("IZ"), IZ);
            for (int t = 0; t <= IZ; ++t)
                m_cboAKTIZ->AddItem(QString::number(t));
        },
        [&] {
            // A time step stored before the number of steps was lowered has
            // no entry: the last step stands for it.
            const int last = m_cboAKTIZ->ListCount() - 1;
            if (m_AKTIZ > last)
                m_AKTIZ = int16_t(last);
            if (m_AKTIZ < 0)
                m_AKTIZ = 0;
            m_cboAKTIZ->setListIndex(m_AKTIZ);
        },
    });
}

// What the method offers (supports, time steps, scaling) and what the page
// that opened the dialog offers (the scales tab only on result page 1).
bool frmKONTEXT11::fitToMethodAndPage(StepRunner& run)
{
    return run.steps({
        [&] {
            if (m_BVERF == 1) {
                m_chkBO[5]->setValue(0);
                chkBO[5]->setEnabled(false);
            }
        },
        [&] {
            if (m_BVERF == 2) {
                fraZNR->setVisible(true);
                optBOA3[0]->setVisible(m_systemPage);
                optBOA3[1]->setVisible(m_systemPage);
            } else {
                fraZNR->setVisible(false);
                fraANP->setVisible(false);
            }
        },
        [&] {
            if (!m_systemPage)
                SSTab->setTabEnabled(1, false);
        },
        [&] { SSTab->setCurrentIndex(0); },
    });
}

// Whether the wall has supports at the step shown: any support row in the
// given-loads method, a support that stands (its latest kind not "nicht
// vorh.") in the displacement-dependent method; nothing to say in the
// given-displacements method.
std::optional<bool> frmKONTEXT11::supportsAtStep()
{
    const QString I0 = QStringLiteral("I0"), K = QStringLiteral("K"), I1 = QStringLiteral("I1");
    if (m_BVERF == 0) {
        int16_t mini = 0, maxi = 0, an = 0;
        m_E3->Index(mini, maxi, an, I1);
        return an > 0;
    }
    if (m_BVERF != 2)
        return std::nullopt;
    int16_t mini = 0, maxi = 0, an = 0;
    m_E3->Index(mini, maxi, an, K);
    bool found = false;
    for (int k = 0; k <= maxi && !found; ++k) {
        const int16_t s = LETZTERZEITSCHRITT(m_AKTIZ, *m_E3, Variant(int16_t(k)));
        if (s < 0)
            continue;
        int16_t UPK = 0;
        m_E3->DTVI(QStringLiteral("UPK"), UPK, I0, Variant(s), K, Variant(int16_t(k)));
        found = UPK > 0;
    }
    return found;
}

void frmKONTEXT11::ELEMENTEPRUEFEN()
{
    const QString I0 = QStringLiteral("I0"), K = QStringLiteral("K"), I1 = QStringLiteral("I1");
    const int16_t t = m_AKTIZ;
    // The side's own time step under the time-step rule, -1 without rows.
    auto stepOf = [&](clsDATEN& table, int side) { return LETZTERZEITSCHRITT(t, table, Variant(int16_t(side))); };
    // More than one row at that step (row 0 alone is no layering and no
    // water-pressure distribution).
    auto rowsBeyondFirst = [&](clsDATEN& table, int side) {
        const int16_t s = stepOf(table, side);
        if (s < 0)
            return false;
        int16_t mini = 0, maxi = 0, an = 0;
        table.Index(mini, maxi, an, I0, Variant(s), K, Variant(int16_t(side)), I1);
        return maxi > 0;
    };
    auto offer = [&](int box, bool available) {
        if (available) {
            chkBO[box]->setEnabled(true);
            if (!m_loading)
                m_chkBO[box]->setValue(1);
        } else {
            m_chkBO[box]->setValue(0);
            chkBO[box]->setEnabled(false);
        }
    };

    StepRunner run(Caption);
    run.steps({
        [&] {
            // Supports.
            if (const std::optional<bool> supports = supportsAtStep())
                offer(5, *supports);
        },
        [&] {
            // Layers, their labels and the ground surface.
            const bool layers = rowsBeyondFirst(*m_E4, 1) || rowsBeyondFirst(*m_E4, 2);
            for (int box : {2, 3, 4})
                offer(box, layers);
        },
        [&] {
            // Groundwater. In the given-displacements method a side has it
            // when its level is given at all: a level at depth 0 is one.
            bool water = false;
            if (m_BVERF == 1) {
                for (int side : {1, 2}) {
                    Variant z;
                    m_E10->DTVV(QStringLiteral("Z"), z, K, Variant(int16_t(side)));
                    water = water || !(z.isEmpty() || z.isNull());
                }
            } else {
                water = rowsBeyondFirst(*m_E7, 1) || rowsBeyondFirst(*m_E7, 2);
            }
            offer(1, water);
        },
        [&] {
            // Surface loads.
            bool load = false;
            for (int side : {1, 2}) {
                const int16_t s = stepOf(*m_E9, side);
                if (s < 0)
                    continue;
                float SP = 0;
                m_E9->DTVS(QStringLiteral("SP"), SP, I0, Variant(s), K, Variant(int16_t(side)));
                load = load || SP > 0;
            }
            offer(0, load);
        },
    });
}

void frmKONTEXT11::XMINWAEHLEN()
{
    const int i = xmin::entryFor(xmin::standard(), m_XMIN, xmin::Match::ByText);
    if (i >= 0)
        m_cboXMIN->setListIndex(i);
}

// ---------------------------------------------------------------------------
// Handlers.

void frmKONTEXT11::cboAKTIZ_Click()
{
    const int i = m_cboAKTIZ->ListIndex();
    // Time step 0 has no changes of its own to show.
    if (i == 0) {
        m_optBOA3[0]->setValue(true);
        optBOA3[1]->setEnabled(false);
    } else {
        optBOA3[1]->setEnabled(true);
    }
    if (!m_loading && i >= 0) {
        m_AKTIZ = int16_t(i);
        ELEMENTEPRUEFEN();
    }
}

void frmKONTEXT11::optBOA4_Click() { fraVOR->setVisible(!optBOA4[0]->isChecked()); }

void frmKONTEXT11::cmdOK_Click()
{
    const WaitPointer wait;
    StepRunner run(Caption);
    run.steps({
        [&] { storeSymmetricRange(*m_G0, 11, *m_cboXMIN); },
        [&] { m_A1->DVTI(QStringLiteral("BOA4"), int16_t(m_optBOA4[0]->Value() ? 0 : 1)); },
        [&] { m_A1->DFTMT(QStringLiteral("AKTIZ"), *m_cboAKTIZ); },
        [&] { m_A1->DVTB(QStringLiteral("BOA3"), m_optBOA3[0]->Value()); },
        [&] {
            for (int i = 0; i < 7; ++i)
                m_E2->DFTC(QStringLiteral("BO%1").arg(i), *m_chkBO[i]);
        },
        [&] { redrawPages(); },
    });
    accept();
}

void frmKONTEXT11::redrawPages()
{
    PageHost* host = PageHost::installed();
    if (!host)
        return;
    // The page that opened the dialog first, then every other loaded page
    // that shows the choices; a page not loaded is skipped.
    QStringList names = {SystemPage, QStringLiteral("mdiSEITE2"), QStringLiteral("mdiSEITE3"), InputPage};
    if (m_source && names.removeOne(m_source->objectName()))
        names.prepend(m_source->objectName());
    for (const QString& name : std::as_const(names)) {
        OutputPage* page = host->page(name);
        if (!page)
            continue;
        for (int n : figuresToRedraw(name, m_BVERF))
            page->BILD(n);
    }
}

void frmKONTEXT11::done(int result)
{
    // Closing releases the data objects.
    m_A1.reset();
    m_E2.reset();
    m_E3.reset();
    m_E4.reset();
    m_E7.reset();
    m_E9.reset();
    m_E10.reset();
    m_G0.reset();
    QDialog::done(result);
}

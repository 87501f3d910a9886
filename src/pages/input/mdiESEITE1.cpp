// The input graphics page: layout, load, support checks, header and footer,
// the figure lists of printing and redrawing, and the page's mouse action.
// The figures live in mdiESEITE1_system.cpp (111 and its sketch),
// mdiESEITE1_tables.cpp (112, 113, 115) and mdiESEITE1_legends.cpp (114,
// 116).

#include "mdiESEITE1.h"

#include "EventPump.h"
#include "MessageService.h"
#include "Progress.h"
#include "RuntimeError.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsTABELLE.h"
#include "frmKONTEXT11.h"

namespace {

const QString Stuetze = QStringLiteral("Stütze außerhalb der Wandfläche angegeben!");
const QString ZweiStuetzen = QStringLiteral("Zwei Stützen in einem Feld angegeben!");
const QString Endfelder = QStringLiteral("Stütze in den zwei Endfeldern angegeben!");

}  // namespace

mdiESEITE1::mdiESEITE1() : OutputPage(QStringLiteral("mdiESEITE1"))
{
    for (int n : {111, 112, 113, 114, 115, 116})
        addFigureBox(n);
    // Moving the layer table's bar redraws the table.
    addScrollBar(113, {113});
}

mdiESEITE1::~mdiESEITE1() = default;

clsGRAFIK* mdiESEITE1::GRAFIK(int n) const
{
    switch (n) {
    case 111: return m_GRAFIK111.get();
    case 114: return m_GRAFIK114.get();
    case 116: return m_GRAFIK116.get();
    default: return nullptr;
    }
}

clsTABELLE* mdiESEITE1::TABELLE(int n) const
{
    switch (n) {
    case 112: return m_TABELLE112.get();
    case 113: return m_TABELLE113.get();
    case 115: return m_TABELLE115.get();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Load.

void mdiESEITE1::Form_Load()
{
    // The used width is 240 mm from a left margin of 15 mm; the first row
    // starts 30 mm from the top. 111, the legend 116 and the general data
    // 112 share one row; the layer table 113 reaches 12.5 mm further down;
    // the load scale 114 stands under 111, the soil table 115 across the
    // bottom.
    const double w111 = 240.0 / 3, h111 = 125.0 / 2 + 5;
    const double w116 = 25, w112 = w111 - 2, w113 = 240 - w111 - w116 - w112;
    placeBox(111, 15, 30, w111, h111);
    placeBox(116, 15 + w111, 30, w116, h111);
    placeBox(112, 15 + w111 + w116, 30, w112, h111);
    placeBox(113, 15 + w111 + w116 + w112, 30, w113, h111 + 12.5);
    placeBox(114, 15, 30 + h111, w111, 12.5);
    placeBox(115, 15, 30 + h111 + 12.5, 240, 50);
    // Nothing lies under 116 and 112, between 114 and the longer 113.
    paintBlockUnderBoxes();

    BOKF = true;
    BOKFS = true;

    openDataSet({"E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "A11", "G0"});
    clsDATEN& E2 = table("E2");
    E2.DTVS(QStringLiteral("L"), m_L);
    E2.DTVS(QStringLiteral("IT"), m_IT);
    E2.DTVI(QStringLiteral("IZ"), m_IZ);
    E2.DTVI(QStringLiteral("STPA"), m_STPA);
    E2.DTVS(QStringLiteral("Z"), m_Z);

    if (m_BVERF == 0 || m_BVERF == 2)
        supportChecks();

    SEITENKOPFFUSS(0);
    events::yield();
    progress::setValue(5);

    // Every load starts from a view that fits the data as entered now: the
    // depth range of 111 is taken anew, and the figures write the defaults
    // of their view records.
    clsDATEN& G0 = table("G0");
    G0.DVTS(QStringLiteral("YMIN"), 0, QStringLiteral("IDOBJEKT"), Variant(int16_t(111)));
    G0.DVTS(QStringLiteral("YMAX"), 0, QStringLiteral("IDOBJEKT"), Variant(int16_t(111)));
    m_BONEU = true;

    BILD111();
    events::yield();
    progress::setValue(33);
    BILD113();
    events::yield();
    progress::setValue(66);
    BILD112();
    events::yield();
    if (m_BVERF == 1) {
        BILD114();
        events::yield();
    }
    if (m_BVERF == 1 || m_BVERF == 2) {
        BILD115();
        events::yield();
    }
    if (m_BVERF == 0) {
        BILD116();
        events::yield();
    }
    progress::setValue(95);
    m_BONEU = false;
}

// ---------------------------------------------------------------------------
// Support checks.

QStringList mdiESEITE1::supportFindings(float Z, float L, float IT, const QList<float>& supports, const QString& suffix)
{
    QStringList found;
    const float foot = Z + L;
    // The node levels as the calculation accumulates them, in single
    // precision, so that a support exactly on a node lands in the section
    // below it there and here alike.
    QList<float> nodes;
    if (IT >= 1) {
        float z = Z;
        nodes << z;
        const float h = L / IT;
        for (int j = 1; j <= IT; ++j) {
            z = z + h;
            nodes << z;
        }
    }
    std::optional<int> previous;
    for (const float zS : supports) {
        if (zS > foot || zS < Z) {
            found << Stuetze + suffix;
            break;
        }
        // The section of the support: the first node below it. A wall
        // without sections has none; a support at the foot has none either,
        // and neither takes part in the comparisons.
        std::optional<int> f;
        for (int j = 0; j < nodes.size(); ++j) {
            if (nodes[j] > zS) {
                f = j;
                break;
            }
        }
        if (f) {
            if (previous && *previous == *f)
                found << ZweiStuetzen + suffix;
            if (*f <= 2 || *f >= IT - 1)
                found << Endfelder + suffix;
        }
        previous = f;
    }
    return found;
}

void mdiESEITE1::supportChecks()
{
    clsDATEN& E3 = table("E3");
    const QString I0 = QStringLiteral("I0"), I1 = QStringLiteral("I1"), Z = QStringLiteral("Z");
    QStringList findings;
    auto levels = [&](int n, const std::optional<int16_t>& step) {
        QList<float> z;
        for (int16_t i = 0; i < n; ++i) {
            float v = 0;
            if (step)
                E3.DTVS(Z, v, I0, Variant(*step), I1, Variant(i));
            else
                E3.DTVS(Z, v, I1, Variant(i));
            z << v;
        }
        return z;
    };
    int16_t mini = 0, maxi = 0, an = 0;
    if (m_BVERF == 0) {
        E3.Index(mini, maxi, an, I1);
        if (an >= 2)
            findings = supportFindings(m_Z, m_L, m_IT, levels(an, std::nullopt));
    } else {
        E3.Index(mini, maxi, an, I0);
        const int16_t last = maxi;
        for (int16_t t = 0; t <= last; ++t) {
            E3.Index(mini, maxi, an, I0, Variant(t), I1);
            if (an < 1)
                continue;
            findings << supportFindings(m_Z, m_L, m_IT, levels(an, t),
                                        QStringLiteral(" (Zeitschritt %1)").arg(t));
        }
    }
    for (const QString& text : std::as_const(findings))
        msgBox(text, vb::OKOnly);
}

// ---------------------------------------------------------------------------
// Figures, header and printing.

void mdiESEITE1::BILD(int n, int OBJ, float XDL, float YDO)
{
    switch (n) {
    case 111: BILD111(OBJ, XDL, YDO); break;
    case 112: BILD112(OBJ, XDL, YDO); break;
    case 113: BILD113(OBJ, XDL, YDO); break;
    case 114: BILD114(OBJ, XDL, YDO); break;
    case 115: BILD115(OBJ, XDL, YDO); break;
    case 116: BILD116(OBJ, XDL, YDO); break;
    default: break;
    }
}

QList<OutputPage::Figure> mdiESEITE1::printedFigures() const
{
    QList<Figure> figures{{111, 0, 8}, {112, 5, 7.5f}, {113, 10, 7.5f}};
    if (m_BVERF == 1)
        figures << Figure{114, -2, 1};
    if (m_BVERF == 1 || m_BVERF == 2)
        figures << Figure{115, -2, 2};
    if (m_BVERF == 0)
        figures << Figure{116, -5, 8};
    return figures;
}

void mdiESEITE1::SEITENKOPFFUSS(int OBJ) { KOPFFUSS(OBJ, 1, m_BVERF == 2 ? 5 : 4); }

void mdiESEITE1::figureMouseDown(int n, Qt::MouseButton button)
{
    // The right button on the system figure: the diagram dialog, limited to
    // the sketch's elements and the time step shown; its OK redraws the
    // figures that show them.
    if (n == 111 && button == Qt::RightButton)
        frmKONTEXT11::showFor(this);
}

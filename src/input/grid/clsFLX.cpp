// The grid object as a whole: binding of the controls, the per-column lists,
// index levels, flags, the cell accessor and the fonts.

#include "clsFLX.h"

#include "CaptionStrip.h"
#include "GridWidget.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"
#include "TextMarkup.h"
#include "Units.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace {

StepRunner runner(const QString& label) { return StepRunner(QStringLiteral("MSFlexGrid / ") + label); }

// Half a millimetre: the caption strip sits this far inside the grid's
// corner, so the grid's border stays visible around it.
constexpr double StripInsetTwips = 28.35;

// Column width in twips from millimetres. A whole-number or single width is
// converted in single precision, as stored widths always were: 15 mm give
// 850.5 in single precision, which rounds to the even 850.
int widthTwips(const LooseValue& mm)
{
    const Variant& v = mm.value();
    if (mm.kind() != LooseValue::Kind::Value)
        throw RuntimeError::typeMismatch();
    switch (v.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single: {
        const float product = v.toSingle() * static_cast<float>(units::TwipsPerMm);
        return vb::toInt32(static_cast<double>(product));
    }
    default: return vb::toInt32(v.toDouble() * units::TwipsPerMm);
    }
}

// The numeric value of a type element; a text that is no number has no type.
int16_t typeCode(const LooseValue& element)
{
    if (element.kind() != LooseValue::Kind::Value)
        throw RuntimeError::typeMismatch();
    const Variant& v = element.value();
    if (v.isEmpty())
        return 0;
    if (v.isText() && !vb::isNumber(v.toString()))
        return -1;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < -32768 || d > 32767)
        return -1;
    return static_cast<int16_t>(d);
}

}  // namespace

clsFLX::clsFLX() = default;

// Termination: the references go; the controls belong to the form.
clsFLX::~clsFLX()
{
    for (clsFLX* other : m_coupledBy) {
        if (other->m_coupled == this)
            other->m_coupled = nullptr;
    }
    if (m_coupled && m_coupled != m_ownCoupled.get())
        m_coupled->m_coupledBy.removeAll(this);
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    delete m_keyFilter;
}

GridWidget* clsFLX::grid() const
{
    if (m_grid.isNull())
        throw RuntimeError::objectNotSet();
    return m_grid.data();
}

// ---- bound controls ---------------------------------------------------------

GridWidget* clsFLX::EFLX() const { return m_grid.data(); }

void clsFLX::EFLX(GridWidget* grid)
{
    StepRunner run = runner(QStringLiteral("FLX"));
    LooseValue widths;
    run.steps({
        [&] { m_grid = grid; },
        [&] {
            // Every column starts 15 mm wide.
            widths = LooseValue::list(QList<LooseValue>(this->grid()->Cols(), LooseValue(int16_t(15))));
            m_ELSB = widths;
        },
        [&] { this->grid()->setRows(this->grid()->FixedRows() + 1); },
        [&] { ELSB(widths); },
        [&] { m_EDET = -1; },
    });
}

clsFLX& clsFLX::EFLXK()
{
    if (!m_coupled) {
        m_ownCoupled = std::make_unique<clsFLX>();
        m_coupled = m_ownCoupled.get();
    }
    return *m_coupled;
}

void clsFLX::EFLXK(clsFLX& coupled)
{
    StepRunner run = runner(QStringLiteral("FLXK"));
    run.step([&] {
        if (m_coupled && m_coupled != m_ownCoupled.get())
            m_coupled->m_coupledBy.removeAll(this);
        m_coupled = &coupled;
        coupled.m_coupledBy.append(this);
    });
}

QLineEdit* clsFLX::ETXT() const { return m_txt.data(); }

void clsFLX::ETXT(QLineEdit* textBox)
{
    StepRunner run = runner(QStringLiteral("TXT"));
    run.steps({
        [&] { m_txt = textBox; },
        [&] {
            if (!m_txt)
                throw RuntimeError::objectNotSet();
            m_txt->setFrame(true);  // three-dimensional, single border
        },
        [&] { m_txt->clear(); },
        [&] { m_txt->hide(); },
    });
}

QComboBox* clsFLX::ECBO() const { return m_cbo.data(); }

void clsFLX::ECBO(QComboBox* list)
{
    StepRunner run = runner(QStringLiteral("CBO"));
    run.steps({
        [&] { m_cbo = list; },
        [&] {
            if (!m_cbo)
                throw RuntimeError::objectNotSet();
            // A drop-down list: a list cell holds only its items (the list of
            // a column without items takes typed text, see openEditor).
            m_cbo->setEditable(false);
            m_cbo->setInsertPolicy(QComboBox::NoInsert);
            // Its open list shows the items as plain lines, as wide as their
            // text (a menu-like list leaves room for a check mark and cuts
            // the widest item).
            m_cbo->setItemDelegate(new QStyledItemDelegate(m_cbo));
            // Its width follows the items it is given, so that the editor
            // can be made wide enough to show each of them whole.
            m_cbo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            m_cbo->setFrame(true);
        },
        [&] { m_cbo->setCurrentIndex(-1); },
        [&] { m_cbo->hide(); },
    });
}

CaptionStrip* clsFLX::EPIC() const { return m_pic.data(); }

void clsFLX::EPIC(CaptionStrip* strip)
{
    StepRunner run = runner(QStringLiteral("PIC"));
    auto pic = [&]() -> CaptionStrip& {
        if (!m_pic)
            throw RuntimeError::objectNotSet();
        return *m_pic;
    };
    run.steps({
        [&] { m_pic = strip; },
        [&] { pic().setAppearance(1); },
        [&] { pic().setAutoRedraw(true); },
        [&] { pic().setBorderStyle(0); },
        [&] { pic().setLeft(static_cast<int>(std::lround(grid()->Left() + StripInsetTwips))); },
        [&] { pic().surface().setScaleMode(1); },
        [&] { pic().setTop(static_cast<int>(std::lround(grid()->Top() + StripInsetTwips))); },
        [&] { pic().raise(); },
    });
}

// ---- column lists --------------------------------------------------------------

void clsFLX::ELSB(const LooseValue& ELSB)
{
    StepRunner run = runner(QStringLiteral("LSB"));
    if (!run.steps({
            [&] { m_ELSB = ELSB; },
            [&] { grid()->setCols(ELSB.upperBound() + 1); },
        }))
        return;

    int cols = 0;
    if (!run.step([&] { cols = grid()->Cols(); }))
        return;
    for (int i = 0; i < cols; ++i) {
        if (!run.steps({
                [&] { grid()->setColWidth(i, widthTwips(ELSB.at(i))); },
                [&] { grid()->setFixedAlignment(i, GridWidget::AlignCenterCenter); },
            }))
            return;
    }

    // The other lists start anew with one element per column; the second
    // caption line, the import keys and the index settings stay.
    LooseValue st1 = LooseValue::emptyList(cols);
    LooseValue sttt = LooseValue::emptyList(cols);
    LooseValue typ = LooseValue::emptyList(cols);
    LooseValue align = LooseValue::emptyList(cols);
    m_ELFORMAT = LooseValue::emptyList(cols);
    m_ELMIN = LooseValue::emptyList(cols);
    m_ELMAX = LooseValue::emptyList(cols);
    m_ELCBO = QList<LooseValue>(cols, LooseValue());
    for (int i = 0; i < cols; ++i) {
        st1.set(i, LooseValue(QStringLiteral("I") + QString::number(i + 1)));
        sttt.set(i, LooseValue(QStringLiteral("SpaltenNr.") + QString::number(i + 1)));
        typ.set(i, LooseValue(int16_t(0)));
        align.set(i, LooseValue(int16_t(2)));
    }
    m_ELSTTT = sttt;
    if (!run.steps({
            [&] { ELST1(st1); },
            [&] { ELSTYP(typ); },
            [&] { ELA(align); },
            [&] { m_EBOH = true; },
            [&] { SCHRIFTEINSTELLUNGEN(); },
        }))
        return;
}

void clsFLX::ELST1(const LooseValue& ELST1)
{
    StepRunner run = runner(QStringLiteral("LST1"));
    m_ELST1 = ELST1;
    int cols = 0;
    if (!run.step([&] { cols = grid()->Cols(); }))
        return;
    // The header cells hold the raw captions; what the user sees is drawn over
    // them on the caption strip.
    for (int i = 0; i < cols; ++i) {
        if (!run.step([&] { grid()->setTextMatrix(0, i, ELST1.at(i).toString()); }))
            return;
    }
}

void clsFLX::ELST2(const LooseValue& ELST2)
{
    StepRunner run = runner(QStringLiteral("LST2"));
    run.step([&] { m_ELST2 = ELST2; });
}

void clsFLX::ELSTTT(const LooseValue& ELSTTT)
{
    StepRunner run = runner(QStringLiteral("LSTTT"));
    run.step([&] { m_ELSTTT = ELSTTT; });
}

void clsFLX::ELSTYP(const LooseValue& ELSTYP)
{
    StepRunner run(QStringLiteral("LSTYP - FlexGrid"));
    m_ELSTYP = ELSTYP;
    for (int& c : m_typeCol)
        c = -1;
    int cols = 0;
    if (!run.step([&] { cols = grid()->Cols(); }))
        return;
    for (int i = 0; i < cols; ++i) {
        // The rightmost column of a type counts.
        if (!run.step([&] {
                const int16_t code = typeCode(ELSTYP.at(i));
                if (code >= 1 && code <= 6)
                    m_typeCol[code - 1] = i;
            }))
            return;
    }
    if (!run.steps({
            [&] {
                // As many fixed columns as there are index levels, whatever
                // columns carry the codes.
                int fixed = 0;
                if (m_typeCol[0] >= 0)
                    fixed = m_typeCol[1] < 0 ? 1 : (m_typeCol[2] < 0 ? 2 : 3);
                grid()->setFixedCols(fixed);
            },
            [&] {
                m_start[0] = m_start[1] = m_start[2] = 0;
            },
            // A Long zero is no shape ELINDEXMAX acts on: the maxima and the
            // row count stay, and the grid is renumbered.
            [&] { ELINDEXMAX(LooseValue(int32_t(0))); },
        }))
        return;
}

LooseValue clsFLX::ELCBO(int16_t Index) const
{
    if (Index < 0 || Index >= m_ELCBO.size())
        throw RuntimeError::subscriptOutOfRange();
    return m_ELCBO[Index];
}

void clsFLX::ELCBO(int16_t Index, const LooseValue& items)
{
    StepRunner run = runner(QStringLiteral("LCBO"));
    run.step([&] {
        if (Index < 0 || Index >= m_ELCBO.size())
            throw RuntimeError::subscriptOutOfRange();
        m_ELCBO[Index] = items;
    });
}

void clsFLX::ELFORMAT(const LooseValue& ELFORMAT)
{
    StepRunner run = runner(QStringLiteral("LFORMAT"));
    run.step([&] { m_ELFORMAT = ELFORMAT; });
}

void clsFLX::ELA(const LooseValue& ELA)
{
    StepRunner run = runner(QStringLiteral("LA "));
    m_ELA = ELA;
    int cols = 0;
    if (!run.step([&] { cols = grid()->Cols(); }))
        return;
    for (int i = 0; i < cols; ++i) {
        if (!run.steps({
                [&] { grid()->setFixedAlignment(i, GridWidget::AlignCenterCenter); },
                [&] {
                    switch (typeCode(ELA.at(i))) {
                    case 0: grid()->setColAlignment(i, GridWidget::AlignLeftCenter); break;
                    case 1: grid()->setColAlignment(i, GridWidget::AlignCenterCenter); break;
                    case 2: grid()->setColAlignment(i, GridWidget::AlignRightCenter); break;
                    default: break;  // any other element leaves the alignment
                    }
                },
            }))
            return;
    }
}

void clsFLX::ELMIN(const LooseValue& ELMIN)
{
    StepRunner run = runner(QStringLiteral("LMIN"));
    run.step([&] { m_ELMIN = ELMIN; });
}

void clsFLX::ELMAX(const LooseValue& ELMAX)
{
    StepRunner run = runner(QStringLiteral("LMAX"));
    run.step([&] { m_ELMAX = ELMAX; });
}

void clsFLX::ELSELEK(const LooseValue& ELSELEK)
{
    StepRunner run = runner(QStringLiteral("LSELEK"));
    run.step([&] { m_ELSELEK = ELSELEK; });
}

// ---- index levels -------------------------------------------------------------

void clsFLX::ELINDEXMIN(const LooseValue& ELINDEXMIN)
{
    StepRunner run = runner(QStringLiteral("LINDEXMIN"));
    m_ELINDEXMIN = ELINDEXMIN;
    run.steps({
        [&] {
            if (ELINDEXMIN.isEmpty()) {
                m_start[0] = m_start[1] = m_start[2] = 0;
            } else if (ELINDEXMIN.isInteger()) {
                m_start[0] = ELINDEXMIN.toInt16();
                m_start[1] = m_start[2] = 0;
            } else if (ELINDEXMIN.isList() && ELINDEXMIN.upperBound() == 1) {
                m_start[0] = ELINDEXMIN.at(0).toInt16();
                m_start[1] = ELINDEXMIN.at(1).toInt16();
                m_start[2] = 0;
            } else if (ELINDEXMIN.isList() && ELINDEXMIN.upperBound() == 2) {
                m_start[0] = ELINDEXMIN.at(0).toInt16();
                m_start[1] = ELINDEXMIN.at(1).toInt16();
                m_start[2] = ELINDEXMIN.at(2).toInt16();
            }
            // Any other length or kind leaves the start values.
        },
        [&] { NUMMERIEREN(); },
    });
}

void clsFLX::ELINDEXMAX(const LooseValue& ELINDEXMAX)
{
    StepRunner run = runner(QStringLiteral("ELINDEXMAX"));
    m_ELINDEXMAX = ELINDEXMAX;
    // The new row count is one complete group of the lower levels under one
    // number of level 1, counted from the start values in force.
    if (ELINDEXMAX.isEmpty()) {
        if (!run.steps({
                [&] { m_max2 = m_max3 = 0; },
                [&] { grid()->setRows(grid()->FixedRows() + 1); },
            }))
            return;
    } else if (ELINDEXMAX.isInteger()) {
        if (!run.steps({
                [&] {
                    m_max2 = ELINDEXMAX.toInt16();
                    m_max3 = 0;
                },
                [&] { grid()->setRows(grid()->FixedRows() + (m_max2 - m_start[1] + 1)); },
            }))
            return;
    } else if (ELINDEXMAX.isList()) {
        if (!run.steps({
                [&] { m_max2 = ELINDEXMAX.at(0).toInt16(); },
                [&] { m_max3 = ELINDEXMAX.at(1).toInt16(); },
                [&] {
                    grid()->setRows(grid()->FixedRows()
                                    + (m_max2 - m_start[1] + 1) * (m_max3 - m_start[2] + 1));
                },
            }))
            return;
    }
    run.step([&] { NUMMERIEREN(); });
}

// ---- cell text and flags -----------------------------------------------------

QString clsFLX::EMATRIX(int32_t SPALTENR, int ZEILENR)
{
    StepRunner run = runner(QStringLiteral("EMATRIX"));
    QString text;
    run.step([&] { text = grid()->TextMatrix(SPALTENR, ZEILENR); });
    return text;
}

void clsFLX::EMATRIX(int32_t SPALTENR, int ZEILENR, const LooseValue& EMATRIX)
{
    StepRunner run = runner(QStringLiteral("EMATRIX"));
    run.step([&] { grid()->setTextMatrix(SPALTENR, ZEILENR, EMATRIX.at(SPALTENR).at(ZEILENR).toString()); });
}

void clsFLX::EBOH(bool EBOH)
{
    StepRunner run = runner(QStringLiteral("EBOH"));
    run.step([&] { m_EBOH = EBOH; });
}

void clsFLX::EDET(int16_t EDET)
{
    StepRunner run = runner(QStringLiteral("EDET"));
    run.step([&] { m_EDET = EDET; });
}

// ---- fonts ----------------------------------------------------------------------

void clsFLX::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, int16_t SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN,
                                  bool KURSIV, int32_t FARBE)
{
    // This box writes its number right after the colon.
    StepRunner::Style style;
    style.prefix = QStringLiteral("VB-Fehler:");
    style.title = QStringLiteral("MSFlexGrid / Schrifteinstellungen");
    StepRunner run(style);

    const QString name = SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART;
    const int size = SCHRIFTGROESSE < 1 ? 11 : SCHRIFTGROESSE;
    const int32_t colour = FARBE < 1 ? 0 : FARBE;

    QFont font;
    run.steps({
        [&] {
            font = grid()->font();
            font.setFamily(name);
            font.setPointSize(size);
            font.setBold(FETT);
            font.setItalic(KURSIV);
            font.setUnderline(UNTERSTRICHEN);
            grid()->setFont(font);
        },
        [&] { grid()->setForeColor(colour); },
        [&] {
            // The header row holds one caption line, or two when the grid has
            // second lines; the data rows are one text line high.
            if (m_ELST2.isEmpty())
                grid()->setRowHeight(0, grid()->CellHeight());
            else if (m_ELST2.isList())
                grid()->setRowHeight(0, 2 * grid()->CellHeight());
        },
        [&] {
            if (m_txt) {
                m_txt->setFont(font);
                QPalette pal = m_txt->palette();
                pal.setColor(QPalette::Text, GridWidget::colour(colour));
                m_txt->setPalette(pal);
            }
        },
        [&] {
            if (m_cbo) {
                m_cbo->setFont(font);
                QPalette pal = m_cbo->palette();
                pal.setColor(QPalette::Text, GridWidget::colour(colour));
                m_cbo->setPalette(pal);
            }
        },
        [&] {
            // The derived fonts of the caption mark-up.
            const int small = markup::smallFontSize(size);
            for (int slot = 1; slot <= 5; ++slot) {
                QFont f = font;
                if (slot == 3 || slot == 5)
                    f.setFamily(markup::greekFace());
                if (slot == 4 || slot == 5)
                    f.setPointSize(small);
                m_slots[slot] = f;
            }
        },
    });
}

QFont clsFLX::derivedFont(int slot) const
{
    if (slot < 0 || slot > 5)
        throw RuntimeError::subscriptOutOfRange();
    return m_slots[slot];
}

// ---- column model helpers -------------------------------------------------------

int16_t clsFLX::columnType(int col) const
{
    return typeCode(m_ELSTYP.at(col));
}

bool clsFLX::bounds(int col, float& minimum, float& maximum) const
{
    const LooseValue& lo = m_ELMIN.at(col);
    const LooseValue& hi = m_ELMAX.at(col);
    if (lo.isMissing() || hi.isMissing()) {
        minimum = maximum = 0;
    } else {
        minimum = lo.toSingle();
        maximum = hi.toSingle();
    }
    // Equal bounds, or a minimum above the maximum, give no range.
    return minimum < maximum;
}

bool clsFLX::columnFormat(int col, QString& format) const
{
    const LooseValue& f = m_ELFORMAT.at(col);
    if (f.isMissing())
        return false;
    format = f.toString();
    return true;
}

QString clsFLX::caption(int col) const
{
    return m_ELST1.at(col).toString();
}

// ---- events ---------------------------------------------------------------------

namespace {

// Passes the key presses of an overlay editor on as character codes.
class EditorKeys final : public QObject {
public:
    std::function<bool(int)> onKey;  // true: the key is used up

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && onKey) {
            const int code = GridWidget::keyAscii(static_cast<QKeyEvent*>(event));
            if (code >= 0 && onKey(code))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void clsFLX::connectEvents(std::function<void()> afterChange)
{
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    delete m_keyFilter;
    m_keyFilter = nullptr;

    auto after = [afterChange] {
        if (afterChange)
            afterChange();
    };
    GridWidget* g = m_grid.data();
    if (g) {
        m_connections << QObject::connect(g, &GridWidget::DblClick, [this] { BEARBEITEN(0, 0); });
        m_connections << QObject::connect(g, &GridWidget::KeyPress, [this, after](int code) {
            BEARBEITEN(static_cast<int16_t>(code), 0);
            if (code == 13)
                after();
        });
        m_connections << QObject::connect(g, &GridWidget::Click, [this, after] {
            EINFUEGEN(0);
            after();
        });
        m_connections << QObject::connect(g, &GridWidget::MouseDown,
                                          [this](int, int, float x, float) { BEARBEITEN(-2, x); });
        m_connections << QObject::connect(g, &GridWidget::MouseUp, [this](int, int, float, float) { EINFUEGEN(-2); });
        m_connections << QObject::connect(g, &GridWidget::MouseMove,
                                          [this](int, int, float x, float y) { TOOLTIP(x, y); });
        m_connections << QObject::connect(g, &GridWidget::Scroll, [this] {
            EINFUEGEN(0);
            // The caption drawing reports nothing itself; a failure (a caption
            // list shorter than the columns) is shown here rather than let
            // out of the event.
            StepRunner run(QStringLiteral("MSFlexGrid / Beschriften"));
            run.step([this] { BESCHRIFTEN(); });
        });
    }
    if (m_pic) {
        m_connections << QObject::connect(m_pic.data(), &CaptionStrip::MouseMove,
                                          [this](int, int, float x, float y) { TOOLTIP(x, y); });
    }
    auto* keys = new EditorKeys;
    keys->onKey = [this, after](int code) {
        if (code == 27)
            return cancelEdit();
        if (code >= 32 && pickingItems()) {
            pickItem(QChar(static_cast<char16_t>(code)));
            return true;
        }
        EINFUEGEN(static_cast<int16_t>(code));
        if (code == 13) {
            after();
            return true;  // Enter is used up by the commit
        }
        return false;
    };
    m_keyFilter = keys;
    if (m_txt)
        m_txt->installEventFilter(keys);
    if (m_cbo)
        m_cbo->installEventFilter(keys);
}

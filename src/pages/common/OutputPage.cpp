#include "OutputPage.h"

#include "Colors.h"
#include "EventPump.h"
#include "FigureScrollBar.h"
#include "G0ScaleStore.h"
#include "PageHost.h"
#include "PrintJob.h"
#include "ProgramInfo.h"
#include "ProgramSettings.h"
#include "RuntimeError.h"
#include "ShellCommands.h"
#include "StepRunner.h"
#include "Surface.h"
#include "Units.h"
#include "WaitPointer.h"
#include "clsDATEN.h"
#include "clsGRAFIK.h"
#include "clsKOPFFUSS.h"
#include "clsTABELLE.h"
#include "frmKONTEXT.h"

#include <QChildEvent>
#include <QDate>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTime>
#include <cmath>

namespace {

// The run-time's key codes and modifier bits.
constexpr int KeyEsc = 27, KeyPageUp = 33, KeyPageDown = 34;
constexpr int ShiftBit = 1, CtrlBit = 2, AltBit = 4;

// The page's background until the page-layout dialog sets another: the
// light grey of a dialog face, so that the white figure boxes stand out.
constexpr long PageFace = 0xF0F0F0;

int keyCode(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: return KeyEsc;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    default: break;
    }
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key();  // the capitals' codes
    return 0;
}

int shiftBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? ShiftBit : 0) | (m & Qt::ControlModifier ? CtrlBit : 0)
           | (m & Qt::AltModifier ? AltBit : 0);
}

// Today and now, as the header takes them: days since 1899-12-30 and the
// fraction of a day.
double today() { return double(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }
double now() { return QTime(0, 0).msecsTo(QTime::currentTime()) / 86400000.0; }

// The main window's client extent when no host is installed: the page.
class WidgetArea : public ScaledArea {
public:
    explicit WidgetArea(const QWidget* w) : m_w(w) {}
    double ScaleWidth() const override { return units::pxToTwips(m_w->width()); }
    double ScaleHeight() const override { return units::pxToTwips(m_w->height()); }

private:
    const QWidget* m_w;
};

}  // namespace

OutputPage::OutputPage(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    m_window = std::make_unique<ImageSurface>(std::max(1, width()), std::max(1, height()), 96.0,
                                              Surface::Kind::Window);
    m_window->setBackColor(PageFace);
    m_window->Cls();
    // Every change of the page's picture asks for its repaint, as the
    // figure boxes do: the drawing routines never ask for one themselves.
    m_window->setChangeHandler([this] { update(); });
    // The page takes the keyboard; its boxes and scroll bars never do.
    setFocusPolicy(Qt::StrongFocus);
    // The page's diagrams keep their views in G0.
    G0ScaleStore::installUnlessInstalled();
}

OutputPage::~OutputPage() = default;

// ---------------------------------------------------------------------------
// Figure boxes.

PictureBox* OutputPage::addFigureBox(int n, const QString& tag)
{
    auto* box = new PictureBox(this);
    box->setObjectName(QStringLiteral("picBILD%1").arg(n));
    box->setTag(tag.isEmpty() ? QString::number(n) : tag);
    box->setBackColor(0xFFFFFF);
    m_boxes.append(box);
    m_numbers.append(n);
    connect(box, &PictureBox::mouseDown, this, [this, n](Qt::MouseButton button, QPointF) {
        figureMouseDown(n, button);
    });
    watchKeys(box);
    box->show();
    return box;
}

PictureBox* OutputPage::picBILD(int n) const
{
    const int i = int(m_numbers.indexOf(n));
    return i < 0 ? nullptr : m_boxes[i];
}

FigureScrollBar* OutputPage::vscBILD(int n) const
{
    PictureBox* box = picBILD(n);
    return box ? box->findChild<FigureScrollBar*>(QStringLiteral("vscBILD%1").arg(n)) : nullptr;
}

void OutputPage::placeBox(int n, double leftMm, double topMm, double widthMm, double heightMm)
{
    if (PictureBox* box = picBILD(n))
        box->setGeometryTwips(units::mmToTwips(leftMm), units::mmToTwips(topMm), units::mmToTwips(widthMm),
                              units::mmToTwips(heightMm));
}

FigureScrollBar* OutputPage::addScrollBar(int n, const QList<int>& redraws)
{
    PictureBox* box = picBILD(n);
    if (!box)
        return nullptr;
    FigureScrollBar* bar = box->addScrollBar(FigureScrollBar::Orientation::Vertical);
    bar->setObjectName(QStringLiteral("vscBILD%1").arg(n));
    if (QWidget* widget = box->scrollBarWidget(bar)) {
        widget->setFocusPolicy(Qt::NoFocus);
        watchKeys(widget);
    }
    connect(bar, &FigureScrollBar::Change, this, [this, redraws](int) {
        // A table sets its bar while it draws; only a move from outside a
        // drawing redraws.
        if (m_redrawing)
            return;
        m_redrawing = true;
        const WaitPointer wait;
        for (int figure : redraws)
            BILD(figure);
        m_redrawing = false;
    });
    return bar;
}

OutputPage::Target OutputPage::figureTarget(int n, int OBJ, float XDL, float YDO, bool clearBox)
{
    Target t;
    PictureBox* box = picBILD(n);
    if (!box)
        return t;
    t.ELX = float(units::twipsToMm(units::pxToTwips(box->width())));
    t.ELY = float(units::twipsToMm(units::pxToTwips(box->height())));
    if (OBJ == 1 && m_printer) {
        t.surface = m_printer;
        t.EXDL = float(box->leftTwips() / units::TwipsPerMm) + XDL;
        t.EYDO = float(box->topTwips() / units::TwipsPerMm) + YDO;
    } else {
        if (clearBox)
            box->surface().Cls();
        t.surface = &box->surface();
    }
    return t;
}

std::unique_ptr<clsGRAFIK> OutputPage::diagramOnTarget(const Target& t, int n, int32_t ID) const
{
    auto g = std::make_unique<clsGRAFIK>();
    g->EID(ID);
    g->EIDOBJEKT(int16_t(n));
    g->EOBJEKT(t.surface);
    g->EXDL(t.EXDL);
    g->EYDO(t.EYDO);
    if (t.surface && t.surface == m_printer) {
        g->ELX(t.ELX);
        g->ELY(t.ELY);
    }
    return g;
}

std::unique_ptr<clsTABELLE> OutputPage::tableOnTarget(const Target& t) const
{
    auto tab = std::make_unique<clsTABELLE>();
    tab->EOBJEKT(t.surface);
    tab->EXDL(t.EXDL);
    tab->EYDO(t.EYDO);
    return tab;
}

clsGRAFIK& OutputPage::newDiagram(std::unique_ptr<clsGRAFIK>& slot, int n, int OBJ, float XDL, float YDO)
{
    slot = diagramOnTarget(figureTarget(n, OBJ, XDL, YDO), n, m_ID);
    return *slot;
}

clsTABELLE& OutputPage::newTable(std::unique_ptr<clsTABELLE>& slot, int n, int OBJ, float XDL, float YDO)
{
    slot = tableOnTarget(figureTarget(n, OBJ, XDL, YDO));
    return *slot;
}

void OutputPage::drawCells(clsTABELLE& table, int n, int position, const calc::Array2<Variant>& cells)
{
    calc::Array2<Variant>& kept = m_cells[{n, position}];
    kept = cells;
    table.TABELLE(kept, position);
}

const calc::Array2<Variant>* OutputPage::cells(int n, int position) const
{
    const auto found = m_cells.find({n, position});
    return found == m_cells.end() ? nullptr : &found->second;
}

void OutputPage::setColours(long FARBEMDI, long FARBEPIC)
{
    setBackColor(FARBEMDI);
    for (PictureBox* box : std::as_const(m_boxes))
        box->setBackColor(FARBEPIC);
}

ImageSurface& OutputPage::windowSurface()
{
    // Pages load hidden at the size of the main window's client area: the
    // header drawn at the load must span that size, not the size the page
    // had before.
    const int w = std::max(1, width()), h = std::max(1, height());
    if (int(m_window->pixelWidth()) != w || int(m_window->pixelHeight()) != h)
        m_window->resize(w, h);
    return *m_window;
}

void OutputPage::setBackColor(long color)
{
    ImageSurface& window = windowSurface();
    window.setBackColor(color);
    window.Cls();
}

// ---------------------------------------------------------------------------
// The data set.

void OutputPage::openDataSet(std::initializer_list<const char*> tables)
{
    m_tables.clear();
    // E1's object looks up the current data set, and the others take the
    // one it found: one data set for every table of the page, and a lookup
    // that fails (a number beyond the range it is read in) one box, not a
    // box of the same failure per table.
    auto open = [this](const char* name) {
        const QString key = QString::fromLatin1(name);
        if (m_tables.find(key) != m_tables.end())
            return;
        const auto first = m_tables.find(QStringLiteral("E1"));
        m_tables[key] = first == m_tables.end() ? clsDATEN::onTable(key) : clsDATEN::onTable(key, *first->second);
    };
    for (const char* name : {"E1", "E2", "A1"})
        open(name);
    for (const char* name : tables)
        open(name);

    clsDATEN& E1 = table("E1");
    E1.DTVL(QStringLiteral("ID"), m_ID);
    E1.DTVT(QStringLiteral("KEN"), m_KEN);
    E1.DTVT(QStringLiteral("KOM"), m_KOM);
    table("A1").DTVB(QStringLiteral("BONEU"), m_BONEU);
    table("E2").DTVI(QStringLiteral("BVERF"), m_BVERF);
}

clsDATEN& OutputPage::table(const char* name) const
{
    const auto it = m_tables.find(QString::fromLatin1(name));
    if (it == m_tables.end() || !it->second)
        throw RuntimeError::objectNotSet();
    return *it->second;
}

// ---------------------------------------------------------------------------
// Printing and redrawing.

bool OutputPage::DRUCKEN(Surface& printer)
{
    m_printer = &printer;
    QList<std::function<void()>> steps;
    steps << [&] { printer.setScaleMode(scalemode::Millimetre); };
    steps << [&] {
        if (BOKF)
            SEITENKOPFFUSS(1);
    };
    steps << [] { events::yield(); };
    for (const Figure& f : printedFigures()) {
        steps << [this, f] {
            BILD(f.n, 1, f.XDL, f.YDO);
            events::yield();
        };
    }
    const bool printed = printPage(printer, printTitle(), steps);
    m_printer = nullptr;
    if (printed)
        redrawAfterPrint();
    return printed;
}

void OutputPage::drawFigureOn(Surface& surface, int n, float XDL, float YDO)
{
    Surface* const previous = m_printer;
    m_printer = &surface;
    struct Restore {
        Surface*& printer;
        Surface* previous;
        ~Restore() { printer = previous; }
    } restore{m_printer, previous};
    BILD(n, 1, XDL, YDO);
}

void OutputPage::redrawAfterPrint()
{
    if (BOKF)
        SEITENKOPFFUSS(0);
    drawFiguresOnScreen();
}

void OutputPage::drawFiguresOnScreen()
{
    m_redrawing = true;
    for (const Figure& f : printedFigures()) {
        BILD(f.n, 0, 0, 0);
        events::yield();
    }
    m_redrawing = false;
}

void OutputPage::KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC)
{
    setColours(FARBEMDI, FARBEPIC);
    BOKF = HBOKF;
    BOKFS = HBOKFS;
    windowSurface().Cls();
    if (BOKF)
        SEITENKOPFFUSS(0);
    drawFiguresOnScreen();
}

void OutputPage::KOPFFUSS(int OBJ, int SEITE, int SEITENANZAHL, bool clearFirst)
{
    const ProgramSettings& settings = ProgramSettings::current();
    StepRunner run(QStringLiteral("Kopffusszeile"));
    const bool screen = OBJ != 1 || !m_printer;
    Surface* out = screen ? static_cast<Surface*>(&windowSurface()) : m_printer;
    PageHost* host = PageHost::installed();
    const WidgetArea ownArea(this);
    const ScaledArea* frame = screen ? (host ? &host->frame() : &ownArea) : m_printer;
    clsKOPFFUSS* k = nullptr;
    run.steps({
        [&] {
            if (screen && clearFirst)
                windowSurface().Cls();
        },
        [&] {
            m_kopffuss = std::make_unique<clsKOPFFUSS>();
            k = m_kopffuss.get();
        },
        [&] { k->AUSGABEOBJEKT(frame, out); },
        [&] { k->BEARBEITER(settings.BEARBEITER); },
        [&] { k->COPYRIGHT(program::legalNotice()); },
        [&] { k->EBOKFS(Variant(BOKFS)); },
        [&] { k->KENNZEICHNUNG(Variant(m_KEN)); },
        [&] { k->DATUM(today()); },
        [&] { k->KOMMENTAR(m_KOM); },
        [&] { k->RANDABSTAND(15); },
        [&] {
            if (screen) {
                k->RANDABSTAND(QStringLiteral("oben"), 7.5f);
                k->RANDABSTAND(QStringLiteral("unten"), 7.5f);
            }
        },
        [&] { k->SEITE(int16_t(SEITE)); },
        [&] { k->SEITENANZAHL(int16_t(SEITENANZAHL)); },
        [&] { k->PROGRAMMIERER(program::developerCredit()); },
        [&] { k->PROJEKT(settings.PROJEKT); },
        [&] { k->UEBERSCHRIFT(program::productTitle()); },
        [&] { k->UHRZEIT(now()); },
        [&] { k->KOPFFUSSZEILE(); },
    });
}

// ---------------------------------------------------------------------------
// Keys, mouse and activation.

void OutputPage::Form_KeyDown(int KeyCode, int Shift)
{
    const bool ctrl = (Shift & CtrlBit) != 0;
    const bool alt = (Shift & AltBit) != 0;
    if (KeyCode == KeyPageUp)
        showNeighbour(nextPage());
    else if (KeyCode == KeyPageDown)
        showNeighbour(previousPage());
    else if (KeyCode == KeyEsc)
        shell::pressPanel(15);
    else if (KeyCode == 'Q' && alt)
        shell::quit();
    else if (KeyCode == 'A' && ctrl)
        shell::pressPanel(14);
    else if (KeyCode == 'C' && ctrl)
        shell::pressPanel(12);
    else if (KeyCode == 'P' && ctrl)
        shell::pressPanel(11);
    else if (KeyCode == 'S' && ctrl)
        shell::pressPanel(10);
    else if (KeyCode == 'W' && ctrl)
        shell::pressPanel(13);
}

void OutputPage::showNeighbour(const QString& name)
{
    PageHost* host = PageHost::installed();
    if (name.isEmpty() || !host || !host->page(name))
        return;
    host->hidePage(objectName());
    host->showPage(name);
}

void OutputPage::Form_Activate() { shell::setPanelVisible(14, false); }

void OutputPage::Form_Click()
{
    const long boxColour = m_boxes.isEmpty() ? 0xFFFFFF : m_boxes.first()->BackColor();
    frmKONTEXT::openFor(this, BOKF, BOKFS, BackColor(), boxColour);
}

void OutputPage::mousePressEvent(QMouseEvent* event)
{
    // A press a figure box left to the page is not on the background.
    m_pressedOnPage = childAt(event->position().toPoint()) == nullptr;
    QWidget::mousePressEvent(event);
}

void OutputPage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressedOnPage && rect().contains(event->position().toPoint());
    m_pressedOnPage = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Form_Click();
}

void OutputPage::watchKeys(QObject* object)
{
    if (object != this)
        object->installEventFilter(this);
}

bool OutputPage::eventFilter(QObject* watched, QEvent* e)
{
    // The page sees every key before its controls. A page key that reached a
    // control is the page's alone: it does not go on to the page again.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (const int code = keyCode(key)) {
            Form_KeyDown(code, shiftBits(key->modifiers()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void OutputPage::keyPressEvent(QKeyEvent* event)
{
    if (const int code = keyCode(event))
        Form_KeyDown(code, shiftBits(event->modifiers()));
    else
        QWidget::keyPressEvent(event);
}

bool OutputPage::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange: followSubWindow(); break;
    case QEvent::WindowActivate:
        // A page shown as a window of its own (tests); inside the main
        // window the sub-window's activation counts.
        if (!m_subWindow)
            Form_Activate();
        break;
    case QEvent::ChildAdded: {
        // Controls the page adds later see the key preview too.
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType())
            watchKeys(child);
        break;
    }
    default: break;
    }
    return QWidget::event(e);
}

void OutputPage::followSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub == m_subWindow)
        return;
    if (m_subWindow)
        disconnect(m_subWindow, nullptr, this, nullptr);
    m_subWindow = sub;
    if (sub) {
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates after) {
                    if ((after & Qt::WindowActive) && !(before & Qt::WindowActive))
                        Form_Activate();
                });
    }
}

void OutputPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_window->image());
    if (m_blockUnderBoxes && !m_boxes.isEmpty()) {
        // The boxes' colour is one (the page design and KONTEXT set them
        // together). The block is taken from the boxes as placed, so that
        // the seams of boxes placed in whole pixels are covered as well.
        QRect block;
        for (const PictureBox* box : std::as_const(m_boxes))
            block |= box->geometry();
        p.fillRect(block, colors::toQColor(m_boxes.first()->BackColor()));
    }
}

void OutputPage::resizeEvent(QResizeEvent* e)
{
    m_window->resize(std::max(1, width()), std::max(1, height()));
    QWidget::resizeEvent(e);
}

#pragma once

#include "CalcRuntime.h"
#include "ImageSurface.h"
#include "PageLayoutTarget.h"
#include "PictureBox.h"
#include "Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

class FigureScrollBar;
class QMdiSubWindow;
class Surface;
class clsDATEN;
class clsGRAFIK;
class clsKOPFFUSS;
class clsTABELLE;

// The page every printable page derives from: a window that the main window
// shows maximised, with one borderless figure box per figure (picBILDnn, in
// millimetres, keeping its picture) in front of the window's own picture,
// which holds the header and footer.
//
// What all pages share lives here: the figure boxes in control order, the
// screen redraw of one figure (BILD(n)), printing as one A4-landscape job
// (DRUCKEN), the page-layout callback (KONTEXT), the background click that
// opens the page-layout dialog, the page keys, the activation that hides the
// status button "AutoCAD", and the header and footer routine. A page adds its
// figures, its load, its figure list by method and its neighbours.
//
// The data set a page shows is opened in one way for all pages: the load
// calls openDataSet() with the tables the page reads, reaches each table's
// gateway object through table("E3"), and finds the data set's head values
// (E1.ID, E1.KEN, E1.KOM, A1.BONEU, E2.BVERF) read once in the base.
//
// Pages reach each other and the main window only through the page host
// (PageHost) and the shell commands (ShellCommands); they yield only through
// events::yield(), so no key or click runs while a page loads, prints or
// redraws.
class OutputPage : public QWidget, public PageLayoutTarget {
    Q_OBJECT
public:
    // `name` is the page's object name ("mdiSEITE1"), by which the host, the
    // print command, the page switcher and the dialogs find it.
    explicit OutputPage(const QString& name, QWidget* parent = nullptr);
    ~OutputPage() override;

    // The page's load: lays out the boxes, reads its values, draws header,
    // footer and figures while it moves the progress bar, and loads the
    // pages that follow. The host calls it once, after adding the page
    // hidden.
    virtual void Form_Load() = 0;

    // One figure: OBJ 0 into its box (cleared first), OBJ 1 on the printer
    // of the running DRUCKEN at the box's own place shifted by XDL to the
    // right and YDO down (mm). Every figure reports its own failures.
    virtual void BILD(int n, int OBJ, float XDL, float YDO) = 0;
    // The figure redrawn on screen (the call without arguments).
    void BILD(int n) { BILD(n, 0, 0, 0); }

    // Prints the page as one print job on `printer` (a printer, a PDF file or
    // a recording surface of kind Printer, A4 landscape), then redraws it on
    // screen. A failure shows the page's print box: OK goes on, Cancel
    // discards the job (nothing printed, no screen redraw). True when the
    // job was ended and printed.
    virtual bool DRUCKEN(Surface& printer);

    // The page-layout dialog's choices: page and box colours, header and
    // page numbering; the page is cleared and redrawn.
    void KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC) override;

    // The page keys, with the run-time's key codes (33 Page Up, 34 Page Down,
    // 27 Esc, letters by their capitals) and modifier bits (1 Shift, 2 Ctrl,
    // 4 Alt). Every key of the page and of its controls comes here first.
    void Form_KeyDown(int KeyCode, int Shift);
    // The page became the active window: the status button "AutoCAD" hides.
    virtual void Form_Activate();
    // A click on the page outside the figure boxes: the page-layout dialog.
    void Form_Click();

    // Header and footer shown, page numbering shown (True after every load).
    bool BOKF = true;
    bool BOKFS = true;

    // The figure box of figure n, or nullptr; all boxes in control order.
    PictureBox* picBILD(int n) const;
    const QList<PictureBox*>& pictureBoxes() const { return m_boxes; }
    // The figure box's scroll bar ("vscBILDnn"), or nullptr.
    FigureScrollBar* vscBILD(int n) const;

    // The window's own picture (header and footer), in twips, and its back
    // colour. The picture has the page's size also while the page is
    // hidden (Qt sends a hidden page its resize only when it is shown).
    ImageSurface& windowSurface();
    long BackColor() const { return m_window->BackColor(); }
    void setBackColor(long color);

    // The printer of the running DRUCKEN; nullptr outside it.
    Surface* printer() const { return m_printer; }

    // Figure n drawn as DRUCKEN draws it (OBJ 1), but on `surface` and
    // outside a print job: at the box's place shifted by the offsets. For
    // output that takes single figures and for the tests of the figures,
    // which draw on a recording surface.
    void drawFigureOn(Surface& surface, int n, float XDL = 0, float YDO = 0);

    // The error title of the print box ("Drucken von Seite 1").
    virtual QString printTitle() const = 0;

    // The header and footer object of the last header drawing.
    clsKOPFFUSS* headerFooter() const { return m_kopffuss.get(); }

    // The cells the last drawing of table figure n handed to its table:
    // header lines (position 0) or body rows (1); nullptr before the first.
    const calc::Array2<Variant>* cells(int n, int position) const;

    // The head values of the data set as the last load read them: its ID,
    // whether the results are new (A1.BONEU: True only while the load after
    // a calculation runs; each page clears its copy at the end of its load,
    // so that later drawings use the stored view rows) and the method
    // (E2.BVERF).
    int32_t ID() const { return m_ID; }
    bool BONEU() const { return m_BONEU; }
    int16_t BVERF() const { return m_BVERF; }

protected:
    // One figure of the print and redraw lists: its number and print offsets.
    struct Figure {
        int n;
        float XDL = 0;
        float YDO = 0;
    };
    // The figures that DRUCKEN, KONTEXT and the redraw after printing draw,
    // in their order, for the page's method.
    virtual QList<Figure> printedFigures() const = 0;

    // Header and footer: OBJ 0 on the page (clearing it first), OBJ 1 on the
    // printer.
    virtual void SEITENKOPFFUSS(int OBJ) = 0;

    // The pages that Page Up and Page Down show ("" none).
    virtual QString nextPage() const { return QString(); }
    virtual QString previousPage() const { return QString(); }

    // A mouse button went down on figure box n.
    virtual void figureMouseDown(int n, Qt::MouseButton button)
    {
        (void)n;
        (void)button;
    }

    // The screen redraw at the end of DRUCKEN: the header when BOKF, then the
    // figures of the list. The mobilisation page redraws its figures only.
    virtual void redrawAfterPrint();

    // Adds figure box n ("picBILDn", Tag as given) after the boxes so far.
    PictureBox* addFigureBox(int n, const QString& tag = QString());
    // Places box n in millimetres (the layout is kept in twips, 56.7 a mm).
    void placeBox(int n, double leftMm, double topMm, double widthMm, double heightMm);
    // For a page whose boxes leave a gap inside the block they form: on
    // screen the base paints the block (the smallest rectangle holding every
    // box) in the boxes' colour beneath them, so that the figures stand on
    // one sheet as they do on paper and the gap does not show the page's
    // colour. Whatever the page's own picture holds there is covered.
    void paintBlockUnderBoxes() { m_blockUnderBoxes = true; }
    // Adds the vertical scroll bar "vscBILDn" inside box n; moving it redraws
    // the given figures on screen under the wait pointer, in that order.
    FigureScrollBar* addScrollBar(int n, const QList<int>& redraws);

    // Where figure n draws: OBJ 0 its box, cleared, origin 0; OBJ 1 the
    // printer, origin the box's place in mm plus the offsets. Size of the
    // box in mm either way. A figure that writes over another one in the
    // same box (a caption over a table) leaves the box as it is.
    struct Target {
        Surface* surface = nullptr;
        float EXDL = 0;
        float EYDO = 0;
        float ELX = 0;
        float ELY = 0;
    };
    Target figureTarget(int n, int OBJ, float XDL, float YDO, bool clearBox = true);
    // A new drawing object on a figure's target: surface and origin; a
    // diagram also its data set and figure number and, on paper, the box's
    // size (on screen the box gives it).
    std::unique_ptr<clsGRAFIK> diagramOnTarget(const Target& t, int n, int32_t ID) const;
    std::unique_ptr<clsTABELLE> tableOnTarget(const Target& t) const;
    // The diagram or table of figure n, new on its target (figureTarget),
    // kept in the page's `slot` for that figure until it is drawn anew.
    clsGRAFIK& newDiagram(std::unique_ptr<clsGRAFIK>& slot, int n, int OBJ, float XDL, float YDO);
    clsTABELLE& newTable(std::unique_ptr<clsTABELLE>& slot, int n, int OBJ, float XDL, float YDO);
    // Draws the header (position 0) or the body (1) of table figure n and
    // keeps the cells it was handed, for cells().
    void drawCells(clsTABELLE& table, int n, int position, const calc::Array2<Variant>& cells);

    // The figures of printedFigures() on screen, yielding after each.
    void drawFiguresOnScreen();
    // Sets the page colour and every box's colour (clearing them).
    void setColours(long FARBEMDI, long FARBEPIC);

    // The common header and footer routine: OBJ 0 on the page, which is
    // cleared first when `clearFirst`, with the main window as the frame;
    // OBJ 1 on the printer. Label and comment are the page's copies of
    // E1.KEN and E1.KOM. Failures show "Kopffusszeile": OK goes on with the
    // next member, Cancel leaves.
    void KOPFFUSS(int OBJ, int SEITE, int SEITENANZAHL, bool clearFirst = true);

    // Opens the current data set for the page's load: one gateway object
    // for E1, E2 and A1 and one for each of `tables` (in that order; a table
    // named twice gets one object), all on the data set that E1's object
    // found current when it was made (a failed lookup is told once), then
    // reads the head values into the copies below. A later call starts
    // afresh.
    void openDataSet(std::initializer_list<const char*> tables);
    // The gateway object of a table the load opened. A table not opened
    // fails as an object that was never set (run-time error 91), inside the
    // figure's step like any other failure.
    clsDATEN& table(const char* name) const;

    // The page's copies of the head values, read by openDataSet().
    int32_t m_ID = 0;
    bool m_BONEU = false;
    int16_t m_BVERF = 0;
    QString m_KEN;
    QString m_KOM;

    // A step runner for figure n's box: "VB-Fehler: ", title "Bild n".
    static QString figureTitle(int n) { return QStringLiteral("Bild %1").arg(n); }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showNeighbour(const QString& name);
    void watchKeys(QObject* object);
    void followSubWindow();

    std::unique_ptr<ImageSurface> m_window;
    QList<PictureBox*> m_boxes;
    QList<int> m_numbers;
    Surface* m_printer = nullptr;
    std::unique_ptr<clsKOPFFUSS> m_kopffuss;
    std::map<std::pair<int, int>, calc::Array2<Variant>> m_cells;
    std::map<QString, std::unique_ptr<clsDATEN>> m_tables;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_pressedOnPage = false;
    bool m_redrawing = false;
    bool m_blockUnderBoxes = false;
};

#pragma once

#include "CalcRuntime.h"
#include "PenAndFont.h"
#include "Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

#include "FigureScrollBar.h"
class ScaleStore;
class StepRunner;
class Surface;
class WriteGroup;

// The drawing object of one diagram of a printable page.
//
// Order of use (one new object per drawing of a figure): create; set EID and
// EIDOBJEKT; set EOBJEKT (measures the surface, sets ELX and ELY, resets the
// scale tables, applies Arial 8); set EXDL and EYDO (on paper also ELX and
// ELY, which resets the tables again); set flags, scale tables, titles and
// number formats; choose pen and font; SKALEN; then draw in world
// coordinates.
//
// Page coordinates are millimetres on the surface from its upper left
// corner, y downward. The figure occupies (EXDL, EYDO) to (EXDL + ELX,
// EYDO + ELY); the plot area is the figure less the margins RL, RR, RO, RU
// of the figure's stored view (ScaleStore; in the program its row of the
// view record G0). World coordinates are the plotted quantities; on a
// logarithmic axis the mapping works on their decimal logarithms.
//
// Every routine reports its own failures in a box with its own title (OK
// goes on with the next step, Cancel leaves the routine). A figure whose
// scaling failed (a failed read of its stored view, a plot width of 0) or
// that is drawn before SKALEN does not show a box per point: the first world
// coordinate that cannot be mapped is reported once (or not at all when
// SKALEN has already reported the failure) and every later drawing in world
// coordinates on this object does nothing.
class clsGRAFIK {
public:
    using Table = std::optional<QList<float>>;  // a scale table; nullopt when not set
    using Series = calc::Array1<float>;         // world values, index 0 up (a base point in -1)
    using Loads = calc::Array2<float>;          // load array P(0..3, 0..1)

    // Takes the installed scale store and from it the data set: the one
    // marked current (0 when none is). No store, or a failed query (no
    // connection, no table), is thrown to the creator.
    clsGRAFIK();
    // For drawings that read no stored view (previews, tests): EID 0, no
    // query.
    struct NoDataSet {};
    explicit clsGRAFIK(NoDataSet);
    ~clsGRAFIK();
    clsGRAFIK(const clsGRAFIK&) = delete;
    clsGRAFIK& operator=(const clsGRAFIK&) = delete;

    // ---- Properties -----------------------------------------------------
    int32_t EID() const { return m_EID; }
    void EID(int32_t id) { m_EID = id; }
    int16_t EIDOBJEKT() const { return m_EIDOBJEKT; }
    void EIDOBJEKT(int16_t v) { m_EIDOBJEKT = v; }
    Surface* EOBJEKT() const { return m_surface; }
    void EOBJEKT(Surface* surface);
    FigureScrollBar* EXBALKEN() const { return m_xBar; }
    void EXBALKEN(FigureScrollBar* bar) { m_xBar = bar; }
    FigureScrollBar* EYBALKEN() const { return m_yBar; }
    void EYBALKEN(FigureScrollBar* bar) { m_yBar = bar; }
    float EXDL() const { return m_EXDL; }
    void EXDL(float v) { m_EXDL = v; }
    float EYDO() const { return m_EYDO; }
    void EYDO(float v) { m_EYDO = v; }
    float ELX() const { return m_ELX; }
    // Also replaces the x tables by one range the width of the figure.
    void ELX(float v);
    float ELY() const { return m_ELY; }
    void ELY(float v);
    int16_t EAXEX() const { return m_EAXEX; }
    void EAXEX(int16_t v) { m_EAXEX = v; }
    int16_t EAXEY() const { return m_EAXEY; }
    void EAXEY(int16_t v) { m_EAXEY = v; }
    int16_t ESKTX() const { return m_ESKTX; }
    void ESKTX(int16_t v) { m_ESKTX = v; }
    int16_t ESKTY() const { return m_ESKTY; }
    void ESKTY(int16_t v) { m_ESKTY = v; }
    bool EBOXMIN() const { return m_EBOXMIN; }
    void EBOXMIN(bool v) { m_EBOXMIN = v; }
    bool EBOXMAX() const { return m_EBOXMAX; }
    void EBOXMAX(bool v) { m_EBOXMAX = v; }
    bool EBOYMIN() const { return m_EBOYMIN; }
    void EBOYMIN(bool v) { m_EBOYMIN = v; }
    bool EBOYMAX() const { return m_EBOYMAX; }
    void EBOYMAX(bool v) { m_EBOYMAX = v; }
    Table ELXMIN() const { return m_ELXMIN; }
    void ELXMIN(const Table& v) { m_ELXMIN = v; }
    Table ELYMIN() const { return m_ELYMIN; }
    void ELYMIN(const Table& v) { m_ELYMIN = v; }
    Table ELXDIFF() const { return m_ELXDIFF; }
    void ELXDIFF(const Table& v) { m_ELXDIFF = v; }
    Table ELYDIFF() const { return m_ELYDIFF; }
    void ELYDIFF(const Table& v) { m_ELYDIFF = v; }
    Table ELXIT() const { return m_ELXIT; }
    void ELXIT(const Table& v) { m_ELXIT = v; }
    Table ELYIT() const { return m_ELYIT; }
    void ELYIT(const Table& v) { m_ELYIT = v; }
    // Setting the grid table also sets the label table to the same values;
    // pages set the label table afterwards.
    Table ELXGIT() const { return m_ELXGIT; }
    void ELXGIT(const Table& v) { m_ELXGIT = v; m_ELXZL = v; }
    Table ELYGIT() const { return m_ELYGIT; }
    void ELYGIT(const Table& v) { m_ELYGIT = v; m_ELYZL = v; }
    Table ELXZL() const { return m_ELXZL; }
    void ELXZL(const Table& v) { m_ELXZL = v; }
    Table ELYZL() const { return m_ELYZL; }
    void ELYZL(const Table& v) { m_ELYZL = v; }
    QString ETEXTX() const { return m_ETEXTX; }
    void ETEXTX(const QString& v) { m_ETEXTX = v; }
    QString ETEXTY() const { return m_ETEXTY; }
    void ETEXTY(const QString& v) { m_ETEXTY = v; }
    QString ESKZX() const { return m_ESKZX; }
    void ESKZX(const QString& v) { m_ESKZX = v; }
    QString ESKZY() const { return m_ESKZY; }
    void ESKZY(const QString& v) { m_ESKZY = v; }
    // Held as a whole number, halves to the even neighbour (2.5 gives 2).
    float EXYIT() const { return m_EXYIT; }
    void EXYIT(float v);
    int16_t EPTYP() const { return m_EPTYP; }
    void EPTYP(int16_t v) { m_EPTYP = v; }

    // ---- Pen and font -----------------------------------------------------
    void LINIENEINSTELLUNGEN(int LINIENART = 0, float LINIENBREITE = 0, long FARBE = 0);
    void SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART = QString(), int SCHRIFTGROESSE = 0, bool FETT = false,
                              bool UNTERSTRICHEN = false, bool KURSIV = false, long FARBE = 0);

    // ---- Scaling and axes ---------------------------------------------------
    // Reads the figure's stored view, scales the axes against the tables,
    // stores automatic ends and new scales, and draws axes, ticks, numbers,
    // grid lines and titles. |NR| = 1 takes automatic ends from the data alone,
    // other values widen the stored ends; NR 1 and 2 only store the ends.
    // A missing data array counts as the one value 0.
    void SKALEN(int16_t NR = 0, const Series* X = nullptr, const Series* Y = nullptr);

    // ---- Drawing ------------------------------------------------------------
    // KO 0 page, 1 world, 2 figure coordinates; AL degrees counter-clockwise;
    // ARX 0 start, 1 centre, 2 end at the point; ARY 0 top, 1 middle, 2 foot.
    void TEXT(float X, float Y, const QString& TEXT, int KO = 0, int AL = 0, int ARX = 0, int ARY = 0);
    // One data series (styles by EPTYP) with its symbols, numbers, label and
    // arrow heads. BOL, when given, switches the segments of style 0.
    void POLYGON(const Series& X, const Series& Y, int PSIT = 0, int PSTYP = 0, int PNR = 0,
                 const QString& TEXT = QString(), int LAGETEXT = 0, int LAGEPFEIL = 0, bool FARBEN = false,
                 const QList<Variant>* BOL = nullptr);
    // Circle or arc (radians, counter-clockwise in world coordinates), cut at
    // the plot area. KO 0 page, 1 world (default), 2 figure coordinates.
    void KREIS(float XM, float YM, float R, float AL1 = 0, float AL2 = 0, int LAGEPFEIL = 0, bool BOKREISP = false,
               int KO = 1);
    // A closed arrow head at (XP2, YP2) (page mm), cut like LINIE's lines:
    // at the plot area, or at the whole figure with BOSK 1.
    void PFEIL(float XP1, float YP1, float XP2, float YP2, int BOSK = 0);
    void GELAENDESCHRAFFUR(float X1, float Y1, float H1, int ANS, float BE, int KO = 0);
    void KOTENDREIECK(float X, float Y, float DH, float RIWI, int GW, int VOLL);
    void LASTFLAECHEN(const Series& X, const Series& Y, const Loads& P, int IT);
    void SCHNITTKRAFT(float X1, float Y1, float X2, float Y2, float SHHH, int TYP, int SY);

    // ---- Mapping and lines --------------------------------------------------
    void KOORDTRANS(float X, float Y, float& XP, float& YP);
    void KOORDTRANSINV(float XP, float YP, float& X, float& Y, int SKTX = 0, int SKTY = 0);
    // A line in page millimetres cut to the plot area (BOSK 1: to the
    // figure), or with FB a box filled in that colour, cut likewise.
    void LINIE(float XP1, float YP1, float XP2, float YP2, std::optional<long> FB = std::nullopt, int BOSK = 0);

    // ---- What SKALEN established (read only) ------------------------------
    struct View {
        int16_t OX = 0, OY = 0;
        float RL = 0, RR = 0, RO = 0, RU = 0;
        float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;  // logarithms on logarithmic axes
        float MX = 0, MY = 0, MYMX = 0;
    };
    struct Axis {
        bool hasTicks = false;
        int16_t intervals = 0;       // tick intervals
        int16_t gridIntervals = 0;
        int16_t labelIntervals = 0;
        QList<float> ticks;          // world values (logarithms on a logarithmic axis)
        QList<float> grid;           // logarithmic axis: grid positions
    };
    const View& view() const { return m_view; }
    const Axis& axisX() const { return m_ax; }
    const Axis& axisY() const { return m_ay; }
    float scrollX() const { return m_scrollX; }
    float scrollY() const { return m_scrollY; }
    // False before SKALEN and after a failed scaling.
    bool scaled() const { return m_map == Mapping::Scaled; }

    // Shared helpers (exposed for the pages and tests).
    static float RICHTUNGSWINKEL(float X1, float Y1, float X2, float Y2);
    static bool KREISSCHNITTX(float XM, float YM, float R, float XS, float (&P)[2]);
    static bool KREISSCHNITTY(float XM, float YM, float R, float YS, float (&P)[2]);
    static float MINIMUM(float A, float B) { return A < B ? A : B; }

private:
    enum class Mapping { NotScaled, Scaled, Failed };
    struct Rect {
        double left, top, right, bottom;
    };

    void initDefaults();
    Surface& surface() const;
    // The mapping without boxes: throws on a scale of 0 or an overflow.
    void map(float X, float Y, float& XP, float& YP) const;
    // KOORDTRANS for the drawing routines: false (silently after the first
    // report) when the figure cannot be mapped.
    bool mapPoint(float X, float Y, float& XP, float& YP);
    Rect plotArea() const;
    Rect clipRect(int BOSK) const;
    bool insidePlot(float x, float y) const;
    // TEXT's point on the page and its clip area.
    bool textPoint(float X, float Y, int KO, double& x, double& y);
    Rect textClip(int KO) const;

    void SKALIERUNG(bool xAxis, const QList<float>& A, int16_t NR, bool autoMin, bool autoMax);
    // The ends and ticks of a linear or a logarithmic axis from the data's
    // ends mn and mx and the start values MIN.
    void linearAxis(bool xAxis, const QList<float>& MIN, float mn, float mx, int16_t NR, bool autoMin, bool autoMax);
    void logarithmicAxis(bool xAxis, const QList<float>& MIN, float mn, float mx, bool autoMin, bool autoMax);
    // Equal millimetre scales: one range follows the other (EXYIT).
    void tieRanges(const QList<float>& ax, const QList<float>& ay);
    // The ends of a logarithmic axis as their logarithms.
    void logarithmicEnds();
    // How SKALEN leaves the mapping: when it ends, and when the stored view
    // could not be read.
    void scalingEnded(int16_t NR, const StepRunner& run);
    void viewUnread(int16_t NR);
    // SKALEN's steps on the stored view: the ranges from the data, with the
    // automatic ends written; the scales as stored or new. False when the
    // engineer left the scaling.
    class StoredView;
    bool fitRanges(int16_t NR, const QList<float>& ax, const QList<float>& ay, StepRunner& run, StoredView& stored,
                   WriteGroup& writes);
    bool scalesStoredOrNew(StepRunner& run, StoredView& stored, WriteGroup& writes);
    void MASSSTAB();
    void scrollBars();
    void scrollBar(bool xAxis, const Surface& s);
    ScaleStore& store() const;
    void drawAxes(StepRunner& run);
    // One axis: its place on the page, its ticks, grid lines and numbers,
    // and its title; a point that cannot be mapped ends it.
    void drawAxis(bool xAxis);
    struct AxisFrame;
    bool placeAxis(AxisFrame& f);
    bool drawTicks(const AxisFrame& f, const Axis& a);
    void axisPlace(bool xAxis, float& w, int& s) const;
    void seriesLabel(const QList<float>& XP, const QList<float>& YP, const QString& TEXT, int LAGETEXT);
    void arrowHeads(const QList<float>& XP, const QList<float>& YP, int LAGEPFEIL);
    void decorate(const QList<float>& XP, const QList<float>& YP, int PSIT, int PSTYP, int PNR, const QString& TEXT,
                  int LAGETEXT, int LAGEPFEIL);
    // The page points of a series' n world values wx, wy and the base point
    // BX, BY (the lower ends of the ranges, or the series' index -1 for the
    // styles that read it); false where a point cannot be mapped or the
    // engineer left the series.
    bool pagePoints(const Series& X, const Series& Y, const QList<float>& wx, const QList<float>& wy, int n,
                    StepRunner& run, QList<float>& px, QList<float>& py, float& BX, float& BY);
    class StyleLines;
    bool drawStyle(const QList<float>& XP, const QList<float>& YP, float BX, float BY, const QList<Variant>* BOL,
                   StepRunner& run);
    void kreisExact(float cx, float cy, float r, float AL1, float AL2, bool& ended);
    void kreisChords(float cx, float cy, float r, float AL1, float AL2);
    void kreisEnds(StepRunner& run, double cx, double cy, double r, double sx, double sy, double ex, double ey,
                   float AL1, float AL2, int LAGEPFEIL);

    ScaleStore* m_store = nullptr;
    int32_t m_EID = 0;
    int16_t m_EIDOBJEKT = 11;
    Surface* m_surface = nullptr;
    QPointer<FigureScrollBar> m_xBar, m_yBar;
    float m_EXDL = 0, m_EYDO = 0, m_ELX = 0, m_ELY = 0;
    int16_t m_EAXEX = 1, m_EAXEY = 1, m_ESKTX = 0, m_ESKTY = 0;
    bool m_EBOXMIN = false, m_EBOXMAX = false, m_EBOYMIN = false, m_EBOYMAX = false;
    Table m_ELXMIN, m_ELYMIN, m_ELXDIFF, m_ELYDIFF, m_ELXIT, m_ELYIT, m_ELXGIT, m_ELYGIT, m_ELXZL, m_ELYZL;
    QString m_ETEXTX, m_ETEXTY;
    QString m_ESKZX = QStringLiteral("####0"), m_ESKZY = QStringLiteral("####0");
    int16_t m_EXYIT = 0;
    int16_t m_EPTYP = 0;

    View m_view;
    Axis m_ax, m_ay;
    float m_scrollX = 0, m_scrollY = 0;
    float m_pixelsX = 0, m_pixelsY = 0;  // device pixels per scale unit of the surface
    MarkupFonts m_fonts;
    std::optional<long> m_seriesColor;   // the colour of the last FARBEN call
    Mapping m_map = Mapping::NotScaled;
    bool m_mapReported = false;
};

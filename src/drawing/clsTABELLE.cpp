/*
 * Draws a table figure block by block. TABELLE checks the column widths, sums the widths of the
 * columns that both the cells and ELSB cover, and hands the cells to header, data or statistics.
 * Each block draws a double frame, the vertical rules ELGIT asks for and its cells through cell
 * and TEXT. It records its height, so that the next block, the missing-rows line and the footnote
 * stack beneath it. The header must be drawn before the data, whose row window is counted below
 * the header height, and the data before the statistics, which reuse the figures columnStatistics
 * stored.
 */
#include "clsTABELLE.h"

#include "Colors.h"
#include "FigureScrollBar.h"
#include "MarkupRenderer.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"
#include "TextMarkup.h"

#include <cmath>

namespace {

// Entry i of a list; error 9 beyond it, Empty entries read as 0.
const Variant& entry(const QList<Variant>& list, int i)
{
    if (i < 0 || i >= list.size())
        throw RuntimeError::subscriptOutOfRange();
    return list[i];
}

const QList<Variant>& listOf(const std::optional<QList<Variant>>& list)
{
    // ELA and ELFORMAT get no entries from ELSB, so unless they were set, every cell fails here or
    // in cell with error 9.
    if (!list)
        throw RuntimeError::subscriptOutOfRange();
    return *list;
}

double number(const QList<Variant>& list, int i) { return entry(list, i).toDouble(); }

// Rounds to three decimals, halves to the even neighbour, as the paging does
// with the scroll bar's share.
double round3(double v) { return vb::roundHalfEven(v * 1000.0) / 1000.0; }

// Only the prefix and the title differ between the boxes of the pen, font and text routines.
StepRunner::Style boxStyle(const QString& prefix, const QString& title)
{
    StepRunner::Style s;
    s.prefix = prefix;
    s.title = title;
    return s;
}

}  // namespace

clsTABELLE::clsTABELLE() = default;
clsTABELLE::~clsTABELLE() = default;

Surface& clsTABELLE::surface() const { return penfont::need(m_surface); }

void clsTABELLE::EOBJEKT(Surface* s)
{
    m_surface = s;
    Surface& d = penfont::need(s);
    const int mode = d.ScaleMode();
    const double left = d.ScaleLeft(), top = d.ScaleTop();
    const double right = left + d.ScaleWidth(), lower = top + d.ScaleHeight();
    d.setScaleMode(scalemode::Pixel);
    const double w = d.ScaleWidth(), h = d.ScaleHeight();
    if (mode != scalemode::User)
        d.setScaleMode(mode);
    else
        d.Scale(left, top, right, lower);
    // Pixels per surface unit, handed to LINIENEINSTELLUNGEN: 210 units across 794 pixels give
    // about 3.78.
    m_PIXELX = float(w / (right - left));
    m_PIXELY = float(h / (lower - top));
    // Called with all defaults on every new surface, so the font is reset whenever EOBJEKT is set.
    SCHRIFTEINSTELLUNGEN();
}

void clsTABELLE::ELSB(const List& widths)
{
    m_ELSB = widths;
    // Example: four widths give ELGIT and ELMW four Empty entries and ELGITLEER three, one per
    // inner boundary; no widths give zero, zero and one. Empty reads as 0, so there are no rules,
    // no statistics and no header gaps until those lists are set again.
    const int u = int(widths.size()) - 1;
    m_ELGIT = List(std::max(u + 1, 0));
    m_ELMW = List(std::max(u + 1, 0));
    m_ELGITLEER = List(std::max(u, 1));
}

void clsTABELLE::LINIENEINSTELLUNGEN(int LINIENART, float LINIENBREITE, long FARBE)
{
    StepRunner run(boxStyle(QStringLiteral("VB-Error "), QStringLiteral("Linieneinstellungen")));
    penfont::LINIENEINSTELLUNGEN(m_surface, m_PIXELX, run, LINIENART, LINIENBREITE, FARBE);
}

void clsTABELLE::SCHRIFTEINSTELLUNGEN(const QString& SCHRIFTART, int SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN,
                                      bool KURSIV, long FARBE)
{
    StepRunner run(boxStyle(QStringLiteral("VB-Error:"), QStringLiteral("Schrifteinstellungen")));
    penfont::SCHRIFTEINSTELLUNGEN(m_surface, m_SCHRIFT, run, SCHRIFTART, SCHRIFTGROESSE, FETT, UNTERSTRICHEN,
                                  KURSIV, FARBE);
}

double clsTABELLE::blockHeight(int lines) const
{
    // ERZ of padding above and below, one full line height for the first line, and EZH * EZA for
    // each further line. Example: ERZ 1.5, EZH 4, EZA 1.2 and three lines give 3 + 4 + 2 * 4.8 =
    // 16.6.
    return 2.0 * m_ERZ + m_EZH + (lines - 1) * double(m_EZH) * m_EZA;
}

double clsTABELLE::columnLeft(int i) const
{
    // The table's left edge plus the widths of the columns before i, which is also where the rule
    // between columns i - 1 and i stands. Example: with widths 20, 30 and 25, column 2 starts 50
    // units in.
    double x = m_EXDL + m_ERL;
    for (int k = 0; k < i; ++k)
        x += number(*m_ELSB, k);
    return x;
}

void clsTABELLE::TABELLE(Cells& X, int POSITION)
{
    // Without widths nothing is drawn and no stored height changes; the message names the surface
    // when one is set.
    if (!m_ELSB) {
        msgBox(QStringLiteral("Angabe der Spaltenbreiten in Objekt ") + (m_surface ? m_surface->name() : QString())
                   + QStringLiteral(" fehlt !"),
               vb::OKOnly | vb::Exclamation, QStringLiteral("Tabelle"));
        return;
    }
    // Unallocated cells count as no columns and no rows.
    const int columns = X.allocated() ? X.ubound(1) + 1 : 0;
    const int m = X.allocated() ? X.ubound(2) + 1 : 0;
    // Cells beyond the widths and widths beyond the cells are both ignored: 5 widths and 3 cell
    // columns give n = 3, and BREITE sums only those 3 widths.
    const int n = std::min(int(m_ELSB->size()), columns);
    double breite = 0;
    for (int i = 0; i < n; ++i)
        breite += number(*m_ELSB, i);
    m_BREITE = float(breite);
    // A line height of 0 or less is replaced for good by the height of "X" in the current font, so
    // later calls keep it even if the font changes.
    if (m_EZH <= 0)
        m_EZH = float(surface().TextHeight(QStringLiteral("X")));
    if (POSITION == 1)
        data(X, n, m);
    else if (POSITION == 2)
        statistics(X, n, m);
    else
        header(X, n, m);
}

void clsTABELLE::rules(int n, double top, double length)
{
    Surface& s = surface();
    const List& git = listOf(m_ELGIT);
    // One rule per inner boundary, n - 1 in all; ELGIT entry i belongs to the boundary right of
    // column i. Any value from 1 up draws a single rule, exactly 2 adds a second one half a unit
    // to its right, and below 1 draws none.
    for (int i = 0; i <= n - 2; ++i) {
        const double x = columnLeft(i + 1);
        const double kind = number(git, i);
        if (kind >= 1)
            s.Line(x, top, x, top + length);
        if (kind == 2)
            s.Line(x + 0.5, top, x + 0.5, top + length);
    }
}

void clsTABELLE::header(Cells& X, int n, int m)
{
    Surface& s = surface();
    const double x0 = m_EXDL + m_ERL;
    const double y0 = m_EYDO + m_ERO;
    // Saved for data, statistics and footnote, which place their blocks beneath it.
    m_HOEHEKOPF = float(blockHeight(m));
    const double hk = m_HOEHEKOPF;
    // The inner frame and one half a unit further out on every side form the double frame.
    s.Box(x0, y0, x0 + m_BREITE, y0 + hk);
    s.Box(x0 - 0.5, y0 - 0.5, x0 + m_BREITE + 0.5, y0 + hk + 0.5);

    // Rules, each left out over the top ELGITLEER lines, where a caption may
    // span the boundary.
    const List& git = listOf(m_ELGIT);
    const List& leer = listOf(m_ELGITLEER);
    for (int i = 0; i <= n - 2; ++i) {
        const double x = columnLeft(i + 1);
        const double L = number(leer, i);
        double top = y0;
        double length = hk;
        if (L == m)
            continue;  // no rule under any header line
        // Example: EZH 4, ERZ 1.5 and L 1 start the rule 4 + 1.5 + 1 = 6.5 below the frame top,
        // and it is that much shorter.
        if (L != 0) {
            top = y0 + L * m_EZH + m_ERZ + 1;
            length = hk - L * m_EZH - m_ERZ - 1;
        }
        const double kind = number(git, i);
        if (kind >= 1)
            s.Line(x, top, x, top + length);
        if (kind == 2)
            s.Line(x + 0.5, top, x + 0.5, top + length);
    }

    for (int j = 0; j < m; ++j) {
        // The foot of header line j; its captions are centred 1.5 above it.
        const double yj = y0 + m_ERZ + m_EZH + j * double(m_EZH) * m_EZA;
        int i = 0;
        double x = x0;
        while (i < n) {
            const int t = i;
            double w = 0;
            while (true) {
                w += number(*m_ELSB, i);
                if (i == n - 1 || number(leer, i) <= j)
                    break;
                ++i;
            }
            TEXT(x + w / 2, yj - 1.5, X(t, j), 1, 1);
            ++i;
            x += w;
        }
    }
}

// The rows shown (EEZ to ELZ) and the height of the block of data rows: all
// rows, or on a screen too small for them the rows that fit, in the window
// the scroll bar sets; on paper the window the screen showed.
void clsTABELLE::visibleRows(int m)
{
    Surface& s = surface();
    const double pitch = double(m_EZH) * m_EZA;

    // The index of the last row that fits between start and limit when the
    // window begins with row 0.
    auto fitting = [&](double start, double limit) {
        // Each row's foot is start plus i pitches, and the first foot past the limit ends the
        // window one row earlier. Example: start 20, pitch 5 and limit 33 give feet 20, 25 and 30
        // that fit and 35 that does not, so k = 2 (three rows). If every row fits, k = m - 1; if
        // not even the first does, -1.
        int k = m - 1;
        double y = start;
        for (int i = 0; i < m; ++i) {
            if (y > limit) {
                k = i - 1;
                break;
            }
            y += pitch;
        }
        return k;
    };
    auto window = [&](int k) {
        FigureScrollBar& bar = *m_scrollBar;
        // The bar's share of its range, rounded to three decimals, picks where a window of k + 1
        // rows starts among the m - k possible starts. Example: m 50, k 9 and value 5000 of
        // 0..10000 give a share of 0.5, a first row of 0.5 * 40 = 20, and rows 20 to 29.
        const double share = round3(calc::div(bar.Value(), double(bar.Max() - bar.Min())));
        int first = int(vb::roundHalfEven(share * (m - 1 - k)));
        if (first < 0)
            first = 0;
        int last = first + k;
        if (last > m - 1)
            last = m - 1;
        m_EEZ = first;
        m_ELZ = last;
    };

    // Values for a table without a scroll bar: every row, and no missing-rows line.
    m_EEZ = 0;
    m_ELZ = m - 1;
    m_partPrinted = false;
    m_HOEHEMARKE = 0;
    m_HOEHERUMPF = float(blockHeight(m));
    if (!m_scrollBar)
        return;
    FigureScrollBar& bar = *m_scrollBar;
    // On paper the bar is neither moved nor shown. When it is visible, the printout takes the rows
    // that fit in the bar's height, at the bar's position.
    if (s.kind() == Surface::Kind::Printer) {
        if (bar.Visible()) {
            window(fitting(2.0 * m_ERZ + m_EZH, bar.Height()));
            m_HOEHERUMPF = float(blockHeight(m_ELZ - m_EEZ + 1));
        }
    } else if (bar.Value() == 0) {
        if (s.ScaleHeight() > double(m_HOEHERUMPF) + m_HOEHEKOPF + m_ERO + m_ERU) {
            bar.setVisible(false);
        } else {
            bar.setTop(m_ERO + m_HOEHEKOPF + 0.5);
            bar.setLeft(m_ERL + m_BREITE + 1.5);
            bar.setWidth(5);
            bar.setHeight(s.ScaleHeight() - bar.Top() - m_ERU);
            bar.setMin(0);
            bar.setMax(10000);
            bar.setLargeChange(2000);
            bar.setSmallChange(300);
            bar.setVisible(true);
            const int k = fitting(double(m_ERO) + m_HOEHEKOPF + m_ERZ + m_EZH, s.ScaleHeight() - m_ERU);
            m_HOEHERUMPF = float(blockHeight(k + 1));
            m_ELZ = k;
        }
    } else {
        const int k = fitting(double(m_ERO) + m_HOEHEKOPF + m_ERZ + m_EZH, s.ScaleHeight() - m_ERU);
        window(k);
        m_HOEHERUMPF = float(blockHeight(k + 1));
    }
}

// Statistics of all data rows, not only of those on the surface: mean,
// standard deviation and coefficient of variation of each column ELMW
// marks, "-" where a row holds 0.
void clsTABELLE::columnStatistics(Cells& X, int n, int m)
{
    m_MITTELWERT = List(n);
    m_STANDARDABWEICHUNG = List(n);
    m_VARIATIONSKOEFFIZIENT = List(n);
    const List& mw = listOf(m_ELMW);
    for (int i = 0; i < n; ++i) {
        if (number(mw, i) != 1)
            continue;
        QList<float> values;
        // Collection stops at the first 0, and only a column whose m rows are all non-zero gets
        // figures; no rows at all also give "-". Unmarked columns keep the Empty entries of
        // List(n).
        for (int r = 0; r < m; ++r) {
            const float v = X(i, r).toSingle();
            if (v == 0.0f)
                break;
            values.append(v);
        }
        if (values.size() == m && m > 0) {
            float mean = 0, sd = 0, cv = 0;
            STATISTIK(values, mean, sd, cv);
            m_MITTELWERT[i] = Variant(mean);
            m_STANDARDABWEICHUNG[i] = Variant(sd);
            m_VARIATIONSKOEFFIZIENT[i] = Variant(cv);
        } else {
            m_MITTELWERT[i] = m_STANDARDABWEICHUNG[i] = m_VARIATIONSKOEFFIZIENT[i] = Variant("-");
        }
    }
}

void clsTABELLE::data(Cells& X, int n, int m)
{
    Surface& s = surface();
    const double x0 = m_EXDL + m_ERL;
    const double y0 = m_EYDO + m_ERO;
    const double pitch = double(m_EZH) * m_EZA;

    // Relies on the header height from the earlier header call, since the visible rows are counted
    // below it.
    visibleRows(m);
    const double hk = m_HOEHEKOPF;
    const double hr = m_HOEHERUMPF;
    // The inner frame starts half a unit below the header's inner foot; the outer one runs from
    // that foot to one unit below the rows.
    s.Box(x0, y0 + hk + 0.5, x0 + m_BREITE, y0 + hk + 0.5 + hr);
    s.Box(x0 - 0.5, y0 + hk, x0 + m_BREITE + 0.5, y0 + hk + hr + 1);
    rules(n, y0 + hk + 0.5, hr);

    for (int r = m_EEZ; r <= m_ELZ; ++r) {
        // Rows are placed relative to the window's first row, so row EEZ takes the first line
        // slot.
        const double yl = y0 + hk + m_ERZ + m_EZH + (r - m_EEZ) * pitch;
        for (int i = 0; i < n; ++i)
            cell(X(i, r), i, columnLeft(i), number(*m_ELSB, i), yl, true);
    }
    // Only a printed partial window gets the line; on screen the scroll bar shows that rows are
    // hidden.
    if (s.kind() == Surface::Kind::Printer && m > 0 && (m_EEZ > 0 || m_ELZ < m - 1))
        missingRowsMark(m);
    // Computed after the drawing and over all m rows, for the statistics call that follows.
    columnStatistics(X, n, m);
}

void clsTABELLE::statistics(Cells& X, int n, int m)
{
    Surface& s = surface();
    const double x0 = m_EXDL + m_ERL;
    const double y0 = m_EYDO + m_ERO;
    // m statistics lines; the block sits below header, data and missing-rows line, by the heights
    // the earlier calls left.
    m_HOEHESTAT = float(blockHeight(m));
    const double top = y0 + double(m_HOEHEKOPF) + m_HOEHERUMPF + m_HOEHEMARKE;
    s.Box(x0, top + 1, x0 + m_BREITE, top + 1 + m_HOEHESTAT);
    s.Box(x0 - 0.5, top + 0.5, x0 + m_BREITE + 0.5, top + 0.5 + m_HOEHESTAT + 1);
    rules(n, top + 1, m_HOEHESTAT);

    const List& mw = listOf(m_ELMW);
    for (int i = 0; i < n; ++i) {
        // Marked columns get their figures written into rows 0 to 2 of X, as far as X has rows,
        // replacing the caller's cells. Error 9 here means the last data drawing had fewer
        // columns.
        if (number(mw, i) != 1 || m < 1)
            continue;
        X(i, 0) = entry(m_MITTELWERT, i);
        if (m >= 2)
            X(i, 1) = entry(m_STANDARDABWEICHUNG, i);
        if (m >= 3)
            X(i, 2) = entry(m_VARIATIONSKOEFFIZIENT, i);
    }
    for (int j = 0; j < m; ++j) {
        const double yl = top + m_ERZ + m_EZH + j * double(m_EZH) * m_EZA;
        for (int i = 0; i < n; ++i)
            cell(X(i, j), i, columnLeft(i), number(*m_ELSB, i), yl, false);
    }
}

void clsTABELLE::cell(const Variant& value, int i, double c, double w, double yl, bool symbols)
{
    // A Null cell is error 94; ELFORMAT unset or shorter than the columns is error 9.
    if (value.isNull())
        throw RuntimeError::invalidUseOfNull();
    const QStringList& formats = m_ELFORMAT ? *m_ELFORMAT : QStringList();
    if (!m_ELFORMAT || i >= formats.size())
        throw RuntimeError::subscriptOutOfRange();
    const QString format = formats[i];
    // Legend symbols appear only in data rows, centred in the column and half a line above the
    // foot.
    if (symbols && format == QLatin1String("SYMBOL")) {
        SYMBOL(c + w / 2, yl - m_EZH / 2.0, value);
        return;
    }
    const QString text = format.isEmpty() ? value.displayText() : numfmt::format(value, format);
    const double align = number(listOf(m_ELA), i);
    // ELA 0 aligns left and 2 right, each 1.5 inside the column, 1 centres and 3 aligns on the
    // decimal separator; any other value draws nothing.
    if (align == 0)
        TEXT(c + 1.5, yl - 1, text, 0, 1);
    else if (align == 1)
        TEXT(c + w / 2, yl - 1, text, 1, 1);
    else if (align == 2)
        TEXT(c + w - 1.5, yl - 1, text, 2, 1);
    else if (align == 3) {
        // The decimal separator takes the same relative place in the column
        // as the point in the format, scaled to the half width less 1.5. The
        // numbers are written with the locale's separator, so that is the one
        // looked for; the format always marks the place with ".".
        const qsizetype p = text.indexOf(VbLocale::decimalSeparator()) + 1;
        // Example: format "0.000" (L 5, point at q 2) in a 30-wide column gives d = (2.5 - 2) *
        // 13.5 / 5 = 1.35, so the separator ends 1.35 left of the column centre; "0.00" gives d =
        // 0, right at the centre. a is the width up to and including the separator, 0 without one.
        const double a = p > 0 ? surface().TextWidth(text.left(p)) : 0.0;
        const double L = format.size();
        const double q = format.indexOf(QLatin1Char('.')) + 1;
        const double d = calc::div((L / 2 - q) * (w / 2 - 1.5), L);
        TEXT(c + w / 2 - a - d, yl - 1, text, 0, 1);
    }
}

void clsTABELLE::SYMBOL(double X, double Y, const Variant& value)
{
    // Fixed colours of their own, not the table's pen colour.
    static const long symbolColors[8] = {
        colors::rgb(0, 0, 255),   colors::rgb(0, 255, 0), colors::rgb(0, 255, 255), colors::rgb(255, 0, 0),
        colors::rgb(255, 0, 255), colors::rgb(0, 180, 0), colors::rgb(0, 0, 180),   colors::rgb(0, 0, 0),
    };
    Surface& s = surface();
    const long kept = s.ForeColor();
    // Only values exactly equal to 0..7 draw a symbol; 2.5 or 8 draw nothing. The fore colour is
    // set for the symbol and is restored in every case.
    const double v = value.toDouble();
    for (int k = 0; k <= 7; ++k) {
        if (v == k) {
            s.setForeColor(symbolColors[k]);
            markupdraw::drawSymbol(s, k, X, Y, symbolColors[k], colors::Black);
            break;
        }
    }
    s.setForeColor(kept);
}

void clsTABELLE::TEXT(double X, double Y, const Variant& TXT, int hAlign, int vAlign)
{
    StepRunner run(boxStyle(QStringLiteral("VB-Error: "), QStringLiteral("Sub TEXT, Klassenmodul clsGRAFIK")));
    const QString text = TXT.displayText();
    // Empty text leaves before anything is measured or drawn.
    if (text.isEmpty())
        return;
    double x = X, y = Y;
    // Measures the text as markup::measureText gives it; a false result from the step leaves
    // without drawing.
    if (!run.step([&] {
            Surface& s = surface();
            const QString measured = markup::measureText(text);
            // The width only matters for centred and right-aligned texts.
            const double W = hAlign == 0 ? 0.0 : s.TextWidth(measured);
            const double H = s.TextHeight(measured);
            if (hAlign == 1)
                x -= W / 2;
            else if (hAlign == 2)
                x -= W;
            if (vAlign == 1)
                y -= H / 2;
            else if (vAlign == 2)
                y -= H;
        }))
        return;
    if (!m_surface)
        return;
    // Drawn with m_SCHRIFT, not the surface font, which is why missingRowsMark swaps m_SCHRIFT to
    // change the line's font.
    markupdraw::Options options;
    options.markers = false;
    markupdraw::draw(*m_surface, m_SCHRIFT, text, x, y, 0, options, run);
}

void clsTABELLE::TITEL(const Variant& TXT)
{
    // The foot (vAlign 2) sits ERZ + 1.5 above the frame's top edge, flush with its left edge.
    TEXT(m_EXDL + m_ERL, m_EYDO + m_ERO - m_ERZ - 1.5, TXT, 0, 2);
}

void clsTABELLE::FUSSNOTE(const Variant& TXT)
{
    // The top sits ERZ + 1.5 below everything stacked so far. HOEHESTAT keeps its value from the
    // last statistics call, 0 if there was none.
    TEXT(m_EXDL + m_ERL + 1.5,
         m_EYDO + m_ERO + double(m_HOEHEKOPF) + m_HOEHERUMPF + m_HOEHEMARKE + m_HOEHESTAT + m_ERZ + 1.5, TXT, 0,
         0);
}

void clsTABELLE::missingRowsMark(int m)
{
    // In the table's font, a point smaller and italic, left under the frame.
    m_partPrinted = true;
    Surface& s = surface();
    // Both the surface font and m_SCHRIFT are switched, because TEXT draws with m_SCHRIFT while
    // TextHeight measures with the surface font; both are put back afterwards. Example: an 8-point
    // font gives 7 points italic, and never less than 5.
    const SurfaceFont keptFont = s.font();
    const MarkupFonts keptFonts = m_SCHRIFT;
    SurfaceFont f = keptFont;
    f.size = std::max(5.0, keptFont.size - 1);
    f.italic = true;
    s.setFont(f);
    m_SCHRIFT = MarkupFonts::from(f);
    // Row numbers start at 1: rows 20 to 29 of 50 read "Zeilen 21 bis 30 von 50 gedruckt".
    const QString text = QStringLiteral("Zeilen %1 bis %2 von %3 gedruckt").arg(m_EEZ + 1).arg(m_ELZ + 1).arg(m);
    const double top = m_EYDO + m_ERO + double(m_HOEHEKOPF) + m_HOEHERUMPF + 1.5;
    TEXT(m_EXDL + m_ERL, top, Variant(text), 0, 0);
    // The height includes the 1.5 gap between the data frame and the line.
    m_HOEHEMARKE = float(s.TextHeight(text) + 1.5);
    s.setFont(keptFont);
    m_SCHRIFT = keptFonts;
}

void clsTABELLE::STATISTIK(const QList<float>& values, float& MITTEL, float& STABW, float& VARKO)
{
    const int N = int(values.size());
    // Both sums are rounded to single precision after each addition. Example 2, 4, 6: S 12, Q 56,
    // mean 4, D = 56 - 3 * 16 = 8, deviation sqrt(8 / 2) = 2, coefficient 0.5.
    float S = 0, Q = 0;
    for (float v : values) {
        S = calc::sng(double(S) + v);
        Q = calc::sng(double(Q) + double(v) * double(v));
    }
    MITTEL = calc::sng(calc::div(S, N));
    const double D = double(Q) - N * double(MITTEL) * double(MITTEL);
    // A D of 0 or less (equal values, or rounding) or a single value gives a deviation of 0.
    STABW = (D > 0 && N > 1) ? calc::sng(std::sqrt(D / (N - 1))) : 0.0f;
    VARKO = calc::sng(calc::div(STABW, MITTEL));
}

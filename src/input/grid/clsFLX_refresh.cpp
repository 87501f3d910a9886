// Captions and refresh of the grid object: the two caption lines drawn in the
// text mark-up on the caption strip, and the refresh of numbers, formats and
// the elapsed-time column.

#include "clsFLX.h"

#include "CaptionStrip.h"
#include "CellText.h"
#include "GridWidget.h"
#include "RuntimeError.h"
#include "StepRunner.h"
#include "Surface.h"
#include "TextMarkup.h"

#include <cmath>

namespace {

SurfaceFont surfaceFont(const QFont& f)
{
    SurfaceFont s;
    s.name = f.family();
    s.size = f.pointSizeF() > 0 ? f.pointSizeF() : 11.0;
    s.italic = f.italic();
    s.underline = f.underline();
    s.strikethrough = f.strikeOut();
    s.setWeight(f.bold() ? 700 : 400);
    return s;
}

// A caption line of the lists; a Null counts as empty.
QString lineText(const LooseValue& v)
{
    if (v.kind() == LooseValue::Kind::Value && v.value().isNull())
        return QString();
    return v.toString();
}

}  // namespace

// ---- captions ------------------------------------------------------------------

void clsFLX::BESCHRIFTEN()
{
    if (!m_pic || !m_ELST1.isList())
        return;
    GridWidget* g = grid();
    CaptionStrip& strip = *m_pic;

    // 1 mm of the grid's border stays free on the right; 5.5 mm when a
    // vertical scroll bar takes its place.
    const double gridWidth = g->Width();
    double stripWidth = 0;
    double sum = 0;
    bool overflow = false;
    for (int i = 0; i < g->Cols(); ++i) {
        if (!g->ColIsVisible(i))
            continue;
        sum += g->ColWidth(i);
        if (sum > gridWidth) {
            const bool allRows = g->RowIsVisible(g->Rows() - 1) && g->RowIsVisible(g->FixedRows());
            stripWidth = gridWidth - (allRows ? 56.7 : 311.85);
            overflow = true;
            break;
        }
    }
    if (!overflow)
        stripWidth = sum;
    strip.setWidth(static_cast<int>(std::lround(stripWidth)));
    const double headerHeight = g->RowHeight(0);
    strip.setHeight(static_cast<int>(std::lround(headerHeight)));
    strip.surface().Cls();

    double x = 56.7;
    for (int i = 0; i < g->Cols(); ++i) {
        if (!g->ColIsVisible(i))
            continue;
        const double w = g->ColWidth(i);
        TEXT(lineText(m_ELST1.at(i)), x + w / 2, 0, 1, 0);
        if (m_ELST2.isList())
            TEXT(lineText(m_ELST2.at(i)), x + w / 2, headerHeight / 2, 1, 0);
        x += w;
        if (x > gridWidth)
            break;
    }
    strip.update();
    // The alignments once more, as the header cells take theirs anew.
    ELA(m_ELA);
}

void clsFLX::TEXT(const QString& TEXT, double X, double Y, int AH, int AV)
{
    StepRunner run(QStringLiteral("MSFlexGrid / Text"));
    if (!m_pic)
        return;
    Surface& s = m_pic->surface();
    const SurfaceFont own = s.font();  // slot 0

    const markup::Parsed parsed = markup::parse(TEXT);
    auto slotOf = [](const markup::Piece& piece, int before) {
        switch (piece.style) {
        case markup::Style::Plain:
        case markup::Style::Inserted: return 2;
        case markup::Style::Greek: return 3;
        case markup::Style::Sub:
        case markup::Style::Super: return 4;
        case markup::Style::GreekSub:
        case markup::Style::GreekSuper: return 5;
        default: return before;  // any other code keeps the font of the piece before
        }
    };

    // The line is centred by its width as drawn: the plain letters in the
    // grid font, the sub- and superscripts in the small fonts, the mark-up
    // groups not at all.
    double width = 0;
    run.step([&] {
        int slot = 2;
        for (const markup::Piece& piece : parsed.pieces) {
            if (piece.failed)
                continue;
            slot = slotOf(piece, slot);
            s.setFont(surfaceFont(m_slots[slot]));
            width += s.TextWidth(piece.text);
        }
        s.setFont(own);
    });
    double height = 0;
    run.step([&] {
        s.setFont(surfaceFont(m_slots[2]));
        height = s.TextHeight(markup::measureText(TEXT));
        s.setFont(own);
    });

    double x = AH == 1 ? X - width / 2 : (AH == 2 ? X - width : X);
    const double y = AV == 1 ? Y - height / 2 : (AV == 2 ? Y - height : Y);

    int slot = 2;
    for (const markup::Piece& piece : parsed.pieces) {
        const bool ok = run.step([&] {
            if (piece.failed)
                throw RuntimeError(piece.errorNumber, piece.errorText);
            slot = slotOf(piece, slot);
            s.setFont(surfaceFont(m_slots[slot]));
            const double pieceHeight = s.TextHeight(piece.text);
            double lift = 0;
            if (piece.style == markup::Style::Super || piece.style == markup::Style::GreekSuper)
                lift = markup::SuperRaise * pieceHeight;
            else if (piece.style == markup::Style::Sub || piece.style == markup::Style::GreekSub)
                lift = markup::SubDrop * pieceHeight;
            const double pieceWidth = s.TextWidth(piece.text);
            if (!piece.text.isEmpty()) {
                s.setCurrentX(x - s.ScaleLeft());
                s.setCurrentY(y - s.ScaleTop() - lift);
                s.Print(piece.text);
            }
            s.setFont(own);
            x += pieceWidth;
        });
        if (!ok) {
            s.setFont(own);
            return;
        }
    }
    s.setFont(own);
}

// ---- refresh ----------------------------------------------------------------------

void clsFLX::AKTUALISIEREN()
{
    StepRunner run(QStringLiteral("MSFlexGrid / Aktulisieren"));
    if (!run.step([&] { NUMMERIEREN(); }))
        return;

    int cols = 0;
    int32_t first = 0;
    int32_t last = -1;
    if (!run.step([&] {
            cols = grid()->Cols();
            first = grid()->FixedRows();
            last = grid()->Rows() - 1;
        }))
        return;

    // Every filled cell of a column with a display format shows its value in
    // that format; a column whose format element is missing keeps its texts.
    for (int c = 0; c < cols; ++c) {
        if (!run.step([&] {
                QString format;
                if (!columnFormat(c, format))
                    return;
                GridWidget* g = grid();
                for (int32_t r = first; r <= last; ++r) {
                    const QString text = g->TextMatrix(r, c);
                    if (!text.isEmpty())
                        g->setTextMatrix(r, c, celltext::format(text, format));
                }
            }))
            return;
    }

    const int dateCol = m_typeCol[TypeDate - 1];
    const int timeCol = m_typeCol[TypeTime - 1];
    const int elapsedCol = m_typeCol[TypeElapsed - 1];
    if (elapsedCol < 0 || last < first)
        return;

    if (!run.step([&] { grid()->setTextMatrix(first, elapsedCol, QStringLiteral("0")); }))
        return;

    for (int32_t r = first + 1; r <= last; ++r) {
        const bool ok = run.step([&] {
            GridWidget* g = grid();
            // The row the time is measured from.
            int32_t k = 1;
            if (m_EDET == -1) {
                k = r - 1;
            } else if (m_EDET == 0) {
                k = 1;
            } else if (m_EDET > 0) {
                const QString own = g->TextMatrix(r, m_EDET);
                k = r - 1;
                while (k > 0 && g->TextMatrix(k, m_EDET) == own)
                    --k;
                if (k == 0)
                    k = 1;
            }
            auto cell = [&](int32_t row, int col) { return col >= 0 ? g->TextMatrix(row, col) : QString(); };
            float value = 0;
            if (dateCol < 0 && timeCol >= 0)
                value = ZEITDIFFERENZ(QString(), cell(k, timeCol), QString(), cell(r, timeCol)) / 60.0f;
            else if (dateCol >= 0 && timeCol < 0)
                value = ZEITDIFFERENZ(cell(k, dateCol), QString(), cell(r, dateCol), QString());
            else if (dateCol >= 0 && timeCol >= 0)
                value = ZEITDIFFERENZ(cell(k, dateCol), cell(k, timeCol), cell(r, dateCol), cell(r, timeCol)) / 60.0f;
            if (cell(r, dateCol).isEmpty() && cell(r, timeCol).isEmpty())
                return;  // nothing to measure: the cell keeps its text
            QString format;
            const QString plain = vb::singleText(value);
            g->setTextMatrix(r, elapsedCol, columnFormat(elapsedCol, format) ? celltext::format(plain, format) : plain);
        });
        if (!ok)
            return;
    }
}

float clsFLX::ZEITDIFFERENZ(const QString& D1, const QString& T1, const QString& D2, const QString& T2) const
{
    const auto d1 = celltext::toDate(D1);
    const auto d2 = celltext::toDate(D2);
    const auto t1 = celltext::toTime(T1);
    const auto t2 = celltext::toTime(T2);
    if (d1 && d2 && t1 && t2) {
        // From T1 to the end of its day, the whole days between, and from
        // midnight to T2.
        const qint64 days = d1->date().daysTo(d2->date());
        const qint64 seconds = t1->secsTo(QTime(23, 59, 59)) + 86400 * (days - 1) + 1 + QTime(0, 0).secsTo(*t2);
        return static_cast<float>(seconds);
    }
    if (d1 && d2)
        return static_cast<float>(d1->date().daysTo(d2->date()));
    if (t1 && t2)
        return static_cast<float>(t1->secsTo(*t2));
    return 0.0f;
}

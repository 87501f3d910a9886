/*
 * Draws the pages' marked-up text on a Surface. draw parses the text into pieces and prints each
 * one in the font of its style, raised or lowered from the baseline. It then moves the drawing
 * point along the baseline by the width of that piece; the baseline is turned by AL degrees.
 * Turned text goes through TEXTGEDREHT and clsROTATOR, and markers go through drawSymbol. Each
 * piece runs as one StepRunner step, and the font in effect on entry is restored after every
 * piece.
 */
#include "MarkupRenderer.h"

#include "RuntimeError.h"
#include "Surface.h"
#include "TextMarkup.h"
#include "clsROTATOR.h"

#include <cmath>

namespace markupdraw {

namespace {

// The radian factor of the pages: pi / 180 in single precision.
constexpr double Degree = 0.017453292;

// Sub and superscripts share the small fonts. A null result means the font held on entry to draw.
SurfaceFont* pieceFont(MarkupFonts& fonts, const markup::Piece& piece)
{
    switch (piece.style) {
    case markup::Style::Plain:
    case markup::Style::Inserted: return &fonts.plain;
    case markup::Style::Greek: return &fonts.greek;
    case markup::Style::Sub:
    case markup::Style::Super: return &fonts.small;
    case markup::Style::GreekSub:
    case markup::Style::GreekSuper: return &fonts.smallGreek;
    default: return nullptr;  // the surface font in effect
    }
}

// How far a Greek piece (the surface's font now) is raised so that it stands
// on the baseline of the Latin font beside it: the difference of the two
// faces' ascents where the surface has real font metrics. The Greek face
// the pages were designed with sat lower than the Latin one, and the
// recording surface keeps that arithmetic (`fallback`).
double greekBaseline(const Surface& s, const SurfaceFont& latin, double fallback)
{
    const std::optional<double> greek = s.fontAscent(s.font());
    const std::optional<double> plain = s.fontAscent(latin);
    // If either face has no metrics, the fallback is returned as it stands.
    if (!greek || !plain)
        return fallback;
    return *greek - *plain;
}

}  // namespace

// Sizes are in the surface's scale units around (x, y). 0 is an X cross with arms 0.75 long, 1 and
// 2 are a filled and an empty square of side 1, 3 and 4 are a filled and an empty circle of radius
// 0.7, 5 is a triangle, 6 is the X cross with added axes, and 7 is a single point. Any other
// number draws nothing.
void drawSymbol(Surface& s, int number, double x, double y, long color, long fillAfter)
{
    auto cross = [&] {
        s.Line(x, y, x - 0.75, y - 0.75, color);
        s.Line(x, y, x - 0.75, y + 0.75, color);
        s.Line(x, y, x + 0.75, y - 0.75, color);
        s.Line(x, y, x + 0.75, y + 0.75, color);
    };
    switch (number) {
    case 0: cross(); break;
    case 1: s.FilledBox(x - 0.5, y - 0.5, x + 0.5, y + 0.5, color); break;
    case 2: s.Box(x - 0.5, y - 0.5, x + 0.5, y + 0.5, color); break;
    case 3:
        // The filled circle leaves the fill transparent, with fillAfter as the fill colour, and
        // not with the fill that was in effect before.
        s.setFillColor(color);
        s.setFillStyle(fillstyle::Solid);
        s.Circle(x, y, 0.7, color);
        s.setFillStyle(fillstyle::Transparent);
        s.setFillColor(fillAfter);
        break;
    case 4: s.Circle(x, y, 0.7, color); break;
    case 5:
        s.Line(x - 0.7, y + 0.33, x + 0.7, y + 0.33, color);
        s.Line(x + 0.7, y + 0.33, x, y - 0.67, color);
        s.Line(x, y - 0.67, x - 0.7, y + 0.33, color);
        break;
    case 6:
        cross();
        s.Line(x - 0.75, y, x + 0.75, y, color);
        s.Line(x, y - 0.75, x, y + 0.75, color);
        break;
    case 7: s.PSet(x, y, color); break;
    default: break;
    }
}

void TEXTGEDREHT(Surface& surface, const QString& piece, int angle, double x, double y, int size, const QString& face)
{
    surface.setCurrentX(x);
    surface.setCurrentY(y);
    if (surface.font().size < 8.25)
        surface.setFontSize(size);
    surface.setFontName(face);
    surface.setFontSize(size);
    surface.setFontTransparent(true);
    // The rotator draws the label at the current point and in the font set just above.
    clsROTATOR rotator;
    rotator.Device(&surface);
    rotator.Angle(angle);
    rotator.Label(piece);
}

bool draw(Surface& s, MarkupFonts& fonts, const QString& text, double x, double y, int AL, const Options& options,
          StepRunner& run)
{
    // c and sn turn every offset. An advance w moves the point by (w·c, −w·sn), and an upward
    // offset d moves it by (−d·sn, −d·c). At AL 90 an advance lowers y by w.
    const double a = AL * Degree;
    const double c = std::cos(a);
    const double sn = std::sin(a);
    const SurfaceFont held = s.font();
    const markup::Parsed parsed = markup::parse(text);
    double px = x;
    double py = y;
    for (const markup::Piece& piece : parsed.pieces) {
        // A piece the parser could not read shows its box. If report returns false, draw ends with
        // false. Otherwise the piece is skipped without moving the drawing point.
        if (piece.failed) {
            if (!run.report(RuntimeError(piece.errorNumber, piece.errorText)))
                return false;
            continue;
        }
        double w = 0;
        const bool ok = run.step([&] {
            SurfaceFont* pf = pieceFont(fonts, piece);
            s.setFont(pf ? *pf : held);
            const QString chars = piece.text;
            // Offset perpendicular to the baseline, up positive.
            double d = 0;
            switch (piece.style) {
            case markup::Style::Greek:
                if (options.greekRaise)
                    d = greekBaseline(s, fonts.plain, markup::GreekRaise * s.TextHeight(QStringLiteral("g")));
                break;
            case markup::Style::Sub: d = markup::SubDrop * s.TextHeight(chars); break;
            case markup::Style::GreekSub:
                d = markup::SubDrop * s.TextHeight(chars);
                if (options.greekRaise)
                    d += greekBaseline(s, fonts.small, 0);
                break;
            case markup::Style::Super: d = markup::SuperRaise * s.TextHeight(chars); break;
            case markup::Style::GreekSuper:
                d = markup::SuperRaise * s.TextHeight(chars);
                if (options.greekRaise)
                    d += greekBaseline(s, fonts.small, 0);
                break;
            case markup::Style::Marker:
                if (options.markers)
                    d = markup::MarkerDrop * s.TextHeight(QStringLiteral("s"));
                break;
            default: break;
            }
            // The shift moves px and py themselves, so it stays for every following piece and is
            // not only an offset for this one.
            if (piece.style == markup::Style::Inserted && options.insertShift) {
                const double shift = 0.35 * s.TextHeight(chars);
                px += shift * c;
                py -= shift * sn;
            }
            const double dx = px - d * sn;
            const double dy = py - d * c;
            if (piece.style == markup::Style::Marker && options.markers) {
                // Markers are never turned; their centre lies half a
                // millimetre along the baseline from the drawing point.
                drawSymbol(s, piece.markerNumber(), dx + 0.5 * c, dy, s.ForeColor(), 0xFFFFFF);
            } else if (AL == 0) {
                s.setCurrentX(dx);
                s.setCurrentY(dy);
                s.Print(chars);
            } else {
                // The rotator takes a whole size, so 8.25 becomes 8. The piece's own font keeps
                // that rounded size for its next use.
                const int size = int(std::nearbyint(s.font().size));
                TEXTGEDREHT(s, chars, AL, dx, dy, size, s.font().name);
                if (pf)
                    pf->size = size;
            }
            // The width is measured in the piece's font, before the held font comes back below.
            w = s.TextWidth(chars);
        });
        // The font is restored even after a failed step, so a Cancel leaves the surface with the
        // font it had on entry.
        s.setFont(held);
        if (!ok)
            return false;
        px += w * c;
        py -= w * sn;
    }
    return true;
}

}  // namespace markupdraw

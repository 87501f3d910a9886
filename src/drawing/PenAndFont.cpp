/*
 * Builds the four fonts that mark-up pieces use from a surface font, and applies the diagrams'
 * line and font settings to a surface. Both setting routines run as a list of steps through
 * StepRunner, and need() throws the object-not-set error inside the step that finds no surface.
 * SCHRIFTEINSTELLUNGEN rebuilds the mark-up fonts only in its last step, after the earlier steps
 * have changed the surface font.
 */
#include "PenAndFont.h"

#include "Colors.h"
#include "RuntimeError.h"
#include "TextMarkup.h"
#include "Variant.h"

MarkupFonts MarkupFonts::from(const SurfaceFont& s)
{
    auto copy = [&](const QString& face, double size) {
        SurfaceFont f;
        f.bold = s.bold;
        f.italic = s.italic;
        f.name = face;
        f.size = size;
        f.strikethrough = s.strikethrough;
        f.underline = s.underline;
        // Bold follows the weight: weight 700 gives bold and 400 gives not bold, even when the
        // source font had bold set.
        f.weight = s.weight;  // last: it wins over bold
        f.bold = f.weight >= 600;
        return f;
    };
    const double small = markup::smallFontSize(s.size);
    MarkupFonts m;
    m.plain = copy(s.name, s.size);
    m.greek = copy(markup::greekFace(), s.size);
    m.small = copy(s.name, small);
    m.smallGreek = copy(markup::greekFace(), small);
    return m;
}

namespace penfont {

Surface& need(Surface* surface)
{
    if (!surface)
        throw RuntimeError::objectNotSet();
    return *surface;
}

void LINIENEINSTELLUNGEN(Surface* surface, double pixelsPerUnitX, StepRunner& run, int LINIENART,
                         float LINIENBREITE, long FARBE)
{
    int width = 1;
    long color = FARBE;
    // The steps run in order and share width and color by reference, so later steps see the values
    // the earlier steps left.
    run.steps({
        [&] {
            // A width of 0 keeps 1 pixel; otherwise units become pixels, for example 0.5 units at
            // 4 px per unit gives 2.
            if (LINIENBREITE != 0.0f)
                width = vb::toInt16(double(LINIENBREITE) * pixelsPerUnitX);
        },
        [&] {
            if (color == 0)
                color = colors::qbColor(0);
        },
        [&] { need(surface).setDrawStyle(LINIENART); },
        [&] { need(surface).setDrawWidth(width); },
        [&] { need(surface).setDrawMode(13); },
        [&] { need(surface).setForeColor(color); },
    });
}

void SCHRIFTEINSTELLUNGEN(Surface* surface, MarkupFonts& fonts, StepRunner& run, const QString& SCHRIFTART,
                          int SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN, bool KURSIV, long FARBE)
{
    run.steps({
        [&] { need(surface).setFontName(SCHRIFTART.isEmpty() ? QStringLiteral("Arial") : SCHRIFTART); },
        [&] { need(surface).setFontSize(SCHRIFTGROESSE < 1 ? 8 : SCHRIFTGROESSE); },
        [&] {
            Surface& s = need(surface);
            s.setFontBold(FETT);
            s.setFontItalic(KURSIV);
            s.setFontUnderline(UNTERSTRICHEN);
        },
        [&] { need(surface).setForeColor(FARBE >= 1 ? FARBE : colors::qbColor(0)); },
        [&] { fonts = MarkupFonts::from(need(surface).font()); },
    });
}

}  // namespace penfont

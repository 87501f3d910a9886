#pragma once

#include "StepRunner.h"
#include "Surface.h"

#include <QString>

// The four fonts the text mark-up switches to, copied from the surface font
// when the font routine runs: the plain copy (plain text and inserted
// characters), the Greek font ("Symbol"), the small font (sub- and
// superscripts, the size divided by 1.175 and rounded) and the small Greek
// font.
struct MarkupFonts {
    SurfaceFont plain;
    SurfaceFont greek;
    SurfaceFont small;
    SurfaceFont smallGreek;

    // Copies of the surface font: bold, italic, face (the Greek fonts
    // "Symbol"), size (the small fonts smaller), strikethrough, underline and
    // last the weight, so that a weight that disagrees with bold wins.
    static MarkupFonts from(const SurfaceFont& surfaceFont);
};

// The pen and font routines every drawing class runs on its surface. Each
// setting is its own step: a failure shows the class's box (OK goes on with
// the next setting, Cancel leaves the routine); settings made stay.
namespace penfont {

// Pen: width in millimetres (0 one pixel) turned into whole device pixels
// with the surface's pixels per unit (halves to even), colour 0 as black,
// line style, draw mode 13 (the pen replaces the pixels), fore colour.
// `pixelsPerUnitX` is the value the class measured when its surface was set.
void LINIENEINSTELLUNGEN(Surface* surface, double pixelsPerUnitX, StepRunner& run, int LINIENART,
                         float LINIENBREITE, long FARBE);

// Font: face ("Arial" for ""), size (8 below 1), bold, italic, underline,
// fore colour (black below 1), then the mark-up fonts anew.
void SCHRIFTEINSTELLUNGEN(Surface* surface, MarkupFonts& fonts, StepRunner& run, const QString& SCHRIFTART,
                          int SCHRIFTGROESSE, bool FETT, bool UNTERSTRICHEN, bool KURSIV, long FARBE);

// The surface of a drawing class, or the "object not set" error (91).
Surface& need(Surface* surface);

}  // namespace penfont

#pragma once

#include "PenAndFont.h"
#include "StepRunner.h"

#include <QString>

class Surface;

// The drawing half of the text mark-up renderer, shared by the diagrams
// (clsGRAFIK.TEXT), the page tables and the page header. The callers place
// the text (coordinates, clipping, alignment) and hand over the top-left
// corner of the first piece's character cell; this draws the pieces one
// after the other along the baseline.
//
// Per piece: the surface takes the piece's font (plain pieces and inserted
// characters the plain copy, g the Greek font, t and h the small font, gt
// and gh the small Greek font, s and unlisted codes the surface font as it
// was when the text started); the piece is moved perpendicular to the
// baseline by its offset (g up 0.1 of the height of "g", t and gt down 0.35
// and h and gh up 0.25 of the piece's height, s down 0.5 of the height of
// "s"), printed (turned through clsROTATOR when the angle is not 0), and the
// next piece starts where it ended. The surface gets the held font back
// after every piece.
//
// Greek pieces on a surface with real font metrics (screen, printer, PDF)
// are placed by the difference of the Greek and Latin faces' ascents
// instead, so that both stand on one baseline (the 0.1 raise was meant for
// a Greek face that sat lower than the Latin one); gt and gh get that
// difference on top of their offset. The recording surface keeps the
// arithmetic above.
namespace markupdraw {

struct Options {
    bool greekRaise = true;    // the header draws Greek pieces level
    bool markers = true;       // code s draws a legend marker (diagrams only)
    bool insertShift = false;  // the header on the printer: an inserted
                               // character moves the rest of the text right
                               // by 0.35 of its height first
};

// Draws text from (x, y), turned by AL degrees counter-clockwise. A failed
// group or step shows the run's box; OK goes on with the next piece, Cancel
// returns false. Turned pieces keep the whole-point size they were printed
// in (the piece font in `fonts` is changed), as the turned-text routine
// leaves them.
bool draw(Surface& surface, MarkupFonts& fonts, const QString& text, double x, double y, int AL,
          const Options& options, StepRunner& run);

// The turned-text routine of the diagrams: current position (x, y), the
// piece's face and whole-point size, transparent text, then clsROTATOR.
void TEXTGEDREHT(Surface& surface, const QString& piece, int angle, double x, double y, int size,
                 const QString& face);

// The legend markers and point symbols 0..6 (and 7, a point) about (x, y) in
// millimetres: 0 diagonal cross, 1 filled square, 2 open square, 3 filled
// circle, 4 circle, 5 triangle pointing up, 6 star, 7 one point. Strokes in
// `color`; shape 3 fills in `color` and then leaves the fill transparent
// with `fillAfter` as fill colour. Other numbers draw nothing.
void drawSymbol(Surface& surface, int number, double x, double y, long color, long fillAfter);

}  // namespace markupdraw

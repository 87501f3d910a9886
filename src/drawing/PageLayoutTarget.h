#pragma once

// What a printable page offers the page-layout dialog: recolour itself,
// switch its header and page numbering, and redraw.
class PageLayoutTarget {
public:
    virtual ~PageLayoutTarget() = default;
    // HBOKF header and footer shown, HBOKFS page numbering shown, FARBEMDI the
    // page's background colour, FARBEPIC its figure boxes' (Long colours).
    virtual void KONTEXT(bool HBOKF, bool HBOKFS, long FARBEMDI, long FARBEPIC) = 0;
};

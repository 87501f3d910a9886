#pragma once

#include <QList>
#include <QString>

// The text mark-up of captions, axis titles, labels and table cells.
//
// A text is plain characters and groups "{" code "," count "}". A group styles
// the next `count` characters after its closing brace (braces, commas and
// blanks among them are ordinary characters, so groups never nest):
//
//   g   Greek letters (the Latin letters of the Symbol face)
//   t   subscript            h   superscript
//   gt  Greek subscript      gh  Greek superscript
//   c   the count is a Windows-1252 character code; that character is
//       inserted and no following characters are taken ("{c,176}" is "°")
//   s   the counted characters are a marker number 0..6: a small legend
//       marker is drawn in their place (diagrams only)
//   any other code (letter case counts): the characters are drawn in the
//       surface font, without offset
//
// This header has no dependency beyond Qt Core: the diagrams, the page tables,
// the page header and the grid captions all parse with it and draw the
// pieces in their own way.
namespace markup {

enum class Style {
    Plain,       // plain text, drawn in the plain copy of the surface font
    Greek,       // g
    Sub,         // t
    Super,       // h
    GreekSub,    // gt
    GreekSuper,  // gh
    Inserted,    // c: one character by its code
    Marker,      // s
    Other,       // any other code, the empty code included
};

// One piece of a parsed text, or a failure met while reading a group.
struct Piece {
    Style style = Style::Plain;
    QString code;     // the group's code as written ("" for plain pieces)
    QString text;     // the characters as typed; for Inserted the character itself
    bool failed = false;       // reading the group failed: errorNumber/errorText say why
    long errorNumber = 0;
    QString errorText;

    bool isGreek() const { return style == Style::Greek || style == Style::GreekSub || style == Style::GreekSuper; }
    bool isSmall() const
    {
        return style == Style::Sub || style == Style::Super || style == Style::GreekSub || style == Style::GreekSuper;
    }
    // The marker number of a Marker piece: the numeric value of its
    // characters, 0 when they are not a number; -1 for a value that is not a
    // whole number (no marker has it).
    int markerNumber() const;
    // The characters as they appear on the page: Greek pieces mapped from the
    // Symbol face's Latin letters to Unicode Greek, everything else as typed.
    QString shownText() const;
};

// How a parse ended.
enum class End {
    Complete,  // the whole text was read
    NoComma,   // a "{" without any comma after it: the text ends there, silently
};

struct Parsed {
    QList<Piece> pieces;
    End end = End::Complete;
};

// Splits a text into pieces exactly as the renderer walks it:
//  - before the first group, and between the counted run of one group and the
//    next "{", the characters form a plain piece (possibly empty);
//  - after a group with an empty code ("{,2}") the characters up to the next
//    "{" are skipped: the next group is read at once;
//  - a count beyond the end of the text takes the rest of the text;
//  - a group whose count is not a number (type mismatch 13), negative or
//    whose comma comes after its closing brace (invalid call 5), or a code c
//    outside 0..255 (5), gives a failed piece; the walk then goes on after the
//    group's closing brace with the following characters plain. A group
//    without a closing brace fails and ends the walk.
// Every step moves forward, so the walk always ends.
Parsed parse(const QString& text);

// The text as a plain string, for places that cannot draw the mark-up (the
// title of a message box): the characters of every piece as they appear on
// the page, Greek letters as their Unicode characters, sub- and superscripts
// on the line, inserted characters in place; markers and groups that cannot
// be read leave nothing, and the text ends where the drawing would end.
// "K{t,1}a{gt,1}g" becomes "Kaγ", "{g,1}g{t,1}o" becomes "γo".
QString plainText(const QString& text);

// The text as it is measured for alignment: every group, from its "{" to the
// first "}" after it, removed, left to right, until no "{" is left or a "{"
// has no "}" after it (the rest then stays as it is).
QString measureText(const QString& text);

// A diagram text that as a whole reads as a number in the locale and holds an
// exponent letter E (either case) is rewritten as a power of ten with the
// exponent as superscript: "1.5E+03" becomes "1.5*10{h,3}+03", "2e-5"
// becomes "2*10{h,2}-5". Anything else comes back unchanged.
QString rewriteExponent(const QString& text);

// Font sizes of the small fonts of sub- and superscripts: the size divided by
// 1.175, rounded to whole points with halves to the even neighbour
// (7 -> 6, 8 -> 7, 9 -> 8, 10 -> 9, 11 -> 9, 12 -> 10, 16 -> 14).
int smallFontSize(double size);

// Vertical offsets of the pieces as fractions of a height (up is positive).
constexpr double GreekRaise = 0.1;    // of the height of "g" in the Greek font
constexpr double SubDrop = -0.35;     // of the height of the piece in the small font
constexpr double SuperRaise = 0.25;   // of the height of the piece in the small font
constexpr double MarkerDrop = -0.5;   // of the height of "s" in the font in effect

// The face that stands for Greek letters.
inline QString greekFace() { return QStringLiteral("Symbol"); }
bool isGreekFace(const QString& face);

}  // namespace markup

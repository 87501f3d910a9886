#pragma once

#include <QChar>
#include <QString>

// Character mappings of the text mark-up, shared by the diagrams, the page
// tables, the page header and the grid captions.
namespace charsets {

// The "Symbol" face is not on Linux: its Latin letters stand for Greek ones.
// Maps a character typed for the Symbol face to the Unicode character it
// shows ('D' gives Δ, 'e' ε, 'j' φ, 'k' κ, 'g' γ). Characters without a
// Greek meaning come back unchanged.
QChar symbolToUnicode(QChar c);
QString symbolToUnicode(const QString& text);

// A character code of the Windows-1252 code page ("{c,176}" is "°").
// Codes outside 0..255 and the five unassigned codes give U+FFFD.
QChar windows1252ToUnicode(int code);

}  // namespace charsets

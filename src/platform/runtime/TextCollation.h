#pragma once

#include <QStringView>

// How the program's text columns compare and sort: without regard to letter
// case, umlauts included ("abc" equals "ABC", "Ä" equals "ä"), as labels and
// user names always have. Letters with marks sort beside their base letter
// ("a" < "ä" < "b") but stay distinct from it ("a" is not "ä").
//
// Every connection installs it under SQLite's own name NOCASE, so that the
// files' text columns (declared COLLATE NOCASE) compare this way in the
// program, while the sqlite3 shell, which has NOCASE built in, can still read
// the files.
namespace textcollation {

// <0, 0, >0 like strcmp.
int compare(QStringView a, QStringView b);
// The same on UTF-8 text (the form SQLite hands over).
int compareUtf8(const char* a, int aBytes, const char* b, int bBytes);

}  // namespace textcollation

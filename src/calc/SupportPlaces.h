#pragma once

// What the refusals of a support's place say of sections: a level as they
// print it, the places at either end of the wall that take no support, and
// the remedy of a support that shares its section (or field) with another
// one or lies in one at either end of the wall.

#include "SectionLevels.h"

#include <QString>
#include <vector>

namespace supportplaces {

// The most sections the input form takes.
constexpr int kMostSections = 10000;

// A border or mid-point level [m] of sections of height dz, as a refusal
// prints it: to the centimetre, or finer where the sections are shorter
// than 10 cm.
QString levelText(double z, double dz);

// The number of sections, more than now and no more than the input form
// takes, that gives every support (at the levels `all`) a place of its own
// (a section, or a field among the mid-points: fields), none in the two at
// either end of the wall from sections.Z to WL; 0 where none does.
int sectionsApart(const std::vector<double>& all, const levels::Sections& sections, double WL, bool fields);

// The places at either end of a wall of IT sections that take no support,
// each named once, as a refusal says so: sections 0, 1, IT - 2 and IT - 1,
// or, among the mid-points (fields), fields 1, IT - 2 and IT - 1 (field 0
// above the first mid-point counts as field 1; field IT below the last one
// is told apart). A short wall has fewer of them: on 3 sections "die
// Abschnitte 0, 1 und 2 nehmen keine Stütze", on 2 fields "das Feld 1
// nimmt keine Stütze". Sections need IT >= 1, fields IT >= 2 (else there
// are none, and the text is empty).
std::vector<int> placesTakingNone(int IT, bool fields);
QString placesTakingNoneText(int IT, bool fields);

// "Abhilfe: ..." for a support place refused on IT sections: a number of
// sections n (from the general data's "Anzahl der Abschnitte") that gives
// every support a place of its own, where one does (n > 0), or another
// depth (for one of the two supports, `two`, or for the one).
QString remedy(int IT, int n, bool two);

}  // namespace supportplaces

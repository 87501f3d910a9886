#pragma once

#include <QStringList>

// The x minima the diagram dialogs offer for the symmetric x axes of the
// pressure, section-force and bedding diagrams, and the choice of the entry
// that stands for a stored minimum.
namespace xmin {

// -5000 .. -1: the pressure, shear-force, moment and bedding diagrams.
const QStringList& standard();
// -1E10 .. -1, the powers of ten in full digits: the displacement diagram,
// whose values run from fractions of a millimetre to EI·f in MNm³.
const QStringList& wide();

// How a stored minimum is found in a list: by the text it is written as
// (seven significant digits, no trailing zeros) or by the value an entry's
// text reads as.
enum class Match { ByText, ByValue };

// The entry to select for the stored minimum: the first entry that matches,
// otherwise the entry nearest in value (the first of two equally near), so
// that the dialog never offers an empty choice whose value 0 would store an
// axis of no width. -1 only for an empty list.
int entryFor(const QStringList& entries, float stored, Match match);

// The value of an entry's text as a Single (0 for no entry).
float valueOf(const QString& entry);

}  // namespace xmin

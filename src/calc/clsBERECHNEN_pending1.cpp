// Stand-in for the given-displacements method (E2.BVERF = 1) until its own
// source file is in the build: choosing the method ends the calculation with
// a plain message and the result False, never with made-up results. The
// commit that adds the method deletes this file.
#include "clsBERECHNEN.h"

void clsBERECHNEN::VORGEGEBENEVERSCHIEBUNGEN()
{
    refuse(QStringLiteral("Das Berechnungsverfahren \"Vorgegebene Verschiebungen\" ist in dieser Programmversion "
                          "nicht verfügbar."));
}

void clsBERECHNEN::KNOTENDRUCK()
{
    refuse(QStringLiteral("Das Berechnungsverfahren \"Vorgegebene Verschiebungen\" ist in dieser Programmversion "
                          "nicht verfügbar."));
}

// Stand-in for the displacement-dependent method (E2.BVERF = 2) until its own
// source file is in the build: choosing the method ends the calculation with
// a plain message and the result False, never with made-up results. The
// commit that adds the method deletes this file.
#include "clsBERECHNEN.h"

void clsBERECHNEN::VERSCHIEBUNGSABHAENGIG()
{
    refuse(QStringLiteral("Das Berechnungsverfahren \"Verschiebungsabhängige Belastungen\" ist in dieser "
                          "Programmversion nicht verfügbar."));
}

void clsBERECHNEN::ZEITSCHRITTDATEN()
{
    refuse(QStringLiteral("Das Berechnungsverfahren \"Verschiebungsabhängige Belastungen\" ist in dieser "
                          "Programmversion nicht verfügbar."));
}
